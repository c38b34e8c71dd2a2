// The POST prompt timeout and the MNP delay of one controller: the typed
// text checked against its range and sent as typed, or the offer listed.

#include "cli/helpers/StorageUTILS.h"

#include <cstdio>

#include "cli/console/CError.h"
#include "cli/facade/CapabilityLookup.h"
#include "config/settings/ControllerParameterNames.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

// Upper bound in minutes, used when the capability tree offers no delay class for the custom
// profile.
const unsigned int kMnpMaximum = 1440;

// The custom profile's MNP delay class and its bounds; a later profile
// class that holds one replaces an earlier one.
struct MnpBounds {
    // These defaults, 0 to 1440 with a null node, are the result when the search finds nothing.
    // MNPDelay tests the node to know whether there are options to list.
    unsigned int minimum = 0;
    unsigned int maximum = kMnpMaximum;
    CapabilityPtr node;
};

// Looks at direct children only and returns the first that matches, or a null pointer. The
// argument is dereferenced at once, so it must not be null.
CapabilityPtr mnpNodeOf(const CapabilityPtr& custom) {
    for (Core::Capability::ChildIterator i = custom->beginChild(); i != custom->endChild(); ++i)
        if ((*i)->hasAttributeAndIs(CAP::ATTR_NAME_ATTRIBUTE_NAME, AC::ATTR_NAME_MNP_DELAY))
            return *i;
    return CapabilityPtr();
}

// Searches in three steps: every performance profile class anywhere in the tree, then its children
// whose value is the custom profile, then the delay class directly under such a child. The bounds
// are read from that last node.
MnpBounds mnpBounds(const CapabilityPtr& root) {
    MnpBounds bounds;
    // Without a tree the default bounds stand and no finder is built on a null root.
    if (!root.get())
        return bounds;
    Core::CapabilityFinder finder(root);
    finder.Add(Common::pair<std::string, Core::AttributeValue>(CAP::ATTR_NAME_ATTRIBUTE_NAME,
                                                                Core::AttributeValue(AC::ATTR_NAME_PERFORMANCE_PROFILE)));
    Core::CapabilityFinder::CapabilityList profiles;
    finder.findRecursive(profiles);
    for (const CapabilityPtr& profile : profiles)
        for (Core::Capability::ChildIterator i = profile->beginChild(); i != profile->endChild(); ++i) {
            if (!(*i)->hasAttributeAndIs(AC::ATTR_NAME_PERFORMANCE_PROFILE, AC::ATTR_VALUE_PERFORMANCE_PROFILE_CUSTOM))
                continue;
            const CapabilityPtr node = mnpNodeOf(*i);
            // A custom child without a delay class does not end the search; the next child is
            // still tried.
            if (!node.get())
                continue;
            bounds.node = node;
            Conversion::toNumber(bounds.maximum, node->getValueFor(CAP::ATTR_NAME_MAXIMUM_VALUE));
            Conversion::toNumber(bounds.minimum, node->getValueFor(CAP::ATTR_NAME_MINIMUM_VALUE));
            // Leaves only the loop over children: the first fitting child counts within a profile
            // class, and the outer loop goes on to the next class.
            break;
        }
    return bounds;
}

// A result of 0 does not show by itself that zero was typed, which is why both callers also
// compare the text with "0".
unsigned int numberOf(const std::string& text) {
    unsigned int number = 0;
    Conversion::toNumber(number, text);
    return number;
}

} // namespace

void StorageUTILS::PostPromptTimeout(Common::shared_ptr<Core::Device> controller, std::string& value) {
    const char* operation = CAC::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS;
    Common::shared_ptr<Core::DeviceOperation> op = offeredOperation(controller, operation);
    if (!op.get())
        return;
    // Answered before m_stop is looked at, so the listing appears even when the flag is set.
    if (value == "?") {
        const CapabilityPtr node =
            CapabilityLookup::classNamed(op->getCapabilityPtr(controller), AC::ATTR_NAME_POST_PROMPT_TIMEOUT);
        m_printer.print_ln(m_facade.capOptions(node, AC::ATTR_NAME_POST_PROMPT_TIMEOUT,
                                               Common::shared_ptr<Core::Device>(), "", "", false));
        return;
    }
    const unsigned int number = numberOf(value);
    // Zero is let through by its text and everything else by its number, so "255" passes and "256"
    // is refused.
    if (value != "0" && (number < 1 || number > 255)) {
        CError::logError(m_printer, "Expecting \"postprompttimeout=0|1..255|?\"", "", 1);
        return;
    }
    // Comes after the range test, so a bad value is still reported when the flag holds back the
    // perform.
    if (m_stop)
        return;
    performWith(controller, op,
                CMFacade::ParameterPairs(1, Common::pair<std::string, std::string>(AC::ATTR_NAME_POST_PROMPT_TIMEOUT, value)));
}

void StorageUTILS::MNPDelay(Common::shared_ptr<Core::Device> controller, std::string& value) {
    const char* operation = CAC::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS;
    Common::shared_ptr<Core::DeviceOperation> op = offeredOperation(controller, operation);
    if (!op.get())
        return;
    // Read once, ahead of the query, so that the listed range and the range enforced below are the
    // same.
    const MnpBounds bounds = mnpBounds(op->getCapabilityPtr(controller));
    if (value == "?") {
        m_printer.print_ln(bounds.node.get() ? m_facade.capOptions(bounds.node, AC::ATTR_NAME_MNP_DELAY,
                                                                   Common::shared_ptr<Core::Device>(), "", "", false)
                                             : std::string("Available options are:"));
        char range[30];
        // With the default bounds this gives "   Range: 0-1440". snprintf cuts a longer text to
        // the buffer, so wide bounds cannot overrun it.
        std::snprintf(range, sizeof range, "   Range: %d-%d", static_cast<int>(bounds.minimum),
                      static_cast<int>(bounds.maximum));
        m_printer.print_ln(range);
        m_printer.print_ln("");
        return;
    }
    const unsigned int number = numberOf(value);
    // The first test refuses other spellings of zero, such as "00". A plain "0" still has to meet
    // the minimum, so it fails when the tree gives a minimum of 1.
    if ((value != "0" && number == 0) || !isAllDigits(value) || number < bounds.minimum || number > bounds.maximum) {
        CError::logError(m_printer, "Expecting \"mnpdelay=#\" where # is between 0 and 1440 minutes", "", 1);
        return;
    }
    if (m_stop)
        return;
    performWith(controller, op,
                CMFacade::ParameterPairs(1, Common::pair<std::string, std::string>(AC::ATTR_NAME_MNP_DELAY, value)));
}
