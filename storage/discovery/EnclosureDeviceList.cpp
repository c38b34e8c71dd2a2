#include "storage/discovery/EnclosureDeviceList.h"

#include <algorithm>

#include "command/ControllerTraits.h"
#include "command/payload/Structures.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryNames.h"

namespace Discovery {

namespace {

typedef Payload::Layout::_SENSE_BUS_PARAMETERS Bus;

} // namespace

bool readEnclosureDeviceList(Common::shared_ptr<Core::Device> controller, const Core::Device& enclosure,
                             EnclosureDeviceList::Kind kind, EnclosureDeviceList& list) {
    list = EnclosureDeviceList();
    list.bmic = dynamic_cast<ConcreteBMICDevice*>(controller.get());
    list.scsi = dynamic_cast<ConcreteSCSIDevice*>(controller.get());
    if (list.bmic == nullptr || list.scsi == nullptr)
        return false;
    list.box = Common::toByte(enclosure.getValueFor(Interface::StorageMod::StorageEnclosure::ATTR_NAME_BOX_INDEX));
    SenseControllerCommand<SenseBusParametersTrait> sense;
    sense.SetAddress(list.box);
    if (!sense(*list.bmic))
        return true;
    const Payload::Typed<Bus> p = Payload::typed(sense.payload());
    const bool seps = kind == EnclosureDeviceList::SEPS;
    const unsigned int count = std::min<unsigned int>(
        static_cast<unsigned int>(p.value(seps ? Bus::bSEPCount : Bus::bExpanderCount)), EnclosureDeviceList::MAX_NUMBERS);
    for (unsigned int i = 0; i < count; ++i)
        list.numbers[i] = static_cast<unsigned short>(
            seps ? p.valueAt(Bus::wSEPDeviceNumbers, i) : p.valueAt(Bus::wExpanderDeviceNumbers, i));
    list.count = static_cast<unsigned char>(count);
    return true;
}

} // namespace Discovery
