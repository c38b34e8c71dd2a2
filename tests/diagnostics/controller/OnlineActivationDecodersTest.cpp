// The online firmware activation decoders: the status in its generic form,
// the validation response's failure reasons by position, their frames, and
// refused senses.

#include <gtest/gtest.h>

#include "tests/diagnostics/controller/StatusDecoderFixture.h"

namespace {

using DiagnosticReads::Lines;

// Checks what two decoders append for opcode D4h on the simulated controller: the activation
// status and the validation response. A test edits the scenario through change, decodes through
// status or validate, and compares the printed lines. Each decode clears the command history
// first, so sent reports only the frames of the latest one. Because reasons runs a validate decode
// of its own, it replaces that history too.
class OnlineActivationDecoders : public DiagnosticReads::StatusDecoders {
protected:
    Lines validate() {
        return decode([&](Operations::DiagnosticNode parent) { reader.GetOFAValidateInfo(*controller, parent); });
    }
    Lines status() {
        return decode([&](Operations::DiagnosticNode parent) { reader.GetOFAData(*controller, parent); });
    }
    // Keeps the text behind the first comma of each bit line, so the closing parenthesis stays in
    // the result: "...,X) VALUE=7" becomes "X) VALUE=7". The member's own line does not begin with
    // BIT_POSITION and is skipped.
    std::vector<std::string> reasons() {
        std::vector<std::string> out;
        for (const std::string& line : DiagnosticReads::memberLines(validate(), "bFailureReason"))
            if (line.find("BIT_POSITION") == 0)
                out.push_back(line.substr(line.find(",") + 1));
        return out;
    }
};

TEST_F(OnlineActivationDecoders, StatusInItsGenericFormUnswapped) {
    EXPECT_EQ(Lines({"STRUCTURE NAME=OFA_INITIATE_STATUS_DATA SIZE=16",
                     "  MEMBER NAME=bCurrentStatus OFFSET=0 SIZE=1 TYPE=BYTE VALUE=0x02",
                     "  MEMBER NAME=bPercentComplete OFFSET=1 SIZE=1 TYPE=BYTE VALUE=0x28",
                     "  MEMBER NAME=wDelayTimeSet OFFSET=2 SIZE=2 TYPE=WORD VALUE=0x003C",
                     "  MEMBER NAME=wDelayTimeRemaining OFFSET=4 SIZE=2 TYPE=WORD VALUE=0x000F",
                     "  MEMBER NAME=bReserved OFFSET=6 SIZE=10 TYPE=BYTE [] VALUE=0x00 0x00 0x00 0x00 0x00 0x00 0x00 "
                     "0x00 0x00 0x00"}),
              status());
    // Byte 5 is 3 here and 1 for the validation, which shares the opcode in byte 6. Bytes 7 and 8
    // hold the length, high byte first: 16, the size of the structure.
    EXPECT_EQ((std::vector<std::vector<std::uint8_t> >{{0x26, 0, 0, 0, 0, 3, 0xD4, 0, 16, 0}}), sent(0xD4));
}

TEST_F(OnlineActivationDecoders, FailureReasonsByPosition) {
    const Lines lines = validate();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("STRUCTURE NAME=OFA_RESPONSE_DATA SIZE=16", lines[0]);
    // Positions count on through the bytes, lowest bit first: 0x01 sets bit 0 of byte 0, and 0x20
    // sets bit 5 of byte 1, which is 8 + 5 = 13.
    EXPECT_EQ(Lines({"  MEMBER NAME=bFailureReason OFFSET=1 SIZE=8 TYPE=BYTE [] VALUE=0x01 0x20 0x00 0x00 0x00 0x00 "
                     "0x00 0x00",
                     "    BIT_POSITION META_VALUE=(OFA_VALIDATE_FAILURE_REASON,"
                     "ATTR_VALUE_OFA_VALIDATE_FAILURE_REASON_NOT_ENABLED) VALUE=0",
                     "    BIT_POSITION META_VALUE=(OFA_VALIDATE_FAILURE_REASON,"
                     "ATTR_VALUE_OFA_VALIDATE_FAILURE_REASON_INVALID_HEADER) VALUE=13"}),
              Lines(lines.begin() + 2, lines.begin() + 5));
    EXPECT_EQ((std::vector<std::vector<std::uint8_t> >{{0x26, 0, 0, 0, 0, 1, 0xD4, 0, 0x10, 0}}), sent(0xD4));

    // 0x2081 is 0x2000 + 0x80 + 0x01, so bits 13, 7 and 0; entries come in ascending order.
    const struct {
        std::uint16_t flags;
        std::vector<std::string> reasons;
    } cases[] = {
        {0x2081,
         {"ATTR_VALUE_OFA_VALIDATE_FAILURE_REASON_NOT_ENABLED) VALUE=0",
          "ATTR_VALUE_OFA_VALIDATE_FAILURE_REASON_COMPONENT_REQUIRES_REBOOT) VALUE=7",
          "ATTR_VALUE_OFA_VALIDATE_FAILURE_REASON_INVALID_HEADER) VALUE=13"}},
        // Positions 14 and 15 are not named.
        {0xC000, {}},
    };
    for (const auto& c : cases) {
        change([&](Sim::Controller& controller) { controller.ofaValidateFlags = c.flags; });
        EXPECT_EQ(c.reasons, reasons()) << c.flags;
    }
    // 0x3FFF sets bits 0 to 13, one for each named position, hence 14 entries.
    change([](Sim::Controller& controller) { controller.ofaValidateFlags = 0x3FFF; });
    const std::vector<std::string> all = reasons();
    ASSERT_EQ(14u, all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_NE(std::string::npos, all[i].find(") VALUE=" + std::to_string(i))) << all[i];
}

TEST_F(OnlineActivationDecoders, RefusedSensesLeaveOnlyTheirBlocks) {
    // One refused opcode fails both senses, as they differ only in byte 5.
    change([](Sim::Controller& c) { c.failingReads = {0xD4}; });
    EXPECT_EQ(DiagnosticReads::checkConditionBlock("OFA_RESPONSE_DATA"), validate());
    EXPECT_EQ(DiagnosticReads::checkConditionBlock("OFA_INITIATE_STATUS_DATA"), status());
}

} // namespace
