/*
 * Checks when SendIOCTL repeats a failed call, how long it waits between tries and what it leaves
 * in its error argument. The fixture installs a simulated host with one character device, and
 * Driver scripts that device's answers through a handler that counts calls and keeps the argument
 * pointer. The tests then compare the outcome with the call count and with the sleeps recorded by
 * the simulated clock.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <vector>

#include "sim/host/Host.h"
#include "system/IoctlHandler.h"

using Core::SysMod::SendIOCTL;

namespace {

// Bit 31 is set, so the casts to int below turn this negative, while Driver registers the unsigned
// long. Both forms have to lead to the same handler.
const unsigned long kRequest = 0xC0104B01ul;

class IoctlRetry : public ::testing::Test {
protected:
    void SetUp() override {
        sim.Install();
        Sim::DeviceBinding b;
        b.controller = 0;
        sim.AddCharDevice("/dev/drv0", 200, 0, b);
        fd = sim.Open("/dev/drv0", O_RDWR);
        ASSERT_NE(fd, -1);
    }
    // The driver fails `failures` times with `error`, then answers `result`.
    void Driver(unsigned long request, int failures, int error, int result = 0) {
        // The handler captures this, and its count is not reset by a new Driver call: a test that
        // scripts failures twice has to zero calls itself.
        sim.RegisterIoctl(request, [this, failures, error, result](Sim::Host&, const Sim::IoctlCall& call) {
            ++calls;
            lastArg = call.arg;
            if (calls <= failures) {
                errno = error;
                return -1;
            }
            return result;
        });
    }
    Sim::Host sim;
    int fd = -1;
    int calls = 0;
    // Starts non-null so that a null seen later proves the handler ran and stored it.
    void* lastArg = reinterpret_cast<void*>(1);
};

TEST_F(IoctlRetry, SucceedsAtOnceWithErrorCleared) {
    Driver(kRequest, 0, 0);
    int arg = 0;
    unsigned int error = 99;
    EXPECT_TRUE(SendIOCTL(fd, static_cast<int>(kRequest), &arg, error, 10));
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastArg, &arg);
    EXPECT_TRUE(sim.SimClock().Sleeps().empty());
}

TEST_F(IoctlRetry, NullArgumentIsPassedAsNone) {
    Driver(kRequest, 0, 0);
    unsigned int error = 0;
    EXPECT_TRUE(SendIOCTL(fd, static_cast<int>(kRequest), nullptr, error, 10));
    EXPECT_EQ(lastArg, nullptr);
}

TEST_F(IoctlRetry, BusyDriverRecoveringOnTheThirdTry) {
    Driver(kRequest, 2, EBUSY);
    unsigned int error = 0;
    EXPECT_TRUE(SendIOCTL(fd, static_cast<int>(kRequest), nullptr, error, 10));
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(sim.SimClock().Sleeps(), (std::vector<std::uint32_t>{1000, 2000}));
}

TEST_F(IoctlRetry, GivesUpAfterTenTriesWithTheBackOff) {
    Driver(kRequest, 100, EAGAIN);
    unsigned int error = 0;
    EXPECT_FALSE(SendIOCTL(fd, static_cast<int>(kRequest), nullptr, error, 10));
    EXPECT_EQ(error, static_cast<unsigned int>(EAGAIN));
    EXPECT_EQ(calls, 10);
    // The wait doubles from 1000 and is capped at 10000. Ten tries have nine gaps, since nothing
    // follows the last failure: 15000 for the first four plus 5 * 10000 makes 65000.
    EXPECT_EQ(sim.SimClock().Sleeps(),
              (std::vector<std::uint32_t>{1000, 2000, 4000, 8000, 10000, 10000, 10000, 10000, 10000}));
    EXPECT_EQ(sim.SimClock().SleptMilliseconds(), 65000u);
}

TEST_F(IoctlRetry, OneOrZeroTriesNeverSleep) {
    // A limit of 0 still makes one call, just as 1 does.
    for (unsigned int tries : {0u, 1u}) {
        calls = 0;
        Driver(kRequest, 100, EBUSY);
        unsigned int error = 0;
        EXPECT_FALSE(SendIOCTL(fd, static_cast<int>(kRequest), nullptr, error, tries));
        EXPECT_EQ(error, static_cast<unsigned int>(EBUSY));
        EXPECT_EQ(calls, 1);
    }
    EXPECT_TRUE(sim.SimClock().Sleeps().empty());
}

TEST_F(IoctlRetry, OtherErrorsAreNotRetried) {
    Driver(kRequest, 100, ENOTTY);
    unsigned int error = 0;
    EXPECT_FALSE(SendIOCTL(fd, static_cast<int>(kRequest), nullptr, error, 10));
    EXPECT_EQ(error, static_cast<unsigned int>(ENOTTY));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sim.SimClock().Sleeps().empty());

    EXPECT_FALSE(SendIOCTL(-1, static_cast<int>(kRequest), nullptr, error, 10));
    EXPECT_EQ(error, static_cast<unsigned int>(EBADF));
}

TEST_F(IoctlRetry, NvmeAdminResultCarriesTheCompletionStatus) {
    const unsigned long nvme = Core::SysMod::NVME_ADMIN_IOCTL;
    unsigned int error = 0;
    // Of the result 0x4002 only the 2 is reported as the error; bit 14 is dropped. In 0x400 bit 10
    // is dropped as well, which leaves 0 and so success.
    Driver(nvme, 0, 0, 0x4002);
    EXPECT_FALSE(SendIOCTL(fd, static_cast<int>(nvme), nullptr, error, 10));
    EXPECT_EQ(error, 2u);
    Driver(nvme, 0, 0, 0x400);
    EXPECT_TRUE(SendIOCTL(fd, static_cast<int>(nvme), nullptr, error, 10));
    EXPECT_EQ(error, 0u);
    // Any other request ignores a positive result.
    Driver(kRequest, 0, 0, 5);
    EXPECT_TRUE(SendIOCTL(fd, static_cast<int>(kRequest), nullptr, error, 10));
}

} // namespace
