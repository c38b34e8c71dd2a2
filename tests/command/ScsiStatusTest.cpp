/*
 * Checks how the outcome of a command is turned into a text. A command that was not delivered is
 * described by its low-level status; a delivered one is looked up by command status, SCSI status,
 * sense key and the two sense codes, and the first matching row wins. The rows are shared by the
 * whole process, so a test that adds some also takes them away again, and the table sizes are
 * compared at the end to prove it.
 */
#include <gtest/gtest.h>

#include <string>

#include "command/SCSIStatus.h"

namespace {

// Sets the outcome fields the way a command run does.
class Outcome : public SCSIStatus {
public:
    // Leaves the delivered flag as ResetStatus sets it; the sense values default to 0 for outcomes
    // without sense data.
    static Outcome Delivered(std::uint16_t command, std::uint8_t scsi, std::uint8_t key = 0, std::uint8_t asc = 0,
                             std::uint8_t ascq = 0) {
        Outcome o;
        o.ResetStatus();
        o.m_commandStatus = command;
        o.m_scsiStatus = scsi;
        o.m_senseKey = key;
        o.m_asc = asc;
        o.m_ascq = ascq;
        return o;
    }
    // Sets no command or SCSI status, as a command that never arrived has none.
    static Outcome TransportFailed(std::int32_t lowLevel) {
        Outcome o;
        o.ResetStatus();
        o.bCommandDelivered = false;
        o.m_lowLevelStatus = lowLevel;
        return o;
    }
    void SetSenseKeySpecific(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
        m_senseKeySpecific[0] = a;
        m_senseKeySpecific[1] = b;
        m_senseKeySpecific[2] = c;
    }
};

// Returns a std::string so that the checks compare characters and not pointers.
std::string describe(const SCSIStatus& s) {
    return s.statusDescription();
}

} // namespace

TEST(SCSIStatus, DefaultTablesDescribeOutcomes) {
    struct Case {
        Outcome outcome;
        const char* text;
        // Tells a matching row from the fallback: command statuses 4 and 9 both read as a failure,
        // but only 4 has a row of its own.
        bool described;
    } cases[] = {
        {Outcome::TransportFailed(5), "ATTR_VALUE_STATUS_COMMUNICATION_ERROR", true},
        {Outcome::TransportFailed(16), "ATTR_VALUE_STATUS_COMMUNICATION_ERROR", true},
        {Outcome::Delivered(0, 0), "ATTR_VALUE_STATUS_SUCCESS", true},
        {Outcome::Delivered(0, 2, 6, 0x29, 0), "ATTR_VALUE_STATUS_FAILURE", false},
        {Outcome::Delivered(2, 2, 5, 0x24, 0), "ATTR_VALUE_STATUS_SUCCESS", true},
        {Outcome::Delivered(3, 8, 1, 2, 3), "ATTR_VALUE_STATUS_SUCCESS", true},
        {Outcome::Delivered(4, 0), "ATTR_VALUE_STATUS_FAILURE", true},
        {Outcome::Delivered(9, 0), "ATTR_VALUE_STATUS_FAILURE", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(c.outcome), c.text);
        EXPECT_EQ(c.outcome.hasStatusDescription(), c.described) << c.text;
    }
}

TEST(SCSIStatus, ProtocolStatusAndSenseKeyInfo) {
    Outcome o = Outcome::Delivered(1, 2, 2, 4, 0x1B);
    // The first byte carries the 80h mark; the value is the other two, high byte first: 12 34
    // gives 1234h.
    o.SetSenseKeySpecific(0x80, 0x12, 0x34);
    EXPECT_EQ(o.wProtocolStatus(), 2);
    EXPECT_EQ(o.wSenseKeyInfo(), 0x1234);
}

TEST(SCSIStatus, AddedRowsGoLastAndReplaceSameKey) {
    const char* const precise = "ATTR_VALUE_STATUS_PRECISE";
    const char* const other = "ATTR_VALUE_STATUS_OTHER";
    Outcome attention = Outcome::Delivered(0, 2, 6, 0x29, 0);

    // FFFFh stands for any command status and FFh for any value of a byte field, so this row takes
    // SCSI status 2 with sense key 6, whatever the codes.
    SCSIStatus::AddStatusDescription(0xFFFF, 2, 6, 0xFF, 0xFF, precise);
    EXPECT_EQ(describe(attention), precise);
    EXPECT_TRUE(attention.hasStatusDescription());

    // A later, more general row never overrides an earlier match.
    SCSIStatus::AddStatusDescription(0xFFFF, 0xFF, 0xFF, 0xFF, 0xFF, other);
    EXPECT_EQ(describe(attention), precise);
    // No earlier row takes command status 9, so it falls through to the catch-all.
    EXPECT_EQ(describe(Outcome::Delivered(9, 0)), other);

    // Re-adding the first key moves it to the end, behind the catch-all.
    SCSIStatus::AddStatusDescription(0xFFFF, 2, 6, 0xFF, 0xFF, precise);
    EXPECT_EQ(describe(attention), other);

    // Removal names the row by the same key it was added with, wildcards included; it does not
    // remove other rows that the wildcards would match.
    SCSIStatus::RemoveStatusDescription(0xFFFF, 0xFF, 0xFF, 0xFF, 0xFF);
    EXPECT_EQ(describe(attention), precise);
    SCSIStatus::RemoveStatusDescription(0xFFFF, 2, 6, 0xFF, 0xFF);
    EXPECT_FALSE(attention.hasStatusDescription());
    // Back to the number of rows without the added ones.
    EXPECT_EQ(getStatusDescriptionList().size(), 4u);
}

TEST(SCSIStatus, CommandStatus255IsNoWildcard) {
    const char* const text = "ATTR_VALUE_STATUS_255";
    // 255 is 00FFh in a 16-bit field, which differs from the wildcard FFFFh; in the byte fields
    // FFh remains a wildcard. A status of 9 must therefore not match this row.
    SCSIStatus::AddStatusDescription(255, 0xFF, 0xFF, 0xFF, 0xFF, text);
    EXPECT_EQ(describe(Outcome::Delivered(255, 2)), text);
    EXPECT_EQ(describe(Outcome::Delivered(9, 2)), "ATTR_VALUE_STATUS_FAILURE");
    SCSIStatus::RemoveStatusDescription(255, 0xFF, 0xFF, 0xFF, 0xFF);
    EXPECT_EQ(describe(Outcome::Delivered(255, 2)), "ATTR_VALUE_STATUS_FAILURE");
}

TEST(SCSIStatus, LowLevelRows) {
    const char* const busy = "ATTR_VALUE_STATUS_BUSY";
    SCSIStatus::AddStatusDescription(16, busy);
    EXPECT_EQ(describe(Outcome::TransportFailed(16)), busy);
    SCSIStatus::RemoveStatusDescription(16);
    EXPECT_EQ(describe(Outcome::TransportFailed(16)), "ATTR_VALUE_STATUS_COMMUNICATION_ERROR");
    SCSIStatus::RemoveStatusDescription(99);   // absent: nothing happens
    // The removal above left no row for 16, so one with the default text is put back for the tests
    // that run later in this process.
    SCSIStatus::AddStatusDescription(16, SCSIStatus::DEFAULT_COMMUNICATION_ERROR);
    EXPECT_EQ(getLowLevelStatusDescriptionList().size(), 3u);
}
