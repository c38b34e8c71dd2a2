/*
 * Closes the gaps between an array's logical drives through the array's virtual model. The filter
 * decides whether the array qualifies, going from the general transformation checks to the array's
 * status and then to its logical drives, and the first refusal is the one reported. visit makes no
 * checks of its own: it changes the model, saves it and passes on the result.
 */
#include "config/transform/WriteRemoveArrayGaps.h"

#include "config/transform/DataDriveChoices.h"
#include "config/transform/DataDriveNames.h"
#include "config/transform/VirtualArray.h"

namespace {

namespace AR = Interface::StorageMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Why = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

class WriteRemoveGapsFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> array) const override {
        Core::FilterReturn verdict = DataDriveChoices::transformationChecks(array, Why::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
        if (!verdict)
            return verdict;
        // Tested ahead of the next check, which would otherwise refuse an array in good order with
        // the reason for a bad status.
        if (array->hasAttributeAndIs(AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_OK))
            return DataDriveChoices::refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_NO_GAPS);
        if (!array->hasAttributeAndIs(AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS))
            return DataDriveChoices::refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
        return DataDriveChoices::logicalDriveChecks(array);
    }
};

} // namespace

namespace Operations {

WriteRemoveArrayGaps::WriteRemoveArrayGaps() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteRemoveArrayGaps::~WriteRemoveArrayGaps() {}

std::string WriteRemoveArrayGaps::nameImpl() const { return Interface::ConfigMod::Array::OPERATION_WRITE_REMOVE_ARRAY_GAPS; }

unsigned int WriteRemoveArrayGaps::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteRemoveArrayGaps::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteRemoveGapsFilter());
}

Core::OperationReturn WriteRemoveArrayGaps::visit(Schema::Array& array) {
    Common::shared_ptr<VirtualArray> model = VirtualArrayFactory::getVirtualArray(array.getDevicePtr());
    // The gaps are closed in the model first; save then yields the result, which is held while the
    // model is disposed of.
    model->RemoveGaps();
    Core::OperationReturn result = model->save(false);
    VirtualArrayFactory::dispose(model);
    return result;
}

} // namespace Operations
