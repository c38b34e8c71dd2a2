#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "command/admission/ControllerAdmission.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/operations/root/WriteSetCapabilityMask.h"
#include "storage/registration/StorageModOperationNames.h"
#include "storage/schema/ModRoot.h"

namespace {

namespace MR = Interface::StorageMod::ModRoot;
namespace CAP = Interface::ZELTMod::Capability;
typedef Interface::StorageMod::GlobalCapabilityMaskClass Mask;
typedef Core::DeviceOperation Op;

struct Switch {
    const char* argument;
    bool* value;
    bool startsTrue;
    bool reversed;
    bool enableIsDefault;
};

const Switch kSwitches[] = {
    {"ATTR_NAME_CAPABILITY_MASK_EXPERIMENTAL", &Mask::m_EnableExperimental, false, false, false},
    {"ATTR_NAME_CAPABILITY_MASK_KCF", &Mask::m_EnableKCFMasking, false, false, false},
    {"ATTR_NAME_CAPABILITY_MASK_GENERIC_CONTROLLER", &Mask::m_EnableGenericControllerSupport, false, false, false},
    {"ATTR_NAME_CAPABILITY_MASK_OFFLINE", &Mask::m_EnableOfflineSupport, false, false, false},
    {"ATTR_NAME_CAPABILITY_MASK_ACOUSTIC_DEBUG", &Mask::m_EnableAcousticDebug, false, false, false},
    {"ATTR_NAME_CAPABILITY_MASK_VEK_SCRIPTING", &Mask::m_EnableVEKScripting, false, false, false},
    {"ATTR_NAME_CAPABILITY_MASK_VEK_SCRIPTING_SPLITJOIN", &Mask::m_EnableVEKScriptingSplitJoin, false, false, false},
    {"ATTR_NAME_CAPABILITY_MASK_ANY_SEP_FLASH", &Mask::m_EnableAnySEPFlash, true, false, false},
    {"ATTR_NAME_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO", &Mask::m_PDriveControllerInfo, false, false, false},
    {"ATTR_NAME_CAPABILITY_MASK_ENCRYPTION_SUPPORT", &Mask::m_EncryptionSupport, true, false, true},
    {"ATTR_NAME_CAPABILITY_MASK_CACHORA_SUPPORT", &Mask::m_CachoraSupport, true, false, true},
    {"ATTR_NAME_CAPABILITY_MASK_PATHORA_SUPPORT", &Mask::m_PathoraSupport, true, false, true},
    {"ATTR_NAME_CAPABILITY_MASK_SANITIZE_SUPPORT", &Mask::m_SanitizeSupport, true, false, true},
    {"ATTR_NAME_CAPABILITY_MASK_DIRECT_ACCESS_SANITIZE_SUPPORT", &Mask::m_DirectAccessSanitizeSupport, true, false, true},
    {"ATTR_NAME_CAPABILITY_MASK_DEVELOPMENT_MOCK_INTERFACE_SUPPORT", &Mask::m_DevelopmentMockInterfaceSupport, false,
     false, false},
    {"ATTR_NAME_CAPABILITY_MASK_SSD_PATHORA_DEFAULT", &Mask::m_disableSSDPathoraDefault, false, true, true},
};

// "ATTR_NAME_X" gives "ATTR_VALUE_X" + suffix.
std::string valueOf(const std::string& argument, const char* suffix) {
    return "ATTR_VALUE_" + argument.substr(10) + suffix;
}

class CapabilityMask : public ::testing::Test {
protected:
    void SetUp() override {
        for (const Switch& s : kSwitches)
            *s.value = s.startsTrue;
        root = Schema::ModRoot::Create();
        op.reset(new Operations::WriteSetCapabilityMask());
    }
    void TearDown() override { SetUp(); }

    void set(const std::string& argument, const std::string& value, Op::EnAction action = Op::ACTION_SET) {
        op->SetArgument(Op::Argument(action, Op::NamedValue(argument, Core::AttributeValue(value))));
    }
    std::string perform() {
        return root->perform(op).getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_STATUS);
    }

    Schema::DevicePtr root;
    Common::shared_ptr<Core::DeviceOperation> op;
};

} // namespace

TEST_F(CapabilityMask, EachArgumentSetsItsSwitchTheSsdDefaultReversed) {
    for (const Switch& s : kSwitches) {
        set(s.argument, valueOf(s.argument, "_ENABLE"));
        EXPECT_EQ(perform(), "ATTR_VALUE_STATUS_SUCCESS");
        EXPECT_EQ(*s.value, !s.reversed) << s.argument;
        set(s.argument, valueOf(s.argument, "_DISABLE"));
        perform();
        EXPECT_EQ(*s.value, s.reversed) << s.argument;
    }
    EXPECT_TRUE(Mask::m_EnableAnyExpanderFlash);
}

TEST_F(CapabilityMask, ArgumentsApplyInOrderAndTheWalkStopsAtARejectedOne) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string> > arguments;
        Op::EnAction action;
        const char* status;
        bool experimental, offline;
    } cases[] = {
        {"empty list", {}, Op::ACTION_SET, "ATTR_VALUE_STATUS_SUCCESS", false, false},
        {"later value wins",
         {{"ATTR_NAME_CAPABILITY_MASK_OFFLINE", "ATTR_VALUE_CAPABILITY_MASK_OFFLINE_ENABLE"},
          {"ATTR_NAME_CAPABILITY_MASK_EXPERIMENTAL", "ATTR_VALUE_CAPABILITY_MASK_EXPERIMENTAL_ENABLE"},
          {"ATTR_NAME_CAPABILITY_MASK_OFFLINE", "ATTR_VALUE_CAPABILITY_MASK_OFFLINE_DISABLE"}},
         Op::ACTION_SET, "ATTR_VALUE_STATUS_SUCCESS", true, false},
        {"unknown name stops the walk",
         {{"ATTR_NAME_CAPABILITY_MASK_EXPERIMENTAL", "ATTR_VALUE_CAPABILITY_MASK_EXPERIMENTAL_ENABLE"},
          {"ATTR_NAME_CAPABILITY_MASK_ANY_EXPANDER_FLASH", "ATTR_VALUE_CAPABILITY_MASK_ANY_EXPANDER_FLASH_DISABLE"},
          {"ATTR_NAME_CAPABILITY_MASK_OFFLINE", "ATTR_VALUE_CAPABILITY_MASK_OFFLINE_ENABLE"}},
         Op::ACTION_SET, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", true, false},
        {"another action is rejected",
         {{"ATTR_NAME_CAPABILITY_MASK_OFFLINE", "ATTR_VALUE_CAPABILITY_MASK_OFFLINE_ENABLE"}}, Op::ACTION_ADD,
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", false, false},
        {"other values are ignored",
         {{"ATTR_NAME_CAPABILITY_MASK_OFFLINE", "on"},
          {"ATTR_NAME_CAPABILITY_MASK_EXPERIMENTAL", "attr_value_capability_mask_experimental_enable"}},
         Op::ACTION_SET, "ATTR_VALUE_STATUS_SUCCESS", false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        for (const auto& a : c.arguments)
            set(a.first, a.second, c.action);
        const std::string status = perform();
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(Mask::m_EnableExperimental, c.experimental) << c.name;
        EXPECT_EQ(Mask::m_EnableOfflineSupport, c.offline) << c.name;
    }
}

TEST_F(CapabilityMask, TheTreeMarksCurrentValuesFromTheSwitchesAndFixedDefaults) {
    set("ATTR_NAME_CAPABILITY_MASK_SSD_PATHORA_DEFAULT", "ATTR_VALUE_CAPABILITY_MASK_SSD_PATHORA_DEFAULT_DISABLE");
    set("ATTR_NAME_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO",
        "ATTR_VALUE_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO_ENABLE");
    perform();
    Common::shared_ptr<Core::Capability> tree = op->getCapabilityPtr(root);
    ASSERT_EQ(tree->size(), 16u);
    std::size_t i = 0;
    for (Core::Capability::ChildIterator c = tree->beginChild(); c != tree->endChild(); ++c, ++i) {
        const Switch& s = kSwitches[i];
        EXPECT_EQ((*c)->getValueFor(CAP::ATTR_NAME_ATTRIBUTE_NAME), s.argument);
        EXPECT_EQ((*c)->getValueFor(CAP::ATTR_NAME_INSTANCE_RANGE), CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
        ASSERT_EQ((*c)->size(), 2u);
        Common::shared_ptr<Core::Capability> enable = *(*c)->beginChild();
        Common::shared_ptr<Core::Capability> disable = *++(*c)->beginChild();
        EXPECT_EQ(enable->getValueFor(s.argument), valueOf(s.argument, "_ENABLE"));
        EXPECT_EQ(disable->getValueFor(s.argument), valueOf(s.argument, "_DISABLE"));
        const bool enableCurrent = *s.value != s.reversed;
        EXPECT_EQ(enable->hasAttribute(CAP::ATTR_NAME_CURRENT_VALUE), enableCurrent) << s.argument;
        EXPECT_EQ(disable->hasAttribute(CAP::ATTR_NAME_CURRENT_VALUE), !enableCurrent) << s.argument;
        EXPECT_EQ(enable->hasAttribute(CAP::ATTR_NAME_DEFAULT_VALUE), s.enableIsDefault) << s.argument;
        EXPECT_EQ(disable->hasAttribute(CAP::ATTR_NAME_DEFAULT_VALUE), !s.enableIsDefault) << s.argument;
    }
    // The two switches set above, seen from the tree's marks.
    EXPECT_TRUE(Mask::m_disableSSDPathoraDefault);
    EXPECT_TRUE(Mask::m_PDriveControllerInfo);
}

// The generic-controller argument sets the very switch that controller
// identification reads: an adapter that no source knows gets the generic
// name exactly while it is on.
TEST_F(CapabilityMask, TheGenericControllerArgumentReachesControllerIdentification) {
    EXPECT_EQ(&Mask::m_EnableGenericControllerSupport,
              &Interface::StorageMod::AdmissionCapabilityMask::m_EnableGenericControllerSupport);
    struct Case {
        const char* value;
        const char* status;
        std::string name;
    } cases[] = {
        {"ATTR_VALUE_CAPABILITY_MASK_GENERIC_CONTROLLER_ENABLE", "ATTR_VALUE_STATUS_SUCCESS",
         "ATTR_VALUE_CONTROLLER_NAME_GENERIC"},
        {"on", "ATTR_VALUE_STATUS_SUCCESS", "ATTR_VALUE_CONTROLLER_NAME_GENERIC"},
        {"ATTR_VALUE_CAPABILITY_MASK_GENERIC_CONTROLLER_DISABLE", "ATTR_VALUE_STATUS_SUCCESS", ""},
        {"ATTR_VALUE_CAPABILITY_MASK_GENERIC_CONTROLLER_ENABLE", "ATTR_VALUE_STATUS_SUCCESS",
         "ATTR_VALUE_CONTROLLER_NAME_GENERIC"},
    };
    for (const Case& c : cases) {
        set("ATTR_NAME_CAPABILITY_MASK_GENERIC_CONTROLLER", c.value);
        EXPECT_EQ(perform(), c.status) << c.value;
        EXPECT_EQ(Operations::ControllerAdmission::controllerIDTostring("1", "1"), c.name) << c.value;
    }
}
