#ifndef VEK_REPORTS_GENERATOR_TEXTLAYOUT_H
#define VEK_REPORTS_GENERATOR_TEXTLAYOUT_H

// Section titles and wrapped value lines of the text report forms.

#include <string>

#include "foundation/OutputStream.h"
#include "reports/generator/Property.h"

namespace VEKSDL_PRIVATE {

// A node's id, with its variation in parentheses: what devicePath puts first.
std::string sectionTitle(const PropertyPtr& node);
// Extends path with node's names up to the root: an empty path takes the
// node's id (and variation), every further node with a marketing name puts
// it and the separator in front.
void devicePath(PropertyPtr node, std::string& path, const char* separator);

// Writes text starting at column, wrapped at spaces so that no line passes
// width; later lines start with column spaces. No line end after the last
// piece. A window without a break point is cut at the room's width; with no
// room at all the rest is written whole.
void outputTextValueLine(Common::OutputStream& out, const std::string& text, const std::string& lineEnd,
                         unsigned int column, unsigned int width);
// The same, appended to out.
void appendTextValueLine(std::string& out, const std::string& text, const std::string& lineEnd,
                         unsigned int column, unsigned int width);

} // namespace VEKSDL_PRIVATE

#endif
