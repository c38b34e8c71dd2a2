// The split-mirror command: a mirrored array split into a primary and a
// backup array, remirrored, rolled back or its backup activated, by the
// controller's kind (rollback-capable or not).

#include <string>
#include <vector>

#include "cli/helpers/ArgumentsCleared.h"
#include "cli/commands/ArrayCommandHelpers.h"
#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/helpers/DriveCheckMessages.h"
#include "cli/commands/StorageCLI.h"
#include "core/CapabilityFinder.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;
typedef Common::shared_ptr<Core::DeviceOperation> OperationPtr;

const char kCreateBackup[] = "OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP";
const char kManageBackup[] = "OPERATION_WRITE_MANAGE_SPLIT_MIRROR_BACKUP";
const char kSplit[] = "OPERATION_WRITE_SPLIT_ARRAY";
const char kJoin[] = "OPERATION_WRITE_JOIN_ARRAY";
const char kAction[] = "ATTR_NAME_SPLIT_MIRROR_ACTION";
const char kUniqueId[] = "ATTR_NAME_UNIQUE_ID";
const char kNotValid[] = "Split mirror operations are not valid for the specified target";
const char kUnsupported[] =
    "This operation is not supported with the current configuration. Use the \"show\" command on devices to show "
    "additional details about the configuration.";
const char kSpareQuestion[] =
    "Please note that any spare drives assigned to this array will become unassigned drives after the split. A RAID 0 "
    "backup array will be created from this mirrored array. This backup array will not be visible to the operating "
    "system. Please note that a minor delay may occur while the data for each logical drive in this array is flushed "
    "from the cache. Continue? (y/n)";

// The action words in listing order; on a rollback-capable controller all
// but the split are values of the manage-backup operation.
struct SplitAction {
    const char* word;
    // Null for the split, which is an operation of its own and must not be looked up as a
    // manage-backup value.
    const char* manageValue;
    // Used as the reason when the manage-backup operation exists but does not list this value.
    const char* notOffered;
};
// Positions matter: the command treats index 0 as the split and index 1 as the remirror, the only
// two it fills in for a controller without rollback. A new or moved entry has to keep those two
// places.
const SplitAction kActions[] = {
    {"splitwithbackup", nullptr, nullptr},
    {"remirror", "ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR", "Remirror not valid."},
    {"rollback", "ATTR_VALUE_SPLIT_MIRROR_ACTION_ROLLBACK", "Rollback not available."},
    {"activatebackup", "ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP", "Activate not available."},
};
const std::size_t kActionCount = sizeof(kActions) / sizeof(kActions[0]);

// The initial state, unavailable without a reason, is what an action keeps when the controller's
// kind does not know it.
struct Availability {
    bool available = false;
    std::string reason;
};

// The children of the node that are marked default.
Core::Capability::CapabilityList defaults(const CapabilityPtr& node) {
    Core::Capability::CapabilityList found;
    // A null node gives an empty list, so callers need to handle only the empty case.
    if (!node.get())
        return found;
    Core::CapabilityFinder finder(node);
    finder.Add(Core::Attribute("ATTR_NAME_DEFAULT_VALUE", Core::AttributeValue("ATTR_VALUE_DEFAULT_VALUE_TRUE")));
    finder.find(found);
    return found;
}

Availability offered(const DevicePtr& array, const char* operation) {
    Availability a;
    a.available = array->hasOperation(operation);
    if (!a.available)
        a.reason = CError::UnavailableReasonFor(array, operation);
    return a;
}

} // namespace

void StorageCLI::ExecuteSplitMirrorAction() { ExecuteSplitMirrorCommand(); }

// True is returned only when the operation was performed successfully. The "?" listing, a declined
// question and each error return false, so false does not by itself mean that something failed.
bool StorageCLI::ExecuteSplitMirrorCommand() {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const bool forced = CLI_HELPERS::popUnsettable(parameters, "forced");
    // An empty target list becomes a null array, which the next test reports with the same message
    // as a target of the wrong type.
    const DevicePtr array = m_storUtils->m_targetList.empty() ? DevicePtr() : m_storUtils->m_targetList[0].first;
    if (!array.get() || !CMFacade::isTargetType(array, "ATTR_VALUE_TYPE_ARRAY")) {
        CError::logError(m_printer, "The specified target must be an array.", "", 1);
        return false;
    }
    const std::string word = CLI_HELPERS::popValue(parameters, "action", "");
    const DevicePtr controller = CMFacade::controller(array);
    // An array without a controller is handled as not rollback-capable.
    const bool rollback = controller.get() && controller->hasAttributeAndIsTrue("ATTR_NAME_IS_ROLLBACK_SUPPORTED");

    Availability availability[kActionCount];
    if (rollback) {
        availability[0] = offered(array, kCreateBackup);
        const Availability manage = offered(array, kManageBackup);
        // When the manage operation is not offered, op stays null and the three actions below
        // inherit its reason. When it is offered, each action is checked by its own value, so
        // remirror can be available while rollback is not.
        const OperationPtr op = manage.available ? array->getOperation(kManageBackup) : OperationPtr();
        for (std::size_t i = 1; i < kActionCount; ++i) {
            availability[i] = manage;
            if (!op.get())
                continue;
            availability[i].available = m_facade.hasCapOption(array, op, kAction, kActions[i].manageValue);
            if (!availability[i].available)
                availability[i].reason = kActions[i].notOffered;
        }
    } else {
        // Indexes 2 and 3 stay unavailable here, so "rollback" and "activatebackup" are left out
        // of the listing and are refused without a reason line.
        availability[0] = offered(array, kSplit);
        availability[1] = offered(array, kJoin);
    }

    if (word == "?") {
        std::string listing;
        for (std::size_t i = 0; i < kActionCount; ++i)
            if (availability[i].available)
                listing += std::string("\n   ") + kActions[i].word;
        if (listing.empty())
            CError::logError(m_printer, "There are no options currently available.", "", 1);
        else
            m_printer.print_ln("\nAvailable options are:" + listing, 0);
        return false;
    }
    // kActionCount, one past the last index, stands for "not found".
    std::size_t chosen = kActionCount;
    for (std::size_t i = 0; i < kActionCount; ++i)
        if (word == kActions[i].word)
            chosen = i;
    if (chosen == kActionCount) {
        CError::logError(m_printer, word.empty() ? "Missing parameter. \"action\"" : "Invalid parameters. \"action\"", "", 1);
        return false;
    }
    // Also keeps getOperation below from being asked for an operation the array does not have.
    if (!availability[chosen].available) {
        const std::string& reason = availability[chosen].reason;
        CError::logError(m_printer,
                         kUnsupported + (reason.empty() ? std::string() : "\nReason: " + CLIStringMapper::getDisplayName(reason, "")),
                         "", 1);
        return false;
    }

    // "splitwithbackup" becomes the create-backup operation with rollback support and the split
    // operation without it; "remirror" becomes manage-backup or join in the same way.
    const char* name = rollback ? (chosen == 0 ? kCreateBackup : kManageBackup) : (chosen == 0 ? kSplit : kJoin);
    const OperationPtr op = array->getOperation(name);
    // Arguments of a split not performed never ride on a later one.
    ArgumentsCleared cleared(op);
    // Remirror, rollback and activate on a rollback-capable controller need just the action value;
    // no unique ids are sent.
    if (rollback && chosen != 0) {
        ArrayCommand::setArgument(*op, kAction, kActions[chosen].manageValue);
    } else if (chosen == 0) {
        const CapabilityPtr root = op->getCapabilityPtr(array);
        bool refused = false;
        // Each child of the operation's capability contributes the unique ids of its default
        // nodes. A child without a default is tolerated with rollback support and refuses the
        // split without it; the loop still runs to its end, so each such child prints its own
        // error before the return.
        for (Core::Capability::ChildIterator c = root->beginChild(); c != root->endChild(); ++c) {
            const Core::Capability::CapabilityList chosenNodes = defaults(*c);
            if (chosenNodes.empty() && !rollback) {
                CError::logError(m_printer, kNotValid, "", 1);
                refused = true;
            }
            for (const CapabilityPtr& node : chosenNodes)
                if (rollback || !node->getValueFor(kUniqueId).empty())
                    ArrayCommand::setArgument(*op, kUniqueId, node->getValueFor(kUniqueId));
        }
        if (refused)
            return false;
        // Forced skips both questions. Otherwise the self-encryption question comes only after the
        // first is accepted and only if the array holds such drives. Declining returns with the
        // arguments already set, which is why the clearing guard was created before them.
        if (rollback && !forced &&
            (!ArrayCommand::confirmed(kSpareQuestion) || (CLI_HELPERS::isSEDSelectedIn(array) && !ArrayCommand::confirmed(DriveCheckMessages::kSedQuestion))))
            return false;
    } else {
        // Only the remirror without rollback support reaches this branch, since the other two
        // actions were refused as unavailable. The unique id node is looked up first and its
        // default children name what to join.
        Core::CapabilityFinder finder(op->getCapabilityPtr(array));
        finder.Add(Core::Attribute("ATTR_NAME_ATTRIBUTE_NAME", Core::AttributeValue(kUniqueId)));
        const Core::Capability::CapabilityList chosenNodes = defaults(finder.find());
        if (chosenNodes.empty()) {
            CError::logError(m_printer, kNotValid, "", 1);
            return false;
        }
        for (const CapabilityPtr& node : chosenNodes)
            ArrayCommand::setArgument(*op, kUniqueId, node->getValueFor(kUniqueId));
        ArrayCommand::setArgument(*op, "ATTR_NAME_EXPOSE_JOIN_VOLUME", "ATTR_VALUE_EXPOSE_JOIN_VOLUME_TRUE");
    }
    if (array->perform(op))
        return true;
    // The error is given for the operation actually tried, so it may name split or join where the
    // user typed an action word.
    CError::logOperationError(m_printer, array, name);
    return false;
}
