// Clear configuration on a controller that clears in one command: the
// frame and the controller parameter bytes it writes, and a failed clear
// that leaves every boot record and partition table as it was.

#include "tests/config/CacheHostFixture.h"

#include "command/PayloadStructures.h"
#include "config/ConfigModNames.h"
#include "config/change/DeletionNames.h"
#include "sim/emulator/controller/BlockStore.h"
#include "storage/schema/Array.h"
#include "storage/schema/Finders.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_CONTROLLER_PARAMETERS CP;
typedef Payload::Layout::_CLEAR_CONTROLLER_CONFIG CC;
typedef Core::DeviceOperation D;

const char kGpt[] = "EFI PART";

class ClearConfiguration : public CacheHost::OnHost {
protected:
    ClearConfiguration() : OnHost("clear-configuration.json") {}

    // Boot record and GPT header signatures on every logical drive.
    void signDrives() {
        for (Sim::Array& a : scenario.controllers[0].arrays)
            for (Sim::LogicalDrive& d : a.logicalDrives) {
                std::vector<std::uint8_t> mbr(512, 0), gpt(512, 0);
                mbr[510] = 0x55;
                mbr[511] = 0xAA;
                std::copy(kGpt, kGpt + 8, gpt.begin());
                Sim::StoreBlock(d, 0, mbr);
                Sim::StoreBlock(d, 1, gpt);
            }
    }
    std::string signatures() const {
        std::string out;
        for (const Sim::Array& a : sim->Model().controllers[0].arrays)
            for (const Sim::LogicalDrive& d : a.logicalDrives) {
                const std::vector<std::uint8_t> mbr = Sim::StoredBlock(d, 0, 512), gpt = Sim::StoredBlock(d, 1, 512);
                out += (mbr[510] == 0x55 && mbr[511] == 0xAA ? "mbr " : "no-mbr ");
                out += (std::equal(kGpt, kGpt + 8, gpt.begin()) ? "gpt;" : "no-gpt;");
            }
        return out;
    }
    Core::OperationReturn clear() {
        return perform(CAC::OPERATION_WRITE_CLEAR_CONFIGURATION, {{D::ACTION_SET, {CAC::ATTR_NAME_CLEAR_CONFIGURATION_FORCED, "TRUE"}}});
    }
    std::size_t arrays() const { return arrayFinder(controller()).size(); }
    // Arrays of the tree marked deleted, before any re-enumeration.
    std::size_t markedDeleted() const {
        std::size_t marked = 0;
        for (const Common::shared_ptr<Core::Device>& a : arrayFinder(controller()))
            if (const Schema::Array* array = dynamic_cast<const Schema::Array*>(a.get()))
                marked += array->isDeleted() ? 1 : 0;
        return marked;
    }
};

TEST_F(ClearConfiguration, OneClearCommandAndTheBootVolumesZeroed) {
    start();
    ASSERT_TRUE(controller()->hasAttributeAndIsTrue(AC::ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED));
    ASSERT_TRUE(controller()->hasAttributeAndIsTrue(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED));
    ASSERT_EQ(2u, arrays());
    const Core::OperationReturn ret = clear();
    ASSERT_TRUE(ret) << ret.getValueFor(Status::ATTR_NAME_STATUS);
    ASSERT_EQ(1u, count(0x6E));
    const std::vector<std::uint8_t> frame = last(0x6E);
    ASSERT_GE(frame.size(), 8u);
    Payload::Typed<CC> cc(frame.data(), frame.size());
    EXPECT_EQ(1u, cc.value(CC::dwActionBits));
    EXPECT_EQ(0u, cc.value(CC::dwDriveSpecifier));
    // No logical drive is deleted on its own.
    EXPECT_EQ(0u, count(0x51));

    const std::vector<std::uint8_t> parameters = last(0x63);
    ASSERT_EQ(512u, parameters.size());
    // Predictive spare activation off; the defaults reset before decides the other bits.
    EXPECT_EQ(0, parameters[125] & 0x80);
    for (std::size_t i = 156; i < 188; ++i)
        EXPECT_EQ(0, parameters[i]) << i;
    EXPECT_EQ(2u, markedDeleted());
    rediscover();
    EXPECT_EQ(0u, arrays());
    // The saved block keeps the zeroed boot volumes for the next run.
    const std::vector<std::uint8_t>& saved = sim->Model().controllers[0].parameters;
    ASSERT_EQ(512u, saved.size());
    for (std::size_t i = 156; i < 188; ++i)
        EXPECT_EQ(0, saved[i]) << i;
}

// Without the restore the logical drives would stay on the controller with
// their partition tables wiped.
TEST_F(ClearConfiguration, AFailedClearLeavesNoPartitionTableWipedAndNoDataLost) {
    signDrives();
    start();
    ASSERT_EQ("mbr gpt;mbr gpt;", signatures());
    sim->Model().controllers[0].failingWrites.push_back(0x6E);
    const Core::OperationReturn ret = clear();
    EXPECT_FALSE(ret);
    EXPECT_EQ("mbr gpt;mbr gpt;", signatures());
    EXPECT_EQ(0u, markedDeleted());
    rediscover();
    EXPECT_EQ(2u, arrays());
}

} // namespace
