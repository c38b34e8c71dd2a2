#include "reports/presenter/MemberUnits.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "common/ByteToString.h"
#include "reports/presenter/CKDXPresenter.h"

// Units and formats of structure members in a report.

namespace VEKSDL_PRIVATE {

namespace {

typedef unsigned long long Number;

// The member value as a number; a text without a hexadecimal number reads as 0.
Number hexValue(const std::string& value) {
    unsigned long long number = 0;
    if (std::sscanf(value.c_str(), "%llx", &number) != 1)
        return 0;
    return number;
}

std::string decimal(const std::string& value) { return std::to_string(hexValue(value)); }

// The text of the code among texts; "Unknown"-style fallback last.
std::string coded(const std::string& value, std::initializer_list<const char*> texts, const char* other) {
    const Number code = hexValue(value);
    return code < texts.size() ? texts.begin()[code] : other;
}

std::string eightByteIdentifier(const std::string& value) {
    if (value.size() <= 38)
        return "";
    std::string digits;
    for (std::size_t at = 2; at <= 37; at += 5)
        digits += value.substr(at, 2);
    return digits;
}

std::string highRate(const std::string& value) {
    const Number code = hexValue(value);
    if (code == 0)
        return "Unknown";
    static const char* const Rates[] = {"1.5 Gbps", "3 Gbps", "6 Gbps", "12 Gbps", "24 Gbps"};
    return code >= 8 && code <= 12 ? Rates[code - 8] : "Invalid";
}

const char* const DecimalCounters[] = {
    "bBackedOutWriteDrives", "bBayCount", "bBoxIndex", "bBussesForICL", "bCacheBatteryCount",
    "bConfiguredLogicalDrives", "bControllerSlotNumber", "bDrivesPerBus", "bEnclosureCount", "bEntrySize",
    "bExpanderCount", "bExternalPortCount", "bFibreChipCount", "bInternalPortCount", "bMaxCoalesceCommands",
    "bMaxErrorLogEntries", "bMemorySizeShiftFactor", "bMinimumRequestsForImplicitPathChange", "bPCISlot",
    "bPhysicalBay", "bPhysicalBox", "bSCSIBus", "bSCSIChipCount", "bSCSIID", "bSCSIInitiatorID", "bSCSILUN",
    "bSCSITargetID", "bSEPCount", "bSnapshotRISCounter", "dwErrorsLogged", "dwFixedStructureLength",
    "dwHotPlugCount", "dwIRQDeglitchCount", "dwInitiatorCount", "dwInterruptCount", "dwMaximumBlocks",
    "dwTotalStructureLength", "wAlarmCount", "wBadTargetCount", "wBatteryCount", "wBusFaults",
    "wDriveRebuildCount", "wEntryCount", "wExtendedLogicalUnitCount", "wFailedBatteries", "wMaxDriverRequests",
    "wMaximumLogicalDevicesSupported", "wMaximumPhysicalDevicesSupported", "wMaximumPhysicalDrivesPerLogicalUnit",
    "wPHYCount", "wParityReadErrors", "wParityWriteErrors", "wSeekCount", "wSpinRetries", "wTotalNumberOfBackups",
    "bGBProcessorVersionMajor", "bGBProcessorVersionMinor", "sBoardConfigurationHash", "wExtendedPCISlot",
};

bool isOffsetCounter(const std::string& name) {
    return name.compare(0, 10, "dwOffsetTo") == 0 || name.compare(0, 9, "wOffsetTo") == 0;
}

typedef std::string (*Format)(const std::string& value);

std::string bytesPerBlock(const std::string& v) { return decimal(v) + " Bytes Per Block"; }
std::string none(const std::string&) { return ""; }
std::string sectors(const std::string& v) { return __toSize(hexValue(v) * 512, false, false); }
std::string kibibytes(const std::string& v) { return __toSize(hexValue(v) * 1024, false, false); }
std::string mebibytes(const std::string& v) { return __toSize(hexValue(v) * 1048576, false, false); }
std::string cacheVersion(const std::string& v) {
    return coded(v, {"Unknown", "Write-thru only", "Write-thru and Write-back"}, "Unknown");
}
std::string tenthSeconds(const std::string& v) { return std::to_string(hexValue(v) / 10) + " second(s)"; }
std::string milliseconds(const std::string& v) { return decimal(v) + " millisecond(s)"; }
std::string minutes(const std::string& v) { return decimal(v) + " minute(s)"; }
std::string microseconds(const std::string& v) { return decimal(v) + " microseconds"; }
std::string percent(const std::string& v) { return decimal(v) + "%"; }
std::string connection(const std::string& v) { return coded(v, {"RAID", "HBA", "Mixed"}, "Unknown"); }
std::string bypassLimit(const std::string& v) {
    const Number units = hexValue(v);
    return std::to_string(units == 0 ? 1040 : units * 16) + " KiB";
}
std::string backupPower(const std::string& v) {
    return coded(v,
                 {"Uninitialized", "Disconnected", "Charging", "Charged", "Not Charged", "Hot Removed",
                  "Charge Timeout", "Failure"},
                 "Unknown");
}

struct UnitRow {
    const char* name;
    const char* offset; // nullptr: any offset
    Format format;
};

const UnitRow Units[] = {
    {"wBlockSize", nullptr, bytesPerBlock},
    {"dwTotalBlocks", nullptr, none},
    {"dwRISSize", nullptr, sectors},
    {"dwExpansionMemorySize", nullptr, kibibytes},
    {"wDaughterboardSizeInMB", nullptr, mebibytes},
    {"dwMaximumSafeFullStripeSizeMB", nullptr, mebibytes},
    {"bLUCacheVersion", nullptr, cacheVersion},
    {"wSurfaceDelay", nullptr, tenthSeconds},
    {"wTimerRemaining", "98", tenthSeconds},
    {"dwDuration", nullptr, tenthSeconds},
    {"dwElapsed", nullptr, tenthSeconds},
    {"dwLastBackupTime", nullptr, milliseconds},
    {"dwLastRestoreTime", nullptr, milliseconds},
    {"wTimerRemaining", "2", minutes},
    {"wMNPDelay", nullptr, minutes},
    {"dwMaxCoalesceDelay", nullptr, microseconds},
    {"bPercentWriteCache", nullptr, percent},
    {"bPercentReadCache", nullptr, percent},
    {"bDefaultPercentReadCache", nullptr, percent},
    {"bDefaultPercentWriteCache", nullptr, percent},
    {"bInitializationPercentageComplete", nullptr, percent},
    {"bSASAddress", nullptr, eightByteIdentifier},
    {"bWWID", nullptr, eightByteIdentifier},
    {"bWWIDNumber", nullptr, eightByteIdentifier},
    {"bPortName", "36", eightByteIdentifier},
    {"bConnectionMode", nullptr, connection},
    {"bConnectorMode", nullptr, connection},
    {"dwBigBlockCacheLineBypassLimit", nullptr, bypassLimit},
    {"bBackupPowerStatus", nullptr, backupPower},
    {"bHighRateLimitDefault", nullptr, highRate},
};

} // namespace

// What the tables hold for a member name: its unit rows in table order, and
// whether it is a decimal counter.
struct CKDXPresenter::MemberMeaning::Entry {
    std::vector<const UnitRow*> rows;
    bool counter = false;
};

namespace {

typedef CKDXPresenter::MemberMeaning::Entry NameEntry;
typedef std::unordered_map<std::string, NameEntry> NameIndex;

const NameIndex& nameIndex() {
    static const NameIndex index = [] {
        NameIndex built;
        for (const UnitRow& row : Units)
            built[row.name].rows.push_back(&row);
        for (const char* counter : DecimalCounters)
            built[counter].counter = true;
        return built;
    }();
    return index;
}

} // namespace

std::string __toSize(unsigned long long bytes, bool oneDecimal, bool decimalWords) {
    unsigned int exponent = 0;
    const long long count = static_cast<long long>(bytes);
    std::string text = VEKCOMMON::ByteToString(count, true, exponent, oneDecimal, !oneDecimal);
    static const struct {
        unsigned int exponent;
        const char* iec;
        const char* decimal;
    } Words[] = {{15, " PiB", " PB"}, {12, " TiB", " TB"}, {9, " GiB", " GB"}, {6, " MiB", " MB"}, {3, " KiB", " KB"}};
    for (const auto& word : Words)
        if (word.exponent == exponent)
            return text + (decimalWords ? word.decimal : word.iec);
    return text;
}

std::string CKDXPresenter::guiMetaValue(const std::string& name, const std::string& value, const std::string& offset) {
    return MemberMeaning(name).text(value, offset);
}

CKDXPresenter::MemberMeaning::MemberMeaning(const std::string& name) {
    const NameIndex::const_iterator found = nameIndex().find(name);
    if (found != nameIndex().end() && !found->second.rows.empty()) {
        m_entry = &found->second;
        return;
    }
    const bool counter = found != nameIndex().end() && found->second.counter;
    m_decimal = counter || isOffsetCounter(name);
}

std::string CKDXPresenter::MemberMeaning::text(const std::string& value, const std::string& offset) const {
    if (m_entry != nullptr) {
        for (const UnitRow* row : m_entry->rows)
            if (row->offset == nullptr || offset == row->offset)
                return row->format(value);
        // A name with offset rows matches nothing at another offset.
        return "";
    }
    return m_decimal ? decimal(value) : "";
}

} // namespace VEKSDL_PRIVATE
