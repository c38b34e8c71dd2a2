#ifndef VEK_FLASH_ENCLOSUREFLASHCHECKS_H
#define VEK_FLASH_ENCLOSUREFLASHCHECKS_H

// The checks the enclosure processor operations share in their filters:
// the storage system above the device, and the controller firmware level
// a table of controller names and firmware families asks for.

#include <cstddef>

#include "core/Device.h"
#include "core/Filter.h"

namespace Operations {

// A controller name or firmware family and the controller firmware it
// needs; a negative minimum needs none.
struct ControllerFirmwareRule {
    const char* attribute;
    const char* value;
    float minimum;
};

const float kAnyControllerFirmware = -1.0f;

// The rules of the enclosure processor and SES firmware flashes.
extern const ControllerFirmwareRule kEnclosureFlashFirmwareRules[];
extern const std::size_t kEnclosureFlashFirmwareRuleCount;

// The first rule the controller's name or family and firmware version meet.
bool controllerFirmwareAllows(const Common::shared_ptr<Core::Device>& controller, const ControllerFirmwareRule* rules,
                              std::size_t count);

// Judges the first array controller at or below the storage system by the
// rules; without one the device is refused as not applicable.
void judgeControllerFirmware(const Common::shared_ptr<Core::Device>& system, const ControllerFirmwareRule* rules,
                             std::size_t count, Core::FilterReturn& verdict);

bool isArrayControllerSystem(const Common::shared_ptr<Core::Device>& system);
bool isAdapterSystem(const Common::shared_ptr<Core::Device>& system);

// A host bus adapter other than a CSMI one is not applicable; a controller
// must pass the online activation test, then the status test. False when
// refused.
bool judgeEnclosureSystem(const Common::shared_ptr<Core::Device>& system, Core::FilterReturn& verdict);

} // namespace Operations

#endif
