#ifndef VEK_CLI_STRINGS_STRINGMAPPER_H
#define VEK_CLI_STRINGS_STRINGMAPPER_H

// The display-string mapper interface: code that formats values takes a
// mapper and turns keys into the texts the console prints.

#include <string>

#include "foundation/Map.h"

namespace QTMCOMMON {

// Key text to display text, in ascending key order.
typedef Common::map<std::string, std::string> StringTable;

class StringMapper {
public:
    virtual ~StringMapper() {}

    // The key's text, or the key itself when no row holds it.
    virtual std::string LoadStr(const std::string& key) = 0;

    // LoadStr of the key with each placeholder "<N...>" (one digit N, any
    // label, the next '>') replaced by argument N. Unused arguments are empty.
    virtual std::string LoadParmStr(const std::string& key, const std::string& a0 = std::string(),
                                    const std::string& a1 = std::string(), const std::string& a2 = std::string(),
                                    const std::string& a3 = std::string(), const std::string& a4 = std::string(),
                                    const std::string& a5 = std::string(), const std::string& a6 = std::string(),
                                    const std::string& a7 = std::string(), const std::string& a8 = std::string(),
                                    const std::string& a9 = std::string()) = 0;

    // The first row and the position after the last; the argument is unused.
    virtual StringTable::const_iterator begin(int) = 0;
    virtual StringTable::const_iterator end(int) = 0;
};

} // namespace QTMCOMMON

#endif
