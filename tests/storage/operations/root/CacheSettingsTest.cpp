#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/ReadCommandCache.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/root/WriteCacheSettings.h"
#include "storage/registration/StorageModOperationNames.h"
#include "tests/storage/SchemaSim.h"

namespace {

namespace MR = Interface::StorageMod::ModRoot;
namespace AC = Interface::StorageMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Core::DeviceOperation Op;
typedef std::vector<std::pair<std::string, std::string> > Arguments;

const char* const REASON = Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
const char* const COMMENT = Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT;

class CacheSettings : public SchemaSim::Tree {
protected:
    void SetUp() override {
        SchemaSim::Tree::SetUp();
        SetDefaultCacheFlag(false);
        handle = dynamic_cast<ConcreteBMICDevice&>(access()).handle();
    }
    void TearDown() override {
        SetDefaultCacheFlag(false);
        SchemaSim::Tree::TearDown();
    }

    Core::OperationReturn perform(Schema::DevicePtr device, const Arguments& arguments) {
        for (const auto& a : arguments)
            op->SetArgument(Op::Argument(Op::ACTION_SET, Op::NamedValue(a.first, Core::AttributeValue(a.second))));
        return device->perform(op);
    }
    // Drops every cache state, then sets the switch.
    void resetCache(bool on) {
        SetCommandCacheState(true);
        SetCommandCacheState(false);
        SetCommandCacheState(on);
    }
    // The command cache on with one cache state for the controller, caching as given.
    void cachedController(bool caching) {
        SetCommandCacheState(true);
        SetDefaultCacheFlag(caching);
        InsertCacheState(handle);
    }
    bool readIdentify() {
        SenseControllerCommand<IdentifyControllerTrait> identify;
        return identify(access());
    }

    Common::shared_ptr<Core::DeviceOperation> op{new Operations::WriteCacheSettings()};
    std::string handle;
};

} // namespace

TEST_F(CacheSettings, RootArgumentRules) {
    struct Case {
        const char* name;
        bool cacheBefore, defaultBefore;
        Arguments arguments;
        const char* status;
        const char* missing;
        bool cacheAfter, defaultAfter;
    } cases[] = {
        {"disable without default", true, true, {{MR::ATTR_NAME_COMMAND_CACHE, MR::ATTR_VALUE_COMMAND_CACHE_DISABLED}},
         Status::ATTR_VALUE_STATUS_SUCCESS, "", false, false},
        {"enable while on, default disabled", true, true,
         {{MR::ATTR_NAME_COMMAND_CACHE, MR::ATTR_VALUE_COMMAND_CACHE_ENABLED},
          {MR::ATTR_NAME_DEVICE_CACHE_DEFAULT, MR::ATTR_VALUE_DEVICE_CACHE_DEFAULT_DISABLED}},
         Status::ATTR_VALUE_STATUS_SUCCESS, "", true, false},
        {"enable without default", false, false, {{MR::ATTR_NAME_COMMAND_CACHE, MR::ATTR_VALUE_COMMAND_CACHE_ENABLED}},
         Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, MR::ATTR_NAME_DEVICE_CACHE_DEFAULT, false, false},
        {"default alone", false, false,
         {{MR::ATTR_NAME_DEVICE_CACHE_DEFAULT, MR::ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED}},
         Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, MR::ATTR_NAME_COMMAND_CACHE, false, false},
        {"disable with default enabled", true, false,
         {{MR::ATTR_NAME_COMMAND_CACHE, MR::ATTR_VALUE_COMMAND_CACHE_DISABLED},
          {MR::ATTR_NAME_DEVICE_CACHE_DEFAULT, MR::ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED}},
         Status::ATTR_VALUE_STATUS_SUCCESS, "", false, true},
        {"another text switches off", true, true,
         {{MR::ATTR_NAME_COMMAND_CACHE, "on"}}, Status::ATTR_VALUE_STATUS_SUCCESS, "", false, false},
    };
    for (const Case& c : cases) {
        resetCache(c.cacheBefore);
        SetDefaultCacheFlag(c.defaultBefore);
        InsertCacheState(handle);
        const Core::OperationReturn result = perform(root, c.arguments);
        EXPECT_EQ(result.getValueFor(Status::ATTR_NAME_STATUS), c.status) << c.name;
        EXPECT_EQ(result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME), c.missing) << c.name;
        EXPECT_EQ(GetCommandCacheState(), c.cacheAfter) << c.name;
        EXPECT_EQ(GetDefaultCacheFlag(), c.defaultAfter) << c.name;
        // Only a change of the switch drops the controller's state.
        EXPECT_EQ(IsValidDeviceHandle(handle), c.cacheBefore == c.cacheAfter) << c.name;
    }
}

TEST_F(CacheSettings, ControllerCachingAndClearing) {
    cachedController(true);
    ASSERT_TRUE(readIdentify());
    ASSERT_TRUE(GetCacheHasContentsForDevice(handle));

    // Enabled with clear: emptied, caching stays on.
    EXPECT_TRUE(perform(controller, {{AC::ATTR_NAME_DEVICE_CACHE, AC::ATTR_VALUE_DEVICE_CACHE_ENABLED},
                                     {AC::ATTR_NAME_CLEAR_DEVICE_CACHE, AC::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE}}));
    EXPECT_FALSE(GetCacheHasContentsForDevice(handle));
    EXPECT_TRUE(GetCacheStateForDevice(handle));

    // Disabled with clear: caching off, its results emptied.
    ASSERT_TRUE(readIdentify());
    EXPECT_TRUE(perform(controller, {{AC::ATTR_NAME_DEVICE_CACHE, AC::ATTR_VALUE_DEVICE_CACHE_DISABLED},
                                     {AC::ATTR_NAME_CLEAR_DEVICE_CACHE, AC::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE}}));
    EXPECT_FALSE(GetCacheStateForDevice(handle));
    EXPECT_FALSE(GetCacheHasContentsForDevice(handle));

    // The device-cache argument is required.
    const Core::OperationReturn missing =
        perform(controller, {{AC::ATTR_NAME_CLEAR_DEVICE_CACHE, AC::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE}});
    EXPECT_EQ(missing.getValueFor(Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    EXPECT_EQ(missing.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME), AC::ATTR_NAME_DEVICE_CACHE);
}

TEST_F(CacheSettings, FilterReasons) {
    struct Case {
        const char* name;
        Schema::DevicePtr* device;
        bool cache, state;
        const char* ofa;
        const char* reason;
        bool comment;
    } cases[] = {
        {"root with the cache off", &root, false, false, nullptr, nullptr, false},
        {"an array", &array, true, true, nullptr, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", false},
        {"cached controller", &controller, true, true, nullptr, nullptr, false},
        {"not yet cached", &controller, true, false, nullptr, "ATTR_VALUE_UNAVAILABLE_REASON_DEVICE_NOT_YET_CACHED", false},
        {"cache off", &controller, false, false, nullptr, "ATTR_VALUE_UNAVAILABLE_REASON_COMMAND_CACHE_DISABLED", false},
        {"activation pending", &controller, true, true, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING,
         "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE", true},
        {"activation flushing", &controller, true, true, AC::ATTR_VALUE_OFA_STATUS_FLUSHING,
         "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE", true},
        {"activation delaying", &controller, true, true, AC::ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING, nullptr, false},
        {"activation and the cache off", &controller, false, false, AC::ATTR_VALUE_OFA_STATUS_FLUSHING,
         "ATTR_VALUE_UNAVAILABLE_REASON_COMMAND_CACHE_DISABLED", true},
    };
    for (const Case& c : cases) {
        resetCache(c.cache);
        if (c.state)
            InsertCacheState(handle);
        controller->Clear(AC::ATTR_NAME_OFA_STATUS);
        if (c.ofa)
            controller->Receive(Core::Attribute(AC::ATTR_NAME_OFA_STATUS, Core::AttributeValue(std::string(c.ofa))));
        const Core::FilterReturn verdict = op->pFilter()->apply(*c.device);
        EXPECT_EQ(bool(verdict), c.reason == nullptr) << c.name;
        EXPECT_EQ(verdict.getValueFor(REASON), c.reason ? c.reason : "") << c.name;
        EXPECT_EQ(verdict.getValueFor(COMMENT),
                  c.comment ? "The controller is performing Online Firmware Activation or delay <= 1 minute, config "
                              "changes are disabled."
                            : "")
            << c.name;
    }
}

TEST_F(CacheSettings, CapabilityTreesFollowTheCacheState) {
    SetCommandCacheState(true);
    SetDefaultCacheFlag(false);
    Common::shared_ptr<Core::Capability> rootTree = op->getCapabilityPtr(root);
    ASSERT_EQ(rootTree->size(), 1u);
    Common::shared_ptr<Core::Capability> command = *rootTree->beginChild();
    Common::shared_ptr<Core::Capability> enabled = command->findInstanceAttribute(MR::ATTR_VALUE_COMMAND_CACHE_ENABLED);
    ASSERT_TRUE(enabled.get());
    EXPECT_TRUE(enabled->hasAttribute(CAP::ATTR_NAME_CURRENT_VALUE));
    EXPECT_TRUE(enabled->hasAttribute(CAP::ATTR_NAME_DEFAULT_VALUE));
    // The default's class hangs below the enabled value, its disabled value current.
    Common::shared_ptr<Core::Capability> defaults = enabled->findChildCapabilityClass(MR::ATTR_NAME_DEVICE_CACHE_DEFAULT, false);
    ASSERT_TRUE(defaults.get());
    EXPECT_TRUE(defaults->findInstanceAttribute(MR::ATTR_VALUE_DEVICE_CACHE_DEFAULT_DISABLED)->hasAttribute(CAP::ATTR_NAME_CURRENT_VALUE));

    // A controller without cached results offers no clear; with them it does.
    cachedController(true);
    Common::shared_ptr<Core::Capability> empty = op->getCapabilityPtr(controller);
    Common::shared_ptr<Core::Capability> caching = (*empty->beginChild())->findInstanceAttribute(AC::ATTR_VALUE_DEVICE_CACHE_ENABLED);
    ASSERT_TRUE(caching.get());
    EXPECT_TRUE(caching->hasAttribute(CAP::ATTR_NAME_CURRENT_VALUE));
    EXPECT_EQ(caching->size(), 0u);
    ASSERT_TRUE(readIdentify());
    Common::shared_ptr<Core::Capability> full = op->getCapabilityPtr(controller);
    caching = (*full->beginChild())->findInstanceAttribute(AC::ATTR_VALUE_DEVICE_CACHE_ENABLED);
    Common::shared_ptr<Core::Capability> clear = caching->findChildCapabilityClass(AC::ATTR_NAME_CLEAR_DEVICE_CACHE, false);
    ASSERT_TRUE(clear.get());
    EXPECT_TRUE(clear->findInstanceAttribute(AC::ATTR_VALUE_CLEAR_DEVICE_CACHE_FALSE)->hasAttribute(CAP::ATTR_NAME_DEFAULT_VALUE));
    EXPECT_FALSE(clear->findInstanceAttribute(AC::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE)->hasAttribute(CAP::ATTR_NAME_CURRENT_VALUE));
}
