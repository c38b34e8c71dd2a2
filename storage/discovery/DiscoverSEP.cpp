#include "storage/discovery/DiscoverSEP.h"

#include <vector>

#include "command/EnclosureCommands.h"
#include "command/PhysicalDeviceIterator.h"
#include "command/payload/Structures.h"
#include "foundation/Containers.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/discovery/EnclosureDeviceList.h"
#include "storage/discovery/IdentifyPaths.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PhysicalDrive.h"
#include "storage/schema/SepUtils.h"
#include "system/SysModUtils.h"

namespace Operations {

namespace {

namespace SP = Interface::StorageMod::SEP;
namespace AC = Interface::StorageMod::ArrayController;
namespace SE = Interface::StorageMod::StorageEnclosure;
namespace Reasons = Interface::ZELTMod::UnavailableOperationReason;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS Status;
typedef Common::shared_ptr<Core::Device> DevicePtr;

const unsigned char kSepCategory = 6;
const unsigned char kNoBox = 255;

class DiscoverSEPFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict;
        if (DevicePtr controller = Discovery::findArrayController(device, true))
            verdict = FilterOFAStatus(1).apply(controller);
        const std::string type = device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
        if (type == SE::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE) {
            DevicePtr parent = device->pParent();
            const bool behindAdapter =
                parent && parent->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                    Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA);
            if (!behindAdapter && !device->hasAttribute(SE::ATTR_NAME_BOX_INDEX))
                verdict = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        } else if (type != AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) {
            verdict = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        }
        return verdict;
    }
};

// The characters of a field entry up to its first NUL.
std::string entryText(const Payload::Typed<Status>& p, unsigned int offset, std::size_t size) {
    return Discovery::fieldText(p.data() + offset, size);
}

// Marketing names of the enclosure processors, I/O modules and switch
// modules by product identification.
const Common::map<std::string, std::string>& marketingNames() {
    static const Common::map<std::string, std::string> names = [] {
        static const char* const rows[][2] = {
            {PRODUCT_ID_PN11, "VEK ZB-8 Backplane Enclosure Processor"},
            {PRODUCT_ID_PN26, "VEK ZB-12 Backplane Enclosure Processor"},
            {"ZB-4 Backplane  ", "VEK ZB-4 Backplane Enclosure Processor"},
            {"ZB-24 Backplane ", "VEK ZB-24 Backplane Enclosure Processor"},
            {QR_PRODUCT_ID_PN02, "VEK QR12 Disk Enclosure I/O Module"},
            {QR_PRODUCT_ID_PN03, "VEK QR24 Disk Enclosure I/O Module"},
            {QR_PRODUCT_ID_PN04, "VEK QR25 Disk Enclosure I/O Module"},
            {PRODUCT_ID_PN37, "VEK VJ12 Disk Enclosure I/O Module"},
            {PRODUCT_ID_PN38, "VEK VJ24 Disk Enclosure I/O Module"},
            {PRODUCT_ID_PN53, "VEK VJ25 Disk Enclosure I/O Module"},
            {PRODUCT_ID_PN12, "VEK VJ60 12Gb Disk Enclosure I/O Module"},
            {"VS6G SAS Switch ", "VEK 6Gb SAS Switch Module"},
            {"VS12G SAS Switch", "VEK 12Gb SAS Switch Module"},
        };
        Common::map<std::string, std::string> table;
        for (const auto& row : rows)
            table.insert(Common::make_pair(std::string(row[0]), std::string(row[1])));
        return table;
    }();
    return names;
}

} // namespace

DiscoverSEP::DiscoverSEP() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverSEP::~DiscoverSEP() {}

std::string DiscoverSEP::nameImpl() const { return AC::OPERATION_DISCOVER_SEPS; }

unsigned int DiscoverSEP::eTypeImpl() const { return TYPE_DISCOVER; }

Common::shared_ptr<Core::Filter> DiscoverSEP::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new DiscoverSEPFilter());
}

Core::OperationReturn DiscoverSEP::visit(Schema::ArrayController& controller) {
    return discover(controller, controller, controller, kNoBox, 0, nullptr);
}

Core::OperationReturn DiscoverSEP::visit(Schema::StorageEnclosure& enclosure) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    DevicePtr system = storageSystemFinder(enclosure.pParent());
    if (system && system->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                            Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA)) {
        if (enclosure.sepDevice) {
            publishSubcomponentVersionInfo(enclosure.sepDevice);
            enclosure.receive(enclosure.sepDevice);
        }
        return result;
    }
    Discovery::EnclosureDeviceList list;
    if (!Discovery::readEnclosureDeviceList(system, enclosure, Discovery::EnclosureDeviceList::SEPS, list))
        return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    return discover(enclosure, *list.bmic, *list.scsi, list.box, list.count, list.numbers);
}

Core::OperationReturn DiscoverSEP::discover(Core::Device& parent, ConcreteBMICDevice& bmic, ConcreteSCSIDevice& scsi,
                                            unsigned char const& box, unsigned char sepCount, unsigned short* sepNumbers) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    DevicePtr system = storageSystemFinder(parent.getDevicePtr());
    PhysicalDeviceIterator devices(scsi);
    if (devices.size(kSepCategory) == 0)
        return result;
    std::vector<std::string> handles(devices.begin(kSepCategory), devices.end(kSepCategory));

    bool listed = sepCount != 0 && sepNumbers != nullptr;
    for (unsigned int i = 0; listed && i < sepCount; ++i) {
        bool known = false;
        for (const std::string& h : handles)
            known = known || Core::SysMod::getDeviceIndex(h) == sepNumbers[i];
        listed = sepNumbers[i] != 0 && known;
    }
    if (listed) {
        for (const std::string& h : handles) {
            bool wanted = false;
            for (unsigned int i = 0; i < sepCount; ++i)
                wanted = wanted || Core::SysMod::getDeviceIndex(h) == sepNumbers[i];
            if (wanted)
                publishSepInfo(parent, system, bmic, new Schema::SEP(h, false, ""), box, false);
        }
        return result;
    }
    for (std::vector<std::string>::const_iterator h = handles.begin(); h != handles.end() && result; ++h)
        result = publishSepInfo(parent, system, bmic, new Schema::SEP(*h, false, ""), box, true);
    return result;
}

Core::OperationReturn DiscoverSEP::publishSepInfo(Core::Device& parent, DevicePtr storageSystem, ConcreteBMICDevice& bmic,
                                                  Schema::SEP* sep, unsigned char const& box, bool matchBox) {
    DevicePtr held(sep);
    Schema::PhysicalDrive::StatusBuffer status;
    Core::OperationReturn result = Schema::PhysicalDrive::identifyPhysicalDrive(storageSystem, bmic, sep->bmicIndex(), status);
    if (!result)
        return result;
    const Payload::Typed<Status> p = Payload::typed(status);
    if (matchBox && box != p.value(Status::bBoxIndex))
        return result;
    unsigned int active = 0;
    // A path number beyond the 8 paths selects no path.
    const bool hasActivePath = Discovery::activePath(p, active);
    const bool longNames = storageSystem && storageSystem->hasAttributeAndIsTrue(AC::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED);
    const std::string port = Discovery::portText(p, longNames);
    Discovery::publishText(*sep, SP::ATTR_NAME_PORT, port == "??" ? std::string(SP::ATTR_VALUE_PORT_UNKNOWN) : port);
    const unsigned int physicalBox = static_cast<unsigned int>(p.value(Status::bPhysicalBox));
    if (physicalBox >= 1 && physicalBox <= 254)
        Discovery::publishText(*sep, SP::ATTR_NAME_BOX, Conversion::toString(physicalBox));
    Discovery::publishText(*sep, SP::ATTR_NAME_VENDOR_ID, entryText(p, Status::sDriveModel.offset, 8));
    Discovery::publishText(*sep, SP::ATTR_NAME_PRODUCT_ID, entryText(p, Status::sDriveModel.offset + 8, 16));
    Discovery::publishText(*sep, SP::ATTR_NAME_FIRMWARE_REVISION,
                           entryText(p, Status::sDriveFirmwareRevision.offset, Status::sDriveFirmwareRevision.size));
    Discovery::publishText(*sep, SP::ATTR_NAME_WWID, Discovery::wwidText(p));

    DevicePtr controller = Discovery::findArrayController(storageSystem, false);
    if (controller && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_MULTI_PATH_SUPPORTED) && hasActivePath) {
        std::string pathPort = Discovery::multiPathPort(p, active);
        if (controller->hasAttributeAndIsTrue(AC::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED))
            pathPort = entryText(p, Status::bLongConnectorName.offset + 8 * active, 8);
        if (p.value(Status::bRedundantPathPresentMap) & (1u << active)) {
            Discovery::publishText(*sep, SP::ATTR_NAME_ACTIVE_PATH_PORT, pathPort);
            Discovery::publishText(*sep, SP::ATTR_NAME_ACTIVE_PATH_BOX,
                                   Conversion::toString(static_cast<unsigned int>(p.valueAt(Status::bMultiPathBox, active))));
        }
    }
    publishSubcomponentVersionInfo(held);
    publishSepMarketingName(*sep);
    parent.receive(held);
    return result;
}

void DiscoverSEP::publishSepMarketingName(Core::Device& sep) {
    std::string name = "SEP";
    if (sep.hasAttribute(SP::ATTR_NAME_PRODUCT_ID)) {
        const Common::map<std::string, std::string>& names = marketingNames();
        Common::map<std::string, std::string>::const_iterator found = names.find(sep.getValueFor(SP::ATTR_NAME_PRODUCT_ID));
        if (found != names.end())
            name = found->second;
    }
    Discovery::publishText(sep, SP::ATTR_NAME_MARKETING_NAME, name);
}

void DiscoverSEP::publishSubcomponentVersionInfo(DevicePtr sep) {
    static const char* const kForm1[] = {
        SP::ATTR_NAME_SEP_VERSION, SP::ATTR_NAME_BPM_VERSION, SP::ATTR_NAME_FCM_VERSION, SP::ATTR_NAME_HMM_VERSION,
        SP::ATTR_NAME_7_SEGMENT_LED_DISPLAY_VERSION, SP::ATTR_NAME_OVRAK_VERSION, SP::ATTR_NAME_POWER_SUPPLY_VERSION,
    };
    static const char* const kForm2[] = {
        SP::ATTR_NAME_DRIVE_BAY_VERSION, SP::ATTR_NAME_DRIVE_BAY_CONNECTOR_VERSION, SP::ATTR_NAME_ENCLOSURE_VERSION,
        SP::ATTR_NAME_POWER_SUPPLY_VERSION, SP::ATTR_NAME_FAN_MODULE_1_VERSION, SP::ATTR_NAME_FAN_MODULE_2_VERSION,
        SP::ATTR_NAME_PORT_A_ENCLOSURE_LINK_MODULE_VERSION, SP::ATTR_NAME_PORT_A1_SAS_EXTERNAL_CONNECTOR_VERSION,
        SP::ATTR_NAME_PORT_A2_SAS_EXTERNAL_CONNECTOR_VERSION, SP::ATTR_NAME_PORT_A_SAS_EXPANDER_VERSION,
        SP::ATTR_NAME_PORT_A_ALPHANUMERIC_DISPLAY_VERSION, SP::ATTR_NAME_PORT_A_TEMPERATURE_SENSOR_VERSION,
        SP::ATTR_NAME_PORT_B_ENCLOSURE_LINK_MODULE_VERSION, SP::ATTR_NAME_PORT_B1_SAS_EXTERNAL_CONNECTOR_VERSION,
        SP::ATTR_NAME_PORT_B2_SAS_EXTERNAL_CONNECTOR_VERSION, SP::ATTR_NAME_PORT_B_SAS_EXPANDER_VERSION,
        SP::ATTR_NAME_PORT_B_ALPHANUMERIC_DISPLAY_VERSION, SP::ATTR_NAME_PORT_B_TEMPERATURE_SENSOR_VERSION,
        SP::ATTR_NAME_MIDPLANE_LOGIC_VERSION, SP::ATTR_NAME_LED_CONTROL_PSOC_VERSION,
        SP::ATTR_NAME_MIDPLANE_TEMPERATURE_SENSOR_VERSION, SP::ATTR_NAME_POWER_CONVERTER_BOX_VERSION,
    };
    static_assert(sizeof kForm1 / sizeof kForm1[0] == ReadEnclosureSubcomponentVersions::SUBCOMPONENT_TYPES, "form 1");
    static_assert(sizeof kForm2 / sizeof kForm2[0] == ReadEnclosureSubcomponentVersions2::TYPE_POSITIONS, "form 2");
    if (!sep || !sep->hasAttribute(SP::ATTR_NAME_PRODUCT_ID))
        return;
    SCSIDevice* device = dynamic_cast<SCSIDevice*>(sep.get());
    if (device == nullptr)
        return;
    const std::string family = Common::Trim(SepUtils::getProductId(sep));
    bool form1 = false;
    for (const char* product : {PRODUCT_ID_PN38, PRODUCT_ID_PN37, PRODUCT_ID_PN53})
        form1 = form1 || family == Common::TrimRight(product);
    if (form1) {
        MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA page = {};
        ReadEnclosureSubcomponentVersions read(page);
        if (!read(*device) || !read.getEnclosureSubcomponentVersions())
            return;
        for (unsigned int i = 0; i < ReadEnclosureSubcomponentVersions::SUBCOMPONENT_TYPES; ++i)
            Discovery::publishText(*sep, kForm1[i], read.versions[i]);
        return;
    }
    if (family != PRODUCT_ID_PN12)
        return;
    ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA configuration = {};
    ReadEnclosureConfigurationDiagnosticPage readConfiguration(configuration);
    if (!readConfiguration(*device))
        return;
    Discovery::publishText(*sep, SP::ATTR_NAME_SEP_VERSION, "(1) " + readConfiguration.getSEPRevisionLevel());
    ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE descriptors = {};
    ReadEnclosureSubcomponentVersions2 read(descriptors);
    if (!read(*device) || !read.getEnclosureSubcomponentVersions(configuration))
        return;
    for (unsigned int i = 0; i < ReadEnclosureSubcomponentVersions2::TYPE_POSITIONS; ++i)
        Discovery::publishText(*sep, kForm2[i], read.versions[i]);
}

} // namespace Operations
