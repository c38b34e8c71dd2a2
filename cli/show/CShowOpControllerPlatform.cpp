// The controller detail form's closing sections: adapter port to port count,
// encryption, driver to I2C address, PCI address and PCIe data rate, modes,
// power and sanitize, sensors and boot volumes.

#include <unistd.h>

#include <cstdio>

#include "cli/strings/CLIStringMapper.h"
#include "cli/show/CShowOp.h"
#include "cli/show/CShowOpLines.h"
#include "cli/console/CommandLibrary.h"
#include "cli/show/ControllerDetailNames.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "system/host/Seam.h"

namespace {

using namespace FacadeNames;
using namespace TargetNames;
using namespace ShowNames;
using namespace DetailNames;
using ShowLines::GatedLine;
using ShowLines::labelOf;

// The unnamed namespace keeps this constant and loadStr local to the file, so they do not clash
// with the helpers of the same name in the other detail sections.
const char* const kIndent = "   ";
// Probed for read access by showDriverLines; nothing here runs it.
const char* const kInstallPath = "/opt/vektrix/vekcli/bin/vekcli_esx";
// PrintBootVolume shows this identifier as "None". The comparison is on text, so it matches just
// this exact length and content.
const char* const kNoVolume = "00000000000000000000000000000000";

std::string loadStr(const std::string& key) { return defaultStringMapper->LoadStr(key); }

// The firmware families that publish no controller temperature line.
const char* const kNoTemperatureFamilies[] = {
    ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL,
    ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL,
    ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_WENDRAKE,
    ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GRULVEN,
};

// Temperatures with the text between label and value.
struct Temperature {
    const char* attribute;
    // Carries its own spacing and colon because it follows the bare name from loadStr, not a
    // finished label from labelOf.
    const char* unit;
};
const Temperature kTemperatures[] = {
    {ATTR_NAME_CACHE_MODULE_TEMPERATURE, " (C): "},
    {ATTR_NAME_SUPERCAP_TEMPERATURE, "  (C): "},
};

// The first of three attribute lists in the encryption section. They are split where
// showEncryption has to print a line that needs its own logic: the controller password comes after
// this list.
const char* const kEncryptionSettings[] = {
    ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED,
    ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_CONVERT_PLAINTEXT,
    ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED,
    ATTR_NAME_ENCRYPTION_SUPPORTED,
    ATTR_NAME_ENCRYPTION_RTC_SRAM_STATUS,
    ATTR_NAME_ENCRYPTION_IKEY_REKEY_IN_PROGRESS,
    ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED,
    ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS,
    ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_INTERVAL,
    ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET,
    ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET,
    ATTR_NAME_ENCRYPTION_FW_LOCKED,
    ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT,
};

// Printed between the controller password line and the master key line.
const char* const kEncryptionVolumes[] = {
    ATTR_NAME_ENCRYPTION_HAS_LOCKED_VOLUMES,
    ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_VOLUMES,
    ATTR_NAME_ENCRYPTION_ALLOW_UNLOCK_VOLUMES,
    ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK,
    ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_RESET,
    ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY,
    ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED,
    ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT,
    ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED,
    ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD,
    ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS,
    ATTR_NAME_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD,
    ATTR_NAME_ENCRYPTION_RECOVERY_PARAMS_SET,
};

// Printed after the master key line and before the messages about remote keys.
const char* const kEncryptionMixing[] = {
    ATTR_NAME_ENCRYPTION_REMOTE_MODE_KEY_MISMATCH,
    ATTR_NAME_ENCRYPTION_DORVEX_MIXING_SUPPORTED,
    ATTR_NAME_ENCRYPTION_ACOUSTICS_MIXING_SUPPORTED,
};

// These attributes are also in kEncryptionVolumes, where their values are printed. Here they are
// checked again to decide which key messages to add in remote mode.
const char* const kInitialStates[] = {
    ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK,
    ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_RESET,
    ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY,
};

// The rows for disabled logical drives use their own attribute as the gate, tied to its TRUE
// value, so these conditions take up space only when they apply. The first and last rows have no
// gate.
const GatedLine kEncryptionClosing[] = {
    {nullptr, nullptr, nullptr, ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_ENABLED, "\n", 1},
    {ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_RETREIVAL_CONNECTIVITY_ERROR,
     ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_KEY_RETREIVAL_CONNECTIVITY_ERROR_TRUE, nullptr,
     ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_RETREIVAL_CONNECTIVITY_ERROR, "\n", 1},
    {ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_MISSING_FROM_KMV, ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_KEY_MISSING_FROM_KMV_TRUE,
     nullptr, ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_MISSING_FROM_KMV, "\n", 1},
    {ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_DEK_WONT_DECRYPT, ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_DEK_WONT_DECRYPT_TRUE,
     nullptr, ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_DEK_WONT_DECRYPT, "\n", 1},
    {ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD, ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD_TRUE,
     nullptr, ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD, "\n", 1},
    {ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH, ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH_TRUE,
     nullptr, ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH, "\n", 1},
    {nullptr, nullptr, nullptr, ATTR_NAME_PMS_RUNNING, "\n", 1},
};

// Printed straight after the reboot line in showModes. The configured power mode stands last so
// that the operational mode, when it differs, follows it directly.
const GatedLine kModeLinesAfterReboot[] = {
    {ATTR_NAME_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL, nullptr, nullptr,
     ATTR_NAME_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL, "\n", 1},
    {nullptr, nullptr, nullptr, ATTR_NAME_CONTROLLER_PORT_RATE_LIMIT_SUPPORTED, "\n", 1},
    {nullptr, nullptr, nullptr, ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING, "\n", 1},
    {nullptr, nullptr, nullptr, ATTR_NAME_POWER_MODE_CONFIGURED, "\n", 1},
};

// Each row is gated by the TRUE value of the very attribute it prints, so a warning that is false
// leaves no line.
const GatedLine kPowerNotes[] = {
    {ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE, ATTR_VALUE_POWER_MODE_WARNING_TEMPERATURE_TRUE, nullptr,
     ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE, "\n", 1},
    {ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE, ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_TRUE, nullptr,
     ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE, "\n", 1},
    {ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE, ATTR_VALUE_POWER_MODE_WARNING_CHANGED_DRIVE_TRUE, nullptr,
     ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE, "\n", 1},
};

// The identifier has indent 1 and the other rows indent 2, which sets each sensor's readings
// beneath its identifier.
const GatedLine kSensorLines[] = {
    {nullptr, nullptr, nullptr, ATTR_NAME_SENSOR_ID, "\n", 1},
    {nullptr, nullptr, nullptr, ATTR_NAME_SENSOR_LOCATION, "\n", 2},
    {nullptr, nullptr, nullptr, ATTR_NAME_SENSOR_CURRENT_VALUE, "\n", 2},
    {nullptr, nullptr, nullptr, ATTR_NAME_SENSOR_MAX_VALUE_SINCE_POWER_ON, "\n", 2},
};

// PCIe generations with their texts and lane rates in MB/s.
struct Generation {
    const char* value;
    const char* text;
    // Rate of one lane in one direction after encoding overhead, rounded to whole MB/s.
    // showPciLines multiplies it by the link width.
    unsigned int laneRate;
};
// A generation without a row here is shown as "Unknown", as is its data rate, so a newer
// generation needs a new row.
const Generation kGenerations[] = {
    {ATTR_VALUE_PCIE_GEN_GEN1, "1.0", 250},
    {ATTR_VALUE_PCIE_GEN_GEN2, "2.0", 500},
    {ATTR_VALUE_PCIE_GEN_GEN3, "3.0", 985},
    {ATTR_VALUE_PCIE_GEN_GEN4, "4.0", 1969},
};

// Boot volume labels by attribute.
struct BootLabel {
    const char* attribute;
    const char* label;
};
// Serves two purposes: showSensorsAndBoot walks it to decide which volumes to print and in what
// order, and PrintBootVolume looks up the label in it. A new row is therefore enough to add
// another boot volume line.
const BootLabel kBootLabels[] = {
    {ATTR_NAME_BOOT_VOLUME_PRIMARY, "Primary Boot Volume: "},
    {ATTR_NAME_BOOT_VOLUME_SECONDARY, "Secondary Boot Volume: "},
};

// Searches downwards from root for a device of the given type, optionally also matching one
// attribute's value. Without a name the value argument is ignored. Callers test the returned
// pointer, which is empty when nothing matches.
CShowOp::DevicePtr firstBelow(const CShowOp::DevicePtr& root, const char* type, const char* name = nullptr,
                              const std::string& value = std::string()) {
    Core::DeviceFinder finder(root);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(ATTR_NAME_TYPE, Core::AttributeValue(type)));
    if (name)
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(name, Core::AttributeValue(value)));
    return finder.find(Core::DeviceFinder::DOWN);
}

// Formats just the low byte as two upper-case digits: 0x1234 gives "34". showPciLines relies on
// this mask when it passes the whole domain to get its lower half. The buffer has room for the two
// digits and the terminator.
std::string hex2(unsigned int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value & 0xFFu);
    return text;
}

} // namespace

// Prints the sections from adapter port to port count in the fixed order of the form. The caller
// supplies the NVRAM message ready made, along with whether the controller is in HBA mode.
void CShowOp::showAdapterPorts(DevicePtr controller, bool inHBAMode, const std::string& nvramMessage) {
    if (raidSettingsShown(controller, inHBAMode)) {
        Show(controller, ATTR_NAME_HBA_PORT, "Host Bus Adapter Port: ", "\n", 1, 0);
        Show(controller, ATTR_NAME_NCQ_SUPPORTED, "SATA NCQ Supported: ", "\n", 1, 0);
    }
    // Looks at direct children only and prints the cabling warning once for each storage enclosure
    // that reports it, so the same text can appear more than once.
    for (auto child = controller->beginChild(); child != controller->endChild(); ++child)
        if ((*child)->hasAttributeAndIs(ATTR_NAME_TYPE, ATTR_VALUE_TYPE_STORAGE_ENCLOSURE) &&
            (*child)->hasAttributeAndIs(ATTR_NAME_MULTI_DOMAIN_STATUS,
                                        ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED)) {
            m_printer.print(kIndent);
            m_printer.print_ln(loadStr(STR_WARN_NOT_RECOMMENDED_REDUNDANT_CABLING));
        }
    // The caller's message is printed, not the attribute's own value; the attribute just has to
    // exist. A message of "OK" suppresses the line.
    if (controller->hasAttribute(ATTR_NAME_NVRAM_CHECKSUM_STATUS) && nvramMessage != "OK")
        m_printer.print_ln(kIndent + labelOf(ATTR_NAME_NVRAM_CHECKSUM_STATUS) + nvramMessage);
    // Pairing details live on a separate device below the controller, so both lines are read from
    // that device and are skipped when there is none.
    if (DevicePtr paired = firstBelow(controller, ATTR_VALUE_TYPE_PAIRED_CONTROLLER)) {
        Show(paired, ATTR_NAME_PAIRING_STATUS, "Controller Pairing Status: ", "\n", 1, 0);
        Show(paired, ATTR_NAME_PAIRED_CONTROLLER_SERIAL_NUMBER, "Paired Controller Serial Number: ", "\n", 1, 0);
    }
    // The spare mode line needs support for predictive rebuild. Any setting other than enabled,
    // including a missing one, reads as the default of activating on failure.
    if (raidSettingsShown(controller, inHBAMode) &&
        controller->hasAttributeAndIs(ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED,
                                      ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE))
        m_printer.print_ln(kIndent + labelOf(ATTR_NAME_SPARE_MODE) +
                           (controller->hasAttributeAndIs(ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                                          ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED)
                                ? "Activate on physical drive predictive failure"
                                : "Activate on physical drive failure (default)"));
    bool familyWithout = false;
    for (const char* family : kNoTemperatureFamilies)
        if (controller->hasAttributeAndIs(ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, family)) {
            familyWithout = true;
            break;
        }
    // The family check applies to the controller's own temperature alone. The cache module and
    // supercap readings in the next loop depend just on whether their attributes exist.
    if (!familyWithout && controller->hasAttribute(ATTR_NAME_CONTROLLER_TEMPERATURE))
        m_printer.print_ln(kIndent + loadStr(ATTR_NAME_CONTROLLER_TEMPERATURE) + " (C): " +
                           controller->getValueFor(ATTR_NAME_CONTROLLER_TEMPERATURE));
    for (const Temperature& t : kTemperatures)
        if (controller->hasAttribute(t.attribute))
            m_printer.print_ln(kIndent + loadStr(t.attribute) + t.unit + controller->getValueFor(t.attribute));
    showPortCount(controller);
}

// Prints the total alone when there is no internal count; otherwise the split is added to the same
// line. With 16 ports, 8 on each side, the line ends in "16 (8 ... / 8 ... )", where the names
// come from the string table.
void CShowOp::showPortCount(DevicePtr controller) {
    if (!controller->hasAttribute(ATTR_NAME_PORTS_INTERNAL)) {
        Show(controller, ATTR_NAME_PORTS, labelOf(ATTR_NAME_PORTS), "\n", 1, 0);
        return;
    }
    const std::string internal = controller->getValueFor(ATTR_NAME_PORTS_INTERNAL);
    const std::string external = controller->getValueFor(ATTR_NAME_PORTS_EXTERNAL);
    std::string line = kIndent + labelOf(ATTR_NAME_PORTS) + controller->getValueFor(ATTR_NAME_PORTS);
    // Compares text, not numbers. The internal count is tested first, so if both are "0" the
    // external wording is used.
    if (internal == "0")
        line += " " + loadStr(ATTR_NAME_PORTS_EXTERNAL) + " only";
    else if (external == "0")
        line += " " + loadStr(ATTR_NAME_PORTS_INTERNAL) + " only";
    else
        line += " (" + internal + " " + loadStr(ATTR_NAME_PORTS_INTERNAL) + " / " + external + " " +
                loadStr(ATTR_NAME_PORTS_EXTERNAL) + " )";
    m_printer.print_ln(line);
}

// Prints two summary lines for each controller and stops there unless encryption is on and
// one-button mode is off. The details then alternate between attribute lists and lines that need
// their own logic, so the order of the calls is the order of the form.
void CShowOp::showEncryption(DevicePtr controller) {
    // The enabled state is shown just when the crypto officer password has been set; until then
    // the line reads "Not Set", whatever the enabled attribute holds.
    if (controller->hasAttributeAndIs(ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET,
                                      ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE))
        Show(controller, ATTR_NAME_ENCRYPTION_ENABLED, labelOf(ATTR_NAME_ENCRYPTION_ENABLED), "\n", 1, 0);
    else
        m_printer.print_ln(kIndent + loadStr(ATTR_NAME_ENCRYPTION_ENABLED) + ": Not Set");
    Show(controller, ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE, labelOf(ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE), "\n", 1, 0);
    // One-button mode must be present and false. A controller that does not report it gets no
    // details either.
    if (!controller->hasAttributeAndIs(ATTR_NAME_ENCRYPTION_ENABLED, ATTR_VALUE_ENCRYPTION_ENABLED_TRUE) ||
        !controller->hasAttributeAndIsFalse(ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE))
        return;
    // A missing login status reads as "Not Logged In" when encryption is supported, and leaves no
    // line when it is not.
    if (controller->hasAttribute(ATTR_NAME_ENCRYPTION_LOGIN_STATUS))
        Show(controller, ATTR_NAME_ENCRYPTION_LOGIN_STATUS, labelOf(ATTR_NAME_ENCRYPTION_LOGIN_STATUS), "\n", 1, 0);
    else if (controller->hasAttributeAndIs(ATTR_NAME_ENCRYPTION_SUPPORTED, ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE))
        m_printer.print_ln(kIndent + loadStr(ATTR_NAME_ENCRYPTION_LOGIN_STATUS) + ": Not Logged In");
    ShowLines::showEach(*this, controller, kEncryptionSettings);
    showControllerPassword(controller);
    ShowLines::showEach(*this, controller, kEncryptionVolumes);
    // Picks one key attribute to show: the local one if it is set, otherwise the remote one. The
    // label is taken from the same choice, so label and value cannot disagree.
    const char* const masterKey =
        controller->hasAttributeAndIs(ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET, ATTR_VALUE_ENCRYPTION_LOCAL_KEK_SET_TRUE)
            ? ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET
            : ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET;
    Show(controller, masterKey, labelOf(masterKey), "\n", 1, 0);
    ShowLines::showEach(*this, controller, kEncryptionMixing);
    // These messages concern keys held by a remote key manager, so local mode skips them.
    if (controller->hasAttributeAndIs(ATTR_NAME_ENCRYPTION_KEK_MODE, ATTR_VALUE_ENCRYPTION_KEK_MODE_REMOTE))
        for (const char* state : kInitialStates)
            if (!controller->hasAttributeAndIs(state, ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NOT_APPLICABLE) &&
                !controller->hasAttributeAndIs(state, ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_OBTAINED))
                m_printer.print_ln("\n" + std::string(kIndent) + loadStr(state) +
                                   " cannot be obtained. Please verify the network connectivity to the Remote Key "
                                   "Manager is setup correctly.");
    ShowLines::show(*this, controller, kEncryptionClosing);
}

// Builds one output line in two steps, because a note about the key manager may have to follow the
// value.
void CShowOp::showControllerPassword(DevicePtr controller) {
    const std::string label = labelOf(ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET);
    if (controller->hasAttributeAndIs(ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD,
                                      ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD_TRUE)) {
        // A suspended password never gets the note, so the line is ended at once and the checks
        // below are skipped.
        Show(controller, ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET, label, "\n", 1, 0);
        return;
    }
    // The empty ending leaves the line open; the print_ln at the end of this method must follow to
    // finish it.
    Show(controller, ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET, label, "", 1, 0);
    // The note needs three things together: standalone mode explicitly false, a persistent local
    // key cache, and a password that is set. An attribute that is missing counts against it.
    const bool keyManager =
        controller->hasAttributeAndIs(ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED,
                                      ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE) &&
        controller->hasAttributeAndIs(ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT,
                                      ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT_TRUE) &&
        controller->hasAttributeAndIs(ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET, ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE);
    // Called even when there is no note, because the empty string still ends the line left open
    // above.
    m_printer.print_ln(keyManager ? " - " + loadStr(STR_SET_WITH_KEY_MANAGER_AUTHENTICATION) : std::string());
}

// Covers driver name and version, SSD support, HBA mode and the I2C address. Except for name and
// version, each line has a condition here.
void CShowOp::showDriverLines(DevicePtr controller, bool inHBAMode) {
    for (const char* name : {ATTR_NAME_DRIVER_NAME, ATTR_NAME_DRIVER_VERSION})
        Show(controller, name, labelOf(name), "\n", 1, 0);
    // The driver's SSD support line is shown only when the program is not
    // readable at its install path.
    const bool installed = Core::SysMod::Host::host().Access(kInstallPath, R_OK) == 0;
    if (!installed && raidSettingsShown(controller, inHBAMode) &&
        controller->hasAttributeAndIsTrue(ATTR_NAME_DRIVER_SUPPORTS_DORVEX))
        Show(controller, ATTR_NAME_DRIVER_SUPPORTS_DORVEX, labelOf(ATTR_NAME_DRIVER_SUPPORTS_DORVEX), "\n", 1, 0);
    // Shown when HBA mode is on; a disabled mode leaves no line instead of reading as disabled.
    if (controller->hasAttributeAndIs(ATTR_NAME_HBA_MODE_ENABLED, ATTR_VALUE_HBA_MODE_ENABLED_TRUE))
        Show(controller, ATTR_NAME_HBA_MODE_ENABLED, labelOf(ATTR_NAME_HBA_MODE_ENABLED), "\n", 1, 0);
    if (controller->hasAttribute(ATTR_NAME_CONTROLLER_I2C_ADDRESS))
        m_printer.print_ln(
            kIndent + labelOf(ATTR_NAME_CONTROLLER_I2C_ADDRESS) + "0x" +
            Conversion::hexToString<unsigned char>(
                Conversion::toNumber<unsigned char>(controller->getValueFor(ATTR_NAME_CONTROLLER_I2C_ADDRESS))));
}

// Prints the PCI address and the PCIe data rate as two independent parts: a controller missing one
// set of attributes can still show the other.
void CShowOp::showPciLines(DevicePtr controller) {
    // Bus, device and function must all be present, since a partial address is not printed. The
    // domain is optional and changes both the label and the form of the address.
    if (controller->hasAttribute(ATTR_NAME_PCI_BUS) && controller->hasAttribute(ATTR_NAME_PCI_DEVICE) &&
        controller->hasAttribute(ATTR_NAME_PCI_FUNCTION)) {
        // The mask keeps the function within 0 to 15, which is what allows it to index the 16
        // digits below without running past them.
        const unsigned int function =
            Conversion::toNumber<unsigned char>(controller->getValueFor(ATTR_NAME_PCI_FUNCTION)) & 0x0Fu;
        // Built as bus:device.function with two, two and one hexadecimal digits: bus 24, device 0,
        // function 1 gives "18:00.1".
        const std::string address =
            hex2(Conversion::toNumber<unsigned char>(controller->getValueFor(ATTR_NAME_PCI_BUS))) + ":" +
            hex2(Conversion::toNumber<unsigned char>(controller->getValueFor(ATTR_NAME_PCI_DEVICE))) + "." +
            Common::LowerCase(std::string(1, "0123456789ABCDEF"[function]));
        if (controller->hasAttribute(ATTR_NAME_PCI_DOMAIN)) {
            const unsigned int domain =
                Conversion::toNumber<unsigned short>(controller->getValueFor(ATTR_NAME_PCI_DOMAIN));
            // hex2 yields one byte, so the four domain digits come from two calls, high byte
            // first. Domain 1 gives "00" and "01", and the line then reads "0001:18:00.1".
            m_printer.print_ln(kIndent + labelOf(STR_PCI_ADDRESS_WITH_DOMAIN) +
                               Common::LowerCase(hex2(domain >> 8) + hex2(domain)) + ":" + address);
        } else {
            m_printer.print_ln(kIndent + labelOf(STR_PCI_ADDRESS) + address);
        }
    }
    if (!controller->hasAttribute(ATTR_NAME_PCIE_GEN) || !controller->hasAttribute(ATTR_NAME_PCIE_WIDTH))
        return;
    // These starting values remain when the generation has no row in the table; the width is still
    // printed as reported.
    std::string generation = "Unknown";
    std::string rate = "Unknown";
    const std::string width = controller->getValueFor(ATTR_NAME_PCIE_WIDTH);
    for (const Generation& row : kGenerations) {
        if (!controller->hasAttributeAndIs(ATTR_NAME_PCIE_GEN, row.value))
            continue;
        generation = row.text;
        const int lanes = Conversion::toNumber<int>(width);
        // A width of 0 lanes leaves the rate "Unknown" instead of showing 0, although the
        // generation is already known. For generation 3 with 8 lanes the rate is 8 * 985 = 7880.
        if (lanes != 0)
            rate = std::to_string(static_cast<unsigned int>(lanes) * row.laneRate);
        break;
    }
    m_printer.print_ln(kIndent + defaultStringMapper->LoadParmStr(STR_PCIE_DATA_RATE_EXPANDED, generation, width, rate));
}

// Prints port and controller modes, power mode, warnings and sanitize settings. Several lines
// appear only when they tell the reader something beyond the line before, such as a differing
// operational mode or a pending lock.
void CShowOp::showModes(DevicePtr controller) {
    if (controller->hasAttributeAndIs(ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED,
                                      ATTR_VALUE_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED_TRUE))
        Show(controller, ATTR_NAME_RIGHT_PHYS_ENABLED, labelOf(ATTR_NAME_RIGHT_PHYS_ENABLED), "\n", 1, 0);
    const std::string modeLabel = labelOf(ATTR_NAME_CONTROLLER_MODE);
    if (controller->hasAttribute(ATTR_NAME_CONTROLLER_MODE)) {
        // For this pairing of adapter type and mode the value is replaced by the fixed text "RAID
        // Mode"; other pairings show the attribute's own value.
        if (controller->hasAttributeAndIs(ATTR_NAME_ADAPTER_TYPE, ATTR_VALUE_ADAPTER_TYPE_KORHBA) &&
            controller->hasAttributeAndIs(ATTR_NAME_CONTROLLER_MODE, ATTR_VALUE_CONTROLLER_MODE_DRAVIN))
            m_printer.print_ln(kIndent + modeLabel + "RAID Mode");
        else
            Show(controller, ATTR_NAME_CONTROLLER_MODE, modeLabel, "\n", 1, 0);
    }
    Show(controller, ATTR_NAME_PENDING_CONTROLLER_MODE, labelOf(ATTR_NAME_PENDING_CONTROLLER_MODE), "\n", 1, 0);
    // The reboot line is printed only where the controller offers the operation to set the port
    // mode, as elsewhere the mode cannot be changed through it.
    if (controller->hasAttribute(ATTR_NAME_CONTROLLER_MODE) && controller->hasOperation(OPERATION_WRITE_SET_PORT_MODE))
        m_printer.print_ln(kIndent + loadStr(ATTR_NAME_CONTROLLER_MODE) +
                           (modeRebootRequired(controller) ? " Reboot: Required" : " Reboot: Not Required"));
    ShowLines::show(*this, controller, kModeLinesAfterReboot);
    // The configured mode has just been printed by the table above. The operational mode is added
    // when the two raw values differ, which shows that the configured one is not yet in effect.
    if (controller->hasAttribute(ATTR_NAME_POWER_MODE_CONFIGURED) &&
        controller->hasAttribute(ATTR_NAME_POWER_MODE_OPERATIONAL) &&
        controller->getValueFor(ATTR_NAME_POWER_MODE_CONFIGURED) !=
            controller->getValueFor(ATTR_NAME_POWER_MODE_OPERATIONAL))
        Show(controller, ATTR_NAME_POWER_MODE_OPERATIONAL, labelOf(ATTR_NAME_POWER_MODE_OPERATIONAL), "\n", 1, 0);
    ShowLines::show(*this, controller, kPowerNotes);
    // Any value other than "not required" is shown, so a value unknown to this code still reaches
    // the user.
    if (controller->hasAttribute(ATTR_NAME_POWER_MODE_WARNING_REBOOT) &&
        controller->getValueFor(ATTR_NAME_POWER_MODE_WARNING_REBOOT) != ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NOT_REQUIRED)
        Show(controller, ATTR_NAME_POWER_MODE_WARNING_REBOOT, labelOf(ATTR_NAME_POWER_MODE_WARNING_REBOOT), "\n", 1, 0);
    if (controller->hasAttribute(ATTR_NAME_SURVIVAL_MODE_ENABLED))
        Show(controller, ATTR_NAME_SURVIVAL_MODE_ENABLED, labelOf(ATTR_NAME_SURVIVAL_MODE_ENABLED), "\n", 1, 0);
    for (const char* name : {ATTR_NAME_HOST_SERIAL_NUMBER, ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED})
        Show(controller, name, labelOf(name), "\n", 1, 0);
    // Support for either kind of lock is enough; with neither, the method ends without a lock
    // line.
    const bool lockSupported = controller->hasAttributeAndIsTrue(ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED) ||
                               controller->hasAttributeAndIsTrue(ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED);
    if (!lockSupported)
        return;
    Show(controller, ATTR_NAME_SANITIZE_LOCK, labelOf(ATTR_NAME_SANITIZE_LOCK), "\n", 1, 0);
    // The pending lock is of interest only once it has been changed; otherwise the current lock
    // line says enough.
    if (controller->hasAttributeAndIsTrue(ATTR_NAME_SANITIZE_LOCK_CHANGED))
        Show(controller, ATTR_NAME_PENDING_SANITIZE_LOCK, labelOf(ATTR_NAME_PENDING_SANITIZE_LOCK), "\n", 1, 0);
}

// True if any one of three signs is found: a port whose mode has changed, a pending switch to HBA
// mode, or a pending controller mode that differs from the current one. The modes are compared
// last, and only when the first two signs are absent.
bool CShowOp::modeRebootRequired(DevicePtr controller) {
    bool changed = false;
    for (const DevicePtr& port : devicesBelow(controller, ATTR_VALUE_TYPE_PORT))
        if (port->hasAttributeAndIs(ATTR_NAME_PORT_MODE_CHANGED, ATTR_VALUE_PORT_MODE_CHANGED_TRUE)) {
            changed = true;
            break;
        }
    if (CMFacade::IsHBAModeNotCurrentAndHBAModePending(controller))
        changed = true;
    if (changed)
        return true;
    // Without both modes there is nothing to compare, and no reboot is reported.
    if (!controller->hasAttribute(ATTR_NAME_PENDING_CONTROLLER_MODE) || !controller->hasAttribute(ATTR_NAME_CONTROLLER_MODE))
        return false;
    // Compares the keywords the two values map to, not the raw values, so two values that share a
    // keyword do not count as a change.
    return CMFacade::attrNameToKeyword(controller, controller->getValueFor(ATTR_NAME_PENDING_CONTROLLER_MODE)) !=
           CMFacade::attrNameToKeyword(controller, controller->getValueFor(ATTR_NAME_CONTROLLER_MODE));
}

// Sensors, the boot controller line and boot volumes each have their own condition. The boot
// volume check returns early, so a section added after it would be skipped on controllers without
// boot volume support.
void CShowOp::showSensorsAndBoot(DevicePtr controller) {
    if (controller->hasAttributeAndIsTrue(ATTR_NAME_BMIC_SENSOR_SUPPORTED))
        for (const DevicePtr& sensor : devicesBelow(controller, ATTR_VALUE_TYPE_SENSOR))
            ShowLines::show(*this, sensor, kSensorLines);
    // A global flag of the program, not an attribute of the controller, decides this line: it
    // appears in the offline version of the tool alone.
    if (VEKSCL_PRIVATE::_gIsOfflineCLI)
        Show(controller, ATTR_NAME_IS_BOOT_CONTROLLER, "Boot Controller: ", "\n", 1, 0);
    if (!controller->hasAttributeAndIsTrue(ATTR_NAME_BOOT_VOLUME_SUPPORTED))
        return;
    for (const BootLabel& row : kBootLabels)
        PrintBootVolume(controller, row.attribute);
}

// Turns a stored volume identifier into a readable name by searching the devices below the
// controller. The identifier is printed beside the name, so the line stays useful even when no
// name is found.
void CShowOp::PrintBootVolume(DevicePtr controller, std::string attribute) {
    const char* label = nullptr;
    for (const BootLabel& row : kBootLabels)
        if (attribute == row.attribute)
            label = row.label;
    // An attribute outside the label table, or one the controller does not have, prints nothing.
    if (!label || !controller->hasAttribute(attribute))
        return;
    const std::string value = controller->getValueFor(attribute);
    std::string name;
    // Checked before the search, so the identifier that stands for no volume is never looked up as
    // a device.
    if (value == kNoVolume) {
        m_printer.print_ln(kIndent + std::string(label) + "None");
        return;
    }
    // Tries logical drives, then remote volumes, then physical drives, and stops at the first
    // match. The first two are matched on the volume identifier, physical drives on their long
    // unique identifier.
    if (DevicePtr drive = firstBelow(controller, ATTR_VALUE_TYPE_LOGICAL_DRIVE, ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, value))
        name = CMFacade::ldName(drive, 0);
    else if (DevicePtr volume =
                 firstBelow(controller, ATTR_VALUE_TYPE_REMOTE_VOLUME, ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, value))
        name = CMFacade::ldName(volume, 0);
    else if (DevicePtr disk = firstBelow(controller, ATTR_VALUE_TYPE_PHYSICAL_DRIVE, ATTR_NAME_DRIVE_UNIQUE_ID_LONG, value))
        name = CMFacade::pdName(disk, 0, true);
    // The name is empty when no device matched or the one found had no name; both cases read
    // "Unknown" with the identifier in brackets.
    m_printer.print_ln(kIndent + std::string(label) + (name.empty() ? "Unknown (" + value + ")" : name + " (" + value + ")"));
}
