#ifndef VEK_REPORTS_GENERATOR_TEXTREPORT_H
#define VEK_REPORTS_GENERATOR_TEXTREPORT_H

// The plain-text report bodies: the full report and the SSD wear report.

#include <vector>

#include "foundation/OutputStream.h"
#include "reports/generator/Property.h"

namespace VEKSDL_PRIVATE {

// Writes node and its subtree as lines of text at depth level.
void getTextReport(Common::OutputStream& os, PropertyPtr node, unsigned int level);
// Writes each node as getTextReport does.
void getSectionsTextReport(Common::OutputStream& os, const std::vector<PropertyPtr>& sections, unsigned int level);
// The same with only the wear and drive-information sections and no error
// tables.
void getSSDTextReport(Common::OutputStream& os, PropertyPtr node, unsigned int level);

} // namespace VEKSDL_PRIVATE

#endif
