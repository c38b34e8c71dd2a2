// A caching array made in the tree and deleted before it holds a logical
// drive was never on the controller: its deletion sends nothing and the
// cache ratio and the state stay as they were.

#include "tests/config/cache/SsdCachingFixture.h"

#include "config/ConfigModNames.h"

namespace SsdCachingHost {
namespace {

class EmptyArrayDelete : public OnHost {};

TEST_F(EmptyArrayDelete, LeavesTheTreeAndSendsNothingRatherThanResettingTheControllersSettings) {
    const std::string before = stateText();
    const std::string ratio = controller()->getValueFor(AC::ATTR_NAME_CACHE_RATIO);
    ASSERT_EQ(ratio, "ATTR_VALUE_CACHE_RATIO_25_75");
    DevicePtr made = createCachingArray({"3", "4"});
    ASSERT_TRUE(made.get() != nullptr);
    ASSERT_TRUE(made->hasOperation(Interface::ConfigMod::Array::OPERATION_WRITE_DELETE_ARRAY));
    const Core::OperationReturn deleted = made->perform(made->getOperation(Interface::ConfigMod::Array::OPERATION_WRITE_DELETE_ARRAY));
    EXPECT_TRUE(static_cast<bool>(deleted));
    EXPECT_EQ(stateText(), before);
    rediscover();
    EXPECT_TRUE(find(SA::ATTR_VALUE_TYPE_ARRAY, SA::ATTR_NAME_ARRAY_TYPE, SA::ATTR_VALUE_ARRAY_TYPE_CACHE).get() == nullptr);
    EXPECT_EQ(controller()->getValueFor(AC::ATTR_NAME_CACHE_RATIO), ratio);
}

} // namespace
} // namespace SsdCachingHost
