// The operation page records, the handler's name mapping and buttons, the
// validation frame's handshake and the result texts of a performed operation.

#include <gtest/gtest.h>

#include "browsing/core/SALGlobals.h"
#include "browsing/operations/SALOperationHandler.h"
#include "tests/browsing/OperationText.h"
#include "browsing/rules/SALOperationValidation.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "tests/core/TreeFixture.h"

namespace {

using VEKSAL::DetailsPtr;
using VEKSAL::NameValue;
using VEKSAL::NameValueList;
using VEKSAL::OperationControl;
using VEKSAL::OperationDetails;

// Only the name is set; all else keeps the constructor's defaults, so a test can tell exactly
// which fields a later call has touched.
OperationControl control(const std::string& name) {
    OperationControl c;
    c.name = name;
    return c;
}

TEST(OperationControls, FirstMatchRulesAndShallowSearchWins) {
    OperationControl c;
    EXPECT_EQ(c.displayType, "NORMAL");
    c.AddAttribute("CONTROL_TYPE", "Radio");
    // AddAttribute does not look for an existing key, so CONTROL_TYPE is now held twice.
    // SetControlType then rewrites the first entry only: index 0 becomes TextBox and index 1 stays
    // Slider.
    c.AddAttribute("CONTROL_TYPE", "Slider");
    c.SetControlType("TextBox");
    EXPECT_EQ(c.attributes[0].second, "TextBox");
    EXPECT_EQ(c.attributes[1].second, "Slider");
    // Changing a key that is not there adds nothing, so the count stays at the two CONTROL_TYPE
    // entries.
    c.ChangeAtrributeValue("DEFAULT_VALUE", "x");
    EXPECT_EQ(c.attributes.size(), 2u);
    // AppendAttribute creates the key on its first use and joins with a bar after that, so the
    // default goes from "a" to "a|b".
    c.AppendAttribute("DEFAULT_VALUE", "a");
    c.AppendAttribute("DEFAULT_VALUE", "b");
    EXPECT_EQ(c.GetDefaultValue(), "a|b");
    c.values.push_back("p");
    c.values.push_back("q");
    c.values.push_back("r");
    // HasValueAt gives a zero-based position, not a yes or no. Removing "p" closes the gap, which
    // moves "q" from 1 to 0.
    EXPECT_EQ(c.HasValueAt("r"), 2);
    c.RemoveValue("p");
    EXPECT_EQ(c.HasValueAt("q"), 0);
    c.AddDynamicNote("q", "NOTE", "K1");
    // The second note has the same value and kind as the first, so it joins the existing entry
    // instead of opening a new one: one entry holding two items.
    c.AddDynamicNote("q", "NOTE", "K2");
    ASSERT_EQ(c.dynamicNotes.size(), 1u);
    EXPECT_EQ(c.dynamicNotes[0].second.size(), 2u);

    // A first control with a child X, a second control itself X.
    VEKSAL::OperationControls children(1, control("X"));
    children[0].label = "child";
    VEKSAL::OperationControls top(1, control("A"));
    top[0].AddValueControl("v", children);
    top.push_back(control("X"));
    top[1].label = "top";
    // Even a deep search prefers a match on its own level. The child X hangs below the first
    // control and would be met first by a plain depth-first walk, yet the later top-level X is
    // returned.
    EXPECT_EQ(VEKSAL::GetInControlsCollection("X", top, true)->label, "top");
    top.pop_back();
    // With the top-level X gone, the last argument decides: false keeps the search on the top
    // level and finds nothing, true goes on into the value controls and finds the child.
    EXPECT_FALSE(VEKSAL::FindInControlsCollection("X", top, false));
    EXPECT_EQ(VEKSAL::GetInControlsCollection("X", top, true)->label, "child");

    // Copies are deep.
    OperationControl copy = top[0];
    // The write goes through the copy into a nested control. If copies shared their child lists,
    // the label in the original would change as well.
    copy.valueControls[0].second[0].label = "changed";
    EXPECT_EQ(top[0].GetChildControls("v")[0].label, "child");
}

TEST(OperationDetailsPage, ByNameChangesAndRefreshList) {
    DetailsPtr page(new OperationDetails("OP"));
    page->controls.push_back(control("X"));
    page->controls.push_back(control("Y"));
    page->controls.push_back(control("X"));
    // The page now has X at positions 0 and 2 and a third X nested below Y. The calls that follow
    // differ in which of these three they reach.
    page->controls[1].AddValueControl("v", VEKSAL::OperationControls(1, control("X")));
    // Hiding applies to each X on the top level but does not descend, so positions 0 and 2 are
    // hidden and the nested one stays visible.
    EXPECT_TRUE(page->HideControl("X", true));
    EXPECT_TRUE(page->controls[0].hidden && page->controls[2].hidden);
    EXPECT_FALSE(page->controls[1].valueControls[0].second[0].hidden);
    // Unlike hiding, this stops at the first match, so the X at position 2 is not made optional.
    EXPECT_TRUE(page->SetControlValueOptional("X", true));
    EXPECT_FALSE(page->controls[2].optional);
    page->ChangeControlLabel("X", "L");
    // A label change does reach nested controls, unlike hiding or setting the type.
    EXPECT_EQ(page->controls[1].valueControls[0].second[0].label, "L");
    page->SetControlType("X", "Slider");
    EXPECT_EQ(page->controls[0].GetAtrributeValue("CONTROL_TYPE"), "Slider");
    // The nested X received no type. Reading an attribute that is not present gives an empty
    // string, not an error.
    EXPECT_EQ(page->controls[1].valueControls[0].second[0].GetAtrributeValue("CONTROL_TYPE"), "");
    page->AddInvalidateType("Other");
    // Adding a type that is already listed leaves the refresh list as it is.
    page->AddInvalidateType("Other");
    EXPECT_EQ(page->invalidateTypes.size(), 1u);
    page->SetAllTypesInvalid();
    // The total is 19 although "Other" was on the list beforehand. FormatOutput leaves the same
    // number on a fresh page in the result test further down.
    EXPECT_EQ(page->invalidateTypes.size(), 19u);
    EXPECT_EQ(page->invalidateTypes[18], "TypePort");
}

TEST(OperationRecords, HintsByLabelAndEscaping) {
    // Hints come from a global table, so it is loaded before the first Operation is built; the
    // test then does not depend on another one having loaded it.
    VEKSAL_PRIVATE::SALGlobals.m_operationHintMap.Load();
    // The hint keys cannot be built from the operation names by one rule: this one keeps WRITE,
    // the RIS one drops it, and ALL_PORTS turns into ALL_PORT. That is why a table is needed.
    EXPECT_EQ(VEKSAL::Operation("OPERATION_WRITE_CREATE_ARRAY").hint, "STR_OP_HINT_WRITE_CREATE_ARRAY");
    EXPECT_EQ(VEKSAL::Operation("OPERATION_WRITE_CLEAR_RIS").hint, "STR_OP_HINT_CLEAR_RIS");
    EXPECT_EQ(VEKSAL::Operation("OPERATION_WRITE_SET_ALL_PORTS_MODE").hint, "STR_OP_HINT_WRITE_SET_ALL_PORT_MODE");
    // The second constructor argument is the label, and the lookup goes by it. A known name with
    // an unknown label therefore gets no hint.
    EXPECT_EQ(VEKSAL::Operation("OPERATION_WRITE_CREATE_ARRAY", "OTHER").hint, "");
    EXPECT_EQ(VEKSAL::Operation("OPERATION_READ_DEBUG_LOG").hint, "");
    EXPECT_EQ(VEKSAL::Operation("OPERATION_READ_DEBUG_LOG").extra, "0");
    EXPECT_EQ(VEKSAL_PRIVATE::EscapeForMasterKey("a|b%c"), "a%7Cb%25c");
    // The percent sign is escaped too, so text that already reads "%7C" becomes "%257C" and cannot
    // be confused with an escaped bar.
    EXPECT_EQ(VEKSAL_PRIVATE::EscapeForMasterKey("%7C"), "%257C");
    Common::vector<VEKSAL::Operation> three(3, VEKSAL::Operation("N"));
    // Operations that are equal in name are not merged: all three land in the one default group.
    VEKSAL::OperationGroups groups = VEKSAL::GroupOperations("ctx", three);
    ASSERT_EQ(groups.groups.size(), 1u);
    EXPECT_EQ(groups.groups[0].name, "Default Group");
    EXPECT_EQ(groups.groups[0].operations.size(), 3u);
}

TEST(OperationHandlerBase, DeviceOperationNamesButtonsAndNextOperation) {
    // The device ids are global state shared by the tests. With the list empty, the handlers below
    // are created without a device.
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.clear();
    // Each row gives the requested operation, the device operation it maps to, the labels of the
    // two buttons, and whether the executing button is the default. Several page operations can
    // stand for a differently named device operation; the others map to themselves.
    const struct {
        const char* name;
        const char* deviceOperation;
        const char* execute;
        const char* dismiss;
        bool executeDefault;
    } cases[] = {
        {"OPERATION_WRITE_DELETE_CACHING_ARRAY", "OPERATION_WRITE_DELETE_ARRAY", "STR_YES", "STR_NO", false},
        {"OPERATION_WRITE_ENABLE_QR_SSD_PATHORA", "OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION", "STR_OK_BUTTON",
         "STR_CANCEL", true},
        {"OPERATION_WRITE_CREATE_ARRAY", "OPERATION_WRITE_CREATE_ARRAY", "OPERATION_WRITE_CREATE_ARRAY", "STR_CANCEL",
         true},
        {"OPERATION_WRITE_CLEAR_RIS", "OPERATION_WRITE_CLEAR_RIS", "STR_CLEAR", "STR_CANCEL", false},
        {"OPERATION_WRITE_ENABLE_HBA", "OPERATION_WRITE_SET_HBA_MODE", "STR_OK_BUTTON", "STR_CANCEL", true},
    };
    VEKSAL::SALOperationFactory factory;
    for (const auto& c : cases) {
        VEKSAL::HandlerPtr handler = factory.GetOperationHandler(c.name);
        ASSERT_TRUE(handler.get());
        EXPECT_EQ(handler->deviceOperationName(), c.deviceOperation) << c.name;
        EXPECT_FALSE(handler->device().get());
        Common::vector<VEKSAL::OperationButton> buttons = handler->GetOperationButtons();
        ASSERT_EQ(buttons.size(), 2u) << c.name;
        EXPECT_EQ(buttons[0].label, c.execute) << c.name;
        // The button carries the requested name, not the mapped one: for
        // OPERATION_WRITE_ENABLE_HBA it is that name and not OPERATION_WRITE_SET_HBA_MODE.
        EXPECT_EQ(buttons[0].operation, c.name);
        EXPECT_EQ(buttons[1].label, c.dismiss) << c.name;
        EXPECT_EQ(buttons[0].isDefault, c.executeDefault) << c.name;
        // Exactly one of the two buttons is the default. In the delete and clear rows it is the
        // dismissing one, so the destructive choice has to be picked on purpose.
        EXPECT_NE(buttons[1].isDefault, c.executeDefault) << c.name;
    }
    VEKSAL::HandlerPtr passwords = factory.GetOperationHandler("OPERATION_WRITE_SET_ENCRYPTION_MANAGE_PASSWORDS");
    ASSERT_EQ(passwords->GetOperationButtons().size(), 1u);
    EXPECT_EQ(passwords->GetOperationButtons()[0].label, "STR_DISMISS");

    VEKSAL::HandlerPtr handler = factory.GetOperationHandler("OPERATION_WRITE_SET_BOOT_VOLUME");
    EXPECT_EQ(handler->GetNextOperation().name, "");
    handler->SetNextOperation("A");
    // The second call replaces the first; next operations are not queued.
    handler->SetNextOperation("B");
    const VEKSAL::Operation next = handler->GetNextOperation();
    EXPECT_EQ(next.name, "B");
    // Joining the three strings checks in one step that each is empty: only the name of the next
    // operation is filled in.
    EXPECT_EQ(next.hint + next.label + next.extra, "");
    EXPECT_EQ(VEKSAL::SALOperationHandler::GetDeviceIDs("a|b").size(), 2u);
    // An empty string gives no ids at all, not a list with one empty id.
    EXPECT_TRUE(VEKSAL::SALOperationHandler::GetDeviceIDs("").empty());
}

TEST(OperationHandlerBase, PageWithoutDeviceIsAnErrorPageNotACrash) {
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.clear();
    // The factory and the handler are temporaries that are gone after this statement, so the page
    // must stay usable without them.
    DetailsPtr page = VEKSAL::SALOperationFactory().GetOperationHandler("OPERATION_WRITE_SET_BOOT_VOLUME")->GetOperationDetails();
    EXPECT_EQ(page->resultKind, "ExecutedWithError");
    EXPECT_EQ(OperationText::messages(page), "ERROR STR_ERROR_DEVICE_NO_LONGER_VALID;");
    ASSERT_EQ(page->buttons.size(), 1u);
    EXPECT_EQ(page->buttons[0].action, "Dismiss");
    EXPECT_TRUE(page->controls.empty());
}

TEST(OperationHandlerBase, PerformingOnADeviceGoneIsAnErrorPageNotACrash) {
    // The operation's device id names no registered device, as after a rescan that lost it.
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds = Common::vector<std::string>(1, "AC:0,LD:9");
    VEKSAL::HandlerPtr handler = VEKSAL::SALOperationFactory().GetOperationHandler("OPERATION_WRITE_SET_BOOT_VOLUME");
    // The 7 is an arbitrary code that has to come back unchanged in performCode, even when the
    // operation cannot be carried out.
    DetailsPtr result = handler->PerformOperation(7);
    // The global list is emptied before the checks, because a failing ASSERT leaves the test at
    // once and would otherwise hand the stale id to later tests.
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.clear();
    EXPECT_EQ(result->operationName, "OPERATION_WRITE_SET_BOOT_VOLUME");
    EXPECT_EQ(result->performCode, 7);
    EXPECT_EQ(result->resultKind, "ExecutedWithError");
    EXPECT_EQ(OperationText::messages(result), "ERROR STR_ERROR_DEVICE_NO_LONGER_VALID;");
    ASSERT_EQ(result->buttons.size(), 1u);
    EXPECT_EQ(result->buttons[0].action, "Dismiss");
    EXPECT_EQ(result->deviceId, "");
    // The refresh list is filled even on this failed run, while the id of the lost device is not
    // handed back.
    EXPECT_FALSE(result->invalidateTypes.empty());
}

TEST(ValidationFrame, ConfirmedPairIsTakenOffOnlyAtTheEnd) {
    VEKSAL::SALOperationHandler handler("OPERATION_WRITE_SET_BOOT_VOLUME");
    DetailsPtr page(new OperationDetails("OPERATION_WRITE_SET_BOOT_VOLUME"));
    // A leftover message and a kind are planted to show what validation resets: the messages are
    // cleared, the kind is kept.
    page->messages.push_back(VEKSAL::OperationMessage("NOTE", "OLD"));
    page->resultKind = "Kept";
    NameValueList params;
    params.push_back(NameValue("A", "1"));
    params.push_back(NameValue("Confirmed", "Yes"));
    EXPECT_TRUE(handler.ValidateParameters(params, page));
    // The Confirmed pair stood last, so it was removed from the caller's own list, and the
    // handler's argument list holds just the pair for A.
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(handler.argumentList().size(), 1u);
    EXPECT_TRUE(page->messages.empty());
    EXPECT_EQ(page->resultKind, "Kept");

    NameValueList inside;
    inside.push_back(NameValue("Confirmed", "Yes"));
    // Here Confirmed comes first and another pair ends the list, so it is treated as an ordinary
    // argument and both pairs are kept.
    inside.push_back(NameValue("A", "1"));
    EXPECT_TRUE(handler.ValidateParameters(inside, page));
    EXPECT_EQ(handler.argumentList().size(), 2u);
}

TEST(ValidationFrame, QuestionExitEndsWithTheClosingNoteOnlyWhenConfirming) {
    VEKSAL::SALOperationHandler handler("OP");
    DetailsPtr page(new OperationDetails("OP"));
    NameValueList params, args;
    VEKSAL::ValidationCall call(handler, params, args, page);
    call.ask("ConfirmNeeded", VEKSAL::OperationMessage("CONFIRM", "Q"));
    // False means validation stops here, since a question is still open. This exit also adds the
    // closing note, because the kind asked for is ConfirmNeeded.
    EXPECT_FALSE(call.askOrGoAheadWithSubmitted());
    EXPECT_EQ(OperationText::messages(page), "CONFIRM Q;CONFIRMNOTE STR_CONFIRM_CONTINUE;");
    EXPECT_EQ(page->resultKind, "ConfirmNeeded");
    VEKSAL::ValidationCall refusal(handler, params, args, page);
    // ResubmitNeeded is a refusal, not a question, so no closing note follows. The messages of the
    // first call on the same page are gone as well.
    refusal.ask("ResubmitNeeded", VEKSAL::OperationMessage("ERROR", "E"));
    EXPECT_FALSE(refusal.questionExit());
    EXPECT_EQ(OperationText::messages(page), "ERROR E;");
}

} // namespace

namespace {

// Builds a successful return carrying the given name and value pairs. An empty list gives a return
// with the status alone, which stands for an operation that reported nothing more.
Core::OperationReturn returnWith(std::initializer_list<NameValue> attributes) {
    Core::OperationReturn ret("ATTR_VALUE_STATUS_SUCCESS");
    for (const NameValue& a : attributes)
        ret.Receive(Core::Attribute(a.first, Core::AttributeValue(a.second)));
    return ret;
}

TEST(ResultFormatting, KindMessagesAndDeviceByOperation) {
    const struct {
        const char* operation;
        const char* firstId;
        Core::OperationReturn ret;
        // A row with a result text expects ExecutedWithMessage, or ExecutedDelete for the logical
        // drive deletion. Rows without a text keep the Executed set before the call.
        const char* kind;
        // Each message is written as kind, text key and closing semicolon, with an argument after
        // a bar. For the created arrays, a count of 1 selects the single text, 3 the multiple text
        // with "|3", and an unreadable count the multiple text with "|0". Without the count there
        // is no message.
        const char* messages;
        // The device to show next is derived from the first id: empty after a deletion, "AC:1"
        // becomes "AC:1:EM" after the encryption login, and "AC:1:CM" becomes "AC:1:CC" for the
        // accelerator. The bare "AC" has no such ending to swap and stays as it is.
        const char* deviceId;
    } cases[] = {
        {"OPERATION_WRITE_DELETE_LOGICAL_DRIVE", "AC:1,LD:1", returnWith({}), "ExecutedDelete",
         "NOTE STR_DELETE_LOGICAL_DRIVE_SUCCESS;", ""},
        {"OPERATION_WRITE_ERASE_DRIVES", "PD:1", returnWith({}), "ExecutedWithMessage", "NOTE STR_EXECUTE_SUCCESS;",
         "PD:1"},
        {"OPERATION_WRITE_SET_ENCRYPTION_LOGIN", "AC:1", returnWith({}), "Executed", "", "AC:1:EM"},
        {"OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION", "AC:1", returnWith({}), "Executed", "", "AC:1"},
        {"OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", "AC:1:CM", returnWith({}), "ExecutedWithMessage",
         "NOTE STR_MANAGE_ARRAY_ACCELERATOR_SUCCESS;", "AC:1:CC"},
        {"OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", "AC", returnWith({}), "ExecutedWithMessage",
         "NOTE STR_MANAGE_ARRAY_ACCELERATOR_SUCCESS;", "AC"},
        {"OPERATION_WRITE_CREATE_ARRAY_AND_RAID0", "AC:1", returnWith({{"ATTR_NAME_ARRAYS_CREATED_COUNT", "1"}}),
         "ExecutedWithMessage", "NOTE STR_CREATE_SINGLE_ARRAY_AND_RAID0_SUCCESS;", "AC:1"},
        {"OPERATION_WRITE_CREATE_ARRAY_AND_RAID0", "AC:1", returnWith({{"ATTR_NAME_ARRAYS_CREATED_COUNT", "3"}}),
         "ExecutedWithMessage", "NOTE STR_CREATE_MULTIPLE_ARRAYS_AND_RAID0_SUCCESS|3;", "AC:1"},
        {"OPERATION_WRITE_CREATE_ARRAY_AND_RAID0", "AC:1", returnWith({{"ATTR_NAME_ARRAYS_CREATED_COUNT", "none"}}),
         "ExecutedWithMessage", "NOTE STR_CREATE_MULTIPLE_ARRAYS_AND_RAID0_SUCCESS|0;", "AC:1"},
        // The count reads as the system's unsigned 32-bit number.
        {"OPERATION_WRITE_CREATE_ARRAY_AND_RAID0", "AC:1", returnWith({{"ATTR_NAME_ARRAYS_CREATED_COUNT", "-1"}}),
         "ExecutedWithMessage", "NOTE STR_CREATE_MULTIPLE_ARRAYS_AND_RAID0_SUCCESS|4294967295;", "AC:1"},
        {"OPERATION_WRITE_CREATE_ARRAY_AND_RAID0", "AC:1", returnWith({}), "Executed", "", "AC:1"},
        {"OPERATION_WRITE_SET_POWER_MODE", "AC:1", returnWith({}), "ExecutedWithMessage",
         "NOTE STR_SET_POWER_MODE_SUCCESS;", "AC:1"},
    };
    for (const auto& c : cases) {
        VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.clear();
        VEKSAL::SALOperationHandler handler(c.operation);
        // The id is added only after the handler was built with an empty list, so it can reach
        // FormatOutput only through the global list, which is read at the time of the call.
        VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.push_back(c.firstId);
        DetailsPtr details(new OperationDetails(c.operation));
        details->resultKind = "Executed";
        // This message must not survive: none of the expected texts contains it, so FormatOutput
        // has to drop what the page held before.
        details->messages.push_back(VEKSAL::OperationMessage("NOTE", "EARLIER"));
        handler.FormatOutput(c.ret, details);
        EXPECT_EQ(details->resultKind, c.kind) << c.operation;
        EXPECT_EQ(OperationText::messages(details), c.messages) << c.operation;
        EXPECT_EQ(details->deviceId, c.deviceId) << c.operation;
        ASSERT_EQ(details->buttons.size(), 1u);
        EXPECT_TRUE(details->buttons[0].isDefault);
        EXPECT_EQ(details->invalidateTypes.size(), 19u);
    }
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.clear();
}

TEST(ResultFormatting, CacheStatisticsRoundTheRatesAndKeepTheRefreshList) {
    VEKSAL::SALOperationHandler handler("OPERATION_READ_SSD_CACHE_STATS");
    DetailsPtr details(new OperationDetails("OPERATION_READ_SSD_CACHE_STATS"));
    handler.FormatOutput(returnWith({{"ATTR_NAME_READ_CACHE_HITS", "7"},
                                     {"ATTR_NAME_READ_CACHE_HIT_RATE", "99.5"},
                                     {"ATTR_NAME_WRITE_CACHE_HIT_RATE", "none"}}),
                         details);
    ASSERT_EQ(details->validateDetails.size(), 3u);
    EXPECT_EQ(details->validateDetails[0].second, "7");
    // Rates are rounded to whole percent, so 99.5 becomes 100%, and text that is no number counts
    // as 0%. The hit count above is passed on as received.
    EXPECT_EQ(details->validateDetails[1].second, "100%");
    EXPECT_EQ(details->validateDetails[2].second, "0%");
    // Reading statistics changes nothing on the device, so no type is marked for refresh, unlike
    // in the results tested above.
    EXPECT_TRUE(details->invalidateTypes.empty());

    DetailsPtr empty(new OperationDetails("OPERATION_READ_SSD_CACHE_STATS"));
    handler.FormatOutput(returnWith({}), empty);
    // A missing hit count adds no line, but the two rate lines are still there. The last one reads
    // "0" without a percent sign, whereas an unreadable rate gives "0%".
    ASSERT_EQ(empty->validateDetails.size(), 2u);
    EXPECT_EQ(empty->validateDetails[0].first, "ATTR_NAME_READ_CACHE_HIT_RATE");
    EXPECT_EQ(empty->validateDetails[1].second, "0");
}

} // namespace

namespace {

typedef Common::shared_ptr<Core::Capability> Cap;

// Builds an argument node of the capability tree. The action is fixed to ABSOLUTE, since the tests
// vary only name, type, cardinality and range.
Cap argument(const char* name, const char* type, const char* cardinality, const char* range) {
    return Cap(new CapabilityClass(std::string(name), std::string(type), std::string(cardinality),
                                         std::string("ATTR_VALUE_ACTION_ABSOLUTE"), std::string(range)));
}

Cap value(const char* text, bool isDefault, bool isCurrent) {
    return Cap(new CapabilityInstance(std::string(text), isDefault, isCurrent));
}

TEST(ControlsFromCapabilities, ValuesDefaultsNestingAndTypes) {
    // The tree alternates between arguments and their values: the root holds PICK and TARGET, PICK
    // holds the values a, b and c, and b holds the further argument SUB, which applies only when b
    // is chosen.
    Cap root(new Core::Capability());
    Cap pick = argument("ATTR_NAME_PICK", "ATTR_VALUE_INSTANCE_TYPE_STRING", "ATTR_VALUE_CARDINALITY_MULTIPLE",
                        "ATTR_VALUE_INSTANCE_RANGE_CLOSED");
    root->Subscribe(pick);
    pick->Subscribe(value("a", true, false));
    Cap b = value("b", false, false);
    pick->Subscribe(b);
    pick->Subscribe(value("c", true, true));
    b->Subscribe(argument("ATTR_NAME_SUB", "ATTR_VALUE_INSTANCE_TYPE_NUMERIC", "ATTR_VALUE_CARDINALITY_SINGLE",
                          "ATTR_VALUE_INSTANCE_RANGE_OPEN"));
    root->Subscribe(argument("ATTR_NAME_TARGET", "ATTR_VALUE_INSTANCE_TYPE_DEVICE", "ATTR_VALUE_CARDINALITY_SINGLE",
                             "ATTR_VALUE_INSTANCE_RANGE_OPEN"));

    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.clear();
    VEKSAL::SALOperationHandler handler("OPERATION_WRITE_SET_BOOT_VOLUME");
    VEKSAL::OperationControls controls = handler.GetOperationControls(root);
    ASSERT_EQ(controls.size(), 2u);
    const OperationControl& c = controls[0];
    EXPECT_EQ(c.name, "ATTR_NAME_PICK");
    EXPECT_EQ(c.GetAtrributeValue("CONTROL_TYPE"), "CheckBox");
    EXPECT_EQ(c.GetAtrributeValue("CARDINALITY"), "Multiple");
    // Both a and c are marked as default, at positions 0 and 2, which gives "a|c" here and "0|2"
    // for the index. Only c is current.
    EXPECT_EQ(c.GetDefaultValue(), "a|c");
    EXPECT_EQ(c.GetAtrributeValue("DEFAULT_VALUE_INDEX"), "0|2");
    EXPECT_EQ(c.GetCurrentValue(), "c");
    EXPECT_EQ(c.GetAtrributeValue("ATTR_NAME_ACTION"), "");
    // Only values with arguments of their own get an entry, so a and c are absent and the single
    // entry belongs to b.
    ASSERT_EQ(c.valueControls.size(), 1u);
    EXPECT_EQ(c.valueControls[0].first, "b");
    // The control type follows from the argument's shape: a closed range with multiple choice gave
    // CheckBox above, a single number with an open range gives Slider, and the device argument
    // below gets no type.
    EXPECT_EQ(c.valueControls[0].second[0].GetAtrributeValue("CONTROL_TYPE"), "Slider");
    EXPECT_TRUE(FindInControlsCollection("ATTR_NAME_SUB", controls, true));
    EXPECT_FALSE(FindInControlsCollection("ATTR_NAME_SUB", controls, false));
    EXPECT_EQ(controls[1].GetAtrributeValue("DATA_TYPE"), "DeviceID");
    EXPECT_EQ(controls[1].GetAtrributeValue("CONTROL_TYPE"), "");
    EXPECT_EQ(controls[1].GetAtrributeValue("USE_INTERFACE_FILTER"), "");

    // A null capability tree gives an empty list of controls.
    EXPECT_TRUE(handler.GetOperationControls(Cap()).empty());
}

} // namespace

namespace {

// Turns down whatever device it is given, with the login timeout as the reason, so the timeout
// path can be tested without a real encryption session.
class LoginTimedOut : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override {
        Core::FilterReturn ret;
        ret = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT";
        return ret;
    }
};

// A write operation whose filter reports the timeout. Its name must equal the one the handler is
// created with below, or the handler would not find it on the controller.
class TimedOutWrite : public Core::DeviceOperation {
public:
    TimedOutWrite() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}
    Core::OperationReturn visit(Core::Device&) override { return Core::OperationReturn(); }

protected:
    std::string nameImpl() const override { return "OPERATION_WRITE_SET_BOOT_VOLUME"; }
    unsigned int eTypeImpl() const override { return TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override {
        return Common::shared_ptr<Core::Filter>(new LoginTimedOut());
    }
};

TEST(OperationHandlerBase, ALoginTimeoutOnAControllerLeadsToTheLoginPage) {
    // The list is passed on by address, so it is declared first and stays alive until after the
    // fixture has released its devices.
    Core::OperationList registry;
    registry.push_back(Common::shared_ptr<Core::DeviceOperation>(new TimedOutWrite()));
    Common::shared_ptr<Core::Device> controller = TreeFixture::Root::make("c", &registry);
    controller->Receive(TreeFixture::attr("ATTR_NAME_TYPE", std::string("ATTR_VALUE_TYPE_ARRAY_CONTROLLER")));
    VEKSAL_PRIVATE::SALGlobals.m_deviceManager.RegisterDevice("T:LOGIN", controller);
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.clear();
    // The id must match the one registered above and be listed before the handler is built, so
    // that the handler can resolve it to this controller.
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.push_back("T:LOGIN");
    // The global factory may already exist from an earlier test, so it is created only when
    // missing. That lets this test run alone as well as with the others.
    if (!VEKSAL_PRIVATE::SALGlobals.m_operationFactory.get())
        VEKSAL_PRIVATE::SALGlobals.m_operationFactory =
            Common::shared_ptr<VEKSAL::SALOperationFactory>(new VEKSAL::SALOperationFactory());

    VEKSAL::SALOperationHandler handler("OPERATION_WRITE_SET_BOOT_VOLUME");
    DetailsPtr page = handler.GetOperationDetails();
    EXPECT_EQ(page->operationName, "OPERATION_WRITE_SET_ENCRYPTION_LOGIN");
    EXPECT_EQ(page->resultKind, "ExecutedWithNewPage");
    // The page shown is the login page, and the operation first asked for is kept as the next one,
    // so the user can return to it after logging in.
    EXPECT_EQ(page->nextOperation, "OPERATION_WRITE_SET_BOOT_VOLUME");
    EXPECT_EQ(OperationText::messages(page), "ERROR STR_ENCRYPTION_LOGIN_TIMEOUT_AND_RELOGIN;");

    // Performing the operation leads to the same redirect as opening its page, so a login that
    // runs out between the two steps is handled too.
    DetailsPtr performed = handler.PerformOperation(5);
    EXPECT_EQ(performed->resultKind, "ExecutedWithNewPage");
    EXPECT_EQ(performed->nextOperation, "OPERATION_WRITE_SET_BOOT_VOLUME");
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.clear();
    TreeFixture::Root::releaseAll();
}

} // namespace
