#ifndef VEK_BROWSING_STATUS_SALDEVICEDETAILS_H
#define VEK_BROWSING_STATUS_SALDEVICEDETAILS_H

// Detail pages of the browsing layer: sections of (key, value) rows, the
// status rows of a page, and the one escaping rule for device-sourced
// free text that a page carries.

#include <string>

#include "browsing/status/SALDeviceStatus.h"
#include "common/StringListUtils.h"
#include "foundation/Containers.h"

namespace VEKSAL {

// Replaces the eleven characters an HTML page or a compound display value
// would read as markup or separators by their entities, "&" first.
void SALEscapeHTML(std::string& text);

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

typedef Common::vector<Common::pair<std::string, std::string> > DetailRows;
typedef Common::pair<std::string, DetailRows> DetailSection;

// Every occurrence, left to right, never rescanning a replacement; an
// empty search text changes nothing.
using VEKCOMMON::ReplaceAll;

// A copy of free text from a device escaped for a display value.
std::string _EscapedText(const std::string& text);

// Appends (codesKey, codes joined by "|") and (messagesKey, texts joined
// by "||") for the level's messages; a level without a list gives empty values.
void _PublishCodesAndMessages(DetailSection& section, const VEKCOMMON::StatusMessageGroups& messagesByLevel,
                              _DeviceStatusLevel level, const std::string& codesKey, const std::string& messagesKey);

} // namespace VEKSAL_PRIVATE

#endif
