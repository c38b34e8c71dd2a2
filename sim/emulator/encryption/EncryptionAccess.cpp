// The encryption access commands of an emulated controller with the login
// model (encryption.engine), over the engine's login checks and the setup
// commands: role services (20h) and their reset to the defaults (21h), the
// recovery check (16h: a wrong answer costs a crypto officer attempt), the
// boot password set, remove, suspend and resume (19h, 1Bh to 1Dh) and the
// volume unlock (1Ah: a wrong password costs an unlock attempt). Boot
// passwords are kept as digests; the boot password status word (class 6)
// follows the model.

#include <functional>
#include <iterator>
#include <string>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/encryption/Sha256.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/encryption/EncryptionSecrets.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

namespace L = Payload::Layout;

// Refusals of the emulated engine: ILLEGAL REQUEST with these codes.
const std::uint8_t kAscEncryption = 0x7A;
const std::uint8_t kAscqWrongPassword = 0x01;
const std::uint8_t kAscqLockedOut = 0x02;

// Boot password status word (class 6): set, controller locked, suspended;
// unlock attempts left in bits 12 to 15.
const std::uint16_t kBootSet = 0x1;
const std::uint16_t kBootLocked = 0x2;
const std::uint16_t kBootSuspended = 0x4;
const unsigned int kAttemptsShift = 12;
const std::uint16_t kUnlockAttempts = 3;
const std::uint32_t kLoginAttempts = 10;
const unsigned int kBootPasswordBytes = 32;

// The role words a reset restores (fictitious defaults of this controller):
// the crypto officer, the user and nobody logged in.
const std::uint32_t kDefaultRoles[] = {0x00FFFFFFu, 0x00120000u, 0x00000000u};

template <class Lay, class T>
std::uint64_t ValueOf(const std::uint8_t* data, const Payload::Field<Lay, T>& field) {
    return Payload::Typed<Lay>(data, Lay::structureSize).value(field);
}

template <class Lay, class T>
std::string TextOf(const std::uint8_t* data, const Payload::Field<Lay, T>& field, std::size_t limit) {
    return FieldText(data + field.offset, field.size < limit ? field.size : limit);
}

std::uint16_t AttemptsOf(std::uint16_t status) { return static_cast<std::uint16_t>(status >> kAttemptsShift); }
std::uint16_t WithAttempts(std::uint16_t status, std::uint16_t attempts) {
    return static_cast<std::uint16_t>((status & 0x0FFFu) | (attempts << kAttemptsShift));
}

bool BootPasswordMatches(const Encryption& e, const std::string& typed) {
    if (!e.bootDigest.empty())
        return MatchesDigest(e.bootDigest, typed);
    return !e.bootPassword.empty() && ConstantTimeEqual(e.bootPassword, typed);
}

// Drops the boot password, its digest and the scenario's.
void ForgetBootPassword(Encryption& e) {
    WipeSecret(e.bootPassword);
    WipeSecret(e.bootDigest);
    e.bootPasswordDropped = true;
}

bool Change(Request& r, Answer& a, const std::function<void(Encryption&)>& edit) {
    return ChangeController(r, a, Touched::Contents, [&](Controller& c) {
        edit(c.encryption);
        return true;
    });
}

bool SetBootPassword(Request& r, Answer& a, const std::uint8_t* data) {
    std::string typed = TextOf(data, L::_ENCRYPTION_BOOT_PASSWORD::bBootPassword, kBootPasswordBytes);
    const std::string digest = NewDigest(typed);
    WipeSecret(typed);
    return Change(r, a, [&](Encryption& e) {
        ForgetBootPassword(e);
        e.bootDigest = digest;
        std::uint16_t status = static_cast<std::uint16_t>(e.bootPasswordStatus | kBootSet);
        e.bootPasswordStatus = AttemptsOf(status) == 0 ? WithAttempts(status, kUnlockAttempts) : status;
    });
}

// Remove, suspend and resume: the status bits each clears and sets; a
// suspend sets its bit only over a set password.
bool ChangeBootPasswordState(Request& r, Answer& a, std::uint32_t code) {
    static const struct {
        std::uint32_t code;
        std::uint16_t clears;
        std::uint16_t sets;
    } kChanges[] = {{0x1B, kBootSet | kBootLocked | kBootSuspended, 0}, {0x1C, 0, kBootSuspended}, {0x1D, kBootSuspended, 0}};
    for (const auto& change : kChanges) {
        if (change.code != code)
            continue;
        return Change(r, a, [&](Encryption& e) {
            if (code == 0x1B)
                ForgetBootPassword(e);
            const std::uint16_t sets = (e.bootPasswordStatus & kBootSet) != 0 ? change.sets : 0;
            e.bootPasswordStatus = static_cast<std::uint16_t>((e.bootPasswordStatus & ~change.clears) | sets);
        });
    }
    return false;
}

// Refused at no attempts left; a wrong password counts one down (saved).
bool UnlockVolumes(Request& r, Answer& a, const std::uint8_t* data) {
    const Encryption& now = r.controller.encryption;
    const std::uint16_t attempts = AttemptsOf(now.bootPasswordStatus);
    if (attempts == 0) {
        CheckCondition(a, kSenseIllegalRequest, kAscEncryption, kAscqLockedOut);
        return false;
    }
    std::string typed = TextOf(data, L::_ENCRYPTION_UNLOCK_VOLUMES::bBootPassword, kBootPasswordBytes);
    const bool right = BootPasswordMatches(now, typed);
    WipeSecret(typed);
    const bool saved = Change(r, a, [&](Encryption& e) {
        const std::uint16_t status = right ? static_cast<std::uint16_t>(e.bootPasswordStatus & ~kBootLocked) : e.bootPasswordStatus;
        e.bootPasswordStatus = WithAttempts(status, right ? kUnlockAttempts : static_cast<std::uint16_t>(attempts - 1));
    });
    if (saved && !right)
        CheckCondition(a, kSenseIllegalRequest, kAscEncryption, kAscqWrongPassword);
    return saved && right;
}

// The answer against its digest: refused at no crypto officer attempts
// left, a wrong answer costs one; a right one sets the new password.
bool RecoveryCheck(Request& r, Answer& a, const std::uint8_t* data) {
    typedef L::_ENCRYPTION_PASSWORD_RECOVERY_PARAMS_CHECK P;
    const Encryption& now = r.controller.encryption;
    if (now.cryptoAttempts == 0) {
        CheckCondition(a, kSenseIllegalRequest, kAscEncryption, kAscqLockedOut);
        return false;
    }
    std::string answer = TextOf(data, P::bAnswer, P::bAnswer.size);
    const bool right = !now.answerDigest.empty() && MatchesDigest(now.answerDigest, answer);
    WipeSecret(answer);
    std::string password = TextOf(data, P::bNewPassword, P::bNewPassword.size);
    const std::string digest = right ? NewDigest(password) : std::string();
    WipeSecret(password);
    const bool saved = Change(r, a, [&](Encryption& e) {
        if (!right) {
            --e.cryptoAttempts;
            return;
        }
        WipeSecret(e.cryptoPassword);
        e.cryptoDigest = digest;
        e.cryptoAttempts = kLoginAttempts;
    });
    if (saved && !right)
        CheckCondition(a, kSenseIllegalRequest, kAscEncryption, kAscqWrongPassword);
    return saved && right;
}

bool RoleServices(Request& r, Answer& a, const std::uint8_t* data) {
    typedef L::_ENCRYPTION_ROLE_SERVICES S;
    const std::uint64_t record = ValueOf(data, S::dwRoleToModify);
    const std::uint32_t word = static_cast<std::uint32_t>(ValueOf(data, S::dwNewCaps));
    if (record >= sizeof(kDefaultRoles) / sizeof(kDefaultRoles[0])) {
        InvalidField(a);
        return false;
    }
    return Change(r, a, [&](Encryption& e) {
        e.roleCapabilities.resize(sizeof(kDefaultRoles) / sizeof(kDefaultRoles[0]), 0);
        e.roleCapabilities[record] = word;
    });
}

bool RoleReset(Request& r, Answer& a) {
    return Change(r, a, [](Encryption& e) { e.roleCapabilities.assign(std::begin(kDefaultRoles), std::end(kDefaultRoles)); });
}

// A factory return forgets the boot password too.
bool FactoryReturned(Request& r, Answer& a) {
    return Change(r, a, [](Encryption& e) {
        ForgetBootPassword(e);
        e.bootPasswordStatus = 0;
    });
}

// The model change of an admitted request; false when it answered.
bool Apply(Request& r, Answer& a, std::uint32_t code, const std::uint8_t* data) {
    switch (code) {
    case 0x19:
        return SetBootPassword(r, a, data);
    case 0x1B:
    case 0x1C:
    case 0x1D:
        return ChangeBootPasswordState(r, a, code);
    case 0x1A:
        return UnlockVolumes(r, a, data);
    case 0x16:
        return RecoveryCheck(r, a, data);
    case 0x20:
        return RoleServices(r, a, data);
    case 0x21:
        return RoleReset(r, a);
    case 0x12:
        return FactoryReturned(r, a);
    default:
        return false;
    }
}

bool IsAccessCode(std::uint32_t code) {
    return code == 0x12 || code == 0x16 || (code >= 0x19 && code <= 0x1D) || code == 0x20 || code == 0x21;
}

void AccessSet(Request& r, Answer& a, const Handler& previous) {
    previous(r, a);
    const Command& c = r.command;
    if (!r.controller.encryption.engine || !IsAccessCode(r.frame.address) || c.data == nullptr || c.dataLength < 512 ||
        a.error != 0 || a.scsiStatus != kStatusGood || a.commandStatus != kCommandSuccess)
        return;
    if (Apply(r, a, r.frame.address, c.data))
        Good(a, c.dataLength);
}

} // namespace

void InstallEncryptionAccess(Host& host) {
    Emulator& e = host.Controllers();
    const Handler set = e.BmicHandler(true, 0x1E);
    e.RegisterBmic(true, 0x1E, [set](Request& r, Answer& a) { AccessSet(r, a, set); });
}

} // namespace Sim
