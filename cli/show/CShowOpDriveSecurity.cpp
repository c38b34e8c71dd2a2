// The physical drive view's PHY, erase, security and boot lines, and the
// sanitize lock warnings that close a drive in either form.

#include "cli/show/CShowOp.h"

#include "cli/console/CFormatter.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/show/DriveSecurityNames.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"

namespace {

using namespace FacadeNames;
using namespace TargetNames;
using namespace ShowNames;
using DetailNames::ATTR_NAME_SANITIZE_LOCK;
using DetailNames::ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED;
using DetailNames::ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED;

// Indent level passed to the Show calls in this file. Lines sent straight to the printer use the
// nine blanks of kIndent instead, so change the two together or the columns drift apart.
const unsigned int kLevel = 3;
const unsigned int kWrapWidth = 79;
const std::string kIndent(9, ' ');

// Ties a value of the drive's qualification attribute to a string key. The text member is not the
// message itself: showSEDQualification passes it through loadStr first.
struct Pair {
    const char* key;
    const char* text;
};

// A qualification value that is not in this table prints nothing, so a new state stays silent
// until it gets a row here.
const Pair kQualificationMessages[] = {
    {ATTR_VALUE_DRIVE_SED_QUAL_FAILED_LOCKING_ENABLED, STR_MSG_PD_SED_QUAL_FAILED_LOCKING_ENABLED},
    {ATTR_VALUE_DRIVE_SED_QUAL_FAILED_RANGE_LENGTH_SET, STR_MSG_PD_SED_QUAL_FAILED_RANGE_LENGTH_SET},
    {ATTR_VALUE_DRIVE_SED_QUAL_IN_PROGRESS, STR_MSG_PD_SED_QUAL_IN_PROGRESS},
};

// The order here is the order on screen. Each name serves twice in showCarrierAndEncryption: as
// the attribute to show and as the string key of its label, so a new entry needs a string under
// the same key.
const char* const kEncryptionLines[] = {
    ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE,
    ATTR_NAME_ENCRYPTION_DRIVE_KEY_NAME,
    ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_NEEDS_KEY,
    ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_KEY,
    ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY,
    ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_NVRAM_KEY,
    ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_KEY_SAVE_PENDING,
    ATTR_NAME_ENCRYPTION_UNABLE_TO_DECRYPT_KEK,
    ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND,
    ATTR_NAME_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_KMV_CONNECTION_ISSUE,
};

// Sanitize patterns: a drive erased by one gets no lock-support lines.
const char* const kSanitizePatterns[] = {
    ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE,
    ATTR_VALUE_ERASE_PATTERN_OVERWRITE,
    ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE,
    ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN,
};

// Units of the estimated sanitize time by interface: solid-state drives
// count seconds, hard disks minutes.
struct TimeUnits {
    // Compared with the drive's interface attribute. The large unit then follows the value divided
    // by 60 and the small unit follows the remainder, so a row must pair units that differ by a
    // factor of 60.
    const char* interface;
    const char* large;
    const char* small;
};
// The texts carry their own spaces and comma, because estimatedTime joins numbers and units
// without adding any. An interface without a row yields an empty time.
const TimeUnits kTimeUnits[] = {
    {TargetNames::ATTR_VALUE_INTERFACE_SAS_SSD, " minute(s), ", " second(s) "},
    {TargetNames::ATTR_VALUE_INTERFACE_SATA_SSD, " minute(s), ", " second(s) "},
    {ATTR_VALUE_INTERFACE_SAS, " hour(s), ", " minute(s) "},
    {ATTR_VALUE_INTERFACE_SATA, " hour(s), ", " minute(s) "},
};

// Here text is the finished English message, unlike in Pair, where it is a key to look up.
struct Warning {
    const char* error;
    const char* text;
};
const Warning kLockWarnings[] = {
    {ATTR_NAME_SANITIZE_LOCK_FREEZE_ERROR,
     "Warning:  An error occurred when applying the sanitize freeze lock policy to this device. The disk may need "
     "to be power-cycled for the policy to be applied correctly."},
    {ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_ERROR,
     "Warning:  An error occurred when applying the sanitize anti-freeze lock policy to this device. The disk may "
     "need to be power-cycled for the policy to be applied correctly."},
};

// Printed as it stands, without wrapped(), so the six leading blanks in the literal are its whole
// indentation.
const char* const kUnsupportedMember =
    "      This physical drive is part of a logical drive that is not supported by the current configuration. Any "
    "configuration command (e.g. logical drive creation, array expansion, etc.) or modification to the controller "
    "will result in the loss of all existing data on the disabled logical drive(s).";

std::string loadStr(const char* key) { return defaultStringMapper->LoadStr(key); }
std::string mappedLabel(const char* attribute) { return loadStr(attribute) + ": "; }
std::string wrapped(const std::string& text) { return CFormatter().format(text, "", kWrapWidth); }

// Splits the raw number by 60 and lets the interface decide what the parts mean. A value of 125
// becomes "2 minute(s), 5 second(s) " on a SAS solid-state drive and "2 hour(s), 5 minute(s) " on
// a SAS hard disk. The caller checks beforehand that the attribute is present.
std::string estimatedTime(const CShowOp::DevicePtr& drive) {
    const int value = Conversion::toNumber<int>(drive->getValueFor(ATTR_NAME_SANITIZE_ESTIMATED_TIME));
    for (const TimeUnits& units : kTimeUnits)
        if (drive->hasAttributeAndIs(ATTR_NAME_INTERFACE, units.interface))
            return Conversion::toString(value / 60) + units.large + Conversion::toString(value % 60) + units.small;
    // Reached when the interface matches no row. The caller has no test for this and prints its
    // label with nothing after it.
    return std::string();
}

} // namespace

void CShowOp::showSEDQualification(DevicePtr drive) {
    if (!drive->hasAttribute(ATTR_NAME_DRIVE_SED_QUAL))
        return;
    for (const Pair& message : kQualificationMessages)
        if (drive->hasAttributeAndIs(ATTR_NAME_DRIVE_SED_QUAL, message.key))
            m_printer.print_ln(wrapped(loadStr(message.text)));
}

// A recorded erase pattern takes precedence. The running flag is consulted only when the drive has
// no pattern attribute, and then a general sanitize text stands in for the pattern.
void CShowOp::showEraseLines(DevicePtr drive) {
    if (drive->hasAttribute(ATTR_NAME_ERASE_PATTERN))
        Show(drive, ATTR_NAME_ERASE_PATTERN, "Erase Pattern: ", "\n", kLevel, 0);
    else if (drive->hasAttributeAndIs(ATTR_NAME_SANITIZE_ERASE_RUNNING, ATTR_VALUE_SANITIZE_ERASE_RUNNING_TRUE))
        m_printer.print_ln(kIndent + "Erase Pattern: " + loadStr(STR_SANITIZE_ERASE));
    // Outside the if chain on purpose of the output: the percentage is passed to Show whichever
    // pattern line was chosen, or none.
    Show(drive, ATTR_NAME_ERASE_PERCENT_COMPLETE, "Erase Percent Complete: ", "\n", kLevel, 0);
}

// Searches below the drive for its PHYs and builds one comma-separated text per kind of rate, with
// the PHYs in the same order in each. A drive without PHYs gets none of these lines, not even a
// count of zero.
void CShowOp::showPhyLines(DevicePtr drive) {
    Core::DeviceFinder finder(drive);
    finder.AddAttribute(
        Common::pair<std::string, Core::AttributeValue>(ATTR_NAME_TYPE, Core::AttributeValue(std::string(ATTR_VALUE_TYPE_PHY))));
    Core::DeviceList phys;
    finder.find(phys, Core::DeviceFinder::DOWN);
    if (phys.empty())
        return;
    // The position in this array is also the index into texts, and the three print calls at the
    // end rely on it: 0 is the transfer rate, 1 the physical link rate and 2 the maximum.
    // Reordering it would put rates under the wrong labels.
    const char* const rates[] = {ATTR_NAME_NEGOTIATED_LINK_RATE, ATTR_NAME_NEGOTIATED_PHYSICAL_LINK_RATE,
                                 ATTR_NAME_MAXIMUM_LINK_RATE};
    std::string texts[3];
    unsigned int count = 0;
    for (const DevicePtr& phy : phys) {
        const bool attached = phy->hasAttributeAndIs(ATTR_NAME_STATUS, ATTR_VALUE_STATUS_OK);
        for (unsigned int i = 0; i < 3; ++i) {
            if (!texts[i].empty())
                texts[i] += ", ";
            // A PHY whose status is not OK adds the "not attached" text to all three rows and its
            // rates are not read. It still counts towards the PHY count.
            if (!attached)
                texts[i] += loadStr(ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED);
            else if (phy->hasAttribute(rates[i]))
                texts[i] += CLIStringMapper::getDisplayName(phy->getValueFor(rates[i]), "");
        }
        ++count;
    }
    m_printer.print_ln(kIndent + "PHY Count: " + Conversion::toString(count));
    m_printer.print_ln(kIndent + "PHY Transfer Rate: " + texts[0]);
    m_printer.print_ln(kIndent + "PHY Physical Link Rate: " + texts[1]);
    m_printer.print_ln(kIndent + "PHY Maximum Link Rate: " + texts[2]);
}

// Carrier lines depend on the controller's support for authentication, not on the drive having a
// status. The encryption lines that follow are independent of that check.
void CShowOp::showCarrierAndEncryption(DevicePtr drive) {
    if (drive->hasAttributeAndIs(ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER, ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_TRUE))
        m_printer.print_ln(kUnsupportedMember);
    if (CMFacade::controller(drive)->hasAttributeAndIs(ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT,
                                                       ATTR_VALUE_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT_TRUE)) {
        const bool ok =
            drive->hasAttributeAndIs(ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK);
        // Starts from failure, so a status that is neither OK nor the not-applicable value, or is
        // absent, is reported as failed rather than left out.
        std::string status = loadStr(ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL);
        if (ok)
            status = loadStr(ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK);
        else if (drive->hasAttributeAndIs(ATTR_NAME_CARRIER_AUTHENTICATION_STATUS,
                                          ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK))
            status = "Not Applicable";
        m_printer.print_ln(kIndent + mappedLabel(ATTR_NAME_CARRIER_AUTHENTICATION_STATUS) + status);
        // The carrier's version lines appear only after successful authentication; "Not
        // Applicable" does not count as success here.
        if (ok)
            for (const char* attribute : {ATTR_NAME_CARRIER_APPLICATION_VERSION, ATTR_NAME_CARRIER_BOOTLOADER_VERSION})
                Show(drive, attribute, mappedLabel(attribute), "\n", kLevel, 0);
    }
    for (const char* attribute : kEncryptionLines)
        Show(drive, attribute, mappedLabel(attribute), "\n", kLevel, 0);
}

// Prints what the drive can do about sanitizing, then its lock state and time estimate. The
// support lines and the lock line follow different conditions, so one can appear without the
// other.
void CShowOp::showSanitizeLines(DevicePtr drive) {
    Show(drive, ATTR_NAME_CREATING_CONTROLLER_SERIAL_NUMBER, mappedLabel(ATTR_NAME_CREATING_CONTROLLER_SERIAL_NUMBER),
         "\n", kLevel, 0);
    Show(drive, ATTR_NAME_SANITIZE_ERASE_SUPPORTED, mappedLabel(ATTR_NAME_SANITIZE_ERASE_SUPPORTED), "\n", kLevel, 0);
    // Decides on the two lock-support lines only. It starts as the drive's sanitize support, and a
    // match with one of the sanitize patterns turns it off.
    bool gate = drive->hasAttributeAndIsTrue(ATTR_NAME_SANITIZE_ERASE_SUPPORTED);
    for (const char* pattern : kSanitizePatterns)
        if (drive->hasAttributeAndIs(ATTR_NAME_ERASE_PATTERN, pattern))
            gate = false;
    const char* const locks[] = {ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED, ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED};
    if (gate)
        for (const char* lock : locks)
            if (drive->hasAttribute(lock))
                Show(drive, lock, mappedLabel(lock), "\n", kLevel, 0);
    // Tests the attributes again instead of using gate. A drive erased by block erase therefore
    // loses its support lines but still shows its lock state if it supports either lock.
    if (drive->hasAttributeAndIsTrue(locks[0]) || drive->hasAttributeAndIsTrue(locks[1]))
        Show(drive, ATTR_NAME_SANITIZE_LOCK, mappedLabel(ATTR_NAME_SANITIZE_LOCK), "\n", kLevel, 0);
    // The label is printed directly and estimatedTime converts the value without checking, so
    // presence has to be established here.
    if (drive->hasAttribute(ATTR_NAME_SANITIZE_ESTIMATED_TIME))
        m_printer.print_ln(kIndent + "Sanitize Estimated Max Erase Time: " + estimatedTime(drive));
    Show(drive, ATTR_NAME_SANITIZE_UNRESTRICTED_SUPPORTED, mappedLabel(ATTR_NAME_SANITIZE_UNRESTRICTED_SUPPORTED), "\n",
         kLevel, 0);
}

void CShowOp::showBootAndIdentity(DevicePtr drive) {
    // The long unique ID is what the controller's boot volume entries are compared with, so a
    // drive without one gets no boot volume line. The boot connector line sits under the same
    // condition.
    if (drive->hasAttribute(ATTR_NAME_DRIVE_UNIQUE_ID_LONG)) {
        const std::string id = drive->getValueFor(ATTR_NAME_DRIVE_UNIQUE_ID_LONG);
        const DevicePtr controller = CMFacade::controller(drive);
        if (controller->hasAttributeAndIsTrue(ATTR_NAME_BOOT_VOLUME_SUPPORTED)) {
            // One drive can hold both roles. The line is built in pieces: "Boot Volume: Primary",
            // then " and Secondary" if both match. A drive that is only secondary starts the line
            // itself, with indent and label.
            const bool primary = controller->getValueFor(ATTR_NAME_BOOT_VOLUME_PRIMARY) == id;
            const bool secondary = controller->getValueFor(ATTR_NAME_BOOT_VOLUME_SECONDARY) == id;
            if (primary)
                m_printer.print(kIndent + "Boot Volume: Primary");
            if (secondary)
                m_printer.print(primary ? " and Secondary" : kIndent + "Boot Volume: Secondary");
            // Ends the line pieced together above; with neither role nothing was printed, and a
            // line break would leave a blank line.
            if (primary || secondary)
                m_printer.print_ln("");
        }
        if (CMFacade::controller(drive)->hasAttributeAndIsTrue(ATTR_NAME_BOOT_CONNECTOR_SUPPORTED))
            Show(drive, ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR, mappedLabel(ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR), "\n", kLevel, 0);
    }
    Show(drive, ATTR_NAME_DRIVE_FEATURE_SED, "Self Encrypting Drive: ", "\n", kLevel, 0);
    // The security status is shown only for a drive whose self-encrypting attribute is true, not
    // merely present.
    if (drive->hasAttributeAndIsTrue(ATTR_NAME_DRIVE_FEATURE_SED))
        Show(drive, ATTR_NAME_DRIVE_SED_SECURITY_STATUS, "SED Security Status: ", "\n", kLevel, 0);
    Show(drive, ATTR_NAME_PHYSICAL_DRIVE_OEM_ID_1_SKU, "SKU: ", "\n", kLevel, 0);
    Show(drive, ATTR_NAME_PHYSICAL_DRIVE_OEM_ID_1_PART_NUMBER, "Part Number: ", "\n", kLevel, 0);
}

// The two errors are tested separately, so both warnings can appear, in table order. A drive with
// neither error prints nothing.
void CShowOp::showLockWarnings(DevicePtr drive) {
    for (const Warning& warning : kLockWarnings)
        if (drive->hasAttributeAndIsTrue(warning.error))
            m_printer.print_ln(wrapped(warning.text));
}
