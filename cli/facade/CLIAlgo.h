#ifndef VEK_CLI_FACADE_CLIALGO_H
#define VEK_CLI_FACADE_CLIALGO_H

// The facade's child lists: the devices of a kind that belong to a device
// through its admitted associations, its direct children and, below a
// controller, its tape drives, in port, box and bay order.

#include <string>

#include "core/Device.h"

namespace CLIALGO {

// kind empty lists every kind. Nothing removes duplicates.
Core::DeviceList getChildren(Common::shared_ptr<Core::Device> parent, std::string kind);

// True when a stands before b. Not a strict weak ordering (two ports of two
// letters other than E answer true both ways; a device without a port
// answers true): only the exchange sort of getChildren may use it.
bool seSortFunc(Common::shared_ptr<Core::Device> a, Common::shared_ptr<Core::Device>& b);

} // namespace CLIALGO

#endif
