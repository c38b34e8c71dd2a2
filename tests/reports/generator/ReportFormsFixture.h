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

inline std::string lines(std::initializer_list<const char*> parts, const char* end = "\r\n") {
    std::string text;
    for (const char* part : parts)
        text += std::string(part) + end;
    return text;
}

} // namespace ReportForms

#endif
