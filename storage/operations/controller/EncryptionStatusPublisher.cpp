// The controller's encryption support, mode and status word, and the
// encryption senses of key cache, boot password, passwords, key manager,
// boot status, initial keys, enabled features and recovery question. The
// senses share one return: the first that fails ends them.

#include <cstring>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace L = Payload::Layout;
using namespace ControllerInfo;

// Binds one sense command, chosen by the trait, to a single way of running it; N is handed on to
// the base class. Callers read payload() only after run has returned true.
template <class Trait, unsigned int N>
class EncryptionSense : public SenseEncryptionClass<SenseControllerCommand<Trait>, Trait, N> {
public:
    // Sent into the shared return; true when it succeeded.
    bool run(Schema::ArrayController& c, Core::OperationReturn& shared) {
        // The outcome goes into the caller's return object, which the publishers pass from one to
        // the next, so a failure recorded here is still there when the next sense starts.
        DeviceCommandReturn::executeCommand(*this, c, shared);
        return static_cast<bool>(shared);
    }
};

// Ties an attribute to a bit of the status word. As each row carries its own bit number, rows can
// be moved without changing their meaning.
struct Named {
    const char* name;
    unsigned int bit;
};

// Support flags: identify byte 126 bit, feature page bit.
struct SupportFlag {
    const char* name;
    int identifyBit;   // -1: not published without feature pages
    unsigned int pageBit;
};
const SupportFlag kSupport[] = {
    {AC::ATTR_NAME_ENCRYPTION_KEYMANAGER_MODE_CONVERSION_SUPPORTED, 2, 1},
    {AC::ATTR_NAME_ENCRYPTION_DORVEX_MIXING_SUPPORTED, 3, 2},
    {AC::ATTR_NAME_ENCRYPTION_ACOUSTICS_MIXING_SUPPORTED, 4, 3},
    {AC::ATTR_NAME_ENCRYPTION_DYNAMIC_ROLES_SUPPORTED, 5, 4},
    {AC::ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED, 6, 5},
    {AC::ATTR_NAME_ENCRYPTION_FEATURE_BREAKOUT_SUPPORTED, -1, 6},
};

// Status word bits published TRUE when set (bit 24 inverted, in its own row).
const Named kStatusFlags[] = {
    {AC::ATTR_NAME_ENCRYPTION_ENABLED, 0},
    {AC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED, 2},
};
// For attributes that report a result in words instead of true or false. A set bit selects the
// failed text and a clear bit the passed text.
struct PassFail {
    const char* name;
    const char* failed;
    const char* passed;
    unsigned int bit;
};
// A status word of 0x10 has only bit 4 set, so the CSP NVRAM row reports failed and the other two
// report passed.
const PassFail kSelfTests[] = {
    {AC::ATTR_NAME_ENCRYPTION_SELFTEST_STATUS, AC::ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED,
     AC::ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_PASSED, 3},
    {AC::ATTR_NAME_ENCRYPTION_CSP_NVRAM_STATUS, AC::ATTR_VALUE_ENCRYPTION_CSP_NVRAM_STATUS_FAILED,
     AC::ATTR_VALUE_ENCRYPTION_CSP_NVRAM_STATUS_PASSED, 4},
    {AC::ATTR_NAME_ENCRYPTION_RTC_SRAM_STATUS, AC::ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_FAILED,
     AC::ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_PASSED, 5},
};
const Named kMoreStatusFlags[] = {
    {AC::ATTR_NAME_ENCRYPTION_IKEY_REKEY_IN_PROGRESS, 8},
    {AC::ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED, 10},
    {AC::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET, 11},
    {AC::ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET, 12},
    {AC::ATTR_NAME_ENCRYPTION_FW_LOCKED, 14},
    {AC::ATTR_NAME_ENCRYPTION_RECOVERY_PARAMS_SET, 16},
    {AC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET, 17},
    {AC::ATTR_NAME_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD, 18},
    {AC::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED, 19},
};
const Named kLastStatusFlags[] = {
    {AC::ATTR_NAME_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED, 25},
    {AC::ATTR_NAME_ENCRYPTION_REMOTE_MODE_KEY_MISMATCH, 26},
    {AC::ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET, 27},
    {AC::ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_ENABLED, 28},
};
// Indexed by the 4-bit reason field of the status word, so the order is the encoding. The bound of
// 5 in publishStatusWord must follow the length of this table.
const char* const kReasons[] = {
    AC::ATTR_VALUE_ENCRYPTION_REASON_RTF_NOT_ME, AC::ATTR_VALUE_ENCRYPTION_REASON_RTF_CORRUPT_CSP_NVRAM,
    AC::ATTR_VALUE_ENCRYPTION_REASON_RTF_SRAM_POWER_LOST, AC::ATTR_VALUE_ENCRYPTION_REASON_RTF_CACHE_MODULE_CHANGED,
    AC::ATTR_VALUE_ENCRYPTION_REASON_RTF_ZMR_MODE};
// Indexed by the low two bits of the extra controller flags. The value 3 has no entry, and
// publishEncryptionInfo checks for that.
const char* const kModes[] = {AC::ATTR_VALUE_ENCRYPTION_MODE_BYPASS, AC::ATTR_VALUE_ENCRYPTION_MODE_ALTERNATING_BYPASS,
                              AC::ATTR_VALUE_ENCRYPTION_MODE_NO_BYPASS};
// The position in this array is the bit number in the boot password status word, so the order must
// not change.
const char* const kBootPassword[] = {AC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET,
                                     AC::ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED,
                                     AC::ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD};
// Runs parallel to the values array in publishPasswordStatus: attempts for crypto and user, then
// lockout seconds for crypto and user. Both must be changed together.
const char* const kPasswordNumbers[] = {AC::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO,
                                        AC::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER,
                                        AC::ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_CRYPTO,
                                        AC::ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_USER};
// Indexed by the retrieval status byte. The last entry, index 3, is also the state that
// publishKeyManager requires before it reports a connection.
const char* const kRetrieval[] = {
    AC::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_NOT_NEEDED, AC::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_NEEDED,
    AC::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_REQUESTED, AC::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_VALID};
const char* const kConnection[] = {
    AC::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_CONFIGURED,
    AC::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_REDUNDANT_OK,
    AC::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_REDUNDANT_ONE_CONNECTION,
    AC::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_REDUNDANT_NO_CONNECTION,
    AC::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_REDUNDANT_OK,
    AC::ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_REDUNDANT_NO_CONNECTION};
// The position is the bit number in the boot status word. A value of 0x08 sets only the bad boot
// password entry.
const char* const kBootDisabled[] = {
    AC::ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_RETREIVAL_CONNECTIVITY_ERROR,
    AC::ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_MISSING_FROM_KMV, AC::ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_DEK_WONT_DECRYPT,
    AC::ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD, AC::ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH};
// In the same order as the three status bytes gathered in publishInitialKeys.
const char* const kInitialKeys[] = {AC::ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK,
                                    AC::ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_RESET,
                                    AC::ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY};
// Shared by the three initial key attributes and indexed by their status byte. It has 14 entries,
// and the bound in publishInitialKeys depends on that number.
const char* const kInitialStatus[] = {
    AC::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NOT_APPLICABLE, AC::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NEEDED_BUT_NOT_REQUESTED,
    AC::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_REQUESTED, AC::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_OBTAINED,
    AC::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NOT_FOUND, AC::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_CONNECTION_ERROR,
    AC::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_MISMATCH, AC::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_NEEDS_VERIFY,
    AC::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_VERIFY_IN_PROGRESS, AC::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_VERIFY_FAILED,
    AC::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_NEEDS_CHECK_REPLICATION, AC::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_CHECK_REPLICATION,
    AC::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_FAILED_REPLICATION, AC::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_BEING_IMPORTED};
// The position is the feature's bit number, and the 24 entries match both the loop bound and the
// default mask in publishEnabledFeatures. Inserting a name in the middle would shift all those
// after it.
const char* const kFeatures[] = {
    AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_CONFIGURABLE_USER_ROLES, AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_PASSWORD_RECOVERY_USER_ROLE,
    AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_USERS, AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_FIRMWARE_LOCK,
    AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_ENCRYPTION_DISABLE, AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_ALLOW_PLAINTEXT_VOLUMES,
    AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_REMOTE_MODE, AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_MODE,
    AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_EXPRESS, AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_DESTRUCTIVE_ENCODE,
    AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_ENCODE, AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_DATA_REKEY,
    AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_DRIVE_REKEY, AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_MASTER_KEY_REKEY,
    AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_VOLATILE_KEYS, AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_KEY_CACHE,
    AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_BOOT_PASSWORD, AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_BOOT_TIME_REMOTE_AUTH,
    AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_CRYPTO_ERASE, AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_IMPORT_FOREIGN_KEYS,
    AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_PAUSE_RESUME_BOOT_PASSWORD, AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_KEY_MANAGER_CONVERSION,
    AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_RETURN_TO_FACTORY, AC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_DISABLE_ENCRYPTION_ON_UNIT};

// This attribute is keyed by the literal text itself and not by a constant of the controller
// interface, so readers must use the same string.
const char* const kRecoveryQuestion = "ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION";

// Takes the array by reference so that its length is deduced; a plain pointer would not compile
// here.
template <std::size_t N>
void clearAll(Schema::ArrayController& c, const char* const (&names)[N]) {
    for (const char* n : names)
        c.Clear(n);
}

// The question text from byte 0 up to its first NUL, within the payload.
std::string questionOf(const Common::copy_ptr<PayloadStructure::_ENCRYPTION_PASSWORD_RECOVERY_PARAMS>& payload) {
    const char* text = reinterpret_cast<const char*>(payload.bytes());
    // The search for the NUL is bounded by the payload size, so a question that fills the payload
    // without a terminator is still read within it. A null payload gives length 0 and an empty
    // string.
    const std::size_t n = text == nullptr ? 0 : strnlen(text, payload.getSize());
    return std::string(text == nullptr ? "" : text, n);
}

// Used in two places, for the one-button check and for the published question. The trait is named
// for setting, but here the command is run to read the parameters back.
typedef EncryptionSense<SetEncryptionRecoveryParamsTrait, 3> RecoverySense;

// Support flags; false when encryption is unsupported or unknown.
bool publishSupport(Schema::ArrayController& c, const ReadArrayControllerInfo::Identify& identify,
                    const ReadArrayControllerInfo::Features& sf, bool pages, bool& breakout) {
    typedef L::_SENSE_FEATURE_PAGE_7_ENCRYPTION_SUB_PAGE_1 P;
    // Set before any return, so the caller has a defined value even when support is absent.
    breakout = false;
    std::uint64_t bits = 0;
    if (pages) {
        Page page(sf, 7, 1);
        // Without the page nothing is stored, not even a false for support, and the caller stops.
        if (!page.found())
            return false;
        bits = page.data<P>().value(P::bFlags1);
    } else {
        bits = identifyOf(identify).valueAt(ID::pbFeaturesSupported, 8);
    }
    // Bit 0 means support in both sources; the other bits differ and go through the table.
    flag(c, AC::ATTR_NAME_ENCRYPTION_SUPPORTED, bit(bits, 0));
    if (!bit(bits, 0))
        return false;
    // The source decides the meaning of a value. Bits of 0x03 report key manager mode conversion
    // as supported when they come from the page, through bit 1, but not when they come from
    // identify, where that feature is bit 2.
    for (const SupportFlag& f : kSupport) {
        // Skips the row that has no identify bit, before its -1 could be converted to an unsigned
        // bit number.
        if (!pages && f.identifyBit < 0)
            continue;
        flag(c, f.name, bit(bits, pages ? f.pageBit : static_cast<unsigned int>(f.identifyBit)));
    }
    // The test of pages is essential: in the identify byte bit 6 stands for skipping the
    // controller password, and without the test it would be taken for feature breakout.
    breakout = pages && bit(bits, 6);
    flag(c, AC::ATTR_NAME_HBA_ENCRYPTION_SUPPORTED, false);
    return true;
}

// Unpacks the identify status word into attributes. Later steps read some of them back from the
// controller, such as encryption enabled and standalone mode, so this must run before
// publishOneButtonMode and publishInitialKeys.
void publishStatusWord(Schema::ArrayController& c, std::uint64_t status) {
    for (const Named& f : kStatusFlags)
        flag(c, f.name, bit(status, f.bit));
    for (const PassFail& t : kSelfTests)
        store(c, t.name, Core::AttributeValue(std::string(bit(status, t.bit) ? t.failed : t.passed)));
    for (const Named& f : kMoreStatusFlags)
        flag(c, f.name, bit(status, f.bit));
    // The reason occupies bits 20 to 23. A status of 0x00300000 gives 3, the cache module change;
    // 5 and above are published as unknown, so the attribute always gets a value.
    const std::uint64_t reason = (status >> 20) & 0xF;
    store(c, AC::ATTR_NAME_ENCRYPTION_REASON_RTF,
          Core::AttributeValue(std::string(reason < 5 ? kReasons[reason] : AC::ATTR_VALUE_ENCRYPTION_REASON_RTF_UNKNOWN)));
    flag(c, AC::ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED, !bit(status, 24));
    for (const Named& f : kLastStatusFlags)
        flag(c, f.name, bit(status, f.bit));
}

// Recognises one-button mode by the recovery question: the mode is on when the stored question
// equals the fixed text that the one-button setup uses. The flag is stored as false first, so each
// early return leaves a definite answer.
void publishOneButtonMode(Schema::ArrayController& c, std::uint64_t status, Core::OperationReturn& shared) {
    flag(c, AC::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE, false);
    c.Clear(AC::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR);
    // Bit 16 is the one published as recovery parameters set. Without it there is no question to
    // compare, so no command is run and the shared return stays as it was.
    if (!bit(status, 16))
        return;
    RecoverySense recovery;
    if (!recovery.run(c, shared))
        return;
    flag(c, AC::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE,
         questionOf(recovery.payload()) == Schema::ArrayController::WriteSetEncryptionOneButtonSetupQuestion);
    // The setup is in order when the first three attributes are true and the last two are not. One
    // departure is enough to store the error, and an absent attribute among the first three counts
    // as a departure.
    const bool error = !c.hasAttributeAndIsTrue(AC::ATTR_NAME_ENCRYPTION_ENABLED) ||
                       !c.hasAttributeAndIsTrue(AC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED) ||
                       !c.hasAttributeAndIsTrue(AC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET) ||
                       c.hasAttributeAndIsTrue(AC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET) ||
                       c.hasAttributeAndIsTrue(AC::ATTR_NAME_ENCRYPTION_FW_LOCKED);
    if (error)
        store(c, AC::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR,
              Core::AttributeValue(std::string(AC::ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR_TRUE)));
}

// Publishes only what the controller says it supports: bit 0 of the supported bits covers the
// cache as a whole, bit 1 the retry attempts and bit 2 the retry interval. With 0x03 the attempts
// are stored and the interval is not.
void publishLocalKeyCache(Schema::ArrayController& c, std::uint64_t status, Core::OperationReturn& shared) {
    typedef L::_ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES K;
    c.Clear(AC::ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT);
    EncryptionSense<SenseEncryptionLocalKEKCacheAttributesTrait, 1> cache;
    if (!cache.run(c, shared))
        return;
    Payload::Typed<K> k = Payload::typed(cache.payload());
    const std::uint64_t supported = k.value(K::dwSupportedBits);
    flag(c, AC::ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED, bit(supported, 0));
    if (!bit(supported, 0))
        return;
    // Bit 2 of the status word is standalone mode. In that mode persistence is not reported, and
    // the clear at the top keeps the attribute absent.
    if (!bit(status, 2))
        flag(c, AC::ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT, bit(k.value(K::dwFlags), 1));
    if (bit(supported, 1))
        store(c, AC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS,
              Core::AttributeValue(static_cast<std::uint16_t>(k.value(K::wCurrentRetryAttempts))));
    if (bit(supported, 2))
        store(c, AC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_INTERVAL,
              Core::AttributeValue(static_cast<std::uint16_t>(k.value(K::wCurrentRetryInterval))));
}

// Clears its four attributes before the sense, so they are absent rather than old when the command
// fails.
void publishBootPassword(Schema::ArrayController& c, Core::OperationReturn& shared) {
    clearAll(c, kBootPassword);
    c.Clear(AC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS);
    EncryptionSense<SenseEncryptionBootPasswordStatusTrait, 6> boot;
    if (!boot.run(c, shared))
        return;
    const std::uint64_t status = Payload::typed(boot.payload()).value(L::_ENCRYPTION_BOOT_PASSWORD_STATUS::wStatus);
    // One word carries the flags in its low three bits and the unlock attempts from bit 12 up. A
    // status of 0x3005 gives password set, controller not locked, suspended password present and 3
    // attempts.
    for (unsigned int n = 0; n < 3; ++n)
        flag(c, kBootPassword[n], bit(status, n));
    store(c, AC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS,
          Core::AttributeValue(static_cast<std::uint16_t>(status >> 12)));
}

void publishPasswordStatus(Schema::ArrayController& c, Core::OperationReturn& shared) {
    typedef L::_ENCRYPTION_PASSWORD_STATUS PS;
    clearAll(c, kPasswordNumbers);
    EncryptionSense<SenseEncryptionPasswordStatusTrait, 9> password;
    if (!password.run(c, shared))
        return;
    Payload::Typed<PS> p = Payload::typed(password.payload());
    // With no roles the counters have no meaning, so the four attributes stay cleared instead of
    // showing numbers.
    if (p.value(PS::dwNumberOfRoles) == 0)
        return;
    // The order must match kPasswordNumbers, as the loop pairs the two by index.
    const std::uint64_t values[] = {p.value(PS::dwCryptoAttemptsRemaining), p.value(PS::dwUserAttemptsRemaining),
                                    p.value(PS::dwCryptoLockoutSecondsRemaining),
                                    p.value(PS::dwUserLockoutSecondsRemaining)};
    for (unsigned int n = 0; n < 4; ++n)
        store(c, kPasswordNumbers[n], Core::AttributeValue(static_cast<std::uint32_t>(values[n])));
}

void publishKeyManager(Schema::ArrayController& c, Core::OperationReturn& shared) {
    typedef L::_ENCRYPTION_KEY_MANAGER_STATUS KM;
    c.Clear(AC::ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS);
    c.Clear(AC::ATTR_NAME_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS);
    EncryptionSense<SenseEncryptionKeyManagerStatusTrait, 10> manager;
    if (!manager.run(c, shared))
        return;
    Payload::Typed<KM> k = Payload::typed(manager.payload());
    const std::uint64_t retrieval = k.value(KM::bRetreivalStatus), connection = k.value(KM::bConnectionStatus);
    // A retrieval status beyond the table stores nothing, so the attribute stays absent; there is
    // no unknown value as there is for the initial keys.
    if (retrieval < 4)
        store(c, AC::ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS, Core::AttributeValue(std::string(kRetrieval[retrieval])));
    // The connection is reported only once retrieval is valid, which is index 3. Retrieval 1 with
    // connection 1 publishes just "needed", while 3 with 4 publishes valid and a non-redundant
    // connection that is OK.
    if (retrieval == 3 && connection < 6)
        store(c, AC::ATTR_NAME_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS, Core::AttributeValue(std::string(kConnection[connection])));
}

void publishBootStatus(Schema::ArrayController& c, Core::OperationReturn& shared) {
    typedef L::_ENCRYPTION_BOOT_STATUS BS;
    clearAll(c, kBootDisabled);
    EncryptionSense<SenseEncryptionBootStatusTrait, 8> boot;
    if (!boot.run(c, shared))
        return;
    Payload::Typed<BS> b = Payload::typed(boot.payload());
    // The reasons are published only when the complete status is exactly 1. Until then the five
    // attributes stay cleared, which differs from storing them as false.
    if (b.value(BS::dwCompleteStatus) != 1)
        return;
    for (unsigned int n = 0; n < 5; ++n)
        flag(c, kBootDisabled[n], bit(b.value(BS::dwBootStatus), n));
}

void publishInitialKeys(Schema::ArrayController& c, Core::OperationReturn& shared) {
    typedef L::_ENCRYPTION_IKEK_STATUS IK;
    clearAll(c, kInitialKeys);
    // Initial keys are queried only with encryption enabled and standalone mode stored as false;
    // an absent standalone attribute does not qualify. Both come from publishStatusWord. In all
    // other cases no command is run and the attributes stay cleared.
    if (!c.hasAttributeAndIsTrue(AC::ATTR_NAME_ENCRYPTION_ENABLED) ||
        !c.hasAttributeAndIsFalse(AC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED))
        return;
    EncryptionSense<SenseEncryptionIKEKStatusTrait, 7> ikek;
    if (!ikek.run(c, shared))
        return;
    Payload::Typed<IK> k = Payload::typed(ikek.payload());
    const std::uint64_t bytes[] = {k.value(IK::bIkek), k.value(IK::bIkekReset), k.value(IK::bControllerKey)};
    // A byte past the table becomes unknown instead of being left out: 3 is published as obtained,
    // 20 as unknown.
    for (unsigned int n = 0; n < 3; ++n)
        store(c, kInitialKeys[n],
              Core::AttributeValue(std::string(bytes[n] < 14 ? kInitialStatus[bytes[n]]
                                                             : AC::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_UNKNOWN)));
}

void publishEnabledFeatures(Schema::ArrayController& c, bool breakout, Core::OperationReturn& shared) {
    clearAll(c, kFeatures);
    // All 24 bits are set, so a controller that does not break its features out is published as
    // having every one of them enabled.
    std::uint64_t features = 0xFFFFFF;
    if (breakout) {
        EncryptionSense<SenseEncryptionFeaturesAttributesTrait, 13> sense;
        // On failure the method returns before the loop, so the all-enabled default is not
        // published for a controller that should have given its own list.
        if (!sense.run(c, shared))
            return;
        features = Payload::typed(sense.payload()).value(L::_ENCRYPTION_AVAILABLE_FEATURES::dwFeatures);
    }
    // A feature word of 0x41 has bits 0 and 6 set, which enables configurable user roles and
    // remote mode and stores false for the other 22.
    for (unsigned int n = 0; n < 24; ++n)
        flag(c, kFeatures[n], bit(features, n));
}

} // namespace

// Runs the whole encryption pass: support, mode, status word, then the senses in a fixed order.
// Here flag chooses feature pages or identify data for the support bits only. If support is
// missing or unknown, nothing after that step runs.
void ReadArrayControllerInfo::publishEncryptionInfo(Schema::ArrayController& c, const Identify& identify,
                                                    const Features& sf, bool flag) {
    bool breakout = false;
    if (!publishSupport(c, identify, sf, flag, breakout))
        return;
    // The mode and the status word are taken from identify data even when feature pages are in
    // use.
    Payload::Typed<ID> id = identifyOf(identify);
    c.Clear(AC::ATTR_NAME_ENCRYPTION_MODE);
    const std::uint64_t mode = id.value(ID::dwExtraControllerFlags) & 3;
    // A mode of 3 has no name, so the attribute remains cleared; a mode of 1 is published as
    // alternating bypass.
    if (mode < 3)
        store(c, AC::ATTR_NAME_ENCRYPTION_MODE, Core::AttributeValue(std::string(kModes[mode])));
    const std::uint64_t status = id.value(ID::dwEncryptionStatus);
    publishStatusWord(c, status);
    // Created as a success and handed by reference to each sense below, so the order of these
    // calls decides which results are still published after a failure. It is local, and the caller
    // does not learn of a failed sense.
    Core::OperationReturn shared(Status::ATTR_VALUE_STATUS_SUCCESS);
    publishOneButtonMode(c, status, shared);
    publishLocalKeyCache(c, status, shared);
    publishBootPassword(c, shared);
    publishPasswordStatus(c, shared);
    publishKeyManager(c, shared);
    publishBootStatus(c, shared);
    publishInitialKeys(c, shared);
    // The breakout value found by publishSupport decides here whether the controller is asked for
    // its feature list.
    publishEnabledFeatures(c, breakout, shared);
    c.Clear(kRecoveryQuestion);
    // The question is read again here because the one-button check reads it only when status bit
    // 16 is set and keeps its payload to itself. Cleared beforehand, the attribute is absent if
    // this last sense fails.
    RecoverySense recovery;
    if (recovery.run(c, shared))
        publishText(c, kRecoveryQuestion, questionOf(recovery.payload()));
}

} // namespace Operations
