#ifndef VEK_CONFIG_SETTINGS_SEPMODES_H
#define VEK_CONFIG_SETTINGS_SEPMODES_H

// What the enclosure-processor zoning and configuration-mode operations
// share: the availability test and the table of the eight modes.

#include <string>

#include "core/Filter.h"
#include "storage/schema/SEP.h"

namespace Operations {
namespace SEPModes {

typedef bool (Schema::SEP::*SupportTest)() const;

// Devices of another type pass; an enclosure processor passes when its
// support test does, and is otherwise not applicable.
Core::FilterReturn filter(Common::shared_ptr<Core::Device> device, SupportTest test);

struct Mode {
    unsigned char byte;
    const char* argument;   // the write's argument value
    const char* nvram;      // the stored mode's attribute value
    const char* current;    // the mode in effect's attribute value
};

extern const Mode kModes[8];

// The mode's row, or null for a byte without one.
const Mode* byByte(unsigned char byte);
const Mode* byArgument(const std::string& text);

} // namespace SEPModes
} // namespace Operations

#endif
