#ifndef VEK_REPORTS_LIBRARY_EVENTTEXTS_H
#define VEK_REPORTS_LIBRARY_EVENTTEXTS_H

// Texts of controller event-log codes and of the status bytes a logical
// drive's state change carries.

#include <cstdint>
#include <string>

#include "foundation/Map.h"

namespace VEKSDL_PRIVATE {

// Keyed by class; by class << 16 | subclass; by class << 24 | subclass << 16
// | detail. Process-wide, filled by _InitializeMaps, no lock.
extern Common::map<std::uint16_t, std::string> eventClassStrings;
extern Common::map<std::uint32_t, std::string> eventSubClassStrings;
extern Common::map<std::uint64_t, std::string> eventDetailStrings;

// Inserts every row again (texts of keys present are replaced).
void _InitializeMaps();

std::string DecodeLDStatus(const std::uint8_t& status);
std::string DecodeSpareStatus(const std::uint8_t& flags);

} // namespace VEKSDL_PRIVATE

#endif
