// The power mode decoder: the mode, warning and threshold bits under their
// labels, the cold-boot selector, both senses' frames, and failures.

#include <gtest/gtest.h>

#include "tests/diagnostics/controller/StatusDecoderFixture.h"

namespace {

using DiagnosticReads::Lines;

// Checks a decoder that sends two senses of opcode EEh and appends one structure for each, the
// power mode first and the default mode second. The scenario's four mode words are set through
// words, and set bits are compared as printed entries. Every call of power or bits is a full
// decode that clears the command history, so a test that looks at frames must do so right after
// the decode it means.
class PowerModeDecoder : public DiagnosticReads::StatusDecoders {
protected:
    Lines power() {
        return decode([&](Operations::DiagnosticNode parent) { reader.GetPowerModeData(bmic(), parent); });
    }
    // The bit entries under the member.
    Lines bits(const std::string& member) {
        // The first line is the member's own and is dropped. The check for an empty list is needed
        // because begin() + 1 would be invalid there; a missing member thus gives the same empty
        // result as one with no named bit set.
        Lines found = DiagnosticReads::memberLines(power(), member);
        return found.empty() ? found : Lines(found.begin() + 1, found.end());
    }
    // Sets just these four words; the default mode and the selected survival mode keep the
    // scenario's values.
    void words(std::uint32_t operational, std::uint32_t configured, std::uint32_t warnings, std::uint32_t thresholds) {
        change([&](Sim::Controller& c) {
            c.power->operational = operational;
            c.power->configured = configured;
            c.power->warnings = warnings;
            c.power->thresholds = thresholds;
        });
    }
};

TEST_F(PowerModeDecoder, BothStructuresWithTheirBitsUnderTheLabels) {
    // The warning map 0x72 has bits 1, 4, 5 and 6 set. Bit 6 prints no entry of its own but turns
    // the reboot texts of bits 4 and 5 into their cold-boot form. The size of 17 is four double
    // words plus the one selector byte, and thresholds of 5 are bits 0 and 2.
    EXPECT_EQ(Lines({"STRUCTURE NAME=GET_POWER_MODE SIZE=17",
                     "  MEMBER NAME=dwPowerModeOperational OFFSET=0 SIZE=4 TYPE=DWORD VALUE=0x00000001",
                     "    BIT_POSITION META_VALUE=(Pending Power Mode,ATTR_VALUE_POWER_MODE_LOW) VALUE=0",
                     "  MEMBER NAME=dwPowerModeConfigured OFFSET=4 SIZE=4 TYPE=DWORD VALUE=0x00000004",
                     "    BIT_POSITION META_VALUE=(Current Power Mode,ATTR_VALUE_POWER_MODE_PERFORMANT) VALUE=2",
                     "  MEMBER NAME=dwWarningMap OFFSET=8 SIZE=4 TYPE=DWORD VALUE=0x00000072",
                     "    BIT_POSITION META_VALUE=(Power Mode Warning Map,ATTR_VALUE_POWER_MODE_WARNING_TEMPERATURE_TRUE) "
                     "STATUS=ATTR_VALUE_STATUS_WARNING VALUE=1",
                     "    BIT_POSITION META_VALUE=(Power Mode Warning "
                     "Map,ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_POWER_SAVINGS) VALUE=4",
                     "    BIT_POSITION META_VALUE=(Power Mode Warning "
                     "Map,ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_PERFORMANCE) VALUE=5",
                     "  MEMBER NAME=dwSurvivalModeThresholds OFFSET=12 SIZE=4 TYPE=DWORD VALUE=0x00000005",
                     "    BIT_POSITION META_VALUE=(Survival Mode Thresholds,sThresholdsEnabled) VALUE=0",
                     "    BIT_POSITION META_VALUE=(Survival Mode Thresholds,sCriticalThresholdEnabled) VALUE=2",
                     "  MEMBER NAME=bSelectedSurvivalMode OFFSET=16 SIZE=1 TYPE=BYTE VALUE=0x00",
                     "STRUCTURE NAME=GET_DEFAULT_POWER_MODE SIZE=1",
                     "  MEMBER NAME=bDefaultPowerMode OFFSET=0 SIZE=1 TYPE=BYTE VALUE=0x02",
                     "    BIT_POSITION META_VALUE=(Default Power Mode,ATTR_VALUE_POWER_MODE_LOW_AUTOMATED) VALUE=1"}),
              power());
}

TEST_F(PowerModeDecoder, WarningMapAndModeWords) {
    // 0x41 is bit 0 with the cold-boot selector in bit 6, so the cold text appears at position 0.
    // 0x40 is the selector alone and prints nothing. 0x3F sets bits 0 to 5 without it, which gives
    // the plain reboot texts at 0, 4 and 5. In the mode word, 3 names two modes at once, while
    // 0xF8 sets only bits 3 to 7, which have no names.
    const struct {
        std::uint32_t configured;
        std::uint32_t warnings;
        Lines modeBits;
        Lines warningBits;
    } cases[] = {
        {3, 0x41, {"BIT_POSITION META_VALUE=(Current Power Mode,ATTR_VALUE_POWER_MODE_LOW) VALUE=0",
                   "BIT_POSITION META_VALUE=(Current Power Mode,ATTR_VALUE_POWER_MODE_LOW_AUTOMATED) VALUE=1"},
         {"BIT_POSITION META_VALUE=(Power Mode Warning Map,ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_NO_REASON) "
          "VALUE=0"}},
        {0, 0x40, {}, {}},
        {0xF8, 0x3F, {},
         {"BIT_POSITION META_VALUE=(Power Mode Warning Map,ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_NO_REASON) VALUE=0",
          "BIT_POSITION META_VALUE=(Power Mode Warning Map,ATTR_VALUE_POWER_MODE_WARNING_TEMPERATURE_TRUE) "
          "STATUS=ATTR_VALUE_STATUS_WARNING VALUE=1",
          "BIT_POSITION META_VALUE=(Power Mode Warning Map,ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_TRUE) VALUE=2",
          "BIT_POSITION META_VALUE=(Power Mode Warning Map,ATTR_VALUE_POWER_MODE_WARNING_CHANGED_DRIVE_TRUE) VALUE=3",
          "BIT_POSITION META_VALUE=(Power Mode Warning Map,ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_POWER_SAVINGS) "
          "VALUE=4",
          "BIT_POSITION META_VALUE=(Power Mode Warning Map,ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_PERFORMANCE) "
          "VALUE=5"}},
    };
    for (const auto& c : cases) {
        words(0, c.configured, c.warnings, 0);
        EXPECT_EQ(c.modeBits, bits("dwPowerModeConfigured")) << c.configured;
        EXPECT_EQ(c.warningBits, bits("dwWarningMap")) << c.warnings;
        // Both words were set to 0 above, so neither may show an entry whatever the other two
        // hold.
        EXPECT_EQ(Lines(), bits("dwPowerModeOperational"));
        EXPECT_EQ(Lines(), bits("dwSurvivalModeThresholds"));
    }
}

// Both function codes share the size cached for opcode EEh: the default
// mode goes out with the 17 bytes the power mode read cached before it.
TEST_F(PowerModeDecoder, FramesCarryTheFunctionCodeAndTheOpcodesCachedLength) {
    // One decode sends both frames, and the comparison fixes their order as well: function code 1
    // in byte 5 goes before 3.
    power();
    EXPECT_EQ((std::vector<std::vector<std::uint8_t> >{{0x26, 0, 0, 0, 0, 1, 0xEE, 0, 17, 0},
                                                        {0x26, 0, 0, 0, 0, 3, 0xEE, 0, 17, 0}}),
              sent(0xEE));
}

TEST_F(PowerModeDecoder, BothSensesRefusedLeaveTwoBlocks) {
    change([](Sim::Controller& c) { c.failingReads = {0xEE}; });
    // The expected text is two complete blocks in the order of the senses, since each refusal is
    // reported under its own structure name.
    Lines expected = DiagnosticReads::checkConditionBlock("GET_POWER_MODE");
    const Lines second = DiagnosticReads::checkConditionBlock("GET_DEFAULT_POWER_MODE");
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(expected, power());
    // Exactly two frames also means that neither refused sense is sent again.
    EXPECT_EQ(2u, sent(0xEE).size()) << "the default mode is read after the refused power mode";
}

} // namespace
