// Whether a controller is the boot controller: its slot and subsystem id
// against the first of the firmware's boot controller records, and the
// refusals of the filter on this host, which has no legacy variables.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/Filter.h"
#include "storage/operations/logical/ReadArrayControllerBootableStatus.h"
#include "storage/operations/logical/ReaderNames.h"
#include "system/BootUtils.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
using Core::SysMod::BootUtils;

class BootableStatus : public ::testing::Test {
protected:
    void SetUp() override { records({}); }
    void TearDown() override {
        std::memset(BootUtils::m_records, 0, sizeof BootUtils::m_records);
        BootUtils::m_length = 0;
        BootUtils::m_valid = false;
    }

    struct Record {
        unsigned int subsystemId;
        unsigned char slot;
    };
    // The records as the firmware variable would hold them, already read.
    static void records(std::initializer_list<Record> list) {
        std::memset(BootUtils::m_records, 0, sizeof BootUtils::m_records);
        int at = 0;
        for (const Record& r : list) {
            unsigned char* record = BootUtils::m_records + at;
            record[0] = static_cast<unsigned char>(r.subsystemId >> 24);
            record[1] = static_cast<unsigned char>(r.subsystemId >> 16);
            record[2] = static_cast<unsigned char>(r.subsystemId >> 8);
            record[3] = static_cast<unsigned char>(r.subsystemId);
            record[4] = r.slot;
            at += BootUtils::RECORD_SIZE;
        }
        BootUtils::m_length = at;
        BootUtils::m_valid = true;
    }

    static Common::shared_ptr<Schema::ArrayController> controller(const std::string& slot, const std::string& subsystem,
                                                                  const std::string& family = "") {
        Common::shared_ptr<Schema::ArrayController> c(new Schema::ArrayController("none", false, 32, 128, "S"));
        const std::pair<const char*, std::string> attributes[] = {
            {AC::ATTR_NAME_SLOT, slot}, {AC::ATTR_NAME_SUBSYSTEM_ID, subsystem}, {AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, family}};
        for (const auto& a : attributes)
            if (!a.second.empty())
                c->Receive(Core::Attribute(a.first, Core::AttributeValue(a.second)));
        return c;
    }

    static std::string boot(const Common::shared_ptr<Schema::ArrayController>& c) {
        Operations::ReadArrayControllerBootableStatus op;
        EXPECT_TRUE(static_cast<bool>(op.visit(*c)));
        return c->getValueFor(AC::ATTR_NAME_IS_BOOT_CONTROLLER);
    }
};

const unsigned int kId = 0xFE580101u;   // 4267180289

TEST_F(BootableStatus, OnlyTheFirstRecordNamesTheBootController) {
    records({{kId, 2}, {kId, 3}});
    struct Case {
        const char* slot;
        const char* subsystem;
        const char* family;
        const char* expected;
    };
    const Case cases[] = {
        {"2", "4267180289", "", AC::ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE},
        // The second record never makes a boot controller.
        {"3", "4267180289", "", AC::ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE},
        {"2", "4267180290", "", AC::ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE},
        {"2", "  +4267180289", "", AC::ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE},
        // This family's slot text carries one digit more: "22" is slot 2.
        {"22", "4267180289", AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL, AC::ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE},
        {"2", "4267180289", AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL, AC::ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE},
        {"22", "4267180289", "", AC::ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE},
        // Slots are compared by their low 8 bits.
        {"258", "4267180289", "", AC::ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boot(controller(c.slot, c.subsystem, c.family)), c.expected) << c.slot << " " << c.family;
}

TEST_F(BootableStatus, FamilySlotTwelveReadsAsOne) {
    records({{kId, 1}});
    EXPECT_EQ(boot(controller("12", "4267180289", AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL)),
              AC::ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE);
    EXPECT_EQ(boot(controller("12", "4267180289")), AC::ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE);
}

TEST_F(BootableStatus, NoRecordsMeansNoBootController) {
    EXPECT_EQ(boot(controller("2", "4267180289")), AC::ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE);
}

TEST_F(BootableStatus, TheFilterRefusesWithoutLegacyVariablesAndOnOtherKinds) {
    Operations::ReadArrayControllerBootableStatus op;
    namespace R = Interface::ZELTMod::UnavailableOperationReason;
    const Common::shared_ptr<Schema::ArrayController> c = controller("2", "4267180289");
    Core::FilterReturn refused = op.pFilter()->apply(c);
    EXPECT_FALSE(static_cast<bool>(refused));
    EXPECT_EQ(refused.getValueFor(R::ATTR_NAME_UNAVAILABLE_REASON),
              Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_SUPPORTED);
    Common::shared_ptr<Core::Device> other(new Schema::ArrayController("none", false, 32, 128, "S"));
    other->Clear(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
    refused = op.pFilter()->apply(other);
    EXPECT_EQ(refused.getValueFor(R::ATTR_NAME_UNAVAILABLE_REASON), R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
}

} // namespace
