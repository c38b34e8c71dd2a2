/*
 * Refreshes the published data of one storage enclosure: health, location, paths, product,
 * backplane and marketing name. A visit first removes the old attributes, then finds the
 * enclosure's storage system and acts by its kind: an array controller is asked for the bus
 * parameters of the enclosure's box, a host bus adapter is asked nothing. That single answer is
 * passed through a row of publishers, each of which turns its own part into attributes. The
 * marketing name comes last, because it is looked up by the product id that an earlier step put on
 * the enclosure. The visits return success on every path, so a failed command shows only as
 * attributes that are absent.
 */
#include "storage/operations/physical/ReadStorageEnclosureInfo.h"

#include <cstdio>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "core/Filter.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DevicePathList.h"
#include "storage/schema/Finders.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/SEPProductIds.h"
#include "storage/schema/SepUtils.h"

namespace Operations {

namespace {

namespace SE = Interface::StorageMod::StorageEnclosure;
namespace AC = Interface::StorageMod::ArrayController;
namespace Reasons = Interface::ZELTMod::UnavailableOperationReason;
typedef Payload::Layout::_BOX_INQUIRY_DATA Inquiry;
typedef Payload::Layout::_ALARM_STRUCTURE Alarm;
typedef Payload::Layout::_SENSE_BUS_PARAMETERS Bus;
typedef Payload::Layout::_QUIBEL_BACKPLANE_INFO Quibel;
typedef Payload::Layout::_UBM_BACKPLANE_INFO Ubm;

// By the first enclosure processor's device type; 12 and above unknown.
const char* const kBackplaneTypes[] = {
    SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_NO_MANAGEMENT,        SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_SGPIO,
    SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_SGPIO_OVER_SMP,       SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_SSP,
    SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_I2C_QRX_TRIVEXCARRIER, SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_I2C_QRX_QUIBEL,
    SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_I2C_UBM_BACKPLANE,     SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_I2C_QRX_UBM_TYPE1,
    SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_NOT_CONNECTED,         SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_MIXED,
    SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_VPP,                   SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_DIRECT_ATTACH,
};

// The maker's enclosure, expander-card and storage-blade models by the
// product id their inquiry reports (fictitious products). Variants of a
// family share a name.
const std::pair<const char*, const char*> kMarketingNames[] = {
    {QR_PRODUCT_ID_PN02, "Vektrix QR12 12-Bay SAS Storage Enclosure"},
    {QR_PRODUCT_ID_PN03, "Vektrix QR24 24-Bay SAS Storage Enclosure"},
    {QR_PRODUCT_ID_PN04, "Vektrix QR24 24-Bay SAS Storage Enclosure"},
    {PRODUCT_ID_PN11, "Vektrix 8-Bay SFF Drive Backplane"},
    {PRODUCT_ID_PN26, "Vektrix 12-Bay LFF Drive Backplane"},
    {"VEK BP 8SFF     ", "Vektrix 8-Bay SFF Drive Backplane"},
    {"VEK JB 12LFF    ", "Vektrix 12-Bay SAS Storage Enclosure"},
    {"JBOD 12LFF      ", "Vektrix 12-Bay SAS Storage Enclosure"},
    {"Backplane 8SFF  ", "Vektrix 8-Bay SFF Drive Backplane"},
    {"Backplane 4LFF  ", "Vektrix 4-Bay LFF Drive Backplane"},
    {"VEK BP 24SFF    ", "Vektrix 24-Bay SFF Drive Backplane"},
    {"VEK BP 2NVME    ", "Vektrix 2-Bay NVMe Drive Backplane"},
    {"VEK JB 24SFF    ", "Vektrix 24-Bay SAS Storage Enclosure"},
    {"VEK JB 60LFF    ", "Vektrix 60-Bay SAS Storage Enclosure"},
    {"VEK EX 24P      ", "Vektrix 24-Port SAS Expander Card"},
    {"VEK EX 36P      ", "Vektrix 36-Port SAS Expander Card"},
    {"VEK EX 36P-B    ", "Vektrix 36-Port SAS Expander Card"},
    {"VEK SB 12       ", "Vektrix S12 Storage Blade"},
    {"VEK SB 40       ", "Vektrix S40 Storage Blade"},
    {"VEK-SB-06X", "Vektrix S6 Storage Blade"},
};

} // namespace

// Publishes the enclosure processors' count and type, then the details of the backplane kinds
// found among them. The Quibel and UBM details sit in separate blocks of the same answer, and a
// block is read only if a processor of its kind was listed.
void ReadStorageEnclosureInfo::publishBackplaneInfo(Core::Device& enclosure, const Common::copy_ptr<_SENSE_BUS_PARAMETERS>& payload) {
    Payload::Typed<Bus> p = Payload::typed(payload);
    const unsigned int count = static_cast<unsigned int>(p.value(Bus::bSEPCount));
    // With no enclosure processor the first type entry means nothing, so neither a count nor a
    // backplane type is published.
    if (count == 0) {
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_PRESENT, SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_FALSE);
        return;
    }
    bool quibel = false, ubm = false;
    // The type list is read for at most 16 entries even if the count is higher, and the search
    // ends early once both kinds are found.
    for (unsigned int i = 0; i < count && i < 16 && !(quibel && ubm); ++i) {
        const unsigned int type = static_cast<unsigned int>(p.valueAt(Bus::bSEPDeviceTypes, i));
        // The codes are those of kBackplaneTypes: 5 is Quibel, 6 and 7 are the two UBM kinds,
        // which share one data block.
        quibel = quibel || type == 5;
        ubm = ubm || type == 6 || type == 7;
    }
    // The count goes out as reported, without the limit of 16 used for the search.
    Discovery::publishText(enclosure, SE::ATTR_NAME_SEP_DEVICE_COUNT, Conversion::toString(count));
    // Only the first processor decides the reported type, while the flags above look at the whole
    // list. Types 1 and 6 together report SGPIO as the type and still publish the UBM details.
    const unsigned int first = static_cast<unsigned int>(p.valueAt(Bus::bSEPDeviceTypes, 0));
    Discovery::publishText(enclosure, SE::ATTR_NAME_SEP_REPORTED_BACKPLANE_TYPE,
                           first < sizeof kBackplaneTypes / sizeof kBackplaneTypes[0]
                               ? kBackplaneTypes[first]
                               : SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_UNKNOWN);
    if (quibel) {
        Payload::Typed<Quibel> q(payload.bytes() + Bus::quibelBackplaneInfo.offset, Bus::quibelBackplaneInfo.size);
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_PRESENT, SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE);
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_APPLICATION_FW_VERSION,
                               Conversion::toString(static_cast<unsigned int>(q.value(Quibel::bApplicationFWVersion))));
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_BOOTLOADER_FW_VERSION,
                               Conversion::toString(static_cast<unsigned int>(q.value(Quibel::bBootloaderFWVersion))));
        // Only the value 1 counts as being in the bootloader; other values are published as false.
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_IN_BOOTLOADER,
                               q.value(Quibel::bPICInBootloader) == 1 ? SE::ATTR_VALUE_BACKPLANE_PIC_IN_BOOTLOADER_TRUE
                                                                      : SE::ATTR_VALUE_BACKPLANE_PIC_IN_BOOTLOADER_FALSE);
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME, q.text(Quibel::sProductString));
    }
    // Not an else branch: an enclosure with both kinds publishes both blocks. The product name is
    // then published twice, the UBM one last.
    if (ubm) {
        const unsigned char* base = payload.bytes() + Bus::ubmBackplaneInfo.offset;
        Payload::Typed<Ubm> u(base, Bus::ubmBackplaneInfo.size);
        // The minor number is padded to two digits, so major 1 and minor 5 give 1.05, not 1.5. The
        // snprintf call keeps the text within the 16 bytes.
        char version[16];
        std::snprintf(version, sizeof version, "%u.%02u", static_cast<unsigned int>(u.value(Ubm::bImageVersionMajor)),
                      static_cast<unsigned int>(u.value(Ubm::bImageVersionMinor)));
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_PRESENT, SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE);
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_IMAGE_VERSION, version);
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_PCI_VENDOR_ID,
                               Conversion::toString(static_cast<unsigned int>(u.value(Ubm::wPCIVendorID))));
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_MANAGER_DEVICE_CODE,
                               Conversion::toString(static_cast<unsigned int>(u.value(Ubm::dwManagerDeviceCode))));
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_PART_NUMBER,
                               Discovery::fieldText(base + Ubm::sPartNumber.offset, Ubm::sPartNumber.size));
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME,
                               Discovery::fieldText(base + Ubm::sProductString.offset, Ubm::sProductString.size));
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_TYPE, SE::ATTR_VALUE_BACKPLANE_PIC_TYPE_UBM);
    }
    // Processors exist but none is of a kind with its own data block. Their count and type are
    // published, yet the controller chip counts as not present.
    if (!quibel && !ubm)
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_PRESENT, SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_FALSE);
}

namespace {

// What a run removes before it reads: the publishers leave out some of these.
const char* const kClearedNames[] = {
    SE::ATTR_NAME_FAN_STATUS,          SE::ATTR_NAME_POWER_SUPPLY_STATUS,
    SE::ATTR_NAME_TEMPERATURE_STATUS,  SE::ATTR_NAME_STATUS,
    SE::ATTR_NAME_LOCATION,            SE::ATTR_NAME_PORT,
    SE::ATTR_NAME_BOX,                 SE::ATTR_NAME_PRODUCT_ID,
    SE::ATTR_NAME_VENDOR_ID,           SE::ATTR_NAME_FIRMWARE_REVISION,
    SE::ATTR_NAME_MARKETING_NAME,      SE::ATTR_NAME_MULTI_DOMAIN_STATUS,
    SE::ATTR_NAME_MULTI_DOMAIN_PATHS,  SE::ATTR_NAME_BACKPLANE_PIC_PRESENT,
    SE::ATTR_NAME_BACKPLANE_PIC_APPLICATION_FW_VERSION, SE::ATTR_NAME_BACKPLANE_PIC_BOOTLOADER_FW_VERSION,
    SE::ATTR_NAME_BACKPLANE_PIC_IN_BOOTLOADER,          SE::ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME,
};

// Offered on enclosures whose storage system is an array controller.
class ReadStorageEnclosureInfoFilter : public Core::Filter {
protected:
    // Refuses when no storage system is found as well as when it is of another type. The null test
    // has to come first, since the type is read through the pointer.
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        Common::shared_ptr<Core::Device> system = storageSystemFinder(device);
        if (!system || !system->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
            verdict = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_IMPLEMENTED;
        return verdict;
    }
};

// Reads a feature flag from the enclosure's array controller. No controller, and a flag that is
// missing or not true, both give false, so callers take the plain path in either case.
bool controllerFlag(Core::Device& enclosure, const char* name) {
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(enclosure.getDevicePtr());
    return controller && controller->hasAttributeAndIsTrue(name);
}

} // namespace

ReadStorageEnclosureInfo::ReadStorageEnclosureInfo() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

ReadStorageEnclosureInfo::~ReadStorageEnclosureInfo() {}

std::string ReadStorageEnclosureInfo::nameImpl() const { return SE::OPERATION_READ_STORAGE_ENCLOSURE_INFO; }

unsigned int ReadStorageEnclosureInfo::eTypeImpl() const { return TYPE_READ; }

Common::shared_ptr<Core::Filter> ReadStorageEnclosureInfo::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new ReadStorageEnclosureInfoFilter());
}

// The entry point of the operation. It picks the overload for the storage system found and does
// not use what that overload returns.
Core::OperationReturn ReadStorageEnclosureInfo::visit(Schema::StorageEnclosure& enclosure) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    // Clearing comes before the checks and the command, so an enclosure that can no longer be read
    // ends up without these attributes instead of showing old ones.
    for (const char* name : kClearedNames)
        enclosure.Clear(name);
    Common::shared_ptr<Core::Device> system = storageSystemFinder(enclosure.getDevicePtr());
    if (!system)
        return result;
    Schema::ArrayController* controller = dynamic_cast<Schema::ArrayController*>(system.get());
    Schema::HostBusAdapter* adapter = dynamic_cast<Schema::HostBusAdapter*>(system.get());
    // Both the class and the published type must agree. The cast result is tested first, as it is
    // null for a system of the other class.
    if (controller && system->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        visit(*controller, enclosure);
    else if (adapter && system->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA))
        visit(*adapter, enclosure);
    return result;
}

// Nothing is read through a host bus adapter, so the enclosure is left with the listed attributes
// removed.
Core::OperationReturn ReadStorageEnclosureInfo::visit(Schema::HostBusAdapter&, Schema::StorageEnclosure&) {
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

Core::OperationReturn ReadStorageEnclosureInfo::visit(Schema::ArrayController& controller, Schema::StorageEnclosure& enclosure) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    // The box index is the address of the command below; without it there is no way to tell the
    // controller which box is meant.
    if (!enclosure.hasAttribute(SE::ATTR_NAME_BOX_INDEX))
        return result;
    SenseControllerCommand<SenseBusParametersTrait> sense;
    // The address must be set before the command is run on the next line, as the answer describes
    // the addressed box.
    sense.SetAddress(Common::toByte(enclosure.getValueFor(SE::ATTR_NAME_BOX_INDEX)));
    if (!sense(static_cast<ConcreteBMICDevice&>(controller)))
        return result;
    // A reference into the command object, which stays alive until the publishers below have
    // finished.
    const Payload_t& payload = sense.payload();
    Payload::Typed<Bus> p = Payload::typed(payload);
    // An answer with no inquiry data, no bays and no expanders describes no enclosure, and nothing
    // is published from it. One nonzero field is enough to go on: 8 bays without inquiry data are
    // still published.
    if (p.value(Bus::bInquiryValid) == 0 && p.value(Bus::bBayCount) == 0 && p.value(Bus::bExpanderCount) == 0)
        return result;
    publishStatus(enclosure, payload);
    publishLocation(enclosure, payload);
    publishPathInfo(enclosure, payload);
    // Must run before publishMarketingName, which reads the product id back from the enclosure and
    // not from the answer.
    publishProductInfo(enclosure, payload);
    publishBackplaneInfo(enclosure, payload);
    publishMarketingName(enclosure.getDevicePtr());
    return result;
}

// Derives fan, power supply and temperature status from the alarm block, then one overall status
// from those three.
void ReadStorageEnclosureInfo::publishStatus(Core::Device& enclosure, const Payload_t& payload) {
    Payload::Typed<Bus> p = Payload::typed(payload);
    Payload::Typed<Alarm> alarm(payload.bytes() + Bus::alarmData.offset, Bus::alarmData.size);
    const unsigned int a = static_cast<unsigned int>(alarm.value(Alarm::bAlarmStatus));
    const unsigned int t = static_cast<unsigned int>(alarm.value(Alarm::bTempStatus));
    // Says which alarm readings can be used: 0x01 for the fan, 0x02 for the temperature and 0x08
    // for the power supplies. A status bit whose valid bit is clear is not looked at.
    const unsigned int v = static_cast<unsigned int>(alarm.value(Alarm::bValidAlarmBits));
    const char* const names[] = {SE::ATTR_NAME_FAN_STATUS, SE::ATTR_NAME_POWER_SUPPLY_STATUS, SE::ATTR_NAME_TEMPERATURE_STATUS,
                                 SE::ATTR_NAME_STATUS};
    // These names are also in the list that the visit clears. Doing it here keeps the method
    // independent of that earlier step.
    for (const char* name : names)
        enclosure.Clear(name);
    std::string fan, power, temperature;
    // The degraded bit is tested before the failure bit, so an alarm byte of 0x11 is published as
    // degraded and 0x01 alone as failure.
    if (v & 0x01)
        fan = (a & 0x10) ? SE::ATTR_VALUE_FAN_STATUS_DEGRADED : (a & 0x01) ? SE::ATTR_VALUE_FAN_STATUS_FAILURE : SE::ATTR_VALUE_FAN_STATUS_OK;
    // Type 3 is the SSP entry of kBackplaneTypes. For it, not redundant is the starting value,
    // which the next test replaces when the power reading is valid.
    if (p.valueAt(Bus::bSEPDeviceTypes, 0) == 3)
        power = SE::ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT;
    if (v & 0x08)
        power = (a & 0x08) ? SE::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED : SE::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT;
    // The warning bit is tested first: a value of 0x02 is critical, while 0x03 is a warning.
    if (v & 0x02)
        temperature = (t & 0x01)   ? SE::ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION
                      : (t & 0x02) ? SE::ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION
                                   : SE::ATTR_VALUE_TEMPERATURE_STATUS_OK;
    // Degraded parts are tested before failed ones, so a failed fan together with a temperature
    // warning gives degraded. Critical is reached only when no part is degraded. Power supplies
    // that are not redundant do not lower the status.
    std::string status = SE::ATTR_VALUE_STATUS_OK;
    if (fan == SE::ATTR_VALUE_FAN_STATUS_DEGRADED || power == SE::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED ||
        temperature == SE::ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION)
        status = SE::ATTR_VALUE_STATUS_DEGRADED;
    else if (fan == SE::ATTR_VALUE_FAN_STATUS_FAILURE || temperature == SE::ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION)
        status = SE::ATTR_VALUE_STATUS_CRITICAL;
    // A fan or temperature reading that was not valid arrives here as an empty text and has not
    // affected the overall status.
    Discovery::publishText(enclosure, SE::ATTR_NAME_FAN_STATUS, fan);
    Discovery::publishText(enclosure, SE::ATTR_NAME_POWER_SUPPLY_STATUS, power);
    Discovery::publishText(enclosure, SE::ATTR_NAME_TEMPERATURE_STATUS, temperature);
    Discovery::publishText(enclosure, SE::ATTR_NAME_STATUS, status);
}

void ReadStorageEnclosureInfo::publishLocation(Core::Device& enclosure, const Payload_t& payload) {
    Payload::Typed<Bus> p = Payload::typed(payload);
    // Whether long connector names apply is a property of the controller, not of this answer, so
    // it is looked up there and handed to activePort along with both name fields.
    const bool longNames = controllerFlag(enclosure, AC::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED);
    Discovery::publishText(enclosure, SE::ATTR_NAME_PORT,
                           Discovery::activePort(payload.bytes() + Bus::bLongConnectorName.offset,
                                                 static_cast<unsigned int>(p.value(Bus::bActivePathNumber)), longNames,
                                                 payload.bytes() + Bus::sPhysicalPort.offset));
    Discovery::publishValue(enclosure, SE::ATTR_NAME_BOX,
                            Core::AttributeValue(Conversion::toString(static_cast<unsigned int>(p.value(Bus::bPhysicalBox)))));
    // Bit 0 of the connection flags marks an external box. The same word carries the cabling bits
    // 0x6000 used by publishPathInfo, so it must be masked and not compared as a whole.
    Discovery::publishText(enclosure, SE::ATTR_NAME_LOCATION,
                           (p.value(Bus::wConnectionFlags) & 0x01) ? SE::ATTR_VALUE_LOCATION_EXTERNAL : SE::ATTR_VALUE_LOCATION_INTERNAL);
}

void ReadStorageEnclosureInfo::publishPathInfo(Core::Device& enclosure, const Payload_t& payload) {
    Payload::Typed<Bus> p = Payload::typed(payload);
    // A failed path outranks everything else. With no failure, a present redundant path is OK
    // unless bit 0x2000 or 0x4000 marks the cabling. With both maps zero no status is published,
    // and the attribute stays removed as the visit left it.
    if (p.value(Bus::bRedundantPathFailureMap) != 0)
        Discovery::publishText(enclosure, SE::ATTR_NAME_MULTI_DOMAIN_STATUS, SE::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE);
    else if (p.value(Bus::bRedundantPathPresentMap) != 0)
        Discovery::publishText(enclosure, SE::ATTR_NAME_MULTI_DOMAIN_STATUS,
                               (p.value(Bus::wConnectionFlags) & 0x6000) ? SE::ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED
                                                                         : SE::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK);
    // Only the path list depends on dual domain being enabled. The status above is published
    // without regard to that flag.
    if (!controllerFlag(enclosure, AC::ATTR_NAME_DUAL_DOMAIN_ENABLED))
        return;
    Discovery::publishRedundantPaths(
        enclosure, SE::ATTR_NAME_MULTI_DOMAIN_PATHS,
        Discovery::enclosurePaths(payload, controllerFlag(enclosure, AC::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED)));
}

void ReadStorageEnclosureInfo::publishProductInfo(Core::Device& enclosure, const Payload_t& payload) {
    Payload::Typed<Bus> p = Payload::typed(payload);
    // The inquiry block is read only when marked valid. Otherwise the product id stays removed,
    // and publishMarketingName falls back to its general name.
    if (p.value(Bus::bInquiryValid) != 0) {
        Payload::Typed<Inquiry> inquiry(payload.bytes() + Bus::boxInquiryData.offset, Bus::boxInquiryData.size);
        Discovery::publishValue(enclosure, SE::ATTR_NAME_PRODUCT_ID, Core::AttributeValue(inquiry.text(Inquiry::sProductID)));
        Discovery::publishValue(enclosure, SE::ATTR_NAME_VENDOR_ID, Core::AttributeValue(inquiry.text(Inquiry::sVendorID)));
        Discovery::publishValue(enclosure, SE::ATTR_NAME_FIRMWARE_REVISION,
                                Core::AttributeValue(inquiry.text(Inquiry::sProductRevision)));
    }
    // The chassis serial number lies outside the inquiry block, so it is published even when the
    // inquiry data is not valid.
    Discovery::publishValue(enclosure, SE::ATTR_NAME_SERIAL_NUMBER,
                            Core::AttributeValue(Discovery::fieldText(payload.bytes() + Bus::sChassisSerialNumber.offset, 24)));
}

// Gives the product id lookup as a map built from kMarketingNames. It is filled on the first call
// and kept for the life of the program, so the returned reference stays valid.
const Common::map<std::string, std::string>& ReadStorageEnclosureInfo::marketingNames() {
    static Common::map<std::string, std::string> s_StorageEnclosureMarketingNameList;
    if (s_StorageEnclosureMarketingNameList.empty())
        for (const auto& row : kMarketingNames)
            s_StorageEnclosureMarketingNameList[row.first] = row.second;
    return s_StorageEnclosureMarketingNameList;
}

// Tries the published product id first, then the id that SepUtils derives for the enclosure, and
// keeps the general name when neither has a row.
void ReadStorageEnclosureInfo::publishMarketingName(Common::shared_ptr<Core::Device> enclosure) {
    const Common::map<std::string, std::string>& names = marketingNames();
    std::string name = "Storage Enclosure";
    if (enclosure->hasAttribute(SE::ATTR_NAME_PRODUCT_ID)) {
        // The match is on the whole text, trailing blanks included. The padded keys in the table
        // must therefore keep their exact length, or the lookup misses them.
        Common::map<std::string, std::string>::const_iterator row = names.find(enclosure->getValueFor(SE::ATTR_NAME_PRODUCT_ID));
        if (row == names.end())
            row = names.find(SepUtils::getProductId(enclosure));
        if (row != names.end())
            name = row->second;
    }
    // Reached on every path, so the enclosure gets a marketing name even with no product id at
    // all.
    Discovery::publishValue(*enclosure, SE::ATTR_NAME_MARKETING_NAME, Core::AttributeValue(name));
}

} // namespace Operations
