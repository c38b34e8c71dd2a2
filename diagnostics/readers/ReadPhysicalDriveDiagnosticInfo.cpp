// The diagnostic read of a physical drive behind a controller: its identify
// data, an SSD's wear summary, both statistics sets and the serial SCSI
// error log (each failure as a block, cached values as a marked node), the
// mode and VPD pages unless the controller's family forbids them, and the
// extended data.

#include "command/DriveInfoCommands.h"
#include "diagnostics/readers/DeviceVisitHelpers.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;

const char kStatistics[] = "SENSE_MNP_STATISTICS";
const char kErrorLog[] = "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG";

typedef SensePhysicalDriveCommand<GetSerialSCSIPhysicalDriveErrorLogTrait, false> ErrorLog;

// One statistics set: its period selector and the variations of its nodes.
struct StatisticsPeriod {
    unsigned char selector;
    const char* variation;
    const char* cachedVariation;
};
const StatisticsPeriod kPeriods[] = {
    {0, Tree::ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY, Tree::ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY_CACHED},
    {1, Tree::ATTR_VALUE_VARIATION_MNP_SINCE_RESET, Tree::ATTR_VALUE_VARIATION_MNP_SINCE_RESET_CACHED},
};

DiagnosticMap named(const char* structure) {
    DiagnosticMap map;
    map[Tree::ATTR_NAME_NAME] = std::string(structure);
    return map;
}

DiagnosticMap withVariation(const char* structure, const char* variation) {
    DiagnosticMap map = named(structure);
    map[Tree::ATTR_NAME_VARIATION] = std::string(variation);
    return map;
}

// The root's last child, the failure block just appended.
void setLastChildMap(DiagnosticNode root, const DiagnosticMap& map) {
    if (root->beginChild() == root->endChild())
        return;
    Core::AttributeComposite::ChildList::const_iterator last = root->endChild();
    --last;
    (*last)->second = Core::AttributeValue(map);
}

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::PhysicalDrive& drive) {
    // Held only while the visit runs: the operation lives on the device.
    m_pDevice = drive.getDevicePtr();
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    DiagnosticNode root = newRoot(drive, result);
    BMICDevice& bmic = drive;
    const unsigned short number = drive.physicalDriveNumber();

    GetIdentifyPhysicalDrive(bmic, root, number);
    if (isSolidStateDrive(drive))
        GetWearsightWearGauge(drive, root);

    for (const StatisticsPeriod& period : kPeriods) {
        SenseMNPStatistics statistics(number, period.selector);
        const bool read = statistics(bmic);
        if (!read) {
            ProcessCommandError(kStatistics, statistics, root);
            setLastChildMap(root, withVariation(kStatistics, period.variation));
            if (!isCachedDataStatus(statistics))
                continue;
        }
        DiagnosticNode node = diagnosticNode(Tree::ATTR_NAME_STRUCTURE, named(kStatistics));
        root->Receive(node);
        ProcessStructure(kStatistics, statistics.payload().bytes(), statistics.payloadSize(), node, m_pDevice);
        node->second = Core::AttributeValue(withVariation(kStatistics, read ? period.variation : period.cachedVariation));
    }

    ErrorLog errorLog(number);
    const bool logged = errorLog(bmic);
    if (logged || isCachedDataStatus(errorLog)) {
        DiagnosticNode node = diagnosticNode(Tree::ATTR_NAME_STRUCTURE, named(kErrorLog));
        root->Receive(node);
        ProcessStructure(kErrorLog, errorLog.payload().bytes(), errorLog.payloadSize(), node, m_pDevice);
        if (!logged)
            node->second = Core::AttributeValue(withVariation(kErrorLog, Tree::ATTR_VALUE_VARIATION_SERIAL_SCSI_DRIVE_LOG_CACHED));
    } else {
        ProcessCommandError(kErrorLog, errorLog, root);
    }

    if (!isQuellorFamily(storageSystemAbove(drive))) {
        SCSIDevice& scsi = drive;
        GetModeSense(scsi, root);
        GetVPDPage80(scsi, root);
        GetVPDPage83(scsi, root);
    }
    GetExtendedData(drive, root, number);
    m_pDevice = Common::shared_ptr<Core::Device>();
    return result;
}

} // namespace Operations
