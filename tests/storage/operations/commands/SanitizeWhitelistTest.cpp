// Which drive models count as qualified for sanitize.

#include <gtest/gtest.h>

#include <string>

#include "storage/operations/commands/Sanitize.h"
#include "tests/storage/SchemaTrees.h"

namespace {

TEST(SanitizeWhitelist, ModelsOfTheListWithOrWithoutThePrefixQualify) {
    SchemaTrees::Tree tree;
    Sanitize sanitize(tree.add(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "PD"));
    const struct {
        const char* model;
        bool listed;
    } cases[] = {
        {"VKT-0000-01", true},
        {"VKT-0000-19", true},
        {"QR VKT-0000-07", true},
        {"QR   VKT-0000-07   ", true},
        {"VKT-0000-20", false},
        {"VKT-0000-07 ", false},   // only a prefixed model is trimmed
        {"QRVKT-0000-07", false},
        {"", false},                // the empty entry ends the list, it is no model
        {"QR ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sanitize.DriveIsInWhitelist(c.model), c.listed) << '"' << c.model << '"';
    sanitize.mQualifiedDrive = true;
    EXPECT_TRUE(sanitize.DriveIsInWhitelist("anything"));
}

} // namespace
