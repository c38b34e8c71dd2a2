// Surface scan mode, delay and parallel count of one controller, checked
// together and sent in one perform; "?" in any of them lists the offer.

#include "cli/helpers/StorageUTILS.h"

#include "cli/console/CError.h"
#include "cli/facade/CapabilityLookup.h"
#include "config/settings/ControllerParameterNames.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;
typedef Common::pair<std::string, std::string> Pair;

// A mode, its aggressive value and the delay it brings ("" for none: one
// must be typed).
struct Mode {
    const char* text;
    const char* aggressive;
    const char* delay;
};

const Mode kModes[] = {
    {"disable", AC::ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE, "0"},
    {"high", AC::ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_TRUE, "1"},
    {"idle", AC::ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE, ""},
};

// The match is exact. Null covers an empty text, "?" and an unknown word alike, so the caller has
// to tell these three apart itself.
const Mode* modeOf(const std::string& text) {
    for (const Mode& mode : kModes)
        if (text == mode.text)
            return &mode;
    return nullptr;
}

} // namespace

// Mode, delay and count are checked in turn and each adds its pairs to one argument list. Every
// listing or error returns before the single performWith at the end, so a bad count also keeps a
// valid mode from being sent. An empty string leaves its setting out, except that "disable" and
// "high" bring a delay of their own.
void StorageUTILS::SetSurfaceScan(Common::shared_ptr<Core::Device> controller, std::string& mode, std::string& delay,
                                  std::string& count) {
    const char* operation = CAC::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS;
    Common::shared_ptr<Core::DeviceOperation> op = offeredOperation(controller, operation);
    if (!op.get())
        return;
    const CapabilityPtr root = op->getCapabilityPtr(controller);
    const Common::shared_ptr<Core::Device> none;
    CMFacade::ParameterPairs arguments;

    const Mode* chosen = modeOf(mode);
    if (chosen) {
        arguments.push_back(Pair(AC::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE, chosen->aggressive));
    } else if (mode == "?") {
        // The extended delay class is preferred for the listing; the plain one serves only when
        // the tree has no extended class.
        CapabilityPtr node = CapabilityLookup::classNamed(root, AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED);
        if (!node.get())
            node = CapabilityLookup::classNamed(root, AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY);
        m_printer.print_ln(m_facade.capOptions(node, "surfacescanmode", none, "", "", false));
        return;
    } else if (!mode.empty()) {
        CError::logError(m_printer, "Invalid parameters.", "", 1);
        return;
    }

    // Tested before the rules that tie delay to mode, so "high" together with a delay of "?" gives
    // the listing and not the error.
    if (delay == "?") {
        m_printer.print_ln(m_facade.capOptions(CapabilityLookup::classNamed(root, AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY),
                                               AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY, none, "", "", false));
        return;
    }
    // True for "disable" and "high", whose delay text is not empty; false for "idle" and when no
    // mode was typed.
    const bool fixedDelay = chosen && *chosen->delay;
    if (!delay.empty() && fixedDelay) {
        CError::logError(m_printer,
                         "When setting the surface scan mode to disable or high, a surface scan delay cannot be "
                         "specified.",
                         "", 1);
        return;
    }
    // Only a typed "idle" demands a delay. With no mode at all an empty delay is fine and leaves
    // that setting alone.
    if (delay.empty() && chosen && !fixedDelay) {
        CError::logError(m_printer,
                         "When setting the surface scan mode to idle, a surface scan delay must also be specified.",
                         "", 1);
        return;
    }
    // Empty here only when neither a mode nor a delay was typed, since "idle" without a delay has
    // already returned.
    const std::string seconds = fixedDelay ? std::string(chosen->delay) : delay;
    if (!seconds.empty()) {
        unsigned int number = 0;
        Conversion::toNumber(number, seconds);
        // Zero passes only as the exact text "0": "00" is all digits but falls below 1 and is
        // refused, as is "31" for being above 30.
        if (!isAllDigits(seconds) || (seconds != "0" && (number < 1 || number > 30))) {
            CError::logError(m_printer, "Expecting \"surfacescandelay=0|1..30|?\"", "", 1);
            return;
        }
        // The extended delay counts tenths; the 1 of "high" stands for the mode.
        if (!(chosen && std::string(chosen->text) == "high"))
            number *= 10;
        // A typed 5 is sent as 50 and the top value 30 as 300, while "high" sends 1 and "disable"
        // sends 0.
        arguments.push_back(Pair(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, std::to_string(number)));
    }

    if (!count.empty()) {
        // Support is tested ahead of "?", so a controller without it answers even a query with the
        // error.
        if (!controller->hasAttributeAndIs(AC::ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED,
                                           AC::ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE)) {
            CError::logError(m_printer, "Parallel surface scan is not supported.", "", 1);
            return;
        }
        // A controller that states no maximum gets 1, which leaves "1" as the only count accepted.
        const unsigned int maximum = controller->hasAttribute(AC::ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT)
                                         ? Common::toByte(controller->getValueFor(AC::ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT))
                                         : 1;
        if (count == "?") {
            m_printer.print_ln("\nAvailable options are:\n   [1.." + std::to_string(maximum) + "]\n");
            return;
        }
        const unsigned int number = Conversion::toNumber<unsigned int>(count);
        if (!isAllDigits(count) || number < 1 || number > maximum) {
            CError::logError(m_printer,
                             "Expecting \"parallelsurfacescancount=1.." + std::to_string(maximum) + "|?\"", "", 1);
            return;
        }
        // The typed text is sent; the number converted from it serves the range test only.
        arguments.push_back(Pair(AC::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT, count));
    }
    // Unlike the other setters, the surface scan does not consult m_stop.
    performWith(controller, op, arguments);
}
