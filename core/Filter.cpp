/*
 * Builds filter verdicts and runs filters. A caller goes through apply, which hands the device to
 * the subclass's applyImpl; the FilterReturn that comes back starts as available and becomes
 * unavailable once false or a reason text is assigned to it.
 */
#include "core/Filter.h"

#include "core/Device.h"

namespace Reason = Interface::ZELTMod::UnavailableOperationReason;

namespace Core {

FilterReturn::FilterReturn() : m_available(true) {}

FilterReturn& FilterReturn::operator=(const bool& available) {
    m_available = available;
    if (available)
        Clear(Reason::ATTR_NAME_UNAVAILABLE_REASON);
    else
        Receive(Attribute(Reason::ATTR_NAME_UNAVAILABLE_REASON,
                          AttributeValue(Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN)));
    return *this;
}

// A string literal picks this overload and not the bool one, because a pointer-to-bool conversion
// ranks lower in overload resolution.
FilterReturn& FilterReturn::operator=(const char* reason) {
    m_available = false;
    Receive(Attribute(Reason::ATTR_NAME_UNAVAILABLE_REASON, AttributeValue(reason)));
    return *this;
}

void FilterReturn::Comment(const char* text) {
    Receive(Attribute(ATTR_NAME_UNAVAILABLE_REASON_COMMENT, AttributeValue(text)));
}

void FilterReturn::Advice(const char* text) { Receive(Attribute(ATTR_NAME_FIX_ADVICE, AttributeValue(text))); }

Filter::Filter() {}

Filter::~Filter() {}

FilterReturn Filter::apply(Common::shared_ptr<Device> device) const { return applyImpl(device); }

FilterReturn NullFilter::applyImpl(Common::shared_ptr<Device>) const { return FilterReturn(); }

} // namespace Core
