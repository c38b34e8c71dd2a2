// Runs vekcli-sim on the special show views: the creating controller of
// each drive, manufacturing data, firmware activation readiness and erase
// patterns, with their refusals, and compares the output byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kSpecial = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/special-show.json";

std::string errorBlock(const std::string& message) { return "\nError: " + message + "\n\n"; }

std::string leftover(const std::string& line, const std::string& parameter) {
    return "\nCommand Line Entered: \n   " + line + "\n" + errorBlock("\"" + parameter + "\"  See help for usage.");
}

const std::string kPatterns =
    "Available options are:\n   overwrite\n   block\n   crypto\n   random_random_zero\n   random_zero\n   zero\n";

typedef RunCase Case;

class SpecialShow : public Console {
protected:
    void expect(const std::vector<Case>& cases) { expectRuns(cases, kSpecial); }
};

} // namespace

// Drives moved in from another controller show its serial; a controller
// whose drives carry no record prints its heading alone.
TEST_F(SpecialShow, CreatingControllerOfEachDrive) {
    expect({
        {{"ctrl", "all", "show", "pdctrlinfo"},
         "Dravin in Slot 1 Controller Serial Number: VK8I00SP1C01\n"
         "   physicaldrive 1I:1:1 Creating Controller Serial Number: VK8I00SP1C01\n"
         "   physicaldrive 1I:1:2 Creating Controller Serial Number: VK4I00OLD999\n\n"
         "Dravin in Slot 3 Controller Serial Number: VK16E0SP3C03\n\n",
         0},
        {{"ctrl", "slot=1", "show", "pdctrlinfo", "detail"},
         leftover("controller slot=\"1\" show pdctrlinfo detail", "detail"), 1},
        {{"ctrl", "slot=1", "ld", "1", "show", "pdctrlinfo"},
         errorBlock("The specified target must be a controller."), 1},
    });
}

// Each field is its own line: the NUL padding of a field does not swallow
// its line end.
TEST_F(SpecialShow, ManufacturingDataAfterTheControllerViewPaddingDoesNotRunLinesTogether) {
    expect({
        {{"ctrl", "slot=1", "show", "manufacturingdata"},
         "\nDravin in Slot 1                          (sn: VK8I00SP1C01  )\n"
         "   Serial Number: PBKSP1C01\n"
         "   WWID: 0123456789ABCDEF\n"
         "   Spare Part Number: SP-8I-001\n"
         "   Board Revision: 3\n"
         "   Wellness Log: WL0\n"
         "   Part Number: PN-8I-100\n\n",
         0},
        {{"ctrl", "slot=1", "show", "manufacturingdata", "raid=5"},
         leftover("controller slot=\"1\" show manufacturingdata raid=\"5\"", "raid"), 1},
    });
}

// A controller whose firmware does not support activation gets that
// verdict without the validate being sent.
TEST_F(SpecialShow, ActivationReadiness) {
    expect({
        {{"ctrl", "slot=1", "show", "ofaready"},
         "Validated Firmware Version: 2.10\n"
         "Configuration Allows Online Firmware Activation: False; Firmware does not support Online Firmware "
         "Activation\n",
         0},
        {{"ctrl", "slot=1", "show", "ofaready=1"}, errorBlock("Invalid parameters. ofaready "), 1},
    });
}

TEST_F(SpecialShow, ErasePatternListsAndRefusals) {
    expect({
        {{"ctrl", "slot=1", "pd", "all", "show", "erasepattern=?"}, kPatterns, 0},
        {{"ctrl", "slot=1", "pd", "all", "show", "erasepattern=wipe"},
         errorBlock("Invalid parameters. erasepattern ") + kPatterns, 1},
        {{"ctrl", "slot=1", "pd", "all", "show", "erasepattern=zero", "unrestricted=?"},
         "Available options are:\n   on\n   off\n", 0},
        {{"ctrl", "slot=1", "pd", "all", "show", "erasepattern=zero"},
         errorBlock("The specified device does not have any supported physical drives."), 1},
    });
}
