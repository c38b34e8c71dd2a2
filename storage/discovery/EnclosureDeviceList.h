#ifndef VEK_STORAGE_DISCOVERY_ENCLOSUREDEVICELIST_H
#define VEK_STORAGE_DISCOVERY_ENCLOSUREDEVICELIST_H

// What the enclosure visits of the enclosure processor and expander
// discoveries share: the controller's access and the device numbers of one
// kind that the enclosure's bus parameters list.

#include "command/BMICDevice.h"
#include "command/SCSIDevice.h"
#include "core/Device.h"

namespace Discovery {

struct EnclosureDeviceList {
    enum Kind { SEPS, EXPANDERS };
    enum { MAX_NUMBERS = 16 };

    ConcreteBMICDevice* bmic = nullptr;
    ConcreteSCSIDevice* scsi = nullptr;
    unsigned char box = 0;
    // 0 when the bus parameters read failed or lists none; a larger count
    // than the list holds is clamped to it.
    unsigned char count = 0;
    unsigned short numbers[MAX_NUMBERS] = {};
};

// False, and nothing sent, when the controller lacks either access.
bool readEnclosureDeviceList(Common::shared_ptr<Core::Device> controller, const Core::Device& enclosure,
                             EnclosureDeviceList::Kind kind, EnclosureDeviceList& list);

} // namespace Discovery

#endif
