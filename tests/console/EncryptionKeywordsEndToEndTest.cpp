// The encryption keywords of "modify" through vekcli-sim: encryption turned
// on, the firmware locked, the volumes unlocked with the controller
// password (a wrong one costs an attempt), volatile keys and instant secure
// erase on an encrypted logical drive, each seen by a new run. Queries,
// declined questions and refusals leave the state file as it was, and no
// typed secret shows in the output, the debug log or the state file.

#include "tests/console/ConsoleFixture.h"

namespace {

using VEKTEST::Console;
using VEKTEST::Options;
using VEKTEST::Outcome;

// The trailing slash matters: on() appends a bare scenario file name to this path.
const std::string kData = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/";
const char kOfficer[] = "Quill#Fern204";
const char kVolumesOfficer[] = "Keeper#Vault42";
const char kWrongUnlock[] = "Wrong-Stone-1999";
const char kRightUnlock[] = "Lock-Stone-2024";

// Base of the tests below. A test makes several calls of on() with the same scenario name, and the
// later calls see what the earlier ones changed, so the order of the runs inside a test is part of
// what it checks.
class EncryptionKeywords : public Console {
protected:
    // One run on the scenario; no secret of the test shows in its output or
    // in the state it leaves.
    Outcome on(const std::string& scenario, const std::vector<std::string>& args, const std::string& input = "") {
        Options options;
        options.scenario = kData + scenario;
        options.input = input;
        const Outcome outcome = run(args, options);
        // Both places are searched after every run, so a test needs no secrecy checks of its own.
        // The search is for a substring, which also finds a secret embedded in a longer text.
        // EXPECT rather than ASSERT lets the caller still receive the outcome.
        for (const char* secret : {kOfficer, kVolumesOfficer, kWrongUnlock, kRightUnlock}) {
            EXPECT_EQ(outcome.out.find(secret), std::string::npos) << outcome.out;
            EXPECT_EQ(savedState().find(secret), std::string::npos) << secret;
        }
        return outcome;
    }
    // A plain substring search. Callers pin a value by including the line feed: "   Encryption:
    // Enabled\n" matches only where nothing follows the value on its line.
    static bool holds(const Outcome& outcome, const std::string& text) {
        return outcome.out.find(text) != std::string::npos;
    }
};

TEST_F(EncryptionKeywords, EncryptionTurnedOnWithConsentAndLogin) {
    // With -debuglog the operation names are part of the output, which lets the test see that the
    // enabling operation was performed. It also puts the debug log under the secret search in
    // on().
    const Outcome changed = on("encryption-keywords.json", {"-debuglog", "ctrl", "slot=0", "modify", "encryption=on",
                                                            "eula=yes", "user=crypto",
                                                            std::string("password=") + kOfficer});
    EXPECT_EQ(changed.exitCode, 0) << changed.out;
    EXPECT_TRUE(holds(changed, "OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE")) << changed.out;
    // Reading the state back takes no login, so this run passes no credentials.
    const Outcome shown = on("encryption-keywords.json", {"ctrl", "slot=0", "show", "detail"});
    EXPECT_TRUE(holds(shown, "   Encryption: Enabled\n")) << shown.out;
}

// A "?" on one keyword does not turn the whole command into a query: the options are listed, and
// the other setting on the same line is still written.
TEST_F(EncryptionKeywords, AQueryOfTheEncryptionStateStillAppliesTheMixedVolumeSetting) {
    const std::string login = std::string("password=") + kOfficer;
    on("encryption-keywords.json", {"ctrl", "slot=0", "modify", "encryption=on", "eula=yes", "user=crypto", login});
    // ASSERT, because the "Allow" expected further down proves a change only if the setting starts
    // as "Disallow".
    ASSERT_TRUE(holds(on("encryption-keywords.json", {"ctrl", "slot=0", "show", "detail"}),
                      "   Encryption Allow Plaintext Volumes: Disallow\n"));
    const Outcome queried = on("encryption-keywords.json",
                               {"ctrl", "slot=0", "modify", "encryption=?", "mixedvolumes=on", "user=crypto", login});
    // Encryption is already on at this point, and "off" is the only value offered. The output
    // holds nothing about the mixed volume setting, which is why another run has to look for it.
    EXPECT_EQ(queried.out, "\nAvailable options are:\n   off\n");
    EXPECT_EQ(queried.exitCode, 0);
    const Outcome shown = on("encryption-keywords.json", {"ctrl", "slot=0", "show", "detail"});
    EXPECT_TRUE(holds(shown, "   Encryption Allow Plaintext Volumes: Allow\n")) << shown.out;
    // The queried keyword itself must not have changed anything.
    EXPECT_TRUE(holds(shown, "   Encryption: Enabled\n")) << shown.out;
}

TEST_F(EncryptionKeywords, QueriesAndRefusalsLeaveTheStateAsItWas) {
    const std::string login = std::string("password=") + kOfficer;
    // The first run saves the state as the scenario gives it; the others
    // leave it byte for byte.
    std::string before;
    // Each case fails for a different reason: the licence consent is missing, a keyword is
    // unknown, or the firmware lock is asked for before encryption is enabled. The last one shows
    // that "forced" does not get past that condition. The part is a fragment of the expected
    // message, not the whole output.
    const struct {
        std::vector<std::string> args;
        const char* part;
    } cases[] = {
        {{"ctrl", "slot=0", "modify", "encryption=on", "user=crypto", login}, "Invalid parameters. eula"},
        {{"ctrl", "slot=0", "modify", "encryption=on", "eula=yes", "colour=blue", "user=crypto", login}, "colour"},
        {{"ctrl", "slot=0", "modify", "fwlock=on", "forced", "user=crypto", login}, "Encryption not enabled."},
    };
    for (const auto& c : cases) {
        // The "n" stands ready for any question, so a case that did ask one would be declined
        // rather than carried out.
        const Outcome outcome = on("encryption-keywords.json", c.args, "n\n");
        EXPECT_TRUE(holds(outcome, c.part)) << outcome.out;
        // Filled in the first pass, whose comparison below is therefore with itself. What holds
        // that first case to the scenario's state is the check of the mode, which also fails on an
        // empty state.
        if (before.empty())
            before = savedState();
        EXPECT_EQ(savedState(), before) << outcome.out;
        EXPECT_NE(before.find("\"mode\": 2,"), std::string::npos) << before;
    }
}

TEST_F(EncryptionKeywords, FirmwareLockedThenSeenLocked) {
    const std::string login = std::string("password=") + kOfficer;
    // The value "lock" does not lock the firmware, even with "forced": the saved state still says
    // false. The same run supplies the state that the declined attempt is compared with.
    on("encryption-master-key.json", {"ctrl", "slot=0", "modify", "fwlock=lock", "forced", "user=crypto", login});
    const std::string before = savedState();
    EXPECT_NE(before.find("\"firmwareLocked\": false,"), std::string::npos) << before;
    // Without "forced" the command asks first. Answering "n" counts as a normal end, so the exit
    // code is 0 although nothing was locked.
    const Outcome declined =
        on("encryption-master-key.json", {"ctrl", "slot=0", "modify", "fwlock=on", "user=crypto", login}, "n\n");
    EXPECT_EQ(declined.exitCode, 0) << declined.out;
    EXPECT_EQ(savedState(), before);
    const Outcome locked =
        on("encryption-master-key.json", {"ctrl", "slot=0", "modify", "fwlock=on", "forced", "user=crypto", login});
    EXPECT_EQ(locked.out, "");
    EXPECT_EQ(locked.exitCode, 0);
    const Outcome shown = on("encryption-master-key.json", {"ctrl", "slot=0", "show", "detail"});
    EXPECT_TRUE(holds(shown, "   Encryption FW Locked for Update: Locked\n")) << shown.out;
    // Locking twice is not an error: the second run only says so and still exits with 0.
    const Outcome again =
        on("encryption-master-key.json", {"ctrl", "slot=0", "modify", "fwlock=on", "forced", "user=crypto", login});
    EXPECT_EQ(again.out, "The firmware is already locked.\n");
    EXPECT_EQ(again.exitCode, 0);
}

// The wrong password has to come first, while the volumes are still locked. The right one is then
// given in a new run and must still be accepted after the failed attempt.
TEST_F(EncryptionKeywords, WrongUnlockCostsAnAttemptThenTheRightOneUnlocks) {
    // No "user=" login is given here; the controller password alone authorises the unlocking.
    const Outcome wrong = on("boot-password-locked.json",
                             {"-debuglog", "ctrl", "slot=0", "modify", "unlockvolumes", std::string("ctrlpassword=") + kWrongUnlock});
    EXPECT_TRUE(holds(wrong, "Unlocking of the volumes failed.")) << wrong.out;
    EXPECT_TRUE(holds(wrong, "You have 2 unlock attempt(s) remaining\n")) << wrong.out;
    EXPECT_EQ(wrong.exitCode, 1);
    const Outcome right = on("boot-password-locked.json",
                             {"ctrl", "slot=0", "modify", "unlockvolumes", std::string("ctrlpassword=") + kRightUnlock});
    EXPECT_EQ(right.out, "");
    EXPECT_EQ(right.exitCode, 0);
    const Outcome shown = on("boot-password-locked.json", {"ctrl", "slot=0", "show", "detail"});
    // Only the absence of the locked line is checked, not what the output says in its place.
    EXPECT_FALSE(holds(shown, "   Encryption Controller Locked: Locked\n")) << shown.out;
}

TEST_F(EncryptionKeywords, VolatileKeysTurnedOnAndSeen) {
    const std::string login = std::string("password=") + kVolumesOfficer;
    const Outcome volatileOn = on("encryption-volumes.json", {"-debuglog", "ctrl", "slot=0", "ld", "3", "modify",
                                                              "volatileencryptionkeys=on", "forced", "user=crypto", login});
    EXPECT_EQ(volatileOn.exitCode, 0) << volatileOn.out;
    // The operation name comes from the debug log and shows that the option was sent; the next run
    // shows that it was kept.
    EXPECT_TRUE(holds(volatileOn, "OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS")) << volatileOn.out;
    const Outcome shown = on("encryption-volumes.json", {"ctrl", "slot=0", "ld", "3", "show"});
    EXPECT_TRUE(holds(shown, "   Encryption Data Keys Volatile: True\n")) << shown.out;
    // Logical drive 1 is a plaintext volume, so it has no encrypted data for the option to apply
    // to. "forced" skips questions, not this refusal.
    const Outcome plain = on("encryption-volumes.json", {"ctrl", "slot=0", "ld", "1", "modify",
                                                         "volatileencryptionkeys=on", "forced", "user=crypto", login});
    EXPECT_EQ(plain.out, "\nError: Not valid on plaintext volume.\n\n");
    EXPECT_EQ(plain.exitCode, 1);
}

TEST_F(EncryptionKeywords, InstantSecureEraseAfterTheQuestion) {
    const std::string login = std::string("password=") + kVolumesOfficer;
    // This run leaves a saved state for the comparisons below; its own output is not checked.
    on("encryption-volumes.json", {"ctrl", "slot=0", "ld", "3", "modify", "instantsecureerase=now", "user=crypto", login});
    const std::string before = savedState();
    // The keyword without a value and without "forced" leads to the question, and "n" must leave
    // the state exactly as saved above.
    const Outcome declined = on("encryption-volumes.json", {"ctrl", "slot=0", "ld", "3", "modify", "instantsecureerase",
                                                            "user=crypto", login}, "n\n");
    EXPECT_EQ(savedState(), before) << declined.out;
    const Outcome erased = on("encryption-volumes.json", {"-debuglog", "ctrl", "slot=0", "ld", "3", "modify",
                                                          "instantsecureerase", "forced", "user=crypto", login});
    EXPECT_EQ(erased.exitCode, 0) << erased.out;
    EXPECT_TRUE(holds(erased, "OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE")) << erased.out;
    // Counterpart of the declined run: the same keyword with "forced" must alter the saved state.
    EXPECT_NE(savedState(), before);
}

} // namespace
