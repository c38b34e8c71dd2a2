#include "config/transform/WriteAlignLogicalDrives.h"

#include "config/transform/DataDriveChoices.h"
#include "config/transform/DataDriveNames.h"
#include "config/transform/VirtualArray.h"
#include "foundation/Conversion.h"

namespace {

namespace AR = Interface::StorageMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Why = Interface::ZELTMod::UnavailableOperationReason;

class WriteAlignLogicalDrivesFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> array) const override {
        Core::FilterReturn verdict = DataDriveChoices::transformationChecks(array, Why::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
        if (!verdict)
            return verdict;
        if (!array->hasAttributeAndIs(AR::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES, AR::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE))
            return DataDriveChoices::refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NO_UNALIGNED_LOGICAL_DRIVES);
        if (!array->hasAttribute(AR::ATTR_NAME_FREE_BLOCKS))
            return DataDriveChoices::refused(Why::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
        if (Conversion::toNumber<long long>(array->getValueFor(AR::ATTR_NAME_FREE_BLOCKS)) == 0)
            return DataDriveChoices::refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NO_ENOUGH_SPACE_FOR_ALIGNMENT);
        if (!DataDriveChoices::statusAllowsTransformation(*array, false))
            return DataDriveChoices::refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK,
                                             "The array status is not OK - ATTR_NAME_STATUS != OK");
        return DataDriveChoices::logicalDriveChecks(array);
    }
};

} // namespace

namespace Operations {

WriteAlignLogicalDrives::WriteAlignLogicalDrives() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteAlignLogicalDrives::~WriteAlignLogicalDrives() {}

std::string WriteAlignLogicalDrives::nameImpl() const { return Interface::ConfigMod::Array::OPERATION_WRITE_ALIGN_LOGICAL_DRIVES; }

unsigned int WriteAlignLogicalDrives::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteAlignLogicalDrives::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteAlignLogicalDrivesFilter());
}

Core::OperationReturn WriteAlignLogicalDrives::visit(Schema::Array& array) {
    Common::shared_ptr<VirtualArray> model = VirtualArrayFactory::getVirtualArray(array.getDevicePtr());
    model->AlignLogicalDrives();
    Core::OperationReturn result = model->save(false);
    VirtualArrayFactory::dispose(model);
    return result;
}

} // namespace Operations
