// A physical drive's security state from its identify answer: drive and
// carrier authentication, the controller's encryption flags and the
// self-encrypting drive bits. No key material is read.

#include "storage/operations/physical/PhysicalDriveReading.h"
#include "storage/operations/physical/ReadPhysicalDriveInfo.h"

namespace Operations {

using namespace PhysicalDriveReading;

namespace {

// One row of a lookup table: a code byte from the identify answer and the attribute value it
// stands for.
struct CodeValue {
    unsigned int code;
    const char* value;
};

// Codes without a row, such as 0x02, become the general failure value that publishAuthentication
// passes as the fallback.
const CodeValue kDriveAuthentication[] = {
    {0x00, PD::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT0},
    {0x01, PD::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT1},
    {0x80, PD::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_OK},
};
// Code 0 has no row because publishAuthentication deals with it before any lookup.
const CodeValue kCarrierAuthentication[] = {
    {1, PD::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK},
    {2, PD::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NO_COMMUNICATION},
};

// The table is taken by reference so that its length is deduced and rows can be added without a
// separate count.
template <std::size_t N>
const char* valueFor(const CodeValue (&table)[N], unsigned int code, const char* otherwise) {
    for (const CodeValue& row : table)
        if (row.code == code)
            return row.value;
    return otherwise;
}

// Removed on every read behind a controller with encryption enabled; the
// first, second and fourth are derived from nothing the answer holds.
const char* const kEncryptionFlags[] = {
    PD::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_NEEDS_KEY,
    PD::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_KEY,
    PD::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY,
    PD::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_NVRAM_KEY,
    PD::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_KEY_SAVE_PENDING,
    PD::ATTR_NAME_ENCRYPTION_UNABLE_TO_DECRYPT_KEK,
    PD::ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND,
    PD::ATTR_NAME_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_KMV_CONNECTION_ISSUE,
};

// Key-handling flags by their bit of the encryption flags byte.
const std::pair<const char*, unsigned int> kKeyHandling[] = {
    {PD::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY, 2},
    {PD::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_KEY_SAVE_PENDING, 4},
    {PD::ATTR_NAME_ENCRYPTION_UNABLE_TO_DECRYPT_KEK, 5},
    {PD::ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND, 6},
    {PD::ATTR_NAME_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_KMV_CONNECTION_ISSUE, 7},
};

// Qualification states of a self-encrypting drive, the first set bit wins.
const std::pair<unsigned int, const char*> kQualification[] = {
    {6, PD::ATTR_VALUE_DRIVE_SED_QUAL_FAILED_LOCKING_ENABLED},
    {7, PD::ATTR_VALUE_DRIVE_SED_QUAL_FAILED_RANGE_LENGTH_SET},
    {8, PD::ATTR_VALUE_DRIVE_SED_QUAL_IN_PROGRESS},
};

} // namespace

// The carrier's code is read first because it decides whether the drive's own code means anything.
void ReadPhysicalDriveInfo::publishAuthentication(Core::Device& drive, const Status& status) {
    const Payload::Typed<L> p = typed(status);
    const unsigned int carrier = static_cast<unsigned int>(p.value(L::bTrivexCarrierAuthentication));
    // A carrier code of 0 makes both statuses not applicable, and the drive's authentication byte
    // is not looked at.
    if (carrier == 0) {
        post(drive, PD::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, PD::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK);
        post(drive, PD::ATTR_NAME_DRIVE_AUTHENTICATION_STATUS, PD::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK);
    } else {
        // Here the two codes are judged independently: drive code 0x80 with carrier code 2 gives a
        // drive that is OK and a carrier without communication.
        post(drive, PD::ATTR_NAME_DRIVE_AUTHENTICATION_STATUS,
                valueFor(kDriveAuthentication, static_cast<unsigned int>(p.value(L::bDriveAuthentication)),
                         PD::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL));
        post(drive, PD::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS,
                valueFor(kCarrierAuthentication, carrier, PD::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL));
    }
    // The carrier versions are published in both cases, so they can stand beside a status of not
    // applicable.
    post(drive, PD::ATTR_NAME_CARRIER_APPLICATION_VERSION,
            Conversion::toString(static_cast<unsigned int>(p.value(L::bTrivexCarrierApplicationVersion))));
    post(drive, PD::ATTR_NAME_CARRIER_BOOTLOADER_VERSION,
            Conversion::toString(static_cast<unsigned int>(p.value(L::bTrivexCarrierBootloaderVersion))));
}

void ReadPhysicalDriveInfo::publishEncryption(Core::Device& drive, const Status& status) {
    // The key-handling flags are only ever written as true below. Clearing them first is what
    // makes a flag disappear once its bit is no longer set.
    for (const char* name : kEncryptionFlags)
        drive.Clear(name);
    const Payload::Typed<L> p = typed(status);
    const bool encrypted = ControllerInfo::bit(p.value(L::dwMiscDriveFlags), 1);
    const std::uint64_t keyFlags = p.value(L::bEncryptionFlags);
    // The key-handling bits count only for an encrypted drive. A flags byte of 0x24 has bits 2 and
    // 5 set and publishes the bad key flag and the flag for a KEK that cannot be decrypted; on a
    // drive that is not encrypted the same byte publishes nothing.
    if (encrypted)
        for (const auto& key : kKeyHandling)
            if (ControllerInfo::bit(keyFlags, key.second))
                post(drive, key.first, ControllerInfo::flagValue(key.first, true));
    // Written as true or false on each read, which is why it is not in the list of flags cleared
    // above.
    postFlag(drive, PD::ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE, encrypted);
    // The name field is trimmed, and a name of nothing but blanks is then skipped by post.
    if (encrypted)
        post(drive, PD::ATTR_NAME_ENCRYPTION_DRIVE_KEY_NAME, Common::Trim(p.text(L::sEncryptionKeyName)));
    // The two volatile key flags come from a word of their own and are written whether or not the
    // drive is encrypted.
    const std::uint64_t keys = p.value(L::wDriveEncryptionFlags);
    postFlag(drive, PD::ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE, ControllerInfo::bit(keys, 3));
    storeFlag(drive, PD::ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP, ControllerInfo::bit(keys, 4));
}

void ReadPhysicalDriveInfo::publishSelfEncryption(Core::Device& drive, const Status& status, DevicePtr controller) {
    // Both attributes are written below only when their bits are set, so they are removed first;
    // otherwise the result of an earlier read would stay.
    drive.Clear(PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS);
    drive.Clear(PD::ATTR_NAME_DRIVE_FEATURE_SED);
    const std::uint64_t features = typed(status).value(L::dwDriveFeatureFlags);
    // The feature bit counts only when the controller says it supplies this information.
    if (controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SED_INFO_SUPPORTED) && ControllerInfo::bit(features, 0)) {
        post(drive, PD::ATTR_NAME_DRIVE_FEATURE_SED, PD::ATTR_VALUE_DRIVE_FEATURE_SED_TRUE);
        // Only the locked state is published; a self-encrypting drive without bit 5 ends up with
        // no security status at all.
        if (ControllerInfo::bit(features, 5))
            post(drive, PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS, PD::ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED);
    }
    drive.Clear(PD::ATTR_NAME_DRIVE_SED_QUAL);
    // The qualification bits are judged apart from the feature bit and the controller's support.
    // With bits 7 and 8 both set (0x180) the range length failure is published, because its row
    // comes before the one for in progress.
    for (const auto& state : kQualification)
        if (ControllerInfo::bit(features, state.first)) {
            post(drive, PD::ATTR_NAME_DRIVE_SED_QUAL, state.second);
            // The attribute holds one state, so without this stop a later row would replace the
            // earlier one.
            break;
        }
}

} // namespace Operations
