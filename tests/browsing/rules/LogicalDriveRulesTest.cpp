// Parameter rules of logical-drive creation, extension, move and migration
// on the built browsing tree.

#include "storage/schema/LogicalDrive.h"
#include "tests/browsing/ParameterRulesFixture.h"

namespace {

using namespace ParameterRulesFixture;

const char* const kCreate = "OPERATION_WRITE_CREATE_LOGICAL_DRIVE";
const char* const kExtend = "OPERATION_WRITE_EXTEND_LOGICAL_DRIVE";
const char* const kMove = "OPERATION_WRITE_MOVE_LOGICAL_DRIVE";
const char* const kMigrate = "OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE";

// Each test arranges attributes and associations on the fixture's tree, hands an operation, a
// target and an ordered parameter list to validate(), and compares the text that comes back. That
// text has three parts split by bars: the outcome, the messages, and the parameters as the rules
// left them. The last argument says whether the questions count as confirmed. Setup made inside a
// test stays in force for its later checks, so the order of the set() calls matters.
class LogicalDriveRules : public Fixture {
protected:
    // The array a1 with its three drives as data drives.
    void threeDataDrives() { associate("a1", "ASSOCIATION_DATA_DRIVE", {"d0", "d1", "d2"}); }
    // The drive count 3 has to match threeDataDrives(), because the expected footprint is worked
    // out from it. The multiplier comes from the schema's own calculation, so the test using it
    // pins the comparison at the bound and not the multiplier's value.
    static unsigned long long stripeMultiplier(const char* raid) {
        return Schema::LogicalDrive::CalcTransformationStripeMultiplier(3, raid, 0);
    }
};

// One input trips every question at once, so the expected text fixes their order as well as their
// presence. The self-encrypting mark is set on d0, which is associated as a spare and not as a
// data drive.
TEST_F(LogicalDriveRules, CreationAsksItsSixQuestionsInOrder) {
    associate("a1", "ASSOCIATION_DATA_DRIVE", addDrives("a", "w", 15));
    associate("a1", "ASSOCIATION_SPARE_DRIVE", {"d0"});
    set("d0", "ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_TRUE");
    set("a", "ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB", "1");
    set("a", "ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE");
    set("a", "ATTR_NAME_SSD_CACHING_MAX_CACHEABLE_DATA_VOLUME_SIZE_KB", "3221225472");
    // RAID stands before the stripe size because the transformation question depends on that
    // order. The volume is 1 KB above the limit of 3221225472 KB, and that limit divided by
    // 1073741824 gives the 3 at the end of the cache message.
    const std::vector<NameValue> all = {
        {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
        {"ATTR_NAME_PARITY_INITIALIZATION_METHOD", "ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID"},
        {"ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED", "ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_ENABLED_TRUE"},
        {"ATTR_NAME_STRIPE_SIZE_KB", "0256"},
        {"ATTR_NAME_VOLUME_SIZE_KB", "3221225473"}};
    EXPECT_EQ(
        validate(kCreate, "a1", all, false),
        asks("CONFIRM STR_WARNING_MAX_PDRIVES;CONFIRM STR_WARNING_PARITY_INITIALIZING;"
             "CONFIRM STR_WARNING_OVERPROVISIONING_OPTIMIZATION_ENABLED;"
             "CONFIRM STR_WARNING_TRANSFORMATIONS_NOT_AVAILABLE;"
             "CONFIRM STR_WARNING_CREATE_LOGICAL_DRIVE_LUCACHE|3;CONFIRM STR_WARNING_LOGICAL_DRIVE_CONTAINS_SED;"));
    // The same input with confirmation passes without messages. The parameters keep their order,
    // and the stripe size comes back as 256 although it went in as 0256.
    EXPECT_EQ(validate(kCreate, "a1", all, true),
              "true  |  | ATTR_NAME_RAID=ATTR_VALUE_RAID_5; "
              "ATTR_NAME_PARITY_INITIALIZATION_METHOD=ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID; "
              "ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED=ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_ENABLED_TRUE; "
              "ATTR_NAME_STRIPE_SIZE_KB=256; ATTR_NAME_VOLUME_SIZE_KB=3221225473;");
}

// Each case sits on the quiet side of a bound or just past it. The cache message carries the limit
// in units of 1073741824 KB, rounded down: 1073741823 gives 0, whereas the requested 1073741824
// would have given 1.
TEST_F(LogicalDriveRules, CreationQuestionsHoldOnlyAtTheirBounds) {
    // With 14 data drives the plain RAID 5 case below asks nothing, while the test above gets the
    // drive-count question with 15 data drives and a spare.
    associate("a1", "ASSOCIATION_DATA_DRIVE", addDrives("a", "w", 14));
    set("a", "ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE");
    set("a", "ATTR_NAME_SSD_CACHING_MAX_CACHEABLE_DATA_VOLUME_SIZE_KB", "1073741823");
    // This comes before the RAID level in the cases below. RAID 60 still raises the parity
    // question, so that rule does not need the level to be read first, and RAID 10 raises none.
    const NameValue rapid("ATTR_NAME_PARITY_INITIALIZATION_METHOD", "ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID");
    expectCases({
        {kCreate,
         "a1",
         {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"}},
         false,
         "true  |  | ATTR_NAME_RAID=ATTR_VALUE_RAID_5;"},
        {kCreate,
         "a1",
         {rapid, {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_10"}},
         false,
         "true  |  | ATTR_NAME_PARITY_INITIALIZATION_METHOD=ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID; "
         "ATTR_NAME_RAID=ATTR_VALUE_RAID_10;"},
        {kCreate,
         "a1",
         {rapid, {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_60"}},
         false,
         asks("CONFIRM STR_WARNING_PARITY_INITIALIZING;")},
        {kCreate,
         "a1",
         {{"ATTR_NAME_VOLUME_SIZE_KB", "1073741823"}},
         false,
         "true  |  | ATTR_NAME_VOLUME_SIZE_KB=1073741823;"},
        {kCreate,
         "a1",
         {{"ATTR_NAME_VOLUME_SIZE_KB", "1073741824"}},
         false,
         asks("CONFIRM STR_WARNING_CREATE_LOGICAL_DRIVE_LUCACHE|0;")},
    });
    // The cache limit is an array controller's only.
    set("a", "ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_OTHER");
    // 2000000000 is well above the limit of 1073741823 that is still set, so the silence here
    // comes from the changed type. The type change has to stay last, as it would also silence the
    // cache cases above.
    EXPECT_EQ(validate(kCreate, "a1", {{"ATTR_NAME_VOLUME_SIZE_KB", "2000000000"}}, false),
              "true  |  | ATTR_NAME_VOLUME_SIZE_KB=2000000000;");
}

// The rule compares the cache with stripe size times multiplier. One KB too little raises the
// question, an exact fit passes, and a cache size of 0 is not held against the request at all.
TEST_F(LogicalDriveRules, TransformationCacheAgainstTheStripeFootprint) {
    threeDataDrives();
    const unsigned long long footprint = 256 * stripeMultiplier("ATTR_VALUE_RAID_5");
    // The arithmetic is unsigned, so a footprint of 0 would make footprint - 1 wrap to a huge
    // cache size and the checks below would mean nothing. ASSERT ends the test here instead.
    ASSERT_GT(footprint, 0u);
    const std::vector<NameValue> raidFirst = {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
                                              {"ATTR_NAME_STRIPE_SIZE_KB", "256"}};
    // These are the same two values as in raidFirst, in the other order. The cache is still one KB
    // short when this list is used, yet no question comes, because the stripe size is met before
    // the RAID level.
    const std::vector<NameValue> stripeFirst = {{"ATTR_NAME_STRIPE_SIZE_KB", "256"},
                                                {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"}};
    const std::string refused = asks("CONFIRM STR_WARNING_TRANSFORMATIONS_NOT_AVAILABLE;");
    const std::string goes = "true  |  | ATTR_NAME_RAID=ATTR_VALUE_RAID_5; ATTR_NAME_STRIPE_SIZE_KB=256;";
    set("a", "ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB", std::to_string(footprint - 1));
    EXPECT_EQ(validate(kCreate, "a1", raidFirst, false), refused);
    EXPECT_EQ(validate(kCreate, "a1", stripeFirst, false),
              "true  |  | ATTR_NAME_STRIPE_SIZE_KB=256; ATTR_NAME_RAID=ATTR_VALUE_RAID_5;");
    set("a", "ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB", std::to_string(footprint));
    EXPECT_EQ(validate(kCreate, "a1", raidFirst, false), goes);
    set("a", "ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB", "0");
    EXPECT_EQ(validate(kCreate, "a1", raidFirst, false), goes);
}

// The extent question comes with every unconfirmed request here. The cache question is added
// behind it when the size is above a nonzero limit set on the controller.
TEST_F(LogicalDriveRules, ExtensionAlwaysAsksAndChecksTheMastersCacheLimit) {
    const std::string extent = "CONFIRM STR_WARNING_EXTENT;";
    // The root as master: a controller without the attributes.
    EXPECT_EQ(validate(kExtend, "ld", {{"ATTR_NAME_VOLUME_SIZE_KB", "99999999999"}}, false), asks(extent));
    // Until this call the root serves as master, and even 99999999999 KB raised no cache question.
    // The controller's attributes count for the checks from here on.
    masterOn("d0");
    set("a", "ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE");
    // 16 times 1073741824 is 17179869184, which does not fit in 32 bits, hence the unsigned long
    // long literal. The message shows the 16 again, and a size equal to the limit adds no
    // question.
    const unsigned long long limit = 16ull << 30;
    set("a", "ATTR_NAME_SSD_CACHING_MAX_CACHEABLE_DATA_VOLUME_SIZE_KB", std::to_string(limit));
    expectCases({
        {kExtend,
         "ld",
         {{"ATTR_NAME_VOLUME_SIZE_KB", std::to_string(limit + 1)}},
         false,
         asks(extent + "CONFIRM STR_WARNING_EXTEND_LOGICAL_DRIVE_LUCACHE|16;")},
        {kExtend, "ld", {{"ATTR_NAME_VOLUME_SIZE_KB", std::to_string(limit)}}, false, asks(extent)},
        {kExtend,
         "ld",
         {{"X", "1"}, {"ATTR_NAME_VOLUME_SIZE_KB", std::to_string(limit + 1)}},
         true,
         "true  |  | X=1; ATTR_NAME_VOLUME_SIZE_KB=17179869185;"},
    });
    set("a", "ATTR_NAME_SSD_CACHING_MAX_CACHEABLE_DATA_VOLUME_SIZE_KB", "0");
    // A limit of 0 means no limit to compare with: if it were taken literally, the size of 5 would
    // already exceed it.
    EXPECT_EQ(validate(kExtend, "ld", {{"ATTR_NAME_VOLUME_SIZE_KB", "5"}}, false), asks(extent));
}

// The drives differ on purpose: d0 is on the boot connector, d1 is off it and exposed to the OS,
// and d2 has no connector attribute, twice the blocks of d1 and an interface of its own. Pairing
// d1 with d2 therefore raises the capacity, exposure and encryption messages but no refusal.
TEST_F(LogicalDriveRules, MovingAcrossTheBootConnectorIsRefusedUnlessConfirmed) {
    set("d0", "ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR", "ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE");
    set("d1", "ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR", "ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_FALSE");
    set("d1", "ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE");
    set("d1", "ATTR_NAME_MARKETING_BLOCKS", "100");
    set("d2", "ATTR_NAME_MARKETING_BLOCKS", "200");
    set("d2", "ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_NVME");
    // For a new array the identifier holds drives joined by bars. On success it is split into one
    // parameter per drive and an interface is appended, empty for d0 and d1 and NVMe for d2
    // followed by d1. An empty identifier passes but leaves no parameters at all, not even the
    // move type.
    const NameValue newArray("ATTR_NAME_MOVE_TYPE", "ATTR_VALUE_MOVE_TYPE_NEW_ARRAY");
    // For an existing array the identifier names the array and comes back whole, with no interface
    // appended.
    const NameValue existing("ATTR_NAME_MOVE_TYPE", "ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY");
    // The refusal stands alone: d1 is exposed to the OS, yet no question about that is added.
    // Unlike the others, this message is a warning, but confirming lets the move through just the
    // same.
    const std::string refusal =
        "false ResubmitNeeded | WARNING STR_ERROR_MOVE_LOGICAL_DRIVE_DRVIE_ACROSS_BOOT_CONNECTOR; |";
    // This lets the encryption question be reached through an array: moving to a2 finds the marked
    // d2 among its data drives. Moving to a1, which is given no data drives in this test, asks
    // nothing.
    associate("a2", "ASSOCIATION_DATA_DRIVE", {"d2"});
    set("d2", "ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_TRUE");
    expectCases({
        {kMove, "ld", {newArray, {"ATTR_NAME_UNIQUE_ID", "{d0}|{d1}"}}, false, refusal},
        {kMove,
         "ld",
         {newArray, {"ATTR_NAME_UNIQUE_ID", "{d0}|{d1}"}},
         true,
         "true  |  | ATTR_NAME_MOVE_TYPE=ATTR_VALUE_MOVE_TYPE_NEW_ARRAY; ATTR_NAME_UNIQUE_ID={d0}; "
         "ATTR_NAME_UNIQUE_ID={d1}; ATTR_NAME_INTERFACE=;"},
        {kMove,
         "ld",
         {newArray, {"ATTR_NAME_UNIQUE_ID", "{d1}|{d2}"}},
         false,
         asks("NOTE STR_WARNING_MOVE_LOGICAL_DRIVE_WASTING_CAPACITY;CONFIRM STR_NOTE_DRIVE_EXPOSED_TO_OS;"
              "CONFIRM STR_WARNING_DATA_DRIVE_CONTAINS_SED;")},
        {kMove,
         "ld",
         {newArray, {"ATTR_NAME_UNIQUE_ID", "{d2}|{d1}"}},
         true,
         "true  |  | ATTR_NAME_MOVE_TYPE=ATTR_VALUE_MOVE_TYPE_NEW_ARRAY; ATTR_NAME_UNIQUE_ID={d2}; "
         "ATTR_NAME_UNIQUE_ID={d1}; ATTR_NAME_INTERFACE=ATTR_VALUE_INTERFACE_NVME;"},
        {kMove, "ld", {newArray, {"ATTR_NAME_UNIQUE_ID", ""}}, false, "true  |  |"},
        {kMove,
         "ld",
         {existing, {"ATTR_NAME_UNIQUE_ID", "{a2}"}},
         false,
         asks("CONFIRM STR_WARNING_DATA_DRIVE_CONTAINS_SED;")},
        {kMove,
         "ld",
         {existing, {"ATTR_NAME_UNIQUE_ID", "{a1}"}},
         false,
         "true  |  | ATTR_NAME_MOVE_TYPE=ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY; ATTR_NAME_UNIQUE_ID={a1};"},
    });
}

// The first half covers the spare question for a migration to RAID 0, the second the memory needed
// for a RAID 5 target. State builds up throughout, so each check depends on the ones set up before
// it.
TEST_F(LogicalDriveRules, MigrationChecksSparesAndTransformationMemory) {
    const std::vector<NameValue> toRaid0 = {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}};
    const std::string goesRaid0 = "true  |  | ATTR_NAME_RAID=ATTR_VALUE_RAID_0;";
    set("ld", "ATTR_NAME_RAID", "ATTR_VALUE_RAID_5");
    // No attribute on the root as master.
    EXPECT_EQ(validate(kMigrate, "ld", toRaid0, false), goesRaid0);
    // Selecting re-enumerates the controller, which renews associations.
    masterOn("d0");
    threeDataDrives();
    associate("a1", "ASSOCIATION_SPARE_DRIVE", {"b1"});
    set("a", "ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED");
    const std::string spare = asks("CONFIRM STR_WARNING_MIGRATE_LOGICAL_DRIVE_SPARE;");
    EXPECT_EQ(validate(kMigrate, "ld", toRaid0, false), spare);
    EXPECT_EQ(validate(kMigrate, "ld", toRaid0, true), goesRaid0);
    // The new drive has no RAID level yet. That is enough to withhold the spare question, since
    // the array then has a logical drive not known to be RAID 0.
    DevicePtr second = add(a1, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:A1-2", {});
    EXPECT_EQ(validate(kMigrate, "ld", toRaid0, false), goesRaid0);
    // Once the second drive is RAID 0 as well, the migration would leave nothing but RAID 0 on the
    // array, and the question about the spare returns.
    second->Receive(Core::Attribute("ATTR_NAME_RAID", Core::AttributeValue(std::string("ATTR_VALUE_RAID_0"))));
    EXPECT_EQ(validate(kMigrate, "ld", toRaid0, false), spare);

    // Migration is measured with the full stripe multiplier, where creation uses the
    // transformation multiplier. The count 3 again has to match the data drives associated above.
    const unsigned long long full = 256 * Schema::LogicalDrive::CalcFullStripeMultiplier(3, "ATTR_VALUE_RAID_5", 0);
    // This guards the full - 1 below, which would wrap around if the product were 0.
    ASSERT_GT(full, 0u);
    set("a", "ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB", std::to_string(full));
    const std::vector<NameValue> raid5 = {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
                                          {"ATTR_NAME_STRIPE_SIZE_KB", "0256"}};
    const std::string goes = "true  |  | ATTR_NAME_RAID=ATTR_VALUE_RAID_5; ATTR_NAME_STRIPE_SIZE_KB=256;";
    const std::string unavailable = asks("CONFIRM STR_WARNING_TRANSFORMATIONS_NOT_AVAILABLE;");
    // The cache fits exactly, so the request passes. The spare and the RAID 0 neighbour are still
    // in place, which shows that a RAID 5 target does not raise the spare question.
    EXPECT_EQ(validate(kMigrate, "ld", raid5, false), goes);
    set("a", "ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE_KB", std::to_string(full - 1));
    // The cache still holds a full stripe, but the safe full stripe size is now one KB short, and
    // that alone is enough to raise the question.
    EXPECT_EQ(validate(kMigrate, "ld", raid5, false), unavailable);
    set("a", "ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB", std::to_string(full - 1));
    EXPECT_EQ(validate(kMigrate, "ld", raid5, false), unavailable);
    // Both limits are still one KB short here. As in creation, a stripe size given before the RAID
    // level escapes the comparison.
    EXPECT_EQ(
        validate(kMigrate, "ld", {{"ATTR_NAME_STRIPE_SIZE_KB", "256"}, {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"}}, false),
        "true  |  | ATTR_NAME_STRIPE_SIZE_KB=256; ATTR_NAME_RAID=ATTR_VALUE_RAID_5;");
    set("ld", "ATTR_NAME_RAID", "ATTR_VALUE_RAID_1");
    // Confirmed, the migration from RAID 1 passes, and the stripe size is still rewritten, from
    // 0128 to 128.
    EXPECT_EQ(
        validate(kMigrate, "ld", {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}, {"ATTR_NAME_STRIPE_SIZE_KB", "0128"}}, true),
        "true  |  | ATTR_NAME_RAID=ATTR_VALUE_RAID_0; ATTR_NAME_STRIPE_SIZE_KB=128;");
}

} // namespace
