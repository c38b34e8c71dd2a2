// The create operation on hand-built trees: a controller whose create-array
// operation adds the array, and arrays whose create operation adds the
// logical drive, each recording the arguments it was given.

#include <gtest/gtest.h>

#include <string>

#include "cli/operations/CCreateOp.h"
#include "cli/console/CFormatter.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/operations/OperationNames.h"
#include "core/DeviceFinder.h"
#include "core/SecretAttributes.h"
#include "storage/schema/LogicalDrive.h"
#include "tests/cli/OperationFixtures.h"

namespace {

using namespace OperationFixtures;
namespace N = FacadeNames;
namespace AC = Interface::StorageMod::ArrayController;
namespace Ret = Interface::ZELTMod::OperationReturn;

// The texts of a create command; "default" or empty where not given.
struct Texts {
    std::string raid = "default", groups = "default", strip = "default", sectors = "default", size = "default";
    std::string caching = "default", drives, drivetype, parity = "default", bypass = "default";
    std::string plaintext, user, password, overprovisioning, volatileKeys, label;
    bool boot = false;
    bool forced = false;
};

Core::OperationReturn carrying(const char* name, const std::string& value) {
    Core::OperationReturn result;
    result.Receive(Core::Attribute(name, Core::AttributeValue(value)));
    return result;
}

// One controller with its drives, and the create operation's printing.
struct Bench {
    Bench() : printer(&out) {
        CError::m_nErrorCode = 0;
        controller = device(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "Tessel 9"},
                                                {AC::ATTR_NAME_CONTROLLER_VENDOR_ID, "ZZ"}},
                            root());
        createArray = ops(controller).offer(N::OPERATION_WRITE_CREATE_ARRAY);
        createArray->answer = carrying(N::ATTR_NAME_ARRAY_NUMBER, "0");
        createArray->effect = [this](const ArgumentTexts& arguments) {
            array = device(Types::ARRAY, {{N::ATTR_NAME_ARRAY_NUMBER, "0"}, {N::ATTR_NAME_ARRAY_LABEL, "A"}}, controller);
            Common::shared_ptr<Core::DeviceAssociation> members(new Core::DeviceAssociation(N::ASSOCIATION_DATA_DRIVE));
            for (const auto& argument : arguments)
                for (const DevicePtr& drive : physical)
                    if (drive->getValueFor(N::ATTR_NAME_UNIQUE_ID) == argument.second)
                        members->receive(drive);
            array->receive(members);
            deleteArray = ops(array).offer(N::OPERATION_WRITE_DELETE_ARRAY);
            offerCreate(array);
        };
    }

    // The array's create operation adds logical drive 0 with the geometry.
    void offerCreate(const DevicePtr& target) {
        CapabilityPtr tree = capRoot();
        CapabilityPtr raid = add(tree, classOf(N::ATTR_NAME_RAID));
        for (const char* level : {N::ATTR_VALUE_RAID_5, N::ATTR_VALUE_RAID_6})
            add(raid, instance(level, level == std::string(N::ATTR_VALUE_RAID_5)));
        CapabilityPtr plain = add(tree, classOf(N::ATTR_NAME_ENCRYPTION_CREATE_PLAINTEXT_VOLUME));
        add(plain, instance(CMFacade::toConfigMod(N::ATTR_NAME_ENCRYPTION_CREATE_PLAINTEXT_VOLUME, "yes")));
        CapabilityPtr name = add(tree, classOf(N::ATTR_NAME_LOGICAL_DRIVE_NAME, true));
        set(name, Caps::ATTR_NAME_ATTRIBUTE_NAME, N::ATTR_NAME_LOGICAL_DRIVE_NAME);
        set(name, Caps::ATTR_NAME_MAXIMUM_VALUE, "8");
        createDrive = ops(target).offer(N::OPERATION_WRITE_CREATE_LOGICAL_DRIVE, tree);
        createDrive->answer = carrying(N::ATTR_NAME_DRIVE_NUMBER, "0");
        created = target;
        createDrive->effect = [this](const ArgumentTexts&) {
            logical = device(Types::LOGICAL_DRIVE, geometry, created);
            set(logical, N::ATTR_NAME_DRIVE_NUMBER, "0");
            deleteDrive = ops(logical).offer(N::OPERATION_WRITE_DELETE_LOGICAL_DRIVE);
        };
    }

    DevicePtr drive(const std::string& bay, const Attributes& more = {}) {
        DevicePtr made = unassignedDrive(controller, bay, more);
        physical.push_back(made);
        return made;
    }

    void run(const Texts& t, const DevicePtr& target) {
        CCreateOp op(t.raid, t.groups, t.strip, t.sectors, t.size, t.caching, t.drives, t.drivetype, t.parity,
                     t.bypass, t.plaintext, t.user, t.password, t.overprovisioning, t.volatileKeys, t.label, t.boot,
                     CCreateOp::NameMap(), printer);
        op.m_forced = t.forced;
        CPerformOp::OperationPtr holder;
        EXPECT_FALSE(op.getDeviceOp(target, holder));
        EXPECT_FALSE(holder);
    }

    // The arguments of the one logical-drive creation on one drive.
    ArgumentTexts createdWith(const Texts& t) {
        drive("1");
        run(t, controller);
        EXPECT_EQ(createDrive->runs.size(), 1u);
        return createDrive->runs.empty() ? ArgumentTexts() : createDrive->runs[0];
    }

    int arrays() {
        int count = 0;
        for (auto child = controller->beginChild(); child != controller->endChild(); ++child)
            count += CMFacade::isTargetType(*child, N::ATTR_VALUE_TYPE_ARRAY) ? 1 : 0;
        return count;
    }

    std::string printed() { return *out.buffer(); }

    Common::OutputStreamToBuffer out;
    CLIPrinter printer;
    DevicePtr controller, array, logical, created;
    RecordingPtr createArray, createDrive, deleteDrive, deleteArray;
    std::vector<DevicePtr> physical;
    Attributes geometry;
};

class CreateOp : public ::testing::Test, public Bench {
protected:
    ~CreateOp() override { CError::m_nErrorCode = 0; }
};

TEST_F(CreateOp, AControllerTargetBuildsTheArrayAndTheLogicalDrive) {
    for (const char* bay : {"1", "2", "3"})
        drive(bay);
    Texts t;
    t.raid = "5";
    run(t, controller);
    ASSERT_EQ(createArray->runs.size(), 1u);
    EXPECT_EQ(createArray->runs[0],
              (ArgumentTexts{{N::ATTR_NAME_UNIQUE_ID, "PD-1"}, {N::ATTR_NAME_UNIQUE_ID, "PD-2"}, {N::ATTR_NAME_UNIQUE_ID, "PD-3"}}));
    ASSERT_EQ(createDrive->runs.size(), 1u) << printed();
    // Only the texts the command gave go to the operation, translated.
    ASSERT_EQ(createDrive->runs[0].size(), 1u);
    EXPECT_EQ(createDrive->runs[0][0].first, N::ATTR_NAME_RAID);
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(CError::m_nErrorCode, 0);
    EXPECT_EQ(arrays(), 1);
}

// Queries list options and create nothing: no logical drive, no setting,
// and the array built for them is deleted again.
TEST_F(CreateOp, QueriesCreateNothing) {
    struct Case {
        const char* name;
        std::string Texts::*text;
        std::string listing;
    } cases[] = {
        {"raid", &Texts::raid, "Available options are:"},
        {"plain text", &Texts::plaintext, "\nAvailable options are:\n   no\n"},
        {"caching", &Texts::caching, "\nAvailable options are:\n   enable (default value)\n   disable\n"},
    };
    for (const Case& c : cases) {
        Bench fresh;
        for (const char* bay : {"1", "2"})
            fresh.drive(bay);
        Texts t;
        t.*c.text = "?";
        fresh.run(t, fresh.controller);
        ASSERT_TRUE(fresh.createDrive) << c.name;
        EXPECT_TRUE(fresh.createDrive->runs.empty()) << c.name;
        EXPECT_EQ(fresh.deleteArray->runs.size(), 1u) << c.name;
        EXPECT_EQ(ops(fresh.controller).reenumerations, 0) << c.name;
        EXPECT_NE(fresh.printed().find(c.listing), std::string::npos) << c.name << ": " << fresh.printed();
        EXPECT_EQ(CError::m_nErrorCode, 0) << c.name;
    }
}

// The over-provisioning and volatile-key texts are no queries here: with
// "?" the drive questions are still asked (unanswered: no).
TEST_F(CreateOp, OverProvisioningAndVolatileKeyTextsDoNotSkipTheDriveQuestions) {
    for (std::string Texts::*text : {&Texts::overprovisioning, &Texts::volatileKeys}) {
        Bench fresh;
        fresh.drive("1", {{N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE}});
        Texts t;
        t.*text = "?";
        fresh.run(t, fresh.controller);
        EXPECT_TRUE(fresh.createArray->runs.empty());
        EXPECT_EQ(fresh.printed(), errorBlock("Array not created."));
    }
}

// "?" for over-provisioning goes through the over-provisioning check, and
// "?" for volatile keys reaches the volatile-key step after the creation.
TEST_F(CreateOp, OverProvisioningAndVolatileKeyQueriesAreNotListedBySetup) {
    struct Case {
        std::string Texts::*text;
        std::size_t created;
        std::string output;
    } cases[] = {
        {&Texts::overprovisioning, 0, errorBlock("Overprovisioning optimization is only supported on solid state drives.")},
        {&Texts::volatileKeys, 1,
         errorBlock("Turning on/off volatile encryption keys require that the crypto user be logged in. Please "
                    "login and use the \"modify\" command to set the volatile encryption keys on your newly "
                    "created logical drive. For example \"ld 1 modify volatileencryptionkeys=on\" or \"ld 1 "
                    "modify volatileencryptionkeys=off\"")},
    };
    for (const Case& c : cases) {
        Bench fresh;
        DevicePtr target = device(Types::ARRAY, {{N::ATTR_NAME_ARRAY_NUMBER, "0"}}, fresh.controller);
        fresh.offerCreate(target);
        Texts t;
        t.*c.text = "?";
        fresh.run(t, target);
        EXPECT_EQ(fresh.createDrive->runs.size(), c.created);
        EXPECT_EQ(fresh.printed(), c.output);
        EXPECT_EQ(CError::m_nErrorCode, 1);
        CError::m_nErrorCode = 0;
    }
}

TEST_F(CreateOp, HbaModeIsRefusedBeforeAnyArray) {
    drive("1");
    const std::string head = "This operation is not supported in HBA mode, or while HBA mode is pending. If HBA mode "
                             "is pending, cancel the pending HBA mode to perform RAID";
    set(controller, N::ATTR_NAME_HBA_MODE_ENABLED, "ATTR_VALUE_HBA_MODE_ENABLED_TRUE");
    run(Texts(), controller);
    EXPECT_EQ(printed(), errorBlock(head + " operations."));
    set(controller, N::ATTR_NAME_ENCRYPTION_ENABLED, N::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE);
    run(Texts(), controller);
    EXPECT_EQ(printed(), errorBlock(head + " operations.") + errorBlock(head + " or encryption operations."));
    EXPECT_TRUE(createArray->runs.empty());
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

TEST_F(CreateOp, TheDriveLoopRefusesWhatCannotFormAnArray) {
    struct Case {
        const char* name;
        int drives;
        Attributes last;  // attributes of the last drive
        const char* maxDrives;
        std::string message;
    } cases[] = {
        {"mixed types", 3, {{N::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SATA"}}, "",
         "The array could not be created because drives of differing types were specified (e.g. you can't mix sas, "
         "sata, solid state sas (ss_sas), solid state sata (ss_sata), sata 4k (sata4k), sas 4k (sas4k), solid state "
         "sata 4k (ss_sata4k), solid state sas 4k (ss_sas4k), etc). Use the \"drivetype\" parameter to specify drive "
         "type."},
        {"bad state", 2, {{N::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"}}, "",
         "One or more drives specified are currently in a state that is preventing the operation from completing. "
         "Use the \"show\" command to check the status of the drives you are attempting to use."},
        {"17 over 16", 17, {}, "16",
         "The number of drives specified exceeds the maximum number of drives per array for this controller which "
         "is 16"},
    };
    for (const Case& c : cases) {
        Bench fresh;
        if (*c.maxDrives)
            set(fresh.controller, N::ATTR_NAME_MAX_DRIVES_PER_ARRAY, c.maxDrives);
        for (int bay = 1; bay <= c.drives; ++bay)
            fresh.drive(std::to_string(bay), bay == c.drives ? c.last : Attributes());
        Texts t;
        t.drives = "all";
        fresh.run(t, fresh.controller);
        EXPECT_TRUE(fresh.createArray->runs.empty()) << c.name;
        EXPECT_EQ(fresh.printed(), errorBlock(c.message)) << c.name;
    }
}

// Fifteen drives for RAID 5 ask first; the unanswered question is a no.
TEST_F(CreateOp, FifteenDrivesForRaidFiveAsk) {
    for (int drives : {14, 15}) {
        Bench fresh;
        for (int bay = 1; bay <= drives; ++bay)
            fresh.drive(std::to_string(bay));
        Texts t;
        t.raid = "5";
        fresh.run(t, fresh.controller);
        EXPECT_EQ(fresh.createArray->runs.size(), drives == 14 ? 1u : 0u) << drives;
        EXPECT_EQ(fresh.printed(), "") << drives;
    }
    Bench forced;
    for (int bay = 1; bay <= 15; ++bay)
        forced.drive(std::to_string(bay));
    Texts t;
    t.raid = "5";
    t.forced = true;
    forced.run(t, forced.controller);
    EXPECT_EQ(forced.createArray->runs.size(), 1u);
}

// RAID 5 on four drives with 256 KB strips.
TEST_F(CreateOp, FullStripeAtTheLimitStaysAndOneKilobyteAboveIsDeleted) {
    const std::string full = std::to_string(Schema::LogicalDrive::CalcFullStripeMultiplier(4, N::ATTR_VALUE_RAID_5, 0) * 256);
    const std::string below = std::to_string(std::stoull(full) - 1);
    struct Case {
        std::string max;
        bool transformation;
        bool forced;
        bool deleted;
    } cases[] = {{full, true, false, false}, {below, true, false, true}, {below, true, true, true},
                 {"1", false, false, false}};
    for (const Case& c : cases) {
        Bench fresh;
        for (const char* bay : {"1", "2", "3", "4"})
            fresh.drive(bay);
        fresh.geometry = {{N::ATTR_NAME_RAID, N::ATTR_VALUE_RAID_5}, {N::ATTR_NAME_STRIPE_SIZE_KB, "256"}};
        set(fresh.controller, N::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE_KB, c.max);
        if (c.transformation)
            set(fresh.controller, N::ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB, "0");
        Texts t;
        t.forced = c.forced;
        fresh.run(t, fresh.controller);
        ASSERT_TRUE(fresh.deleteDrive) << c.max;
        EXPECT_EQ(fresh.deleteDrive->runs.size(), c.deleted ? 1u : 0u) << c.max;
        EXPECT_EQ(fresh.printed(), c.deleted ? errorBlock("The logical drive full stripe size exceeds the capabilities "
                                                          "of this controller. The drive will not be created.")
                                             : "")
            << c.max;
    }
}

TEST_F(CreateOp, ALongLabelWarnsAndPassesWhole) {
    Texts t;
    t.label = "ninechars";
    const ArgumentTexts given = createdWith(t);
    ASSERT_FALSE(given.empty());
    EXPECT_EQ(given.back(), (std::pair<std::string, std::string>(N::ATTR_NAME_LOGICAL_DRIVE_NAME, "ninechars")));
    EXPECT_EQ(printed(), "Warning: The logicaldrivelabel specified has been truncated. Use the \"modify "
                         "logicaldrivelabel\" command to modify it.\n");
}

TEST_F(CreateOp, APasswordWithoutUserCreatesAsCryptoOfficer) {
    Texts t;
    t.password = "Secret#1";
    const ArgumentTexts given = createdWith(t);
    ASSERT_GE(given.size(), 2u);
    EXPECT_EQ(given[given.size() - 2], (std::pair<std::string, std::string>(N::ATTR_NAME_ENCRYPTION_PASSWORD, "Secret#1")));
    EXPECT_EQ(given.back().first, N::ATTR_NAME_ENCRYPTION_MYROLE);
    // The command log masks the password.
    EXPECT_TRUE(Core::isSecretAttributeName(N::ATTR_NAME_ENCRYPTION_PASSWORD));
}

TEST_F(CreateOp, AFailedCreationOnAnArrayTargetDeletesNothing) {
    DevicePtr target = device(Types::ARRAY, {{N::ATTR_NAME_ARRAY_NUMBER, "0"}, {N::ATTR_NAME_ARRAY_LABEL, "A"}}, controller);
    RecordingPtr dropTarget = ops(target).offer(N::OPERATION_WRITE_DELETE_ARRAY);
    offerCreate(target);
    createDrive->answer = failure();
    run(Texts(), target);
    EXPECT_EQ(createDrive->runs.size(), 1u);
    EXPECT_TRUE(dropTarget->runs.empty());
    EXPECT_EQ(printed(), kGenericFailure);
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

TEST_F(CreateOp, VolatileKeysWithoutLoginAreRefused) {
    drive("1");
    set(controller, N::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE, N::ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE);
    Texts t;
    t.volatileKeys = "on";
    run(t, controller);
    EXPECT_EQ(createDrive->runs.size(), 1u);
    EXPECT_EQ(printed(),
              errorBlock("Turning on/off volatile encryption keys require that the crypto user be logged in. Please "
                         "login and use the \"modify\" command to set the volatile encryption keys on your newly "
                         "created logical drive. For example \"ld 1 modify volatileencryptionkeys=on\" or \"ld 1 "
                         "modify volatileencryptionkeys=off\"") +
                  CFormatter().format("Warning: Turning on/off volatile encryption keys is not supported in express "
                                      "local encryption mode.", "", 79) + "\n");
}

TEST_F(CreateOp, PlainTextChoices) {
    namespace T = Interface::StorageMod::ArrayController;
    struct Case {
        const char* name;
        const char* text;
        Attributes controller;
        std::string error;  // empty: created, with the entry only when added is set
        bool added;
    } cases[] = {
        {"no, encryption off", "no", {{N::ATTR_NAME_ENCRYPTION_SUPPORTED, "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"}},
         "Encryption not enabled.", false},
        {"yes, encryption off", "yes", {{N::ATTR_NAME_ENCRYPTION_SUPPORTED, "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"}}, "",
         false},
        {"unsupported", "yes", {}, "Encryption not supported.", false},
        {"wrong word", "maybe", {}, "Invalid parameters. plaintextvolume Available options are:\n   no", false},
        {"not allowed in one-button mode", "yes",
         {{N::ATTR_NAME_ENCRYPTION_SUPPORTED, "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"},
          {N::ATTR_NAME_ENCRYPTION_ENABLED, N::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE},
          {N::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED, N::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE},
          {N::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE, N::ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE}},
         "Creating plain text volumes is not allowed on this controller. Controller is in Express Local Encryption.",
         false},
        {"timed out without password", "yes",
         {{N::ATTR_NAME_ENCRYPTION_SUPPORTED, "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"},
          {N::ATTR_NAME_ENCRYPTION_ENABLED, N::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE},
          {N::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED, N::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE},
          {N::ATTR_NAME_ENCRYPTION_LOGIN_STATUS, N::ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT}},
         "You must be logged in to perform this operation.", false},
        {"logged in", "yes",
         {{N::ATTR_NAME_ENCRYPTION_SUPPORTED, "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"},
          {N::ATTR_NAME_ENCRYPTION_ENABLED, N::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE},
          {N::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED, N::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE},
          {N::ATTR_NAME_ENCRYPTION_LOGIN_STATUS, N::ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO}},
         "", true},
    };
    for (const Case& c : cases) {
        Bench fresh;
        for (const auto& attribute : c.controller)
            set(fresh.controller, attribute.first, attribute.second);
        fresh.drive("1");
        Texts t;
        t.plaintext = c.text;
        fresh.run(t, fresh.controller);
        EXPECT_EQ(fresh.printed(), c.error.empty() ? "" : errorBlock(c.error)) << c.name;
        EXPECT_EQ(fresh.createDrive->runs.size(), c.error.empty() ? 1u : 0u) << c.name;
        if (!fresh.createDrive->runs.empty()) {
            EXPECT_EQ(fresh.createDrive->runs[0].front() ==
                          std::make_pair(std::string(N::ATTR_NAME_ENCRYPTION_CREATE_PLAINTEXT_VOLUME),
                                         CMFacade::toConfigMod(N::ATTR_NAME_ENCRYPTION_CREATE_PLAINTEXT_VOLUME, "yes")),
                      c.added)
                << c.name;
        }
    }
}

TEST_F(CreateOp, BypassListingsDependOnTheArraysDrives) {
    drive("1");
    Texts t;
    t.bypass = "?";
    run(t, controller);
    EXPECT_EQ(printed(), "Invalid parameters. ssdiobypass\nThere are no options currently available.\n");
    EXPECT_TRUE(createDrive->runs.empty());
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

// The over-provisioning check on an array target, judged by the array's own
// interface; unanswered questions are a no.
TEST_F(CreateOp, OverProvisioningFollowsTheArrayAndWhatTheCreationOffers) {
    const std::string on = CMFacade::toConfigMod(N::ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED, "on");
    const std::string off = CMFacade::toConfigMod(N::ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED, "off");
    const std::string warning =
        "\n" + CFormatter().format("SSD Over Provisioning Optimization will be performed on the physical drives in "
                                   "this array. This process may take a long time and cause this application to "
                                   "appear unresponsive.", "Warning: ", 79) + "\n";
    const std::string invalid = errorBlock("Invalid parameters. ssdoverprovisioningoptimization\nAvailable options "
                                           "are:\n   on\n   off");
    struct Case {
        const char* name;
        const char* interface;
        bool supported;
        const char* offered;  // the value the creation offers, or none
        const char* text;
        bool forced;
        std::size_t created;
        std::string argument;  // empty: not set
        std::string output;
    } cases[] = {
        {"offered on", N::ATTR_VALUE_INTERFACE_SAS_SSD, true, "on", "on", false, 1, on, warning},
        {"offered off", N::ATTR_VALUE_INTERFACE_SATA_SSD, true, "off", "off", false, 1, off, ""},
        {"offered, controller without it", N::ATTR_VALUE_INTERFACE_SAS_SSD, false, "on", "on", false, 0, "",
         errorBlock("Overprovisioning optimization is not supported on this controller.")},
        {"hard disks", "ATTR_VALUE_INTERFACE_SAS", true, nullptr, "on", false, 0, "",
         errorBlock("Overprovisioning optimization is only supported on solid state drives.")},
        {"not offered, on", N::ATTR_VALUE_INTERFACE_SAS_SSD, true, nullptr, "on", false, 0, "", ""},
        {"not offered, on, forced", N::ATTR_VALUE_INTERFACE_SAS_SSD, true, nullptr, "on", true, 1, "", ""},
        {"not offered, off", N::ATTR_VALUE_INTERFACE_SAS_SSD, true, nullptr, "off", false, 1, off, ""},
        {"wrong word", N::ATTR_VALUE_INTERFACE_SAS_SSD, true, "on", "maybe", false, 0, "", invalid},
        {"no keyword, first drive", N::ATTR_VALUE_INTERFACE_SAS_SSD, true, nullptr, "", false, 1, "", warning},
    };
    for (const Case& c : cases) {
        Bench fresh;
        if (c.supported)
            set(fresh.controller, N::ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_SUPPORTED,
                N::ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_SUPPORTED_TRUE);
        DevicePtr target = device(Types::ARRAY, {{N::ATTR_NAME_ARRAY_NUMBER, "0"}, {N::ATTR_NAME_INTERFACE, c.interface}},
                                  fresh.controller);
        fresh.offerCreate(target);
        if (c.offered) {
            CapabilityPtr optimise = add(fresh.createDrive->getCapabilityPtr(target),
                                         classOf(N::ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED));
            add(optimise, instance(CMFacade::toConfigMod(N::ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED, c.offered)));
        }
        Texts t;
        t.overprovisioning = c.text;
        t.forced = c.forced;
        fresh.run(t, target);
        EXPECT_EQ(fresh.printed(), c.output) << c.name;
        ASSERT_EQ(fresh.createDrive->runs.size(), c.created) << c.name;
        if (c.created) {
            std::string given;
            for (const auto& argument : fresh.createDrive->runs[0])
                if (argument.first == N::ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED)
                    given = argument.second;
            EXPECT_EQ(given, c.argument) << c.name;
        }
        CError::m_nErrorCode = 0;
    }
}

TEST_F(CreateOp, ANewDriveNumberedBelowAnEarlierArraysDrivesRenamesArrayLetters) {
    DevicePtr first = device(Types::ARRAY, {{N::ATTR_NAME_ARRAY_NUMBER, "0"}}, controller);
    device(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_DRIVE_NUMBER, "3"}}, first);
    DevicePtr second = device(Types::ARRAY, {{N::ATTR_NAME_ARRAY_NUMBER, "1"}, {N::ATTR_NAME_ARRAY_LABEL, "B"}}, controller);
    offerCreate(second);
    run(Texts(), second);
    EXPECT_EQ(printed(), "\n" + CFormatter().format("Creation of this logical drive has caused array letters to "
                                                    "become renamed.", "Warning: ", 79) + "\n\n");
}

// The bypass step on an array target: unchanged modes perform nothing, a
// change asks first (unanswered: no) unless forced.
TEST_F(CreateOp, TheBypassStepChangesTheArrayOnlyWhenNeeded) {
    const std::string enabled = CMFacade::toConfigMod(N::ATTR_NAME_ACCELERATION_MODE, "enable");
    struct Case {
        const char* mode;
        const char* text;
        bool forced;
        std::size_t runs;
    } cases[] = {
        {N::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH, "enable", false, 0},
        {N::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT, "disable", false, 0},
        {N::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT, "enable", false, 0},
        {N::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT, "enable", true, 1},
        {N::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT, "default", true, 0},
    };
    for (const Case& c : cases) {
        Bench fresh;
        DevicePtr target = device(Types::ARRAY, {{N::ATTR_NAME_ARRAY_NUMBER, "0"}, {N::ATTR_NAME_ACCELERATION_MODE, c.mode}},
                                  fresh.controller);
        CapabilityPtr tree = capRoot();
        CapabilityPtr mode = add(tree, classOf(N::ATTR_NAME_ACCELERATION_MODE));
        add(mode, instance(enabled, true));
        add(mode, instance(N::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT));
        RecordingPtr accelerate = ops(target).offer(N::OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION, tree);
        fresh.offerCreate(target);
        Texts t;
        t.bypass = c.text;
        t.forced = c.forced;
        fresh.run(t, target);
        EXPECT_EQ(fresh.createDrive->runs.size(), 1u) << c.text;
        ASSERT_EQ(accelerate->runs.size(), c.runs) << c.mode << " " << c.text << " " << fresh.printed();
        if (c.runs) {
            EXPECT_EQ(accelerate->runs[0], (ArgumentTexts{{N::ATTR_NAME_ACCELERATION_MODE, enabled}}));
        }
    }
}

// The caching step hands the new drive to the caching change when the
// array's I/O path allows it, and warns instead when it keeps enable off.
TEST_F(CreateOp, TheCachingStepChangesTheNewDriveWhenThePathAllows) {
    const std::string warning = "Warning: Caching cannot be enabled on this logical drive because the SSD I/O Bypass "
                                "feature is currently enabled on the array. - Ignoring caching=enable\n";
    struct Case {
        const char* mode;
        const char* bypass;
        const char* caching;
        bool offered;
        std::size_t runs;
        std::string output;
    } cases[] = {
        {N::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT, "default", "disable", true, 1, ""},
        {N::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT, "default", "default", true, 1, ""},
        {N::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH, "default", "enable", true, 0, warning},
        {N::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH, "disable", "enable", true, 1, ""},
        {N::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH, "default", "disable", true, 0, ""},
        {N::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT, "default", "enable", false, 0, ""},
    };
    for (const Case& c : cases) {
        Bench fresh;
        DevicePtr target = device(Types::ARRAY, {{N::ATTR_NAME_ARRAY_NUMBER, "0"}, {N::ATTR_NAME_ACCELERATION_MODE, c.mode}},
                                  fresh.controller);
        fresh.offerCreate(target);
        // The capability offers the new drive once it exists.
        CapabilityPtr tree = capRoot();
        CapabilityPtr ids = add(tree, classOf(N::ATTR_NAME_UNIQUE_ID));
        std::string uniqueId;
        const auto create = fresh.createDrive->effect;
        fresh.createDrive->effect = [&fresh, &uniqueId, create, ids](const ArgumentTexts& arguments) {
            create(arguments);
            ops(fresh.logical).offer(N::OPERATION_READ_LOGICAL_DRIVE_INFO);
            uniqueId = fresh.logical->getValueFor(N::ATTR_NAME_UNIQUE_ID);
            add(ids, instance(uniqueId));
        };
        RecordingPtr accelerate;
        if (c.offered)
            accelerate = ops(fresh.controller).offer(N::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR, tree);
        Texts t;
        t.bypass = c.bypass;
        t.caching = c.caching;
        fresh.run(t, target);
        EXPECT_EQ(fresh.createDrive->runs.size(), 1u);
        EXPECT_EQ(fresh.printed(), c.output) << c.mode << " " << c.bypass << " " << c.caching;
        if (!accelerate)
            continue;
        ASSERT_EQ(accelerate->runs.size(), c.runs) << c.mode << " " << c.bypass << " " << c.caching;
        if (c.runs) {
            EXPECT_EQ(accelerate->runs[0], (ArgumentTexts{{N::ATTR_NAME_UNIQUE_ID, uniqueId}}));
        }
    }
}

// "drives=?" lists the drives the create-array operation offers, grouped
// by interface, and creates nothing.
TEST_F(CreateOp, DriveQueryListsTheOfferedDrivesByType) {
    CapabilityPtr tree = capRoot();
    CapabilityPtr groups = add(tree, capRoot());
    CapabilityPtr sas = add(groups, capRoot());
    set(sas, N::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SAS");
    CapabilityPtr ids = add(sas, classOf(N::ATTR_NAME_UNIQUE_ID));
    add(ids, instance("PD-1"));
    createArray = ops(controller).offer(N::OPERATION_WRITE_CREATE_ARRAY, tree);
    drive("1");
    drive("2");
    Texts t;
    t.drives = "?";
    run(t, controller);
    const std::string header = "\n\"drives\" Available options are:\n";
    EXPECT_EQ(printed(), header + "\n" + defaultStringMapper->LoadStr("ATTR_VALUE_INTERFACE_SAS") + "\n   physicaldrive 1I:1:1\n\n");
    EXPECT_TRUE(createArray->runs.empty());
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(CreateOp, nameValuePairKeepsTheFirstTwoPieces) {
    EXPECT_EQ(CCreateOp::nameValuePair("a=b=c", "="), (Common::pair<std::string, std::string>("a", "b")));
    EXPECT_EQ(CCreateOp::nameValuePair("abc", "="), (Common::pair<std::string, std::string>("abc", "")));
    EXPECT_EQ(CCreateOp::nameValuePair("k::v", "::"), (Common::pair<std::string, std::string>("k", "v")));
}

} // namespace
