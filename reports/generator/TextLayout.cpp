#include "reports/generator/TextLayout.h"

#include "reports/generator/PropertyNames.h"

namespace VEKSDL_PRIVATE {

void devicePath(PropertyPtr node, std::string& path, const char* separator) {
    while (node) {
        if (path.empty()) {
            path = node->getAttribute(ReportAttribute::Id);
            const std::string variation = node->getAttribute(ReportAttribute::Variation);
            if (!variation.empty())
                path += " (" + variation + ")";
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
    if (column + text.size() <= width || column >= width) {
        out << text;
        return;
    }
    const std::size_t room = width - column;
    const std::string indent(column, ' ');
    std::string rest = text;
    bool first = true;
    while (rest.size() > room) {
        const std::string window = rest.substr(0, room);
        std::size_t cut = window.rfind(' ');
        std::size_t skip = 1;
        if (cut == std::string::npos || cut < 2) {
            cut = room;
            skip = 0;
        }
        if (!first)
            out << indent;
        out << window.substr(0, cut) << lineEnd;
        rest.erase(0, cut + skip);
        first = false;
    }
    out << indent << rest;
}

} // namespace VEKSDL_PRIVATE
