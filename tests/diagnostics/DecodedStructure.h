#ifndef VEK_TESTS_DIAGNOSTICS_DECODEDSTRUCTURE_H
#define VEK_TESTS_DIAGNOSTICS_DECODEDSTRUCTURE_H

// One decoder's structure node as printed lines, and the lines of one of
// its members with the member's children.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/diagnostics/DiagnosticTreePrinter.h"

namespace DiagnosticReads {

// The bytes as hexadecimal digits, as a scenario gives raw answers.
inline std::string hex(const std::vector<unsigned char>& bytes) {
    std::string out;
    char two[3];
    for (unsigned char b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        out += two;
    }
    return out;
}

// What the decoder appends to a fresh parent, one line per node; the
// structure node's line comes first.
inline std::vector<std::string> decodedLines(const std::function<void(Operations::DiagnosticNode)>& decoder) {
    Operations::DiagnosticNode parent = DiagnosticTree::Structure("ROOT");
    decoder(parent);
    std::vector<std::string> lines;
    for (const std::string& line : DiagnosticTree::Lines(parent))
        if (line.compare(0, 2, "  ") == 0)
            lines.push_back(line.substr(2));
    return lines;
}

// The member's line and its children's, found by the member's name.
inline std::vector<std::string> memberLines(const std::vector<std::string>& lines, const std::string& name) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("  MEMBER ") != 0 || lines[i].find(" NAME=" + name + " ") == std::string::npos)
            continue;
        out.push_back(lines[i]);
        for (std::size_t j = i + 1; j < lines.size() && lines[j].compare(0, 4, "    ") == 0; ++j)
            out.push_back(lines[j].substr(4));
    }
    return out;
}

} // namespace DiagnosticReads

#endif
