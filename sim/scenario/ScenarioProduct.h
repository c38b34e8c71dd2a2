#ifndef VEK_SIM_SCENARIO_SCENARIOPRODUCT_H
#define VEK_SIM_SCENARIO_SCENARIOPRODUCT_H

// A scenario controller's product: its `model` is a product name of the
// controller product table, its `pci` ids a row the admission table admits.

#include <string>
#include <vector>

#include "sim/scenario/Scenario.h"

namespace Sim {

// The product names a scenario's `model` may give, in table order.
std::vector<std::string> ProductNames();

// Completes and checks controller `c` read at `path`: without driver and
// transport it takes the maker's driver road; without `pci` it takes the ids
// of its model's board (the default board without a model); a `model` must
// be a product name the ids show. False with the field's path and what is
// admitted otherwise. Controllers of other roads (HBAs, NVMe) only take
// their product text.
bool ResolveProduct(Controller& c, bool pciGiven, const std::string& path, std::string& error);

} // namespace Sim

#endif
