#ifndef VEK_CONFIG_CREATE_CREATEARRAYFILTERS_H
#define VEK_CONFIG_CREATE_CREATEARRAYFILTERS_H

// Whether a new array can be created under a controller: its state, its
// limit of logical units, and unassigned drives to build from.

#include "core/Filter.h"

// With bootConnectorArray the array is to be built from the drives on the
// controller's boot connector.
class FilterCreateArray : public Core::Filter {
public:
    explicit FilterCreateArray(bool bootConnectorArray = false);

protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;

private:
    bool m_bootConnectorArray;
};

#endif
