// The diagnostic read of a logical drive: identify, configuration, status
// and (for mirrored and grouped levels) mirror pairs, each decoded or
// standing as its failure block, then the two VPD pages.

#include "command/ControllerTraits.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/readers/LogicalDriveDecoders.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/schema/StorageModNames.h"

namespace Operations {

namespace LDD = LogicalDriveDecoders;

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::LogicalDrive& drive) {
    // Held only while the visit runs: the operation lives on the device.
    m_pDevice = drive.getDevicePtr();
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    DiagnosticNode root = newRoot(drive, result);
    BMICDevice& bmic = drive;
    const unsigned short number = drive.logicalDriveNumber();

    {
        SenseLogicalDriveCommand<IdentifyLogicalDriveTrait> identify(number);
        if (DiagnosticNode s = senseStructure(*this, identify, bmic, "IDENTIFY_LOGICAL_DRIVE", root))
            LDD::identify(s, identify.payload());
    }
    LDD::MemberDriveMap members = {};
    {
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> config(number);
        if (DiagnosticNode s = senseStructure(*this, config, bmic, "LOGICAL_DRIVE_CONFIG", root)) {
            LDD::configuration(s, config.payload(), bmic, members);
            LDD::cacheUnit(s, config.payload());
        }
    }
    {
        SenseLogicalDriveCommand<SelfSized<SenseLogicalDriveStatusTrait> > status(number);
        if (DiagnosticNode s = senseStructure(*this, status, bmic, "LOGICAL_DRIVE_STATUS", root))
            LDD::status(s, status.payload(), bmic, members);
    }
    const char* raidName = Interface::StorageMod::LogicalDrive::ATTR_NAME_RAID;
    const std::string raid = drive.hasAttribute(raidName) ? drive.getValueFor(raidName) : std::string();
    if (LDD::hasMirrorPairs(raid)) {
        SenseLogicalDriveCommand<MirrorDrivePairInfoTrait> pairs(number);
        if (DiagnosticNode s = senseStructure(*this, pairs, bmic, "MIRROR_DRIVE_PAIR_INFO", root))
            LDD::mirrorPairs(s, pairs.payload(), raid, bmic, members);
    }
    GetVPDPage80(drive, root);
    GetVPDPage83(drive, root);
    m_pDevice = Common::shared_ptr<Core::Device>();
    return result;
}

} // namespace Operations
