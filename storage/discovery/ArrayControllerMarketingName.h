#ifndef VEK_STORAGE_DISCOVERY_ARRAYCONTROLLERMARKETINGNAME_H
#define VEK_STORAGE_DISCOVERY_ARRAYCONTROLLERMARKETINGNAME_H

// The controller's product name from its identity attributes. The model
// table belongs to the controller information reader; until it is built the
// lookup knows no model and answers the empty text.

#include <string>

#include "core/Device.h"

std::string ArrayControllerMarketingNameFor(const Core::Device& controller);

#endif
