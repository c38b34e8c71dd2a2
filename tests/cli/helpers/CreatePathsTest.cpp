// The create command's paths on hand-built trees: one RAID 0 array per
// drive, and the drive checks of the logical-drive path, with stand-in
// operations that record what they were given.

#include <gtest/gtest.h>

#include <string>

#include "cli/strings/CLIStringMapper.h"
#include "cli/operations/OperationNames.h"
#include "cli/helpers/StorageUTILS.h"
#include "config/ConfigModNames.h"
#include "tests/cli/OperationFixtures.h"

namespace {

using namespace OperationFixtures;
namespace N = FacadeNames;
namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;

const char* const kArrayZero = Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_ARRAY_AND_RAID0;
const std::string kSas = PD::ATTR_VALUE_INTERFACE_SAS;

// A controller as the first target of a per-command object printing into
// a buffer.
struct Bench {
    Bench() : printer(&out), utils(printer, false) {
        CError::m_nErrorCode = 0;
        utils.m_targetList.push_back(StorageUTILS::Target(controller, false));
    }
    ~Bench() { CError::m_nErrorCode = 0; }

    DevicePtr drive(const std::string& bay, const Attributes& more = {}) {
        return unassignedDrive(controller, bay, more);
    }

    // The RAID 0 operation offers the drives of the bays in one SAS group,
    // at most maximum per array ("" gives no maximum).
    RecordingPtr offerArrayZero(std::initializer_list<const char*> bays, const std::string& maximum = "4") {
        return offerDrives(kArrayZero, bays, maximum);
    }
    RecordingPtr offerDrives(const char* operation, std::initializer_list<const char*> bays, const std::string& maximum) {
        CapabilityPtr tree = capRoot();
        CapabilityPtr groups = add(tree, capRoot());
        CapabilityPtr sas = add(groups, capRoot());
        set(sas, N::ATTR_NAME_INTERFACE, kSas);
        CapabilityPtr ids = add(sas, classOf(N::ATTR_NAME_UNIQUE_ID));
        if (!maximum.empty())
            set(ids, Caps::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, maximum);
        for (const char* bay : bays)
            add(ids, instance(std::string("PD-") + bay));
        return ops(controller).offer(operation, tree);
    }

    bool createArrayZero(std::initializer_list<std::pair<const char*, const char*> > pairs) {
        for (const auto& p : pairs)
            utils.m_paramList.push_back(Common::pair<std::string, std::string>(p.first, p.second));
        return utils.CreateArrayZero();
    }

    static bool holdsArguments(const RecordingPtr& operation) {
        return operation->beginArgument() != operation->endArgument();
    }

    std::string offered(const std::string& lines) {
        return "\n\"drives\" Available options are:\n\n" + defaultStringMapper->LoadStr(kSas) + "\n" + lines + "\n";
    }

    std::string printed() { return *out.buffer(); }

    Common::OutputStreamToBuffer out;
    CLIPrinter printer;
    DevicePtr controller = device(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "Tessel 9"}}, root());
    StorageUTILS utils;
};

class CreatePaths : public ::testing::Test, public Bench {};

TEST_F(CreatePaths, ArrayZeroGivesEveryChosenDriveToOneOperation) {
    drive("1");
    drive("2");
    RecordingPtr create = offerArrayZero({"1", "2"});
    EXPECT_TRUE(createArrayZero({{"drives", "1I:1:1,1I:1:2"}}));
    ASSERT_EQ(create->runs.size(), 1u);
    EXPECT_EQ(create->runs[0], (ArgumentTexts{{N::ATTR_NAME_UNIQUE_ID, "PD-1"}, {N::ATTR_NAME_UNIQUE_ID, "PD-2"}}));
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

// Listings, refusals and limits: nothing is performed and no drive stays
// on the operation.
TEST_F(CreatePaths, ArrayZeroRefusalsPerformNothing) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*> > parameters;
        std::string maximum;
        std::function<std::string(Bench&)> output;
        int errorCode;
    } cases[] = {
        {"drives=? lists the offer",
         {{"drives", "?"}},
         "4",
         [](Bench& t) { return t.offered("   physicaldrive 1I:1:1\n   physicaldrive 1I:1:2\n"); },
         0},
        {"an unknown drive type",
         {{"drives", "1I:1:1"}, {"drivetype", "xyz"}},
         "4",
         [](Bench&) { return errorBlock("Invalid parameters. xyz"); },
         1},
        {"a drive the operation does not offer",
         {{"drives", "1I:1:3"}},
         "4",
         [](Bench& t) {
             return errorBlock("No valid drives specified.") + t.offered("   physicaldrive 1I:1:1\n   physicaldrive 1I:1:2\n");
         },
         1},
        {"more drives than the maximum",
         {{"drives", "1I:1:1,1I:1:2"}, {"forced", ""}},
         "1",
         [](Bench&) {
             return errorBlock("The number of drives specified exceeds the maximum number of drives per array for "
                               "this controller which is 1");
         },
         1},
        {"no maximum at all",
         {{"drives", "1I:1:1"}},
         "",
         [](Bench&) {
             return errorBlock("The number of drives specified exceeds the maximum number of drives per array for "
                               "this controller which is 0");
         },
         1},
        {"a declined boot-target question",
         {{"drives", "1I:1:2"}},
         "4",
         [](Bench&) { return errorBlock("Array not created."); },
         1},
        {"a missing drive",
         {{"drives", "1I:1:9"}},
         "4",
         [](Bench&) { return errorBlock("Cannot create/modify the array. Cannot select physical drive 1I:1:9"); },
         1},
        {"a leftover parameter",
         {{"drives", "1I:1:1"}, {"raid", "5"}},
         "4",
         [](Bench&) {
             return "\nCommand Line Entered: \n   \n" + errorBlock("\"raid\"  See help for usage.");
         },
         1},
    };
    for (const Case& c : cases) {
        Bench t;
        t.drive("1");
        t.drive("2", {{N::ATTR_NAME_BOOT_TARGET, N::ATTR_VALUE_BOOT_TARGET_TRUE}});
        t.drive("3");
        RecordingPtr create = t.offerArrayZero({"1", "2"}, c.maximum);
        for (const auto& p : c.parameters)
            t.utils.m_paramList.push_back(Common::pair<std::string, std::string>(p.first, p.second));
        EXPECT_FALSE(t.utils.CreateArrayZero()) << c.name;
        EXPECT_TRUE(create->runs.empty()) << c.name;
        EXPECT_FALSE(holdsArguments(create)) << c.name;
        EXPECT_EQ(t.printed(), c.output(t)) << c.name;
        EXPECT_EQ(CError::m_nErrorCode, c.errorCode) << c.name;
        CError::m_nErrorCode = 0;
    }
}

// A declined command leaves no drive behind to join the next creation.
TEST_F(CreatePaths, ADeclinedArrayZeroLeavesNothingForTheNext) {
    drive("1");
    drive("2", {{N::ATTR_NAME_DRIVE_EXPOSED_TO_OS, N::ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE}});
    RecordingPtr create = offerArrayZero({"1", "2"});
    EXPECT_FALSE(createArrayZero({{"drives", "1I:1:1,1I:1:2"}}));
    EXPECT_TRUE(create->runs.empty());
    CError::m_nErrorCode = 0;
    EXPECT_TRUE(createArrayZero({{"drives", "1I:1:1"}}));
    ASSERT_EQ(create->runs.size(), 1u);
    EXPECT_EQ(create->runs[0], (ArgumentTexts{{N::ATTR_NAME_UNIQUE_ID, "PD-1"}}));
}

TEST_F(CreatePaths, ForcedAsksNothingAndADriveTypeKeepsItsDrivesOnly) {
    drive("1", {{N::ATTR_NAME_BOOT_TARGET, N::ATTR_VALUE_BOOT_TARGET_TRUE}});
    drive("2", {{N::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SATA}});
    RecordingPtr create = offerArrayZero({"1", "2"});
    EXPECT_TRUE(createArrayZero({{"forced", ""}, {"drives", "1I:1:1,1I:1:2"}, {"drivetype", "sas"}}));
    ASSERT_EQ(create->runs.size(), 1u);
    EXPECT_EQ(create->runs[0], (ArgumentTexts{{N::ATTR_NAME_UNIQUE_ID, "PD-1"}}));
    EXPECT_EQ(printed(), "");
}

TEST_F(CreatePaths, AFailedArrayZeroIsReportedAndAnEmptyTargetListIsQuiet) {
    drive("1");
    RecordingPtr create = offerArrayZero({"1"});
    create->answer = failure();
    EXPECT_FALSE(createArrayZero({{"drives", "1I:1:1"}, {"forced", ""}}));
    EXPECT_EQ(printed(), kGenericFailure);
    EXPECT_FALSE(holdsArguments(create));

    Bench empty;
    empty.utils.m_targetList.clear();
    empty.utils.m_paramList.push_back(Common::pair<std::string, std::string>("drives", "1I:1:1"));
    EXPECT_FALSE(empty.utils.CreateArrayZero());
    EXPECT_EQ(empty.printed(), "");
}

TEST_F(CreatePaths, ATargetWithoutTheOperationIsRefused) {
    drive("1");
    EXPECT_FALSE(createArrayZero({{"drives", "1I:1:1"}}));
    EXPECT_EQ(printed(), errorBlock("This operation is not supported with the current configuration. Use the "
                                    "\"show\" command on devices to show additional details about the configuration."));
}

// A controller that cannot make a caching array, and has none, reports it
// with the error code; the command's result stays true, so the controller
// is not read again.
TEST_F(CreatePaths, ACachingVolumeWithoutTheArrayOperationIsReportedWithTheResultTrue) {
    drive("1");
    utils.m_paramList.push_back(Common::pair<std::string, std::string>("drives", "1I:1:1"));
    utils.m_paramList.push_back(Common::pair<std::string, std::string>("datald", "1"));
    EXPECT_TRUE(utils.CreateLDCache());
    EXPECT_EQ(printed(), errorBlock("This operation is not supported with the current configuration. Use the "
                                    "\"show\" command on devices to show additional details about the configuration."));
    EXPECT_EQ(CError::errorCode(), 1);
}

// A caching array the controller fails to make stops the command without a
// message of its own; left at 0 the error code would report it as done.
TEST_F(CreatePaths, AFailedCachingArrayCreationSetsTheErrorCodeRatherThanEndingAsDone) {
    drive("1");
    RecordingPtr create = offerDrives(Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_CACHING_ARRAY, {"1"}, "4");
    create->answer = failure("ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE");
    utils.m_paramList.push_back(Common::pair<std::string, std::string>("drives", "1I:1:1"));
    utils.m_paramList.push_back(Common::pair<std::string, std::string>("datald", "1"));
    EXPECT_FALSE(utils.CreateLDCache());
    EXPECT_EQ(1u, create->runs.size());
    EXPECT_EQ("", printed());
    EXPECT_EQ(1, CError::errorCode());
}

// A caching array without logical drives, targeted by the command, whose
// caching-volume operation offers logical drive 1 of a data array; the data
// logical drive offers the operation with the tree given.
struct TargetedEmptyCache : Bench {
    explicit TargetedEmptyCache(const std::string& datald, CapabilityPtr dataTree = capRoot()) {
        namespace SA = Interface::StorageMod::Array;
        const char* const createVolume = Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE;
        cache = device(Types::ARRAY, {{SA::ATTR_NAME_ARRAY_TYPE, SA::ATTR_VALUE_ARRAY_TYPE_CACHE}}, controller);
        const DevicePtr data = device(Types::ARRAY, {{SA::ATTR_NAME_ARRAY_TYPE, "ATTR_VALUE_ARRAY_TYPE_DATA"}}, controller);
        dataDrive = device(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_DRIVE_NUMBER, "0"}}, data);
        CapabilityPtr volumes = capRoot();
        add(add(volumes, classOf("ATTR_NAME_PRIMARY_LUN_TO_CACHE")), instance(dataDrive->getValueFor(N::ATTR_NAME_UNIQUE_ID)));
        ops(cache).offer(createVolume, volumes);
        dropped = ops(cache).offer(N::OPERATION_WRITE_DELETE_ARRAY);
        volume = ops(dataDrive).offer(createVolume, dataTree);
        utils.m_targetList.clear();
        utils.m_targetList.push_back(StorageUTILS::Target(cache, false));
        utils.m_paramList.push_back(Common::pair<std::string, std::string>("datald", datald));
    }
    DevicePtr cache;
    DevicePtr dataDrive;
    RecordingPtr dropped;
    RecordingPtr volume;
};

// An empty caching array is deleted when the command stops, whether this
// command made it or the user targeted it.
TEST_F(CreatePaths, ATargetedCachingArrayWithoutLogicalDrivesIsDeletedWhenTheDataDriveIsNotFound) {
    const std::string listing = "\nAvailable options are:\n   1\n";
    const struct {
        const char* datald;
        std::string printed;
    } cases[] = {
        {"?", listing},
        {"9", errorBlock("Invalid parameters. \"datald\"") + listing},
    };
    for (const auto& c : cases) {
        TargetedEmptyCache bench(c.datald);
        EXPECT_FALSE(bench.utils.CreateLDCache()) << c.datald;
        EXPECT_EQ(bench.printed(), c.printed) << c.datald;
        EXPECT_EQ(bench.dropped->runs.size(), 1u) << c.datald;
        EXPECT_TRUE(bench.volume->runs.empty()) << c.datald;
    }
}

// A data logical drive whose caching-volume tree has no RAID class ends the
// command without a message, as done, and the caching array is kept.
TEST_F(CreatePaths, NoRaidClassEndsTheCommandQuietlyAndKeepsTheCachingArray) {
    TargetedEmptyCache bench("1");
    EXPECT_TRUE(bench.utils.CreateLDCache());
    EXPECT_EQ(bench.printed(), "");
    EXPECT_EQ(CError::errorCode(), 0);
    EXPECT_TRUE(bench.dropped->runs.empty());
    EXPECT_TRUE(bench.volume->runs.empty());
}

// The logical-drive path refuses named drives before any array is built,
// and a declined size question builds nothing either.
TEST_F(CreatePaths, LogicalDriveDriveChecksComeBeforeTheCreation) {
    struct Case {
        const char* name;
        Attributes second;
        std::string output;
    } cases[] = {
        {"mixed types",
         {{N::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SATA}},
         errorBlock("The array could not be created because drives of differing types were specified (e.g. you "
                    "can't mix sas, sata, solid state sas (ss_sas), solid state sata (ss_sata), sata 4k (sata4k), "
                    "sas 4k (sas4k), solid state sata 4k (ss_sata4k), solid state sas 4k (ss_sas4k), etc). Use the "
                    "\"drivetype\" parameter to specify drive type.")},
        {"differing marketing sizes, declined", {{N::ATTR_NAME_MARKETING_BLOCKS, "200"}}, ""},
    };
    for (const Case& c : cases) {
        Bench t;
        t.drive("1", {{N::ATTR_NAME_MARKETING_BLOCKS, "100"}});
        t.drive("2", c.second);
        RecordingPtr createArray = ops(t.controller).offer(N::OPERATION_WRITE_CREATE_ARRAY);
        for (const auto& p : {std::make_pair("drives", "1I:1:1,1I:1:2"), std::make_pair("raid", "5")})
            t.utils.m_paramList.push_back(Common::pair<std::string, std::string>(p.first, p.second));
        t.utils.CreateLogicalDrive(false);
        EXPECT_TRUE(createArray->runs.empty()) << c.name;
        EXPECT_EQ(t.printed(), c.output) << c.name;
        CError::m_nErrorCode = 0;
    }
}

// "raid=?" and "size=?" list what the logical-drive creation offers and
// create nothing: the array built for the listing is deleted again.
TEST_F(CreatePaths, LogicalDriveQueriesCreateNothing) {
    for (const char* keyword : {"raid", "size"}) {
        Bench t;
        t.drive("1");
        RecordingPtr createArray = ops(t.controller).offer(N::OPERATION_WRITE_CREATE_ARRAY);
        createArray->answer.Receive(Core::Attribute(N::ATTR_NAME_ARRAY_NUMBER, Core::AttributeValue("0")));
        RecordingPtr createDrive;
        RecordingPtr deleteArray;
        // The controller holds the operation: the effect must not hold it.
        Bench* bench = &t;
        createArray->effect = [&createDrive, &deleteArray, bench](const ArgumentTexts&) {
            DevicePtr array = device(Types::ARRAY, {{N::ATTR_NAME_ARRAY_NUMBER, "0"}, {N::ATTR_NAME_ARRAY_LABEL, "A"}},
                                     bench->controller);
            CapabilityPtr tree = capRoot();
            add(add(tree, classOf(N::ATTR_NAME_RAID)), instance(N::ATTR_VALUE_RAID_0, true));
            add(add(tree, classOf(N::ATTR_NAME_VOLUME_SIZE_KB)), instance("1024", true));
            createDrive = ops(array).offer(N::OPERATION_WRITE_CREATE_LOGICAL_DRIVE, tree);
            deleteArray = ops(array).offer(N::OPERATION_WRITE_DELETE_ARRAY);
        };
        for (const auto& p : {std::make_pair(std::string("drives"), std::string("1I:1:1")),
                              std::make_pair(std::string(keyword), std::string("?"))})
            t.utils.m_paramList.push_back(Common::pair<std::string, std::string>(p.first, p.second));
        t.utils.CreateLogicalDrive(false);
        ASSERT_TRUE(createDrive) << keyword;
        EXPECT_TRUE(createDrive->runs.empty()) << keyword;
        EXPECT_EQ(deleteArray->runs.size(), 1u) << keyword;
        EXPECT_EQ(ops(t.controller).reenumerations, 0) << keyword;
        EXPECT_NE(t.printed().find("Available options are:"), std::string::npos) << keyword << ": " << t.printed();
        EXPECT_EQ(CError::m_nErrorCode, 0) << keyword;
    }
}

} // namespace
