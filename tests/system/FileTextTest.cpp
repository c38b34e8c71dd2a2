#include <gtest/gtest.h>

#include <string>

#include "sim/host/Host.h"
#include "system/EsxiDiscovery.h"
#include "system/SysModUtils.h"

namespace D = Interface::SysMod::Discovery;

namespace {

TEST(Grep, LoadsEveryLineWithANewlineAndCutsAtNul) {
    Sim::Host sim;
    sim.Install();
    struct Case {
        const char* name;
        std::string contents;
        std::string text;
    } cases[] = {
        {"last line without newline", "a\nb", "a\nb\n"},
        {"empty line in the middle", "a\n\nb\n", "a\n\nb\n"},
        {"empty file", "", ""},
        {"NUL inside a line", std::string("ab\0cd\nef\n", 9), "ab\nef\n"},
    };
    for (const Case& c : cases) {
        sim.AddFile("/proc/driver/qrdv/qrdv0", c.contents);
        EXPECT_EQ(Core::SysMod::Grep("/proc/driver/qrdv/qrdv0").text, c.text) << c.name;
    }
    EXPECT_EQ(Core::SysMod::Grep("/proc/driver/qrdv/missing").text, "");
}

TEST(StorageVolumes, AnNvmeDeviceIsItsOwnVolume) {
    std::string device[28];
    device[3] = "vmhba64";
    device[16] = "vmhba64";
    device[23] = "NVME_DEVICE";
    std::string handle = Core::SysMod::toDeviceInfo(device);

    Common::list<std::string> volumes;
    EXPECT_EQ(D::DiscoverStorageVolumes(handle, volumes), 0);
    EXPECT_EQ(D::DiscoverStorageVolumes(handle, volumes), 0);
    ASSERT_EQ(volumes.size(), 2u);
    std::string volume[28];
    Core::SysMod::toPropertyTable(volumes.front(), volume);
    for (int i = 0; i < 28; ++i) {
        if (i == 4 || i == 16 || i == 18)
            EXPECT_EQ(volume[i], "vmhba64") << i;
        else if (i == 20)
            EXPECT_EQ(volume[i], "5");
        else if (i == 22)
            EXPECT_EQ(volume[i], "NVME");
        else
            EXPECT_EQ(volume[i], "") << i;
    }

    device[23] = "ARRAY_CONTROLLER";
    Common::list<std::string> none;
    EXPECT_EQ(D::DiscoverStorageVolumes(Core::SysMod::toDeviceInfo(device), none), 0);
    EXPECT_TRUE(none.empty());

    D::StorageVolumeInformation info;
    info.useableBlocks = 7;
    EXPECT_TRUE(D::GetStorageVolumeInformation(volumes.front(), info));
    EXPECT_EQ(info.useableBlocks, 7u);
    EXPECT_EQ(info.validityMask, 0u);
    Common::list<D::StorageExtentInfo> extents;
    EXPECT_EQ(D::DiscoverStorageExtents(volumes.front(), extents), 0);
    EXPECT_TRUE(extents.empty());
}

} // namespace
