#ifndef VEK_REPORTS_LIBRARY_EVENTLOGDECODERS_H
#define VEK_REPORTS_LIBRARY_EVENTLOGDECODERS_H

// The controller event-log area of a reserved information sector and the
// decoding of its records into texts.

#include <cstdint>
#include <string>

#include "foundation/List.h"

// One event record as the controller stores it; every field big-endian.
#pragma pack(push, 1)
struct faldrim_event_log {
    std::uint16_t wEventClass;
    std::uint16_t wEventSubClass;
    std::uint16_t wEventDetail;
    std::uint16_t wReserved;
    std::uint32_t dwData1;
    std::uint32_t dwData2;
    std::uint32_t dwData3;
    std::uint32_t dwData4;
    std::uint32_t dwData5;
    std::uint16_t wYear;
    std::uint8_t bMonth;
    std::uint8_t bDay;
    std::uint32_t dwSeconds;
    std::uint8_t bReserved[8];
};
#pragma pack(pop)
static_assert(sizeof(faldrim_event_log) == 44, "event record layout");

namespace VEKSDL_PRIVATE {

struct SingleLogEvent {
    std::uint32_t index = 0;   // decoding order, from 0
    std::string timestamp;
    std::string eventClass;
    std::string eventSubclass;
    std::string summary;
    std::string detail;
};

// Bytes of the event-log area the decoder reads.
const std::uint32_t kEventLogAreaBytes = 13860;

// Appends the area's events (count from its start slot, around the ring of
// 128) and sets the trimmed serial number. An area shorter than the layout
// gives an empty serial number and no events. Always true.
bool DecodeDataArea(const unsigned char* data, const std::uint32_t& length, Common::list<SingleLogEvent>& events,
                    std::string& serialNumber);

// The record's time stamp, class, subclass, summary and detail texts; the
// event text maps must be filled first.
void DecodeEvent(const faldrim_event_log& record, std::string& timestamp, std::string& eventClass,
                 std::string& eventSubclass, std::string& summary, std::string& detail);

} // namespace VEKSDL_PRIVATE

#endif
