// The out-of-band messaging interface decoder: the active and pending
// interfaces named, their I2C configuration fields in the layout of each
// interface, codes outside the tables, the frame and a refused sense.

#include <gtest/gtest.h>

#include "tests/diagnostics/controller/StatusDecoderFixture.h"

namespace {

using DiagnosticReads::Lines;

// Checks how the messaging interface page is decoded, where an interface code decides how the
// configuration byte that goes with it is split into fields. The tests either take the scenario's
// own page or replace its bytes through interfaceBytes, then decode through oob. The printed lines
// pass through decodedMember, which cuts them down to the meaning and the field entries, so
// expectations can leave out offsets and raw values.
class OutOfBandInterfaceDecoder : public DiagnosticReads::StatusDecoders {
protected:
    Lines oob() {
        return decode([&](Operations::DiagnosticNode parent) { reader.GetOOBMessagingInterface(*controller, parent); });
    }
    // Takes two hex digits per byte, the active interface code first and its configuration second:
    // "0107" is code 01 with configuration 07. The pending code reads as zero after such a
    // two-byte string.
    void interfaceBytes(const std::string& hex) {
        change([&](Sim::Controller& c) { c.outOfBand->messageInterface = hex; });
    }
    // The member's meaning and its field entries, "ATTR_VALUE_I2C_CONFIG_" dropped.
    static Lines decodedMember(const Lines& lines, const std::string& name) {
        // An absent member gives an empty list, while a member without a meaning gives one empty
        // string. Expectations of Lines({""}) therefore also require the member to be present.
        Lines out;
        const std::string prefix = "ATTR_VALUE_I2C_CONFIG_";
        for (std::string line : DiagnosticReads::memberLines(lines, name)) {
            const std::size_t at = line.find(prefix);
            if (at != std::string::npos)
                line.erase(at, prefix.size());
            const std::size_t meaning = line.find("META_VALUE=");
            // An empty out marks the member's own line, which is cut to the text from META_VALUE=
            // through the next closing parenthesis. Later lines are field entries and get two
            // blanks in front.
            if (out.empty())
                line = meaning == std::string::npos ? "" : line.substr(meaning, line.find(')', meaning) - meaning + 1);
            else
                line = "  " + line;
            out.push_back(line);
        }
        return out;
    }
};

TEST_F(OutOfBandInterfaceDecoder, ActivePbsiAndPendingMctp) {
    const Lines lines = oob();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("STRUCTURE NAME=OOB_MESSAGE_INTERFACE SIZE=256", lines[0]);
    EXPECT_EQ(Lines({"META_VALUE=(OOB_ACTIVE_MESSAGING_INTERFACE,ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_PBSI)"}),
              decodedMember(lines, "bActiveInterface"));
    // In this layout bits 0 to 2 form one number and bit 3 is a flag: a speed code of 3 with the
    // flag set makes the low four bits 1011.
    EXPECT_EQ(Lines({"", "  BIT_POSITION BIT_VALUE=3 META_VALUE=(I2C_CONFIG,CLOCK_SPEED_400KHZ) VALUE=0-2",
                     "  BIT_POSITION BIT_VALUE=1 META_VALUE=(I2C_CONFIG,CLOCK_STRETCHING_ENABLED) VALUE=3"}),
              decodedMember(lines, "bActiveI2CConfig"));
    EXPECT_EQ(Lines({"META_VALUE=(OOB_PENDING_MESSAGING_INTERFACE,ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_MCTP)"}),
              decodedMember(lines, "bPendingInterface"));
    // The other layout has a two-bit number and three flags: 2 + 4 + 8 + 16 gives 0x1E in the low
    // five bits. Bit 3 now stands for static EIDs instead of clock stretching, so the same byte
    // reads differently under each interface.
    EXPECT_EQ(Lines({"", "  BIT_POSITION BIT_VALUE=2 META_VALUE=(I2C_CONFIG,SMBUS_DEVICE_TYPE_ARP) VALUE=0-1",
                     "  BIT_POSITION BIT_VALUE=1 META_VALUE=(I2C_CONFIG,VDM_DISCOVERY_NOTIFY_TRUE) VALUE=2",
                     "  BIT_POSITION BIT_VALUE=1 META_VALUE=(I2C_CONFIG,USE_STATIC_EIDS_TRUE) VALUE=3",
                     "  BIT_POSITION BIT_VALUE=1 META_VALUE=(I2C_CONFIG,SMBUS_CHANNEL_ENABLED_TRUE) VALUE=4"}),
              decodedMember(lines, "bPendingI2CConfig"));
    EXPECT_EQ(Lines({""}), decodedMember(lines, "bActiveI2CSlaveAddr")) << "slave addresses stay generic";
    // Bytes 7 and 8 ask for 0x0100 = 256 bytes, the whole structure.
    EXPECT_EQ((std::vector<std::vector<std::uint8_t> >{{0x26, 0, 0, 0x06, 0, 0, 0x80, 0x01, 0x00, 0}}), sent(0x80));
}

TEST_F(OutOfBandInterfaceDecoder, ConfigurationLayouts) {
    // F0 has only its upper four bits set, and these yield no entry under PBSI. 07 and 03 fill the
    // number field with a code outside its table, which prints Invalid while the flags are still
    // decoded. FF as interface names the disabled state and prints no fields although every
    // configuration bit is set. Codes 00 and 03 are unknown, so 0B, which would be valid under
    // PBSI, is not split either.
    const struct {
        const char* bytes;   // active interface and configuration
        std::string meaning;
        Lines fields;
    } cases[] = {
        {"01F0", "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_PBSI",
         {"  BIT_POSITION BIT_VALUE=0 META_VALUE=(I2C_CONFIG,CLOCK_SPEED_DISABLED) VALUE=0-2",
          "  BIT_POSITION BIT_VALUE=0 META_VALUE=(I2C_CONFIG,CLOCK_STRETCHING_DISABLED) VALUE=3"}},
        {"0107", "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_PBSI",
         {"  BIT_POSITION BIT_VALUE=7 META_VALUE=(I2C_CONFIG,Invalid) VALUE=0-2",
          "  BIT_POSITION BIT_VALUE=0 META_VALUE=(I2C_CONFIG,CLOCK_STRETCHING_DISABLED) VALUE=3"}},
        {"0203", "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_MCTP",
         {"  BIT_POSITION BIT_VALUE=3 META_VALUE=(I2C_CONFIG,Invalid) VALUE=0-1",
          "  BIT_POSITION BIT_VALUE=0 META_VALUE=(I2C_CONFIG,VDM_DISCOVERY_NOTIFY_FALSE) VALUE=2",
          "  BIT_POSITION BIT_VALUE=0 META_VALUE=(I2C_CONFIG,USE_STATIC_EIDS_FALSE) VALUE=3",
          "  BIT_POSITION BIT_VALUE=0 META_VALUE=(I2C_CONFIG,SMBUS_CHANNEL_ENABLED_FALSE) VALUE=4"}},
        {"FFFF", "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_DISABLE", {}},
        {"000B", "Invalid", {}},
        {"030B", "Invalid", {}},
    };
    for (const auto& c : cases) {
        interfaceBytes(c.bytes);
        const Lines lines = oob();
        EXPECT_EQ(Lines({"META_VALUE=(OOB_ACTIVE_MESSAGING_INTERFACE," + c.meaning + ")"}),
                  decodedMember(lines, "bActiveInterface"))
            << c.bytes;
        // The leading empty string stands for the configuration member itself, which carries no
        // meaning of its own.
        Lines expected({""});
        expected.insert(expected.end(), c.fields.begin(), c.fields.end());
        EXPECT_EQ(expected, decodedMember(lines, "bActiveI2CConfig")) << c.bytes;
        EXPECT_EQ(Lines({"META_VALUE=(OOB_PENDING_MESSAGING_INTERFACE,Invalid)"}), decodedMember(lines, "bPendingInterface"))
            << "a zero pending code";
    }
}

TEST_F(OutOfBandInterfaceDecoder, ARefusedSenseLeavesOnlyItsBlock) {
    // The refused read must leave the error statuses alone, with no member decoded from a page
    // that never arrived.
    change([](Sim::Controller& c) { c.failingReads = {0x80}; });
    EXPECT_EQ(DiagnosticReads::checkConditionBlock("OOB_MESSAGE_INTERFACE"), oob());
}

} // namespace
