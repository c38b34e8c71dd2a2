#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <string>

#include "sim/Host.h"
#include "system/InterfaceSysModCommand.h"

namespace {

TEST(SimControllerReset, DriverNodesRecordKindsOneToThree) {
    Sim::Scenario scenario;
    std::string error;
    ASSERT_TRUE(Sim::Scenario::Load(std::string(VEK_SOURCE_DIR_FOR_SIM) + "/sim/scenarios/default.json", scenario,
                                    error))
        << error;
    Sim::Host host(scenario);
    host.Install();
    const int fd = host.Open("/dev/qrdv1", O_RDWR);
    ASSERT_GE(fd, 0);
    struct Row {
        std::uint8_t kind;
        int result;
        int error;
    };
    const Row rows[] = {{1, 0, 0}, {0, -1, EINVAL}, {3, 0, 0}, {4, -1, EINVAL}, {2, 0, 0}};
    for (const Row& r : rows) {
        std::uint8_t kind = r.kind;
        errno = 0;
        EXPECT_EQ(host.Ioctl(fd, Core::SysMod::CONTROLLER_RESET_IOCTL, &kind), r.result) << int(r.kind);
        EXPECT_EQ(errno, r.error) << int(r.kind);
    }
    ASSERT_EQ(host.Resets().size(), 3u);
    const std::uint8_t kinds[] = {1, 3, 2};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(host.Resets()[i].controller, 1);
        EXPECT_EQ(host.Resets()[i].kind, kinds[i]);
    }
    std::uint8_t kind = 1;
    const int null = host.Open("/dev/null", O_RDWR);
    EXPECT_EQ(host.Ioctl(null, Core::SysMod::CONTROLLER_RESET_IOCTL, &kind), -1);
    EXPECT_EQ(errno, ENOTTY);
    EXPECT_EQ(host.Resets().size(), 3u);
}

} // namespace
