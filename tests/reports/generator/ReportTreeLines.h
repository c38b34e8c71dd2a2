#ifndef VEK_TESTS_REPORTS_GENERATOR_REPORTTREELINES_H
#define VEK_TESTS_REPORTS_GENERATOR_REPORTTREELINES_H

// A report subtree as indented lines: the element name, then the chosen
// attributes that are present as name=value; and diagnostic nodes built by
// hand for the conversion to read.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/AttributeComposite.h"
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

// A diagnostic node of the kind with text entries and children in order.
inline Common::shared_ptr<Core::AttributeComposite> diagnostic(
    const std::string& kind, std::initializer_list<std::pair<const char*, const char*> > entries,
    std::initializer_list<Common::shared_ptr<Core::AttributeComposite> > children = {}) {
    Common::map<std::string, Core::AttributeValue> descriptor;
    for (const auto& e : entries)
        descriptor[e.first] = Core::AttributeValue(std::string(e.second));
    Common::shared_ptr<Core::AttributeComposite> n(new Core::AttributeComposite(kind, Core::AttributeValue(descriptor)));
    for (const auto& c : children)
        n->Receive(c);
    return n;
}

} // namespace ReportTree

#endif
