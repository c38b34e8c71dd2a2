// The device lists the read-command cache keeps for a controller, handed to
// the iterators by copy: a list the host holds once but cannot hold again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "command/DiscoveryCache.h"
#include "command/PhysicalDeviceIterator.h"
#include "sim/emulator/ScsiTarget.h"
#include "tests/command/CissSimHost.h"
#include "tests/common/LowMemoryChild.h"

namespace D = Interface::SysMod::Discovery;

namespace {

const char* const kController = R"({"controllers": [{"serial": "CC00", "productId": "VEK RAID 8i", "transport": "ciss",
    "reportedListLength": LENGTH,
    "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 100000}],
    "arrays": [{"id": "A", "drives": ["1I:1:1"], "logicalDrives": [{"number": 1, "raid": "0", "blocks": 1000}]}]}]})";

std::string Scenario(std::uint32_t length) {
    std::string json = kController;
    json.replace(json.find("LENGTH"), 6, std::to_string(length));
    return json;
}

// The lists measure about nine (physical) and thirteen (logical) times
// their entries' bytes as handles: the lengths below give lists the child
// holds once, with room to spare, but not twice.
class CachedLists : public CissSim::Test {
public:
    static const std::uint32_t kPhysicalLength = 40u << 20;
    static const std::uint32_t kLogicalLength = 28u << 20;

    CachedLists() : CissSim::Test(CissSim::ScenarioOf(Scenario(kPhysicalLength))) {}
    void SetUp() override {
        CissSim::Test::SetUp();
        // External logical units in every entry.
        sim.Controllers().RegisterScsi(0xC2, [](Sim::Request& r, Sim::Answer& a) {
            const Sim::Command& c = r.command;
            const std::uint32_t n =
                std::min<std::uint32_t>(c.dataLength, static_cast<std::uint32_t>(Sim::CdbField(c, 6, 4)));
            std::memset(c.data, 0, n);
            for (std::uint32_t i = 0; i < 4 && i < n; ++i)
                c.data[i] = static_cast<std::uint8_t>(kLogicalLength >> (24 - 8 * i));
            for (std::uint32_t at = 8; at + 24 <= n; at += 24)
                c.data[at + 4] = 1;
            Sim::Good(a, n);
        });
        SetCommandCacheState(true);
        SetDefaultCacheFlag(true);
        InsertCacheState(handle);
    }
    int Sent(std::uint8_t opcode) {
        int n = 0;
        for (const Sim::Command& c : sim.Controllers().History())
            if (!c.cdb.empty() && c.cdb[0] == opcode)
                ++n;
        return n;
    }

    const std::string handle = CissSim::Handle("KEY-DC1", "CISS:0000000000000000", "ARRAY_CONTROLLER");
};

TEST_F(CachedLists, AListHeldOnceButNotTwiceIsNoListForEveryIteratorInsteadOfACrash) {
    SKIP_WITHOUT_ADDRESS_SPACE_CAP();
    ConcreteSCSIDevice controller(handle);
    // The first iterator fills the cache and cannot take its copy; the list
    // is dropped, so the second finds none either and nothing is asked again.
    LowMemoryChild::ExpectHolds([&] {
        PhysicalDeviceIterator first(controller);
        PhysicalDeviceIterator second(controller);
        return first.size(D::PHYSICAL_DEVICE_DRIVE) == 0 && second.size(D::PHYSICAL_DEVICE_DRIVE) == 0 &&
               Sent(0xC3) == 2;
    });
    LowMemoryChild::ExpectHolds([&] {
        LogicalDeviceIterator first(controller);
        LogicalDeviceIterator second(controller);
        return first.handles().empty() && second.handles().empty() && second.findInternal(0) != second.endInternal() &&
               Sent(0xC2) == 2;
    });
}

} // namespace
