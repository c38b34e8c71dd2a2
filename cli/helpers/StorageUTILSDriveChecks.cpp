// Checks of the drives a command names before an array is built from them.

#include "cli/helpers/StorageUTILS.h"

#include "cli/console/CError.h"
#include "cli/helpers/DriveCheckMessages.h"
#include "cli/operations/OperationNames.h"

namespace N = FacadeNames;

namespace {

// The drives the drives text and the drive type stand for below the
// controller.
Core::DeviceList namedDrives(CMFacade& facade, const Common::shared_ptr<Core::Device>& controller,
                             const std::string& drives, const std::string& driveType) {
    // getPDList needs these to write into, but the callers want just the drives. Its problem text
    // is dropped, so a failure to resolve the names is not reported from here.
    std::string unused;
    bool allUnassigned = false;
    bool skippable = false;
    Common::map<std::string, std::string> aliases;
    return facade.getPDList(controller, unused, drives, driveType, allUnassigned, skippable, aliases);
}

// A drive with a predicted failure still counts as usable. One that reports no status at all does
// not.
bool isUsableStatus(const Common::shared_ptr<Core::Device>& drive) {
    return drive->hasAttributeAndIs(N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK) ||
           drive->hasAttributeAndIs(N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
}

} // namespace

// Joins the parts with ":" and drops trailing asterisks: "1" and "2*" give "1:2". Only asterisks
// are removed, so "1" and "*" give "1:" with the colon kept.
std::string StorageUTILS::driveName(const std::vector<std::string>& parts) {
    std::string name;
    for (const std::string& part : parts)
        name += name.empty() ? part : ":" + part;
    // A lone "*" is returned as it is, because the loop below would reduce it to nothing.
    if (name.empty() || name == "*")
        return name;
    while (!name.empty() && name.back() == '*')
        name.pop_back();
    return name;
}

// Returns true after logging the first refusal, so at most one message appears per call. An empty
// drive list gives false.
bool StorageUTILS::isInvalidDriveSpecified(Common::shared_ptr<Core::Device> controller, std::string& drives,
                                           std::string& driveType) {
    // Converted to the form the drives report, so that it can be compared with their interface
    // attribute; empty accepts every interface.
    const std::string wanted = driveType.empty() ? "" : CMFacade::toConfigMod(N::ATTR_NAME_INTERFACE, driveType);
    std::string reference;
    for (const Common::shared_ptr<Core::Device>& drive : namedDrives(m_facade, controller, drives, driveType)) {
        const bool unassigned = drive->hasAttribute(N::ATTR_NAME_INTERFACE) &&
                                drive->getValueFor(N::ATTR_NAME_DRIVE_TYPE) == N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED;
        std::string refusal;
        if (unassigned && isUsableStatus(drive)) {
            const std::string interface = drive->getValueFor(N::ATTR_NAME_INTERFACE);
            // The first accepted drive sets the reference and the others must match it. With
            // interfaces A, A, B the third drive is refused; with B wanted, the first already is.
            if ((reference.empty() || reference == interface) && (wanted.empty() || wanted == interface))
                reference = interface;
            else
                refusal = DriveCheckMessages::kDifferingTypes;
        } else if (!isUsableStatus(drive)) {
            // An unusable status is reported ahead of an unsupported drive type. A drive with a
            // usable status that is neither unassigned nor unsupported gets no refusal here.
            refusal = DriveCheckMessages::kPreventingState;
        } else if (drive->hasAttributeAndIs(N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID)) {
            refusal = "One or more of the drives specified is not supported for RAID configuration. Invalid drive: " +
                      CMFacade::pdName(drive, 0, true);
        }
        if (!refusal.empty()) {
            CError::logError(m_printer, refusal, "", 1);
            return true;
        }
    }
    return false;
}

// Compares each drive with the first one, which is enough to find any difference. This only
// reports; the caller decides whether to ask the user.
bool StorageUTILS::isSizeMismatch(Common::shared_ptr<Core::Device> controller, std::string& drives,
                                  std::string& driveType) {
    const Core::DeviceList found = namedDrives(m_facade, controller, drives, driveType);
    // Without a size on the first drive there is nothing to compare with, so no mismatch is
    // reported.
    if (found.empty() || !found.front()->hasAttribute(N::ATTR_NAME_MARKETING_BLOCKS))
        return false;
    const std::string reference = found.front()->getValueFor(N::ATTR_NAME_MARKETING_BLOCKS);
    // Sizes are compared as text, and drives that report none are passed over. The first differing
    // one settles the result.
    for (const Common::shared_ptr<Core::Device>& drive : found)
        if (drive->hasAttribute(N::ATTR_NAME_MARKETING_BLOCKS) &&
            drive->getValueFor(N::ATTR_NAME_MARKETING_BLOCKS) != reference)
            return true;
    return false;
}
