// The rules of the array drive transformations: move, replace, shrink,
// mirror and expand, under their own operations and as the types of the
// data-drive operation.

#include "browsing/details/SALDetailPages.h"
#include "browsing/rules/SALValidationRules.h"

#include "core/DeviceFinder.h"
#include "foundation/Algorithm.h"

namespace VEKSAL_PRIVATE {

namespace {

// Under this operation name the first submitted pair carries the type and the second the drives,
// so the rules shared with it must find out which operation called before they read by position.
const char* const kDataDrives = "OPERATION_WRITE_MANAGE_DATA_DRIVES";
const char* const kSpares = "ASSOCIATION_SPARE_DRIVE";

// Each row joins a test on the submitted drives with the message type and the text key it raises.
// _MoveArrayRules passes the table on only while confirmation is still required.
const DriveQuestion kMoveQuestions[] = {
    {&_SizeMismatch, "CONFIRM", "STR_WARNING_REPLACE_ARRAY_WASTING_CAPACITY"},
    {&SALHandlerPredicates::PredictiveFailureDriveSelected, "CONFIRM", "STR_WARNING_SMART_DRIVE_EXPAND_MOVE"},
    {&SALHandlerPredicates::IsHBADriveSelected, "CONFIRM", "STR_NOTE_DRIVE_EXPOSED_TO_OS"},
    {&SALHandlerPredicates::BootDriveSelected, "CONFIRM", "STR_WARNING_BOOT_DRIVE_IN_ARRAY"},
    {&SALHandlerPredicates::IsSEDSelected, "CONFIRM", "STR_WARNING_DATA_DRIVE_CONTAINS_SED"},
};

// Shorter than the move table: mirroring raises no question about size mismatch, predictive
// failure or boot drives.
const DriveQuestion kMirrorQuestions[] = {
    {&SALHandlerPredicates::IsHBADriveSelected, "CONFIRM", "STR_NOTE_DRIVE_EXPOSED_TO_OS"},
    {&SALHandlerPredicates::IsSEDSelected, "CONFIRM", "STR_WARNING_DATA_DRIVE_CONTAINS_SED"},
};

// Reads by zero-based position and ignores the name of the pair, so the order of the submitted
// pairs is part of the contract with the page.
RuleIds idsAt(const ValidationCall& call, std::size_t position) {
    return VEKSAL::SALOperationHandler::GetDeviceIDs(_SubmittedAt(call.params, position).second);
}

// Move and replace serve two operations each, and this name comparison is the one thing that tells
// them apart.
bool isDataDriveOperation(const ValidationCall& call) { return call.handler.operationName() == kDataDrives; }

// Asks when the array's smallest spare is smaller than the smallest drive
// that stays; an array without spares is not asked about.
bool askSpareTooSmall(ValidationCall& call, const RuleIds& kept) {
    const RuleDevice& array = call.handler.device();
    // Checked first so that a smallest size is never taken over an empty set of spares.
    if (!_RuleHasAssociation(array, kSpares))
        return false;
    // Equal sizes raise no question: a smallest spare of 500 passes against a smallest kept drive
    // of 500, while 499 asks.
    if (_SmallestSize(_AssociatedDevices(array, kSpares)) >= _SmallestSize(_RegisteredDevices(kept)))
        return false;
    call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_WARNING_SHRINK_ARRAY_SPARE_TOO_SMALL"));
    return true;
}

// Asks about too small spares unless confirmed; otherwise the type pair
// and the named drives.
bool shrinkEnding(ValidationCall& call, const RuleIds& kept, const RuleIds& named) {
    // The spares are tested against the drives that stay, whereas the arguments carry the named
    // drives; the two lists differ for _ShrinkArrayRules. A confirmed call skips the test through
    // the short circuit.
    if (call.confirmationRequired && askSpareTooSmall(call, kept))
        return call.questionExit();
    // The type pair has to precede the ids, in the same order in which the page submitted them.
    call.arguments.push_back(_SubmittedAt(call.params, 0));
    _AppendUniqueIds(call.arguments, named);
    return call.goAheadWithBuilt();
}

// Gives its result twice: the first match is returned and all matches are left in found, so a
// caller can use one device or walk the list. A null root yields a null device and leaves found as
// it was.
RuleDevice firstOfType(const RuleDevice& root, const char* type, Core::DeviceList& found) {
    if (!root.get())
        return RuleDevice();
    Core::DeviceFinder finder(root);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue(std::string(type))));
    finder.find(found, Core::DeviceFinder::DOWN);
    // An empty result becomes a null device, because begin() of an empty list must not be
    // dereferenced.
    return found.empty() ? RuleDevice() : *found.begin();
}

// zar and parity are filled only together with mirror, so while mirror is false they mean that no
// controller was looked at, not that the controller lacks the feature.
struct MirrorScan {
    bool mirror = false;
    bool zar = false;
    bool parity = false;
};

// Whether the array holds a RAID 1 or 10 logical drive, and what RAID
// levels its controller (the active one of a redundant pair) offers.
MirrorScan scanMirrors(const RuleDevice& array) {
    MirrorScan scan;
    Core::DeviceList logicalDrives;
    // The returned first drive is ignored here; the call is made for the list it fills.
    firstOfType(array, "ATTR_VALUE_TYPE_LOGICAL_DRIVE", logicalDrives);
    for (Core::DeviceList::iterator i = logicalDrives.begin(); i != logicalDrives.end(); ++i) {
        const std::string raid = (*i)->getValueFor("ATTR_NAME_RAID");
        if (raid != "ATTR_VALUE_RAID_1" && raid != "ATTR_VALUE_RAID_10")
            continue;
        // Declared inside the loop so that each mirrored drive starts with an empty list and the
        // size test below counts one search only.
        Core::DeviceList controllers;
        // The search starts at the array's parent and runs downwards.
        RuleDevice controller = firstOfType(_RuleParent(array), "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", controllers);
        // The size test guards the step to the second entry. A first controller in the active
        // state is kept; in any other state the second one takes its place.
        if (controllers.size() > 1 &&
            controller->getValueFor("ATTR_NAME_REDUNDANT_STATE") != "ATTR_VALUE_REDUNDANT_STATE_ACTIVE")
            controller = *(++controllers.begin());
        // The flags accumulate with "or", so a later mirrored drive can add a feature but never
        // clear one.
        scan.zar = scan.zar || _RuleIs(controller, "ATTR_NAME_IS_ZAR_SUPPORTED", "ATTR_VALUE_IS_ZAR_SUPPORTED_TRUE");
        scan.parity = scan.parity ||
                      _RuleIs(controller, "ATTR_NAME_PARITY_RAID_SUPPORTED", "ATTR_VALUE_PARITY_RAID_SUPPORTED_TRUE");
        scan.mirror = true;
    }
    return scan;
}

// An odd number of drives added to a mirrored array: a RAID migration is
// offered, or, when the controller offers none, the count is refused.
void evenCountRule(ValidationCall& call, std::size_t added) {
    // Zero counts as even, so a submission without drives ends here before any search is made.
    if (added % 2 == 0)
        return;
    const MirrorScan scan = scanMirrors(call.handler.device());
    if (!scan.mirror)
        return;
    // The level offered depends on the array's size after the expansion, not on the number of
    // drives added.
    const std::size_t total = SALHandlerPredicates::GetDriveIDsFromArray(call.handler.device()).size() + added;
    const char* offer = nullptr;
    // Two drives plus one make 3 and offer RAID 5 if parity is supported. Four plus one make 5 and
    // offer ADG if zar is set, otherwise RAID 5 if parity is set. With zar alone a total of 3 gets
    // no offer. The order of the tests gives ADG precedence above three drives.
    if (scan.parity && total == 3)
        offer = "STR_EXPAND_ARRAY_MIGRATE_RAID5";
    else if (scan.zar && total > 3)
        offer = "STR_EXPAND_ARRAY_MIGRATE_RAIDADG";
    else if (scan.parity && total > 3)
        offer = "STR_EXPAND_ARRAY_MIGRATE_RAID5";
    // ExecutedWithError is the state _ExpandArrayRules looks for when it decides whether to go on
    // with its failure and size questions.
    if (!offer)
        call.ask("ExecutedWithError", OperationMessage("ERROR", "STR_EXPAND_ARRAY_EVEN_REQUIRED"));
    else
        call.ask("ConfirmNeeded", OperationMessage("CONFIRM", offer));
}

} // namespace

// Moving onto exactly the array's own drives is refused; a confirmed move
// runs no test and keeps the drives in submission order.
bool _MoveArrayRules(ValidationCall& call) {
    const bool dataDrives = isDataDriveOperation(call);
    // The drives come second after the type pair under the data-drive operation, but first under
    // the array's own move operation.
    RuleIds ids = idsAt(call, dataDrives ? 1 : 0);
    if (call.confirmationRequired) {
        RuleIds own = SALHandlerPredicates::GetDriveIDsFromArray(call.handler.device());
        // Sorting both lists makes the comparison independent of order: B, A submitted for an
        // array of A, B still counts as no change. It sorts ids in place, so an unconfirmed move
        // that raises no question sends its drives in sorted order.
        Common::sort(ids.begin(), ids.end());
        Common::sort(own.begin(), own.end());
        if (SALHandlerPredicates::IsEqual(ids, own)) {
            call.ask("ResubmitNeeded", OperationMessage("ERROR", "STR_MOVE_ARRAY_NO_CHANGES_MADE"));
            // Leaves before the spare and drive questions, since confirming them could not make
            // this submission acceptable.
            return call.questionExit();
        }
        if (_RuleHasAssociation(call.handler.device(), kSpares))
            call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_WARNING_MOVE_ARRAY_SPARE"));
        _AskDriveQuestions(call, ids, kMoveQuestions);
        // The questions are gathered first and goAhead is tested once, so the user sees them
        // together.
        if (!call.goAhead)
            return call.questionExit();
    }
    // Without drives nothing is built, not even the type pair.
    if (ids.empty())
        return call.goAheadWithBuilt();
    if (dataDrives)
        call.arguments.push_back(_SubmittedAt(call.params, 0));
    _AppendUniqueIds(call.arguments, ids);
    return call.goAheadWithBuilt();
}

// Handles three forms: the data-drive operation, a replacement by a new array, and the other
// replacement types. The drives are the second pair in each, but the questions and the arguments
// differ.
bool _ReplaceArrayRules(ValidationCall& call) {
    const bool dataDrives = isDataDriveOperation(call);
    const NameValue first = _SubmittedAt(call.params, 0);
    // The type value is looked at only under the replace operation itself, so newArray and
    // dataDrives are never both true.
    const bool newArray = !dataDrives && first.second == "ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY";
    RuleIds ids = idsAt(call, 1);
    if (call.confirmationRequired) {
        if (_RuleHasAssociation(call.handler.device(), kSpares))
            call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_WARNING_REPLACE_ARRAY_SPARE"));
        // Wasted capacity is asked about only in the two forms that build their arguments from the
        // drive list.
        if ((newArray || dataDrives) && _SizeMismatch(ids))
            call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_WARNING_REPLACE_ARRAY_WASTING_CAPACITY"));
        _AskDriveQuestions(call, ids, kNewMemberQuestions);
        if (!call.goAhead)
            return call.questionExit();
    }
    // The remaining replacement types need no rebuilt arguments; their pairs go on as submitted.
    if (!dataDrives && !newArray)
        return call.goAheadWithSubmitted();
    // Applies to the new array only. The data-drive operation without drives still sends its type
    // pair below.
    if (newArray && ids.empty())
        return call.goAheadWithBuilt();
    call.arguments.push_back(first);
    _AppendUniqueIds(call.arguments, ids);
    // The interface is taken from the submitted drives, which is why this follows the exit for an
    // empty list.
    if (newArray)
        _AppendInterfaceOfFirst(call.arguments, ids);
    return call.goAheadWithBuilt();
}

// One list serves as both the kept and the named drives: this operation sends the drives that
// stay, while _ShrinkArrayRules sends those that leave.
bool _DataDriveShrinkRules(ValidationCall& call) {
    const RuleIds ids = idsAt(call, 1);
    return shrinkEnding(call, ids, ids);
}

// An unconfirmed mirror always has a question, so that path ends in questionExit without testing
// goAhead.
bool _DataDriveMirrorRules(ValidationCall& call) {
    RuleIds ids = idsAt(call, 1);
    if (!call.confirmationRequired) {
        call.arguments.push_back(_SubmittedAt(call.params, 0));
        _AppendUniqueIds(call.arguments, ids);
        return call.goAheadWithBuilt();
    }
    // No drive or one drive gives the RAID 1 text; two or more give the RAID 10 text.
    call.ask("ConfirmNeeded", OperationMessage("CONFIRM", ids.size() <= 1 ? "STR_WARNING_MIRROR_ARRAY_RAID_1"
                                                                          : "STR_WARNING_MIRROR_ARRAY_RAID_10"));
    _AskDriveQuestions(call, ids, kMirrorQuestions);
    return call.questionExit();
}

// The second value names the drives that stay; the others leave.
bool _ShrinkArrayRules(ValidationCall& call) {
    const RuleIds kept = idsAt(call, 1);
    RuleIds leaving;
    // Walks the array's own list, so the leaving drives keep its order. With A, B, C in the array
    // and A, C kept, only B leaves; a kept id that the array doesn't hold adds nothing.
    for (const std::string& id : SALHandlerPredicates::GetDriveIDsFromArray(call.handler.device())) {
        bool stays = false;
        for (const std::string& keptId : kept)
            stays = stays || keptId == id;
        if (!stays)
            leaving.push_back(id);
    }
    return shrinkEnding(call, kept, leaving);
}

bool _ExpandArrayRules(ValidationCall& call) {
    RuleIds ids = idsAt(call, 1);
    if (call.confirmationRequired) {
        // Has to run first, because the state it may set decides whether the next two questions
        // are asked.
        evenCountRule(call, ids.size());
        if (call.state != "ExecutedWithError") {
            if (SALHandlerPredicates::PredictiveFailureDriveSelected(ids))
                call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_WARNING_SMART_DRIVE_EXPAND_MOVE"));
            // Compares the new drives with the array they join, unlike _SizeMismatch, which is
            // given the drives alone.
            if (SALHandlerPredicates::IsSizeMismatch(ids, call.handler.device()))
                call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_WARNING_MIXED_CAP_EXPAND"));
        }
        _AskDriveQuestions(call, ids, kNewMemberQuestions);
    }
    if (!call.goAhead)
        return call.questionExit();
    // Without drives even the first pair is left out, and the operation goes ahead with no
    // arguments.
    if (!ids.empty()) {
        call.arguments.push_back(_SubmittedAt(call.params, 0));
        _AppendUniqueIds(call.arguments, ids);
    }
    return call.goAheadWithBuilt();
}

} // namespace VEKSAL_PRIVATE
