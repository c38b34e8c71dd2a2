#ifndef VEK_COMMON_PERSONALITY_H
#define VEK_COMMON_PERSONALITY_H

#include "core/Device.h"

namespace VEKPERSONALITY {

// 1 when the device's controller carries the maker's own vendor text, else
// 0 (also for an empty pointer).
int GetPersonality(Common::shared_ptr<Core::Device> device);

} // namespace VEKPERSONALITY

#endif
