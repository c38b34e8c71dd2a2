// The encryption setup of an emulated controller with the login model
// (encryption.engine), over the engine's login checks: the mode word (0Dh),
// master key names (13h local, 0Ah remote with the scenario's key server
// answering class 7), server name (0Bh), key cache (0Eh), foreign key
// import (17h), rescan (18h), recovery question and answer (15h), firmware
// lock (11h), return to factory (12h) and encodes (10h kinds 4 and 8, the
// logical-drive status byte 1026). Names and answers are kept as digests;
// the scenario can refuse set requests by code and encodes by drive.

#include <algorithm>
#include <string>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/encryption/EncryptionSecrets.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

namespace L = Payload::Layout;

// Class 7 key states.
const std::uint8_t kKeyWorking = 1;
const std::uint8_t kKeyDelivered = 3;
const std::uint8_t kKeyNotFound = 4;

template <class Lay, class T>
std::string TextOf(const std::uint8_t* data, const Payload::Field<Lay, T>& field) {
    return FieldText(data + field.offset, field.size);
}

template <class Lay, class T>
std::uint64_t ValueOf(const std::uint8_t* data, const Payload::Field<Lay, T>& field) {
    return Payload::Typed<Lay>(data, Lay::structureSize).value(field);
}

// A kept digest of a set text; the text is wiped.
bool KeepDigest(Request& r, Answer& a, std::string text, std::string Encryption::*digest) {
    const std::string kept = NewDigest(text);
    WipeSecret(text);
    return ChangeController(r, a, Touched::Contents, [&](Controller& c) {
        c.encryption.*digest = kept;
        return true;
    });
}

bool AnyEncrypted(const Controller& c) {
    for (const Array& array : c.arrays)
        for (const LogicalDrive& ld : array.logicalDrives)
            if (ld.encryptionFlags & 1u)
                return true;
    return false;
}

// A remote key name: the key server holds it, lacks it or fails.
bool RemoteKeyName(Request& r, Answer& a, const std::uint8_t* data) {
    std::string name = TextOf(data, L::_ENCRYPTION_IKEK::bIKEK);
    const Encryption& e = r.controller.encryption;
    // Without a key server in the scenario the status senses stay the
    // scenario's own key bytes.
    if (e.keyServerKey.empty() && e.keyServerFailure == 0)
        return KeepDigest(r, a, name, &Encryption::remoteKeyDigest);
    const bool known = !e.keyServerKey.empty() && name == e.keyServerKey;
    const std::uint8_t state = e.keyServerFailure ? e.keyServerFailure : known ? kKeyWorking : kKeyNotFound;
    const std::uint32_t polls = e.keyServerPolls;
    if (!KeepDigest(r, a, name, &Encryption::remoteKeyDigest))
        return false;
    return ChangeController(r, a, Touched::Contents, [&](Controller& c) {
        c.encryption.keyRequest = state;
        c.encryption.keyPollsLeft = polls;
        return true;
    });
}

// Every waiting logical drive whose awaited key has the name gets it.
bool ImportForeignKey(Request& r, Answer& a, const std::uint8_t* data) {
    std::string name = TextOf(data, L::_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT::bKeyName);
    bool any = false;
    for (const Array& array : r.controller.arrays)
        for (const LogicalDrive& ld : array.logicalDrives)
            any = any || (!ld.awaitedKey.empty() && ld.awaitedKey == name);
    if (!any) {
        WipeSecret(name);
        InvalidField(a);
        return false;
    }
    const bool saved = ChangeController(r, a, Touched::Contents, [&](Controller& c) {
        for (Array& array : c.arrays)
            for (LogicalDrive& ld : array.logicalDrives)
                if (ld.awaitedKey == name)
                    ld.awaitedKey.clear();
        return true;
    });
    WipeSecret(name);
    return saved;
}

// With encrypted volumes the master key name must be the one set.
bool ReturnToFactory(Request& r, Answer& a, const std::uint8_t* data) {
    const Encryption& e = r.controller.encryption;
    if (AnyEncrypted(r.controller)) {
        std::string name = TextOf(data, L::_ENCRYPTION_RETURN_TO_FACTORY::bKEK);
        const std::string& digest = e.remoteKeyDigest.empty() || (e.mode & 2u) ? e.localKeyDigest : e.remoteKeyDigest;
        const bool right = !digest.empty() && MatchesDigest(digest, name);
        WipeSecret(name);
        if (!right) {
            InvalidField(a);
            return false;
        }
    }
    return ChangeController(r, a, Touched::Contents, [&](Controller& c) {
        Encryption& f = c.encryption;
        for (std::string* secret : {&f.cryptoPassword, &f.userPassword, &f.cryptoDigest, &f.userDigest, &f.localKeyDigest,
                                    &f.remoteKeyDigest, &f.serverDigest, &f.answerDigest})
            WipeSecret(*secret);
        f.scenarioPasswordsDropped = true;
        f.mode = 0;
        f.recoverySet = false;
        f.recoveryQuestion.clear();
        f.firmwareLocked = false;
        f.cryptoAttempts = f.userAttempts = 10;
        f.keyRequest = 0;
        return true;
    });
}

bool Encode(Request& r, Answer& a, const std::uint8_t* data) {
    typedef L::_ENCRYPTION_REKEY K;
    const std::uint64_t kind = ValueOf(data, K::dwKeyType);
    if ((kind != 4 && kind != 8) || ValueOf(data, K::dwDriveType) != 0)
        return true;
    const int number = static_cast<int>(ValueOf(data, K::dwIndex)) + 1;
    const LogicalDrive* ld = r.controller.FindLogicalDrive(number);
    // A unit the scenario does not hold keeps the engine's plain answer.
    if (ld == nullptr)
        return true;
    if (ld->encodeRefused) {
        InvalidField(a);
        return false;
    }
    return ChangeController(r, a, Touched::Contents, [&](Controller& c) {
        c.FindLogicalDrive(number)->encryptionFlags |= 1u;
        return true;
    });
}

// The model change of an admitted set request; false when it answered.
bool Apply(Request& r, Answer& a, std::uint32_t code, const std::uint8_t* data) {
    switch (code) {
    case 0x0D: {
        const std::uint32_t mode = static_cast<std::uint32_t>(ValueOf(data, L::_ENCRYPTION_SET_MODE::dwAction)) & 0xFu;
        return ChangeController(r, a, Touched::Contents, [&](Controller& c) {
            c.encryption.mode = mode;
            return true;
        });
    }
    case 0x13:
        return KeepDigest(r, a, TextOf(data, L::_ENCRYPTION_LOCAL_KEK::bLocalKEK), &Encryption::localKeyDigest);
    case 0x0A:
        return RemoteKeyName(r, a, data);
    case 0x0B:
        return KeepDigest(r, a, TextOf(data, L::_ENCRYPTION_SERVER_NAME::bServerName), &Encryption::serverDigest);
    case 0x0E: {
        typedef L::_ENCRYPTION_LOCAL_KEK_CACHE K;
        const std::uint32_t flags = static_cast<std::uint32_t>(ValueOf(data, K::dwControl));
        const std::uint16_t attempts = static_cast<std::uint16_t>(ValueOf(data, K::wRetryAttempts));
        const std::uint16_t interval = static_cast<std::uint16_t>(ValueOf(data, K::wRetryInterval));
        return ChangeController(r, a, Touched::Contents, [&](Controller& c) {
            c.encryption.kekCacheFlags = flags;
            c.encryption.kekRetryAttempts = attempts;
            c.encryption.kekRetryInterval = interval;
            return true;
        });
    }
    case 0x17:
        return ImportForeignKey(r, a, data);
    case 0x15: {
        typedef L::_ENCRYPTION_PASSWORD_RECOVERY_PARAMS P;
        const std::string question = TextOf(data, P::bQuestion);
        if (!KeepDigest(r, a, TextOf(data, P::bAnswer), &Encryption::answerDigest))
            return false;
        return ChangeController(r, a, Touched::Contents, [&](Controller& c) {
            c.encryption.recoveryQuestion = question;
            c.encryption.recoverySet = true;
            return true;
        });
    }
    case 0x11: {
        const bool lock = ValueOf(data, L::_ENCRYPTION_LOCK_FIRMWARE::dwAction) == 0;
        return ChangeController(r, a, Touched::Contents, [&](Controller& c) {
            c.encryption.firmwareLocked = lock;
            return true;
        });
    }
    case 0x12:
        return ReturnToFactory(r, a, data);
    case 0x10:
        return Encode(r, a, data);
    default:
        return true;
    }
}

void SetupSet(Request& r, Answer& a, const Handler& previous) {
    const std::vector<std::uint8_t>& failing = r.controller.encryption.failingSets;
    if (r.controller.encryption.engine && std::find(failing.begin(), failing.end(), r.frame.address) != failing.end()) {
        InvalidField(a);
        return;
    }
    previous(r, a);
    const Command& c = r.command;
    if (!r.controller.encryption.engine || c.data == nullptr || c.dataLength < 512 || a.error != 0 ||
        a.scsiStatus != kStatusGood || a.commandStatus != kCommandSuccess)
        return;
    if (Apply(r, a, r.frame.address, c.data))
        Good(a, c.dataLength);
}

// Class 7 while a remote key name is being fetched: working until the
// polls run out, then the key server's answer.
void KeyStatusSense(Request& r, Answer& a, const Handler& previous) {
    const Encryption& e = r.controller.encryption;
    if (!e.engine || r.frame.address != 7 || e.keyRequest == 0) {
        previous(r, a);
        return;
    }
    std::uint8_t state = e.keyRequest;
    if (state == kKeyWorking && e.keyPollsLeft <= 1)
        state = kKeyDelivered;
    if (!ChangeController(r, a, Touched::Contents, [&](Controller& c) {
            if (c.encryption.keyPollsLeft > 0)
                --c.encryption.keyPollsLeft;
            return true;
        }))
        return;
    typedef L::_ENCRYPTION_IKEK_STATUS S;
    std::vector<std::uint8_t> payload(512, 0);
    Payload::Typed<S> s(payload.data(), payload.size());
    s.set(S::bIkek, state);
    s.set(S::bIkekReset, state);
    s.set(S::bControllerKey, state == kKeyDelivered ? kKeyDelivered : 0);
    ReplyStructure(r, a, payload);
}

// The logical-drive status with the model's encryption flags.
void LogicalDriveStatus(Request& r, Answer& a, const Handler& previous) {
    previous(r, a);
    const LogicalDrive* ld = r.controller.FindLogicalDrive(static_cast<int>(r.frame.unit) + 1);
    const Command& c = r.command;
    if (ld == nullptr || c.data == nullptr || a.scsiStatus != kStatusGood)
        return;
    Payload::Typed<L::_LOGICAL_DRIVE_STATUS>(c.data, c.dataLength).set(L::_LOGICAL_DRIVE_STATUS::bEncryptionFlags, ld->encryptionFlags);
}

} // namespace

void InstallEncryptionSetup(Host& host) {
    Emulator& e = host.Controllers();
    const Handler set = e.BmicHandler(true, 0x1E);
    const Handler sense = e.BmicHandler(false, 0x1E);
    const Handler status = e.BmicHandler(false, 0x12);
    e.RegisterBmic(true, 0x1E, [set](Request& r, Answer& a) { SetupSet(r, a, set); });
    e.RegisterBmic(false, 0x1E, [sense](Request& r, Answer& a) { KeyStatusSense(r, a, sense); });
    e.RegisterBmic(false, 0x12, [status](Request& r, Answer& a) { LogicalDriveStatus(r, a, status); });
}

} // namespace Sim
