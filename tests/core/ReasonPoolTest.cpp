/*
 * Tests a pool that lets equal attribute sources be held as one copy. share() looks for a source
 * with the same names, values and value types and returns it, or files a copy of the one given.
 * Callers keep an entry alive by holding the returned pointer; entries nobody holds are dropped in
 * time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ReasonPool.h"

namespace {

Core::AttributeSource reason(const std::vector<std::pair<std::string, Core::AttributeValue> >& attributes) {
    Core::AttributeSource source;
    for (const auto& a : attributes)
        source.Receive(Core::Attribute(a.first, a.second));
    return source;
}

} // namespace

TEST(ReasonPool, SharesOnlyWhatIsEqualInNamesAndValues) {
    Core::ReasonPool pool;
    const Core::AttributeSource a = reason({{"ATTR_NAME_A", std::string("x")}, {"ATTR_NAME_B", std::string("y")}});
    Common::shared_ptr<Core::AttributeSource> first = pool.share(a);
    EXPECT_EQ(pool.share(a).get(), first.get());
    EXPECT_EQ(pool.share(reason({{"ATTR_NAME_A", std::string("x")}, {"ATTR_NAME_B", std::string("y")}})).get(),
              first.get());
    // Against the first source, these lack an attribute, change a value, change a name or add an
    // attribute. The last two hold 7 as a number and as text, and must not match each other
    // either.
    const std::vector<Core::AttributeSource> others = {
        reason({{"ATTR_NAME_A", std::string("x")}}),
        reason({{"ATTR_NAME_A", std::string("x")}, {"ATTR_NAME_B", std::string("z")}}),
        reason({{"ATTR_NAME_A", std::string("x")}, {"ATTR_NAME_C", std::string("y")}}),
        reason({{"ATTR_NAME_A", std::string("x")}, {"ATTR_NAME_B", std::string("y")}, {"ATTR_NAME_C", std::string("")}}),
        // Same text, another type.
        reason({{"ATTR_NAME_A", std::string("x")}, {"ATTR_NAME_B", 7u}}),
        reason({{"ATTR_NAME_A", std::string("x")}, {"ATTR_NAME_B", std::string("7")}}),
    };
    for (const Core::AttributeSource& other : others)
        EXPECT_NE(pool.share(other).get(), first.get());
    // The returned pointers were not kept, yet their entries still count: unheld entries are not
    // removed at once.
    EXPECT_EQ(pool.size(), 1 + others.size());
    // What the pool gives is a copy: the asker's source stays its own.
    EXPECT_NE(first.get(), &a);
    EXPECT_EQ(first->getValueFor("ATTR_NAME_B"), "y");
}

TEST(ReasonPool, LetsGoOfReasonsNoDeviceHolds) {
    Core::ReasonPool pool;
    Common::shared_ptr<Core::AttributeSource> kept = pool.share(reason({{"ATTR_NAME_KEPT", std::string("1")}}));
    // Each returned pointer is dropped immediately, so only the kept reason has to survive these
    // calls.
    for (unsigned i = 0; i < 1000; ++i)
        pool.share(reason({{"ATTR_NAME_N", std::to_string(i)}}));
    // Bounded by what is held, not by what was ever asked for.
    EXPECT_LT(pool.size(), 200u);
    EXPECT_EQ(pool.share(reason({{"ATTR_NAME_KEPT", std::string("1")}})).get(), kept.get());
}
