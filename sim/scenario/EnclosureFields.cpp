// The scenario field tables of enclosures: their versions, options, NVRAM images and ASIC inquiry.

#include "sim/scenario/ScenarioFields.h"

namespace Sim {
namespace Fields {

// Describes enclosures as tables of scenario names, members and limits, many of the limits set by
// the size of the field that later carries the value. The enclosure table is the outermost and
// reaches the version, option, NVRAM and ASIC tables through the addresses of their functions.
// Each table is a function-local static, built on the first call and shared by reference from then
// on.
const Table<EnclosureVersion>& VersionFields() {
    static const Table<EnclosureVersion> t = {
        Flag("valid", &EnclosureVersion::valid),
        Number("type", &EnclosureVersion::type, 0, 255),
        Ascii("version", &EnclosureVersion::version, 4),
    };
    return t;
}

// The limits match the member widths, so ubmVendor stops at 0xFFFF and ubmDeviceCode at
// 0xFFFFFFFF. In sepTypes, 16 limits how many values the list holds and 255 limits each value.
const Table<EnclosureOptions>& EnclosureOptionFields() {
    typedef EnclosureOptions O;
    static const Table<O> t = {
        // The bus parameters hold 16 processor types.
        Values("sepTypes", &O::sepTypes, 16, Kind::Number, 255),
        Number("picApplication", &O::picApplication, 0, 255),
        Number("picBootloader", &O::picBootloader, 0, 255),
        Number("picInBootloader", &O::picInBootloader, 0, 255),
        Ascii("picProduct", &O::picProduct, 16),
        Number("ubmMajor", &O::ubmMajor, 0, 255),
        Number("ubmMinor", &O::ubmMinor, 0, 255),
        Number("ubmVendor", &O::ubmVendor, 0, 0xFFFF),
        Number("ubmDeviceCode", &O::ubmDeviceCode, 0, 0xFFFFFFFFull),
        Ascii("ubmPartNumber", &O::ubmPartNumber, 32),
        Ascii("ubmProduct", &O::ubmProduct, 32),
        Number("connectionFlags", &O::connectionFlags, 0, 0xFFFF),
        Number("connectorMap", &O::connectorMap, 0, 255),
        Number("activeConnectorMap", &O::activeConnectorMap, 0, 255),
        Number("nvramConfigurationMode", &O::nvramConfigurationMode, 0, 255),
        Number("currentConfigurationMode", &O::currentConfigurationMode, 0, 255),
    };
    return t;
}

// The image may be from 0 to 256 bytes long, so up to 512 hex digits, and an entry can carry no
// bytes at all when it only marks a read that fails.
const Table<SepNvram>& SepNvramFields() {
    static const Table<SepNvram> t = {
        Number("buffer", &SepNvram::buffer, 0, 255, true),
        Hex("hex", &SepNvram::hex, 0, 256),
        Flag("fails", &SepNvram::fails),
    };
    return t;
}

// The enclosure's asic member is optional: an object given without fields still counts as given
// and keeps descriptor 11h and revision 0, whereas leaving it out selects the fixed inquiry.
const Table<AsicInquiry>& AsicInquiryFields() {
    static const Table<AsicInquiry> t = {
        Number("descriptor", &AsicInquiry::descriptor, 0, 255),
        Number("revision", &AsicInquiry::revision, 0, 0xFFFFFFFFull),
    };
    return t;
}

const Table<Enclosure>& EnclosureFields() {
    // Built by a lambda that runs once, because the shared target fields must be added by a call
    // before the enclosure's own.
    static const Table<Enclosure> t = [] {
        Table<Enclosure> t;
        AddTargetFields(t);
        // The run-time members chassisSerial, window and firmwareDownload have no entry in this
        // list. resetAbsentMs reaches 3600000, one hour of simulated time, and resetWwid must be
        // exactly 8 bytes, or 16 hex digits. In the Values entries the first number limits the
        // count and the last limits each value, so failingPages can name all 256 one-byte page
        // codes.
        t.insert(t.end(), {
            // Bays are numbered in one byte, and SES counts its slots in one.
            Number("bays", &Enclosure::bays, 0, 255),
            Flag("processor", &Enclosure::processor),
            Ascii("model", &Enclosure::model, 16),
            Flag("inquiry", &Enclosure::inquiry),
            Ascii("serial", &Enclosure::serial, 32),
            ListOf("versions", &Enclosure::versions, 20, &VersionFields),
            // READ BUFFER's allocation length has three bytes.
            Number("statusBufferSize", &Enclosure::statusBufferSize, 12, 0xFFFFFF),
            Number("autoRevision", &Enclosure::autoRevision, 0, 255),
            Bytes("switchConfiguration", &Enclosure::switchConfiguration, kSwitchConfigurationBytes),
            Number("alarmValid", &Enclosure::alarmValid, 0, 255),
            Number("alarmStatus", &Enclosure::alarmStatus, 0, 255),
            Number("temperatureStatus", &Enclosure::temperatureStatus, 0, 255),
            Number("sepType", &Enclosure::sepType, 0, 255),
            Flag("boxless", &Enclosure::boxless),
            // The bus parameters hold 16 SEP numbers.
            Values("sepNumbers", &Enclosure::sepNumbers, 16, Kind::Number, 0xFFFF),
            Flag("listsProcessor", &Enclosure::listsProcessor),
            Flag("identifyFails", &Enclosure::identifyFails),
            Values("failingPages", &Enclosure::failingPages, 256, Kind::Number, 255),
            // The bus parameters hold 16 expander numbers; more are sent as claimed.
            Values("expanderNumbers", &Enclosure::expanderNumbers, 255, Kind::Number, 0xFFFF),
            ObjectOf("options", &Enclosure::options, &EnclosureOptionFields),
            ListOf("nvram", &Enclosure::nvram, 16, &SepNvramFields),
            ObjectOf("asic", &Enclosure::asic, &AsicInquiryFields),
            Number("resetAbsentMs", &Enclosure::resetAbsentMs, 0, 3600000),
            Hex("resetWwid", &Enclosure::resetWwid, 8, 8),
            Flag("returnsAfterReset", &Enclosure::returnsAfterReset),
        });
        return t;
    }();
    return t;
}

} // namespace Fields
} // namespace Sim
