#ifndef VEK_TESTS_BROWSING_OPERATIONTEXT_H
#define VEK_TESTS_BROWSING_OPERATIONTEXT_H

// The messages of an operation page as one line: "TYPE text text;" each.

#include <string>

#include "browsing/operations/SALOperationModel.h"

namespace OperationText {

inline std::string messages(const VEKSAL::DetailsPtr& details) {
    std::string out;
    for (const VEKSAL::OperationMessage& m : details->messages) {
        out += m.type;
        for (const std::string& t : m.texts)
            out += " " + t;
        out += ";";
    }
    return out;
}

} // namespace OperationText

#endif
