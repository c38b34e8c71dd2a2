// The statistics edits on the simulated host: the eight commands of a
// predictive-failure clear or set with the one field changed, the reset and
// erase payloads, the drive-index bytes of the command block, the options
// refused, and each edit seen by the next run.

#include <gtest/gtest.h>

#include <cstring>

#include "command/payload/Structures.h"
#include "config/erase/EraseNames.h"
#include "config/erase/WriteModifyRIS.h"
#include "core/Filter.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PhysicalDrive.h"
#include "tests/config/EraseFixture.h"

namespace {

using namespace EraseTest;
namespace CPD = Interface::ConfigMod::PhysicalDrive;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace ZReason = Interface::ZELTMod::UnavailableOperationReason;
typedef Payload::Layout::_SENSE_MNP_STATISTICS M;

class ModifyRIS : public OnHost {
protected:
    Core::OperationReturn edit(DevicePtr device, const char* option) {
        Common::shared_ptr<Operations::WriteModifyRIS> op(new Operations::WriteModifyRIS());
        if (option != nullptr)
            argue(*op, CPD::ATTR_NAME_MODIFY_RIS_OPTIONS, option);
        return perform(device, op);
    }
    std::vector<Sent> statistics() const {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.opcode == 0xA0 || s.opcode == 0xF3)
                out.push_back(s);
        return out;
    }
    static unsigned int set(const Sent& s) { return (s.address >> 16) & 0xFF; }
    static unsigned int mode(const Sent& s) { return (s.address >> 8) & 0xFF; }
    using OnHost::set;
};

TEST_F(ModifyRIS, ClearingSendsEightCommandsChangingOnlyThePredictiveCountAndTheNextRunSeesIt) {
    DevicePtr d = drive("EHD004");
    ASSERT_EQ(d->getValueFor(PD::ATTR_NAME_STATUS), PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
    const Core::OperationReturn result = edit(d, CPD::ATTR_VALUE_MODIFY_RIS_OPTIONS_CLEAR_PREDICTIVE_FAIL);
    ASSERT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
    const std::vector<Sent> s = statistics();
    const struct {
        std::uint8_t opcode;
        bool write;
        unsigned int set, mode;
    } expected[] = {{0xA0, false, 0, 2}, {0xA0, false, 0, 2}, {0xF3, true, 0, 8}, {0xA0, false, 0, 8},
                    {0xA0, false, 1, 2}, {0xA0, false, 1, 2}, {0xF3, true, 1, 8}, {0xA0, false, 1, 8}};
    ASSERT_EQ(s.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(s[i].opcode, expected[i].opcode) << i;
        EXPECT_EQ(s[i].write, expected[i].write) << i;
        EXPECT_EQ(set(s[i]), expected[i].set) << i;
        EXPECT_EQ(mode(s[i]), expected[i].mode) << i;
        EXPECT_EQ(s[i].address >> 24, 3u) << i;
    }
    const Payload::Typed<M> set0(s[2].payload.data(), s[2].payload.size());
    EXPECT_EQ(set0.value(M::dwPredictiveFailureErrors), 0u);
    EXPECT_EQ(set0.value(M::qwSectorsRead), 7000u) << "every other field as read";
    const Payload::Typed<M> set1(s[6].payload.data(), s[6].payload.size());
    EXPECT_EQ(set1.value(M::dwPredictiveFailureErrors), 0u);
    EXPECT_EQ(set1.value(M::qwSectorsRead), 700u);

    rediscover();
    EXPECT_EQ(drive("EHD004")->getValueFor(PD::ATTR_NAME_STATUS), PD::ATTR_VALUE_STATUS_OK);
    EXPECT_EQ(modelDrive(4).options.mnpPredictive, 0u);
}

TEST_F(ModifyRIS, SettingMarksBothSetsWhateverTheCountAndTheDriveShowsPredictiveFailure) {
    DevicePtr d = drive("EHD003");
    ASSERT_EQ(d->getValueFor(PD::ATTR_NAME_STATUS), PD::ATTR_VALUE_STATUS_OK);
    ASSERT_TRUE(edit(d, CPD::ATTR_VALUE_MODIFY_RIS_OPTIONS_SET_PREDICTIVE_FAIL));
    EXPECT_EQ(modelDrive(3).options.mnpPredictive, 1u);
    EXPECT_EQ(modelDrive(3).options.mnpRecentPredictive, 1u);
    rediscover();
    EXPECT_EQ(drive("EHD003")->getValueFor(PD::ATTR_NAME_STATUS), PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
}

TEST_F(ModifyRIS, ResetCarriesTheNoticeAndEraseAnEmptyPayloadOneCommandEach) {
    static_assert(sizeof(Operations::kStatisticsResetNotice) == 81, "80 characters and the zero");
    ASSERT_TRUE(edit(drive("EHD004"), CPD::ATTR_VALUE_MODIFY_RIS_OPTIONS_RESET_ALL_MNP_STATISTICS));
    std::vector<Sent> s = statistics();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_TRUE(s[0].write);
    EXPECT_EQ(s[0].opcode, 0xA0);
    EXPECT_EQ(mode(s[0]), 0x84u);
    ASSERT_EQ(s[0].payload.size(), 512u);
    EXPECT_EQ(std::memcmp(s[0].payload.data(), Operations::kStatisticsResetNotice, 81), 0);
    for (std::size_t i = 81; i < 512; ++i)
        ASSERT_EQ(s[0].payload[i], 0) << i;
    EXPECT_EQ(modelDrive(4).options.mnpRecentPredictive, 0u);
    EXPECT_EQ(modelDrive(4).options.mnpPredictive, 5u) << "the factory set stays";

    sent.clear();
    ASSERT_TRUE(edit(drive("EHD004"), CPD::ATTR_VALUE_MODIFY_RIS_OPTIONS_ERASE_MNP_DATA));
    s = statistics();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(mode(s[0]), 0x10u);
    for (unsigned char b : s[0].payload)
        ASSERT_EQ(b, 0);
    EXPECT_EQ(modelDrive(4).options.mnpPredictive, 0u);
    EXPECT_NE(stateText().find("\"statistics\""), std::string::npos);
}

TEST_F(ModifyRIS, OptionsOutsideTheTableOrMissingSendNothing) {
    const Core::OperationReturn lower = edit(drive("EHD004"), "attr_value_modify_ris_options_reset_all_mnp_statistics");
    EXPECT_EQ(lower.getValueFor(Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    EXPECT_EQ(lower.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME), CPD::ATTR_NAME_MODIFY_RIS_OPTIONS);
    EXPECT_EQ(edit(drive("EHD004"), nullptr).getValueFor(Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    EXPECT_TRUE(statistics().empty());
}

TEST_F(ModifyRIS, DriveIndex300IsSplitOverCommandBytes2And9AndAFailedReadEndsTheEdit) {
    DevicePtr c = controller();
    Schema::PhysicalDrive* ghost = new Schema::PhysicalDrive("ghost", 300, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED);
    Discovery::handOver(*c, ghost);
    const Core::OperationReturn result = edit(ghost->getDevicePtr(), CPD::ATTR_VALUE_MODIFY_RIS_OPTIONS_CLEAR_PREDICTIVE_FAIL);
    EXPECT_EQ(result.getValueFor(Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(result.getValueFor(Status::ATTR_NAME_LOW_LEVEL_STATUS), "") << "no details of its own";
    const std::vector<Sent> s = statistics();
    ASSERT_EQ(s.size(), 2u) << "set 0 read twice, nothing written, set 1 untouched";
    for (const Sent& x : s) {
        ASSERT_GE(x.cdb.size(), 10u);
        EXPECT_EQ(x.cdb[2], 0x2C);
        EXPECT_EQ(x.cdb[9], 0x01);
        EXPECT_FALSE(x.good);
    }
}

TEST_F(ModifyRIS, FailedDrivesAndDrivesUnsupportedForRaidAreRefused) {
    const struct {
        const char* status;
        const char* type;
        const char* reason;
        const char* comment;
    } cases[] = {
        {PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, "", ""},
        {nullptr, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, "", ""},
        {PD::ATTR_VALUE_STATUS_FAILED, PD::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID,
         "ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_PHYSICAL_DRIVE", ""},
        {PD::ATTR_VALUE_STATUS_OK, PD::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID,
         Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED,
         "The operation is not available on drives that are unsupported for RAID configuration"},
    };
    for (const auto& c : cases) {
        rediscover();
        DevicePtr d = drive("EHD003");
        if (c.status != nullptr)
            set(d, PD::ATTR_NAME_STATUS, c.status);
        else
            d->Clear(PD::ATTR_NAME_STATUS);
        set(d, PD::ATTR_NAME_DRIVE_TYPE, c.type);
        const Core::FilterReturn verdict = Operations::WriteModifyRIS().pFilter()->apply(d);
        EXPECT_EQ(static_cast<bool>(verdict), *c.reason == 0) << c.reason;
        EXPECT_EQ(verdict.getValueFor(ZReason::ATTR_NAME_UNAVAILABLE_REASON), c.reason);
        EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), c.comment);
    }
}

} // namespace
