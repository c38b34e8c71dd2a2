// The report file name gets ".zip" where it lacks it, compared by case.

#include <gtest/gtest.h>

#include "cli/commands/StorageCLI.h"

namespace {

TEST(ReportFileName, ZipEndingAddedWhereMissing) {
    const struct {
        const char* given;
        const char* used;
    } cases[] = {
        {"report", "report.zip"},         {"report.ZIP", "report.ZIP.zip"}, {"x.zip", "x.zip"},
        {".zip", ".zip.zip"},             {"r", "r.zip"},                   {"abcd", "abcd.zip"},
        {"/tmp/r.zip", "/tmp/r.zip"},     {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StorageCLI::ReportFileName(c.given), c.used) << c.given;
}

} // namespace
