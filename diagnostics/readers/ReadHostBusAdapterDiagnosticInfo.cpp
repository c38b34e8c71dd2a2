// The diagnostic read of a host bus adapter: no command, its identity
// attributes as text members of one hand-built structure.

#include "diagnostics/readers/DeviceVisitHelpers.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/discovery/DiscoveryNames.h"

namespace Operations {

namespace {

namespace HBA = Interface::StorageMod::HostBusAdapter;

// The adapter types shown by name; any other text is shown as it is.
std::string adapterTypeText(const std::string& type) {
    static const struct {
        const char* type;
        const char* text;
    } kTypes[] = {
        {HBA::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA, "QR SAS HBA"},
        {HBA::ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA, "Generic HBA"},
        {HBA::ATTR_VALUE_ADAPTER_TYPE_NVME, "NVMe"},
    };
    for (const auto& known : kTypes)
        if (type == known.type)
            return known.text;
    return type;
}

const AttributeMember kMembers[] = {
    {"MarketingName", HBA::ATTR_NAME_MARKETING_NAME, nullptr, nullptr},
    {"AdapterType", HBA::ATTR_NAME_ADAPTER_TYPE, "", adapterTypeText},
    {"SerialNumber", "ATTR_NAME_SERIAL_NUMBER", nullptr, nullptr},
    {"FirmwareVersion", "ATTR_NAME_FIRMWARE_VERSION", nullptr, nullptr},
    {"OptionROMVersion", "ATTR_NAME_OPTION_ROM_VERSION", nullptr, nullptr},
    {"PCIBus", HBA::ATTR_NAME_PCI_BUS, nullptr, nullptr},
    {"PCIDevice", HBA::ATTR_NAME_PCI_DEVICE, nullptr, nullptr},
    {"PCIFunction", HBA::ATTR_NAME_PCI_FUNCTION, nullptr, nullptr},
    {"PCISubsystemID", HBA::ATTR_NAME_SUBSYSTEM_ID, nullptr, nullptr},
    {"IDEChannel", HBA::ATTR_NAME_DEVICE_IDE_CHANNEL, nullptr, nullptr},
};

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::HostBusAdapter& adapter) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    attributeStructure(adapter, newRoot(adapter, result), "HOST_BUS_ADAPTER_INFO", kMembers);
    return result;
}

} // namespace Operations
