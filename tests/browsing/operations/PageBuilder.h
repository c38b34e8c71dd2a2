/*
 * Builds operation pages from nested value pairs and flattens a control tree to one line, so that
 * a test can compare a whole page with a single string. control() makes one control, controls()
 * packs several into the model's list type, and page() wraps such a list in the details of an
 * operation. The two text() overloads call each other: the list form joins its controls, and the
 * control form descends into the children of its values.
 */
#ifndef VEK_TESTS_BROWSING_OPERATIONS_PAGEBUILDER_H
#define VEK_TESTS_BROWSING_OPERATIONS_PAGEBUILDER_H

// Operation pages built by hand for the customization steps: controls with
// values, attributes and child controls per value, and a one-line text of
// a control tree to compare with.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "browsing/operations/SALOperationModel.h"

namespace PageBuilder {

typedef std::vector<std::pair<std::string, std::string> > Attributes;
typedef std::vector<std::pair<std::string, VEKSAL::OperationControls> > Children;

// The label starts out equal to the name, so text() leaves it out until something gives the
// control another label.
inline VEKSAL::OperationControl control(const std::string& name, const std::vector<std::string>& values = {},
                                        const Attributes& attributes = {}, const Children& children = {}) {
    VEKSAL::OperationControl c;
    c.name = name;
    c.label = name;
    for (const std::string& value : values)
        c.values.push_back(value);
    for (const auto& attribute : attributes)
        c.AddAttribute(attribute.first, attribute.second);
    for (const auto& child : children)
        c.AddValueControl(child.first, child.second);
    return c;
}

inline VEKSAL::OperationControls controls(std::initializer_list<VEKSAL::OperationControl> list) {
    VEKSAL::OperationControls out;
    for (const VEKSAL::OperationControl& c : list)
        out.push_back(c);
    return out;
}

inline VEKSAL::DetailsPtr page(const std::string& operation, std::initializer_list<VEKSAL::OperationControl> list) {
    VEKSAL::DetailsPtr details(new VEKSAL::OperationDetails(operation));
    details->controls = controls(list);
    return details;
}

// "name" then "(label)" when it differs, "[displayType]" when not NORMAL,
// "hidden", "{a=v,...}", "<values>" and "{value: children}" per entry.
inline std::string text(const VEKSAL::OperationControls& list);

// A control A with values x and y and attribute k=v, display type NORMAL and not hidden, reads "A
// {k=v} <x,y>".
inline std::string text(const VEKSAL::OperationControl& c) {
    std::string out = c.name;
    if (c.label != c.name)
        out += "(" + c.label + ")";
    if (c.displayType != "NORMAL")
        out += "[" + c.displayType + "]";
    if (c.hidden)
        out += " hidden";
    if (!c.attributes.empty()) {
        out += " {";
        for (std::size_t i = 0; i < c.attributes.size(); ++i)
            out += (i ? "," : "") + c.attributes[i].first + "=" + c.attributes[i].second;
        out += "}";
    }
    if (!c.values.empty()) {
        out += " <";
        for (std::size_t i = 0; i < c.values.size(); ++i)
            out += (i ? "," : "") + c.values[i];
        out += ">";
    }
    // This goes back through the list overload, which is why that one is declared ahead. A value
    // without children still shows, as {v: }.
    for (const auto& entry : c.valueControls)
        out += " {" + entry.first + ": " + text(entry.second) + "}";
    return out;
}

inline std::string text(const VEKSAL::OperationControls& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i)
        out += (i ? "; " : "") + text(list[i]);
    return out;
}

} // namespace PageBuilder

#endif
