#include "config/encryption/Encryption.h"

#include <cstdlib>
#include <cstring>

#include "command/DeviceCommandReturn.h"
#include "config/encryption/EncryptionCommands.h"
#include "config/encryption/EncryptionNames.h"
#include "foundation/host/Clock.h"
#include "storage/operations/controller/ControllerInfoNames.h"

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace L = Payload::Layout;
typedef L::_ENCRYPTION_ROLE_ATTRIBUTES RA;

std::int64_t now() { return static_cast<std::int64_t>(Common::Host::clock().Now()); }

bool validRole(Encryption::eRole role) { return role == Encryption::ROLE_CRYPTO || role == Encryption::ROLE_USER; }

// Role records of the role attributes, by index.
struct RoleRecord {
    const Payload::Field<RA, Payload::Kind::BYTE>* value;
    const Payload::Field<RA, Payload::Kind::BYTE>* name;
    const Payload::Field<RA, Payload::Kind::DWORD>* caps;
};
const RoleRecord kRoleRecords[] = {
    {&RA::bRoleValue0, &RA::bRoleType0, &RA::dwSupportedDetailField0},
    {&RA::bRoleValue1, &RA::bRoleType1, &RA::dwSupportedDetailField1},
    {&RA::bRoleValue2, &RA::bRoleType2, &RA::dwSupportedDetailField2},
    {&RA::bRoleValue3, &RA::bRoleType3, &RA::dwSupportedDetailField3},
    {&RA::bRoleValue4, &RA::bRoleType4, &RA::dwSupportedDetailField4},
    {&RA::bRoleValue5, &RA::bRoleType5, &RA::dwSupportedDetailField5},
    {&RA::bRoleValue6, &RA::bRoleType6, &RA::dwSupportedDetailField6},
    {&RA::bRoleValue7, &RA::bRoleType7, &RA::dwSupportedDetailField7},
    {&RA::bRoleValue8, &RA::bRoleType8, &RA::dwSupportedDetailField8},
    {&RA::bRoleValue9, &RA::bRoleType9, &RA::dwSupportedDetailField9},
};
const std::uint32_t ROLE_RECORDS = sizeof(kRoleRecords) / sizeof(kRoleRecords[0]);

// The role attributes, or none when the sense failed.
struct Roles {
    Common::copy_ptr<PayloadStructure::_ENCRYPTION_ROLE_ATTRIBUTES> payload;
    bool read = false;
    Payload::Typed<RA> typed() const { return Payload::typed(payload); }
    std::uint64_t value(std::uint32_t i) const { return typed().value(*kRoleRecords[i].value); }
    std::uint32_t caps(std::uint32_t i) const { return static_cast<std::uint32_t>(typed().value(*kRoleRecords[i].caps)); }
    bool listed(std::uint32_t i) const { return read && i < ROLE_RECORDS && i < typed().value(RA::dwNumberOfROles); }
};

Roles readRoles(Encryption& engine) {
    Roles roles;
    Core::OperationReturn ret;
    roles.payload = engine.GetRoles(ret);
    roles.read = static_cast<bool>(ret);
    return roles;
}

bool isAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isAsciiLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool isAsciiUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }

template <class Test>
bool anyByte(const std::string& text, Test test) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (test(static_cast<unsigned char>(text[i])))
            return true;
    return false;
}

// Decimal attribute text as an unsigned 16-bit count; the default when absent.
unsigned int countOf(const Core::Device& device, const char* name, unsigned int absent) {
    if (!device.hasAttribute(name))
        return absent;
    return static_cast<unsigned int>(std::strtoul(device.getValueFor(name).c_str(), nullptr, 10) & 0xFFFF);
}

} // namespace

Encryption::Encryption(Schema::ArrayController& controller) : m_controller(&controller) {}

Encryption::Encryption(Common::shared_ptr<Core::Device> device)
    : m_controller(dynamic_cast<Schema::ArrayController*>(device.get())) {}

Encryption::~Encryption() {}

Encryption::InfoMap& Encryption::m_InfoMap() {
    static InfoMap* records = new InfoMap();
    return *records;
}

void Encryption::Wipe(void* bytes, std::size_t size) {
    volatile unsigned char* p = static_cast<volatile unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i)
        p[i] = 0;
}

void Encryption::WipeText(std::string& text) {
    if (!text.empty())
        Wipe(&text[0], text.size());
    text.clear();
}

void Encryption::ClearAllRecords() {
    InfoMap& records = m_InfoMap();
    for (InfoMap::iterator i = records.begin(); i != records.end(); ++i)
        Wipe(i->second.password, sizeof(i->second.password));
    records.clear();
}

std::string Encryption::key() const { return m_controller->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID); }

Encryption::sInfo* Encryption::record() {
    InfoMap& records = m_InfoMap();
    InfoMap::iterator found = records.find(key());
    return found == records.end() ? nullptr : &found->second;
}

void Encryption::publishLoginStatus(const char* value) {
    m_controller->Receive(Core::Attribute(CAC::ATTR_NAME_ENCRYPTION_LOGIN_STATUS, Core::AttributeValue(std::string(value))));
}

void Encryption::removeLoginStatus() { m_controller->Clear(CAC::ATTR_NAME_ENCRYPTION_LOGIN_STATUS); }

bool Encryption::Login(eRole role, std::string& password) {
    typedef L::_ENCRYPTION_VERIFY_PASSWORD V;
    Common::copy_ptr<PayloadStructure::_ENCRYPTION_VERIFY_PASSWORD> payload;
    Payload::Typed<V> v = Payload::typed(payload);
    const std::size_t length = password.size() < PASSWORD_SIZE ? password.size() : PASSWORD_SIZE;
    v.setBytes(V::bPassword, password.data(), length);
    v.set(V::dwRole, static_cast<std::uint32_t>(role));
    Core::OperationReturn ret;
    {
        SetControllerEncryptionVerifyPassword verify(payload);
        DeviceCommandReturn::executeCommand(verify, *m_controller, ret);
    }
    ControllerCommandDetail::wipe(payload);
    sInfo* info = record();
    if (!ret) {
        if (info != nullptr) {
            if (validRole(role)) {
                Wipe(info->password[role], PASSWORD_SIZE);
                info->loggedIn[role] = false;
            }
            info->lastAccess = -1;
        }
        removeLoginStatus();
        return false;
    }
    unsigned char slot[PASSWORD_SIZE] = {0};
    if (length > 0)
        std::memcpy(slot, password.data(), length);
    WipeText(password);
    if (info == nullptr) {
        sInfo fresh;
        std::memset(&fresh, 0, sizeof(fresh));
        info = &m_InfoMap().insert(InfoMap::value_type(key(), fresh)).first->second;
    }
    info->lastAccess = now();
    for (int r = 0; r < 2; ++r) {
        Wipe(info->password[r], PASSWORD_SIZE);
        info->loggedIn[r] = false;
    }
    if (validRole(role)) {
        std::memcpy(info->password[role], slot, PASSWORD_SIZE);
        info->loggedIn[role] = length > 0;
    }
    Wipe(slot, sizeof(slot));
    publishLoginStatus(role == ROLE_CRYPTO ? CAC::ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO
                                           : CAC::ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER);
    return true;
}

bool Encryption::Logout() {
    sInfo* info = record();
    if (info != nullptr) {
        Wipe(info->password, sizeof(info->password));
        info->loggedIn[0] = info->loggedIn[1] = false;
        info->lastAccess = -1;
    }
    removeLoginStatus();
    return info != nullptr;
}

bool Encryption::IsLoggedIn() { return IsLoggedIn(ROLE_CRYPTO) || IsLoggedIn(ROLE_USER); }

bool Encryption::IsLoggedIn(eRole role) {
    if (!validRole(role) || !m_controller->hasAttribute(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID))
        return false;
    sInfo* info = record();
    return info != nullptr && info->loggedIn[role];
}

Encryption::eRole Encryption::GetCurrentRole() {
    if (IsLoggedIn(ROLE_USER))
        return ROLE_USER;
    return IsLoggedIn(ROLE_CRYPTO) ? ROLE_CRYPTO : ROLE_NONE;
}

std::string Encryption::GetPassword(eRole role) {
    if (!validRole(role) || !m_controller->hasAttribute(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID))
        return std::string();
    sInfo* info = record();
    if (info == nullptr)
        return std::string();
    const char* slot = reinterpret_cast<const char*>(info->password[role]);
    std::size_t n = 0;
    while (n < PASSWORD_SIZE && slot[n] != 0)
        ++n;
    return std::string(slot, n);
}

void Encryption::FillPassword(unsigned char* buffer, eRole role) {
    if (!validRole(role))
        return;
    sInfo* info = record();
    if (info == nullptr)
        return;
    // Straight from the slot, so no copy of the password is left behind.
    const unsigned char* slot = info->password[role];
    for (std::size_t n = 0; n < PASSWORD_SIZE && slot[n] != 0; ++n)
        buffer[n] = slot[n];
}

void Encryption::GetCurrentPassword(unsigned char* buffer) { FillPassword(buffer, GetCurrentRole()); }

bool Encryption::CheckTimeoutNotExpired() {
    sInfo* info = record();
    if (info == nullptr)
        return false;
    if (info->lastAccess != -1 && info->lastAccess + FRESH_SECONDS >= now())
        return true;
    Wipe(info->password, sizeof(info->password));
    publishLoginStatus(CAC::ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT);
    return false;
}

void Encryption::ResetLastAccess() {
    if (!IsLoggedIn() || !CheckTimeoutNotExpired())
        return;
    record()->lastAccess = now();
}

bool Encryption::ExceededLoginAttempts(eRole role) {
    static const char* const names[] = {SAC::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO,
                                        SAC::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER};
    if (!validRole(role))
        return false;
    return countOf(*m_controller, names[role], 10) == 0;
}

bool Encryption::ExceededUnlockVolumeAttempts() {
    return countOf(*m_controller, SAC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS, 3) == 0;
}

bool Encryption::CheckPassword(const std::string& password) {
    if (password.size() < 8 || password.size() > 16)
        return false;
    if (!anyByte(password, isAsciiUpper) || !anyByte(password, isAsciiLower) || !anyByte(password, isAsciiDigit))
        return false;
    if (anyByte(password, [](unsigned char c) { return c == ' '; }))
        return false;
    return anyByte(password, [](unsigned char c) { return !isAsciiDigit(c) && !isAsciiLower(c) && !isAsciiUpper(c); });
}

Common::copy_ptr<PayloadStructure::_ENCRYPTION_ROLE_ATTRIBUTES> Encryption::GetRoles(Core::OperationReturn& ret) {
    SenseEncryptionRoles sense;
    DeviceCommandReturn::executeCommand(sense, *m_controller, ret);
    Common::copy_ptr<PayloadStructure::_ENCRYPTION_ROLE_ATTRIBUTES> copy;
    if (ret && sense.payload().getSize() >= copy.getSize())
        std::memcpy(copy.bytes(), sense.payload().bytes(), copy.getSize());
    return copy;
}

std::uint32_t Encryption::GetUserCount() {
    const Roles roles = readRoles(*this);
    return roles.read ? static_cast<std::uint32_t>(roles.typed().value(RA::dwNumberOfROles)) : 2;
}

std::uint32_t Encryption::GetUserID(std::uint32_t index) {
    const Roles roles = readRoles(*this);
    return roles.listed(index) ? static_cast<std::uint32_t>(roles.value(index)) : 0xFFFFFFFFu;
}

const char* Encryption::GetUserRole(std::uint32_t index) {
    static char name[16];
    std::memset(name, 0, sizeof(name));
    const Roles roles = readRoles(*this);
    if (roles.listed(index))
        roles.typed().getBytes(*kRoleRecords[index].name, name, 15);
    return name;
}

std::uint32_t Encryption::GetUserCapability(std::uint32_t index) {
    const Roles roles = readRoles(*this);
    return roles.listed(index) ? roles.caps(index) : 0;
}

bool Encryption::CanDo(eCapability capability) {
    if (capability == 0)
        return true;
    const Roles roles = readRoles(*this);
    if (!roles.read)
        return false;
    if (!IsLoggedIn())
        return capability == CAN_SET_PASSWORD || (roles.caps(2) & capability) != 0;
    if (IsLoggedIn(ROLE_CRYPTO) && roles.value(0) == 0)
        return (roles.caps(0) & capability) != 0;
    if (IsLoggedIn(ROLE_USER) && roles.value(1) == 1)
        return (roles.caps(1) & capability) != 0;
    return false;
}

bool Encryption::CanDo(eCapability capability, eRole role) {
    if (capability == 0)
        return true;
    if (!validRole(role))
        return false;
    const Roles roles = readRoles(*this);
    return roles.read && roles.value(role) == static_cast<std::uint64_t>(role) && (roles.caps(role) & capability) != 0;
}

std::uint32_t Encryption::identifyStatus(bool& answered, bool noCache) {
    SenseControllerCommand<IdentifyControllerTrait> identify;
    identify.NoCache(noCache);
    Core::OperationReturn ret;
    DeviceCommandReturn::executeCommand(identify, *m_controller, ret);
    answered = static_cast<bool>(ret);
    return answered ? static_cast<std::uint32_t>(Payload::typed(identify.payload()).value(L::_IDENTIFY_CONTROLLER::dwEncryptionStatus)) : 0;
}

bool Encryption::ReadModeState(ModeState& state, Core::OperationReturn& ret) {
    state.encryptionOn = state.localKey = state.plaintext = false;
    if (!ret)
        return false;
    SenseControllerCommand<IdentifyControllerTrait> identify;
    identify.NoCache(true);
    if (!DeviceCommandReturn::executeCommand(identify, *m_controller, ret))
        return false;
    const std::uint32_t status =
        static_cast<std::uint32_t>(Payload::typed(identify.payload()).value(L::_IDENTIFY_CONTROLLER::dwEncryptionStatus));
    state.encryptionOn = (status & 0x1u) != 0;
    state.localKey = (status & 0x4u) != 0;
    state.plaintext = (status & (1u << 19)) != 0;
    return true;
}

bool Encryption::IsEncryptionOn() {
    bool answered = false;
    return (identifyStatus(answered, false) & 0x1u) != 0;
}

bool Encryption::IsKeyModeLocal() {
    bool answered = false;
    const std::uint32_t status = identifyStatus(answered, false);
    return !answered || (status & 0x4u) != 0;
}

bool Encryption::PlaintextVolumesEnabled() {
    bool answered = false;
    return (identifyStatus(answered, false) & (1u << 19)) != 0;
}

void Encryption::SenseLocalKEKCache(bool& supported, bool& attemptsValid, bool& intervalValid, bool& reserved,
                                    bool& persistenceValid, bool& persistent, std::uint16_t& minAttempts,
                                    std::uint16_t& maxAttempts, std::uint16_t& attempts, std::uint16_t& minInterval,
                                    std::uint16_t& maxInterval, std::uint16_t& interval, std::uint32_t& cacheFlags,
                                    Core::OperationReturn& ret) {
    typedef L::_ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES K;
    supported = attemptsValid = intervalValid = reserved = persistent = false;
    attempts = interval = 0;
    SenseEncryptionLocalKEKCache sense;
    DeviceCommandReturn::executeCommand(sense, *m_controller, ret);
    if (!ret)
        return;
    const Payload::Typed<K> k = Payload::typed(sense.payload());
    const std::uint32_t bits = static_cast<std::uint32_t>(k.value(K::dwSupportedBits));
    cacheFlags = static_cast<std::uint32_t>(k.value(K::dwFlags));
    supported = (bits & 1u) != 0;
    attemptsValid = (bits & 2u) != 0;
    intervalValid = (bits & 4u) != 0;
    persistenceValid = (bits & 8u) != 0;
    if (attemptsValid) {
        minAttempts = static_cast<std::uint16_t>(k.value(K::wMinRetryAttempts));
        maxAttempts = static_cast<std::uint16_t>(k.value(K::wMaxRetryAttempts));
        attempts = static_cast<std::uint16_t>(k.value(K::wCurrentRetryAttempts));
    }
    if (intervalValid) {
        minInterval = static_cast<std::uint16_t>(k.value(K::wMinRetryInterval));
        maxInterval = static_cast<std::uint16_t>(k.value(K::wMaxRetryInterval));
        interval = static_cast<std::uint16_t>(k.value(K::wCurrentRetryInterval));
    }
    if (persistenceValid)
        persistent = (cacheFlags & 2u) != 0;
}

bool Encryption::IsLocalKEKCacheSupported() {
    bool supported = false, a = false, i = false, r = false, pv = false, p = false;
    std::uint16_t w[6] = {0, 0, 0, 0, 0, 0};
    std::uint32_t flags = 0;
    Core::OperationReturn ret;
    SenseLocalKEKCache(supported, a, i, r, pv, p, w[0], w[1], w[2], w[3], w[4], w[5], flags, ret);
    return static_cast<bool>(ret) && supported;
}
