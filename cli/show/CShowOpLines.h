#ifndef VEK_CLI_SHOW_CSHOWOPLINES_H
#define VEK_CLI_SHOW_CSHOWOPLINES_H

// Tables of label-and-value lines the controller views walk: each line is
// printed when its gate holds.

#include "cli/strings/CLIStringMapper.h"
#include "cli/show/CShowOp.h"

namespace ShowLines {

// The gate holds when the device has the gate attribute with the value (its
// own true value when no value is given); a line without a gate always
// prints. A line without a label takes its attribute's table text and ": ".
struct GatedLine {
    const char* gate;
    const char* gateValue;
    const char* label;
    const char* attribute;
    const char* suffix;
    unsigned int level;
};

inline bool holds(const CShowOp::DevicePtr& device, const char* gate, const char* value) {
    if (!gate)
        return true;
    return value ? device->hasAttributeAndIs(gate, value) : device->hasAttributeAndIsTrue(gate);
}

inline std::string labelOf(const std::string& key) { return defaultStringMapper->LoadStr(key) + ": "; }

template <std::size_t N>
void show(CShowOp& op, const CShowOp::DevicePtr& device, const GatedLine (&lines)[N]) {
    for (const GatedLine& line : lines)
        if (holds(device, line.gate, line.gateValue))
            op.Show(device, line.attribute, line.label ? std::string(line.label) : labelOf(line.attribute),
                    line.suffix, line.level, 0);
}

// One line per attribute, labelled with its table text, at level 1.
template <std::size_t N>
void showEach(CShowOp& op, const CShowOp::DevicePtr& device, const char* const (&attributes)[N]) {
    for (const char* attribute : attributes)
        op.Show(device, attribute, labelOf(attribute), "\n", 1, 0);
}

} // namespace ShowLines

#endif
