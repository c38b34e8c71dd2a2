// The diagnostic read of logical drives and arrays on the simulated host:
// the order of the structures, the mirror-pair rule, failed commands as
// blocks with the visit going on, and the mirror-pair command's size probe.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/ControllerTraits.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/schema/StorageModNames.h"
#include "tests/diagnostics/ControllerTree.h"
#include "tests/diagnostics/LimitsOf.h"
#include "tests/diagnostics/readers/LogicalDriveDecoderFixture.h"

namespace {

// Runs the diagnostic operation of a device on a simulated controller and compares the resulting
// tree with expected text lines. A test changes the simulated controller where it needs to, picks
// a device by type and RAID level, reads it, and flattens parts of the tree into ordered strings,
// so a wrong order fails just as a wrong value does. Changes to the simulated state must come
// before the read, and the command history must be cleared before commands are counted. The last
// test leaves the tree aside and runs the mirror-pair command directly to count its sends.
typedef std::vector<std::string> Lines;
namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace SLD = Interface::StorageMod::LogicalDrive;

// The helpers chain: device() finds a target, read() turns it into a root node, structures() lists
// the children of that root, and structure() picks one of them by name for a closer look.
class LogicalDriveDiagnosticVisit : public DiagnosticReads::ControllerTree {
protected:
    LogicalDriveDiagnosticVisit() : DiagnosticReads::ControllerTree("logical-drive-diagnostics.json") {}

    // Assigns the list instead of adding to it, so a later call makes the opcodes of an earlier
    // one succeed again. The failure test relies on this when it goes from 0x10 to 0x50.
    void failReads(std::vector<std::uint8_t> opcodes) {
        editController([&](Sim::Controller& c) { c.failingReads = opcodes; });
    }
    // An empty raid takes the first device of the type, which is how the array is found.
    // ADD_FAILURE is used because the ASSERT macros need a function that returns void; with no
    // match the result is an empty pointer.
    DiscoveryTree::DevicePtr device(const char* type, const std::string& raid = std::string()) {
        Core::DeviceList found;
        Schema::findDown(root, Interface::ZELTMod::Device::ATTR_NAME_TYPE, type, found);
        for (Core::DeviceList::iterator d = found.begin(); d != found.end(); ++d)
            if (raid.empty() || (*d)->getValueFor(SLD::ATTR_NAME_RAID) == raid)
                return *d;
        ADD_FAILURE() << "no " << type << " " << raid;
        return DiscoveryTree::DevicePtr();
    }
    // The operation name comes from the ArrayController names, yet it is looked up on the target
    // itself, be it a logical drive or an array. The operation must report success even when
    // commands inside the visit fail, since the failure test reads through here too.
    Operations::DiagnosticNode read(DiscoveryTree::DevicePtr target) {
        const Core::OperationReturn result = target->perform(
            target->getOperation(Interface::DiagnosticMod::ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO));
        EXPECT_TRUE(result);
        return static_cast<Operations::DiagnosticNode>(result.getPublicValueFor(Tree::ATTR_NAME_DIAGNOSTIC_DATA));
    }
    // Each child of the root: its structure name and how many error nodes it holds.
    static Lines structures(Operations::DiagnosticNode root) {
        Lines out;
        for (Core::AttributeComposite::ChildList::const_iterator c = root->beginChild(); c != root->endChild(); ++c) {
            std::string line = DiagnosticReads::textOf(Operations::diagnosticMapOf(**c), Tree::ATTR_NAME_NAME);
            unsigned int errors = 0;
            // Counts direct children only, each comparison adding 0 or 1. Five error children give
            // "IDENTIFY_LOGICAL_DRIVE errors=5"; with none the suffix is left off, so a structure
            // that was read well compares equal to its bare name.
            for (Core::AttributeComposite::ChildList::const_iterator e = (*c)->beginChild(); e != (*c)->endChild(); ++e)
                errors += (*e)->first == Tree::ATTR_NAME_ERROR;
            if (errors != 0)
                line += " errors=" + std::to_string(errors);
            out.push_back(line);
        }
        return out;
    }
    static Operations::DiagnosticNode structure(Operations::DiagnosticNode root, const char* name) {
        return Operations::ReadDeviceDiagnosticInfo::findComposite(root, name);
    }
    // Counts over the whole recorded history, so clear it first to count a single step. The length
    // test comes before the index and keeps shorter commands from being read past their end; an
    // opcode counts only at byte 6 of a 10-byte command.
    unsigned int sent(std::uint8_t opcode) {
        unsigned int n = 0;
        for (const Sim::Command& c : sim.Controllers().History())
            n += c.cdb.size() == 10 && c.cdb[6] == opcode;
        return n;
    }
};

TEST_F(LogicalDriveDiagnosticVisit, MirroredDriveReadsEveryStructureWithItsPartnersAndMembers) {
    Operations::DiagnosticNode root = read(device(SLD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, SLD::ATTR_VALUE_RAID_1));
    EXPECT_EQ(Operations::diagnosticMapOf(*root).size(), 2u);
    EXPECT_EQ(DiagnosticReads::textOf(Operations::diagnosticMapOf(*root), Tree::ATTR_NAME_TYPE),
              SLD::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    EXPECT_EQ(structures(root), Lines({"IDENTIFY_LOGICAL_DRIVE", "LOGICAL_DRIVE_CONFIG", "LOGICAL_DRIVE_STATUS",
                                       "MIRROR_DRIVE_PAIR_INFO", "VPD_PAGE_80", "VPD_PAGE_83"}));
    Operations::DiagnosticNode config = structure(root, "LOGICAL_DRIVE_CONFIG");
    EXPECT_EQ(DiagnosticReads::own(config, "wFaultToleranceMode"), SLD::ATTR_VALUE_RAID_1);
    // Each line is an index followed by the drive it refers to. Drives 0 and 1 hold the data and
    // drive 4 is the spare; the per-drive lists below are expected to cover all three.
    EXPECT_EQ(DiagnosticReads::children(config, "pbBigDriveAssignmentMap"), Lines({"0 @0", "1 @1"}));
    EXPECT_EQ(DiagnosticReads::children(config, "pbBigSpareAssignmentMap"), Lines({"4 @4"}));
    Operations::DiagnosticNode status = structure(root, "LOGICAL_DRIVE_STATUS");
    EXPECT_EQ(DiagnosticReads::own(status, "bUnitStatus"), "0");
    EXPECT_EQ(DiagnosticReads::children(status, "bSpareStatus"),
              Lines({"0 ATTR_VALUE_SPARE_STATUS_ONE_OR_MORE_SPARES_ASSIGNED"}));
    EXPECT_EQ(DiagnosticReads::children(status, "pwBigRemapCount"), Lines({"0 @0", "1 @1", "4 @4"}));
    // The two data drives name each other as partners, while spare 4 is paired with drive 0.
    EXPECT_EQ(DiagnosticReads::children(structure(root, "MIRROR_DRIVE_PAIR_INFO"), "pwPairedDrive"),
              Lines({"0 partner@1 @0", "1 partner@0 @1", "4 partner@0 @4"}));
}

TEST_F(LogicalDriveDiagnosticVisit, SimulatedStateReachesTheDecodes) {
    // No rediscover() follows, unlike in the test that changes maxPhysicalUnits: the edited state
    // has to show up through the read itself.
    editController([](Sim::Controller& c) {
        Sim::LogicalDrive& ld = c.arrays[0].logicalDrives[0];
        ld.unitStatus = 5;
        // This one setting must appear in three fields of the status structure, each of them
        // pointing at drive 1.
        ld.rebuildingDrive = "1I:1:2";
        ld.bootDisabled = true;
        ld.cablingFlags = 0x03;
        // The counts go by data drive: 0 for drive 0 and 7 for drive 1, so only drive 1 gets a
        // warning. Spare 4 has no count here and is still listed, without one.
        ld.remapCounts = {0, 7};
        ld.replacedMarkedOK = {"1I:1:2"};
        ld.redundantPathFailures = {"1I:1:1", "1I:1:2"};
        ld.cacheState = 0x81;
    });
    Operations::DiagnosticNode root = read(device(SLD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, SLD::ATTR_VALUE_RAID_1));
    // The same flag is decoded in two structures, but only the identify data gives it a severity;
    // the configuration shows the bare value.
    EXPECT_EQ(DiagnosticReads::children(structure(root, "IDENTIFY_LOGICAL_DRIVE"), "bBIOSDisableFlag"),
              Lines({"0 ATTR_VALUE_BOOT_SUPPORT_DISABLED INFORMATIONAL"}));
    EXPECT_EQ(DiagnosticReads::children(structure(root, "LOGICAL_DRIVE_CONFIG"), "bBIOSDisableFlag"),
              Lines({"0 ATTR_VALUE_BOOT_SUPPORT_DISABLED"}));
    Operations::DiagnosticNode status = structure(root, "LOGICAL_DRIVE_STATUS");
    EXPECT_EQ(DiagnosticReads::own(status, "bUnitStatus"), "5 WARNING");
    EXPECT_EQ(DiagnosticReads::own(status, "bDriveRebuilding"), "@1");
    EXPECT_EQ(DiagnosticReads::own(status, "bBigDriveRebuilding"), "@1");
    EXPECT_EQ(DiagnosticReads::own(status, "wExtendedDriveRebuilding"), "@1");
    EXPECT_EQ(DiagnosticReads::children(status, "pwBigRemapCount"), Lines({"0 @0", "1 WARNING @1", "4 @4"}));
    EXPECT_EQ(DiagnosticReads::children(status, "bRedundantCablingFlags"),
              Lines({"0 ATTR_VALUE_REDUNDANT_CABLING_FLAGS_FULLY_PATH_REDUNDANT",
                     "1 ATTR_VALUE_REDUNDANT_CABLING_FLAGS_DEGRADED_PATH_REDUNDANCY WARNING"}));
    EXPECT_EQ(DiagnosticReads::children(status, "pbBigReplacedMarkedOKMap"), Lines({"1 @1"}));
    EXPECT_EQ(DiagnosticReads::children(status, "pbBigRedundantPathFailureMap"), Lines({"0 @0", "1 @1"}));
    EXPECT_EQ(DiagnosticReads::children(structure(root, "LOGICAL_DRIVE_CONFIG"), "bLUCacheState"),
              Lines({"0 ATTR_VALUE_LU_CACHE_STATE_GOOD", "7 ATTR_VALUE_LU_CACHE_STATE_CONFIG_FAILED"}));
}

TEST_F(LogicalDriveDiagnosticVisit, ControllerAbove128DrivesShowsExtendedMapsAndTheLongerPairStructure) {
    editController([](Sim::Controller& c) {
        c.maxPhysicalUnits = 240;
        c.arrays[0].logicalDrives[0].remapCounts = {3, 0};
        c.arrays[0].logicalDrives[0].replacedMarkedOK = {"1I:1:2"};
        c.arrays[0].logicalDrives[0].redundantPathFailures = {"1I:1:1"};
    });
    // The drive is looked up after this call, so that it comes from the tree built with the new
    // limit of 240.
    rediscover();
    Operations::DiagnosticNode root = read(device(SLD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, SLD::ATTR_VALUE_RAID_1));
    Operations::DiagnosticNode config = structure(root, "LOGICAL_DRIVE_CONFIG");
    EXPECT_EQ(DiagnosticReads::children(config, "bExtendedDriveAssignmentMap"), Lines({"0 @0", "1 @1"}));
    EXPECT_EQ(DiagnosticReads::children(config, "bExtendedSpareAssignmentMap"), Lines({"4 @4"}));
    Operations::DiagnosticNode status = structure(root, "LOGICAL_DRIVE_STATUS");
    // The text ends with the element count and the byte offset. 240 words from 2528 take 480
    // bytes, so the next map starts at 3008; it needs 240 / 8 = 30 bytes, which puts the one after
    // it at 3038.
    EXPECT_EQ(DiagnosticReads::extended(status, "wExtendedRemapCount"), "WORD [] 240 2528");
    EXPECT_EQ(DiagnosticReads::children(status, "wExtendedRemapCount"), Lines({"0 WARNING @0", "1 @1", "4 @4"}));
    // The two maps follow the 240 remap count words.
    EXPECT_EQ(DiagnosticReads::extended(status, "bExtendedReplacedMarkedOKMap"), "BYTE [] 30 3008");
    EXPECT_EQ(DiagnosticReads::children(status, "bExtendedReplacedMarkedOKMap"), Lines({"1 @1"}));
    EXPECT_EQ(DiagnosticReads::extended(status, "bExtendedRedundantPathFailureMap"), "BYTE [] 30 3038");
    EXPECT_EQ(DiagnosticReads::children(status, "bExtendedRedundantPathFailureMap"), Lines({"0 @0"}));
    // 240 drives per unit keep the extended partners closed.
    EXPECT_EQ(DiagnosticReads::extended(structure(root, "MIRROR_DRIVE_PAIR_INFO"), "wExtendedPairedDrive"), "");
}

TEST_F(LogicalDriveDiagnosticVisit, ParityDriveSendsNoMirrorPairCommand) {
    // Drops the commands sent so far, so the zero expected below speaks for this visit alone.
    sim.Controllers().ClearHistory();
    Operations::DiagnosticNode root = read(device(SLD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, SLD::ATTR_VALUE_RAID_5));
    EXPECT_EQ(structures(root), Lines({"IDENTIFY_LOGICAL_DRIVE", "LOGICAL_DRIVE_CONFIG", "LOGICAL_DRIVE_STATUS",
                                       "VPD_PAGE_80", "VPD_PAGE_83"}));
    EXPECT_EQ(sent(0x5D), 0u);
}

TEST_F(LogicalDriveDiagnosticVisit, FailedCommandsStandAsBlocksAndTheVisitGoesOn) {
    failReads({0x10});
    Operations::DiagnosticNode root = read(device(SLD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, SLD::ATTR_VALUE_RAID_1));
    // The failed structure keeps its place in the order and carries five error nodes. The other
    // five structures show no errors.
    EXPECT_EQ(structures(root), Lines({"IDENTIFY_LOGICAL_DRIVE errors=5", "LOGICAL_DRIVE_CONFIG", "LOGICAL_DRIVE_STATUS",
                                       "MIRROR_DRIVE_PAIR_INFO", "VPD_PAGE_80", "VPD_PAGE_83"}));
    // The member list comes from the configuration, so a failed identify must not empty it.
    EXPECT_EQ(DiagnosticReads::children(structure(root, "LOGICAL_DRIVE_CONFIG"), "pbBigDriveAssignmentMap"),
              Lines({"0 @0", "1 @1"}));

    // Without the configuration the members are empty: no per-drive nodes.
    failReads({0x50});
    root = read(device(SLD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, SLD::ATTR_VALUE_RAID_1));
    // The mirror-pair structure is still there although the configuration failed, so the choice to
    // send that command must not hang on this visit's configuration read.
    EXPECT_EQ(structures(root), Lines({"IDENTIFY_LOGICAL_DRIVE", "LOGICAL_DRIVE_CONFIG errors=5", "LOGICAL_DRIVE_STATUS",
                                       "MIRROR_DRIVE_PAIR_INFO", "VPD_PAGE_80", "VPD_PAGE_83"}));
    EXPECT_TRUE(DiagnosticReads::children(structure(root, "LOGICAL_DRIVE_STATUS"), "pwBigRemapCount").empty());
    EXPECT_TRUE(DiagnosticReads::children(structure(root, "MIRROR_DRIVE_PAIR_INFO"), "pwPairedDrive").empty());

    // With all four opcodes failing, four blocks remain in order, and the two VPD pages still
    // succeed because they are not covered by these opcodes.
    failReads({0x10, 0x50, 0x12, 0x5D});
    root = read(device(SLD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, SLD::ATTR_VALUE_RAID_1));
    EXPECT_EQ(structures(root),
              Lines({"IDENTIFY_LOGICAL_DRIVE errors=5", "LOGICAL_DRIVE_CONFIG errors=5", "LOGICAL_DRIVE_STATUS errors=5",
                     "MIRROR_DRIVE_PAIR_INFO errors=5", "VPD_PAGE_80", "VPD_PAGE_83"}));
}

TEST_F(LogicalDriveDiagnosticVisit, ArrayTreeIsItsRootAlone) {
    Operations::DiagnosticNode root = read(device(Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY));
    EXPECT_EQ(Operations::diagnosticMapOf(*root).size(), 2u);
    EXPECT_EQ(DiagnosticReads::textOf(Operations::diagnosticMapOf(*root), Tree::ATTR_NAME_TYPE),
              Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
    // Equal iterators mean the root has no children: no structures and no error blocks either.
    EXPECT_EQ(root->beginChild(), root->endChild());
}

TEST_F(LogicalDriveDiagnosticVisit, MirrorPairCommandProbesItsSizeOnLargeControllersOnly) {
    const std::string handle = dynamic_cast<ConcreteBMICDevice&>(*controller).handle();
    // Each case on a controller access whose size cache starts empty; the
    // second read is for the other logical drive, which shares the opcode's size.
    const struct {
        // A cached value of 0 means that nothing is put in the cache beforehand. The two send
        // counts belong to the first and second unit read in the case, and size is the payload
        // size expected after both.
        unsigned short logical, physical, unit;
        unsigned int cached, firstSends, secondSends, size;
    } cases[] = {
        {32, 128, 0, 0, 1, 1, 1536},    // small controller: no probe
        {64, 128, 1, 0, 2, 1, 1536},    // a miss on a large one: probe, then the read; then a hit
        {32, 256, 0, 2048, 1, 1, 2048}, // a larger cached size: the payload grows, no probe
    };
    for (const auto& c : cases) {
        // Built once per case and outside the inner loop: a size learned by the first read must
        // still be there for the second, but must not leak into the next case.
        ConcreteBMICDevice fresh(handle, 0, 0);
        LimitsOf limits(fresh, c.logical, c.physical);
        if (c.cached != 0)
            limits.WriteSizeToCacheFor(0x5D, c.cached);
        // XOR with 1 gives the other drive of the pair: 0 is followed by 1, and 1 by 0. The cast
        // is needed because XOR yields an int, and the list must hold a single type.
        for (unsigned short unit : {c.unit, static_cast<unsigned short>(c.unit ^ 1)}) {
            // Cleared before each read, so the counts are per read. In the second case unit 1
            // sends twice, for the probe and the read, and unit 0 then sends once.
            sim.Controllers().ClearHistory();
            SenseLogicalDriveCommand<MirrorDrivePairInfoTrait> pairs(unit);
            EXPECT_TRUE(pairs(limits));
            EXPECT_EQ(sent(0x5D), unit == c.unit ? c.firstSends : c.secondSends) << c.logical << "/" << unit;
            EXPECT_EQ(pairs.payloadSize(), c.size) << c.logical << "/" << unit;
        }
    }
}

} // namespace
