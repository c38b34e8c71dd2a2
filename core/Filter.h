#ifndef VEK_CORE_FILTER_H
#define VEK_CORE_FILTER_H

// Availability filters: whether an operation is offered on one device, and
// if not, why and how to make it available.

#include "core/AttributeSource.h"
#include "foundation/Containers.h"

namespace Interface {
namespace ZELTMod {
namespace UnavailableOperationReason {

inline constexpr const char* ATTR_NAME_UNAVAILABLE_REASON = "ATTR_NAME_UNAVAILABLE_REASON";
inline constexpr const char* ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
inline constexpr const char* ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN = "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN";
inline constexpr const char* ATTR_VALUE_UNAVAILABLE_REASON_NOT_IMPLEMENTED = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_IMPLEMENTED";

} // namespace UnavailableOperationReason
} // namespace ZELTMod
} // namespace Interface

namespace Core {

class Device;

// A filter's verdict: available, or unavailable with a reason, an optional
// comment and an optional fix advice (all as attributes).
class FilterReturn : public AttributePublisher, public AttributeSource {
public:
    static constexpr const char* ATTR_NAME_UNAVAILABLE_REASON_COMMENT = "ATTR_NAME_UNAVAILABLE_REASON_COMMENT";
    static constexpr const char* ATTR_NAME_FIX_ADVICE = "ATTR_NAME_FIX_ADVICE";

    FilterReturn();

    operator bool() const { return m_available; }

    // true clears the reason; false sets the reason "unknown".
    FilterReturn& operator=(const bool& available);
    // Unavailable with this reason.
    FilterReturn& operator=(const char* reason);

    void Comment(const char* text);
    void Advice(const char* text);

private:
    bool m_available;
};

class Filter {
public:
    Filter();
    virtual ~Filter();

    FilterReturn apply(Common::shared_ptr<Device> device) const;

protected:
    virtual FilterReturn applyImpl(Common::shared_ptr<Device> device) const = 0;

private:
    Common::list<Common::shared_ptr<Filter> > m_filters;
};

// Allows every device.
class NullFilter : public Filter {
protected:
    FilterReturn applyImpl(Common::shared_ptr<Device> device) const override;
};

} // namespace Core

#endif
