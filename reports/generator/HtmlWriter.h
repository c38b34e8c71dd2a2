#ifndef VEK_REPORTS_GENERATOR_HTMLWRITER_H
#define VEK_REPORTS_GENERATOR_HTMLWRITER_H

// The device sections of the HTML report: one linked table per device.

#include <string>
#include <vector>

#include "foundation/OutputStream.h"
#include "reports/generator/Property.h"

namespace VEKSDL_PRIVATE {

// Writes node and its subtree as table markup, by its element name.
void getHTML(Common::OutputStream& os, PropertyPtr node, unsigned int level);
// Writes each node as getHTML does.
void getSectionsHTML(Common::OutputStream& os, const std::vector<PropertyPtr>& sections, unsigned int level);
// Puts the links from the top of the report down to node in front of path.
void htmlDevicePath(PropertyPtr node, std::string& path, const char* separator);
// The display text of a node's value: "empty", the value, or the meaning
// with the value in parentheses. Not escaped.
std::string htmlPropVal(PropertyPtr node);
// The same into out, whose storage is kept.
void assignPropVal(std::string& out, const PropertyPtr& node);
// The link to device, then nested tables of links to its descendants.
void WriteChildDeviceLinks(PropertyPtr device, Common::OutputStream& os);

// The link of a device's report section, scriptId the device's id as a
// script argument.
void htmlSectionLink(Common::OutputStream& os, const std::string& scriptId, const PropertyPtr& section);
// The severity label of an error row.
const char* htmlSeverityLabel(const std::string& severity);

} // namespace VEKSDL_PRIVATE

#endif
