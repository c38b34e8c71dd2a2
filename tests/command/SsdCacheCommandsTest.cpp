#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "command/BMICDevice.h"
#include "command/SSDCacheCommands.h"
#include "tests/command/CommandSimFixture.h"

using namespace CommandTest;

namespace {

class SSDCacheCommandTest : public SimController {
protected:
    ConcreteBMICDevice device{controller, 64, 128};
};

} // namespace

// Each command is a 512-byte controller write C0h: unit 1 (low byte), the
// sub-command in the address's upper half and the cache drive in its lower.
TEST_F(SSDCacheCommandTest, FramesCarrySubCommandAndCacheDrive) {
    SetSSDCacheDestroy::Payload payload;
    std::memset(&payload, 0x5A, sizeof payload);
    struct Case {
        BmicCommand* command;
        std::vector<std::uint8_t> cdb;
    };
    SetSSDCacheConfigCreate create(payload, 0x0102);
    SetSSDCacheChangeParameters change(payload, 7);
    SetSSDCacheDestroy destroy(2, 0x0304);
    Case cases[] = {
        {&create, {0x27, 1, 0x00, 0x01, 0x01, 0x02, 0xC0, 0x02, 0x00, 0}},
        {&change, {0x27, 1, 0x00, 0x05, 0x00, 0x07, 0xC0, 0x02, 0x00, 0}},
        {&destroy, {0x27, 1, 0x00, 0x02, 0x03, 0x04, 0xC0, 0x02, 0x00, 0}},
    };
    for (const Case& c : cases) {
        (*c.command)(device);
        ASSERT_GE(Sent(), 1u);
        EXPECT_EQ(Last().cdb, c.cdb);
    }
    EXPECT_EQ(create.SubCommand(), 1u);
    EXPECT_EQ(destroy.CacheLUN(), 0x0304);
    EXPECT_EQ(SetSSDCacheConfigCreate::CACHING_ALGORITHM_SIMPLE, 4);
}
