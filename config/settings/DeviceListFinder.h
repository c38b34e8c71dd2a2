#ifndef VEK_CONFIG_SETTINGS_DEVICELISTFINDER_H
#define VEK_CONFIG_SETTINGS_DEVICELISTFINDER_H

// The devices at or below a device whose attribute has a text, in search
// order (a device before its children).

#include <string>
#include <utility>

#include "core/Device.h"

Core::DeviceList deviceListFinder1(Common::shared_ptr<Core::Device> device, const std::pair<std::string, std::string>& attribute);

#endif
