/*
 * Checks the undo record of a logical drive creation: toString puts the fields into one fixed
 * sentence, and a new record starts empty and copies by value, byte arrays included.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/create/CreateLogicalDriveUndo.h"

// An empty field leaves its label standing with nothing after it, so the text keeps its trailing
// space; the comparison is exact, blanks and commas included.
TEST(CreateLogicalDriveUndo, TextForm) {
    struct Case {
        unsigned int number;
        bool caching;
        const char* raid;
        const char* blocks;
        const char* text;
    } cases[] = {
        {0, false, "", "", "Create Logical Drive 0, RAID , Size Blocks "},
        {7, false, "ATTR_VALUE_RAID_5", "204800", "Create Logical Drive 7, RAID ATTR_VALUE_RAID_5, Size Blocks 204800"},
        // A caching drive names no RAID level, whatever the record holds.
        {65535, true, "ATTR_VALUE_RAID_1", "4096", "Create Logical Drive 65535, Cachora, , Size Blocks 4096"},
        {3, true, "", "", "Create Logical Drive 3, Cachora, , Size Blocks "},
    };
    for (const Case& c : cases) {
        Operations::CreateLogicalDriveUndoData record;
        record.logicalDriveNumber = c.number;
        record.isCachingVolume = c.caching;
        record.raidLevel = c.raid;
        record.useableBlocks = c.blocks;
        EXPECT_EQ(record.toString(), c.text);
    }
}

TEST(CreateLogicalDriveUndo, StartsEmptyAndCopiesWhole) {
    Operations::CreateLogicalDriveUndoData record;
    EXPECT_TRUE(record.controllerUniqueId.empty() && record.volumeSizeKB.empty());
    EXPECT_FALSE(record.isCachingVolume);
    for (unsigned char b : record.logicalDriveConfig)
        ASSERT_EQ(b, 0);
    for (unsigned char b : record.identifyController)
        ASSERT_EQ(b, 0);
    // Byte 1023 is written so that a copy cut short would miss it.
    record.identifyController[1023] = 0x5A;
    record.controllerUniqueId = "CTRL-1";
    Operations::CreateLogicalDriveUndoData copy = record;
    // Clearing the original after copying shows that the copy holds its own bytes.
    record.identifyController[1023] = 0;
    EXPECT_EQ(copy.identifyController[1023], 0x5A);
    EXPECT_EQ(copy.controllerUniqueId, "CTRL-1");
}
