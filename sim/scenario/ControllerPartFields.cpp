// The scenario field tables of a controller's parts: ids, battery, encryption, sense answers, ports, sensors, the devices behind it, NVMe details, records and logs.

#include "sim/scenario/ScenarioFields.h"

namespace Sim {
namespace Fields {

const Table<PciId>& PciFields() {
    static const Table<PciId> t = {
        Number("vendor", &PciId::vendor, 0, 0xFFFF),
        Number("device", &PciId::device, 0, 0xFFFF),
        Number("subvendor", &PciId::subvendor, 0, 0xFFFF),
        Number("subdevice", &PciId::subdevice, 0, 0xFFFF),
        Text("address", &PciId::address, 32),
    };
    return t;
}

const Table<Battery>& BatteryFields() {
    static const Table<Battery> t = {Flag("present", &Battery::present), Flag("charged", &Battery::charged)};
    return t;
}

const Table<Encryption>& EncryptionFields() {
    static const Table<Encryption> t = {
        Flag("enabled", &Encryption::enabled),
        Number("state", &Encryption::state, 0, 255),
        Number("statusWord", &Encryption::statusWord, 0, 0xFFFFFFFFull),
        Number("kekCacheSupport", &Encryption::kekCacheSupport, 0, 0xFFFFFFFFull),
        Number("kekCacheFlags", &Encryption::kekCacheFlags, 0, 0xFFFFFFFFull),
        Number("kekRetryAttempts", &Encryption::kekRetryAttempts, 0, 0xFFFF),
        Number("kekRetryInterval", &Encryption::kekRetryInterval, 0, 0xFFFF),
        // The question is answered in a 512-byte payload.
        Text("recoveryQuestion", &Encryption::recoveryQuestion, 512),
        Number("bootPasswordStatus", &Encryption::bootPasswordStatus, 0, 0xFFFF),
        Hex("initialKeys", &Encryption::initialKeys, 3, 3),
        Number("bootComplete", &Encryption::bootComplete, 0, 0xFFFFFFFFull),
        Number("bootStatus", &Encryption::bootStatus, 0, 0xFFFFFFFFull),
        Values("passwordStatus", &Encryption::passwordStatus, 5, Kind::Number, 0xFFFFFFFFull),
        Number("keyRetrieval", &Encryption::keyRetrieval, 0, 255),
        Number("keyConnection", &Encryption::keyConnection, 0, 255),
        Number("features", &Encryption::features, 0, 0xFFFFFFFFull),
        Values("failingClasses", &Encryption::failingClasses, 16, Kind::Number, 255),
        Flag("engine", &Encryption::engine),
        Flag("selfTestFailed", &Encryption::selfTestFailed),
        Number("mode", &Encryption::mode, 0, 15),
        Text("cryptoPassword", &Encryption::cryptoPassword, 16),
        Text("userPassword", &Encryption::userPassword, 16),
        Number("cryptoAttempts", &Encryption::cryptoAttempts, 0, 255),
        Number("userAttempts", &Encryption::userAttempts, 0, 255),
        Values("roleCapabilities", &Encryption::roleCapabilities, 3, Kind::Number, 0xFFFFFFFFull),
        Flag("recoverySet", &Encryption::recoverySet),
        Number("cryptoLockoutSeconds", &Encryption::cryptoLockoutSeconds, 0, 0xFFFFFFFFull),
        Number("userLockoutSeconds", &Encryption::userLockoutSeconds, 0, 0xFFFFFFFFull),
        Text("keyServerKey", &Encryption::keyServerKey, 64),
        Number("keyServerPolls", &Encryption::keyServerPolls, 1, 480),
        Number("keyServerFailure", &Encryption::keyServerFailure, 0, 255),
        Values("failingSets", &Encryption::failingSets, 64, Kind::Number, 255),
        Text("bootPassword", &Encryption::bootPassword, 32),
    };
    return t;
}

const Table<FeaturePage>& FeaturePageFields() {
    static const Table<FeaturePage> t = {
        Number("page", &FeaturePage::page, 0, 255),
        Number("subpage", &FeaturePage::subpage, 0, 255),
        // Every page fits the 512-byte answer with its header.
        Hex("data", &FeaturePage::data, 0, 504),
        Number("length", &FeaturePage::length, 0, 0xFFFF),
    };
    return t;
}

const Table<ManufacturingFields>& ManufacturingFieldTable() {
    typedef ManufacturingFields M;
    static const Table<M> t = {
        Hex("wwid", &M::wwid, 0, 8),
        Ascii("serial", &M::serial, 15),
        Ascii("sparePart", &M::sparePart, 15),
        Ascii("wellnessLog", &M::wellnessLog, 12),
        Number("boardRevision", &M::boardRevision, 0, 255),
        Ascii("partNumber", &M::partNumber, 15),
        Number("oem1FirstByte", &M::oem1FirstByte, 0, 255),
        Ascii("oem1Wwid", &M::oem1Wwid, 32),
        Ascii("cardName", &M::cardName, 96),
        Ascii("manufacturer", &M::manufacturer, 8),
        Ascii("model", &M::model, 12),
        Ascii("cardSku", &M::cardSku, 12),
        Number("dataWidth", &M::dataWidth, 0, 0xFFFF),
    };
    return t;
}

const Table<BackplaneProtocols>& BackplaneProtocolFields() {
    // 16 connector entries of 6 bytes.
    static const Table<BackplaneProtocols> t = {
        Hex("current", &BackplaneProtocols::current, 0, 96),
        Hex("nextReboot", &BackplaneProtocols::nextReboot, 0, 96),
        Hex("defaults", &BackplaneProtocols::defaults, 0, 96),
    };
    return t;
}

const Table<IdentifyFields>& IdentifyFieldTable() {
    typedef IdentifyFields I;
    static const Table<I> t = {
        Number("yetMoreFlags", &I::yetMoreFlags, 0, 0xFFFFFFFFull),
        Number("evenMoreFlags", &I::evenMoreFlags, 0, 0xFFFFFFFFull),
        Number("extraFlags", &I::extraFlags, 0, 0xFFFFFFFFull),
        Number("fixedLength", &I::fixedLength, 0, 0xFFFFFFFFull),
        Number("totalLength", &I::totalLength, 0, 0xFFFFFFFFull),
        Number("controllerFlags", &I::controllerFlags, 0, 255),
        Number("taskFlags", &I::taskFlags, 0, 0xFFFF),
        Number("raid6Support", &I::raid6Support, 0, 255),
        Hex("features", &I::features, 0, 11),
        Number("currentMode", &I::currentMode, 0, 255),
        Number("powerUpNvramFlags", &I::powerUpNvramFlags, 0, 255),
        Number("buildNumber", &I::buildNumber, 0, 0xFFFF),
        Ascii("tag", &I::tag, 32),
        Ascii("pendingFirmware", &I::pendingFirmware, 32),
        Ascii("familyId", &I::familyId, 32),
        Ascii("partNumber", &I::partNumber, 32),
        Ascii("compileStamp", &I::compileStamp, 24),
        Number("configuredLogicalDrives", &I::configuredLogicalDrives, 0, 255),
        Number("minStrip01", &I::minStrip01, 0, 0xFFFF),
        Number("minStripParity", &I::minStripParity, 0, 0xFFFF),
        Number("maxStripe01", &I::maxStripe01, 0, 0xFFFF),
        Number("maxStripe45", &I::maxStripe45, 0, 0xFFFF),
        Number("maxStripe6", &I::maxStripe6, 0, 0xFFFF),
        Number("pcieGeneration", &I::pcieGeneration, 0, 255),
        Number("pcieWidth", &I::pcieWidth, 0, 255),
        Number("swappedCableFlags", &I::swappedCableFlags, 0, 255),
        Number("moreSwappedCableFlags", &I::moreSwappedCableFlags, 0, 255),
        Number("yetMoreSwappedCableFlags", &I::yetMoreSwappedCableFlags, 0, 0xFFFF),
        Number("maxSafeFullStripeMB", &I::maxSafeFullStripeMB, 0, 0xFFFFFFFFull),
        Ascii("vendorId", &I::vendorId, 8),
        Number("extendedLogicalUnitCount", &I::extendedLogicalUnitCount, 0, 0xFFFF),
        Number("expandDisableCode", &I::expandDisableCode, 0, 255),
        Number("moreControllerFlags", &I::moreControllerFlags, 0, 255),
        Number("supportedRedundantModes", &I::supportedRedundantModes, 0, 255),
        Number("currentRedundantMode", &I::currentRedundantMode, 0, 255),
        Number("redundantStatus", &I::redundantStatus, 0, 255),
        Number("redundantFailureReason", &I::redundantFailureReason, 0, 255),
        Number("rebootReasons", &I::rebootReasons, 0, 0xFFFFFFFFull),
        Number("presentMapOffset", &I::presentMapOffset, 0, 0xFFFF),
        Number("externalMapOffset", &I::externalMapOffset, 0, 0xFFFF),
        Number("nonDiskMapOffset", &I::nonDiskMapOffset, 0, 0xFFFF),
        Number("zonedMapOffset", &I::zonedMapOffset, 0, 0xFFFF),
        Values("zonedDrives", &I::zonedDrives, 1024, Kind::Number, 0xFFFF),
        Ascii("ddffVersion", &I::ddffVersion, 4),
    };
    return t;
}

const Table<SsdCachingAlgorithm>& SsdCachingAlgorithmFields() {
    typedef SsdCachingAlgorithm A;
    static const Table<A> t = {
        Number("type", &A::type, 0, 255, true),
        Number("bytesPerCacheLine", &A::bytesPerCacheLine, 0, 255),
        Number("fixedHeaderSize", &A::fixedHeaderSize, 0, 0xFFFF),
        Number("dataVolumesPerCacheVolume", &A::dataVolumesPerCacheVolume, 0, 255),
        Number("cacheVolumeBits", &A::cacheVolumeBits, 0, 255),
        Number("dataVolumeBits", &A::dataVolumeBits, 0, 255),
    };
    return t;
}

const Table<CacheStatusFields>& CacheStatusFieldTable() {
    typedef CacheStatusFields C;
    static const Table<C> t = {
        Number("status", &C::status, 0, 0xFFFFFFFFull),
        Number("disableCode", &C::disableCode, 0, 0xFFFF),
        Flag("boardPresent", &C::boardPresent),
        Number("totalMemory", &C::totalMemory, 0, 0xFFFF),
        Number("readCache", &C::readCache, 0, 0xFFFF),
        Number("writeCache", &C::writeCache, 0, 0xFFFF),
        Number("shiftFactor", &C::shiftFactor, 0, 31),
        Number("readPercent", &C::readPercent, 0, 100),
        Number("writePercent", &C::writePercent, 0, 100),
        Number("batteries", &C::batteries, 0, 0xFFFF),
        Number("batteryStatus", &C::batteryStatus, 0, 0xFFFF),
        Number("failedBatteries", &C::failedBatteries, 0, 0xFFFF),
        Number("installedBatteries", &C::installedBatteries, 0, 0xFFFF),
        Number("supportFlags", &C::supportFlags, 0, 255),
        Number("configurationFlags", &C::configurationFlags, 0, 255),
        Number("backupPowerStatus", &C::backupPowerStatus, 0, 255),
        Number("backups", &C::backups, 0, 0xFFFF),
        Number("backupHardwareError", &C::backupHardwareError, 0, 0xFFFF),
        Number("backupFlags", &C::backupFlags, 0, 255),
        Number("requiredBackupPowerType", &C::requiredBackupPowerType, 0, 255),
        Number("ramValidLength", &C::ramValidLength, 0, 512),
        Number("ramUsed", &C::ramUsed, 0, 0xFFFFFFFFull),
        Number("ramAvailable", &C::ramAvailable, 0, 0xFFFFFFFFull),
        Number("nonBatteryMemory", &C::nonBatteryMemory, 0, 0xFFFF),
        Flag("disableFlag", &C::disableFlag),
        Number("maxLogicalDrives", &C::maxLogicalDrives, 0, 0xFFFF),
        Flag("legacyMap", &C::legacyMap),
        ListOf("ssdCachingAlgorithms", &C::ssdCachingAlgorithms, 4, &SsdCachingAlgorithmFields),
        Number("nvramLoadStatus", &C::nvramLoadStatus, 0, 255),
        Number("extendedMapOffset", &C::extendedMapOffset, 0, 0xFFFF),
        Values("cacheDisabledDrives", &C::cacheDisabledDrives, 1024, Kind::Number, 0xFFFF),
    };
    return t;
}

const Table<ParameterFields>& ParameterFieldTable() {
    typedef ParameterFields P;
    static const Table<P> t = {
        Number("configurationFlags", &P::configurationFlags, 0, 255),
        Number("queueDepth", &P::queueDepth, 0, 0xFFFF),
        Number("elevatorState", &P::elevatorState, 0, 255),
        Number("rebuildPriority", &P::rebuildPriority, 0, 255),
        Number("expandPriority", &P::expandPriority, 0, 255),
        Number("postPromptTimeout", &P::postPromptTimeout, 0, 255),
        Number("nvramFlags", &P::nvramFlags, 0, 255),
        Number("driveConfigurationFlags", &P::driveConfigurationFlags, 0, 255),
        Hex("primaryBootLun", &P::primaryBootLun, 0, 16),
        Hex("secondaryBootLun", &P::secondaryBootLun, 0, 16),
        Number("moreConfigFlags", &P::moreConfigFlags, 0, 0xFFFFFFFFull),
        Number("moreNvramFlags", &P::moreNvramFlags, 0, 0xFFFFFFFFull),
        Number("elevatorLatency", &P::elevatorLatency, 0, 0xFFFF),
        Number("bypassLimit", &P::bypassLimit, 0, 0xFFFFFFFFull),
        Number("dcacheErrorHandling", &P::dcacheErrorHandling, 0, 255),
        Number("icacheErrorHandling", &P::icacheErrorHandling, 0, 255),
        Number("connectorModeFlags", &P::connectorModeFlags, 0, 255),
        Number("sanitizePolicy", &P::sanitizePolicy, 0, 255),
        Hex("driveWriteCachePolicy", &P::driveWriteCachePolicy, 0, 6),
        Number("expanderSpinupMinimum", &P::expanderSpinupMinimum, 0, 0xFFFF),
        Number("scanTimeout", &P::scanTimeout, 0, 0xFFFF),
        Number("relaxedOrderingCurrent", &P::relaxedOrderingCurrent, 0, 255),
        Number("relaxedOrderingPending", &P::relaxedOrderingPending, 0, 255),
        Number("totalStructureLength", &P::totalStructureLength, 0, 512),
        Number("forcedTransferMode", &P::forcedTransferMode, 0, 255),
        Number("forcedTransferWidth", &P::forcedTransferWidth, 0, 255),
        Number("automaticDriveSlamming", &P::automaticDriveSlamming, 0, 255),
        Number("devicePathSelection", &P::devicePathSelection, 0, 255),
        Text("velmPassword", &P::velmPassword, 4),
    };
    return t;
}

const Table<PowerFields>& PowerFieldTable() {
    typedef PowerFields P;
    static const Table<P> t = {
        Number("boardPower", &P::boardPower, 0, 0xFFFFFFFFull),
        Number("operational", &P::operational, 0, 0xFFFFFFFFull),
        Number("configured", &P::configured, 0, 0xFFFFFFFFull),
        Number("warnings", &P::warnings, 0, 0xFFFFFFFFull),
        Number("thresholds", &P::thresholds, 0, 0xFFFFFFFFull),
        Number("defaultMode", &P::defaultMode, 0, 255),
    };
    return t;
}

const Table<OutOfBandFields>& OutOfBandFieldTable() {
    typedef OutOfBandFields O;
    static const Table<O> t = {
        Number("i2cAddress", &O::i2cAddress, 0, 255),
        Number("i2cConfiguration", &O::i2cConfiguration, 0, 255),
        Number("eid", &O::eid, 0, 255),
        Number("bus", &O::bus, 0, 255),
        Number("device", &O::device, 0, 255),
        Number("function", &O::function, 0, 255),
        Hex("messageInterface", &O::messageInterface, 0, 8),
    };
    return t;
}

const Table<ExpansionAbility>& ExpansionFields() {
    static const Table<ExpansionAbility> t = {
        Number("flags", &ExpansionAbility::flags, 0, 0xFFFFFFFFull),
        Number("memory", &ExpansionAbility::memory, 0, 0xFFFFFFFFull),
        Values("codes", &ExpansionAbility::codes, 1024, Kind::Number, 255),
        Number("codesOffset", &ExpansionAbility::codesOffset, 0, 0xFFFF),
        Number("totalLength", &ExpansionAbility::totalLength, 0, 0xFFFFFFFFull),
    };
    return t;
}

const Table<Expander>& ExpanderFields() {
    static const Table<Expander> t = {
        Hex("sasAddress", &Expander::sasAddress, 8, 8),
        Flag("fanout", &Expander::fanout),
        Number("wide", &Expander::wide, 1, 8),
        Number("parent", &Expander::parent, 0, 255),
        Values("drives", &Expander::drives, kMaxDrives, Kind::Number, 0xFFFF),
        Values("enclosures", &Expander::enclosures, 256, Kind::Number, 255),
    };
    return t;
}

const Table<ManagedCable>& CableFields() {
    static const Table<ManagedCable> t = {
        Number("state", &ManagedCable::state, 0, 0xFFFFFFFFull),
        Ascii("partNumber", &ManagedCable::partNumber, 16),
        Ascii("revision", &ManagedCable::revision, 2),
        Ascii("serial", &ManagedCable::serial, 16),
        Number("length", &ManagedCable::length, 0, 0xFFFF),
    };
    return t;
}

const Table<ControllerPort>& ControllerPortFields() {
    typedef ControllerPort P;
    static const Table<P> t = {
        Flag("external", &P::external),
        Ascii("name", &P::name, 2),
        Ascii("longName", &P::longName, 8),
        Hex("sasAddress", &P::sasAddress, 8, 8),
        Number("connection", &P::connection, 0, 255),
        Number("mode", &P::mode, 0, 255),
        Number("pendingMode", &P::pendingMode, 0, 255),
        Number("modeSupport", &P::modeSupport, 0, 255),
        Number("rateLimit", &P::rateLimit, 0, 255),
        Number("flags", &P::flags, 0, 255),
        Number("phyMap", &P::phyMap, 0, 0xFFFFFFFFFFFFFFFFull),
        ObjectOf("cable", &P::cable, &CableFields),
    };
    return t;
}

const Table<LinkErrors>& LinkErrorFields() {
    typedef LinkErrors L;
    static const Table<L> t = {
        Number("phy", &L::phy, 0, 255),
        Number("returnCode", &L::returnCode, 0, 0xFFFFFFFFull),
        Number("invalidDwords", &L::invalidDwords, 0, 0xFFFFFFFFull),
        Number("disparityErrors", &L::disparityErrors, 0, 0xFFFFFFFFull),
        Number("lossOfSync", &L::lossOfSync, 0, 0xFFFFFFFFull),
        Number("resetProblems", &L::resetProblems, 0, 0xFFFFFFFFull),
    };
    return t;
}

const Table<RecordWord>& RecordWordFields() {
    static const Table<RecordWord> t = {
        Number("at", &RecordWord::at, 0, kMaxPerformanceRecordBytes - 4, true),
        Number("value", &RecordWord::value, 0, 0xFFFFFFFFull, true),
    };
    return t;
}

const Table<PerformanceRecord>& PerformanceRecordFields() {
    typedef PerformanceRecord P;
    static const Table<P> t = {
        Number("version", &P::version, 0, 0xFFFFFFFFull, true),
        Number("length", &P::length, 0, 0xFFFFFFFFull),
        Number("volumeOffset", &P::volumeOffset, 0, 0xFFFFFFFFull),
        Number("physicalOffset", &P::physicalOffset, 0, 0xFFFFFFFFull),
        ListOf("words", &P::words, 256, &RecordWordFields),
    };
    return t;
}

const Table<DebugLogContent>& DebugLogFields() {
    typedef DebugLogContent D;
    static const Table<D> t = {
        Number("type", &D::type, 0, 255, true),
        Hex("hex", &D::hex, 0, 65536),
        Number("repeat", &D::repeat, 0, 65536),
    };
    return t;
}

const Table<Sensor>& SensorFields() {
    static const Table<Sensor> t = {
        Number("location", &Sensor::location, 0, 255),
        Number("current", &Sensor::current, 0, 0xFFFFFFFFull),
        Number("highest", &Sensor::highest, 0, 0xFFFFFFFFull),
        Number("feedsController", &Sensor::feedsController, 0, 0xFFFF),
    };
    return t;
}

const Table<HostMode>& HostModeFields() {
    static const Table<HostMode> t = {Number("code", &HostMode::code, 0, 255, true),
                                      Ascii("name", &HostMode::name, 16)};
    return t;
}

const Table<AclEntry>& AclFields() {
    static const Table<AclEntry> t = {Hex("first", &AclEntry::first, 8, 8), Hex("second", &AclEntry::second, 8, 8)};
    return t;
}

const Table<ExtraPhysicalLun>& ExtraLunFields() {
    static const Table<ExtraPhysicalLun> t = {
        Member("lun", Kind::Hex, &ExtraPhysicalLun::lun, 8, 8, true),
        Number("type", &ExtraPhysicalLun::type, 0, 255),
        Number("flags", &ExtraPhysicalLun::flags, 0, 255),
    };
    return t;
}

const Table<ExternalLogicalUnit>& ExternalUnitFields() {
    static const Table<ExternalLogicalUnit> t = {
        Member("lun", Kind::Hex, &ExternalLogicalUnit::lun, 8, 8, true),
        Hex("uniqueId", &ExternalLogicalUnit::uniqueId, 16, 16),
    };
    return t;
}

// The fields an expander and an external controller share, one definition
// for both tables.
template <class T>
void AddPeripheryIdentity(Table<T>& t) {
    typedef PeripheryIdentity P;
    typedef std::optional<std::string> Wwid;
    t.push_back(Ascii<T, std::string>("vendor", &P::vendor, 8));
    t.push_back(Ascii<T, std::string>("product", &P::product, 16));
    t.push_back(Ascii<T, std::string>("firmware", &P::firmware, 8));
    t.push_back(Text<T, std::string>("port", &P::port, 2));
    t.push_back(Hex<T, Wwid>("wwid", &P::wwid, 8, 8));
    t.push_back(ListOf<T, DevicePath, std::vector<DevicePath>>("paths", &P::paths, 8, &PathFields));
    t.push_back(Number<T, std::uint8_t>("activePath", &P::activePath, 0, 255));
    t.push_back(Flag<T>("identifyFails", &P::identifyFails));
}

const Table<BoxExpander>& BoxExpanderFields() {
    static const Table<BoxExpander> t = [] {
        Table<BoxExpander> t = {
            Number("index", &BoxExpander::index, 0, kMaxDeviceIndex, true),
            Number("box", &BoxExpander::box, 0, 255),
            Number("boxIndex", &BoxExpander::boxIndex, 0, 255),
        };
        AddPeripheryIdentity(t);
        return t;
    }();
    return t;
}

const Table<ExternalController>& ExternalControllerFields() {
    static const Table<ExternalController> t = [] {
        Table<ExternalController> t = {
            // Its LUN carries the device index in one byte, the box index in six bits.
            Number("index", &ExternalController::index, 0, 255, true),
            Number("remoteBox", &ExternalController::remoteBox, 0, 63),
            Hex("managementAddress", &ExternalController::managementAddress, 4, 4),
            // The page holds 157 bytes: its header, 24 for the address and 12 a name.
            Values("naa", &ExternalController::naa, 10, Kind::Hex, 8, 8),
            Flag("inquiryFails", &ExternalController::inquiryFails),
        };
        AddPeripheryIdentity(t);
        return t;
    }();
    return t;
}

const Table<NvmeNamespace>& NamespaceFields() {
    static const Table<NvmeNamespace> t = {
        Number("id", &NvmeNamespace::id, 1, 0xFFFFFFFEull, true),
        Number("blocks", &NvmeNamespace::blocks, 1, 1ull << 48, true),
        Number("blockSize", &NvmeNamespace::blockSize, 512, 32768),
    };
    return t;
}

const Table<NvmeDetails>& NvmeDetailFields() {
    static const Table<NvmeDetails> t = {
        Number("firmwareUpdates", &NvmeDetails::firmwareUpdates, 0, 255),
        Number("namespaceCount", &NvmeDetails::namespaceCount, 0, 0xFFFFFFFFull),
        Number("criticalWarning", &NvmeDetails::criticalWarning, 0, 255),
        Number("temperature", &NvmeDetails::temperature, 0, 0xFFFF),
        Number("percentageUsed", &NvmeDetails::percentageUsed, 0, 255),
        Number("powerOnHours", &NvmeDetails::powerOnHours, 0, kAny),
        Flag("healthFails", &NvmeDetails::healthFails),
        Number("commitStatus", &NvmeDetails::commitStatus, 0, 255),
    };
    return t;
}

const Table<ControllerEvent>& ControllerEventFields() {
    typedef ControllerEvent E;
    static const Table<E> t = {
        Number("class", &E::eventClass, 0, 0xFFFF, true),
        Number("subclass", &E::subclass, 0, 0xFFFF),
        Number("detail", &E::detail, 0, 0xFFFF),
        Values("data", &E::data, 5, Kind::Number, 0xFFFFFFFFull),
        Number("year", &E::year, 0, 0xFFFF),
        Number("month", &E::month, 0, 255),
        Number("day", &E::day, 0, 255),
        Number("seconds", &E::seconds, 0, 0xFFFFFFFFull),
    };
    return t;
}

} // namespace Fields
} // namespace Sim
