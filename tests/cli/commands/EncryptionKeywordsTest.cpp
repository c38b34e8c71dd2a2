// The encryption keywords of the modify command on hand-built controllers
// and logical drives with recording operations: which check refuses, in
// which order the device steps run and what they are given. Without a
// console every question is declined, so a change made without "forced"
// shows that nothing was asked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/commands/EncryptionKeywords.h"
#include "cli/commands/StorageCLI.h"
#include "cli/helpers/StorageUTILS.h"
#include "tests/cli/OperationFixtures.h"

namespace {

using namespace OperationFixtures;

// The same names serve twice: as keys under which operations are offered on a device, and as the
// first word of the texts that performed() builds, which the tables spell out in full.
const char kKeyName[] = "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME";
const char kKeyManager[] = "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER";
const char kEnable[] = "OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE";
const char kMixed[] = "OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS";
const char kUnlock[] = "OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES";
const char kOptions[] = "OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS";
const char kErase[] = "OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE";
const char kFwLock[] = "OPERATION_WRITE_SET_ENCRYPTION_FIRMWARE_LOCK";

// Keyword and value pairs in command-line order. run() hands the first keyword to the handler as
// the one being executed, so a list must hold at least one pair, and the tested keyword comes
// first.
typedef std::vector<std::pair<std::string, std::string> > Parameters;

// The fixture keeps one printer, one output buffer and one per-command object for a whole test,
// while table rows build their own devices. Whatever a row could leave behind is therefore reset
// by run() or stepped over by clearOutput().
class EncryptionKeywordsTest : public FacadeTest {
protected:
    // Runs one keyword handler as if a new command had been entered: parameters and targets are
    // rebuilt from scratch, so leftovers of an earlier call in the same test cannot change the
    // outcome. The targets come from the member of that name, which a test has to fill beforehand.
    void run(EncryptionKeywords::Handler handler, const Parameters& parameters, bool forced = false) {
        utils.m_paramList.clear();
        for (const auto& p : parameters)
            utils.m_paramList.push_back(Common::pair<std::string, std::string>(p.first, p.second));
        utils.m_targetList.clear();
        for (const DevicePtr& t : targets)
            utils.m_targetList.push_back(StorageUTILS::Target(t, false));
        // The error code is static and outlives both the handler call and the fixture. Without
        // this reset, a refusal in one row would still read as 1 in the next.
        CError::m_nErrorCode = 0;
        handler(cli, utils, parameters.front().first, forced);
    }
    // The operations performed, in order, each with its arguments.
    std::vector<std::string> performed(const DevicePtr& device, std::initializer_list<const char*> names) {
        // The result is grouped by the order of the names passed in, and within one name by the
        // order of its runs. A caller therefore lists the names in the sequence used by its
        // expected texts.
        std::vector<std::string> runs;
        for (const char* name : names) {
            // The cast gives null when the device has no such operation or one that does not
            // record. Such a name adds nothing, so in the result an operation that is not offered
            // looks the same as one that was never run.
            RecordingOperation* operation = dynamic_cast<RecordingOperation*>(device->getOperation(name).get());
            if (!operation)
                continue;
            for (const ArgumentTexts& arguments : operation->runs) {
                // One run becomes one line of text, the name followed by " attribute=value" for
                // each argument. An argument with an empty value stays visible, as in
                // "ATTR_NAME_KEK_NAME=" at the end of the key manager run in the query row.
                std::string text = name;
                for (const auto& a : arguments)
                    text += " " + a.first + "=" + a.second;
                runs.push_back(text);
            }
        }
        return runs;
    }

    // What was printed since the last clearOutput.
    std::string printed() { return out.buffer()->substr(m_mark); }
    // The buffer itself is not emptied; only the mark moves to its end. If 120 characters have
    // been printed so far, the next printed() starts at position 120.
    void clearOutput() { m_mark = out.buffer()->size(); }
    // A part of what was printed; "" for nothing at all.
    void expectPrinted(const std::string& part) {
        // The empty text needs its own branch, because find("") succeeds on any output. Here it
        // demands complete silence, while a text that is not empty may sit anywhere in the output.
        if (part.empty())
            EXPECT_EQ(printed(), "");
        else
            EXPECT_NE(printed().find(part), std::string::npos) << printed();
    }

    // Declared before cli, which receives its address. Members are built in declaration order and
    // destroyed in reverse, so the engine does not outlive the object it points to.
    StorageUTILS utils{printer, false};
    StorageCLI cli{printer, &utils};
    std::vector<DevicePtr> targets;
    std::size_t m_mark = 0;
};

// A capability offering the values of one argument.
CapabilityPtr options(const char* attribute, std::initializer_list<const char*> values) {
    // Builds the three levels used for an offer: a root, one class node for the attribute, and
    // below it one instance per value in the order given.
    CapabilityPtr tree = capRoot();
    CapabilityPtr node = add(tree, classOf(attribute));
    for (const char* value : values)
        add(node, instance(value));
    return tree;
}

// A set-up controller, logged in as the crypto officer, encryption off.
DevicePtr encryptingController(const Attributes& more = {}) {
    // These defaults pass the checks for support, setup and login. A test passes in "more" just
    // what differs: a known name replaces the default, a new name is added, and an empty value
    // takes the attribute away.
    Attributes attributes = {{"ATTR_NAME_CONTROLLER_NAME", "Test Controller"},
                             {"ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"},
                             {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"},
                             {"ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED", "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE"},
                             {"ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET",
                              "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE"},
                             {"ATTR_NAME_ENCRYPTION_LOGIN_STATUS", "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO"},
                             {"ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_MODE", "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_LOCAL_MODE_TRUE"}};
    // When a name occurs more than once in "more", the last entry wins, because each pass
    // overwrites what the pass before left. Tests rely on this when they put
    // ENCRYPTION_ENABLED_TRUE first and append a row that may say FALSE.
    for (const auto& a : more) {
        bool replaced = false;
        for (auto& present : attributes)
            if (std::string(present.first) == a.first) {
                present.second = a.second;
                replaced = true;
            }
        if (!replaced)
            attributes.push_back(a);
    }
    // An empty value means that the controller does not have the attribute at all. The row "not
    // logged in" passes "" for the login status, which first replaces the CRYPTO default and is
    // then dropped here.
    Attributes kept;
    for (const auto& a : attributes)
        if (!a.second.empty())
            kept.push_back(a);
    // Below a root, so that its drives find it as their controller.
    DevicePtr controller = device(Types::CONTROLLER, kept, root());
    // These are offered without a capability tree, so they carry no bounds or value lists. A test
    // that needs bounds offers the same operation again with a tree of its own.
    for (const char* name : {kKeyName, kKeyManager, kEnable, kMixed, kUnlock})
        ops(controller).offer(name);
    // Both lock actions are offered whatever the current lock state is, so the "already locked"
    // and "already unlocked" answers have to come from the controller's attribute and not from the
    // offer.
    ops(controller).offer(kFwLock, options("ATTR_NAME_ENCRYPTION_FWLOCK_ACTION", {"ATTR_VALUE_ENCRYPTION_FWLOCK_ACTION_LOCK",
                                                                                 "ATTR_VALUE_ENCRYPTION_FWLOCK_ACTION_UNLOCK"}));
    ops(controller).offer("OPERATION_WRITE_SET_ENCRYPTION_CONTROLLER_PASSWORD_SKIP",
                          options("ATTR_NAME_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED",
                                  {"ATTR_VALUE_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED_TRUE",
                                   "ATTR_VALUE_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED_FALSE"}));
    return controller;
}

// ---- "encryption" -------------------------------------------------------

struct EncryptionCase {
    const char* name;
    // Passed to encryptingController() as its changes, so an empty list means the default
    // controller: encryption supported and set up, crypto officer logged in, encryption off.
    Attributes state;
    Parameters parameters;
    // With false, a question that comes up counts as declined, since there is no console. The two
    // rows that switch encryption off with two encrypted drives differ in this flag alone: one
    // runs nothing, the other runs the enable step with FALSE.
    bool forced;
    const char* out;   // a part of what is printed; "" for nothing at all
    // The exact texts expected from performed(), with arguments. An empty list means that no
    // device step may have run, whether the command was refused, declined or had nothing to
    // change.
    std::vector<std::string> runs;
};

// Each row changes the default controller as little as it can, so that the check it names is the
// one that answers. With both "eula" and "accept" given, for example, "eula" is used up as the
// consent and "accept" remains, which refuses the command before any step runs.
const EncryptionCase kEncryptionCases[] = {
    {"on with consent", {}, {{"encryption", "on"}, {"eula", "yes"}}, false, "",
     {"OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE ATTR_NAME_ENCRYPTION_ENABLED=ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}},
    {"accept in place of eula", {}, {{"encryption", "on"}, {"accept", "yes"}}, false, "",
     {"OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE ATTR_NAME_ENCRYPTION_ENABLED=ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}},
    {"both consents: accept left over", {}, {{"encryption", "on"}, {"eula", "yes"}, {"accept", "yes"}}, false, "accept", {}},
    {"already on", {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}},
     {{"encryption", "on"}, {"eula", "yes"}}, false, "", {}},
    {"no consent", {}, {{"encryption", "on"}}, false,
     "Error: Invalid parameters. eula\n       Available options are:", {}},
    {"no value", {}, {{"encryption", ""}}, false, "Invalid parameters. encryption", {}},
    {"one-button, no value: silent", {{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}},
     {{"encryption", ""}}, false, "", {}},
    {"one-button with a value", {{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}},
     {{"encryption", "off"}}, false, "Controller is in Express Local Encryption.", {}},
    {"not supported", {{"ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_FALSE"}},
     {{"encryption", "off"}}, false, "Encryption not supported.", {}},
    {"not set up", {{"ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE"}},
     {{"encryption", "on"}, {"eula", "yes"}}, false, "\"enableencryption\" command.", {}},
    {"off with consent", {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}},
     {{"encryption", "off"}, {"eula", "yes"}}, true, "Invalid parameters. certificate", {}},
    // A query lists and goes on: the key manager and mixed-volume values
    // beside it are still applied, the enable step does nothing.
    {"query still applies the other settings", {}, {{"encryption", "?"}, {"mixedvolumes", "on"}, {"localkeymanagermode", "on"}},
     false, "\nAvailable options are:\n   off\n",
     {"OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED="
      "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE ATTR_NAME_KEK_NAME=",
      "OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED="
      "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE"}},
    {"mixed query", {}, {{"encryption", "on"}, {"eula", "yes"}, {"mixedvolumes", "?"}}, false,
     "Available options are:\n   on\n   off\n", {}},
    {"key manager offered list", {}, {{"encryption", "on"}, {"eula", "yes"}, {"localkeymanagermode", "?"}}, false,
     "Invalid parameters. localkeymanagermode", {}},
    {"mode without master key", {}, {{"encryption", "on"}, {"eula", "yes"}, {"localkeymanagermode", "on"}}, false,
     "Invalid parameters. masterkey", {}},
    {"non-ascii master key", {}, {{"encryption", "on"}, {"eula", "yes"}, {"masterkey", "K\xc3\xa9y"}}, false,
     "must only contain ASCII characters.", {}},
    {"off with encrypted drives, declined", {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
                                             {"ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT", "2"}},
     {{"encryption", "off"}}, false, "", {}},
    {"off forced", {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
                    {"ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT", "2"}},
     {{"encryption", "off"}}, true, "",
     {"OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE ATTR_NAME_ENCRYPTION_ENABLED=ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"}},
    // Steps in their order: key manager, enable, mixed volumes.
    {"three steps in order", {},
     {{"encryption", "on"}, {"eula", "yes"}, {"localkeymanagermode", "off"}, {"masterkey", "RemoteKey7"}, {"mixedvolumes", "on"}},
     false, "",
     {"OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED="
      "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE ATTR_NAME_KEK_NAME=RemoteKey7",
      "OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE ATTR_NAME_ENCRYPTION_ENABLED=ATTR_VALUE_ENCRYPTION_ENABLED_TRUE",
      "OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED="
      "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE"}},
};

TEST_F(EncryptionKeywordsTest, EncryptionChecksInOrderThenStepsInOrder) {
    for (const EncryptionCase& c : kEncryptionCases) {
        SCOPED_TRACE(c.name);
        clearOutput();
        // A new controller for each row also brings new recording operations, so the runs compared
        // below belong to this row alone.
        const DevicePtr controller = encryptingController(c.state);
        targets = {controller};
        run(EncryptionKeywords::encryption, c.parameters, c.forced);
        expectPrinted(c.out);
        // The names stand in the order in which the rows write their expected runs. The key name
        // operation is in the list although no row expects it, so that an unexpected run of it
        // would make the comparison fail.
        EXPECT_EQ(performed(controller, {kKeyName, kKeyManager, kEnable, kMixed}), c.runs);
    }
}

// The master key bounds come from the key name capability, or from the
// children of the key manager mode's option.
TEST_F(EncryptionKeywordsTest, MasterKeyBoundsFromEitherCapability) {
    // First source of the bounds: minimum 4 and maximum 8 on the key name operation. The key "K1"
    // has 2 characters, so the message names the minimum 4 and neither the key name nor the enable
    // step runs.
    CapabilityPtr nameTree = capRoot();
    CapabilityPtr kek = add(nameTree, classOf("ATTR_NAME_KEK_NAME"));
    set(kek, Caps::ATTR_NAME_MINIMUM_VALUE, "4");
    set(kek, Caps::ATTR_NAME_MAXIMUM_VALUE, "8");
    DevicePtr controller = encryptingController();
    // The controller already has this operation without a tree. Offering it again puts the one
    // with the bounds in its place, so this has to come after encryptingController().
    ops(controller).offer(kKeyName, nameTree);
    targets = {controller};
    run(EncryptionKeywords::encryption, {{"encryption", "on"}, {"eula", "yes"}, {"masterkey", "K1"}});
    EXPECT_NE(printed().find("the minimum number of chars: 4"), std::string::npos) << printed();
    EXPECT_TRUE(performed(controller, {kKeyName, kEnable}).empty());

    clearOutput();
    // Second source: the bounds hang below the mode value FALSE, which is what
    // "localkeymanagermode off" selects. "TooLongKey" has 10 characters against a maximum of 6, so
    // the key manager step is refused and the enable step behind it does not run either.
    CapabilityPtr managerTree = capRoot();
    CapabilityPtr modes = add(managerTree, classOf("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED"));
    CapabilityPtr remote = add(modes, instance("ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE"));
    CapabilityPtr bound = add(remote, classOf("ATTR_NAME_KEK_NAME"));
    set(bound, Caps::ATTR_NAME_MINIMUM_VALUE, "1");
    set(bound, Caps::ATTR_NAME_MAXIMUM_VALUE, "6");
    // A fresh controller drops the key name tree of the first half. Otherwise the bounds 4 and 8
    // would still be around, and the message could not show which source was used.
    controller = encryptingController();
    ops(controller).offer(kKeyManager, managerTree);
    targets = {controller};
    run(EncryptionKeywords::encryption,
        {{"encryption", "on"}, {"eula", "yes"}, {"localkeymanagermode", "off"}, {"masterkey", "TooLongKey"}});
    EXPECT_NE(printed().find("the maximum number of chars: 6"), std::string::npos) << printed();
    EXPECT_TRUE(performed(controller, {kKeyManager, kEnable}).empty());
}

// ---- controller passwords -------------------------------------------------

TEST_F(EncryptionKeywordsTest, FailedUnlockPrintsTheAttemptsReadAfterwards) {
    CapabilityPtr tree = capRoot();
    CapabilityPtr node = add(tree, classOf("ATTR_NAME_ENCRYPTION_BOOT_PASSWORD"));
    set(node, Caps::ATTR_NAME_MINIMUM_VALUE, "8");
    set(node, Caps::ATTR_NAME_MAXIMUM_VALUE, "32");
    // The count starts at 3 and the effect below lowers it to 2 during the attempt. The expected
    // message says 2, which the command can only print if it reads the attribute after the
    // operation has run.
    DevicePtr controller = encryptingController({{"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS", "3"}});
    RecordingPtr unlock = ops(controller).offer(kUnlock, tree);
    // The recorder still notes the run when it is told to fail, so the test can count attempts as
    // well as look at the message.
    unlock->answer = failure();
    unlock->effect = [&](const ArgumentTexts&) { set(controller, "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS", "2"); };
    targets = {controller};
    // The password has 12 characters and lies within 8 to 32, so the failure comes from the
    // operation and not from the bounds. The extra parameter "ignored" shows that this keyword
    // does not refuse what it does not know.
    run(EncryptionKeywords::unlockVolumes, {{"unlockvolumes", ""}, {"ctrlpassword", "Wrong-Pass-1"}, {"ignored", "x"}});
    EXPECT_NE(printed().find("Unlocking of the volumes failed."), std::string::npos) << printed();
    EXPECT_NE(printed().find("You have 2 unlock attempt(s) remaining\n"), std::string::npos) << printed();
    // The controller is read again exactly once after the failed attempt.
    EXPECT_EQ(ops(controller).reenumerations, 1);

    // Out of bounds: the bound message replaces the failure text, the
    // unlock is still tried.
    clearOutput();
    // Without "ctrlpassword" the password is empty, and 0 characters are below the minimum of 8.
    // The run count rises from 1 to 2 all the same.
    run(EncryptionKeywords::unlockVolumes, {{"unlockvolumes", ""}});
    EXPECT_NE(printed().find("the minimum number of chars: 8"), std::string::npos) << printed();
    EXPECT_EQ(printed().find("Unlocking of the volumes failed."), std::string::npos) << printed();
    EXPECT_EQ(unlock->runs.size(), 2u);

    clearOutput();
    // The target is now a logical drive below the same controller. The command does not climb to
    // the parent: it refuses the target, and the count of unlock runs stays at 2.
    targets = {device(Types::LOGICAL_DRIVE, {}, controller)};
    run(EncryptionKeywords::unlockVolumes, {{"unlockvolumes", ""}, {"ctrlpassword", "Right-Pass-1"}});
    EXPECT_NE(printed().find("The specified target must be a controller."), std::string::npos);
    EXPECT_EQ(unlock->runs.size(), 2u);
}

TEST_F(EncryptionKeywordsTest, KeyManagerAuthenticationChecks) {
    // The refusing rows each change one thing against the first row, either an attribute or the
    // value. The query prints the options without running the operation.
    const struct {
        const char* name;
        Attributes state;
        const char* value;
        const char* out;
        size_t runs;
    } cases[] = {
        {"on", {}, "on", "", 1},
        {"not enabled", {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"}}, "on",
         "\"enableencryption\" command.", 0},
        {"user role", {{"ATTR_NAME_ENCRYPTION_LOGIN_STATUS", "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER"}}, "on",
         "requires the crypto user to login.", 0},
        {"no value", {}, "", "Invalid parameters. keymanagerauthentication\n", 0},
        {"query", {}, "?", "Available options are:", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearOutput();
        // Encryption is switched on first and the row's own state is appended, so that the row
        // "not enabled" can switch it off again: encryptingController() lets the later entry win.
        Attributes state = {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}};
        state.insert(state.end(), c.state.begin(), c.state.end());
        DevicePtr controller = encryptingController(state);
        // The plain pointer stays usable because the controller, held for the rest of the row,
        // keeps the operation. The cast finds a recording operation since encryptingController()
        // offers one under this name.
        RecordingOperation* skip = dynamic_cast<RecordingOperation*>(
            controller->getOperation("OPERATION_WRITE_SET_ENCRYPTION_CONTROLLER_PASSWORD_SKIP").get());
        targets = {controller};
        run(EncryptionKeywords::keyManagerAuthentication, {{"keymanagerauthentication", c.value}});
        expectPrinted(c.out);
        EXPECT_EQ(skip->runs.size(), c.runs);
    }
}

// ---- firmware lock ------------------------------------------------------

TEST_F(EncryptionKeywordsTest, FirmwareLockGuardsAndStates) {
    // The error code separates refusals from notices. A firmware that already has the wanted
    // state, or a declined question, leaves 0, while a missing login, one-button mode or disabled
    // encryption sets 1.
    const struct {
        const char* name;
        Attributes state;
        const char* value;
        bool forced;
        const char* out;
        size_t runs;
        int errorCode;
    } cases[] = {
        {"lock forced", {{"ATTR_NAME_ENCRYPTION_FW_LOCKED", "ATTR_VALUE_ENCRYPTION_FW_LOCKED_FALSE"}}, "on", true, "", 1, 0},
        {"lock asked, declined", {{"ATTR_NAME_ENCRYPTION_FW_LOCKED", "ATTR_VALUE_ENCRYPTION_FW_LOCKED_FALSE"}}, "on", false,
         "", 0, 0},
        {"already locked", {{"ATTR_NAME_ENCRYPTION_FW_LOCKED", "ATTR_VALUE_ENCRYPTION_FW_LOCKED_TRUE"}}, "on", true,
         "The firmware is already locked.\n", 0, 0},
        {"already unlocked", {{"ATTR_NAME_ENCRYPTION_FW_LOCKED", "ATTR_VALUE_ENCRYPTION_FW_LOCKED_FALSE"}}, "off", true,
         "The firmware is already unlocked.\n", 0, 0},
        {"not logged in", {{"ATTR_NAME_ENCRYPTION_LOGIN_STATUS", ""}}, "on", true, "Not logged in", 0, 1},
        {"one-button counts as logged in",
         {{"ATTR_NAME_ENCRYPTION_LOGIN_STATUS", ""},
          {"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}},
         "on", true, "controller is in Express Local", 0, 1},
        {"not enabled", {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"}}, "on", true,
         "Encryption not enabled.", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearOutput();
        // The rows are about the lock, so encryption is on unless a row appends FALSE. The two
        // rows with an empty login status remove that attribute; with one-button mode added, the
        // answer changes from "Not logged in" to the Express Local message.
        Attributes state = {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}};
        state.insert(state.end(), c.state.begin(), c.state.end());
        DevicePtr controller = encryptingController(state);
        targets = {controller};
        run(EncryptionKeywords::firmwareLock, {{"fwlock", c.value}}, c.forced);
        expectPrinted(c.out);
        EXPECT_EQ(performed(controller, {kFwLock}).size(), c.runs);
        // run() has set the code to 0 just before the handler, so a 1 here was set by this row.
        EXPECT_EQ(CError::m_nErrorCode, c.errorCode);
    }
}

// ---- logical drives -----------------------------------------------------

DevicePtr encryptedDrive(const DevicePtr& controller, const Attributes& more = {}) {
    // By default the drive is encrypted and its keys are not volatile, which is why switching
    // volatile keys "off" answers that they are already disabled.
    Attributes attributes = {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"},
                             {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                              "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_FALSE"}};
    // Unlike in encryptingController(), the changes are only appended and nothing is merged. The
    // plaintext row therefore gives the same attribute twice, ON and then OFF, and needs the later
    // one to count.
    attributes.insert(attributes.end(), more.begin(), more.end());
    DevicePtr drive = device(Types::LOGICAL_DRIVE, attributes, controller);
    ops(drive).offer(kOptions);
    ops(drive).offer(kErase);
    return drive;
}

TEST_F(EncryptionKeywordsTest, VolatileKeysGuardChain) {
    // The controller's and the drive's state are separate columns because the guards look at both:
    // role and one-button mode on the controller, encryption and volatile state on the drive.
    const struct {
        const char* name;
        Attributes controllerState;
        Attributes driveState;
        const char* value;
        bool forced;
        const char* out;
        size_t runs;
    } cases[] = {
        {"on forced", {}, {}, "on", true, "", 1},
        {"on asked, declined", {}, {}, "on", false, "", 0},
        {"no value: silent", {}, {}, "", true, "", 0},
        {"off while off", {}, {}, "off", true, "Volatile encryption keys are already disabled.", 0},
        {"plaintext", {}, {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF"}}, "on", true,
         "Not valid on plaintext volume.", 0},
        {"user role", {{"ATTR_NAME_ENCRYPTION_LOGIN_STATUS", "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER"}}, {}, "on", true,
         "This option/operation requires the crypto user to login.", 0},
        {"one-button", {{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}}, {}, "on",
         true, "controller is in Express Local", 0},
        {"invalid value", {}, {}, "maybe", true, "Invalid parameters. volatileencryptionkeys\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearOutput();
        Attributes state = {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}};
        state.insert(state.end(), c.controllerState.begin(), c.controllerState.end());
        DevicePtr controller = encryptingController(state);
        DevicePtr drive = encryptedDrive(controller, c.driveState);
        // A second drive without the row's changes, also a target. It must stay untouched even in
        // the row where the first one is changed, which pins down that the keyword acts on the
        // first target alone.
        DevicePtr second = encryptedDrive(controller);
        targets = {drive, second};
        run(EncryptionKeywords::volatileKeys, {{"volatileencryptionkeys", c.value}}, c.forced);
        expectPrinted(c.out);
        EXPECT_EQ(performed(drive, {kOptions}).size(), c.runs);
        EXPECT_TRUE(performed(second, {kOptions}).empty());
    }
}

TEST_F(EncryptionKeywordsTest, VolatileKeyActionRefusesWhileAnotherRuns) {
    DevicePtr controller = encryptingController();
    // The running backup is an attribute of the drive, and the action operation is not offered at
    // this point. The refusal names the state in words, "Backup In Progress".
    DevicePtr drive = encryptedDrive(controller, {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS",
                                                  "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_BACKUP_IN_PROGRESS"}});
    targets = {drive};
    run(EncryptionKeywords::volatileKeyAction, {{"volatileencryptionkeyaction", "backup"}});
    EXPECT_NE(printed().find("Backup In Progress"), std::string::npos) << printed();

    clearOutput();
    // The backup status is still set on the drive. Once the operation is offered, the same keyword
    // runs it, so the attribute alone does not block the action.
    RecordingPtr action = ops(drive).offer("OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION");
    run(EncryptionKeywords::volatileKeyAction, {{"volatileencryptionkeyaction", "default"}});
    // An ASSERT, because the next line indexes into the runs and must not be reached when there
    // are none. It then reads the value of the first argument: the word "default" is sent as the
    // RESTORE action.
    ASSERT_EQ(action->runs.size(), 1u);
    EXPECT_EQ(action->runs[0][0].second, "ATTR_VALUE_VOLATILE_KEY_ACTION_RESTORE");
}

// The calls build on each other: the run counts of both drives are carried through the test. They
// stay at 0 through the bad value and the declined question, go to 1 with the forced call, and
// must still be 1 after the refusal in one-button mode.
TEST_F(EncryptionKeywordsTest, InstantSecureEraseChecks) {
    DevicePtr controller = encryptingController();
    DevicePtr first = encryptedDrive(controller);
    DevicePtr second = encryptedDrive(controller);
    targets = {first, second};
    // Even "forced" does not get a value past this check; the keyword has to stand alone.
    run(EncryptionKeywords::instantSecureErase, {{"instantsecureerase", "now"}}, true);
    EXPECT_NE(printed().find("instantsecureerase does not take any values."), std::string::npos) << printed();
    run(EncryptionKeywords::instantSecureErase, {{"instantsecureerase", ""}}, false);   // declined
    EXPECT_TRUE(performed(first, {kErase}).empty());
    run(EncryptionKeywords::instantSecureErase, {{"instantsecureerase", ""}}, true);
    EXPECT_EQ(performed(first, {kErase}).size(), 1u);
    // Both targets are erased by one command, whereas the volatile key keyword changes just the
    // first target.
    EXPECT_EQ(performed(second, {kErase}).size(), 1u);

    clearOutput();
    set(controller, "ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE");
    run(EncryptionKeywords::instantSecureErase, {{"instantsecureerase", ""}}, true);
    EXPECT_NE(printed().find("instant secure erase is not supported in express local"), std::string::npos) << printed();
    EXPECT_EQ(performed(first, {kErase}).size(), 1u);
}

} // namespace
