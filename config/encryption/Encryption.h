#ifndef VEK_CONFIG_ENCRYPTION_ENCRYPTION_H
#define VEK_CONFIG_ENCRYPTION_ENCRYPTION_H

// The encryption engine of one controller: its login record (one role at a
// time, the password held in memory, the time of the last access), the
// role and capability queries and one request method per encryption change.
// Login records are process-wide and keyed by the controller's unique id.

#include <cstdint>
#include <string>

#include "command/payload/Structures.h"
#include "core/AttributeSource.h"
#include "core/OperationReturn.h"
#include "foundation/Containers.h"
#include "storage/schema/ArrayController.h"

class Encryption : public Core::AttributePublisher {
public:
    enum eRole { ROLE_NONE = -1, ROLE_CRYPTO = 0, ROLE_USER = 1 };
    enum eDeviceType { DEVICE_LOGICAL = 0, DEVICE_PHYSICAL = 1 };
    enum eBootPwd { BOOT_PASSWORD_REMOVE = 0, BOOT_PASSWORD_SUSPEND = 1, BOOT_PASSWORD_RESUME = 2 };
    typedef std::uint32_t eCapability;
    static const eCapability CAN_SET_KEY_NAMES = 0x2;
    static const eCapability CAN_SET_PASSWORD = 0x8;
    static const eCapability CAN_SET_MODE = 0x10;
    static const eCapability CAN_SET_KEY_CACHE = 0x20;
    static const eCapability CAN_IMPORT_KEY = 0x8000;
    static const eCapability CAN_CHANGE_CRYPTO_PASSWORD = 0x80000;
    static const eCapability CAN_CHANGE_USER_PASSWORD = 0x100000;
    // Rights of the access operations: firmware lock, recovery, the boot
    // password, user management and role reset.
    static const eCapability CAN_LOCK_FIRMWARE = 0x80;
    static const eCapability CAN_SET_RECOVERY = 0x800;
    static const eCapability CAN_SET_BOOT_PASSWORD = 0x2000;
    static const eCapability CAN_SUSPEND_BOOT_PASSWORD = 0x4000;
    static const eCapability CAN_REMOVE_BOOT_PASSWORD = 0x10000;
    static const eCapability CAN_MANAGE_USERS = 0x40000;
    static const eCapability CAN_RESTORE_ROLES = 0x200000;
    static const eCapability CAN_SET_REKEY = 0x40;
    static const eCapability CAN_SET_VOLATILE_KEYS = 0x800000;

    static const unsigned int PASSWORD_SIZE = 16;
    // Seconds a login stays fresh after its last access.
    static const std::int64_t FRESH_SECONDS = 1199;

    struct sInfo {
        unsigned char password[2][PASSWORD_SIZE];
        bool loggedIn[2];
        std::int64_t lastAccess;
    };
    typedef Common::map<std::string, sInfo> InfoMap;

    explicit Encryption(Schema::ArrayController& controller);
    // A device that is not a controller gives an engine without one.
    explicit Encryption(Common::shared_ptr<Core::Device> device);
    ~Encryption() override;

    bool hasController() const { return m_controller != nullptr; }

    // Login record.
    bool Login(eRole role, std::string& password);
    bool Logout();
    bool IsLoggedIn();
    bool IsLoggedIn(eRole role);
    eRole GetCurrentRole();
    std::string GetPassword(eRole role);
    void FillPassword(unsigned char* buffer, eRole role);
    void GetCurrentPassword(unsigned char* buffer);
    bool CheckTimeoutNotExpired();
    bool LoginHasTimedOut() { return !CheckTimeoutNotExpired(); }
    void ResetLastAccess();

    bool ExceededLoginAttempts(eRole role);
    bool ExceededUnlockVolumeAttempts();

    static bool CheckPassword(const std::string& password);

    // Roles and capabilities.
    Common::copy_ptr<PayloadStructure::_ENCRYPTION_ROLE_ATTRIBUTES> GetRoles(Core::OperationReturn& ret);
    std::uint32_t GetUserCount();
    std::uint32_t GetUserID(std::uint32_t index);
    const char* GetUserRole(std::uint32_t index);
    std::uint32_t GetUserCapability(std::uint32_t index);
    bool CanDo(eCapability capability);
    bool CanDo(eCapability capability, eRole role);

    // Status from Identify Controller.
    bool IsEncryptionOn();
    bool IsKeyModeLocal();
    bool PlaintextVolumesEnabled();
    // The mode the controller reports now. A failed read fails `ret` with
    // that failure and leaves `state` all false.
    struct ModeState {
        bool encryptionOn;
        bool localKey;
        bool plaintext;
    };
    bool ReadModeState(ModeState& state, Core::OperationReturn& ret);

    void SenseLocalKEKCache(bool& supported, bool& attemptsValid, bool& intervalValid, bool& reserved,
                            bool& persistenceValid, bool& persistent, std::uint16_t& minAttempts,
                            std::uint16_t& maxAttempts, std::uint16_t& attempts, std::uint16_t& minInterval,
                            std::uint16_t& maxInterval, std::uint16_t& interval, std::uint32_t& cacheFlags,
                            Core::OperationReturn& ret);
    bool IsLocalKEKCacheSupported();

    // Requests (EncryptionRequests.cpp): each leaves its outcome in ret.
    void SetPassword(eRole actingRole, eRole roleToChange, std::string& newPassword, bool logIn,
                     Core::OperationReturn& ret);
    void SetRoles(std::uint32_t capabilities, std::uint32_t roleRecord, Core::OperationReturn& ret);
    void ResetRoles(Core::OperationReturn& ret);
    void SetMode(bool autoConvert, bool plaintext, bool localKey, bool encryptionOn, Core::OperationReturn& ret);
    void LockFirmware(bool lock, Core::OperationReturn& ret);
    void SetIKEKName(const std::string& name, Core::OperationReturn& ret);
    void SetLocalKEKName(const std::string& name, Core::OperationReturn& ret);
    void SetForeignLocalKeyName(const std::string& name, Core::OperationReturn& ret);
    void SetLocalKEKCache(std::uint32_t control, std::uint16_t attempts, std::uint16_t interval,
                          Core::OperationReturn& ret);
    void SetServerName(const std::string& name, Core::OperationReturn& ret);
    void SetRecoveryParams(const std::string& question, const std::string& answer, Core::OperationReturn& ret);
    void SetBootPassword(const std::string& bootPassword, Core::OperationReturn& ret);
    void ModifyBootPasswordState(eBootPwd state, Core::OperationReturn& ret);
    void EncodeUnit(eDeviceType kind, std::uint32_t unit, bool keepData, Core::OperationReturn& ret);
    void DisableEncryptionOnUnit(eDeviceType kind, std::uint32_t unit, Core::OperationReturn& ret);
    void SetVolumeToPlainText(std::uint16_t logicalDrive, Core::OperationReturn& ret);
    void RekeyLogicalUnitDEK(std::uint32_t logicalDrive, Core::OperationReturn& ret);
    void RekeyPhysicalUnitDEK(std::uint32_t physicalDrive, Core::OperationReturn& ret);
    void RekeyAllKEKs(Core::OperationReturn& ret);
    void CryptoEraseLogicalUnit(std::uint32_t logicalDrive, Core::OperationReturn& ret);
    void SetDriveOptions(std::uint32_t drive, std::uint16_t feature, std::uint16_t option, std::uint16_t kind,
                         Core::OperationReturn& ret);
    void RescanKeys(Core::OperationReturn& ret);
    void SetKEKName(const std::string& name, bool local, Core::OperationReturn& ret);
    void ReturnToFactoryMode(const std::string& masterKey, Core::OperationReturn& ret);
    void UnlockLogicalUnits(const std::string& bootPassword, Core::OperationReturn& ret);
    void RecoverPassword(std::string& newPassword, const std::string& answer, Core::OperationReturn& ret);
    void CheckQLMStatus(Core::OperationReturn& ret);

    // The process-wide records; for the factory reset and for tests.
    static InfoMap& m_InfoMap();
    static void ClearAllRecords();

    // Overwrites bytes so that the compiler keeps the writes.
    static void Wipe(void* bytes, std::size_t size);
    // Wipes the characters of a text, then empties it.
    static void WipeText(std::string& text);

private:
    std::string key() const;
    sInfo* record();
    std::uint32_t identifyStatus(bool& answered, bool noCache);
    void publishLoginStatus(const char* value);
    void removeLoginStatus();

    Schema::ArrayController* m_controller;
};

#endif
