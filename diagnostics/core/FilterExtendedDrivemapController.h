#ifndef VEK_DIAGNOSTICS_CORE_FILTEREXTENDEDDRIVEMAPCONTROLLER_H
#define VEK_DIAGNOSTICS_CORE_FILTEREXTENDEDDRIVEMAPCONTROLLER_H

// Whether the first array controller at or below a device (searched
// downward only) supports the extended drive maps: unavailable with
// ATTR_VALUE_UNAVAILABLE_REASON_EXTENDED_DRIVEMAP_NOT_SUPPORTED otherwise,
// and when no controller is found.

#include "core/Filter.h"

class FilterExtendedDrivemapController : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

#endif
