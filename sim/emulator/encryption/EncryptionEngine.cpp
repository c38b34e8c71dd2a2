// The encryption engine of an emulated controller with the login model
// (encryption.engine): every set request (1Eh) that carries login fields is
// checked against the role's password and capability word, the verify
// password set (14h) counts wrong passwords down, the change password set
// (0Ch) keeps the new password as a salted digest, and the role (class 2)
// and password status (class 9) senses and the identify status word follow
// the model. Controllers without the model pass everything on.

#include <algorithm>
#include <cstring>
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

const std::uint32_t NOBODY = 0xFFFFFFFFu;
const unsigned int PASSWORD_BYTES = 16;

// Refusals of the emulated engine: ILLEGAL REQUEST with these codes.
const std::uint8_t kAscEncryption = 0x7A;
const std::uint8_t kAscqWrongPassword = 0x01;
const std::uint8_t kAscqLockedOut = 0x02;
const std::uint8_t kAscqNoCapability = 0x03;
const std::uint8_t kAscqNoPassword = 0x04;

// Capability bits the emulated engine asks for.
const std::uint32_t kCanSetPassword = 0x8;
const std::uint32_t kCanChangeCrypto = 0x80000;
const std::uint32_t kCanChangeUser = 0x100000;

// The role names of the role records.
const char* const kRoleNames[] = {"Keeper", "Clerk", "Visitor"};

// Where a set request keeps its login fields.
struct LoginPlace {
    std::uint8_t code;
    std::uint32_t passwordOffset;
    std::uint32_t roleOffset;
};
const LoginPlace kLoginPlaces[] = {
    {0x0A, 0, 16}, {0x0C, 4, 0},  {0x0D, 0, 16}, {0x0E, 0, 16}, {0x10, 0, 16}, {0x11, 0, 16}, {0x13, 0, 16},
    {0x15, 0, 16}, {0x17, 0, 16}, {0x19, 0, 16}, {0x1B, 0, 16}, {0x1C, 0, 16}, {0x1D, 0, 16}, {0x20, 4, 0},
    {0x21, 4, 0},  {0x22, 0, 16},
};

const LoginPlace* loginPlaceOf(std::uint32_t code) {
    for (const LoginPlace& p : kLoginPlaces)
        if (p.code == code)
            return &p;
    return nullptr;
}

std::uint32_t LoadLE32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// The text of a 16-byte password field, up to its first zero.
std::string PasswordAt(const std::uint8_t* p) { return FieldText(p, PASSWORD_BYTES); }

void Wipe(std::string& text) { WipeSecret(text); }

bool HasPassword(const Encryption& e, std::uint32_t role) {
    return role == 0 ? !e.cryptoDigest.empty() || !e.cryptoPassword.empty()
                     : !e.userDigest.empty() || !e.userPassword.empty();
}

// The role's credential against a typed password, in constant time.
bool Matches(const Encryption& e, std::uint32_t role, const std::string& password) {
    const std::string& digest = role == 0 ? e.cryptoDigest : e.userDigest;
    if (!digest.empty())
        return MatchesDigest(digest, password);
    return ConstantTimeEqual(role == 0 ? e.cryptoPassword : e.userPassword, password);
}

std::uint32_t Capabilities(const Encryption& e, std::uint32_t record) {
    return record < e.roleCapabilities.size() ? e.roleCapabilities[record] : 0;
}

std::uint32_t* AttemptsOf(Encryption& e, std::uint32_t role) { return role == 0 ? &e.cryptoAttempts : &e.userAttempts; }

// Checks a role and password: locked out at 0 attempts, a wrong password
// counts one down (saved). True when the caller may go on.
bool Authenticate(Request& r, Answer& a, std::uint32_t role, const std::string& password) {
    const Encryption& e = r.controller.encryption;
    if (role > 1 || !HasPassword(e, role)) {
        CheckCondition(a, kSenseIllegalRequest, kAscEncryption, kAscqNoPassword);
        return false;
    }
    if ((role == 0 ? e.cryptoAttempts : e.userAttempts) == 0) {
        CheckCondition(a, kSenseIllegalRequest, kAscEncryption, kAscqLockedOut);
        return false;
    }
    const bool right = Matches(e, role, password);
    const bool saved = ChangeController(r, a, Touched::Contents, [&](Controller& c) {
        std::uint32_t* attempts = AttemptsOf(c.encryption, role);
        *attempts = right ? 10 : *attempts - 1;
        return true;
    });
    if (!saved)
        return false;
    if (!right)
        CheckCondition(a, kSenseIllegalRequest, kAscEncryption, kAscqWrongPassword);
    return right;
}

// The login fields of a request: a role that proves its password and holds
// the capability, or nobody with the no-login record's capability.
bool Admitted(Request& r, Answer& a, const std::uint8_t* data, const LoginPlace& place, std::uint32_t capability) {
    const std::uint32_t role = LoadLE32(data + place.roleOffset);
    if (role == NOBODY) {
        const Encryption& e = r.controller.encryption;
        const bool open = (capability == kCanSetPassword && !HasPassword(e, 0)) || (Capabilities(e, 2) & capability) != 0;
        if (!open)
            CheckCondition(a, kSenseIllegalRequest, kAscEncryption, kAscqNoCapability);
        return open;
    }
    // Read before the attempt count changes the model under the request.
    const bool capable = capability == 0 || (Capabilities(r.controller.encryption, role) & capability) != 0;
    std::string password = PasswordAt(data + place.passwordOffset);
    const bool proven = Authenticate(r, a, role, password);
    Wipe(password);
    if (!proven)
        return false;
    if (!capable) {
        CheckCondition(a, kSenseIllegalRequest, kAscEncryption, kAscqNoCapability);
        return false;
    }
    return true;
}

void VerifyPassword(Request& r, Answer& a, const std::uint8_t* data) {
    typedef L::_ENCRYPTION_VERIFY_PASSWORD V;
    std::string password = PasswordAt(data + V::bPassword.offset);
    const bool proven = Authenticate(r, a, LoadLE32(data + V::dwRole.offset), password);
    Wipe(password);
    if (proven)
        Good(a, r.command.dataLength);
}

void ChangePassword(Request& r, Answer& a, const std::uint8_t* data) {
    typedef L::_ENCRYPTION_PASSWORD P;
    const std::uint32_t target = LoadLE32(data + P::dwRoleToChange.offset);
    if (target > 1) {
        InvalidField(a);
        return;
    }
    const std::uint32_t acting = LoadLE32(data + P::dwMyRole.offset);
    const std::uint32_t capability = acting == NOBODY ? kCanSetPassword : target == 0 ? kCanChangeCrypto : kCanChangeUser;
    // The first crypto officer password is set by whoever asks: there is
    // no credential yet to prove.
    const bool first = target == 0 && !HasPassword(r.controller.encryption, 0);
    if (!first && !Admitted(r, a, data, *loginPlaceOf(0x0C), capability))
        return;
    std::string password = PasswordAt(data + P::bNewPassword.offset);
    const std::string digest = NewDigest(password);
    Wipe(password);
    const bool saved = ChangeController(r, a, Touched::Contents, [&](Controller& c) {
        Encryption& e = c.encryption;
        std::string& plain = target == 0 ? e.cryptoPassword : e.userPassword;
        Wipe(plain);
        (target == 0 ? e.cryptoDigest : e.userDigest) = digest;
        *AttemptsOf(e, target) = 10;
        return true;
    });
    if (saved)
        Good(a, r.command.dataLength);
}

void EncryptionSet(Request& r, Answer& a, const Handler& previous) {
    const Command& c = r.command;
    if (!r.controller.encryption.engine || c.data == nullptr || c.dataLength < 512) {
        if (previous)
            previous(r, a);
        else
            InvalidCommand(a);
        return;
    }
    const std::uint32_t code = r.frame.address;
    if (code == 0x14) {
        VerifyPassword(r, a, c.data);
        return;
    }
    if (code == 0x0C) {
        ChangePassword(r, a, c.data);
        return;
    }
    const LoginPlace* place = loginPlaceOf(code);
    if (place != nullptr && !Admitted(r, a, c.data, *place, 0))
        return;
    Good(a, c.dataLength);
}

std::vector<std::uint8_t> RoleAttributes(const Encryption& e) {
    typedef L::_ENCRYPTION_ROLE_ATTRIBUTES R;
    std::vector<std::uint8_t> payload(R::structureSize, 0);
    Payload::Typed<R> roles(payload.data(), payload.size());
    roles.set(R::dwNumberOfROles, 3);
    const Payload::Field<R, Payload::Kind::BYTE>* values[] = {&R::bRoleValue0, &R::bRoleValue1, &R::bRoleValue2};
    const Payload::Field<R, Payload::Kind::BYTE>* names[] = {&R::bRoleType0, &R::bRoleType1, &R::bRoleType2};
    const Payload::Field<R, Payload::Kind::DWORD>* caps[] = {&R::dwSupportedDetailField0, &R::dwSupportedDetailField1,
                                                              &R::dwSupportedDetailField2};
    for (std::uint32_t i = 0; i < 3; ++i) {
        roles.set(*values[i], i);
        roles.setBytes(*names[i], kRoleNames[i], std::strlen(kRoleNames[i]));
        roles.set(*caps[i], Capabilities(e, i));
    }
    return payload;
}

std::vector<std::uint8_t> PasswordStatus(const Encryption& e) {
    typedef L::_ENCRYPTION_PASSWORD_STATUS P;
    std::vector<std::uint8_t> payload(P::structureSize, 0);
    Payload::Typed<P> status(payload.data(), payload.size());
    status.set(P::dwNumberOfRoles, 2);
    status.set(P::dwCryptoAttemptsRemaining, e.cryptoAttempts);
    status.set(P::dwUserAttemptsRemaining, e.userAttempts);
    status.set(P::dwCryptoLockoutSecondsRemaining, e.cryptoLockoutSeconds);
    status.set(P::dwUserLockoutSecondsRemaining, e.userLockoutSeconds);
    return payload;
}

void EncryptionSense(Request& r, Answer& a, const Handler& previous) {
    const Encryption& e = r.controller.encryption;
    const std::uint32_t cls = r.frame.address;
    const bool failing = std::find(e.failingClasses.begin(), e.failingClasses.end(), cls) != e.failingClasses.end();
    if (e.engine && !failing && (cls == 2 || cls == 9)) {
        ReplyStructure(r, a, cls == 2 ? RoleAttributes(e) : PasswordStatus(e));
        return;
    }
    if (previous)
        previous(r, a);
    else
        InvalidCommand(a);
}

// The status word bits the model owns, set from it over the answer.
void IdentifyStatus(Request& r, Answer& a, const Handler& previous) {
    if (previous)
        previous(r, a);
    else
        InvalidCommand(a);
    const Encryption& e = r.controller.encryption;
    const Command& c = r.command;
    if (!e.engine || c.data == nullptr)
        return;
    typedef L::_IDENTIFY_CONTROLLER I;
    Payload::Typed<I> id(c.data, c.dataLength);
    const struct {
        unsigned int bit;
        bool set;
    } bits[] = {{0, (e.mode & 1u) != 0}, {2, (e.mode & 2u) != 0},     {3, e.selfTestFailed},
                {11, HasPassword(e, 0)}, {12, HasPassword(e, 1)},     {16, e.recoverySet},
                {19, (e.mode & 4u) != 0},
                // Firmware lock, volumes locked for want of the boot password, boot password set.
                {14, e.firmwareLocked},  {18, (e.bootPasswordStatus & 0x2u) != 0}, {25, (e.bootPasswordStatus & 0x1u) != 0}};
    std::uint64_t word = id.value(I::dwEncryptionStatus);
    for (const auto& b : bits)
        word = b.set ? word | (1ull << b.bit) : word & ~(1ull << b.bit);
    id.set(I::dwEncryptionStatus, word);
}

} // namespace

void InstallEncryptionEngine(Host& host) {
    Emulator& e = host.Controllers();
    const Handler set = e.BmicHandler(true, 0x1E);
    const Handler sense = e.BmicHandler(false, 0x1E);
    const Handler identify = e.BmicHandler(false, 0x11);
    e.RegisterBmic(true, 0x1E, [set](Request& r, Answer& a) { EncryptionSet(r, a, set); });
    e.RegisterBmic(false, 0x1E, [sense](Request& r, Answer& a) { EncryptionSense(r, a, sense); });
    e.RegisterBmic(false, 0x11, [identify](Request& r, Answer& a) { IdentifyStatus(r, a, identify); });
}

} // namespace Sim
