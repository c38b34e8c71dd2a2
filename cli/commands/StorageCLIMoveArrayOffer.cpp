// What the array move and replace operations offer: the move candidates,
// the replace operation's drive types and drives, and the "?" answers of
// "modify drives=" on an array.

#include <set>
#include <string>
#include <vector>

#include "cli/commands/ArrayCommandHelpers.h"
#include "cli/console/CError.h"
#include "cli/commands/MoveArrayRun.h"
#include "core/CapabilityFinder.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

const char kUniqueId[] = "ATTR_NAME_UNIQUE_ID";
const char kInterface[] = "ATTR_NAME_INTERFACE";
const char kReplaceType[] = "ATTR_NAME_REPLACE_TYPE";
const char kNewArray[] = "ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY";
const char kAnyType[] = "ATTR_NAME_DEFAULT_VALUE";
const char kNoOptions[] = "There are no options currently available.";

DevicePtr driveWithId(const Core::DeviceList& drives, const std::string& id) {
    for (const DevicePtr& d : drives)
        if (d->getValueFor(kUniqueId) == id)
            return d;
    return DevicePtr();
}

} // namespace

void StorageCLI::moveOffer(MoveRun& run) {
    for (const std::string& entry : run.operations) {
        if (run.stop)
            break;
        if (entry == MoveArray::kReplace)
            continue;
        if (!m_facade.ValidateArrayAndDrivesOnSamePortType(run.array, run.requested, run.error))
            run.operation = MoveArray::kMoveAcross;
        if (entry != run.operation || !run.array->hasOperation(entry) || !run.sameType)
            continue;
        const CapabilityPtr root = run.array->getOperation(entry)->getCapabilityPtr(run.array);
        const CapabilityPtr ids = ArrayCommand::capabilityClass(root, kUniqueId);
        if (!ids.get())
            continue;
        for (Core::Capability::ChildIterator c = ids->beginChild(); c != ids->endChild(); ++c)
            for (const DevicePtr& drive : run.controllerDrives)
                if (drive->getValueFor(kUniqueId) == (*c)->getValueFor(kUniqueId))
                    run.candidates.push_back(drive);
    }
    m_storUtils->SortDevicesEx(run.candidates, false);
    for (const DevicePtr& drive : run.candidates) {
        run.options += "\n   " + MoveArray::consoleName(drive);
        if (run.candidateCount > 0)
            run.candidateIds += ",";
        run.candidateIds += MoveArray::driveId(drive);
        ++run.candidateCount;
    }
}

bool StorageCLI::GetReplaceArrayCapability(DevicePtr array, const std::string& driveType, std::vector<std::string>& options,
                                           int& minimumDrives) {
    minimumDrives = -1;
    if (!array->hasOperation(MoveArray::kReplace))
        return false;
    const CapabilityPtr root = array->getOperation(MoveArray::kReplace)->getCapabilityPtr(array);
    const CapabilityPtr types = ArrayCommand::capabilityClass(root, kReplaceType);
    if (!types.get())
        return false;
    const std::string wanted = CMFacade::toConfigMod(kInterface, driveType);
    for (Core::Capability::ChildIterator t = types->beginChild(); t != types->endChild(); ++t) {
        if ((*t)->getValueFor(kReplaceType) != kNewArray)
            continue;
        for (Core::Capability::ChildIterator c = (*t)->beginChild(); c != (*t)->endChild(); ++c)
            for (Core::Capability::ChildIterator v = (*c)->beginChild(); v != (*c)->endChild(); ++v) {
                const CapabilityPtr& type = *v;
                if (type->hasAttribute(kInterface))
                    options.push_back(type->getValueFor(kInterface));
                if (driveType == kAnyType || type->getValueFor(kInterface) == wanted)
                    ArrayCommand::offeredDrives(type, options, minimumDrives);
            }
    }
    return true;
}

void StorageCLI::replaceOfferListing(MoveRun& run) {
    const Core::DeviceList drives = MoveArray::physicalDrivesBelow(run.array->pParent());
    const bool listing = run.driveType == "?";
    if (listing)
        m_printer.print_ln("Available options are:", 0);
    bool first = true;
    for (const std::string& entry : run.replaceOffer) {
        const std::string keyword = CMFacade::interfaceKeyword(entry);
        if (listing && !keyword.empty())
            m_printer.print_ln("   " + keyword, 0);
        const DevicePtr drive = driveWithId(drives, entry);
        if (!drive.get())
            continue;
        run.options += "\n   " + MoveArray::consoleName(drive);
        if (!first)
            run.candidateIds += ",";
        run.candidateIds += MoveArray::driveId(drive);
        first = false;
    }
    run.stop = listing;
}

void StorageCLI::answerDrivesQuery(MoveRun& run) {
    if (!run.array->hasOperation(run.operation)) {
        CError::logOperationError(m_printer, run.array, run.operation);
        return;
    }
    m_printer.print_ln(run.options == "Available options are:" ? std::string(kNoOptions) : run.options, 0);
}

void StorageCLI::listControllerDriveTypes() {
    std::set<std::string> interfaces;
    for (const DevicePtr& drive : MoveArray::physicalDrivesBelow(CMFacade::controller(m_storUtils->m_targetList[0].first)))
        if (drive->hasAttribute(kInterface))
            interfaces.insert(drive->getValueFor(kInterface));
    std::string text = "\nAvailable options are:";
    if (interfaces.empty())
        text = std::string("\n   ") + kNoOptions;
    for (const std::string& value : interfaces)
        text += "\n   " + CMFacade::interfaceKeyword(value);
    m_printer.print_ln(text + "\n", 0);
}
