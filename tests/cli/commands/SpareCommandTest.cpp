// The spare command over hand-built trees: the walk over the named drives
// (found, eligible, too small, drive mixing, roaming offers; words from
// ranges are tagged), the spare-type listing's marks, and the wait for an
// array that is transforming, with the re-enumerations and pauses it costs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/host/Clock.h"
#include "tests/cli/EngineBench.h"

namespace {

using namespace OperationFixtures;
namespace N = FacadeNames;

// Runs ExecuteAddSpareCommand on a small tree and checks what reaches the manage-spare operation,
// what is printed and which error code remains. A Bench builds the tree and swaps in the counting
// clock; offer then installs a recording operation, parameter supplies the command's words, and
// the engine call does the work. The offer and the words have to be in place before that call.
// Results are read from the recorded runs, the printed text, CError's static code, the
// re-enumeration count and the clock's pauses.
const char kManage[] = "OPERATION_WRITE_MANAGE_SPARE_DRIVE";
const char kMode[] = "ATTR_NAME_SPARE_REBUILD_MODE";
const char kDedicated[] = "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED";
const char kRoaming[] = "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING";
const char kTransforming[] = "ATTR_NAME_IS_ARRAY_TRANSFORMING";

// Counts the pauses instead of sleeping.
class CountingClock : public Common::Host::Clock {
public:
    void SleepMilliseconds(std::uint32_t ms) override { slept.push_back(ms); }
    std::uint64_t MonotonicMilliseconds() override { return 0; }
    std::time_t Now() override { return 0; }
    bool LocalTime(std::time_t, std::tm&) override { return false; }
    std::clock_t ProcessorTime() override { return 0; }
    std::vector<std::uint32_t> slept;
};

// A controller whose array reports itself transforming until the
// controller has been read again `clearAfter` times after the first look.
class TransformingController : public OperationDevice {
public:
    TransformingController() : OperationDevice(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) {}
    Core::OperationReturnList Reenumerate(const ReenumeratePredicate& predicate) override {
        // The base class runs first, so the comparison below uses the count it leaves. With
        // clearAfter 2, counts 1 and 2 mark the array as transforming and 3 marks it as done.
        Core::OperationReturnList returns = OperationDevice::Reenumerate(predicate);
        if (array)
            set(array, kTransforming,
                reenumerations <= clearAfter ? "ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE" : "ATTR_VALUE_IS_ARRAY_TRANSFORMING_FALSE");
        return returns;
    }
    // Null until Bench has made the array; a re-enumeration before that marks nothing.
    DevicePtr array;
    int clearAfter = 0;
};

// The tree of one command: an array on drive 1 and drives 2 to 6 around it.
struct Bench : EngineBench {
    Bench() : EngineBench(DevicePtr(new TransformingController())) {
        // This body runs after clock has been built, so its address is ready to install; the clock
        // it replaces is kept for the destructor.
        previous = Common::Host::InstallClock(&clock);
        controllerDevice = dynamic_cast<TransformingController*>(controller.get());
        array = device(N::ATTR_VALUE_TYPE_ARRAY, {{N::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SAS"}, {kMode, kDedicated}},
                       controller);
        controllerDevice->array = array;
        // Its 2000000 blocks set the size a spare has to reach: drive 2 matches it exactly and
        // passes, drive 3 with half of it is too small, and drive 6 with more passes.
        const DevicePtr data = unassignedDrive(controller, "1", {{N::ATTR_NAME_DRIVE_TYPE, "ATTR_VALUE_DRIVE_TYPE_DATA"},
                                                                 {"ATTR_NAME_TOTAL_BLOCKS", "2000000"}});
        associate(array, "ASSOCIATION_DATA_DRIVE", {data});
        // Drives 3, 4 and 5 each depart from drive 2 in one attribute: size, interface, status.
        // The SATA interface of drive 4 clashes with the SAS array. The vector starts at drive 2,
        // which is therefore drives[0].
        drives = {
            unassignedDrive(controller, "2", {{"ATTR_NAME_TOTAL_BLOCKS", "2000000"}}),
            unassignedDrive(controller, "3", {{"ATTR_NAME_TOTAL_BLOCKS", "1000000"}}),
            unassignedDrive(controller, "4", {{"ATTR_NAME_TOTAL_BLOCKS", "2000000"}, {N::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SATA"}}),
            unassignedDrive(controller, "5", {{"ATTR_NAME_TOTAL_BLOCKS", "2000000"}, {N::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"}}),
            unassignedDrive(controller, "6", {{"ATTR_NAME_TOTAL_BLOCKS", "2400000"}}),
        };
        target(array);
    }
    // Restores the earlier clock while this Bench's own still exists; the members are destroyed
    // after this body.
    ~Bench() { Common::Host::InstallClock(previous); }

    // The manage-spare operation offering the bays given; on a controller
    // with roaming spares below the spare type offered.
    RecordingPtr offer(const std::vector<std::string>& bays, bool roaming = false,
                       const std::vector<std::string>& types = {kDedicated, kRoaming}) {
        CapabilityPtr root = capRoot();
        // The nodes that get a list of drive ids: the root itself or, with roaming spares, one
        // node per spare type in its place.
        std::vector<CapabilityPtr> below = {root};
        if (roaming) {
            set(controller, "ATTR_NAME_ROAMING_SPARES_SUPPORTED", "ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE");
            CapabilityPtr modes = add(root, classOf(kMode));
            below.clear();
            for (const std::string& type : types)
                below.push_back(add(modes, instance(type)));
        }
        for (const CapabilityPtr& node : below) {
            CapabilityPtr ids = add(node, classOf(N::ATTR_NAME_UNIQUE_ID));
            for (const std::string& bay : bays)
                add(ids, instance("PD-" + bay));
        }
        return ops(array).offer(kManage, root);
    }
    static std::vector<std::string> sparesGiven(const RecordingPtr& op) {
        std::vector<std::string> ids;
        // at(0) throws when nothing was performed, so callers assert one run first. Arguments
        // other than drive ids, such as the spare mode, are passed over, and the order sent is
        // kept.
        for (const auto& argument : op->runs.at(0))
            if (argument.first == N::ATTR_NAME_UNIQUE_ID)
                ids.push_back(argument.second);
        return ids;
    }

    CountingClock clock;
    Common::Host::Clock* previous = nullptr;
    TransformingController* controllerDevice = nullptr;
    DevicePtr array;
    std::vector<DevicePtr> drives;
};

class SpareCommand : public ::testing::Test {};

// The ids in given are compared in order, while printedPart is searched for anywhere in the
// output; an empty one matches any output and so checks nothing.
struct Walk {
    const char* spares;
    bool roaming;
    std::vector<std::string> offered;
    std::vector<std::string> given;  // empty: nothing performed
    const char* printedPart;
};

// Empty words between commas are skipped, but a list with nothing else is an error. Refusing a
// single named drive sends no request, whereas the range 1I:1:5-1I:1:6 still sends PD-6. With
// roaming spares even drive 2, which passes otherwise, is refused when only 6 is offered.
TEST_F(SpareCommand, TheNamedWalkTakesOnlyDrivesThatPassEveryCheck) {
    const std::vector<std::string> all = {"2", "3", "4", "5", "6"};
    const Walk walks[] = {
        {"1I:1:2", false, all, {"PD-2"}, ""},
        {"1I:1:2,,1I:1:6", false, all, {"PD-2", "PD-6"}, ""},
        // Named, a small drive is an error; from a range it is left out with a warning.
        {"1I:1:3", false, all, {}, "Drive 1I:1:3 can not be added to the array as a spare. Make sure"},
        {"1I:1:2-1I:1:3", false, all, {"PD-2"}, "Warning: The following drive(s) can not be added"},
        {"1I:1:4", false, all, {}, "Could not add drive 1I:1:4 due to drive mixing."},
        // Drive mixing stops the walk even for a word from a range.
        {"1I:1:2-1I:1:4", false, all, {}, "Could not add drive 1I:1:4 due to drive mixing."},
        {"1I:1:5", false, all, {}, "Drive 1I:1:5 can not be added to the array as a spare. This drive is not"},
        {"1I:1:5-1I:1:6", false, all, {"PD-6"}, ""},
        {"1I:1:9", false, all, {}, "Drive 1I:1:9 can not be added to the array as a spare. This drive is not"},
        // With roaming spares only what the operation offers for the type passes.
        {"1I:1:9", true, all, {}, "Invalid parameters. 1I:1:9"},
        {"1I:1:2", true, {"6"}, {}, "Invalid parameters. 1I:1:2"},
        {"1I:1:6", true, {"6"}, {"PD-6"}, ""},
        {",", false, all, {}, "Invalid parameters. No valid drives specified."},
    };
    for (const Walk& w : walks) {
        Bench fresh;
        const RecordingPtr op = fresh.offer(w.offered, w.roaming);
        fresh.parameter("spares", w.spares);
        fresh.engine.ExecuteAddSpareCommand(false, true);
        const std::string out = fresh.printed();
        if (w.given.empty()) {
            EXPECT_TRUE(op->runs.empty()) << w.spares;
        } else {
            ASSERT_EQ(1u, op->runs.size()) << w.spares << "\n" << out;
            EXPECT_EQ(w.given, Bench::sparesGiven(op)) << w.spares;
        }
        EXPECT_NE(std::string::npos, out.find(w.printedPart)) << w.spares << "\n" << out;
        // A row that sends nothing expects 1 unless its text is a warning; one that sends
        // something expects 0 even with a warning printed. The code is static, so a row expecting
        // 0 after a failing one also needs it cleared in between.
        EXPECT_EQ(w.given.empty() && std::string(w.printedPart).find("Warning") != 0 ? 1 : 0, CError::m_nErrorCode)
            << w.spares;
        // Nothing set for a request not sent stays on the operation.
        EXPECT_TRUE(op->beginArgument() == op->endArgument()) << w.spares;
    }
}

// An add lists the spare already there first and then the new one, PD-7 and PD-2; a modify lists
// PD-2 alone.
TEST_F(SpareCommand, AnAddNamesTheSparesTheArrayKeepsAModifyDoesNot) {
    for (bool modify : {false, true}) {
        Bench fresh;
        const DevicePtr kept = unassignedDrive(fresh.controller, "7", {{N::ATTR_NAME_DRIVE_TYPE, "ATTR_VALUE_DRIVE_TYPE_SPARE"}});
        associate(fresh.array, "ASSOCIATION_SPARE_DRIVE", {kept});
        const RecordingPtr op = fresh.offer({"2"});
        fresh.parameter("spares", "1I:1:2");
        fresh.engine.ExecuteAddSpareCommand(modify, true);
        ASSERT_EQ(1u, op->runs.size()) << modify;
        const std::vector<std::string> expected = modify ? std::vector<std::string>{"PD-2"} : std::vector<std::string>{"PD-7", "PD-2"};
        EXPECT_EQ(expected, Bench::sparesGiven(op));
        // The mode comes last and equals the array's own, as no spare type was named.
        EXPECT_EQ(std::make_pair(std::string(kMode), std::string(kDedicated)), op->runs[0].back());
    }
}

struct Listing {
    std::vector<std::string> offered;
    const char* arrayMode;
    bool withSpares;
    const char* lines;
};

// The default mark follows the array's mode; the current mark also needs a spare in the array.
// When the array's mode is not among the offered types, as in the last two rows, no line is
// marked.
TEST_F(SpareCommand, TheSpareTypeListingMarksTheCurrentAndDefaultType) {
    const Listing listings[] = {
        {{kDedicated, kRoaming}, kDedicated, true, "\n   dedicated (current) (default)\n   autoreplace"},
        {{kDedicated, kRoaming}, kDedicated, false, "\n   dedicated (default)\n   autoreplace"},
        {{kDedicated, kRoaming}, kRoaming, true, "\n   dedicated\n   autoreplace (current) (default)"},
        {{kDedicated}, kRoaming, true, "\n   dedicated"},
        {{kRoaming}, kDedicated, false, "\n   autoreplace"},
    };
    for (const Listing& l : listings) {
        Bench fresh;
        set(fresh.array, kMode, l.arrayMode);
        if (l.withSpares)
            associate(fresh.array, "ASSOCIATION_SPARE_DRIVE", {fresh.drives[0]});
        const RecordingPtr op = fresh.offer({"2"}, true, l.offered);
        fresh.parameter("spares", "1I:1:2");
        // A question mark only asks for the list: spares are named too, yet nothing is performed
        // and the error code stays 0.
        fresh.parameter("sparetype", "?");
        fresh.engine.ExecuteAddSpareCommand(false, true);
        EXPECT_EQ(std::string("\nAvailable options are:") + l.lines + "\n\n", fresh.printed()) << l.lines;
        EXPECT_TRUE(op->runs.empty());
        EXPECT_EQ(0, CError::m_nErrorCode);
    }
    // A near match is not completed: "dedicate" gets the same list as an error. This array has no
    // spares, so only the default mark shows.
    Bench misspelt;
    misspelt.offer({"2"}, true);
    misspelt.parameter("spares", "1I:1:2");
    misspelt.parameter("sparetype", "dedicate");
    misspelt.engine.ExecuteAddSpareCommand(false, true);
    EXPECT_EQ(errorBlock("Available options are:\n   dedicated (default)\n   autoreplace"), misspelt.printed());
}

TEST_F(SpareCommand, ATransformingArrayIsWaitedForAtMostFivePauses) {
    struct Wait {
        int clearAfter;
        int reenumerations;
        std::size_t pauses;
    };
    // Not transforming: one extra read; clearing after two reads: two
    // pauses; never clearing in time: five pauses, then the request all the same.
    const Wait waits[] = {{0, 2, 0}, {2, 3, 2}, {7, 6, 5}};
    for (const Wait& w : waits) {
        Bench fresh;
        fresh.controllerDevice->clearAfter = w.clearAfter;
        const RecordingPtr op = fresh.offer({"2"});
        fresh.parameter("spares", "1I:1:2");
        fresh.engine.ExecuteAddSpareCommand(false, true);
        EXPECT_EQ(w.reenumerations, fresh.controllerDevice->reenumerations) << w.clearAfter;
        // Compares number and length of the pauses at once: two mean {3000, 3000}, none an empty
        // list. Five add up to 15 seconds, which the counting clock does not spend.
        EXPECT_EQ(std::vector<std::uint32_t>(w.pauses, 3000u), fresh.clock.slept) << w.clearAfter;
        EXPECT_EQ(1u, op->runs.size()) << w.clearAfter;
    }
}

TEST_F(SpareCommand, AnArrayGoneAfterTheReadIsReportedAndNeverUsed) {
    Bench b;
    const RecordingPtr op = b.offer({"2"});
    const DevicePtr notAnArray = device(N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, {}, b.controller);
    // Bench has already targeted the array, so this is a second target. The array accounts for the
    // one run, and the physical drive yields only the error and code 1.
    b.target(notAnArray);
    b.parameter("spares", "1I:1:2");
    b.engine.ExecuteAddSpareCommand(false, true);
    EXPECT_EQ(1u, op->runs.size());
    EXPECT_EQ(errorBlock("The specified target must be either an array or logical drive."), b.printed());
    EXPECT_EQ(1, CError::m_nErrorCode);
}

} // namespace
