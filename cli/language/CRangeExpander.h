#ifndef VEK_CLI_LANGUAGE_CRANGEEXPANDER_H
#define VEK_CLI_LANGUAGE_CRANGEEXPANDER_H

// Drive lists as users type them: single names, ranges (1I:1:1-1I:1:4) and
// bracketed dual-path pairs ([1I:1:1,2I:1:1]) become one comma-separated
// list of single names. Range names carry the skippable tag "*" when asked
// for. Every refusal is printed through CError and gives the empty text.

#include <string>
#include <vector>

#include "cli/console/CLIPrinter.h"
#include "foundation/Map.h"

class CRangeExpander {
public:
    typedef Common::map<std::string, std::string> DualPaths;

    static std::string expandDriveNumbers(const std::string& list, DualPaths& dualPaths, CLIPrinter& printer,
                                          bool tagGenerated);
    // The list with each bracket reduced to its first path; the paths are
    // appended to the two texts and the pairs recorded in the map. The
    // printer and the flag are not used.
    static std::string parseDualPathDriveNumbers(const std::string& list, std::string& firstPaths,
                                                 std::string& secondPaths, DualPaths& dualPaths, CLIPrinter& printer,
                                                 bool unused);
    // The numeric fields are digits only and held to the limits in place.
    static bool isValidDigitSyntax(std::vector<std::string>& fields, const std::vector<std::string>& limits);
    // Steps current towards end at the field of the index (9999: the last),
    // carrying into the fields on its left; false at the end or the limit.
    static bool increment(std::vector<std::string>& current, const std::vector<std::string>& end,
                          const std::vector<std::string>& limits, unsigned int index);
};

// The value of a name field: a port name's place in the port order, else
// its leading decimal number.
int atoi_ex(const std::string& field);
bool digit_compare(const std::string& a, const std::string& b);

#endif
