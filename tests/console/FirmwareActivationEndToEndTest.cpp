// Runs vekcli-sim on the readiness of controllers for an online firmware
// activation: the verdict comes from the controller's own validate answer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kActivation = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/firmware-activation.json";
const std::string kVerdict = "Configuration Allows Online Firmware Activation: ";

class FirmwareActivation : public Console {};

} // namespace

TEST_F(FirmwareActivation, ReadinessIsTheControllersValidateAnswer) {
    expectRuns({
        {{"ctrl", "slot=1", "show", "ofaready"}, kVerdict + "True\n", 0},
        {{"ctrl", "slot=2", "show", "ofaready"},
         kVerdict + "False; Online Firmware Activation is not enabled on this firmware, Current logical configuration "
                    "is not supported, Online Firmware Activation already in progress, Firmware header is invalid\n",
         0},
        {{"ctrl", "slot=3", "show", "ofaready"}, kVerdict + "False; Required driver is not loaded\n", 0},
    }, kActivation);
}
