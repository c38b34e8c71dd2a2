// The performance sample read on a discovered tree of the simulated host:
// the record's layout by structure version, the control word its arguments
// build, the probing of the record's length and records whose entries lie
// past what was received.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/BMICDevice.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/operations/ReadPMSData.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/StorageModNames.h"
#include "tests/diagnostics/ControllerTree.h"

namespace {

using DiscoveryTree::DevicePtr;
namespace AC = Interface::StorageMod::ArrayController;
namespace DA = Interface::DiagnosticMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;
// Runs the performance sample operation against the simulated controller "PM-MAIN" and checks both
// what it publishes and what it sends. A test first changes the simulator's record, then calls
// sample(), which performs the operation on the discovered controller. The result goes through
// treeOf(), children() and mapOf() to become plain maps of counters, while samples() decodes the
// command history to show the frames sent. The record and the history live in the simulator and
// carry over between samples, so tests that loop clear the history or call SetUp() again where an
// earlier pass would disturb the next.
typedef Common::map<std::string, Core::AttributeValue> CounterMap;
typedef Common::shared_ptr<Core::AttributeComposite> Node;

// Returns a copy, and an empty map when the node's value holds something other than a CounterMap,
// so a wrong node shows up as missing counters and not as a crash.
CounterMap mapOf(const Core::AttributeComposite& node) {
    const CounterMap* map = node.second.any().get<CounterMap>();
    return map ? *map : CounterMap();
}

// A missing counter gives "(none)" instead of an empty string, so a test can tell an unpublished
// counter from one published with empty text.
std::string text(const CounterMap& map, const std::string& name) {
    CounterMap::const_iterator it = map.find(name);
    return it == map.end() ? std::string("(none)") : it->second.text();
}

// The number an association names, whichever number it holds.
std::string associated(const CounterMap& map) {
    CounterMap::const_iterator it = map.find(Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_ASSOCIATION);
    if (it == map.end())
        return "";
    // The association's value is itself a map. A missing association, a value of another type and
    // a map without either number all give an empty string, which matches no expected number.
    const CounterMap* association = it->second.any().get<CounterMap>();
    if (association == nullptr)
        return "";
    // The logical drive number is tried first, so one helper serves both volume and physical
    // nodes.
    for (const char* key : {Interface::StorageMod::LogicalDrive::ATTR_NAME_DRIVE_NUMBER,
                            Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER})
        if (association->find(key) != association->end())
            return association->find(key)->second.text();
    return "";
}

class PerformanceSample : public DiagnosticReads::ControllerTree {
protected:
    PerformanceSample() : DiagnosticReads::ControllerTree("performance-sample.json") {}

    // The history is cleared after the base class has built the tree, so samples() starts from
    // commands the test itself causes. Tests also call this directly to start again with a fresh
    // tree.
    void SetUp() override {
        DiagnosticReads::ControllerTree::SetUp();
        sim.Controllers().ClearHistory();
    }
    // Refers to the live record in the simulator's model, so a change takes effect at the next
    // sample. It is looked up on each call, which keeps it right after a repeated SetUp(). The
    // controller must still have a record: the last test removes it and does not call this
    // afterwards.
    Sim::PerformanceRecord& record() { return *sim.Model().FindController("PM-MAIN")->performanceRecord; }

    // Performs one sample on the controller. A null argument is left out of the operation
    // altogether, which is how the tests produce a missing argument as opposed to an invalid one.
    Core::OperationReturn sample(const char* reset = DA::ATTR_VALUE_RESET_PMS_COUNTERS_FALSE,
                                 const char* type = DA::ATTR_VALUE_PMS_DATA_TYPE_AVERAGES) {
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::ReadPMSData());
        const std::pair<const char*, const char*> arguments[] = {{DA::ATTR_NAME_RESET_PMS_COUNTERS, reset},
                                                                 {DA::ATTR_NAME_PMS_DATA_TYPE, type}};
        for (const auto& a : arguments)
            if (a.second != nullptr)
                op->SetArgument(Core::DeviceOperation::Argument(
                    Core::DeviceOperation::ACTION_SET,
                    Core::DeviceOperation::NamedValue(a.first, Core::AttributeValue(std::string(a.second)))));
        return controller->perform(op);
    }
    // Gives an empty pointer when the result has no sample data or holds it as another type.
    // Callers assert on the pointer before passing it to children(), which dereferences it
    // unchecked.
    static Node treeOf(const Core::OperationReturn& result) {
        if (!result.hasAttribute(DA::ATTR_NAME_PMS_DATA))
            return Node();
        // The value is kept in a local because the pointer taken from it on the next line points
        // inside it; the shared pointer is copied out before the local goes away.
        const Core::AttributeValue value = result.getPublicValueFor(DA::ATTR_NAME_PMS_DATA);
        const Node* tree = value.any().get<Node>();
        return tree ? *tree : Node();
    }
    // The children named name, in order.
    static std::vector<CounterMap> children(const Node& tree, const char* name) {
        std::vector<CounterMap> maps;
        for (Core::AttributeComposite::ChildList::const_iterator c = tree->beginChild(); c != tree->endChild(); ++c)
            if ((*c)->first == name)
                maps.push_back(mapOf(**c));
        return maps;
    }
    // Picks the sample commands, opcode 0xA8, out of the history in the order sent. Commands that
    // do not decode as a BMIC frame or carry another opcode are skipped, so counts here are of
    // samples alone.
    std::vector<Sim::BmicFrame> samples() {
        std::vector<Sim::BmicFrame> frames;
        for (const Sim::Command& c : sim.Controllers().History()) {
            Sim::BmicFrame frame;
            if (Sim::BmicFrame::Decode(c.cdb, frame) && frame.opcode == 0xA8)
                frames.push_back(frame);
        }
        return frames;
    }

};

TEST_F(PerformanceSample, EachStructureVersionPublishesItsValidPrefixOfEveryEntry) {
    // Each row pins the border of a version's prefix from both sides: the last counter that must
    // be there and the first that must not. Version 110 has no missing counter, since it publishes
    // the whole entry.
    const struct {
        unsigned int version;
        const char* lastVolumeCounter;    // published
        const char* firstMissingCounter;  // not published; nullptr: all are
        unsigned int volumeCounters;      // counters besides type and association
        unsigned int physicalCounters;    // 0: no physical nodes
    } cases[] = {
        {100, "ATTR_NAME_SECTORS_WRITTEN", "ATTR_NAME_UNALIGNED_READS", 8, 0},
        {104, "ATTR_NAME_AVG_WRITE_LATENCY", "ATTR_NAME_MAX_REQUEST_LATENCY", 14, 5},
        {108, "ATTR_NAME_FLUSH_READ_REQUESTS", "ATTR_NAME_COALESCED_REQUESTS", 21, 6},
        {110, "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_15", nullptr, 22 + 56, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        SetUp();   // a controller's record keeps its length: a fresh tree per version
        record().version = c.version;
        const Core::OperationReturn result = sample();
        ASSERT_TRUE(static_cast<bool>(result));
        const Node tree = treeOf(result);
        ASSERT_TRUE(tree.get());
        const CounterMap controllerMap = mapOf(*tree);
        EXPECT_EQ(std::to_string(c.version), text(controllerMap, "ATTR_NAME_STRUCTURE_VERSION"));
        // This is the largest unsigned 32-bit number; treated as signed, it would be published as
        // -1.
        EXPECT_EQ("4294967295", text(controllerMap, "ATTR_NAME_PERCENT_BUSY"));
        // Read from the header even where entries start at 88.
        EXPECT_EQ("1096", text(controllerMap, "ATTR_NAME_AVG_DIRTY_CACHE_LINES"));
        EXPECT_EQ(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, text(controllerMap, Interface::ZELTMod::Device::ATTR_NAME_TYPE));

        // Logical drives 1, 3 and 6 are units 0, 2 and 5; unit 1's entry has no drive.
        const std::vector<CounterMap> volumes = children(tree, DA::ATTR_NAME_PMS_VOLUME_DATA);
        ASSERT_EQ(3u, volumes.size());
        const char* const units[] = {"0", "2", "5"};
        for (std::size_t i = 0; i < volumes.size(); ++i) {
            EXPECT_EQ(units[i], associated(volumes[i]));
            // The two extra entries are the type and the association. Version 100 thus gives 8 + 2
            // = 10 and version 110 gives 78 + 2 = 80. The exact size also catches a counter
            // published by mistake under some other name.
            EXPECT_EQ(c.volumeCounters + 2, volumes[i].size());
            EXPECT_NE("(none)", text(volumes[i], c.lastVolumeCounter));
            if (c.firstMissingCounter != nullptr) {
                EXPECT_EQ("(none)", text(volumes[i], c.firstMissingCounter));
            }
        }
        // Expected volume values are (unit + 1) * 100000 plus a number of the counter's own: 3 *
        // 100000 + 4 here for unit 2, and 6 * 100000 + 316 below for unit 5. A value taken from
        // the wrong entry or the wrong place in it therefore cannot match.
        EXPECT_EQ("300004", text(volumes[1], "ATTR_NAME_LOGICAL_READS"));
        if (c.version == 110) {
            EXPECT_EQ("600316", text(volumes[2], "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_15"));
            EXPECT_EQ("600140", text(volumes[2], "ATTR_NAME_READ_REQUEST_COUNT_BY_SIZE_2048_"));
            EXPECT_EQ("600056", text(volumes[2], "ATTR_NAME_MAX_REQUEST_LATENCY"));
        }

        const std::vector<CounterMap> drives = children(tree, DA::ATTR_NAME_PMS_PHYSICAL_DATA);
        // Version 100 must give no physical nodes at all, rather than nodes without counters.
        ASSERT_EQ(c.physicalCounters == 0 ? 0u : 4u, drives.size());
        for (const CounterMap& drive : drives) {
            EXPECT_EQ(c.physicalCounters + 2, drive.size());
            // The drive's own number predicts its value, so the check does not depend on the order
            // of the nodes: device 0 must show 1000008.
            const unsigned int n = Conversion::toNumber<unsigned int>(associated(drive));
            EXPECT_EQ(std::to_string((n + 1) * 1000000 + 8), text(drive, "ATTR_NAME_MAX_QUEUE_DEPTH"));
        }
    }
}

TEST_F(PerformanceSample, TheArgumentsBuildTheControlWordAndABadOneSendsNothing) {
    // The word is 0xC00 for averages without reset. Reset adds 0x100 and raw data adds 0x200, so
    // both together give 0xF00.
    const struct {
        const char* reset;
        const char* type;
        unsigned int word;
    } words[] = {
        {DA::ATTR_VALUE_RESET_PMS_COUNTERS_FALSE, DA::ATTR_VALUE_PMS_DATA_TYPE_AVERAGES, 0xC00},
        {DA::ATTR_VALUE_RESET_PMS_COUNTERS_TRUE, DA::ATTR_VALUE_PMS_DATA_TYPE_AVERAGES, 0xD00},
        {DA::ATTR_VALUE_RESET_PMS_COUNTERS_FALSE, DA::ATTR_VALUE_PMS_DATA_TYPE_RAW, 0xE00},
        {DA::ATTR_VALUE_RESET_PMS_COUNTERS_TRUE, DA::ATTR_VALUE_PMS_DATA_TYPE_RAW, 0xF00},
    };
    // At this length one read is enough. A longer record, such as the 8192 bytes in the length
    // test, would add a second frame and break the count of one below.
    record().length = 5464;
    for (const auto& w : words) {
        sim.Controllers().ClearHistory();
        ASSERT_TRUE(static_cast<bool>(sample(w.reset, w.type)));
        const std::vector<Sim::BmicFrame> sent = samples();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(w.word, sent[0].address);
        EXPECT_EQ(0u, sent[0].unit);
    }

    // The rows also fix the order of the checks: with both arguments missing, or both invalid, the
    // reset argument is the one named. The lower-case endings show that values are matched with
    // regard to case.
    const struct {
        const char* reset;
        const char* type;
        const char* status;
        const char* named;
    } refused[] = {
        {nullptr, nullptr, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DA::ATTR_NAME_RESET_PMS_COUNTERS},
        {DA::ATTR_VALUE_RESET_PMS_COUNTERS_TRUE, nullptr, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
         DA::ATTR_NAME_PMS_DATA_TYPE},
        {"ATTR_VALUE_RESET_PMS_COUNTERS_true", "x", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         DA::ATTR_NAME_RESET_PMS_COUNTERS},
        {DA::ATTR_VALUE_RESET_PMS_COUNTERS_FALSE, "ATTR_VALUE_PMS_DATA_TYPE_raw", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         DA::ATTR_NAME_PMS_DATA_TYPE},
    };
    // Cleared once before the loop, so the final check covers all four refusals together.
    sim.Controllers().ClearHistory();
    for (const auto& r : refused) {
        const Core::OperationReturn result = sample(r.reset, r.type);
        EXPECT_EQ(r.status, result.getValueFor(Status::ATTR_NAME_STATUS));
        EXPECT_EQ(r.named, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
        EXPECT_FALSE(result.hasAttribute(DA::ATTR_NAME_PMS_DATA));
    }
    EXPECT_TRUE(samples().empty());
}

TEST_F(PerformanceSample, TheFirstSampleProbesTheRecordLengthAndLaterOnesReadWhatIsHeld) {
    // A record stating 8192 bytes is read at 5464 first and again at 8192, and the next sample
    // goes straight to 8192. A shorter record does not shrink the read. With 4096 already held,
    // 5464 is read and no longer read follows, although the record states 8192.
    const struct {
        unsigned int length;
        unsigned int held;   // the read size held before; 0 none
        std::vector<unsigned int> first, second;   // transfer lengths of two samples
    } cases[] = {
        {5464, 0, {5464}, {5464}},
        {2000, 0, {5464}, {5464}},
        {8192, 0, {5464, 8192}, {8192}},
        {8192, 4096, {5464}, {5464}},
        // Beyond the self-sizing cap the stated length is not taken.
        {70000, 0, {5464}, {5464}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        SetUp();
        record().length = c.length;
        // The held size is stored per opcode on the device and must be in place before the first
        // sample. The cast throws if the controller is not a BMICDevice.
        if (c.held != 0)
            dynamic_cast<BMICDevice&>(*controller).WriteSizeToCacheFor(0xA8, c.held);
        // The order matters: the second sample depends on the size the first one left behind.
        for (const std::vector<unsigned int>* expected : {&c.first, &c.second}) {
            sim.Controllers().ClearHistory();
            ASSERT_TRUE(static_cast<bool>(sample()));
            std::vector<unsigned int> lengths;
            for (const Sim::BmicFrame& f : samples())
                lengths.push_back(f.length);
            EXPECT_EQ(*expected, lengths);
        }
    }
}

TEST_F(PerformanceSample, EntriesPastTheReceivedRecordGetNoNode) {
    // In the first row the physical entries start 28 bytes before the end. In the second, unit 5
    // starts at 3545 + 5 * 320 = 5145 and ends at 5465, while unit 2 ends at 4505 and stays. In
    // the third, 0xFFFFFF00 + 320 wraps to 64, so an end computed in 32 bits would seem to lie
    // inside the record.
    const struct {
        unsigned int volumeOffset, physicalOffset;
        unsigned int volumes, drives;
    } cases[] = {
        {104, 5464 - 28, 3, 1},          // only device 0's entry ends inside
        {5464 - 5 * 320 - 319, 104, 2, 4},   // unit 5's entry ends one byte past
        {0xFFFFFF00u, 0xFFFFFFF0u, 0, 0},    // offsets that wrap in 32 bits
    };
    record().length = 5464;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volumeOffset);
        record().volumeOffset = c.volumeOffset;
        record().physicalOffset = c.physicalOffset;
        const Core::OperationReturn result = sample();
        // Entries out of reach are left out one by one; the sample itself still succeeds and
        // publishes its tree, even with no entries at all.
        ASSERT_TRUE(static_cast<bool>(result));
        const Node tree = treeOf(result);
        ASSERT_TRUE(tree.get());
        EXPECT_EQ(c.volumes, children(tree, DA::ATTR_NAME_PMS_VOLUME_DATA).size());
        const std::vector<CounterMap> drives = children(tree, DA::ATTR_NAME_PMS_PHYSICAL_DATA);
        EXPECT_EQ(c.drives, drives.size());
        if (c.drives == 1) {
            EXPECT_EQ("0", associated(drives[0]));
        }
    }
}

TEST_F(PerformanceSample, AFailedSamplePublishesNoTree) {
    // Without a record the simulated controller has nothing to answer with. The failure must leave
    // the attribute off entirely, so a caller cannot take an empty tree for a sample.
    sim.Model().FindController("PM-MAIN")->performanceRecord.reset();
    const Core::OperationReturn result = sample();
    EXPECT_FALSE(static_cast<bool>(result));
    EXPECT_FALSE(result.hasAttribute(DA::ATTR_NAME_PMS_DATA));
}

} // namespace
