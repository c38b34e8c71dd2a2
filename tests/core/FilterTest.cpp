/*
 * Checks the answer a filter gives about a device. A FilterReturn reads as a yes or no and carries
 * its reason, comment and advice as attributes. Assigning to it sets the verdict, while Comment
 * and Advice only attach text. A filter's apply returns what the derived class decides in
 * applyImpl.
 */
#include <gtest/gtest.h>

#include "core/Device.h"
#include "core/Filter.h"

using Core::FilterReturn;

namespace {

const char* const REASON = "ATTR_NAME_UNAVAILABLE_REASON";
const char* const COMMENT = "ATTR_NAME_UNAVAILABLE_REASON_COMMENT";
const char* const ADVICE = "ATTR_NAME_FIX_ADVICE";

// Counting by iteration shows extra or doubled attributes, which a lookup by name would not.
unsigned int attributeCount(const Core::AttributeSource& source) {
    unsigned int n = 0;
    for (Core::AttributeSource::const_iterator it = source.beginAttribute(); it != source.endAttribute(); ++it) ++n;
    return n;
}

// Refuses devices without a serial number, as an operation filter does.
class NeedsSerialFilter : public Core::Filter {
protected:
    FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        FilterReturn ret;
        // The null test comes first, so a missing device is refused without being read.
        if (!device || !device->hasAttribute("ATTR_NAME_SERIAL_NUMBER")) {
            // Assigning the reason also turns the verdict to unavailable; a device with a serial
            // number leaves the fresh, available result untouched.
            ret = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            ret.Comment("no serial number");
            ret.Advice("rescan the controller");
        }
        return ret;
    }
};

} // namespace

TEST(FilterReturn, VerdictsReasonsAndAdvice) {
    FilterReturn ret;
    EXPECT_TRUE(ret);
    EXPECT_EQ(attributeCount(ret), 0u);

    // Comment and advice leave the verdict alone.
    ret.Comment("c");
    ret.Advice("a");
    EXPECT_TRUE(ret);

    ret = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_IMPLEMENTED";
    EXPECT_FALSE(ret);
    EXPECT_EQ(ret.getValueFor(REASON), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_IMPLEMENTED");

    // Back to available: the reason goes, comment and advice stay.
    ret = true;
    EXPECT_TRUE(ret);
    EXPECT_FALSE(ret.hasAttribute(REASON));
    EXPECT_EQ(ret.getValueFor(COMMENT), "c");
    EXPECT_EQ(ret.getValueFor(ADVICE), "a");

    // false twice, then a reason: one reason attribute with the last reason.
    FilterReturn refused;
    refused = false;
    // A plain false names no reason, so the unknown reason is filled in.
    EXPECT_EQ(refused.getValueFor(REASON), "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN");
    refused = false;
    refused = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
    EXPECT_FALSE(refused);
    EXPECT_EQ(attributeCount(refused), 1u);
    EXPECT_EQ(refused.getValueFor(REASON), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
    refused.Advice("first");
    refused.Advice("second");
    EXPECT_EQ(refused.getValueFor(ADVICE), "second");

    // A null reason: unavailable, with a reason of empty text.
    FilterReturn nullReason;
    // The cast selects assignment from text, so this null is taken as a reason and not as a yes or
    // no.
    nullReason = static_cast<const char*>(nullptr);
    EXPECT_FALSE(nullReason);
    EXPECT_TRUE(nullReason.hasAttribute(REASON));
    EXPECT_EQ(nullReason.getValueFor(REASON), "");
}

TEST(Filter, NullFilterAllowsEveryDevice) {
    Core::NullFilter null;
    // No device at all is still allowed, and no attribute is added.
    EXPECT_TRUE(null.apply(Common::shared_ptr<Core::Device>()));
    FilterReturn ret = null.apply(Common::shared_ptr<Core::Device>());
    EXPECT_EQ(attributeCount(ret), 0u);
}

TEST(Filter, ApplyRunsTheFilterAndKeepsItsReasons) {
    NeedsSerialFilter filter;
    // The null device takes the refusing branch, and all three texts must survive the way out
    // through apply.
    FilterReturn ret = filter.apply(Common::shared_ptr<Core::Device>());
    EXPECT_FALSE(ret);
    EXPECT_EQ(ret.getValueFor(REASON), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
    EXPECT_EQ(ret.getValueFor(COMMENT), "no serial number");
    EXPECT_EQ(ret.getValueFor(ADVICE), "rescan the controller");
}
