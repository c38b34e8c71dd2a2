#include "flash/WriteFlashBackplanePIC.h"

#include "command/ControllerTraits.h"
#include "core/Filter.h"
#include "flash/ControllerImageWrite.h"
#include "flash/DriveFlashSteps.h"
#include "flash/FlashModNames.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace FSE = Interface::FlashMod::StorageEnclosure;
namespace SE = Interface::StorageMod::StorageEnclosure;
namespace Status = Interface::ZELTMod::OperationReturn;

// Address byte 3 of the controller frame naming the backplane's PIC.
const unsigned int kBackplanePic = 0x00020000;

class WriteFlashBackplanePICFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
        if (controller && !judgeImageController(controller, verdict))
            return verdict;
        if (!device->hasAttributeAndIs(SE::ATTR_NAME_BACKPLANE_PIC_PRESENT, SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE)) {
            verdict = Interface::FlashMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_APPLICABLE;
            verdict.Comment("The operation is only supported for when the backplane has PIC present.");
            return verdict;
        }
        // A PIC with no controller above it to carry the image.
        if (!controller)
            judgeImageController(controller, verdict);
        return verdict;
    }
};

} // namespace

WriteFlashBackplanePIC::WriteFlashBackplanePIC() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteFlashBackplanePIC::~WriteFlashBackplanePIC() {}

std::string WriteFlashBackplanePIC::nameImpl() const { return FSE::OPERATION_WRITE_FLASH_BACKPLANE_PIC; }

unsigned int WriteFlashBackplanePIC::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteFlashBackplanePIC::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteFlashBackplanePICFilter());
}

Common::shared_ptr<Core::Capability> WriteFlashBackplanePIC::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(DriveFlash::EmptyNumericClass(FSE::ATTR_NAME_BUFFER_ADDRESS));
    root->Subscribe(DriveFlash::EmptyNumericClass(FSE::ATTR_NAME_BUFFER_SIZE));
    return root;
}

Core::OperationReturn WriteFlashBackplanePIC::visit(Schema::StorageEnclosure& enclosure) {
    const Common::shared_ptr<Core::Device> self = enclosure.getDevicePtr();
    const unsigned int box = Common::toByte(self->getValueFor(SE::ATTR_NAME_BOX_INDEX));
    return writeImageThroughController<FlashQuibelBackplaneTrait>(*this, arrayControllerFinder(self),
                                                                  (box << 24) | kBackplanePic, 0);
}

} // namespace Operations
