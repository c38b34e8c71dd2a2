// The diagnostic read of a drive the host sees directly: no command, only
// the identity attributes discovery published, as text members of one
// hand-built structure, and an SSD's wear summary.

#include "diagnostics/readers/DeviceVisitHelpers.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

namespace {

// The interface values all begin with this; the member keeps the rest. A
// text shorter than the prefix is kept whole.
std::string withoutInterfacePrefix(const std::string& text) {
    static const std::string kPrefix = "ATTR_VALUE_INTERFACE_";
    return text.size() < kPrefix.size() ? text : text.substr(kPrefix.size());
}

const AttributeMember kMembers[] = {
    {"Interface", "ATTR_NAME_INTERFACE", nullptr, withoutInterfacePrefix},
    {"WWID", "ATTR_NAME_WWID", nullptr, nullptr},
    {"DriveModel", "ATTR_NAME_DRIVE_MODEL", nullptr, nullptr},
    {"SerialNumber", "ATTR_NAME_SERIAL_NUMBER", nullptr, nullptr},
    {"FirmwareRevision", "ATTR_NAME_FIRMWARE_REVISION", nullptr, nullptr},
    {"TotalBlocks", "ATTR_NAME_TOTAL_BLOCKS", nullptr, nullptr},
    {"MarketingBlocks", "ATTR_NAME_MARKETING_BLOCKS", nullptr, nullptr},
    {"LogicalBlockSize", "ATTR_NAME_BLOCK_SIZE", "512", nullptr},
    {"CurrentTemperature", "ATTR_NAME_CURRENT_TEMPERATURE", nullptr, nullptr},
    {"SupportedLogPageList", "ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST", nullptr, nullptr},
};

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::NonDravinPhysicalDrive& drive) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    DiagnosticNode root = newRoot(drive, result);
    attributeStructure(drive, root, "PHYSICAL_DRIVE_INFO", kMembers);
    if (isSolidStateDrive(drive))
        GetWearsightWearGauge(drive, root);
    return result;
}

} // namespace Operations
