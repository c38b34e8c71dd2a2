// The array that a list of drives names, and the test for an HBA mode that
// is chosen but not yet in force.

#include "cli/facade/CMFacade.h"

#include "cli/console/CError.h"
#include "cli/facade/CLIAlgo.h"
#include "cli/facade/FacadeNames.h"
#include "core/DeviceFinder.h"
#include "foundation/Set.h"

namespace N = FacadeNames;

namespace {

typedef CMFacade::DevicePtr DevicePtr;

const char* const kDataDriveText =
    "One or more of the drives specified are data drives which suggest an array is being targeted. When targeting "
    "an array, make sure to target only the drives within the array. Do not specify unassigned or spare drives. "
    "When creating a logical drive on a new array, do not specify any physical drives or spares that already "
    "belong to another array.";
const char* const kExactMatchText = "The drives specified must match the drives in the targeted array exactly.";
const char* const kHbaRaidText =
    "This operation is not supported in HBA mode, or while HBA mode is pending. If HBA mode is pending, cancel the "
    "pending HBA mode to perform RAID operations.";
const char* const kHbaRaidOrEncryptionText =
    "This operation is not supported in HBA mode, or while HBA mode is pending. If HBA mode is pending, cancel the "
    "pending HBA mode to perform RAID or encryption operations.";

// Port-mode texts carry "ATTR_VALUE" and "ATTR_VALUE_PENDING" before the
// common tail "_PORT_MODE_<mode>".
const std::string::size_type kCurrentPrefix = 10;
const std::string::size_type kPendingPrefix = 18;

enum PortVerdict { PORT_PENDING_HBA, PORT_STOPS, PORT_SKIPPED };

PortVerdict judgePort(const DevicePtr& port, const DevicePtr& ownPort) {
    if (ownPort.get() && port->hasAttributeAndIsTrue(N::ATTR_NAME_PORT_MODE_CHANGED) &&
        port->hasAttributeAndIs(N::ATTR_NAME_PENDING_PORT_MODE, N::ATTR_VALUE_PENDING_PORT_MODE_HBA))
        return ownPort->getValueFor(N::ATTR_NAME_UNIQUE_ID) == port->getValueFor(N::ATTR_NAME_UNIQUE_ID)
                   ? PORT_PENDING_HBA
                   : PORT_STOPS;
    if (!port->hasAttribute(N::ATTR_NAME_PORT_MODE) || !port->hasAttribute(N::ATTR_NAME_PENDING_PORT_MODE))
        return PORT_SKIPPED;
    const std::string current = port->getValueFor(N::ATTR_NAME_PORT_MODE);
    const std::string pending = port->getValueFor(N::ATTR_NAME_PENDING_PORT_MODE);
    // Too short to hold a mode word: no mode information.
    if (current.size() < kCurrentPrefix || pending.size() < kPendingPrefix)
        return PORT_SKIPPED;
    const bool changes = current.substr(kCurrentPrefix) != pending.substr(kPendingPrefix);
    return changes && pending == N::ATTR_VALUE_PENDING_PORT_MODE_HBA ? PORT_PENDING_HBA : PORT_STOPS;
}

bool hbaModeInTheWay(const DevicePtr& array) {
    const DevicePtr controller = CMFacade::controller(array);
    return CMFacade::IsHBAModeNotCurrentAndHBAModePending(controller) ||
           controller->hasAttributeAndIsTrue(N::ATTR_NAME_HBA_MODE_ENABLED) ||
           CMFacade::connector(array)->hasAttributeAndIs(N::ATTR_NAME_PORT_MODE, N::ATTR_VALUE_PORT_MODE_HBA);
}

} // namespace

bool CMFacade::IsHBAModeNotCurrentAndHBAModePending(DevicePtr device) {
    const DevicePtr ctrl = controller(device);
    const DevicePtr port = connector(device);
    const DevicePtr ownPort = port != device ? port : DevicePtr();
    if (!ctrl->hasAttributeAndIs(N::ATTR_NAME_CONTROLLER_MODE, N::ATTR_VALUE_CONTROLLER_MODE_HBA) &&
        ctrl->hasAttributeAndIsTrue(N::ATTR_NAME_HBA_MODE_ENABLED))
        return true;
    if (!ctrl->hasAttributeAndIs(N::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, N::ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE))
        return false;
    Core::DeviceFinder finder(ctrl);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
        N::ATTR_NAME_TYPE, Core::AttributeValue(N::ATTR_VALUE_TYPE_PORT)));
    Core::DeviceList ports;
    finder.find(ports, Core::DeviceFinder::DOWN);
    bool pending = false;
    for (const DevicePtr& candidate : ports) {
        const PortVerdict verdict = judgePort(candidate, ownPort);
        if (verdict == PORT_STOPS)
            return false;
        pending = pending || verdict == PORT_PENDING_HBA;
    }
    return pending;
}

DevicePtr CMFacade::getArray(Core::DeviceList drives, std::string& error) {
    DevicePtr chosen;
    if (drives.empty()) {
        error = kDataDriveText;
        return chosen;
    }
    Common::set<std::string> seen;
    for (const DevicePtr& drive : drives) {
        if (drive->hasAttributeAndIs(N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED) ||
            drive->hasAttributeAndIs(N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_SPARE)) {
            error = kDataDriveText;
            return chosen;
        }
        const DevicePtr owner = array(drive);
        if (chosen.get() && chosen->hasAttribute(N::ATTR_NAME_ARRAY_NUMBER) &&
            owner->hasAttribute(N::ATTR_NAME_ARRAY_NUMBER) &&
            chosen->getValueFor(N::ATTR_NAME_ARRAY_NUMBER) != owner->getValueFor(N::ATTR_NAME_ARRAY_NUMBER)) {
            error = "Not all specified drives belong to the same array. Both array " +
                    owner->getValueFor(N::ATTR_NAME_ARRAY_LABEL) + " and array " +
                    chosen->getValueFor(N::ATTR_NAME_ARRAY_LABEL) +
                    " are being referred to. When targeting an array, make sure to target only the drives within "
                    "the array.";
            return chosen;
        }
        // A drive in no array (HBA mode) is its own answer of array():
        // it cannot name an array.
        if (!isTargetType(owner, N::ATTR_VALUE_TYPE_ARRAY) || !drive->hasAttribute(N::ATTR_NAME_DEVICE_NUMBER) ||
            seen.contains(drive->getValueFor(N::ATTR_NAME_DEVICE_NUMBER))) {
            error = kExactMatchText;
            return chosen;
        }
        chosen = owner;
        seen.insert(drive->getValueFor(N::ATTR_NAME_DEVICE_NUMBER));
    }
    std::size_t dataDrives = 0;
    for (const DevicePtr& member : CLIALGO::getChildren(chosen, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))
        if (member->hasAttributeAndIs(N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_DATA))
            ++dataDrives;
    if (dataDrives == drives.size())
        return chosen;
    if (!hbaModeInTheWay(chosen)) {
        error = kExactMatchText;
        return chosen;
    }
    const bool encryption =
        controller(chosen)->hasAttributeAndIs(N::ATTR_NAME_ENCRYPTION_ENABLED, N::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE);
    CError::logError(m_printer, encryption ? kHbaRaidOrEncryptionText : kHbaRaidText, "", 1);
    return chosen;
}
