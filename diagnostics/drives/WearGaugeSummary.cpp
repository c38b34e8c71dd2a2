// The SSD wear-gauge summary of the diagnostic read: a drive's status and
// wear attributes, already published on it, copied as text members under
// one structure node. No command is sent.

#include <string>

#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/physical/PhysicalReaderNames.h"
#include "storage/schema/PublishedNames.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace ND = Interface::StorageMod::NonDravinPhysicalDrive;

const char kTrue[] = "TRUE";

// A member: its source attribute and the leading characters dropped from
// its text (the prefix its value constants share; 0 copies it as read).
// Members skipped on a SMART wear-out trip follow the trip itself.
struct WearMember {
    const char* name;
    const char* attribute;
    std::size_t cut;
    bool skippedOnWearoutTrip;
};

const WearMember kStatus = {"Status", PD::ATTR_NAME_STATUS, 18, false};
const WearMember kSupported = {"Supported", PD::ATTR_NAME_EXINFO_SUPPORTED, 28, false};
const WearMember kWearoutTrip = {"HasSmartTripSSDWearout", PD::ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT, 45, false};
const WearMember kSupportedMembers[] = {
    {"LogFull", PD::ATTR_NAME_EXINFO_LOG_FULL, 27, false},
    {"Utilization", PD::ATTR_NAME_EXINFO_SSD_UTILIZATION, 0, false},
    {"PowerOnHours", PD::ATTR_NAME_EXINFO_POWER_ON_HOURS, 0, false},
    {"PowerCycles", PD::ATTR_NAME_EXINFO_POWER_CYCLES, 0, false},
    kWearoutTrip,
    {"RemainingDaysUntilWearout", PD::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, 0, true},
    {"Has56DayWarning", PD::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, 36, true},
    {"HasUtilizationWarning", PD::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, 42, true},
    {"HasAvailableSpareSpaceBelowThresholdWarning", ND::ATTR_NAME_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD, 57,
     false},
    {"HasTemperatureExceededCriticalThresholdWarning", ND::ATTR_NAME_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD,
     59, false},
    {"HasDeviceReliabilityWarning", ND::ATTR_NAME_WARNING_DEVICE_RELIABILITY_DEGRADED, 47, false},
    {"HasMediaInReadOnlyModeWarning", ND::ATTR_NAME_WARNING_MEDIA_IN_READ_ONLY_MODE, 43, false},
    {"HasVolatileMemoryBackupDeviceFailedWarning", ND::ATTR_NAME_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED, 56,
     false},
};

// The text past the cut; a text shorter than its cut gives the empty text.
std::string cutText(const std::string& text, std::size_t cut) {
    return text.size() > cut ? text.substr(cut) : std::string();
}

void appendText(DiagnosticNode structure, const char* name, const std::string& value) {
    DiagnosticMap map;
    map[Tree::ATTR_NAME_TYPE] = std::string("char []");
    map[Tree::ATTR_NAME_SIZE] = static_cast<unsigned int>(value.size());
    map[Tree::ATTR_NAME_NAME] = std::string(name);
    map[Tree::ATTR_NAME_VALUE] = value;
    structure->Receive(diagnosticNode(Tree::ATTR_NAME_MEMBER, std::move(map)));
}

// Appends the member when the drive has its attribute; its value text.
std::string appendIfPresent(DiagnosticNode structure, const Core::Device& drive, const WearMember& member) {
    if (!drive.hasAttribute(member.attribute))
        return std::string();
    const std::string value = cutText(drive.getValueFor(member.attribute), member.cut);
    appendText(structure, member.name, value);
    return value;
}

} // namespace

void ReadDeviceDiagnosticInfo::GetWearsightWearGauge(Core::Device& drive, DiagnosticNode parent) {
    if (!parent.get())
        return;
    DiagnosticNode structure = appendStructure(parent, "WEARSIGHT_WEAR_GAUGE");
    appendIfPresent(structure, drive, kStatus);
    if (!drive.hasAttribute(kSupported.attribute)) {
        appendText(structure, kSupported.name, "FALSE");
        return;
    }
    if (appendIfPresent(structure, drive, kSupported) != kTrue)
        return;
    const bool wearoutTrip =
        drive.getValueFor(kWearoutTrip.attribute) == PD::ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE;
    for (const WearMember& member : kSupportedMembers)
        if (!(member.skippedOnWearoutTrip && wearoutTrip))
            appendIfPresent(structure, drive, member);
}

} // namespace Operations
