// The request methods of the encryption engine: each fills one request
// payload, sends it to the controller and, for the common pattern, refreshes
// the login afterwards whatever the outcome.

#include <cstring>

#include "command/DeviceCommandReturn.h"
#include "config/encryption/Encryption.h"
#include "config/encryption/EncryptionCommands.h"
#include "config/encryption/EncryptionNames.h"
#include "foundation/host/Clock.h"
#include "storage/operations/controller/ControllerInfoNames.h"

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace L = Payload::Layout;

const unsigned int KEK_POLLS = 480;
const unsigned int KEK_POLL_MS = 250;

enum KeyType : std::uint32_t { KEY_ALL_KEKS = 1, KEY_UNIT_DEK = 2, KEY_ENCODE_KEEP = 4, KEY_ENCODE_DESTROY = 8, KEY_PLAINTEXT = 0x10 };

// One request of command class C: a zeroed payload that is wiped once sent.
template <class C>
class Request {
public:
    typedef typename C::Payload P;
    typedef typename P::layout Lay;

    Request() {}
    ~Request() { ControllerCommandDetail::wipe(payload); }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    Payload::Typed<Lay> fields() { return Payload::typed(payload); }

    // The current login: its password straight into the field, its role word.
    template <class PasswordField, class RoleField>
    void login(Encryption& engine, const PasswordField& password, const RoleField& role) {
        engine.GetCurrentPassword(payload.bytes() + password.offset);
        fields().set(role, static_cast<std::uint32_t>(engine.GetCurrentRole()));
    }
    // The first min(length, limit) bytes of a text.
    template <class Field>
    void text(const Field& field, const std::string& value, std::size_t limit) {
        const std::size_t width = limit < field.size ? limit : field.size;
        fields().setBytes(field, value.data(), value.size() < width ? value.size() : width);
    }
    template <class Field>
    void text(const Field& field, const std::string& value) {
        text(field, value, field.size);
    }
    bool send(Schema::ArrayController& controller, Core::OperationReturn& ret) {
        C command(payload);
        DeviceCommandReturn::executeCommand(command, controller, ret);
        return static_cast<bool>(ret);
    }

    Common::copy_ptr<P> payload;
};

// A new failure return carrying one reason, in place of the caller's.
void failWith(Core::OperationReturn& ret, const char* reason) {
    ret = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    ret.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON, Core::AttributeValue(std::string(reason))));
}

void addReason(Core::OperationReturn& ret, const char* reason) {
    ret.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON, Core::AttributeValue(std::string(reason))));
}

// The reason for a key that was not served, from the last status read:
// the master key's status, or with a remote key already set also its
// reset status, tested code by code.
const char* kekFailureReason(std::uint8_t ikek, std::uint8_t reset, bool remoteSet) {
    static const struct {
        std::uint8_t status;
        const char* reason;
    } reasons[] = {
        {4, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_NOT_FOUND},
        {5, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_COMM_FAILURE},
        {9, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_VERIFY_FAILURE},
        {12, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_REPLICATION_CHECK_FAILURE},
    };
    for (const auto& r : reasons)
        if (ikek == r.status || (remoteSet && reset == r.status))
            return r.reason;
    return CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY;
}

enum PollVerdict { POLL_WORKING, POLL_DONE, POLL_FAILED };

} // namespace

void Encryption::SetPassword(eRole actingRole, eRole roleToChange, std::string& newPassword, bool logIn,
                             Core::OperationReturn& ret) {
    typedef L::_ENCRYPTION_PASSWORD F;
    {
        Request<SetControllerEncryptionPassword> r;
        r.fields().set(F::dwMyRole, static_cast<std::uint32_t>(actingRole));
        GetCurrentPassword(r.payload.bytes() + F::bMyPassword.offset);
        r.fields().set(F::dwRoleToChange, static_cast<std::uint32_t>(roleToChange));
        r.text(F::bNewPassword, newPassword);
        r.send(*m_controller, ret);
    }
    if (ret && logIn)
        Login(roleToChange, newPassword);
    ResetLastAccess();
}

void Encryption::SetRoles(std::uint32_t capabilities, std::uint32_t roleRecord, Core::OperationReturn& ret) {
    typedef L::_ENCRYPTION_ROLE_SERVICES F;
    Request<SetControllerEncryptionRoleServices> r;
    r.login(*this, F::bPassword, F::dwRole);
    r.fields().set(F::dwRoleToModify, roleRecord);
    r.fields().set(F::dwNewCaps, capabilities);
    r.send(*m_controller, ret);
    ResetLastAccess();
}

void Encryption::ResetRoles(Core::OperationReturn& ret) {
    typedef L::_ENCRYPTION_ROLE_SERVICES_RESET F;
    Request<SetControllerEncryptionRoleServicesReset> r;
    r.login(*this, F::bPassword, F::dwRole);
    r.send(*m_controller, ret);
    ResetLastAccess();
}

void Encryption::SetMode(bool autoConvert, bool plaintext, bool localKey, bool encryptionOn, Core::OperationReturn& ret) {
    typedef L::_ENCRYPTION_SET_MODE F;
    Request<SetControllerEncryptionMode> r;
    r.login(*this, F::bPassword, F::dwRole);
    const std::uint32_t mode = (autoConvert ? 8u : 0u) | (plaintext ? 4u : 0u) | (localKey ? 2u : 0u) | (encryptionOn ? 1u : 0u);
    r.fields().set(F::dwAction, mode);
    if (!r.send(*m_controller, ret)) {
        bool answered = false;
        const std::uint32_t status = identifyStatus(answered, true);
        if (answered && (status & 0x8u) != 0)
            addReason(ret, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_SELFTEST_FAILED);
    }
    ResetLastAccess();
}

void Encryption::LockFirmware(bool lock, Core::OperationReturn& ret) {
    typedef L::_ENCRYPTION_LOCK_FIRMWARE F;
    Request<SetControllerEncryptionLockFirmware> r;
    r.login(*this, F::bPassword, F::dwRole);
    r.fields().set(F::dwAction, lock ? 0u : 1u);
    r.send(*m_controller, ret);
    ResetLastAccess();
}

void Encryption::SetIKEKName(const std::string& name, Core::OperationReturn& ret) {
    typedef L::_ENCRYPTION_IKEK F;
    Request<SetControllerEncryptionIKEK> r;
    r.login(*this, F::bPassword, F::dwRole);
    r.text(F::bIKEK, name);
    r.send(*m_controller, ret);
    ResetLastAccess();
}

void Encryption::SetLocalKEKName(const std::string& name, Core::OperationReturn& ret) {
    typedef L::_ENCRYPTION_LOCAL_KEK F;
    Request<SetControllerEncryptionLocalKEK> r;
    r.login(*this, F::bPassword, F::dwRole);
    r.text(F::bLocalKEK, name);
    r.send(*m_controller, ret);
    ResetLastAccess();
}

void Encryption::SetForeignLocalKeyName(const std::string& name, Core::OperationReturn& ret) {
    typedef L::_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT F;
    Request<SetControllerEncryptionForeignLocalKeyImport> r;
    r.login(*this, F::bPassword, F::dwRole);
    r.text(F::bKeyName, name);
    r.send(*m_controller, ret);
    ResetLastAccess();
}

void Encryption::SetLocalKEKCache(std::uint32_t control, std::uint16_t attempts, std::uint16_t interval,
                                  Core::OperationReturn& ret) {
    typedef L::_ENCRYPTION_LOCAL_KEK_CACHE F;
    Request<SetControllerEncryptionLocalKEKCache> r;
    r.login(*this, F::bPassword, F::dwRole);
    r.fields().set(F::dwControl, control);
    r.fields().set(F::wRetryAttempts, attempts);
    r.fields().set(F::wRetryInterval, interval);
    r.send(*m_controller, ret);
    ResetLastAccess();
}

void Encryption::SetServerName(const std::string& name, Core::OperationReturn& ret) {
    Request<SetControllerEncryptionServerName> r;
    r.text(L::_ENCRYPTION_SERVER_NAME::bServerName, name);
    r.send(*m_controller, ret);
    ResetLastAccess();
}

void Encryption::SetRecoveryParams(const std::string& question, const std::string& answer, Core::OperationReturn& ret) {
    typedef L::_ENCRYPTION_PASSWORD_RECOVERY_PARAMS F;
    Request<SetControllerEncryptionRecoveryParams> r;
    r.login(*this, F::bPassword, F::dwRole);
    r.text(F::bQuestion, question);
    r.text(F::bAnswer, answer);
    r.send(*m_controller, ret);
    ResetLastAccess();
}

void Encryption::SetBootPassword(const std::string& bootPassword, Core::OperationReturn& ret) {
    typedef L::_ENCRYPTION_BOOT_PASSWORD F;
    Request<SetControllerEncryptionSetBootPassword> r;
    r.login(*this, F::bPassword, F::dwRole);
    r.text(F::bBootPassword, bootPassword, 32);
    r.send(*m_controller, ret);
    ResetLastAccess();
}

namespace {
template <class C>
void sendBootPasswordState(Encryption& engine, Schema::ArrayController& controller, Core::OperationReturn& ret) {
    typedef L::_ENCRYPTION_BOOT_PASSWORD F;
    Request<C> r;
    r.login(engine, F::bPassword, F::dwRole);
    r.send(controller, ret);
}
} // namespace

void Encryption::ModifyBootPasswordState(eBootPwd state, Core::OperationReturn& ret) {
    typedef void (*Sender)(Encryption&, Schema::ArrayController&, Core::OperationReturn&);
    static const Sender senders[] = {sendBootPasswordState<SetControllerEncryptionBootPasswordRemove>,
                                     sendBootPasswordState<SetControllerEncryptionBootPasswordSuspend>,
                                     sendBootPasswordState<SetControllerEncryptionBootPasswordResume>};
    if (state >= BOOT_PASSWORD_REMOVE && state <= BOOT_PASSWORD_RESUME)
        senders[state](*this, *m_controller, ret);
    ResetLastAccess();
}

namespace {
void sendRekey(Encryption& engine, Schema::ArrayController& controller, std::uint32_t keyType, std::uint32_t unit,
               std::uint32_t kind, Core::OperationReturn& ret) {
    typedef L::_ENCRYPTION_REKEY F;
    Request<SetControllerEncryptionRekey> r;
    r.login(engine, F::bPassword, F::dwRole);
    r.fields().set(F::dwKeyType, keyType);
    r.fields().set(F::dwIndex, unit);
    r.fields().set(F::dwDriveType, kind);
    r.send(controller, ret);
    engine.ResetLastAccess();
}
} // namespace

void Encryption::EncodeUnit(eDeviceType kind, std::uint32_t unit, bool keepData, Core::OperationReturn& ret) {
    sendRekey(*this, *m_controller, keepData ? KEY_ENCODE_KEEP : KEY_ENCODE_DESTROY, unit, kind, ret);
}

void Encryption::DisableEncryptionOnUnit(eDeviceType kind, std::uint32_t unit, Core::OperationReturn& ret) {
    sendRekey(*this, *m_controller, KEY_PLAINTEXT, unit, kind, ret);
}

void Encryption::SetVolumeToPlainText(std::uint16_t logicalDrive, Core::OperationReturn& ret) {
    sendRekey(*this, *m_controller, KEY_PLAINTEXT, logicalDrive, DEVICE_LOGICAL, ret);
}

void Encryption::RekeyLogicalUnitDEK(std::uint32_t logicalDrive, Core::OperationReturn& ret) {
    sendRekey(*this, *m_controller, KEY_UNIT_DEK, logicalDrive, DEVICE_LOGICAL, ret);
}

void Encryption::RekeyPhysicalUnitDEK(std::uint32_t physicalDrive, Core::OperationReturn& ret) {
    sendRekey(*this, *m_controller, KEY_UNIT_DEK, physicalDrive, DEVICE_PHYSICAL, ret);
}

void Encryption::RekeyAllKEKs(Core::OperationReturn& ret) { sendRekey(*this, *m_controller, KEY_ALL_KEKS, 0, 0, ret); }

void Encryption::CryptoEraseLogicalUnit(std::uint32_t logicalDrive, Core::OperationReturn& ret) {
    EncodeUnit(DEVICE_LOGICAL, logicalDrive, false, ret);
    ResetLastAccess();
}

void Encryption::SetDriveOptions(std::uint32_t drive, std::uint16_t feature, std::uint16_t option, std::uint16_t kind,
                                 Core::OperationReturn& ret) {
    typedef L::_ENCRYPTION_DRIVE_FEATURES F;
    Request<SetControllerEncryptionDriveFeatures> r;
    r.login(*this, F::bPassword, F::dwRole);
    r.fields().set(F::wFeature, feature);
    r.fields().set(F::wOption, option);
    r.fields().set(F::dwDriveNumber, drive);
    r.fields().set(F::dwDriveType, kind);
    r.send(*m_controller, ret);
    ResetLastAccess();
}

void Encryption::RescanKeys(Core::OperationReturn& ret) {
    Request<SetControllerEncryptionRescanKeys> r;
    r.send(*m_controller, ret);
    ResetLastAccess();
}

void Encryption::SetKEKName(const std::string& name, bool local, Core::OperationReturn& ret) {
    typedef L::_ENCRYPTION_IKEK_STATUS S;
    const bool remoteSet = m_controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET);
    if (local) {
        SetLocalKEKName(name, ret);
        return;
    }
    SetIKEKName(name, ret);
    // A refused name request ends here with its own failure.
    if (!ret)
        return;
    std::uint8_t lastIkek = 0, lastReset = 0;
    for (unsigned int poll = 0; poll < KEK_POLLS; ++poll) {
        SenseEncryptionIKEKStatus sense;
        sense.NoCache(true);
        Core::OperationReturn pollRet;
        DeviceCommandReturn::executeCommand(sense, *m_controller, pollRet);
        PollVerdict verdict = POLL_WORKING;
        if (pollRet) {
            const Payload::Typed<S> s = Payload::typed(sense.payload());
            const std::uint8_t ikek = static_cast<std::uint8_t>(s.value(S::bIkek));
            const std::uint8_t reset = static_cast<std::uint8_t>(s.value(S::bIkekReset));
            const std::uint8_t controllerKey = static_cast<std::uint8_t>(s.value(S::bControllerKey));
            lastIkek = ikek;
            lastReset = reset;
            if (remoteSet)
                verdict = reset == 3 || (reset == 0 && ikek == 3) ? POLL_DONE : reset == 4 ? POLL_FAILED : POLL_WORKING;
            else
                verdict = controllerKey == 3 && ikek == 3 ? POLL_DONE : ikek == 4 ? POLL_FAILED : POLL_WORKING;
        }
        if (verdict == POLL_DONE)
            return;
        if (verdict == POLL_FAILED)
            break;
        Common::Host::clock().SleepMilliseconds(KEK_POLL_MS);
    }
    failWith(ret, kekFailureReason(lastIkek, lastReset, remoteSet));
}

void Encryption::ReturnToFactoryMode(const std::string& masterKey, Core::OperationReturn& ret) {
    typedef L::_ENCRYPTION_RETURN_TO_FACTORY F;
    Request<SetControllerEncryptionReturnToFactory> r;
    r.fields().set(F::dwAction, 1);
    r.text(F::bKEK, masterKey);
    r.fields().set(F::dwRole, 0);
    if (!r.send(*m_controller, ret))
        return;
    ClearAllRecords();
    Logout();
}

void Encryption::UnlockLogicalUnits(const std::string& bootPassword, Core::OperationReturn& ret) {
    typedef L::_ENCRYPTION_UNLOCK_VOLUMES F;
    Request<SetControllerEncryptionUnlockVolumes> r;
    r.fields().set(F::bCount, 1);
    r.text(F::bBootPassword, bootPassword, 32);
    r.send(*m_controller, ret);
}

void Encryption::RecoverPassword(std::string& newPassword, const std::string& answer, Core::OperationReturn& ret) {
    typedef L::_ENCRYPTION_PASSWORD_RECOVERY_PARAMS_CHECK F;
    bool sent = false;
    {
        Request<SetControllerEncryptionRecoveryCheck> r;
        r.text(F::bAnswer, answer);
        r.text(F::bNewPassword, newPassword);
        sent = r.send(*m_controller, ret);
    }
    if (sent)
        Login(ROLE_CRYPTO, newPassword);
}

void Encryption::CheckQLMStatus(Core::OperationReturn& ret) {
    const Core::Device& c = *m_controller;
    const std::string retrieval = c.getValueFor(SAC::ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS);
    if (c.hasAttribute(SAC::ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS) &&
        retrieval == SAC::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_NOT_NEEDED)
        return;
    if (!c.hasAttributeAndIs(SAC::ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS,
                             SAC::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_VALID)) {
        failWith(ret, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_KEY_MANAGER_RETRIEVAL_STATUS_NOT_VALID);
        return;
    }
    const char* const connection = SAC::ATTR_NAME_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS;
    if (c.hasAttributeAndIs(connection, SAC::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_CONFIGURED)) {
        failWith(ret, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_KEY_MANAGER_NOT_CONFIGURED);
        return;
    }
    if (c.hasAttributeAndIs(connection, SAC::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_REDUNDANT_NO_CONNECTION) ||
        c.hasAttributeAndIs(connection, SAC::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_REDUNDANT_NO_CONNECTION))
        failWith(ret, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_KEY_MANAGER_NO_CONNECTION);
}
