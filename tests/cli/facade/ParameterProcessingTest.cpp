// Parameter processing on hand-built capability trees: queries, refusals,
// the walk through the tree in pair order, the rewritten values and the
// open-range conversions.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>

#include "cli/facade/FacadeNames.h"
#include "tests/cli/FacadeFixtures.h"

namespace {

using namespace FacadeFixtures;
using ::testing::HasSubstr;
using ::testing::Not;
namespace N = FacadeNames;

// The default operation of both device() and run(). The two must name the same operation, so a
// test that offers another one passes it to both calls.
const char* const kOp = "OPERATION_WRITE_VEXA_MODIFY";
const char* const kName = "ATTR_NAME_VEXA_LABEL";

// A test first shapes the capability tree, then calls device() to offer it under an operation,
// then run() to check a list of pairs against it. The pairs go in by reference and are rewritten
// in place, so results are read from the pairs, from printed() and from CError::m_nErrorCode. An
// error code left at 1 makes the next walk skip its pairs, so a test that walks again after a
// refusal sets the code back to 0 first.
class Params : public FacadeTest {
protected:
    // RAID 5 (default) carries the stripe sizes; a label class beside it.
    Params() {
        // The tree already exists here: its member initializer runs before the constructor body,
        // although it is declared further down.
        raid = add(tree, classOf(N::ATTR_NAME_RAID));
        // The second argument marks the default value; RAID 6 below is offered without it. The
        // node is kept as a member because the stripe sizes hang under this value, and a test can
        // add further classes there.
        raid5 = add(raid, instance(N::ATTR_VALUE_RAID_5, true));
        add(raid, instance(N::ATTR_VALUE_RAID_6));
        stripes = add(raid5, classOf(N::ATTR_NAME_STRIPE_SIZE_KB));
        // The third argument marks the current value and the second the default, so "current"
        // resolves to 64 and "default" to 128. Keeping the two apart lets a test tell which
        // keyword was honoured.
        add(stripes, instance("64", false, true));
        add(stripes, instance("128", true));
        CapabilityPtr labels = add(tree, classOf(kName));
        add(labels, instance("ATTR_VALUE_VEXA_LABEL_A"));
    }

    // Offers whatever tree points to at the time of the call. A test with its own capabilities
    // therefore replaces or extends tree first and calls device() afterwards.
    DevicePtr device(const std::string& operation = kOp, const std::string& type = Types::CONTROLLER,
                     const Attributes& attributes = {{N::ATTR_NAME_CONTROLLER_NAME, "Vexa Q40"}}) {
        return offering(type, stub(operation, tree), attributes, DeviceFixtures::root());
    }

    // The flag and the operation swap places on the way to processParams(), which takes the
    // operation before the pairs and the flag last.
    bool run(const DevicePtr& target, CMFacade::ParameterPairs& pairs, bool continueOnError = false,
             const std::string& operation = kOp) {
        return facade.processParams(target, operation, pairs, continueOnError);
    }

    static CMFacade::ParameterPairs pairsOf(std::initializer_list<std::pair<std::string, std::string> > list) {
        CMFacade::ParameterPairs pairs;
        // The facade's list holds Common::pair, not std::pair, so the entries are converted one by
        // one. The order written in the test is kept, and the walk depends on it.
        for (const auto& p : list)
            pairs.push_back(Common::pair<std::string, std::string>(p.first, p.second));
        return pairs;
    }

    CapabilityPtr tree = capRoot();
    CapabilityPtr raid, raid5, stripes;
};

// The RAID pair has to come first, because the stripe size class hangs under the RAID 5 value. "5"
// becomes the full attribute value, and "default" then picks 128 below it.
TEST_F(Params, ValuesRewrittenAlongTheTree) {
    DevicePtr board = device();
    CMFacade::ParameterPairs pairs = pairsOf({{N::ATTR_NAME_RAID, "5"}, {N::ATTR_NAME_STRIPE_SIZE_KB, "default"}});
    EXPECT_TRUE(run(board, pairs));
    EXPECT_EQ(pairs[0].second, N::ATTR_VALUE_RAID_5);
    EXPECT_EQ(pairs[1].second, "128");
    // The list is built anew because the first run has overwritten the typed values.
    pairs = pairsOf({{N::ATTR_NAME_RAID, "default"}, {N::ATTR_NAME_STRIPE_SIZE_KB, "current"}});
    EXPECT_TRUE(run(board, pairs));
    EXPECT_EQ(pairs[0].second, N::ATTR_VALUE_RAID_5);
    EXPECT_EQ(pairs[1].second, "64");
    EXPECT_EQ(printed(), "");
}

// After raid=5 the current node is the RAID 5 value and the previous one is the root, so the label
// class at the root is still in reach. After a stripe size as well, the current node is 64 and the
// previous one RAID 5, which leaves the root out of reach.
TEST_F(Params, ClassesAreFoundOnTheCurrentAndThePreviousNodeOnly) {
    DevicePtr board = device();
    // The label, a sibling of the RAID class, through the previous node.
    CMFacade::ParameterPairs pairs = pairsOf({{N::ATTR_NAME_RAID, "5"}, {kName, "ATTR_VALUE_VEXA_LABEL_A"}});
    EXPECT_TRUE(run(board, pairs));
    // Two levels up: refused.
    pairs = pairsOf({{N::ATTR_NAME_RAID, "5"}, {N::ATTR_NAME_STRIPE_SIZE_KB, "64"}, {kName, "ATTR_VALUE_VEXA_LABEL_A"}});
    EXPECT_FALSE(run(board, pairs));
    EXPECT_THAT(printed(), HasSubstr("\"ATTR_NAME_VEXA_LABEL=ATTR_VALUE_VEXA_LABEL_A\" is not a valid option for"));
    // Without this reset the next walk would skip its pairs and return true, and the refusal
    // expected below would not appear.
    CError::m_nErrorCode = 0;
    // Before the value that carries it: refused, with the empty listing.
    pairs = pairsOf({{N::ATTR_NAME_STRIPE_SIZE_KB, "64"}, {N::ATTR_NAME_RAID, "5"}});
    EXPECT_FALSE(run(board, pairs));
    EXPECT_THAT(printed(), HasSubstr("There are no options currently available."));
    // The first pair was refused, so the walk never reached the RAID pair, and "5" keeps its typed
    // form instead of becoming the full value.
    EXPECT_EQ(pairs[1].second, "5");
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

TEST_F(Params, QueriesPrintTheListingWithoutAnError) {
    DevicePtr board = device();
    CMFacade::ParameterPairs two = pairsOf({{N::ATTR_NAME_RAID, "?"}, {kName, "?"}});
    // The operation is one the board does not offer, yet the message is about the two queries.
    // This pins the order of the checks: queries are counted before the operation is looked up.
    EXPECT_FALSE(facade.processParams(board, "OPERATION_WRITE_ABSENT", two, false));
    EXPECT_THAT(printed(), HasSubstr("Error: Only one query can be issued at a time."));
    EXPECT_EQ(CError::m_nErrorCode, 1);
    CError::m_nErrorCode = 0;

    // The printed text grows through the whole test. Remembering its length lets the next check
    // compare only what the following call adds.
    std::size_t mark = printed().size();
    CMFacade::ParameterPairs lone = pairsOf({{"ATTR_NAME_VEXA_ABSENT", "?"}});
    EXPECT_FALSE(run(board, lone));
    EXPECT_EQ(printed().substr(mark), "\n   There are no options currently available.\n\n");
    // A query returns false just as a refusal does. The code staying at 0 is what tells the two
    // apart, even when the queried class does not exist.
    EXPECT_EQ(CError::m_nErrorCode, 0);

    // Later listings carry the RAID level chosen before: the full-stripe
    // column appears for an array.
    DevicePtr array = device(kOp, Types::ARRAY, {});
    mark = printed().size();
    // The typed RAID pair is resolved before the query is answered, so the listing is that of the
    // stripe sizes under RAID 5.
    CMFacade::ParameterPairs stripe = pairsOf({{N::ATTR_NAME_RAID, "5"}, {N::ATTR_NAME_STRIPE_SIZE_KB, "?"}});
    EXPECT_FALSE(run(array, stripe));
    EXPECT_THAT(printed().substr(mark), HasSubstr(" / Full Stripe Size: 0 kb"));
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(Params, EraseQueryNamesTheDrive) {
    // Drops the RAID tree of the constructor. This has to happen before device(), which offers the
    // tree it finds in the member.
    tree = capRoot();
    add(add(tree, classOf("ATTR_NAME_ERASE_PATTERN")), instance("ATTR_VALUE_ERASE_PATTERN_ZERO"));
    DevicePtr drive = device(N::OPERATION_WRITE_ERASE_DRIVE, Types::PHYSICAL_DRIVE,
                             {{N::ATTR_NAME_PORT, "1I"}, {N::ATTR_NAME_BOX, "1"}, {N::ATTR_NAME_BAY, "2"}});
    CMFacade::ParameterPairs pairs = pairsOf({{"ATTR_NAME_ERASE_PATTERN", "?"}});
    // The operation must be passed here as well: run() would otherwise ask for kOp, which this
    // drive does not offer.
    EXPECT_FALSE(run(drive, pairs, false, N::OPERATION_WRITE_ERASE_DRIVE));
    // The whole output is compared: the listing opens with the drive, its name put together from
    // port, box and bay as 1I:1:2, and the offered value appears in lower case.
    EXPECT_EQ(printed(), "physicaldrive 1I:1:2 \nAvailable options are:\n   attr_value_erase_pattern_zero\n\n");
}

// The class is an open range from 0 to 100 and not a list of values, so the listing shows its two
// ends and the current ratio. The write share is what remains of 100: a read share of 25 gives 75.
TEST_F(Params, CacheRatioQueryMarksTheCurrentRatio) {
    tree = capRoot();
    CapabilityPtr ratio = add(tree, classOf(N::ATTR_NAME_CACHE_RATIO_READ_PERCENT, true,
                                            {{Caps::ATTR_NAME_MINIMUM_VALUE, "0"}, {Caps::ATTR_NAME_MAXIMUM_VALUE, "100"},
                                             {N::ATTR_NAME_CACHE_RATIO_INCREMENT, "5"}}));
    // The default of 30 does not show up in the listing. The marked line comes from the device's
    // own cache ratio attribute, 25_75.
    add(ratio, instance("30", true));
    DevicePtr board = device(kOp, Types::CONTROLLER, {{N::ATTR_NAME_CONTROLLER_NAME, "Vexa Q40"},
                                                      {N::ATTR_NAME_CACHE_RATIO, "ATTR_VALUE_CACHE_RATIO_25_75"}});
    CMFacade::ParameterPairs pairs = pairsOf({{N::ATTR_NAME_CACHE_RATIO_READ_PERCENT, "?"}});
    EXPECT_FALSE(run(board, pairs));
    EXPECT_EQ(printed(), "\nAvailable options are:\n   0% read / 100% write\n   .\n   .\n   25% read / 75% write "
                         "(current value)\n   .\n   .\n   100% read / 0% write\n\n   Values must be in increments of "
                         "5%\n\n");
}

TEST_F(Params, RefusalsKeptAndReported) {
    // Added below the RAID 5 value, so the method can only be found once a pair has chosen that
    // level.
    CapabilityPtr method = add(raid5, classOf(N::ATTR_NAME_PARITY_INITIALIZATION_METHOD));
    add(method, instance("ATTR_VALUE_PARITY_INITIALIZATION_METHOD_BUILD"));
    // The label class offers one value and no default, so "default" has nothing to resolve to. The
    // pair is still accepted, and the walk goes on to the two pairs after it.
    DevicePtr board = device();
    // "default" not offered stays as typed; the listed rapid and default
    // methods pass although not offered.
    CMFacade::ParameterPairs pairs = pairsOf({{kName, "default"}, {N::ATTR_NAME_RAID, "5"},
                                              {N::ATTR_NAME_PARITY_INITIALIZATION_METHOD,
                                               N::ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID}});
    EXPECT_TRUE(run(board, pairs));
    EXPECT_EQ(pairs[0].second, "default");
    EXPECT_EQ(pairs[2].second, N::ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID);
    EXPECT_EQ(printed(), "");

    // An unknown method is refused, unlike the rapid one above. The message names the attribute in
    // lower case without prefix or underscores, followed by the values on offer.
    pairs = pairsOf({{N::ATTR_NAME_RAID, "5"}, {N::ATTR_NAME_PARITY_INITIALIZATION_METHOD, "bogus"}});
    EXPECT_FALSE(run(board, pairs));
    EXPECT_THAT(printed(), HasSubstr("Error: Invalid parameters. parityinitializationmethod"));
    EXPECT_THAT(printed(), HasSubstr("attr_value_parity_initialization_method_build"));
    EXPECT_EQ(CError::m_nErrorCode, 1);
    CError::m_nErrorCode = 0;

    // With the continue flag: a plain line, no error code.
    const std::size_t mark = printed().size();
    pairs = pairsOf({{N::ATTR_NAME_RAID, "7"}});
    // The continue flag changes the wording and the error code, not the result: the call still
    // returns false for raid=7.
    EXPECT_FALSE(run(board, pairs, true));
    // Compared in full, so an "Error:" prefix would fail the test. The refused pair and the
    // offered levels are shown in their short console form, 5 and 6.
    EXPECT_EQ(printed().substr(mark), "\"raid=7\" is not a valid option for " + CMFacade::deviceName(board, 0) +
                                          "\nAvailable options are:\n   5 (default value)\n   6\n" +
                                          "Execution will continue ...\n\n");
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

// A true result alone does not show that the pairs were accepted, since "bogus" passes here too.
// It has to be read together with the error code.
TEST_F(Params, ErrorCodeAlreadySetLeavesEveryPairUnexamined) {
    DevicePtr board = device();
    CError::m_nErrorCode = 1;
    // No pair is rewritten, refused or queried; the result stays true.
    CMFacade::ParameterPairs pairs =
        pairsOf({{N::ATTR_NAME_RAID, "5"}, {N::ATTR_NAME_STRIPE_SIZE_KB, "default"}, {kName, "bogus"}});
    EXPECT_TRUE(run(board, pairs));
    EXPECT_EQ(pairs[0].second, "5");
    EXPECT_EQ(pairs[1].second, "default");
    EXPECT_EQ(pairs[2].second, "bogus");
    pairs = pairsOf({{N::ATTR_NAME_RAID, "?"}});
    EXPECT_TRUE(run(board, pairs, true));
    EXPECT_EQ(printed(), "");
    // The checks before the walk still run.
    pairs = pairsOf({{N::ATTR_NAME_RAID, "5"}});
    // The operation lookup comes before the walk and does not depend on the error code, so an
    // operation that is not offered is still refused.
    EXPECT_FALSE(facade.processParams(board, "OPERATION_WRITE_ABSENT", pairs, false));
    EXPECT_THAT(printed(), HasSubstr("This operation is not supported with the current configuration."));
}

TEST_F(Params, OperationMissingOrRefused) {
    // Built with make() and not device(), so the board offers no operation at all when the first
    // call is made.
    DevicePtr board = make(Types::CONTROLLER, {{N::ATTR_NAME_CONTROLLER_NAME, "Vexa Q40"}}, DeviceFixtures::root());
    CMFacade::ParameterPairs pairs = pairsOf({{N::ATTR_NAME_RAID, "5"}});
    EXPECT_FALSE(run(board, pairs));
    EXPECT_THAT(printed(), HasSubstr("This operation is not supported with the current configuration."));
    std::size_t mark = printed().size();
    // From here on the operation is refused with a reason. This one has a message text of its own,
    // while the second reason, further down, is reported through the general "Reason:" line.
    stand(board).refuse(kOp, N::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED);
    EXPECT_FALSE(run(board, pairs));
    EXPECT_THAT(printed().substr(mark), HasSubstr("maximum number of logical"));
    mark = printed().size();
    stand(board).refuse(kOp, "ATTR_VALUE_UNAVAILABLE_REASON_VEXA_OTHER");
    // No reset of the error code is needed between these calls, because the refusal happens before
    // any pair is looked at.
    EXPECT_FALSE(run(board, pairs));
    EXPECT_THAT(printed().substr(mark), HasSubstr("Reason:"));
    // Three refused calls have left the typed value alone: rewriting starts only once the
    // operation itself is accepted.
    EXPECT_EQ(pairs[0].second, "5");
}

TEST_F(Params, CustomProfileSettingsFoundBeforeEveryPair) {
    tree = capRoot();
    CapabilityPtr profile = add(tree, classOf(N::ATTR_NAME_PERFORMANCE_PROFILE));
    add(profile, instance("ATTR_VALUE_PERFORMANCE_PROFILE_DEFAULT", true));
    // The custom profile is deliberately not the default one, so the queue depth class below it is
    // not found merely by following default values.
    CapabilityPtr custom = add(profile, instance(N::ATTR_VALUE_PERFORMANCE_PROFILE_CUSTOM));
    add(add(custom, classOf("ATTR_NAME_VEXA_QUEUE_DEPTH")), instance("32"));
    const char* const op = N::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS;
    DevicePtr board = device(op);
    // The pair names the setting without choosing a profile first. It is accepted because this
    // operation also looks below the custom profile.
    CMFacade::ParameterPairs pairs = pairsOf({{"ATTR_NAME_VEXA_QUEUE_DEPTH", "32"}});
    EXPECT_TRUE(run(board, pairs, false, op));
    // Another operation finds no such class at the root.
    DevicePtr other = device();
    pairs = pairsOf({{"ATTR_NAME_VEXA_QUEUE_DEPTH", "32"}});
    // Same tree and same pair, so the operation alone makes the difference: the class lies below
    // the profile value and not at the root.
    EXPECT_FALSE(run(other, pairs));
}

TEST_F(Params, HealLooksUpEveryDriveAtTheRootAndListsTheOffered) {
    DevicePtr board = make(Types::CONTROLLER, {{N::ATTR_NAME_CONTROLLER_NAME, "Vexa Q40"}}, DeviceFixtures::root());
    // Three drives exist below the controller but only PD1 and PD2 are offered, which separates a
    // drive that is not offered from one that does not exist.
    for (const char* bay : {"1", "2", "3"})
        make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_UNIQUE_ID, std::string("PD") + bay}, {N::ATTR_NAME_PORT, "1I"},
                                     {N::ATTR_NAME_BOX, "1"}, {N::ATTR_NAME_BAY, bay}}, board);
    tree = capRoot();
    CapabilityPtr drives = add(tree, classOf(N::ATTR_NAME_UNIQUE_ID));
    add(drives, instance("PD1"));
    add(drives, instance("PD2"));
    const char* const heal = N::OPERATION_WRITE_HEAL_ARRAY;
    DevicePtr array = offering(Types::ARRAY, stub(heal, tree), {}, board);

    // The same attribute is given twice, which is how several drives are named. The reversed order
    // shows that it need not follow the order of the tree.
    CMFacade::ParameterPairs pairs = pairsOf({{N::ATTR_NAME_UNIQUE_ID, "PD2"}, {N::ATTR_NAME_UNIQUE_ID, "PD1"}});
    EXPECT_TRUE(run(array, pairs, false, heal));
    EXPECT_EQ(pairs[0].second, "PD2");

    pairs = pairsOf({{N::ATTR_NAME_UNIQUE_ID, "?"}});
    EXPECT_FALSE(run(array, pairs, false, heal));
    // The offered unique ids are printed as drive addresses, so PD1 becomes 1I:1:1. PD3 exists but
    // is missing, because only offered drives are listed.
    EXPECT_EQ(printed(), "\nAvailable options are:\n   physicaldrive 1I:1:1\n   physicaldrive 1I:1:2\n");
    EXPECT_EQ(CError::m_nErrorCode, 0);

    // PD3 exists below the controller, so the message can give its address 1I:1:3. PD9 further
    // down matches no drive and ends in a syntax error instead.
    pairs = pairsOf({{N::ATTR_NAME_UNIQUE_ID, "PD3"}});
    EXPECT_FALSE(run(array, pairs, false, heal));
    EXPECT_THAT(printed(), HasSubstr("Error: Invalid drive(s) specified: 1I:1:3\n"));
    EXPECT_EQ(CError::m_nErrorCode, 1);
    CError::m_nErrorCode = 0;
    pairs = pairsOf({{N::ATTR_NAME_UNIQUE_ID, "PD9"}});
    EXPECT_FALSE(run(array, pairs, false, heal));
    EXPECT_THAT(printed(), HasSubstr("Error: Syntax Error.\n"));
}

// The typed value, and what it becomes or the message that refuses it.
struct Conversion {
    // In each row exactly one of result and error is null: result when the typed text is refused,
    // error when it is accepted.
    const char* attribute;
    const char* minimum;
    const char* maximum;
    const char* typed;
    const char* result;
    const char* error;
};

TEST_F(Params, OpenRangesConvertedFromConsoleUnits) {
    // Megabytes are typed and kilobytes stored: 1024 gives 1048576, and 1.5 loses its fraction and
    // gives 1024. A typed size that stands for an end of the range yields that end's exact text:
    // 1.5 gives 1535.6, which is about 1.4996 MB. "default" means the maximum here, not the
    // default value.
    const char* size = N::ATTR_NAME_VOLUME_SIZE_KB;
    // Only the read share is stored, so 25/75 gives 25.000000. The ends return the text of the
    // range, 0 or 100, without decimals. Anything but plain digits around the slash is refused,
    // such as 25.0/75 or a leading blank.
    const char* ratio = N::ATTR_NAME_CACHE_RATIO_READ_PERCENT;
    // The typed number is divided by 16: 32 gives 2.000000 and 1024 gives 64.000000. The keyword
    // "max" returns the range's own text, 64, and "default" gives 30.000000 without any division.
    const char* bypass = N::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE;
    // Stands for the attributes without a conversion: 30 seconds are stored as 30, with no
    // decimals added.
    const char* scan = N::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS;
    const Conversion cases[] = {
        {size, "0", "8589934592", "1024", "1048576", nullptr},
        {size, "0", "8589934592", "1.5", "1024", nullptr},
        {size, "0", "8589934592", "maxmbr", "2147483648", nullptr},
        {size, "0", "8589934592.5", "max", "8589934592.5", nullptr},
        {size, "0", "8589934592.5", "default", "8589934592.5", nullptr},
        {size, "1024.4", "8589934592", "min", "1024.4", nullptr},
        {size, "1535.6", "8589934592", "1.5", "1535.6", nullptr},
        {size, "0", "1048576.7", "1024", "1048576.7", nullptr},
        {ratio, "0", "100", "25/75", "25.000000", nullptr},
        {ratio, "0", "100", "50", "50.000000", nullptr},
        {ratio, "0", "100", "0/100", "0", nullptr},
        {ratio, "0", "100", "100/0", "100", nullptr},
        {ratio, "0", "100", "max", "100", nullptr},
        {ratio, "0", "100", "default", "30.000000", nullptr},
        {ratio, "0", "100", "25.0/75", nullptr, "Invalid cache ratio."},
        {ratio, "0", "100", " 25/75", nullptr, "Invalid cache ratio."},
        {bypass, "1", "64", "32", "2.000000", nullptr},
        {bypass, "1", "64", "16", "1.000000", nullptr},
        {bypass, "1", "64", "1024", "64.000000", nullptr},
        {bypass, "1", "64", "max", "64", nullptr},
        {bypass, "1", "64", "default", "30.000000", nullptr},
        {bypass, "1", "64", "16.5", nullptr, "Invalid write cache bypass threshold."},
        {scan, "10", "60", "30", "30", nullptr},
    };
    for (const Conversion& c : cases) {
        // Each row gets a tree and a board of its own, so no range or rewritten value carries over
        // from the row before.
        tree = capRoot();
        CapabilityPtr range = add(tree, classOf(c.attribute, true,
                                                {{Caps::ATTR_NAME_MINIMUM_VALUE, c.minimum},
                                                 {Caps::ATTR_NAME_MAXIMUM_VALUE, c.maximum},
                                                 {N::ATTR_NAME_CACHE_RATIO_INCREMENT, "5"}}));
        // The default value that "default" resolves to for the cache ratio and the bypass
        // threshold. The size rows ignore it and take the maximum.
        add(range, instance("30", true));
        DevicePtr board = device();
        CMFacade::ParameterPairs pairs = pairsOf({{c.attribute, c.typed}});
        // A refused row leaves the code at 1, and the row after it would then be skipped by the
        // walk and pass through unconverted.
        CError::m_nErrorCode = 0;
        const std::size_t mark = printed().size();
        const bool ok = run(board, pairs);
        EXPECT_EQ(ok, c.error == nullptr) << c.attribute << " " << c.typed;
        if (c.error) {
            // A refused value keeps its typed form, so the message and the caller still see what
            // was entered.
            EXPECT_EQ(pairs[0].second, c.typed);
            EXPECT_THAT(printed().substr(mark), HasSubstr(std::string("Error: ") + c.error)) << c.typed;
            EXPECT_EQ(CError::m_nErrorCode, 1);
        } else {
            EXPECT_EQ(pairs[0].second, c.result) << c.attribute << " " << c.typed;
            EXPECT_EQ(printed().substr(mark), "");
        }
    }
}

} // namespace
