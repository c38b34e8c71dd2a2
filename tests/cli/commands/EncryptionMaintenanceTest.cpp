// The number tests of the encryption maintenance commands: the retry count
// that would switch Key Manager Authentication off, however it is written.

#include <gtest/gtest.h>

#include "cli/commands/StorageCLI.h"

namespace {

TEST(EncryptionMaintenance, ZeroRetryCountInEveryWriting) {
    const struct {
        const char* text;
        bool zero;
    } cases[] = {
        {"0", true}, {"00", true}, {"+0", true}, {"000", true}, {"", false}, {"+", false},
        {"1", false}, {"10", false}, {"01", false}, {"-0", false}, {"0x0", false}, {" 0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StorageCLI::isZeroNumber(c.text), c.zero) << '"' << c.text << '"';
}

} // namespace
