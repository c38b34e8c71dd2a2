// Identification LEDs through the browsing layer's handler on the handlers'
// scenario: the controls by device kind, the drive sets, and what a
// submission hands to the LED manager, seen in the controller's LED count.

#include <vector>

#include "browsing/handlers/SALBlinkDeviceHandler.h"
#include "browsing/core/SALGlobals.h"
#include "core/DeviceOperation.h"
#include "tests/browsing/CapabilityTree.h"
#include "tests/browsing/HandlerScenarioFixture.h"

namespace {

using namespace HandlerScenario;
using CapabilityTree::line;
using OperationText::messages;

// Exercises the identification LED handler on the simulated host, from the controls it offers for
// a drive, an array or a controller to the effect of a submission. Submissions run through a
// handler made in the test or through the API, and the effect is read in two places: the
// controller's count of identifying devices and the duration option held by the shared LED
// manager. Blinking drives persist between submissions and change the controls offered next, so
// the order of steps within a test matters.
const char* const kBlink = "OPERATION_WRITE_DEVICE_BLINK";
const std::string kSetValue = "ATTR_VALUE_CONTROL_IDENTIFICATION_LEDS_SET_";
const std::string kDurationValue = "ATTR_VALUE_CONTROL_IDENTIFICATION_LEDS_DURATION_";

class BlinkDeviceHandler : public Fixture {
protected:
    // The handler takes its devices from the global list of operation ids, so that list is
    // replaced by the one id before it is asked. The empty capability pointer will do here, as
    // these controls come from the kind and state of the device.
    VEKSAL::OperationControls controlsOf(const std::string& id) {
        VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds = Common::vector<std::string>(1, id);
        VEKSAL::SALBlinkDeviceHandler handler(kBlink);
        return handler.GetOperationControls(VEKSAL::CapabilityPtr());
    }

    // The submission on the device's page, run by the handler.
    DetailsPtr blink(const std::string& id, const std::vector<NameValue>& list) {
        NameValueList pairs;
        for (const NameValue& pair : list)
            pairs.push_back(pair);
        // Makes the device the operation's device before the handler runs; the handler itself is
        // given just the operation's name.
        pageOn(id, kBlink);
        VEKSAL::SALBlinkDeviceHandler handler(kBlink);
        return handler.ExecuteOperation(pairs);
    }

    // Asks the controller through a read operation, not the LED manager, so it shows what really
    // arrived there. Counts come back as text and are compared as such.
    std::string ledInfo(const char* name) {
        Common::shared_ptr<Core::Device> c = device(controller);
        Core::OperationReturn info = c->perform(c->getOperation("OPERATION_READ_DEVICE_LED_INFO"));
        return info.getValueFor(name);
    }
    std::string identifying() { return ledInfo("ATTR_NAME_NUM_DEVICES_IDENTIFYING"); }

    // The option the LED manager holds for the controller, as a number, or -1 when it has no
    // entry. The entries are keyed by controller id, also when the submission was for an array.
    int option() {
        const auto& durations = VEKSAL_PRIVATE::SALGlobals.m_ledManager.durations();
        auto found = durations.find(controller);
        return found == durations.end() ? -1 : static_cast<int>(found->second);
    }

    // The set choice is the second control, after the duration. For any other number of controls a
    // text is returned that matches no expected line, so the test fails readably instead of
    // reading past the end.
    static std::string setsOf(const VEKSAL::OperationControls& controls) {
        return controls.size() == 2 ? line(controls[1]) : std::string("<no set choice>");
    }
};

TEST_F(BlinkDeviceHandler, ControlsByDeviceKind) {
    const std::string duration =
        "ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_DURATION: DATA_TYPE=String CONTROL_TYPE=Radio "
        "DEFAULT_VALUE=" + kDurationValue + "DEFAULT DEFAULT_VALUE_INDEX=0 CURRENT_VALUE=" + kDurationValue +
        "DEFAULT CURRENT_VALUE_INDEX=0 [" + kDurationValue + "DEFAULT " + kDurationValue + "TERMINATE " +
        kDurationValue + "TIME1 " + kDurationValue + "TIME4 " + kDurationValue + "TIME24]";
    VEKSAL::OperationControls drive = controlsOf(listed("TypeUnassignedDrive")[0]);
    // A single drive has no sets to choose from, which leaves the duration alone.
    ASSERT_EQ(drive.size(), 1u);
    EXPECT_EQ(line(drive[0]), duration);

    // No drive blinks: duration and drive selector at the top level.
    VEKSAL::OperationControls onController = controlsOf(controller);
    ASSERT_EQ(onController.size(), 2u);
    EXPECT_EQ(line(onController[0]), duration);
    EXPECT_EQ(onController[1].name, "ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_SELECT_DRIVES");
    EXPECT_EQ(onController[1].GetAtrributeValue("INCREMENT"), "1");
    // One value for each drive that can be picked; the last step of the chosen-drives test counts
    // the same 16 when the whole controller blinks.
    EXPECT_EQ(onController[1].values.size(), 16u);

    // Array A holds data drives only, array C data drives and a spare.
    EXPECT_EQ(setsOf(controlsOf(arrays[0])), "ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_SET: DATA_TYPE=String "
                                             "CONTROL_TYPE=Radio DEFAULT_VALUE=" + kSetValue + "DATA "
                                             "DEFAULT_VALUE_INDEX=0 CURRENT_VALUE=" + kSetValue + "DATA "
                                             "CURRENT_VALUE_INDEX=0 [" + kSetValue + "DATA]");
    const VEKSAL::OperationControls onC = controlsOf(arrays[2]);
    ASSERT_EQ(onC.size(), 2u);
    // As soon as there are two kinds, ALL is put first and becomes the default, giving three
    // values.
    EXPECT_EQ(onC[1].GetDefaultValue(), kSetValue + "ALL");
    EXPECT_EQ(onC[1].values.size(), 3u);
    EXPECT_EQ(onC[1].values[1], kSetValue + "DATA");
    EXPECT_EQ(onC[1].values[2], kSetValue + "SPARE");
}

TEST_F(BlinkDeviceHandler, BlinkingDrivesBringTheOnOffChoice) {
    // Array A has four data drives, so four devices identify themselves afterwards. That state is
    // what changes the controller's controls below.
    blink(arrays[0], {NameValue("ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_SET", kSetValue + "DATA")});
    EXPECT_EQ(identifying(), "4");
    VEKSAL::OperationControls controls = controlsOf(controller);
    // With drives blinking, duration and drive selector move from the top level to below the ON
    // value, and one on/off control takes their place, set to OFF.
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(line(controls[0]),
              "ATTR_NAME_CONTROL_IDENTIFICATION_LEDS: DATA_TYPE=String CONTROL_TYPE=Radio "
              "DEFAULT_VALUE=ATTR_VALUE_CONTROL_IDENTIFICATION_LEDS_OFF DEFAULT_VALUE_INDEX=1 "
              "CURRENT_VALUE=ATTR_VALUE_CONTROL_IDENTIFICATION_LEDS_OFF CURRENT_VALUE_INDEX=1 "
              "[ATTR_VALUE_CONTROL_IDENTIFICATION_LEDS_ON ATTR_VALUE_CONTROL_IDENTIFICATION_LEDS_OFF]");
    ASSERT_EQ(controls[0].valueControls.size(), 1u);
    EXPECT_EQ(controls[0].valueControls[0].first, "ATTR_VALUE_CONTROL_IDENTIFICATION_LEDS_ON");
    EXPECT_EQ(controls[0].valueControls[0].second.size(), 2u);
}

TEST_F(BlinkDeviceHandler, WhatASubmissionHandsToTheLEDManager) {
    const std::string off = "ATTR_VALUE_CONTROL_IDENTIFICATION_LEDS_OFF";
    const std::string on = "ATTR_VALUE_CONTROL_IDENTIFICATION_LEDS_ON";
    struct Case {
        const char* what;
        std::string device;
        std::vector<NameValue> pairs;
        // The expected number from option(): 0 after switching off, 1 when no usable duration was
        // submitted, 3 for TIME1.
        int option;
        const char* count; // empty: the off option alone is looked at
        const char* messages;
    };
    const NameValue dataSet("ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_SET", kSetValue + "DATA");
    const NameValue ledsOff("ATTR_NAME_CONTROL_IDENTIFICATION_LEDS", off);
    const NameValue ledsOn("ATTR_NAME_CONTROL_IDENTIFICATION_LEDS", on);
    const char* const kChange = "NOTE STR_NOTE_DEVICE_IDENTIFICATION_LEDS_TYPE_CHANGE_WARNING;";
    // Off wins over a set in the same submission, whichever comes first. A duration that is
    // unknown or too short to hold the prefix falls back to 1, the same as none at all. Array C
    // has two data drives and a spare, hence the count of 3.
    const Case cases[] = {
        {"a set for an hour", arrays[0], {dataSet, {"ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_DURATION", kDurationValue + "TIME1"}},
         3, "4", kChange},
        {"off after the set", arrays[0], {dataSet, ledsOff}, 0, "", "NOTE STR_NOTE_DEVICE_IDENTIFICATION_LEDS_OFF;"},
        {"off before the set", arrays[2], {ledsOff, dataSet}, 0, "", "NOTE STR_NOTE_DEVICE_IDENTIFICATION_LEDS_OFF;"},
        {"an unknown suffix", arrays[0], {dataSet, {"ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_DURATION", kDurationValue + "TIME2"}},
         1, "4", kChange},
        {"a value shorter than the prefix", arrays[0],
         {dataSet, {"ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_DURATION", "TIME4"}}, 1, "4", kChange},
        // An unnamed set gathers the operation devices, as ALL does.
        {"an unnamed set", arrays[2], {ledsOn, {"ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_SET", kSetValue + "X"}}, 1, "3",
         kChange},
        {"the set ALL", arrays[2], {{"ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_SET", kSetValue + "ALL"}}, 1, "3", ""},
    };
    for (const Case& c : cases) {
        // Switches the LEDs off first, so that neither option nor count can be left over from the
        // case before.
        blink(arrays[0], {ledsOff});
        DetailsPtr result = blink(c.device, c.pairs);
        EXPECT_EQ(option(), c.option) << c.what;
        // Skipped for the two off cases, where the option alone is checked.
        if (*c.count) {
            EXPECT_EQ(identifying(), c.count) << c.what;
        }
        EXPECT_EQ(messages(result), c.messages) << c.what;
        // Kind and button follow from whether there is a message: the set ALL gives none, so its
        // result is plainly Executed and has no button.
        EXPECT_EQ(result->resultKind, *c.messages ? "ExecutedWithMessage" : "Executed") << c.what;
        EXPECT_EQ(buttons(result), *c.messages ? "STR_DISMISS/Dismiss/*;" : "") << c.what;
    }
}

TEST_F(BlinkDeviceHandler, ChosenDrivesWhoseIdsTheManagerHolds) {
    VEKSAL::OperationControls controls = controlsOf(controller);
    // The selector is the second control only while no drive blinks. This must therefore be read
    // before the first blink, after which the controller has a single on/off control.
    const Common::vector<std::string>& offered = controls[1].values;
    // Several ids travel in one value, separated by bars. The middle one is unknown to the manager
    // and is dropped, so two of the three blink.
    blink(controller, {NameValue("ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_SELECT_DRIVES",
                                 offered[0] + "|AC:0,PD:99|" + offered[5])});
    EXPECT_EQ(identifying(), "2");
    // An id the manager does not hold alone leaves no drive: the controller blinks.
    VEKSAL::SALGetOperationDetails(kBlink);
    NameValueList foreign;
    foreign.push_back(NameValue("ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_SELECT_DRIVES", "AC:0,PD:99"));
    EXPECT_EQ(submit(foreign)->resultKind, "ExecutedWithMessage");
    // The count goes from 2 to 16: with no drive left from the selection, the submission falls
    // back to the operation's own device.
    EXPECT_EQ(identifying(), "16");
}

TEST_F(BlinkDeviceHandler, DriveSetsOfAnArray) {
    VEKSAL::SALBlinkDeviceHandler handler(kBlink);
    Common::list<Common::shared_ptr<Core::Device> > found;
    // The sets are bits and can be combined; the drives found for them are gathered in one list.
    handler.GetDevicesForSet(device(arrays[2]), found, VEKSAL::SALBlinkDeviceHandler::SET_SPARE | VEKSAL::SALBlinkDeviceHandler::SET_DATA);
    ASSERT_EQ(found.size(), 3u);
    // The spare comes first, then the data drives.
    EXPECT_EQ(found.front()->getValueFor("ATTR_NAME_DRIVE_TYPE"), "ATTR_VALUE_DRIVE_TYPE_SPARE");
    // The bits tell which kinds the device holds. The controller adds unassigned drives to the two
    // kinds of array C, and a logical drive has no sets, so the result is 0.
    EXPECT_EQ(VEKSAL::SALBlinkDeviceHandler::GetAllowedDeviceSets(device(arrays[2])),
              VEKSAL::SALBlinkDeviceHandler::SET_SPARE | VEKSAL::SALBlinkDeviceHandler::SET_DATA);
    EXPECT_EQ(VEKSAL::SALBlinkDeviceHandler::GetAllowedDeviceSets(device(controller)),
              VEKSAL::SALBlinkDeviceHandler::SET_SPARE | VEKSAL::SALBlinkDeviceHandler::SET_DATA |
                  VEKSAL::SALBlinkDeviceHandler::SET_UNASSIGNED);
    EXPECT_EQ(VEKSAL::SALBlinkDeviceHandler::GetAllowedDeviceSets(device(drives[0])), 0u);
}

} // namespace
