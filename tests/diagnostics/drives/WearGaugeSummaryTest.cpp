// The SSD wear-gauge summary: the members taken from a drive's published
// attributes in their fixed order, the support and SMART trip rules, the
// cuts, and texts shorter than their cut.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/schema/PhysicalDrive.h"
#include "tests/diagnostics/DecodedStructure.h"

namespace {

// Feeds a physical drive with chosen attribute names and texts, has the diagnostic reader write
// the drive's wear-gauge structure, and compares the printed lines with expected ones. kWorn is
// the base set of attributes, and with() derives variants from a copy of it. summary() turns such
// a set into lines, while member() spells the line expected for one field. One test fixes the
// order on kWorn itself; the table test then varies support, the trip attribute and the shape of
// the texts.
typedef std::vector<std::string> Lines;
typedef std::vector<std::pair<const char*, std::string> > Attributes;

// Nearly the reverse of the order the members are expected in: the status stands last here and
// first in the output, so a reader that merely followed the attributes would fail. The power
// cycles are present with an empty text, which still has to give a member, whereas an absent
// attribute, such as the SMART trip, gives none.
const Attributes kWorn = {
    {"ATTR_NAME_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED",
     "ATTR_VALUE_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED_FALSE"},
    {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT"},
    {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE"},
    {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", "41"},
    {"ATTR_NAME_EXINFO_POWER_CYCLES", ""},
    {"ATTR_NAME_EXINFO_POWER_ON_HOURS", "17520"},
    {"ATTR_NAME_EXINFO_SSD_UTILIZATION", "97.5"},
    {"ATTR_NAME_EXINFO_LOG_FULL", "ATTR_VALUE_EXINFO_LOG_FULL_FALSE"},
    {"ATTR_NAME_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD",
     "ATTR_VALUE_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD_TRUE"},
    {"ATTR_NAME_EXINFO_SUPPORTED", "ATTR_VALUE_EXINFO_SUPPORTED_TRUE"},
    {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"},
};

// Each call builds its own drive and reader, so no attribute of one case can leak into the next.
// The attributes are received in the order given, before the gauge is read.
Lines summary(const Attributes& attributes) {
    Schema::PhysicalDrive drive("PD", 1, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED);
    for (const auto& a : attributes)
        drive.Receive(Core::Attribute(a.first, Core::AttributeValue(a.second)));
    Operations::ReadDeviceDiagnosticInfo reader;
    return DiagnosticReads::decodedLines(
        [&](Operations::DiagnosticNode parent) { reader.GetWearsightWearGauge(drive, parent); });
}

// SIZE is the length of the text without a terminator: TRUE gives SIZE=4, and an empty text gives
// SIZE=0 with nothing after VALUE=.
std::string member(const std::string& name, const std::string& value) {
    return "  MEMBER NAME=" + name + " SIZE=" + std::to_string(value.size()) + " TYPE=char [] VALUE=" + value;
}

// Appends to its own copy, so kWorn stays as it is for the other cases. The new attribute comes
// last, yet its member is expected in the middle, right after PowerCycles.
Attributes with(Attributes attributes, const char* name, const std::string& value) {
    attributes.push_back({name, value});
    return attributes;
}

TEST(WearGaugeSummary, MembersInTheirOrderWhateverTheAttributesOrder) {
    // A printed text is what follows the attribute's own prefix:
    // ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT becomes 2PERCENT, while bare numbers such
    // as 41 and 97.5 come through whole.
    EXPECT_EQ(Lines({"STRUCTURE NAME=WEARSIGHT_WEAR_GAUGE", member("Status", "PREDICTIVE_FAILURE"),
                     member("Supported", "TRUE"), member("LogFull", "FALSE"), member("Utilization", "97.5"),
                     member("PowerOnHours", "17520"), member("PowerCycles", ""),
                     member("RemainingDaysUntilWearout", "41"), member("Has56DayWarning", "TRUE"),
                     member("HasUtilizationWarning", "2PERCENT"),
                     member("HasAvailableSpareSpaceBelowThresholdWarning", "TRUE"),
                     member("HasVolatileMemoryBackupDeviceFailedWarning", "FALSE")}),
              summary(kWorn));
}

// A drive without attributes still gives Supported, as FALSE. Status doesn't depend on support:
// the second case keeps it but drops the log and read-only values, although both are TRUE.
TEST(WearGaugeSummary, SupportAndTheSmartTrip) {
    const struct {
        Attributes attributes;
        Lines members;
    } cases[] = {
        {{}, {member("Supported", "FALSE")}},
        {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
          {"ATTR_NAME_EXINFO_SUPPORTED", "ATTR_VALUE_EXINFO_SUPPORTED_FALSE"},
          {"ATTR_NAME_EXINFO_LOG_FULL", "ATTR_VALUE_EXINFO_LOG_FULL_TRUE"},
          {"ATTR_NAME_WARNING_MEDIA_IN_READ_ONLY_MODE", "ATTR_VALUE_WARNING_MEDIA_IN_READ_ONLY_MODE_TRUE"}},
         {member("Status", "OK"), member("Supported", "FALSE")}},
        // The trip leaves out the remaining days and the wear warnings, not the NVMe warnings.
        {with(kWorn, "ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE"),
         {member("Status", "PREDICTIVE_FAILURE"), member("Supported", "TRUE"), member("LogFull", "FALSE"),
          member("Utilization", "97.5"), member("PowerOnHours", "17520"), member("PowerCycles", ""),
          member("HasSmartTripSSDWearout", "TRUE"), member("HasAvailableSpareSpaceBelowThresholdWarning", "TRUE"),
          member("HasVolatileMemoryBackupDeviceFailedWarning", "FALSE")}},
        {with(kWorn, "ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_FALSE"),
         {member("Status", "PREDICTIVE_FAILURE"), member("Supported", "TRUE"), member("LogFull", "FALSE"),
          member("Utilization", "97.5"), member("PowerOnHours", "17520"), member("PowerCycles", ""),
          member("HasSmartTripSSDWearout", "FALSE"), member("RemainingDaysUntilWearout", "41"),
          member("Has56DayWarning", "TRUE"), member("HasUtilizationWarning", "2PERCENT"),
          member("HasAvailableSpareSpaceBelowThresholdWarning", "TRUE"),
          member("HasVolatileMemoryBackupDeviceFailedWarning", "FALSE")}},
        // Support is exactly "TRUE"; a text shorter than its cut gives an empty member.
        {{{"ATTR_NAME_EXINFO_SUPPORTED", "ATTR_VALUE_EXINFO_SUPPORTED_true"}}, {member("Supported", "true")}},
        {{{"ATTR_NAME_STATUS", "OK"}, {"ATTR_NAME_EXINFO_SUPPORTED", "ATTR_VALUE_EXINFO_SUPPORTED_TRUE"},
          {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "NONE"}},
         {member("Status", ""), member("Supported", "TRUE"), member("HasUtilizationWarning", "")}},
    };
    for (const auto& c : cases) {
        Lines expected({"STRUCTURE NAME=WEARSIGHT_WEAR_GAUGE"});
        expected.insert(expected.end(), c.members.begin(), c.members.end());
        EXPECT_EQ(expected, summary(c.attributes));
    }
}

} // namespace
