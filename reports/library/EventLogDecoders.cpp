#include "reports/library/EventLogDecoders.h"

#include <cstdio>
#include <cstring>

#include "foundation/Conversion.h"
#include "reports/library/EventTexts.h"

namespace VEKSDL_PRIVATE {

namespace {

const std::size_t kSerialAt = 0x1060;
const std::size_t kSerialBytes = 16;
const std::size_t kCountAt = 0x2020;
const std::size_t kStartAt = 0x2022;
const std::size_t kRingAt = 0x2024;
const std::uint32_t kSlots = 128;
const std::uint32_t kSecondsPerDay = 86400;

std::uint16_t big16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

std::uint16_t big16(std::uint16_t stored) {
    unsigned char b[2];
    std::memcpy(b, &stored, 2);
    return big16(b);
}

std::uint32_t big32(std::uint32_t stored) {
    unsigned char b[4];
    std::memcpy(b, &stored, 4);
    return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
           static_cast<std::uint32_t>(b[2]) << 8 | b[3];
}

// Two digits at least: one leading "0" for 9 or less.
std::string twoDigits(unsigned int n) { return Conversion::printBounded(16, "%02u", n); }

std::string timeStamp(unsigned int year, unsigned int month, unsigned int day, std::uint32_t seconds) {
    return Conversion::printBounded(16, "%u", year) + "-" + twoDigits(month) + "-" + twoDigits(day) + " " +
           twoDigits(seconds / 3600) + ":" + twoDigits(seconds % 3600 / 60) + ":" + twoDigits(seconds % 60);
}

enum Render { X2, X4, X8, DEC_PLUS_9, FLAG, X2_HIGH, X8_LOW_NIBBLE, X8_PORT, X8_ADDRESS, NONE };

struct Item {
    const char* label;
    Render render;
    int word;   // 0 to 4: dwData1 to dwData5
};

std::string rendered(const Item& item, const std::uint32_t (&w)[5]) {
    const std::uint32_t v = item.word >= 0 ? w[item.word] : 0;
    switch (item.render) {
    case X2: return Conversion::hexToString(static_cast<std::uint8_t>(v));
    case X4: return Conversion::hexToString(static_cast<std::uint16_t>(v));
    case X8: return Conversion::hexToString(v);
    case DEC_PLUS_9: return Conversion::printBounded(16, "%u", static_cast<std::uint32_t>(v + 9u));
    case FLAG: return (v & 1u) ? "1" : "0";
    case X2_HIGH: return Conversion::hexToString(static_cast<std::uint8_t>(v >> 8));
    case X8_LOW_NIBBLE: return Conversion::hexToString(static_cast<std::uint32_t>(v & 0x0Fu));
    case X8_PORT: return Conversion::hexToString(static_cast<std::uint32_t>((v & 0xFFu) + 1u));
    case X8_ADDRESS: return Conversion::hexToString(w[1]) + ":" + Conversion::hexToString(w[2]);
    case NONE: break;
    }
    return std::string();
}

struct Format {
    std::uint16_t eventClass;
    std::uint16_t subclass;
    bool finalStop;
    Item items[7];
};

// Rows end at the first item without a label.
const Format kFormats[] = {
    {1, 0, false,
     {{"Physical drive number: 0x", X2, 0},
      {"Configured drive flag: ", FLAG, 1},
      {"Spare drive flag: ", FLAG, 2},
      {"Big drive: 0x", X8, 0},
      {"Enclosure Box: ", X2_HIGH, 3},
      {"Bay: ", X2, 3}}},
    {1, 1, true, {{"External port: ", X4, 0}, {"Power supply ID: ", X4, 1}, {"Box: ", X2, 2}}},
    {1, 2, true, {{"Port: ", X4, 0}, {"ID: ", X4, 1}, {"Box: ", X2, 2}, {"Module: ", X8_LOW_NIBBLE, 3}}},
    {1, 3, true, {{"External port: ", X4, 0}, {"ID: ", X4, 1}, {"Box: ", X2, 2}}},
    {1, 4, true, {{"Controller slot: ", X4, 0}, {"Controller: ", DEC_PLUS_9, 0}}},
    {1, 5, true,
     {{"Physical drive number: 0x", X2, 0},
      {"Configured drive flag: ", FLAG, 1},
      {"Spare drive flag: ", FLAG, 2},
      {"Big drive: 0x", X8, 0},
      {"Bay: ", X2_HIGH, 3},
      {"Box: ", X2, 3}}},
    {1, 6, true, {{"Expander number: ", X2, 1}, {"IO Module Number: ", X2, 2}, {"Expander Device Index: ", X4, 0}}},
    {1, 7, true,
     {{"Drive : 0x", X4, 0},
      {"Configured drive flag: ", FLAG, 1},
      {"Spare drive flag: ", FLAG, 2},
      {"Big drive: 0x", X2, 0},
      {"Bay: ", X2_HIGH, 3},
      {"Box: ", X2, 3}}},
    {2, 0, true, {{"More than one cable attached to SCSI port: ", X8_PORT, 0}, {"ID: ", X2, 1}, {"Box: ", X2, 2}}},
    {2, 1, false, {{"Memory module exceeded ECC error limit.", NONE, -1}}},
    {2, 2, true, {{"Port: ", X2, 0}, {"ID: ", X2, 1}, {"Box: ", X2, 2}, {"Module: ", X2, 3}}},
    {2, 4, true, {{"Disable Code: ", X2, 0}, {"Status: ", X8, 1}}},
    {2, 5, true, {{"Port: ", X2, 0}, {"ID: ", X2, 1}, {"Box: ", X2, 2}}},
    {2, 6, true,
     {{"Invalid DWORD Count: ", X8, 3}, {"Disparity Error Count: ", X8, 4}, {"Expander Number: ", X2, 2}}},
    {3, 3, true, {{"Port: ", X2, 0}, {"ID: ", X2, 1}, {"Box: ", X2, 2}}},
    {4, 0, false,
     {{"Physical drive number: 0x", X2, 0},
      {"Failure Reason: 0x", X2, 1},
      {"Configured drive flag: ", FLAG, 2},
      {"Spare drive flag: ", FLAG, 3},
      {"Big drive: 0x", X8, 0},
      {"Enclosure bay: ", X2_HIGH, 4},
      {"Box: ", X2, 4}}},
    {5, 2, true, {{"Block count: ", X8, 3}, {"Drive No: ", X2, 4}, {"Starting Address: ", X8_ADDRESS, -1}}},
    {12, 2, true, {{"Lockup Code: ", X8, 0}}},
};

std::string formatted(const Format& format, const std::uint32_t (&w)[5]) {
    std::string text;
    for (const Item& item : format.items) {
        if (!item.label)
            break;
        if (!text.empty())
            text += ". ";
        text += item.label + rendered(item, w);
    }
    return format.finalStop ? text + "." : text;
}

std::string stateChange(const std::uint32_t (&w)[5]) {
    const std::uint8_t previous = static_cast<std::uint8_t>(w[1]);
    const std::uint8_t next = static_cast<std::uint8_t>(w[2]);
    const std::uint8_t spare = static_cast<std::uint8_t>(w[3]);
    return "State change, logical drive 0x" + Conversion::hexToString(static_cast<std::uint16_t>(w[0])) + ". " +
           "Previous logical drive state (0x" + Conversion::hexToString(previous) + "): " + DecodeLDStatus(previous) +
           ". " + "New logical drive state (0x" + Conversion::hexToString(next) + "): " + DecodeLDStatus(next) +
           ". " + "Spare status (0x" + Conversion::hexToString(spare) + "): " + DecodeSpareStatus(spare);
}

template <class M, class K>
void lookUp(const M& map, const K& key, std::string& out) {
    typename M::const_iterator found = map.find(key);
    if (found != map.end())
        out = found->second;
}

} // namespace

void DecodeEvent(const faldrim_event_log& record, std::string& timestamp, std::string& eventClass,
                 std::string& eventSubclass, std::string& summary, std::string& detail) {
    const std::uint16_t cls = big16(record.wEventClass);
    const std::uint16_t sub = big16(record.wEventSubClass);
    const std::uint16_t det = big16(record.wEventDetail);
    const std::uint32_t w[5] = {big32(record.dwData1), big32(record.dwData2), big32(record.dwData3),
                                big32(record.dwData4), big32(record.dwData5)};
    const std::uint32_t seconds = big32(record.dwSeconds);
    timestamp.clear();
    eventClass.clear();
    eventSubclass.clear();
    summary.clear();
    detail.clear();
    if (seconds < kSecondsPerDay)
        timestamp = timeStamp(big16(record.wYear), record.bMonth, record.bDay, seconds);
    const std::uint64_t detailKey =
        static_cast<std::uint64_t>(cls) << 24 | static_cast<std::uint64_t>(sub) << 16 | det;
    lookUp(eventClassStrings, cls, eventClass);
    lookUp(eventSubClassStrings, static_cast<std::uint32_t>(cls) << 16 | sub, eventSubclass);
    lookUp(eventDetailStrings, detailKey, summary);
    if (detailKey == 5ull << 24)
        detail = stateChange(w);
    for (const Format& format : kFormats)
        if (format.eventClass == cls && format.subclass == sub)
            detail = formatted(format, w);
    if (cls == 11)
        detail = "Data 1: " + Conversion::hexToString(w[0]) + ".";
}

bool DecodeDataArea(const unsigned char* data, const std::uint32_t& length, Common::list<SingleLogEvent>& events,
                    std::string& serialNumber) {
    serialNumber.clear();
    if (!data || length < kEventLogAreaBytes)
        return true;
    serialNumber = Common::Trim(std::string(reinterpret_cast<const char*>(data + kSerialAt), kSerialBytes));
    const std::uint32_t count = big16(data + kCountAt);
    std::uint32_t slot = big16(data + kStartAt);
    // A start slot outside the count, or outside the ring, starts at slot 0.
    if (slot >= count || slot >= kSlots)
        slot = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        SingleLogEvent event;
        event.index = i;
        faldrim_event_log record;
        std::memcpy(&record, data + kRingAt + sizeof record * slot, sizeof record);
        DecodeEvent(record, event.timestamp, event.eventClass, event.eventSubclass, event.summary, event.detail);
        events.push_back(event);
        slot = (slot + 1) % kSlots;
    }
    return true;
}

} // namespace VEKSDL_PRIVATE
