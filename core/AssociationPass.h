#ifndef VEK_CORE_ASSOCIATIONPASS_H
#define VEK_CORE_ASSOCIATIONPASS_H

// Searches that the association pass of a re-enumeration makes again and
// again: the pass only adds links (no device moves, goes or changes kind),
// so while it runs each search is made once.

#include <string>

#include "core/Device.h"

namespace Core {

// The devices at and below root whose type is the text, in the order of a
// downward DeviceFinder search; within one association pass each root and
// type is searched once.
void DevicesOfTypeBelow(Common::shared_ptr<Device> root, const std::string& type, DeviceList& result);

} // namespace Core

#endif
