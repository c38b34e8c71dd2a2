#include "reports/library/EventTexts.h"

namespace VEKSDL_PRIVATE {

Common::map<std::uint16_t, std::string> eventClassStrings;
Common::map<std::uint32_t, std::string> eventSubClassStrings;
Common::map<std::uint64_t, std::string> eventDetailStrings;

namespace {

enum Level { CLASS, SUBCLASS, DETAIL };

const struct {
    Level level;
    std::uint64_t code;
    std::uint64_t subclass;
    std::uint64_t detail;
    const char* text;
} kRows[] = {
#define VEK_EVENT_CLASS(c, text) {CLASS, c, 0, 0, text},
#define VEK_EVENT_SUBCLASS(c, s, text) {SUBCLASS, c, s, 0, text},
#define VEK_EVENT_DETAIL(c, s, d, text) {DETAIL, c, s, d, text},
#include "reports/library/EventTexts.def"
#undef VEK_EVENT_CLASS
#undef VEK_EVENT_SUBCLASS
#undef VEK_EVENT_DETAIL
};

const char* const kDriveStates[] = {
    "Logical drive OK",
    "Logical drive failed",
    "Logical drive not configured",
    "Logical drive is degraded",
    "Logical drive is ready for recovery operation",
    "Logical drive is currently recovering",
    "Wrong physical drive was replaced",
    "A physical drive is not properly connected",
    "Hardware is overheating",
    "Hardware has overheated",
    "Logical drive is currently expanding",
    "Logical drive is not yet available",
    "Logical drive is queued for expansion",
    "Logical drive is disabled due to a SCSI ID conflict",
    "Logical drive has been ejected via the Eject/Accept Drives command",
    "Logical drive is undergoing a background erase process",
};

const struct {
    std::uint8_t flag;
    const char* text;
} kSpareFlags[] = {
    {0x01, "One or more spare drive(s) assigned."},
    {0x02, "Online spare drive is rebuilding."},
    {0x04, "At least one activated online spare drive is completely rebuilt."},
    {0x08, "At least one activated online spare drive has failed."},
    {0x10, "At least one designated physical drive is currently activated as an online spare for this logical drive."},
    {0x20, "At least one of the physical drives designated as an online spare drive has not been activated and is "
           "currently available for activation."},
};

} // namespace

void _InitializeMaps() {
    for (const auto& row : kRows) {
        if (row.level == CLASS)
            eventClassStrings.insert(
                Common::pair<std::uint16_t, std::string>(static_cast<std::uint16_t>(row.code), row.text));
        else if (row.level == SUBCLASS)
            eventSubClassStrings.insert(Common::pair<std::uint32_t, std::string>(
                static_cast<std::uint32_t>(row.code << 16 | row.subclass), row.text));
        else
            eventDetailStrings.insert(
                Common::pair<std::uint64_t, std::string>(row.code << 24 | row.subclass << 16 | row.detail, row.text));
    }
}

std::string DecodeLDStatus(const std::uint8_t& status) {
    const std::size_t count = sizeof kDriveStates / sizeof kDriveStates[0];
    return status < count ? kDriveStates[status] : "Unknown";
}

std::string DecodeSpareStatus(const std::uint8_t& flags) {
    if (flags == 0)
        return "No spare configured";
    std::string text;
    for (const auto& row : kSpareFlags)
        if (flags & row.flag)
            text += row.text;
    return text;
}

} // namespace VEKSDL_PRIVATE
