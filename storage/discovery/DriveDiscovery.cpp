#include "storage/discovery/DriveDiscovery.h"

#include "command/ControllerTraits.h"
#include "command/PhysicalDeviceIterator.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"

namespace Discovery {

namespace {
typedef Payload::Layout::_SENSE_BUS_PARAMETERS Bus;
typedef Payload::Layout::_PASS_THROUGH_SPECIAL_INQUIRY Inquiry;
typedef Payload::Layout::_SCSI_DEVICE_INFORMATION Information;
const unsigned char kTapeCategory = 1;
} // namespace

ParentKind parentKind(const Core::Device& parent) {
    const std::string type = parent.getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
    if (type == Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)
        return ParentKind::Controller;
    if (type == Interface::StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE)
        return ParentKind::Cage;
    return ParentKind::Other;
}

bool parentTakes(ParentKind kind, const DriveMap& boxed, unsigned int n) {
    switch (kind) {
    case ParentKind::Controller: return !boxed.isSet(n);
    case ParentKind::Cage: return boxed.isSet(n);
    case ParentKind::Other: return false;
    }
    return false;
}

void forEachPresentBox(BMICDevice& access, unsigned int count, const std::function<void(const BusParameters&)>& each) {
    unsigned int found = 0;
    for (unsigned int box = 0; found < count && box < 16; ++box) {
        SenseControllerCommand<SenseBusParametersTrait> sense;
        sense.SetAddress(box);
        if (!sense(access))
            continue;
        Payload::Typed<Bus> p = Payload::typed(sense.payload());
        if (p.value(Bus::bInquiryValid) == 0 && p.value(Bus::bBayCount) == 0 && p.value(Bus::bExpanderCount) == 0)
            continue;
        ++found;
        each(sense.payload());
    }
}

unsigned int inquiryDeviceType(const SpecialInquiry& inquiry) {
    Payload::Typed<Information> info(inquiry.bytes() + Inquiry::deviceInformationResponse.offset,
                                     Inquiry::deviceInformationResponse.size);
    return static_cast<unsigned int>(info.value(Information::bDeviceType)) & 0x7F;
}

void forEachTapeCategoryDevice(ParentKind kind, const DriveMap& boxed, ConcreteSCSIDevice& controller, BMICDevice& access,
                               const std::function<void(const std::string&, unsigned short, const SpecialInquiry&)>& each) {
    PhysicalDeviceIterator devices(controller);
    if (devices.size(kTapeCategory) == 0)
        return;
    for (PhysicalDeviceIterator::HandleList::iterator h = devices.begin(kTapeCategory); h != devices.end(kTapeCategory);
         ++h) {
        const unsigned short n = handleDeviceNumber(*h);
        if (!parentTakes(kind, boxed, n))
            continue;
        SensePhysicalDriveCommand<PassThroughSpecialInquiryTrait, false> inquiry(n);
        if (!inquiry(access))
            continue;
        each(*h, n, inquiry.payload());
    }
}

} // namespace Discovery
