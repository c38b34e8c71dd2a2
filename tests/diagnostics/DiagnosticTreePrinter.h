#ifndef VEK_TESTS_DIAGNOSTICS_DIAGNOSTICTREEPRINTER_H
#define VEK_TESTS_DIAGNOSTICS_DIAGNOSTICTREEPRINTER_H

// Renders a diagnostic subtree as compact lines for the decoder tests: one
// line per node, two blanks of indent per level, the node name and then its
// map's keys in key order, "ATTR_NAME_" dropped everywhere:
//   MEMBER NAME=bFlags OFFSET=4 SIZE=1 TYPE=BYTE VALUE=0x01
// Zero bytes print as "\0"; an association map prints as {key=value,...},
// a meaning pair as (name,value).

#include <string>
#include <vector>

#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "foundation/Pair.h"

namespace DiagnosticTree {

inline std::string shortName(const std::string& name) {
    const std::string prefix = "ATTR_NAME_";
    return name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
}

inline std::string visible(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return out;
}

inline std::string valueText(const Core::AttributeValue& value) {
    typedef Common::pair<std::string, Core::AttributeValue> Meaning;
    if (const Meaning* meaning = value.any().get<Meaning>())
        return "(" + shortName(meaning->first) + "," + visible(meaning->second.text()) + ")";
    const Operations::DiagnosticMap* map = value.any().get<Operations::DiagnosticMap>();
    if (map == nullptr)
        return visible(value.text());
    std::string out = "{";
    for (Operations::DiagnosticMap::const_iterator i = map->begin(); i != map->end(); ++i)
        out += (i == map->begin() ? "" : ",") + shortName(i->first) + "=" + visible(i->second.text());
    return out + "}";
}

inline void render(const Core::AttributeComposite& node, int depth, std::vector<std::string>& lines) {
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += shortName(node.first);
    const Operations::DiagnosticMap map = Operations::diagnosticMapOf(node);
    for (Operations::DiagnosticMap::const_iterator i = map.begin(); i != map.end(); ++i)
        line += " " + shortName(i->first) + "=" + valueText(i->second);
    lines.push_back(line);
    for (Core::AttributeComposite::ChildList::const_iterator c = node.beginChild(); c != node.endChild(); ++c)
        render(**c, depth + 1, lines);
}

// The node and everything below it.
inline std::vector<std::string> Lines(const Operations::DiagnosticNode& node) {
    std::vector<std::string> lines;
    if (node.get())
        render(*node, 0, lines);
    return lines;
}

// A fresh structure node holding only its name, as decoders pass it.
inline Operations::DiagnosticNode Structure(const char* name) {
    Operations::DiagnosticMap map;
    map[Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_NAME] = std::string(name);
    return Operations::diagnosticNode(Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_STRUCTURE, map);
}

} // namespace DiagnosticTree

#endif
