#ifndef VEK_BROWSING_CORE_SALPERFORM_H
#define VEK_BROWSING_CORE_SALPERFORM_H

// Small device helpers of the browsing layer: its ids, its clock, searches
// down the tree, and the performing of an offered operation with plain arguments and its return
// discarded.

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "core/Device.h"

namespace VEKSAL_PRIVATE {

typedef std::vector<std::pair<std::string, std::string> > PlainArguments;

// Whole seconds of the host clock.
std::time_t SALNow();
// The text of the device's unique id.
std::string SALDeviceId(const Common::shared_ptr<Core::Device>& device);
bool SALIsType(const Common::shared_ptr<Core::Device>& device, const char* type);
// The first device below the start (itself included) with the unique id;
// empty when there is none or no start.
Common::shared_ptr<Core::Device> SALFindById(const Common::shared_ptr<Core::Device>& start, const std::string& id);
// Every device of the type below the start (itself included), in tree order.
Core::DeviceList SALFindAllOfType(const Common::shared_ptr<Core::Device>& start, const char* type);
// Performs the named operation when the device offers it, each argument set
// with action 8. False when the device is empty or does not offer it.
bool SALPerformIfOffered(const Common::shared_ptr<Core::Device>& device, const std::string& operationName,
                         const PlainArguments& arguments = PlainArguments());

} // namespace VEKSAL_PRIVATE

#endif
