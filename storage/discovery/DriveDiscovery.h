#ifndef VEK_STORAGE_DISCOVERY_DRIVEDISCOVERY_H
#define VEK_STORAGE_DISCOVERY_DRIVEDISCOVERY_H

// What physical and tape drive discovery share: the walk over the
// controller's enclosure boxes, the split between devices in a box (made
// under the box's drive cage) and devices in none (made under the
// controller), and the walk over the tape category of the controller's
// device list.

#include <functional>
#include <string>

#include "command/BMICDevice.h"
#include "command/SCSIDevice.h"
#include "command/payload/Structures.h"
#include "core/Device.h"
#include "foundation/CopyPtr.h"
#include "storage/schema/DriveMap.h"

namespace Discovery {

enum class ParentKind { Controller, Cage, Other };
ParentKind parentKind(const Core::Device& parent);

// Whether the parent takes device number n: a controller the devices in no
// box of `boxed`, a cage those in it, any other parent none.
bool parentTakes(ParentKind kind, const DriveMap& boxed, unsigned int n);

typedef Common::copy_ptr<_SENSE_BUS_PARAMETERS> BusParameters;
typedef Common::copy_ptr<_PASS_THROUGH_SPECIAL_INQUIRY> SpecialInquiry;

// Sense bus parameters of boxes 0 to 15 until `count` present boxes (not
// all of inquiry valid, bay count and expander count 0) were found; each
// present box goes to `each`. A box whose command fails is not counted.
void forEachPresentBox(BMICDevice& access, unsigned int count, const std::function<void(const BusParameters&)>& each);

// The devices of the tape category that the parent takes and that answer
// the pass-through special inquiry, with their handle and number.
void forEachTapeCategoryDevice(ParentKind kind, const DriveMap& boxed, ConcreteSCSIDevice& controller, BMICDevice& access,
                               const std::function<void(const std::string&, unsigned short, const SpecialInquiry&)>& each);

// The peripheral device type (low 7 bits of byte 0) the inquiry's device
// information reports.
unsigned int inquiryDeviceType(const SpecialInquiry& inquiry);

} // namespace Discovery

#endif
