// Encryption access operations on the simulated host: the boot password
// (set, remove, suspend, resume) and volume unlock, recovery parameters and
// recovery, firmware lock, password skip, user capabilities and role reset,
// return to factory state on one or several controllers; each change seen
// by the next run, no typed secret kept in clear.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "config/ConfigModule.h"
#include "config/encryption/EncryptionAccessNames.h"
#include "foundation/DebugLogger.h"
#include "foundation/OutputStream.h"
#include "config/encryption/EncryptionAccessOperations.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/schema/Finders.h"
#include "tests/config/encryption/EncryptionSetupFixture.h"

namespace {

using namespace EncryptionSetupTest;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Z = Interface::ZELTMod::UnavailableOperationReason;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Common::shared_ptr<Core::DeviceOperation> OperationPtr;
// Attribute name and value pairs handed to perform. A vector keeps the order given, and the
// std::string owns its value, so a case table can hold whole argument lists.
typedef std::vector<std::pair<const char*, std::string> > Arguments;

// The crypto officer password that setUp writes into the scenario and logIn types; the two must be
// the same text or no test gets past its login.
const char* const kCrypto = "Quill#Fern204";
const char* const kBoot = "Lock-Stone-2024";

// These three read one named attribute out of an operation's return: the overall status, the
// reason of a failure, and the argument a missing or invalid status refers to.
std::string status(const Core::OperationReturn& r) { return r.getValueFor(Status::ATTR_NAME_STATUS); }
std::string reason(const Core::OperationReturn& r) { return r.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON); }
std::string argumentName(const Core::OperationReturn& r) { return r.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME); }

// Builds a fresh operation with no arguments set. Because it takes no parameters, an instantiation
// also serves as a plain function pointer, which the table of filter refusals at the end uses to
// name its operation.
template <class Op>
OperationPtr make() {
    return OperationPtr(new Op());
}

// The encryption-setup controller set up in local mode with a crypto
// officer password; `more` edits it further.
std::function<void(Sim::Scenario&)> setUp(const std::function<void(Sim::Encryption&)>& more = nullptr) {
    // The lambda runs after setUp has returned, so it keeps its own copy of `more`; a captured
    // reference would dangle by then.
    return [more](Sim::Scenario& s) {
        Sim::Encryption& e = s.controllers[0].encryption;
        e.cryptoPassword = kCrypto;
        e.mode = 3;
        // Clears the encryption flags of the second logical drive in the first array. While that
        // drive counts as encrypted, the return to factory state is refused, as the
        // FactoryWithEncryptedVolume fixture shows.
        s.controllers[0].arrays[0].logicalDrives[1].encryptionFlags = 0;
        // Runs last so that a fixture can override the values above, as PasswordSkip does when it
        // replaces mode 3 by 1. An empty std::function tests false, so the default nullptr adds
        // nothing.
        if (more)
            more(e);
    };
}

// Common base for the fixtures that start from setUp. Tests ask an operation's filter for its
// verdict, perform it, look at the commands recorded in `sent`, and then check either the model a
// next run would load or the rediscovered controller attributes.
class AccessHost : public OnHost {
protected:
    explicit AccessHost(const std::function<void(Sim::Encryption&)>& more = nullptr) : OnHost(setUp(more)) {}

    // Logs the crypto officer in and then forgets the commands that took, so codes() afterwards
    // lists what the tested operation sent. A failing ASSERT leaves this helper but not the
    // calling test.
    void logIn() {
        std::string password = kCrypto;
        ASSERT_TRUE(Encryption(arrayController()).Login(Encryption::ROLE_CRYPTO, password));
        sent.clear();
    }
    // A new tree, keeping this process's login records.
    void again() {
        // Filters read attributes of the discovered controller, so a change made on the simulated
        // host shows in them after this call. Device pointers taken from the old tree should be
        // fetched anew; login records live outside the tree.
        rediscover();
    }
    // Returns the refusal reason, or an empty string when the operation is offered, so a test
    // compares against "" to say available. It runs the filter alone and sends no operation.
    std::string verdictOf(const OperationPtr& op) const {
        const Core::FilterReturn v = op->pFilter()->apply(controller);
        return v ? std::string() : v.getValueFor(Z::ATTR_NAME_UNAVAILABLE_REASON);
    }
    // The whole filter result, for tests that also look at the comment or the fix advice beside
    // the reason.
    Core::FilterReturn filterOf(const OperationPtr& op) const { return op->pFilter()->apply(controller); }
    // Looks for each secret as a plain substring of the saved state text. That proves the clear
    // text is absent; it says nothing about digests or other derived forms, which may well be
    // stored.
    void expectNoSecretKept(std::initializer_list<const char*> secrets) const {
        const std::string saved = stateText();
        for (const char* secret : secrets)
            EXPECT_EQ(saved.find(secret), std::string::npos) << secret;
    }
    // Does not clear `sent` itself: a command left over from an earlier step would fail the check,
    // so callers start with an empty record.
    void expectSentNothing(const Core::OperationReturn& ret, const char* what) {
        EXPECT_NE(status(ret), Status::ATTR_VALUE_STATUS_SUCCESS) << what;
        EXPECT_TRUE(sent.empty()) << what;
    }
};

// -- Boot-time password -------------------------------------------------------

class BootPassword : public AccessHost {};

// Walks one password through its life: remove is not applicable until a password is set, becomes
// available in the rediscovered tree, and after the removal the flag is false again.
TEST_F(BootPassword, SetThenRemoveEachSeenByTheNextRun) {
    logIn();
    EXPECT_EQ(verdictOf(make<Operations::WriteSetEncryptionBootPassword>()), "");
    EXPECT_EQ(verdictOf(make<Operations::WriteSetEncryptionRemoveBootPassword>()), Z::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);

    const Core::OperationReturn set = perform(make<Operations::WriteSetEncryptionBootPassword>(), {{CAC::ATTR_NAME_NEW_PASSWORD, kBoot}});
    ASSERT_EQ(status(set), Status::ATTR_VALUE_STATUS_SUCCESS) << reason(set);
    // The whole list is compared, so a second command or a retry would fail as surely as a wrong
    // code.
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x19}));
    // Bit 0 of the status word says that a boot password is set. It is read from the model the
    // next run loads, not from the running host, so the change must have been saved.
    EXPECT_EQ(nextRun().bootPasswordStatus & 0x1, 0x1);
    expectNoSecretKept({kBoot, kCrypto});

    again();
    EXPECT_TRUE(controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET));
    EXPECT_TRUE(controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED));
    // The same operation was not applicable before the password was set; its filter now sees the
    // attribute found by the new discovery.
    EXPECT_EQ(verdictOf(make<Operations::WriteSetEncryptionRemoveBootPassword>()), "");
    const Core::OperationReturn removed = perform(make<Operations::WriteSetEncryptionRemoveBootPassword>(), {});
    ASSERT_EQ(status(removed), Status::ATTR_VALUE_STATUS_SUCCESS) << reason(removed);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x1B}));
    again();
    EXPECT_TRUE(controller->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET));
    // Removing the password must also empty what was stored to check it, not just drop the status
    // bit.
    EXPECT_TRUE(nextRun().bootDigest.empty());
}

// Nobody logs in here, which shows the order of the checks: without arguments the missing password
// is reported first, and with the password supplied the absent login is reported as a timeout.
TEST_F(BootPassword, VisitsRefuseWithoutSendingOnMissingArgumentAndStaleLogin) {
    const Core::OperationReturn missing = perform(make<Operations::WriteSetEncryptionBootPassword>(), {});
    EXPECT_EQ(status(missing), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    EXPECT_EQ(argumentName(missing), CAC::ATTR_NAME_NEW_PASSWORD);
    EXPECT_TRUE(sent.empty());
    const Core::OperationReturn stale = perform(make<Operations::WriteSetEncryptionBootPassword>(), {{CAC::ATTR_NAME_NEW_PASSWORD, kBoot}});
    EXPECT_EQ(reason(stale), CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT);
    expectSentNothing(stale, "no login");
    expectSentNothing(perform(make<Operations::WriteSetEncryptionRemoveBootPassword>(), {}), "remove without login");
}

// A set, unlocked boot password of the scenario.
class SetBootPassword : public AccessHost {
protected:
    SetBootPassword() : AccessHost([](Sim::Encryption& e) {
        e.bootPassword = kBoot;
        // 0x3001 holds three facts: bit 0 set means a password exists, bit 1 clear means the
        // volumes are not locked, and the top four bits give 3 unlock attempts (0x3001 >> 12 = 3).
        // Bit 2, the suspended state, is clear too.
        e.bootPasswordStatus = 0x3001;
    }) {}
};

TEST_F(SetBootPassword, SuspendAndResumeOfferOneDirectionAndRefuseTypos) {
    logIn();
    OperationPtr state = make<Operations::WriteSetEncryptionEnableBootPassword>();
    EXPECT_EQ(verdictOf(state), "");
    // The capability tree has three levels: the root, one node for the action attribute, and below
    // it the values on offer. The ASSERTs guard the dereferences of beginChild, which would be
    // invalid on an empty level.
    Common::shared_ptr<Core::Capability> tree = state->getCapabilityPtr(controller);
    ASSERT_NE(tree->beginChild(), tree->endChild());
    Common::shared_ptr<Core::Capability> action = *tree->beginChild();
    ASSERT_NE(action->beginChild(), action->endChild());
    // The password is active, so the value on offer is suspend; after the suspension the same path
    // through the tree must yield resume.
    EXPECT_EQ((*action->beginChild())->getValueFor(CAC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_ACTION), CAC::ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_ACTION_SUSPEND);

    // The action must match its attribute value exactly. A lower-case ending, an empty text and
    // the bare word RESUME are all refused before anything is sent, unlike the firmware lock,
    // which takes such texts as unlock.
    for (const char* typo : {"ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_ACTION_suspend", "", "RESUME"}) {
        const Core::OperationReturn bad = perform(make<Operations::WriteSetEncryptionEnableBootPassword>(),
                                                  {{CAC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_ACTION, typo}});
        EXPECT_EQ(status(bad), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID) << typo;
        EXPECT_EQ(argumentName(bad), CAC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_ACTION) << typo;
        EXPECT_TRUE(sent.empty()) << typo;
    }
    const Core::OperationReturn suspended = perform(
        make<Operations::WriteSetEncryptionEnableBootPassword>(),
        {{CAC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_ACTION, CAC::ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_ACTION_SUSPEND}});
    ASSERT_EQ(status(suspended), Status::ATTR_VALUE_STATUS_SUCCESS) << reason(suspended);
    // Suspend and resume have commands of their own, 0x1C here and 0x1D below, so the code alone
    // proves the direction.
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x1C}));

    again();
    EXPECT_TRUE(controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD));
    tree = make<Operations::WriteSetEncryptionEnableBootPassword>()->getCapabilityPtr(controller);
    EXPECT_EQ((*(*tree->beginChild())->beginChild())->getValueFor(CAC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_ACTION), CAC::ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_ACTION_RESUME);
    // A suspended password blocks both neighbours, but with different reasons: setting a new one
    // names the suspension, while removing it is merely not applicable.
    EXPECT_EQ(verdictOf(make<Operations::WriteSetEncryptionBootPassword>()), R::ATTR_VALUE_UNAVAILABLE_REASON_HAS_SUSPENDED_BOOT_PASSWORD);
    EXPECT_EQ(verdictOf(make<Operations::WriteSetEncryptionRemoveBootPassword>()), Z::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);

    const Core::OperationReturn resumed = perform(
        make<Operations::WriteSetEncryptionEnableBootPassword>(),
        {{CAC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_ACTION, CAC::ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_ACTION_RESUME}});
    ASSERT_EQ(status(resumed), Status::ATTR_VALUE_STATUS_SUCCESS) << reason(resumed);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x1D}));
    // Bit 2 of the status word marks the suspended state, and resuming has to clear it in the
    // saved model.
    EXPECT_EQ(nextRun().bootPasswordStatus & 0x4, 0);
}

// A later filter step can replace the reason of an earlier one without clearing the earlier
// comment, so the result carries texts from two steps.
TEST_F(SetBootPassword, SuspendedPasswordDecidesOverEarlierReasonsKeepingTheirTexts) {
    // Nobody logged in: the login step refuses first, the suspended step still decides.
    controller->Receive(Core::Attribute(SAC::ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD,
                                        Core::AttributeValue(std::string("ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD_TRUE"))));
    const Core::FilterReturn set = filterOf(make<Operations::WriteSetEncryptionBootPassword>());
    EXPECT_EQ(set.getValueFor(Z::ATTR_NAME_UNAVAILABLE_REASON), R::ATTR_VALUE_UNAVAILABLE_REASON_HAS_SUSPENDED_BOOT_PASSWORD);
    // This text is still the one the login step left behind, although the reason above already
    // comes from the suspended step. A filter that returned at its first refusal would give the
    // login reason instead.
    EXPECT_EQ(set.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT),
              "There is no encryption user logged in on this controller");
    EXPECT_EQ(verdictOf(make<Operations::WriteSetEncryptionRemoveBootPassword>()), Z::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
}

// A crypto officer whose word lacks bits 13 (set) and 16 (remove).
class BootPasswordWithoutRights : public AccessHost {
protected:
    BootPasswordWithoutRights() : AccessHost([](Sim::Encryption& e) {
        e.bootPassword = kBoot;
        e.bootPasswordStatus = 0x3001;
        // One capability word per role, the crypto officer's first. 0x12000 is 0x2000 (bit 13)
        // plus 0x10000 (bit 16), so the officer's word becomes 0xFFFEDFFF; the second role keeps
        // just bit 20.
        e.roleCapabilities = {0xFFFFFFFFu & ~0x12000u, 0x100000u, 0};
    }) {}
};

TEST_F(BootPasswordWithoutRights, BothRefuseWithThePrivilegeTexts) {
    logIn();
    // The fixture has a boot password that is set, unlocked and not suspended, so remove gets past
    // its not-applicable check and the missing right is what refuses it.
    for (const OperationPtr& op : {make<Operations::WriteSetEncryptionBootPassword>(), make<Operations::WriteSetEncryptionRemoveBootPassword>()}) {
        const Core::FilterReturn v = filterOf(op);
        EXPECT_EQ(v.getValueFor(Z::ATTR_NAME_UNAVAILABLE_REASON), R::ATTR_VALUE_UNAVAILABLE_REASON_INSUFFICIENT_PRIVILEGE) << op->name();
        EXPECT_EQ(v.getValueFor(Core::FilterReturn::ATTR_NAME_FIX_ADVICE), "Logout and then log back in as the CRYPTO user");
    }
}

// -- Volume unlock -------------------------------------------------------------

// Volumes locked for want of the scenario's boot password, three attempts left.
class LockedController : public AccessHost {
protected:
    LockedController() : AccessHost([](Sim::Encryption& e) {
        e.bootPassword = kBoot;
        // 0x3003 is the 0x3001 of an ordinary set password plus bit 1, the lock; the top four bits
        // again give 3 attempts.
        e.bootPasswordStatus = 0x3003;
    }) {}
    // Runs the unlock operation with the given password. It does not consult the test's own
    // verdict first, so it can also be used when no attempts are left.
    Core::OperationReturn unlock(const std::string& password) {
        return perform(make<Operations::WriteSetEncryptionUnlockVolumes>(), {{CAC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD, password}});
    }
};

// Follows the attempt counter in the status word's top four bits: 3 at the start, 2 after a wrong
// password, and back to 3 once the right one clears the lock.
TEST_F(LockedController, WrongThenRightPasswordSpendsAndRestoresAttemptsAndClearsTheLock) {
    EXPECT_TRUE(controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED));
    EXPECT_EQ(verdictOf(make<Operations::WriteSetEncryptionUnlockVolumes>()), "") << "no login needed";

    // Differs from the right password in its last character alone, so a comparison that stopped
    // early would let it through.
    const Core::OperationReturn wrong = unlock("Lock-Stone-2025");
    EXPECT_EQ(status(wrong), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x1A}));
    // The command carries a buffer of fixed size whatever the length of the password.
    EXPECT_EQ(sent[0].data.size(), 4096u);
    EXPECT_EQ(nextRun().bootPasswordStatus >> 12, 2);
    again();
    // The same count as in the status word, now seen as a controller attribute, which is text and
    // so compared with "2".
    EXPECT_EQ(controller->getValueFor(SAC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS), "2");

    const Core::OperationReturn right = unlock(kBoot);
    ASSERT_EQ(status(right), Status::ATTR_VALUE_STATUS_SUCCESS);
    // One snapshot for both checks below, so the lock bit and the attempt count come from the same
    // saved state.
    const Sim::Encryption after = nextRun();
    EXPECT_EQ(after.bootPasswordStatus & 0x2, 0);
    EXPECT_EQ(after.bootPasswordStatus >> 12, 3);
    again();
    EXPECT_TRUE(controller->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED));
    EXPECT_TRUE(controller->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD));
    // With the lock gone the operation is withdrawn, and the reason says there is nothing locked
    // rather than that attempts ran out.
    EXPECT_EQ(verdictOf(make<Operations::WriteSetEncryptionUnlockVolumes>()), R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_VOLUMES_NOT_LOCKED);
    expectNoSecretKept({kBoot, "Lock-Stone-2025"});
}

// Three wrong passwords take the counter from 3 to 0. After that even the right password fails, so
// the counter is judged before the password.
TEST_F(LockedController, LastWrongAttemptLocksTheOperationOut) {
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(status(unlock("Not-The-One-77")), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(status(unlock(kBoot)), Status::ATTR_VALUE_STATUS_FAILURE) << "refused at no attempts left";
    again();
    EXPECT_EQ(verdictOf(make<Operations::WriteSetEncryptionUnlockVolumes>()),
              R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_VOLUME_UNLOCK_ATTEMPTS_EXCEEDED);
    // The filter has just refused, yet performing without arguments still reports the missing
    // argument: the operation makes its own check of what it was given, apart from the filter's
    // verdict.
    const Core::OperationReturn missing = perform(make<Operations::WriteSetEncryptionUnlockVolumes>(), {});
    EXPECT_EQ(status(missing), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    EXPECT_EQ(argumentName(missing), CAC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD);
    EXPECT_TRUE(sent.empty());
}

// -- Recovery -------------------------------------------------------------------

class Recovery : public AccessHost {
protected:
    // Both texts lie within the accepted lengths, 36 characters for the question and 18 for the
    // answer, so tests using them are not stopped by the bounds.
    const std::string question = "Name of the first lighthouse keeper?";
    const std::string answer = "Ansel of Greywater";

    // Stores the question and the answer. Both arguments are passed even when a text is out of
    // bounds, so a refusal comes from the length or content and not from a missing argument.
    Core::OperationReturn setParams(const std::string& q, const std::string& a) {
        return perform(make<Operations::WriteSetEncryptionRecoveryParams>(),
                       {{CAC::ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION, q}, {CAC::ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER, a}});
    }
    // Tries to set a new crypto officer password by giving the recovery answer. It is meant to be
    // used while nobody is logged in, since a login makes the filter refuse.
    Core::OperationReturn recover(const std::string& password, const std::string& a) {
        return perform(make<Operations::WriteSetEncryptionRecoverPassword>(),
                       {{CAC::ATTR_NAME_NEW_PASSWORD, password}, {CAC::ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER, a}});
    }
};

TEST_F(Recovery, ParameterBoundsAndBlankTextsSendNothing) {
    logIn();
    struct Case {
        std::size_t question;
        std::size_t answer;
        bool accepted;
    };
    // The pairs sit on and just beyond each limit: a question may have 16 to 256 characters and an
    // answer 16 to 64. In each refused pair just one of the two lengths is wrong, so the refusal
    // can be laid to it.
    const Case cases[] = {{16, 16, true}, {256, 64, true}, {15, 16, false}, {257, 16, false}, {16, 15, false}, {16, 65, false}};
    for (const Case& c : cases) {
        sent.clear();
        const Core::OperationReturn ret = setParams(std::string(c.question, 'q'), std::string(c.answer, 'a'));
        EXPECT_EQ(status(ret) == Status::ATTR_VALUE_STATUS_SUCCESS, c.accepted) << c.question << "/" << c.answer;
        // An accepted pair costs exactly one command; a refused one must be stopped before the
        // controller hears of it.
        EXPECT_EQ(sent.size(), c.accepted ? 1u : 0u) << c.question << "/" << c.answer;
        if (!c.accepted) {
            EXPECT_EQ(reason(ret), CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT);
        }
    }
    sent.clear();
    // Twenty blanks satisfy the length rule, so this refusal comes from the check for a text that
    // is all blank.
    EXPECT_EQ(reason(setParams(std::string(20, ' '), answer)), CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT);
    const Core::OperationReturn missing = perform(make<Operations::WriteSetEncryptionRecoveryParams>(), {});
    EXPECT_EQ(status(missing), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    // With both arguments absent the answer is the one named, which fixes the order in which the
    // two are looked up.
    EXPECT_EQ(argumentName(missing), CAC::ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER);
    EXPECT_TRUE(sent.empty());
}

// Order matters throughout: parameters are stored while logged in, then the officer logs out
// because recovery is refused to anyone logged in. The attempt counter goes from 10 to 9 to 8 and
// returns to 10 on success.
TEST_F(Recovery, WrongAnswersSpendAttemptsRightOneSetsThePasswordAndLogsIn) {
    logIn();
    ASSERT_EQ(status(setParams(question, answer)), Status::ATTR_VALUE_STATUS_SUCCESS);
    Encryption(arrayController()).Logout();
    again();
    // The question comes back as a controller attribute, since whoever recovers has to be shown
    // it; the answer must not, and the search at the end of the test covers the saved state for
    // it.
    EXPECT_EQ(controller->getValueFor(CAC::ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION), question);
    EXPECT_EQ(verdictOf(make<Operations::WriteSetEncryptionRecoverPassword>()), "");

    // The visit checks no password rule: the controller judges the texts.
    sent.clear();
    // Both texts are wrong here, and still command 0x16 goes out and one attempt is spent.
    const Core::OperationReturn weak = recover("weakpass", "Ansel of Blackwater");
    EXPECT_EQ(status(weak), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x16}));
    EXPECT_EQ(nextRun().cryptoAttempts, 9u);

    // Now the new password is acceptable and the answer alone is wrong; a second attempt is spent
    // and nobody ends up logged in.
    EXPECT_EQ(status(recover("Tide#Mark2027", "Ansel of Blackwater")), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(nextRun().cryptoAttempts, 8u);
    EXPECT_FALSE(Encryption(arrayController()).IsLoggedIn());

    const Core::OperationReturn right = recover("Tide#Mark2027", answer);
    ASSERT_EQ(status(right), Status::ATTR_VALUE_STATUS_SUCCESS);
    // A successful recovery logs the crypto officer in by itself, with no separate login call.
    EXPECT_TRUE(Encryption(arrayController()).IsLoggedIn(Encryption::ROLE_CRYPTO));
    EXPECT_EQ(nextRun().cryptoAttempts, 10u);
    again();
    EXPECT_EQ(verdictOf(make<Operations::WriteSetEncryptionRecoverPassword>()), R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGGED_IN);
    // Logging out first makes the login below a real test of the new password instead of finding
    // the officer already logged in.
    Encryption(arrayController()).Logout();
    std::string typed = "Tide#Mark2027";
    EXPECT_TRUE(Encryption(arrayController()).Login(Encryption::ROLE_CRYPTO, typed)) << "the new password holds in a new run";
    expectNoSecretKept({"Tide#Mark2027", "Ansel of Greywater", "Ansel of Blackwater", kCrypto});
}

class RecoveryLockedOut : public AccessHost {
protected:
    // Starts with no crypto officer attempts left, the state a run of wrong answers would lead to.
    RecoveryLockedOut() : AccessHost([](Sim::Encryption& e) { e.cryptoAttempts = 0; }) {}
};

TEST_F(RecoveryLockedOut, AttemptsExceededDecidesOverEarlierReasons) {
    // No recovery parameters stored, and no attempts left: the attempts decide.
    const Core::FilterReturn v = filterOf(make<Operations::WriteSetEncryptionRecoverPassword>());
    EXPECT_EQ(v.getValueFor(Z::ATTR_NAME_UNAVAILABLE_REASON), R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_ATTEMPTS_EXCEEDED);
    // The attempts step leaves an empty comment, so a text here would mean that another step had
    // decided the result.
    EXPECT_EQ(v.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT), "");
}

// -- Firmware lock -------------------------------------------------------------

class FirmwareLock : public AccessHost {};

// Lock is recognised by its exact value, and the three other texts tried here, an empty one among
// them, unlock. The last part locks again so that the rediscovered tree can be checked in the
// locked state.
TEST_F(FirmwareLock, LockSeenByTheNextRunAndEveryOtherActionUnlocks) {
    EXPECT_EQ(verdictOf(make<Operations::WriteSetEncryptionFirmwareLock>()), R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN);
    logIn();
    EXPECT_EQ(verdictOf(make<Operations::WriteSetEncryptionFirmwareLock>()), "");
    const Core::OperationReturn missing = perform(make<Operations::WriteSetEncryptionFirmwareLock>(), {});
    EXPECT_EQ(status(missing), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    EXPECT_EQ(argumentName(missing), CAC::ATTR_NAME_ENCRYPTION_FWLOCK_ACTION);
    EXPECT_TRUE(sent.empty());
    // The first text differs from the lock value in case alone. None of the three is reported as
    // an invalid argument; each is carried out as an unlock.
    for (const char* other : {"ATTR_VALUE_ENCRYPTION_FWLOCK_ACTION_lock", "UNLOCK", ""}) {
        // Each round locks first, because an unlock of firmware that is already unlocked would
        // prove nothing.
        ASSERT_EQ(status(perform(make<Operations::WriteSetEncryptionFirmwareLock>(),
                                 {{CAC::ATTR_NAME_ENCRYPTION_FWLOCK_ACTION, CAC::ATTR_VALUE_ENCRYPTION_FWLOCK_ACTION_LOCK}})),
                  Status::ATTR_VALUE_STATUS_SUCCESS);
        ASSERT_TRUE(nextRun().firmwareLocked);
        sent.clear();
        const Core::OperationReturn unlocked =
            perform(make<Operations::WriteSetEncryptionFirmwareLock>(), {{CAC::ATTR_NAME_ENCRYPTION_FWLOCK_ACTION, other}});
        EXPECT_EQ(status(unlocked), Status::ATTR_VALUE_STATUS_SUCCESS) << other << reason(unlocked);
        // Lock and unlock share command 0x11, so the code does not tell the direction; the model's
        // flag checked next does.
        EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x11})) << other;
        EXPECT_FALSE(nextRun().firmwareLocked) << other;
    }
    sent.clear();
    const Core::OperationReturn locked = perform(make<Operations::WriteSetEncryptionFirmwareLock>(),
                                                 {{CAC::ATTR_NAME_ENCRYPTION_FWLOCK_ACTION, CAC::ATTR_VALUE_ENCRYPTION_FWLOCK_ACTION_LOCK}});
    ASSERT_EQ(status(locked), Status::ATTR_VALUE_STATUS_SUCCESS) << reason(locked);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x11}));
    EXPECT_TRUE(nextRun().firmwareLocked);
    again();
    EXPECT_TRUE(controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_FW_LOCKED));
    // Goes down the capability tree to the first value of the action attribute. It is lock, and
    // since the firmware is locked at this point it must also carry the mark of the current value.
    Common::shared_ptr<Core::Capability> action = *make<Operations::WriteSetEncryptionFirmwareLock>()->getCapabilityPtr(controller)->beginChild();
    Common::shared_ptr<Core::Capability> lock = *action->beginChild();
    EXPECT_EQ(lock->getValueFor(CAC::ATTR_NAME_ENCRYPTION_FWLOCK_ACTION), CAC::ATTR_VALUE_ENCRYPTION_FWLOCK_ACTION_LOCK);
    EXPECT_EQ(lock->getValueFor(CAP::ATTR_NAME_CURRENT_VALUE), CAP::ATTR_VALUE_CURRENT_VALUE_TRUE);
}

// -- Password skip --------------------------------------------------------------

class PasswordSkip : public AccessHost {
protected:
    // Replaces the mode from setUp and gives the cache settings recognisable values. The flags 0x5
    // have bits 0 and 2 set and bit 1 clear, so a change to bit 1 can be told from damage to its
    // neighbours.
    PasswordSkip() : AccessHost([](Sim::Encryption& e) {
        e.mode = 1;   // remote key manager
        e.kekCacheSupport = 0xF;
        e.kekCacheFlags = 0x5;
        e.kekRetryAttempts = 6;
        e.kekRetryInterval = 45;
    }) {}
    Core::OperationReturn skip(const Arguments& arguments) {
        return perform(make<Operations::WriteSetEncryptionControllerPasswordSkip>(), arguments);
    }
};

// The operation resends a whole settings record to change one bit, so the values it was not asked
// to change must be read and sent back as they were.
TEST_F(PasswordSkip, OnlyBitOneChangesRetriesAndIntervalKept) {
    logIn();
    struct Case {
        const char* value;
        std::uint8_t control;
    };
    // True gives 0x5 | 0x2 = 0x7, and false then takes bit 1 away again, back to 0x5. The second
    // case starts from what the first one left, so the order of the two matters.
    const Case cases[] = {{CAC::ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_TRUE, 0x7},
                          {CAC::ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_FALSE, 0x5}};
    for (const Case& c : cases) {
        sent.clear();
        const Core::OperationReturn ret = skip({{CAC::ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD, c.value}});
        ASSERT_EQ(status(ret), Status::ATTR_VALUE_STATUS_SUCCESS) << reason(ret);
        ASSERT_EQ(codes(), (std::vector<std::uint32_t>{0x0E}));
        // The control byte sits at offset 20 of the sent data, with the retry count at 24 and the
        // interval at 26. The 6 and 45 come from the fixture; zeros here would mean that the
        // record was built without reading the current settings.
        EXPECT_EQ(sent[0].data[20], c.control) << c.value;
        EXPECT_EQ(sent[0].data[24], 6) << "retry attempts kept";
        EXPECT_EQ(sent[0].data[26], 45) << "retry interval kept";
    }
    sent.clear();
    const Core::OperationReturn absent = skip({});
    // An absent argument is reported as invalid here, not as missing as for the boot password,
    // unlock and firmware lock operations.
    EXPECT_EQ(status(absent), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    EXPECT_EQ(argumentName(absent), CAC::ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD);
    EXPECT_TRUE(sent.empty());
}

// The fixture is in remote mode but has no boot password, so the comment names the password. The
// test above could still perform the operation, which shows again that a filter refusal is not
// what decides the perform.
TEST_F(PasswordSkip, FilterNeedsRemoteModeAndABootPassword) {
    logIn();
    EXPECT_EQ(verdictOf(make<Operations::WriteSetEncryptionControllerPasswordSkip>()), R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
    const Core::FilterReturn v = filterOf(make<Operations::WriteSetEncryptionControllerPasswordSkip>());
    EXPECT_EQ(v.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT), "The boot time array controller password is not set");
}

// -- User capabilities and role reset ------------------------------------------

class Roles : public AccessHost {};

// The tree runs from the user attribute to its users, from a user to the capability classes, and
// from a class to its values, TRUE coming first.
TEST_F(Roles, CapabilityTreeOffersEveryUserWithTwentyTwoClasses) {
    logIn();
    Common::shared_ptr<Core::Capability> tree = make<Operations::WriteSetEncryptionManageUser>()->getCapabilityPtr(controller);
    ASSERT_NE(tree->beginChild(), tree->endChild());
    Common::shared_ptr<Core::Capability> users = *tree->beginChild();
    // Copied into a vector so that the users can be counted and reached by index; the order is
    // that of the role words, crypto officer first.
    std::vector<Common::shared_ptr<Core::Capability> > list(users->beginChild(), users->endChild());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->getValueFor(CAP::ATTR_NAME_DEFAULT_VALUE), CAP::ATTR_VALUE_DEFAULT_VALUE_TRUE);
    EXPECT_NE(list[1]->getValueFor(CAP::ATTR_NAME_DEFAULT_VALUE), CAP::ATTR_VALUE_DEFAULT_VALUE_TRUE);
    for (const auto& user : list) {
        std::vector<Common::shared_ptr<Core::Capability> > classes(user->beginChild(), user->endChild());
        ASSERT_EQ(classes.size(), 22u);
        // The right to suspend and resume is left out of the tree, although the operation accepts
        // it as an argument, as the first case of the next test shows.
        for (const auto& c : classes)
            EXPECT_NE(c->getValueFor(CAP::ATTR_NAME_ATTRIBUTE_NAME), CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SUSPEND_RESUME_BOOT_PASSWORD);
    }
    // The user's word holds only bit 20: its change-user-password TRUE is current.
    std::vector<Common::shared_ptr<Core::Capability> > clerk(list[1]->beginChild(), list[1]->endChild());
    // The position in this list is not the bit number: the class for bit 20 of the word stands at
    // index 19.
    const Common::shared_ptr<Core::Capability> changeUser = clerk[19];
    EXPECT_EQ(changeUser->getValueFor(CAP::ATTR_NAME_ATTRIBUTE_NAME), CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_CHANGE_USER_PASSWORD);
    EXPECT_EQ((*changeUser->beginChild())->getValueFor(CAP::ATTR_NAME_CURRENT_VALUE), CAP::ATTR_VALUE_CURRENT_VALUE_TRUE);
    // Guards against a tree that marks TRUE as current everywhere; the first class belongs to a
    // bit this user does not have.
    EXPECT_NE((*clerk[0]->beginChild())->getValueFor(CAP::ATTR_NAME_CURRENT_VALUE), CAP::ATTR_VALUE_CURRENT_VALUE_TRUE);
}

// The operation reads the user's present word, sets or clears the bits its arguments name, and
// sends the result if it differs. The cases share one host, so a later one starts from the word an
// earlier one left.
TEST_F(Roles, ArgumentsChangeTheWordBitByBitAndAnUnknownUserGoesToTheController) {
    logIn();
    struct Case {
        Arguments arguments;
        const char* status;       // nullptr: the controller's refusal
        std::uint32_t sentWord;   // 0: nothing sent
        std::uint32_t record;     // the role record the change names
    };
    // Clerk starts with 0x00100000; the first case adds 0x4000 and 0x80 and so sends 0x00104080.
    // It also shows that "xTRUE" counts as TRUE, while the shortened "TRU" further down is
    // invalid.
    const Case cases[] = {
        {{{CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_USER, "Clerk"}, {CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_FWLOCK, "xTRUE"},
          {CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SUSPEND_RESUME_BOOT_PASSWORD, CAC::ATTR_VALUE_ENCRYPTION_USER_CAPS_CAN_SUSPEND_RESUME_BOOT_PASSWORD_TRUE}},
         Status::ATTR_VALUE_STATUS_SUCCESS, 0x00104080u, 1},
        // Lower case clears: the bit is clear already, so nothing changes.
        {{{CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_USER, "Clerk"}, {CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_TIME, "true"}},
         Status::ATTR_VALUE_STATUS_SUCCESS, 0, 0},
        {{{CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_USER, "Clerk"}}, Status::ATTR_VALUE_STATUS_SUCCESS, 0, 0},
        // A name that matches no entry exactly is role 65535 with a word of
        // 0: a TRUE is sent for the controller to answer, a FALSE changes nothing.
        {{{CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_USER, "clerk"}, {CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_TIME, "TRUE"}},
         nullptr, 0x1u, 0xFFFFu},
        {{{CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_USER, "Clerk "}, {CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_TIME, "TRUE"}},
         nullptr, 0x1u, 0xFFFFu},
        {{{CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_USER, "Nobody"}, {CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_TIME, "FALSE"}},
         Status::ATTR_VALUE_STATUS_SUCCESS, 0, 0},
        {{{CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_USER, "Clerk"}, {CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_TIME, "TRU"}},
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, 0, 0},
        {{{CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_TIME, "TRUE"}}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, 0, 0},
    };
    // Puts four bytes together with the lowest first. The top byte is cast before its shift
    // because a uint8_t is promoted to int, and a value of 0x80 or more shifted by 24 would not
    // fit a signed int.
    const auto word = [](const std::vector<std::uint8_t>& data, std::size_t at) {
        return data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) | (static_cast<std::uint32_t>(data[at + 3]) << 24);
    };
    for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& c = cases[i];
        sent.clear();
        const Core::OperationReturn ret = perform(make<Operations::WriteSetEncryptionManageUser>(), c.arguments);
        // Without an expected status the test asks just that the call did not succeed, as the
        // exact refusal is the controller's to choose.
        if (c.status != nullptr)
            EXPECT_EQ(status(ret), c.status) << i;
        else
            EXPECT_NE(status(ret), Status::ATTR_VALUE_STATUS_SUCCESS) << i;
        // A zero sentWord stands for no command at all, so there is no data to decode and the case
        // ends here.
        if (c.sentWord == 0) {
            EXPECT_TRUE(sent.empty()) << i;
            continue;
        }
        ASSERT_EQ(codes(), (std::vector<std::uint32_t>{0x20})) << i;
        // The role record is at offset 20 and its new word at 24. For the unknown names the record
        // is 0xFFFF, and the word 0x1 is that single bit set in an empty word.
        EXPECT_EQ(word(sent[0].data, 20), c.record) << i;
        EXPECT_EQ(word(sent[0].data, 24), c.sentWord) << i;
    }
    // The word of the first case is still in place after all the others, so neither the refused
    // cases nor those without a change touched it.
    EXPECT_EQ(nextRun().roleCapabilities.at(1), 0x00104080u);
}

// Managing users asks for bit 18 and resetting roles for bit 21. Each case leaves the officer with
// one of the two and expects the other operation to be refused.
TEST_F(Roles, ResetRestoresTheDefaultsAndEachOperationAsksItsOwnRight) {
    logIn();
    const Core::OperationReturn reset = perform(make<Operations::WriteSetEncryptionResetRoles>(), {});
    ASSERT_EQ(status(reset), Status::ATTR_VALUE_STATUS_SUCCESS) << reason(reset);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x21}));
    // The reset has to leave a word for each of the three roles, and the officer's default must
    // not be simply all bits set.
    const std::vector<std::uint32_t> defaults = nextRun().roleCapabilities;
    ASSERT_EQ(defaults.size(), 3u);
    EXPECT_NE(defaults[0], 0xFFFFFFFFu);

    // A crypto officer with bit 21 but not bit 18, then the other way round.
    struct Case {
        std::uint32_t word;
        const char* manage;
        const char* reset;
    };
    // 0x200000 is bit 21, which allows the reset but not the managing; 0x40000 is bit 18, which
    // allows the reverse. An empty string means that the operation is offered.
    const Case cases[] = {{0x200000u, R::ATTR_VALUE_UNAVAILABLE_REASON_INSUFFICIENT_PRIVILEGE, ""},
                          {0x40000u, "", R::ATTR_VALUE_UNAVAILABLE_REASON_INSUFFICIENT_PRIVILEGE}};
    for (const Case& c : cases) {
        sent.clear();
        // The officer changes its own word, setting or clearing both rights explicitly so that the
        // result does not depend on what the word held before.
        ASSERT_EQ(status(perform(make<Operations::WriteSetEncryptionManageUser>(),
                                 {{CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_USER, "Keeper"},
                                  {CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_DELEGATE_SERVICE, (c.word & 0x40000u) ? "TRUE" : "FALSE"},
                                  {CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_RESTORE_DEFAULTS, (c.word & 0x200000u) ? "TRUE" : "FALSE"}})),
                  Status::ATTR_VALUE_STATUS_SUCCESS);
        // Both verdicts are taken without calling again(), so the filters must already go by the
        // changed word.
        EXPECT_EQ(verdictOf(make<Operations::WriteSetEncryptionManageUser>()), c.manage);
        EXPECT_EQ(verdictOf(make<Operations::WriteSetEncryptionResetRoles>()), c.reset);
        // Gives the officer back both rights; after the first case the managing right is gone, and
        // the next round could not start without it. The result is not checked, because in the
        // second case the officer lacks the right to reset.
        perform(make<Operations::WriteSetEncryptionResetRoles>(), {});
    }
}

// -- Return to factory state ----------------------------------------------------

class Factory : public AccessHost {};

TEST_F(Factory, SuccessNeedsNoLoginAndDropsEveryControllersLogin) {
    // Makes up a login record for a controller that is not in the tree and puts it straight into
    // the map that all Encryption objects of the process share.
    Encryption::sInfo other;
    std::memset(&other, 0, sizeof(other));
    other.loggedIn[0] = true;
    Encryption::m_InfoMap().insert(Encryption::InfoMap::value_type("another controller", other));
    EXPECT_EQ(verdictOf(make<Operations::WriteSetEncryptionReturnToFactory>()), "") << "no login needed";
    const Core::OperationReturn ret = perform(make<Operations::WriteSetEncryptionReturnToFactory>(), {});
    ASSERT_EQ(status(ret), Status::ATTR_VALUE_STATUS_SUCCESS) << reason(ret);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x12}));
    // The whole map must be empty. Dropping just the record of the controller that was reset would
    // leave the made-up one behind.
    EXPECT_TRUE(Encryption::m_InfoMap().empty());
    EXPECT_TRUE(nextRun().scenarioPasswordsDropped);
}

// The scenario's encrypted logical drive with no master key name stored.
class FactoryWithEncryptedVolume : public OnHost {
protected:
    // Derives from OnHost directly, because setUp would clear the drive's encryption flags; the
    // password and the mode are the same as there.
    FactoryWithEncryptedVolume() : OnHost([](Sim::Scenario& s) {
        s.controllers[0].encryption.cryptoPassword = kCrypto;
        s.controllers[0].encryption.mode = 3;
    }) {}
};

// An encrypted drive makes the factory return fail in both calls. The reason blames the master key
// when a name was given, and must not when none was.
TEST_F(FactoryWithEncryptedVolume, BadMasterKeyReasonOnlyWithANameAndLoginsKept) {
    EXPECT_EQ(make<Operations::WriteSetEncryptionReturnToFactory>()->pFilter()->apply(controller).getValueFor(Z::ATTR_NAME_UNAVAILABLE_REASON),
              R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_HAS_ENCRYPTED_VOLUMES_AND_NOT_OFFLINE);
    std::string password = kCrypto;
    // This login is here to survive: a failed return to factory state must keep the login records
    // that a successful one drops.
    ASSERT_TRUE(Encryption(arrayController()).Login(Encryption::ROLE_CRYPTO, password));
    const Core::OperationReturn named =
        perform(make<Operations::WriteSetEncryptionReturnToFactory>(), {{CAC::ATTR_NAME_KEK_NAME, "Wrong-Master-Key-1"}});
    EXPECT_EQ(status(named), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(reason(named), CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_BAD_KEK);
    const Core::OperationReturn unnamed = perform(make<Operations::WriteSetEncryptionReturnToFactory>(), {});
    EXPECT_EQ(status(unnamed), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_NE(reason(unnamed), CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_BAD_KEK);
    EXPECT_TRUE(Encryption(arrayController()).IsLoggedIn(Encryption::ROLE_CRYPTO));
    // The master key name counts as a typed secret too, so it may not turn up in the saved state
    // even after a refusal.
    EXPECT_EQ(stateText().find("Wrong-Master-Key-1"), std::string::npos);
}

// -- Factory state on several controllers ---------------------------------------

// Three set-up controllers; the second refuses the factory return.
class ThreeControllers : public OnHost {
protected:
    ThreeControllers() : OnHost([](Sim::Scenario& s) {
        s.controllers[0].encryption.cryptoPassword = kCrypto;
        s.controllers[0].encryption.mode = 3;
        s.controllers[0].arrays[0].logicalDrives[1].encryptionFlags = 0;
        // A copy, not a reference: the push_back calls below can move the vector's elements, which
        // would leave a reference to the first one dangling.
        const Sim::Controller first = s.controllers[0];
        for (int n = 1; n <= 2; ++n) {
            Sim::Controller other = first;
            // Serial, slot and address must differ between the controllers. For n = 1 and 2 the
            // serials end in 2 and 3, the slots are 1 and 2, and the addresses become 0000:04:00.0
            // and 0000:05:00.0.
            other.serial = "VK8IS0E7U9P" + std::to_string(n + 1);
            other.slot = n;
            other.pci.address = "0000:0" + std::to_string(n + 3) + ":00.0";
            // `other` is made anew in each round, so the failure set for the second controller
            // does not carry over to the third.
            if (n == 1)
                other.encryption.failingSets = {0x12};
            s.controllers.push_back(other);
        }
    }) {}
    // Searches the tree below the root for devices of the array controller type. Its result is not
    // taken to be in scenario order; the test that needs that order matches serial numbers.
    Core::DeviceList controllers() const {
        Core::DeviceList found;
        Schema::findDown(root, Interface::ZELTMod::Device::ATTR_NAME_TYPE, SAC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, found);
        return found;
    }
    // Builds a second host from the same edited scenario and attaches the saved state, as a next
    // run would, then returns the whole model so that all three controllers can be compared. It
    // uses EXPECT because ASSERT cannot be used in a function that returns a value.
    Sim::Scenario nextModel() const {
        Sim::Host next(scenario(edit));
        std::string error;
        EXPECT_TRUE(next.AttachState(state, error)) << error;
        return next.Model();
    }
};

TEST_F(ThreeControllers, SecondFailsThirdIsNotAskedRelativeIdsIgnored) {
    // In the scenario's order: the second refuses.
    std::vector<DevicePtr> found;
    // Sorts the devices by the scenario's order through their serial numbers, so that found[1] is
    // surely the controller that refuses.
    for (const Sim::Controller& model : sim.Model().controllers)
        for (const DevicePtr& c : controllers())
            if (c->getValueFor("ATTR_NAME_CONTROLLER_SERIAL_NUMBER") == model.serial)
                found.push_back(c);
    ASSERT_EQ(found.size(), 3u);
    std::vector<std::string> ids;
    for (const DevicePtr& c : found)
        ids.push_back(c->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID));

    // This operation belongs to the root and goes over the controllers itself, so it is filtered,
    // described and performed on the root.
    OperationPtr clear = make<Operations::WriteClearEncryptionModeServer>();
    EXPECT_TRUE(static_cast<bool>(clear->pFilter()->apply(root)));
    Common::shared_ptr<Core::Capability> tree = clear->getCapabilityPtr(root);
    std::vector<Common::shared_ptr<Core::Capability> > classes(tree->beginChild(), tree->endChild());
    // The one class offered is the list of controllers, with an entry for each of the three; the
    // master key name would be a second class.
    ASSERT_EQ(classes.size(), 1u) << "no encrypted volume: no master key name";
    EXPECT_EQ(std::distance(classes[0]->beginChild(), classes[0]->endChild()), 3);

    typedef Core::DeviceOperation D;
    // Names controllers by adding one and then setting each id in turn. Had the last id set picked
    // the target, the third controller alone would get a command; the test expects the first and
    // the second to be asked.
    clear->SetArgument(D::Argument(D::ACTION_ADD, D::NamedValue(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(ids[1]))));
    for (const std::string& id : ids)
        clear->SetArgument(D::Argument(D::ACTION_SET, D::NamedValue(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(id))));
    std::string password = kCrypto;
    // The third controller is never reached by the operation, so if its login is gone afterwards,
    // the first controller's success must have dropped it.
    ASSERT_TRUE(Encryption(found[2]).Login(Encryption::ROLE_CRYPTO, password));
    sent.clear();
    const Core::OperationReturn ret = root->perform(clear);
    EXPECT_EQ(status(ret), Status::ATTR_VALUE_STATUS_FAILURE);
    // Two commands for three controllers: the first succeeds, the second refuses, and the loop
    // stops there. What the first one did is not undone, as the model below shows.
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{0x12, 0x12})) << "the third is not asked";
    const Sim::Scenario model = nextModel();
    EXPECT_TRUE(model.controllers[0].encryption.scenarioPasswordsDropped);
    EXPECT_FALSE(model.controllers[1].encryption.scenarioPasswordsDropped);
    EXPECT_FALSE(model.controllers[2].encryption.scenarioPasswordsDropped);
    EXPECT_FALSE(Encryption(found[2]).IsLoggedIn()) << "the first success dropped every login";
}

TEST_F(ThreeControllers, RootRefusesWhenNoControllerOffersTheFactoryReturn) {
    // Takes the feature away from all three controllers in the tree; with no controller left that
    // offers the return, the root operation is not applicable.
    for (const DevicePtr& c : controllers())
        c->Receive(Core::Attribute(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_RETURN_TO_FACTORY,
                                   Core::AttributeValue(std::string("ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_RETURN_TO_FACTORY_FALSE"))));
    EXPECT_EQ(make<Operations::WriteClearEncryptionModeServer>()->pFilter()->apply(root).getValueFor(Z::ATTR_NAME_UNAVAILABLE_REASON),
              Z::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
}

// -- Secrets ----------------------------------------------------------------------

TEST_F(LockedController, NoTypedSecretReachesLogsReturnsAttributesOrTheState) {
    Interface::ConfigMod::InitializeModule();
    Common::shared_ptr<Common::OutputStreamToBuffer> log(new Common::OutputStreamToBuffer());
    // Collects the debug output in a buffer for the rest of the operations. The test keeps its own
    // shared pointer, so the text can still be read after the stream is unregistered.
    Common::DebugLogger::RegisterDebugOutputStream(0xFFFF, log);
    const std::string question = "Colour of the harbour gate?";
    const char* const answer = "Weathered Verdigris";
    const char* const recovered = "Brine#Oar4411";
    const char* const masterKey = "Pelican-Master-9";
    std::vector<Core::OperationReturn> returns;
    // The operations run in an order that lets each do real work: a wrong and a right unlock, then
    // a login to set the boot password and the recovery texts, and a logout before the two
    // recoveries. Every return is kept so that its attributes can be searched.
    returns.push_back(unlock("Lock-Stone-2099"));
    returns.push_back(unlock(kBoot));
    logIn();
    returns.push_back(perform(make<Operations::WriteSetEncryptionBootPassword>(), {{CAC::ATTR_NAME_NEW_PASSWORD, "Kelp-Tower-5150"}}));
    returns.push_back(perform(make<Operations::WriteSetEncryptionRecoveryParams>(),
                              {{CAC::ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION, question}, {CAC::ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER, answer}}));
    Encryption(arrayController()).Logout();
    // The wrong answer is 17 characters long, within the bounds for answers, so it resembles a
    // real mistake rather than a text of impossible length.
    returns.push_back(perform(make<Operations::WriteSetEncryptionRecoverPassword>(),
                              {{CAC::ATTR_NAME_NEW_PASSWORD, recovered}, {CAC::ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER, "Wrong Verdigris!!"}}));
    returns.push_back(perform(make<Operations::WriteSetEncryptionRecoverPassword>(),
                              {{CAC::ATTR_NAME_NEW_PASSWORD, recovered}, {CAC::ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER, answer}}));
    returns.push_back(perform(make<Operations::WriteSetEncryptionReturnToFactory>(), {{CAC::ATTR_NAME_KEK_NAME, masterKey}}));
    // Ends the capture before the tree is discovered again, so the buffer holds the output of the
    // operations above.
    Common::DebugLogger::UnRegisterAllDebugOutputStreams();
    again();
    const std::string logged = log->c_str();
    // Without this check an empty log would pass the search below and prove nothing.
    EXPECT_FALSE(logged.empty());
    // Each secret is looked for in three places: the log text, the attributes of each return, and
    // the attributes of the rediscovered controller. The saved state is searched after the loop.
    for (const char* secret : {kBoot, "Lock-Stone-2099", "Kelp-Tower-5150", answer, "Wrong Verdigris!!", recovered, masterKey, kCrypto}) {
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
        for (const Core::OperationReturn& r : returns)
            for (Core::AttributeSource::const_iterator a = r.beginAttribute(); a != r.endAttribute(); ++a)
                EXPECT_EQ(a->second.text().find(secret), std::string::npos) << secret;
        for (Core::AttributeSource::const_iterator a = controller->beginAttribute(); a != controller->endAttribute(); ++a)
            EXPECT_EQ(a->second.text().find(secret), std::string::npos) << secret;
    }
    expectNoSecretKept({kBoot, "Lock-Stone-2099", "Kelp-Tower-5150", answer, recovered, masterKey});
}

// -- Filter refusals one step at a time -------------------------------------------

TEST_F(LockedController, EachFilterStepRefusesWithItsOwnTexts) {
    // Attribute names and the values to force on the controller before its filter runs. They put a
    // single step into the refusing state while the steps before it still pass.
    typedef std::vector<std::pair<const char*, const char*> > Overrides;
    struct Case {
        const char* what;
        // A pointer to an instantiation of make, so each case gets a new operation when it is run.
        OperationPtr (*op)();
        bool loggedIn;
        Overrides overrides;
        // nullptr means that the operation is expected to be offered; the comment must then be
        // empty as well.
        const char* reason;
        const char* comment;
    };
    // The fixture's lock is part of several cases: setting a password is refused because of it
    // with no override at all, while removing one is still offered. The comment texts are compared
    // in full, so a changed wording in a filter has to be changed here too.
    const Case cases[] = {
        {"unlock: encryption off", make<Operations::WriteSetEncryptionUnlockVolumes>, false,
         {{SAC::ATTR_NAME_ENCRYPTION_ENABLED, "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"}}, Z::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, ""},
        {"unlock: feature off", make<Operations::WriteSetEncryptionUnlockVolumes>, false,
         {{SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_BOOT_PASSWORD, "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_BOOT_PASSWORD_FALSE"}},
         R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED, "FEAT_CONTROLLER_PASSWORD is not enabled"},
        {"unlock: attempts spent", make<Operations::WriteSetEncryptionUnlockVolumes>, false,
         {{SAC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS, "0"}}, R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_VOLUME_UNLOCK_ATTEMPTS_EXCEEDED, ""},
        {"set: locked controller", make<Operations::WriteSetEncryptionBootPassword>, true, {},
         R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED,
         "The controller is locked (boot password missing) - ENCRYPTION_BOOT_PASSWORD_STATUS (pBootPasswordStatus->wStatus & BIT1)"},
        {"remove: offered while locked", make<Operations::WriteSetEncryptionRemoveBootPassword>, true, {}, nullptr, ""},
        {"suspend: feature off", make<Operations::WriteSetEncryptionEnableBootPassword>, true,
         {{SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_PAUSE_RESUME_BOOT_PASSWORD, "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_PAUSE_RESUME_BOOT_PASSWORD_FALSE"}},
         R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED, "FEAT_PAUSE_RESUME_CONTROLLER_PASSWORD is not enabled"},
        {"recovery parameters: feature off", make<Operations::WriteSetEncryptionRecoveryParams>, true,
         {{SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_PASSWORD_RECOVERY_USER_ROLE, "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_PASSWORD_RECOVERY_USER_ROLE_FALSE"}},
         R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED, "FEAT_PASSWORD_RECOVERY_FOR_USER is not enabled"},
        {"recover: nothing stored", make<Operations::WriteSetEncryptionRecoverPassword>, false, {},
         R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_RECOVERY_QUESTION_SET, ""},
        {"firmware lock: encryption off", make<Operations::WriteSetEncryptionFirmwareLock>, true,
         {{SAC::ATTR_NAME_ENCRYPTION_ENABLED, "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"}}, Z::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE,
         "Encryption is not enabled"},
        {"firmware lock: feature off", make<Operations::WriteSetEncryptionFirmwareLock>, true,
         {{SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_FIRMWARE_LOCK, "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_FIRMWARE_LOCK_FALSE"}},
         R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED, "FEAT_FIRMWARE_LOCK is not enabled"},
        {"user capabilities: encryption off", make<Operations::WriteSetEncryptionManageUser>, true,
         {{SAC::ATTR_NAME_ENCRYPTION_ENABLED, "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"}}, Z::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE,
         "Encryption is not enabled on the controller"},
        {"role reset: encryption off, no comment", make<Operations::WriteSetEncryptionResetRoles>, true,
         {{SAC::ATTR_NAME_ENCRYPTION_ENABLED, "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"}}, Z::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, ""},
        {"role reset: feature off", make<Operations::WriteSetEncryptionResetRoles>, true,
         {{SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_CONFIGURABLE_USER_ROLES, "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_CONFIGURABLE_USER_ROLES_FALSE"}},
         R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED, "FEAT_CONFIG_USER_ROLES is not enabled"},
        {"factory: feature off", make<Operations::WriteSetEncryptionReturnToFactory>, false,
         {{SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_RETURN_TO_FACTORY, "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_RETURN_TO_FACTORY_FALSE"}},
         R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED, "FEAT_RETURN_TO_FACTORY is not enabled"},
    };
    for (const Case& c : cases) {
        // Clears what the case before left behind: the login records here, and its forced
        // attributes with the new tree. The order is fixed, because overrides received before
        // again() would be lost with the old tree.
        Encryption::ClearAllRecords();
        again();
        if (c.loggedIn)
            logIn();
        for (const auto& o : c.overrides)
            controller->Receive(Core::Attribute(o.first, Core::AttributeValue(std::string(o.second))));
        const Core::FilterReturn v = filterOf(c.op());
        // Compares the verdict itself as well as the reason, so a refusal that carried no reason
        // could not pass for an offer.
        EXPECT_EQ(c.reason == nullptr, static_cast<bool>(v)) << c.what;
        EXPECT_EQ(v ? std::string() : v.getValueFor(Z::ATTR_NAME_UNAVAILABLE_REASON), c.reason ? c.reason : "") << c.what;
        EXPECT_EQ(v.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT), c.comment) << c.what;
    }
}

} // namespace
