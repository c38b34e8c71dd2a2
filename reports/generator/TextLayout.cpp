/*
 * Builds the two things a text report line needs: a title made of names from the root down, and a
 * value wrapped to the space right of its label. Both work on strings the caller passes in, so a
 * caller can start with its own text and have it extended.
 */
#include "reports/generator/TextLayout.h"

#include "reports/generator/PropertyNames.h"

namespace VEKSDL_PRIVATE {

std::string sectionTitle(const PropertyPtr& node) {
    std::string title = node->getAttribute(ReportAttribute::Id);
    const std::string& variation = node->attributeText(ReportAttribute::Variation);
    if (!variation.empty())
        title += " (" + variation + ")";
    return title;
}

void devicePath(PropertyPtr node, std::string& path, const char* separator) {
    while (node) {
        // The empty path is the mark for the first node. A caller that passes a text already gets
        // the node's marketing name in front of it, and its id is left out. With " : ", a section
        // "Info" below a device "Drive 1" gives "Drive 1 : Info".
        if (path.empty()) {
            path = sectionTitle(node);
        } else {
            const std::string name = node->getAttribute(ReportAttribute::MarketingName);
            if (!name.empty())
                path = name + separator + path;
        }
        if (!node->hasParent())
            break;
        node = node->pParent();
    }
}

void outputTextValueLine(Common::OutputStream& out, const std::string& text, const std::string& lineEnd,
                         unsigned int column, unsigned int width) {
    std::string lines;
    appendTextValueLine(lines, text, lineEnd, column, width);
    out << lines;
}

void appendTextValueLine(std::string& out, const std::string& text, const std::string& lineEnd,
                         unsigned int column, unsigned int width) {
    // The second test also keeps the unsigned subtraction below from wrapping, so room is at least
    // 1.
    if (column + text.size() <= width || column >= width) {
        out += text;
        return;
    }
    const std::size_t room = width - column;
    std::size_t rest = 0;
    bool first = true;
    // The text is longer than room here, so this runs at least once. With column 4, width 10 and
    // "ab cdefgh", room is 6, the blank at 2 is the cut, and "cdefgh" is left for the last line.
    while (text.size() - rest > room) {
        // The last blank of the window, not before its third character.
        std::size_t cut = text.rfind(' ', rest + room - 1);
        std::size_t skip = 1;
        // The hard cut drops no character, while a cut at a blank swallows that blank. Either way
        // rest moves on by at least one, so the loop ends.
        if (cut == std::string::npos || cut < rest + 2) {
            cut = room;
            skip = 0;
        } else {
            cut -= rest;
        }
        // The first piece follows the label that the caller has already put on the line.
        if (!first)
            out.append(column, ' ');
        out.append(text, rest, cut);
        out += lineEnd;
        rest += cut + skip;
        first = false;
    }
    // At least one line was broken off above, so the last piece is a continuation line and needs
    // the indentation.
    out.append(column, ' ');
    out.append(text, rest, std::string::npos);
}

} // namespace VEKSDL_PRIVATE
