#ifndef VEK_TESTS_REPORTS_GENERATOR_REPORTTREELINES_H
#define VEK_TESTS_REPORTS_GENERATOR_REPORTTREELINES_H

// A report subtree as indented lines: the element name, then the chosen
// attributes that are present as name=value.

#include <initializer_list>
#include <string>
#include <vector>

#include "reports/generator/Property.h"

namespace ReportTree {

inline void lines(const VEKSDL_PRIVATE::PropertyPtr& node, const std::vector<std::string>& attributes,
                  std::vector<std::string>& out, const std::string& indent = "") {
    std::string line = indent + node->name();
    for (const std::string& a : attributes)
        if (node->attributes().find(a) != node->attributes().end())
            line += " " + a + "=" + node->getAttribute(a);
    out.push_back(line);
    for (VEKSDL_PRIVATE::ChildPosition c = node->beginChild(); c != node->endChild(); ++c)
        lines(*c, attributes, out, indent + "  ");
}

// The children of node, each with its subtree.
inline std::vector<std::string> below(const VEKSDL_PRIVATE::PropertyPtr& node,
                                      const std::vector<std::string>& attributes) {
    std::vector<std::string> out;
    for (VEKSDL_PRIVATE::ChildPosition c = node->beginChild(); c != node->endChild(); ++c)
        lines(*c, attributes, out);
    return out;
}

} // namespace ReportTree

#endif
