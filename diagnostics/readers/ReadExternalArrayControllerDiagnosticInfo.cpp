// The diagnostic read of an external controller: its identify data read
// through the controller above it by BMIC index, then its identity
// attributes as text members of one hand-built structure.

#include "diagnostics/readers/DeviceVisitHelpers.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/discovery/DiscoveryNames.h"

namespace Operations {

namespace {

namespace EXT = Interface::StorageMod::ExternalArrayController;

const AttributeMember kMembers[] = {
    {"VendorID", EXT::ATTR_NAME_VENDOR_ID, nullptr, nullptr},
    {"ProductID", EXT::ATTR_NAME_PRODUCT_ID, nullptr, nullptr},
    {"FirmwareRevision", EXT::ATTR_NAME_FIRMWARE_REVISION, nullptr, nullptr},
    {"ControllerPort", EXT::ATTR_NAME_CONTROLLER_PORT, nullptr, nullptr},
    {"WWID", EXT::ATTR_NAME_WWID, nullptr, nullptr},
    {"ActivePort", EXT::ATTR_NAME_ACTIVE_PORT, nullptr, nullptr},
    {"TBMAddress", EXT::ATTR_NAME_TBM_ADDRESS, nullptr, nullptr},
    {"EnclosureAddress", EXT::ATTR_NAME_ENCLOSURE_ADDRESS, nullptr, nullptr},
};

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::ExternalArrayController& external) {
    // Held only while the visit runs: the operation lives on the device.
    m_pDevice = external.getDevicePtr();
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    DiagnosticNode root = newRoot(external, result);
    BMICDevice& bmic = external;
    GetIdentifyPhysicalDrive(bmic, root, external.bmicIndex());
    attributeStructure(external, root, "DEVICE_INFO", kMembers);
    m_pDevice = Common::shared_ptr<Core::Device>();
    return result;
}

} // namespace Operations
