#ifndef VEK_TESTS_DIAGNOSTICS_DEVICEVISIT_H
#define VEK_TESTS_DIAGNOSTICS_DEVICEVISIT_H

// One device's diagnostic read performed as the report does, printed below
// its root, and the views the visit tests take of it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "tests/diagnostics/DiagnosticTreePrinter.h"

namespace DiagnosticReads {

typedef std::vector<std::string> Lines;

// The root's line first, then its subtree one level in.
inline Lines visitLines(Core::Device& device) {
    const Core::OperationReturn result =
        device.perform(device.getOperation(Interface::DiagnosticMod::ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO));
    EXPECT_TRUE(result);
    const Operations::DiagnosticNode root = static_cast<Operations::DiagnosticNode>(
        result.getPublicValueFor(Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_DIAGNOSTIC_DATA));
    return DiagnosticTree::Lines(root);
}

// The root's children's own lines, in tree order.
inline Lines topLines(const Lines& visit) {
    Lines out;
    for (const std::string& line : visit)
        if (line.compare(0, 2, "  ") == 0 && line.compare(0, 3, "   ") != 0)
            out.push_back(line.substr(2));
    return out;
}

// The root's children's own lines with their size entries left out: what
// a visit appends, in order.
inline Lines outline(const Lines& visit) {
    Lines out;
    for (std::string line : topLines(visit)) {
        const std::size_t size = line.find(" SIZE=");
        if (size != std::string::npos) {
            const std::size_t end = line.find(' ', size + 1);
            line.erase(size, end == std::string::npos ? std::string::npos : end - size);
        }
        out.push_back(line);
    }
    return out;
}

// The lines of the n-th child of the root whose line starts with head,
// the child's own first and its subtree unindented by one level.
inline Lines childLines(const Lines& visit, const std::string& head, std::size_t n = 0) {
    Lines out;
    for (std::size_t i = 0; i < visit.size(); ++i) {
        if (visit[i].compare(0, 2 + head.size(), "  " + head) != 0 || n-- != 0)
            continue;
        out.push_back(visit[i].substr(2));
        for (std::size_t j = i + 1; j < visit.size() && visit[j].compare(0, 4, "    ") == 0; ++j)
            out.push_back(visit[j].substr(4));
        break;
    }
    return out;
}

} // namespace DiagnosticReads

#endif
