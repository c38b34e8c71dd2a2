#ifndef VEK_TESTS_REPORTS_GENERATOR_REPORTFORMSFIXTURE_H
#define VEK_TESTS_REPORTS_GENERATOR_REPORTFORMSFIXTURE_H

// Hand-built report trees and the text of a written form.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "foundation/OutputStream.h"
#include "reports/generator/PropertyComposite.h"
#include "reports/generator/PropertyFactory.h"

namespace ReportForms {

typedef std::vector<std::pair<std::string, std::string>> Attributes;

inline VEKSDL_PRIVATE::PropertyPtr make(const std::string& element, const Attributes& attributes = {}) {
    VEKSDL_PRIVATE::PropertyPtr node(new VEKSDL_PRIVATE::PropertyComposite(element));
    for (const auto& attribute : attributes)
        node->AddAttribute(attribute.first, attribute.second);
    return node;
}

// Adds a new child to parent and returns it.
inline VEKSDL_PRIVATE::PropertyPtr add(const VEKSDL_PRIVATE::PropertyPtr& parent, const std::string& element,
                                       const Attributes& attributes = {}) {
    VEKSDL_PRIVATE::PropertyPtr child = make(element, attributes);
    parent->AddChild(child);
    return child;
}

// The text a writer puts on a memory stream.
template <class Write>
std::string written(Write write) {
    Common::OutputStreamToBuffer out;
    write(out);
    return *out.buffer();
}

// Sections of two devices, interleaved, with a section of no title, one of
// no parent and a property among them. The rows are even in number, so
// writing them twice starts both times on the same row colour.
inline std::vector<VEKSDL_PRIVATE::PropertyPtr> sectionsOfTwoDevices() {
    VEKSDL_PRIVATE::PropertyPtr root = VEKSDL_PRIVATE::PropertyFactory::pRoot("KDXReport");
    VEKSDL_PRIVATE::PropertyPtr controller = add(root, "Device", {{"id", "C1"}, {"marketingName", "Ctrl <A>"}});
    VEKSDL_PRIVATE::PropertyPtr first = add(controller, "Device", {{"id", "D1"}, {"marketingName", "Drive 1"}});
    VEKSDL_PRIVATE::PropertyPtr second = add(controller, "Device", {{"id", "D'2"}, {"marketingName", "Drive 2"}});
    VEKSDL_PRIVATE::PropertyPtr untitled = add(first, "MetaStructure");
    add(untitled, "MetaPropertyStructure", {{"id", "Table"}});
    VEKSDL_PRIVATE::PropertyPtr other = add(second, "MetaStructure", {{"id", "Stats"}});
    add(other, "MetaProperty", {{"id", "Hours"}, {"value", "7"}});
    VEKSDL_PRIVATE::PropertyPtr log = add(second, "MetaStructure", {{"id", "Log"}});
    add(log, "MetaProperty", {{"id", "Entries"}, {"value", "0"}});
    return {add(first, "MetaStructure", {{"id", "Info"}, {"variation", "v/2"}}),
            other,
            untitled,
            add(first, "MetaStructure", {{"id", ""}, {"variation", "only"}}),
            make("MetaStructure", {{"id", "Loose"}}),
            add(first, "MetaProperty", {{"id", "Serial"}, {"value", "X"}}),
            log};
}

inline std::string lines(std::initializer_list<const char*> parts, const char* end = "\r\n") {
    std::string text;
    for (const char* part : parts)
        text += std::string(part) + end;
    return text;
}

} // namespace ReportForms

#endif
