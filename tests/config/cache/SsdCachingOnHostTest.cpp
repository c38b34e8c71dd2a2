// SSD caching on the simulated host: a caching array and a caching volume
// are made, the pair changed and dissolved, each seen by the next
// discovery; refused changes leave the state as it was.

#include "tests/config/cache/SsdCachingFixture.h"

#include <functional>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/SSDCacheCommands.h"
#include "config/cache/SsdCachingArguments.h"
#include "config/cache/WriteCreateCachingArray.h"
#include "config/create/CreateNames.h"
#include "config/cache/WriteDeleteSSDCaching.h"
#include "storage/schema/ArrayController.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/DriveMap.h"
#include "storage/schema/LogicalDrive.h"

namespace SsdCachingHost {
namespace {

namespace CLD = Interface::ConfigMod::LogicalDrive;

// Cases act on the device tree through createPair() and modify(), then judge the outcome from two
// sides: the requests recorded in sent, and what a fresh discovery reads back from the simulated
// host. Devices have to be looked up again after rediscover(), and the counts on sent rely on that
// call having dropped the requests recorded before it.
class SsdCachingOnHost : public OnHost {
protected:
    // The caching volume of the mirrored SSDs for logical drive 1; the
    // change runs on the tree between the offer and the perform.
    Core::OperationReturn createPair(const char* line = "64", const std::function<void()>& change = nullptr) {
        // A mirror needs two drives, hence two bays. At this point the caching array exists in the
        // tree alone; the perform at the end carries it to the host together with its first
        // volume.
        DevicePtr cachingArray = createCachingArray({"3", "4"});
        // EXPECT rather than ASSERT, because a googletest ASSERT returns without a value and so
        // cannot be used in a function that returns an OperationReturn.
        EXPECT_TRUE(cachingArray.get() != nullptr);
        OperationPtr create = cachingArray->getOperation(Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE);
        set(create, LD::ATTR_NAME_PRIMARY_LUN_TO_CACHE, logicalDrive("0")->getValueFor(Dev::ATTR_NAME_UNIQUE_ID));
        set(create, LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_1);
        set(create, LD::ATTR_NAME_CACHE_LINE_SIZE_KB, line);
        set(create, LD::ATTR_NAME_CACHE_WRITE_POLICY, LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH);
        set(create, LD::ATTR_NAME_USEABLE_BLOCKS, "40000000");
        // An empty std::function, as the nullptr default gives, tests false, so callers that pass
        // no change go straight to the perform.
        if (change)
            change();
        // The result is handed back unjudged, since some callers expect success and others a
        // failure whose status they read.
        return cachingArray->perform(create);
    }
    // Fetches the operation from the drive as the tree holds it now, so it is called after
    // rediscover() and the result is performed on the same drive. It works for both members of the
    // pair, the data volume 0 and the caching volume 3.
    OperationPtr modify(const char* number) {
        return logicalDrive(number)->getOperation(Interface::ConfigMod::ArrayController::OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS);
    }
};

// Logical drive 0 is the data volume, and the new caching volume takes number 3; the address and
// the lookups below depend on that numbering.
TEST_F(SsdCachingOnHost, ACachingVolumeMadeForADataVolumeIsSeenPairedByTheNextDiscovery) {
    const Core::OperationReturn created = createPair();
    ASSERT_TRUE(static_cast<bool>(created)) << created.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON)
                                            << created.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME);
    // An assertion, because sent[0] is read next and an empty vector would make that undefined.
    ASSERT_EQ(1u, sent.size());
    // The upper 16 bits carry the sub-command, 1 for making a pair, and the lower 16 the number of
    // the caching volume: 0x10003.
    EXPECT_EQ((1u << 16) | 3u, sent[0].address);
    rediscover();
    DevicePtr primary = logicalDrive("0");
    DevicePtr cache = logicalDrive("3");
    // Stops the case here if the volume is absent, as the checks that follow dereference it.
    ASSERT_TRUE(cache.get() != nullptr);
    EXPECT_EQ(LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN, primary->getValueFor(LD::ATTR_NAME_CACHING_ASSOCIATION));
    EXPECT_EQ(LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN, cache->getValueFor(LD::ATTR_NAME_CACHING_ASSOCIATION));
    EXPECT_EQ("3", primary->getValueFor(LD::ATTR_NAME_CACHE_LUN));
    EXPECT_EQ("0", cache->getValueFor(LD::ATTR_NAME_PRIMARY_LUN));
    EXPECT_EQ(LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH, cache->getValueFor(LD::ATTR_NAME_CACHE_WRITE_POLICY));
    EXPECT_EQ(LD::ATTR_VALUE_LU_CACHE_STATE_GOOD, cache->getValueFor(LD::ATTR_NAME_LU_CACHE_STATE));
    // The association alone would not show where the volume was placed; its parent must be the
    // array of type cache, not one of the data arrays.
    EXPECT_EQ(SA::ATTR_VALUE_ARRAY_TYPE_CACHE, cache->pParent()->getValueFor(SA::ATTR_NAME_ARRAY_TYPE));
}

// A controller cache that cannot be used once the operation was offered
// leaves no pair to set up: the creation fails and the caching volume it
// wrote is removed again, rather than left unpaired behind a success.
TEST_F(SsdCachingOnHost, ACachingVolumeWithoutAUsableCacheIsAFailureNotASuccessAndIsRemoved) {
    // Both changes act on the controller in the tree, after the creation has been offered and its
    // arguments set. One alters the cache status, the other takes an attribute away altogether.
    const struct {
        const char* what;
        std::function<void(Core::Device&)> change;
    } cases[] = {
        {"cache permanently disabled",
         [](Core::Device& c) {
             c.Receive(Core::Attribute(AC::ATTR_NAME_CACHE_STATUS, Core::AttributeValue(std::string(AC::ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED))));
         }},
        {"no cache operations", [](Core::Device& c) { c.Clear(AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED); }},
    };
    for (const auto& c : cases) {
        // A new host for each round, so that neither the altered controller nor leftovers of the
        // previous creation reach the next one.
        start();
        // controller() is looked up inside the lambda, hence at the moment createPair() calls it,
        // and the change lands on the device that the perform is about to consult.
        const Core::OperationReturn created = createPair("64", [&] { c.change(*controller()); });
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, created.getValueFor(Status::ATTR_NAME_STATUS)) << c.what;
        // No cache request at all means the pairing was given up before it was sent, not refused
        // by the host.
        EXPECT_TRUE(sent.empty()) << c.what;
        rediscover();
        // Looked up after a rediscovery, so a volume that had vanished from the tree but remained
        // on the host would still be found here.
        EXPECT_TRUE(logicalDrive("3").get() == nullptr) << c.what;
        EXPECT_EQ(LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE, logicalDrive("0")->getValueFor(LD::ATTR_NAME_CACHING_ASSOCIATION)) << c.what;
    }
}

TEST_F(SsdCachingOnHost, ACachingArrayRefusesAHardDriveForItsTypeAndTakesAnNvmeHardDrive) {
    namespace CA = Interface::ConfigMod::Array;
    DevicePtr hdd = drive("6");
    ASSERT_TRUE(hdd.get() != nullptr);
    // The drive has to be unassigned at the start, so that the interface is what separates the two
    // cases.
    ASSERT_EQ(PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, hdd->getValueFor(PD::ATTR_NAME_DRIVE_TYPE));
    const struct {
        const char* interface;
        const char* status;
        const char* reason;
    } cases[] = {
        {PD::ATTR_VALUE_INTERFACE_SAS, Status::ATTR_VALUE_STATUS_FAILURE, CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE},
        {PD::ATTR_VALUE_INTERFACE_NVME_HDD, Status::ATTR_VALUE_STATUS_SUCCESS, ""},
    };
    // The refused interface comes first, so the success that follows on the same drive also shows
    // that the refusal left it usable.
    for (const auto& c : cases) {
        // Changes the interface in the tree only; the scenario's drive in bay 6 stays what it is.
        hdd->Receive(Core::Attribute(PD::ATTR_NAME_INTERFACE, Core::AttributeValue(std::string(c.interface))));
        // Built directly instead of being fetched from the controller, so the check made at
        // perform time is tested without depending on what the tree offers.
        OperationPtr create(new Operations::WriteCreateCachingArray());
        set(create, Dev::ATTR_NAME_UNIQUE_ID, hdd->getValueFor(Dev::ATTR_NAME_UNIQUE_ID));
        const Core::OperationReturn result = controller()->perform(create);
        EXPECT_EQ(c.status, result.getValueFor(Status::ATTR_NAME_STATUS)) << c.interface;
        EXPECT_EQ(c.reason, result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON)) << c.interface;
    }
    // The controller hears of the new array with its first logical drive only.
    EXPECT_TRUE(sent.empty());
}

// The tree leaves these SSDs out, but the creation takes what the array
// creation takes: only the interface is its own check.
TEST_F(SsdCachingOnHost, ACachingArrayTakesAnSsdTheTreeLeavesOutButTheArrayCreationTakes) {
    // The controller fields are null where the drive's own state is enough to keep it out of the
    // tree; the other cases need a controller setting and a drive attribute together.
    const struct {
        const char* what;
        const char* controllerName;
        const char* controllerValue;
        const char* driveName;
        const char* driveValue;
    } cases[] = {
        {"on the boot connector", AC::ATTR_NAME_BOOT_CONNECTOR_SUPPORTED, "ATTR_VALUE_BOOT_CONNECTOR_SUPPORTED_TRUE",
         PD::ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR, PD::ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE},
        {"predictive failure with predictive spare rebuild", AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
         AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED, PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE},
        {"self-encrypting and locked", nullptr, nullptr, PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS,
         PD::ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED},
        {"erase completed", nullptr, nullptr, PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_ERASE_COMPLETED},
    };
    for (const auto& c : cases) {
        // Each case makes a caching array and marks the controller or the drive, so it needs a
        // fresh host and tree.
        start();
        if (c.controllerName != nullptr)
            controller()->Receive(Core::Attribute(c.controllerName, Core::AttributeValue(std::string(c.controllerValue))));
        DevicePtr ssd = drive("5");
        ssd->Receive(Core::Attribute(c.driveName, Core::AttributeValue(std::string(c.driveValue))));
        // Establishes the premise: if the tree did offer this SSD, the success below would say
        // nothing about drives it leaves out.
        ASSERT_FALSE(Operations::WriteCreateCachingArray::isOfferedForCachingArray(ssd, controller())) << c.what;
        OperationPtr create(new Operations::WriteCreateCachingArray());
        set(create, Dev::ATTR_NAME_UNIQUE_ID, ssd->getValueFor(Dev::ATTR_NAME_UNIQUE_ID));
        const Core::OperationReturn result = controller()->perform(create);
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, result.getValueFor(Status::ATTR_NAME_STATUS)) << c.what;
        EXPECT_TRUE(find(SA::ATTR_VALUE_TYPE_ARRAY, SA::ATTR_NAME_ARRAY_TYPE, SA::ATTR_VALUE_ARRAY_TYPE_CACHE).get() != nullptr) << c.what;
    }
}

TEST_F(SsdCachingOnHost, ThePolicyChangedFromEitherMemberIsSeenByBothNextTime) {
    ASSERT_TRUE(static_cast<bool>(createPair()));
    // createPair() leaves the policy at write-through. Member 3 then sets write-back and member 0
    // sets write-through again, so both rounds make a real change; with the order swapped the
    // first would change nothing.
    for (const char* member : {"3", "0"}) {
        rediscover();
        OperationPtr change = modify(member);
        const char* policy = std::string(member) == "3" ? LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK
                                                        : LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH;
        set(change, LD::ATTR_NAME_CACHE_WRITE_POLICY, policy);
        set(change, LD::ATTR_NAME_MAX_LU_WRITE_COMMANDS, "64");
        const Core::OperationReturn changed = logicalDrive(member)->perform(change);
        ASSERT_TRUE(static_cast<bool>(changed)) << member << " " << changed.getValueFor(Status::ATTR_NAME_STATUS);
        // Counts this change alone: the request that made the pair was recorded before the
        // rediscovery at the top of the loop.
        ASSERT_EQ(1u, sent.size());
        // Sub-command 5 is addressed to caching volume 3 even when the operation was performed on
        // data volume 0.
        EXPECT_EQ((5u << 16) | 3u, sent[0].address);
        // Algorithm, line and warm depth come from the configuration; the
        // other limit, not given, is sent as 0.
        const std::vector<std::uint8_t>& d = sent[0].data;
        ASSERT_EQ(512u, d.size());
        EXPECT_EQ(2, d[3]);
        // In the request, write-back is 3 and write-through is 2.
        EXPECT_EQ(std::string(member) == "3" ? 3 : 2, d[4]);
        EXPECT_EQ(0, d[5] | d[6]);
        // Low byte first. The 64 KiB line given at creation is 128 blocks of 512 bytes.
        EXPECT_EQ(128, d[7] | d[8] << 8);
        EXPECT_EQ(64, d[11]);
        EXPECT_EQ(0, d[12]);
        EXPECT_EQ(3, d[75]);
        // Reads the policy back from the host, so the check covers what was stored and not what
        // the operation wrote into the tree.
        rediscover();
        for (const char* n : {"0", "3"})
            EXPECT_EQ(policy, logicalDrive(n)->getValueFor(LD::ATTR_NAME_CACHE_WRITE_POLICY)) << member << " then " << n;
    }
}

TEST_F(SsdCachingOnHost, TheCacheIsEnabledForThePrimaryAlone) {
    // SetUp() has already started a host from the unchanged scenario, so the flag takes effect
    // only through the start() that follows.
    scenario.controllers[0].cache->disableFlag = true;
    start();
    ASSERT_TRUE(static_cast<bool>(createPair()));
    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
    Schema::ArrayController& c = dynamic_cast<Schema::ArrayController&>(*controller());
    ASSERT_TRUE(sense(c));
    Common::copy_ptr<_CACHE_CONFIG_STATUS> status = sense.payload();
    // Making the pair must have cleared the controller-wide flag that the scenario set.
    EXPECT_EQ(0u, Payload::typed(status).value(Payload::Layout::_CACHE_CONFIG_STATUS::bDisableFlag));
    CacheDisabledLogicalDriveMap disabled(c, status);
    // Drive 0 alone has its bit clear; the other numbers up to 7, the caching volume 3 among them,
    // must still be marked as disabled.
    for (unsigned int n = 0; n < 8; ++n)
        EXPECT_EQ(n != 0, disabled.isSet(n)) << n;
}

TEST_F(SsdCachingOnHost, RefusedChangesSendNothingAndLeaveTheStateAsItWas) {
    ASSERT_TRUE(static_cast<bool>(createPair()));
    rediscover();
    // Taken after the pair exists, so the comparison at the end covers the refused changes alone.
    const std::string before = stateText();
    // The limit is reduced to a byte before it is compared with 64: 321 becomes 65 and -1 becomes
    // 255, so all three are above it. A value such as 300 would not do here, as it becomes 44 and
    // is accepted.
    for (const char* limit : {"65", "321", "-1"}) {
        OperationPtr change = modify("0");
        set(change, LD::ATTR_NAME_MAX_LU_READ_COMMANDS, limit);
        const Core::OperationReturn refused = logicalDrive("0")->perform(change);
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, refused.getValueFor(Status::ATTR_NAME_STATUS)) << limit;
        EXPECT_EQ(LD::ATTR_NAME_MAX_LU_READ_COMMANDS, refused.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << limit;
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(before, stateText());
}

TEST_F(SsdCachingOnHost, TheHostRefusesRequestsThePairDoesNotAllow) {
    ASSERT_TRUE(static_cast<bool>(createPair()));
    rediscover();
    const std::string before = stateText();
    // Logical drive 1 is the device the commands are run on; the volume a request is about is
    // given separately by cacheLun.
    Schema::LogicalDrive& data = dynamic_cast<Schema::LogicalDrive&>(*logicalDrive("1"));
    struct Case {
        const char* what;
        unsigned int subCommand;
        unsigned short cacheLun;
        unsigned short primary;
        unsigned char policy;
        unsigned char limit;
    };
    // The existing pair is caching volume 3 with primary 0, and each row departs from what that
    // pair allows. The requests are built by hand because the operations would stop some of them,
    // such as a limit of 65, before the host saw them.
    const Case cases[] = {
        {"a change of a LUN that is no caching volume", 5, 1, 0, 2, 0},
        {"a change naming another primary", 5, 3, 1, 2, 0},
        {"a policy outside 1-3", 5, 3, 0, 4, 0},
        {"a limit above 64", 5, 3, 0, 2, 65},
        {"a second pair for a cached caching volume", 1, 3, 1, 2, 0},
        {"a dissolution of a data volume", 2, 1, 0, 0, 0},
    };
    typedef Payload::Layout::_LU_CACHE_CREATE LC;
    for (const Case& c : cases) {
        // Starts from zeroes in each round, so no field of the previous case is carried along. The
        // typed view below writes straight into this payload, which is filled before the command
        // is built from it.
        SetSSDCacheConfigBase::Payload payload = SsdCachingArguments::zeroedPayload();
        Payload::Typed<LC> p(static_cast<void*>(&payload), sizeof payload);
        p.set(LC::bCachingAlgorithm, 2);
        p.set(LC::bWritePolicy, c.policy);
        p.set(LC::wPrimaryLUN, c.primary);
        // 128 blocks is the 64 KiB line the pair was made with, so the line size gives no ground
        // for the refusal.
        p.set(LC::dwCacheLineSizeBlocks, 128);
        p.set(LC::bMaxWriteCommands, c.limit);
        SetSSDCacheConfigBase command(payload, c.subCommand, c.cacheLun);
        EXPECT_FALSE(command(data)) << c.what;
    }
    EXPECT_EQ(before, stateText());
}

TEST_F(SsdCachingOnHost, ADissolvedPairLeavesBothMembersUncachedAndAnUnknownDestroyTypeSendsNothing) {
    ASSERT_TRUE(static_cast<bool>(createPair()));
    rediscover();
    Schema::LogicalDrive& cache = dynamic_cast<Schema::LogicalDrive&>(*logicalDrive("3"));
    Operations::WriteDeleteSSDCaching unknown;
    unknown.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET, Core::DeviceOperation::NamedValue(LD::ATTR_NAME_CACHE_DESTROY_TYPE, Core::AttributeValue(std::string("NOW")))));
    // The refusal must name the argument at fault and send nothing, which leaves the pair in place
    // for the valid destruction below.
    const Core::OperationReturn refused = unknown.visit(cache);
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, refused.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(LD::ATTR_NAME_CACHE_DESTROY_TYPE, refused.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_TRUE(sent.empty());
    Operations::WriteDeleteSSDCaching destroy;
    destroy.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::DeviceOperation::NamedValue(LD::ATTR_NAME_CACHE_DESTROY_TYPE, Core::AttributeValue(std::string(LD::ATTR_VALUE_CACHE_DESTROY_TYPE_SAFE)))));
    ASSERT_TRUE(static_cast<bool>(destroy.visit(cache)));
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ((2u << 16) | 3u, sent[0].address);
    // The request carries 512 zero bytes: the volume to act on is given by the address alone.
    EXPECT_EQ(std::vector<std::uint8_t>(512, 0), sent[0].data);
    rediscover();
    EXPECT_EQ(LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE, logicalDrive("0")->getValueFor(LD::ATTR_NAME_CACHING_ASSOCIATION));
    EXPECT_EQ(LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE, logicalDrive("3")->getValueFor(LD::ATTR_NAME_CACHING_ASSOCIATION));
    // Dissolving is not deleting: volume 3 still exists and keeps its cache type, though it no
    // longer belongs to a pair.
    EXPECT_EQ(LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE, logicalDrive("3")->getValueFor(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE));
}

TEST_F(SsdCachingOnHost, ASafeDestroyDissolvesThePairAsAForcedOneDoesAndTheStateKeepsIt) {
    ASSERT_TRUE(static_cast<bool>(createPair()));
    rediscover();
    const std::string paired = stateText();
    // Not forced: the destroy type that flushes the cache first.
    EXPECT_FALSE(DeleteCaching(dynamic_cast<Schema::LogicalDrive&>(*logicalDrive("3")), false));
    ASSERT_EQ(1u, sent.size());
    // Sub-command 3 marks the destruction that was not forced, again addressed to caching volume
    // 3.
    EXPECT_EQ((3u << 16) | 3u, sent[0].address);
    // The host's state must differ from the paired one at once, before the rediscovery reads it.
    EXPECT_NE(paired, stateText());
    rediscover();
    EXPECT_EQ(LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE, logicalDrive("0")->getValueFor(LD::ATTR_NAME_CACHING_ASSOCIATION));
    EXPECT_EQ(LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE, logicalDrive("3")->getValueFor(LD::ATTR_NAME_CACHING_ASSOCIATION));
    EXPECT_EQ(LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE, logicalDrive("3")->getValueFor(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE));
}

} // namespace
} // namespace SsdCachingHost
