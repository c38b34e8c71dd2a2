/*
 * Creates one array per drive argument and then one logical drive on each array created. The visit
 * makes two passes: CreateArray performs the controller's create-array operation for a drive and
 * keeps the returned array number, and CreateRaid0LogicalDrives later finds the arrays by those
 * numbers. Numbers rather than device pointers link the passes, because the device tree is
 * re-enumerated during the second one. A failed creation ends its pass, and the second pass starts
 * only after a successful first.
 */
#include "config/create/WriteCreateArrayAndR0.h"

#include "config/create/CreateArrayFilters.h"
#include "config/create/CreateNames.h"
#include "config/create/WriteCreateArray.h"
#include "foundation/Conversion.h"
#include "storage/operations/root/WriteStorageReenumerate.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace CA = Interface::ConfigMod::Array;
namespace SA = Interface::StorageMod::Array;
namespace Dev = Interface::ZELTMod::Device;

typedef Common::shared_ptr<Core::Device> DevicePtr;

// Named by this operation alone.
const char* const kArraysCreatedCount = "ATTR_NAME_ARRAYS_CREATED_COUNT";

// With name2 null the search uses one attribute, otherwise both pairs. The result is a null
// pointer when nothing matches, so callers test it before use.
DevicePtr firstBelow(const DevicePtr& root, const char* name, const std::string& value, const char* name2 = nullptr,
                     const std::string& value2 = std::string()) {
    Core::DeviceList found;
    if (name2 == nullptr)
        Schema::findDown(root, name, value, found);
    else
        Schema::findDown(root, name, value, name2, value2, found);
    return found.empty() ? DevicePtr() : found.front();
}

} // namespace

WriteCreateArrayAndR0::WriteCreateArrayAndR0() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteCreateArrayAndR0::~WriteCreateArrayAndR0() {}

std::string WriteCreateArrayAndR0::nameImpl() const { return CAC::OPERATION_WRITE_CREATE_ARRAY_AND_RAID0; }

unsigned int WriteCreateArrayAndR0::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteCreateArrayAndR0::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new FilterCreateArray(false));
}

Common::shared_ptr<Core::Capability> WriteCreateArrayAndR0::getCapabilityPtr(DevicePtr device) {
    return WriteCreateArray::getCapabilityPtrEx(device, 0, 1, 0, 0, false, WriteCreateArray::eAnyConnectorDrives);
}

Core::OperationReturn WriteCreateArrayAndR0::visit(Schema::ArrayController& controller) { return visit(controller, controller); }

Core::OperationReturn WriteCreateArrayAndR0::visit(Core::Device& device, const BMICDevice&) {
    Core::OperationReturn result;
    // The numbers are a member, so a second visit of the same object would otherwise give the
    // earlier arrays another logical drive and count them again.
    m_createdArrayNumbers.clear();
    DevicePtr controller = device.getDevicePtr();
    for (ArgumentList::const_iterator a = beginArgument(); a != endArgument() && result; ++a) {
        if (a->first != ACTION_SET || a->second.first != Dev::ATTR_NAME_UNIQUE_ID)
            continue;
        // An identifier that matches no device is passed over without failing the visit, so the
        // count can be lower than the number of drives named.
        DevicePtr drive = firstBelow(controller, Dev::ATTR_NAME_UNIQUE_ID, a->second.second.text());
        if (drive.get() != nullptr)
            CreateArray(controller, drive->getValueFor(Dev::ATTR_NAME_UNIQUE_ID), result);
    }
    if (result)
        CreateRaid0LogicalDrives(controller, result);
    // The count goes in last because both passes replace the whole return. It is reported on
    // failure too: if the third of three drives fails, the count is 2.
    result.Receive(Core::Attribute(kArraysCreatedCount,
                                   Core::AttributeValue(Conversion::toString(static_cast<unsigned int>(m_createdArrayNumbers.size())))));
    return result;
}

void WriteCreateArrayAndR0::CreateArray(DevicePtr controller, std::string uniqueId, Core::OperationReturn& operationReturn) {
    // The registration attaches both operations to controllers; one missing
    // here is a failure, not a null operation.
    if (!controller->hasOperation(CAC::OPERATION_WRITE_CREATE_ARRAY)) {
        operationReturn = Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
        return;
    }
    Common::shared_ptr<Core::DeviceOperation> create = controller->getOperation(CAC::OPERATION_WRITE_CREATE_ARRAY);
    create->SetArgument(Argument(ACTION_SET, NamedValue(Dev::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(uniqueId))));
    operationReturn = controller->perform(create);
    // The array number is read only from a successful return; this list is all that the second
    // pass knows of the new arrays.
    if (operationReturn)
        m_createdArrayNumbers.push_back(operationReturn.getValueFor(SA::ATTR_NAME_ARRAY_NUMBER));
}

void WriteCreateArrayAndR0::CreateRaid0LogicalDrives(DevicePtr controller, Core::OperationReturn& operationReturn) {
    for (std::size_t i = 0; operationReturn && i < m_createdArrayNumbers.size(); ++i) {
        // The tree is refreshed before each lookup, since an array made through the controller has
        // to be in it to be found by number.
        controller->Reenumerate(LogicalReenumeratePredicate());
        DevicePtr array = firstBelow(controller, Dev::ATTR_NAME_TYPE, SA::ATTR_VALUE_TYPE_ARRAY, SA::ATTR_NAME_ARRAY_NUMBER,
                                     m_createdArrayNumbers[i]);
        // An array that is not found, or does not offer the operation, is skipped and the return
        // stays as it was.
        if (array.get() == nullptr || !array->hasOperation(CA::OPERATION_WRITE_CREATE_LOGICAL_DRIVE))
            continue;
        Common::shared_ptr<Core::DeviceOperation> create = array->getOperation(CA::OPERATION_WRITE_CREATE_LOGICAL_DRIVE);
        create->setDefaultArguments(array);
        operationReturn = array->perform(create);
    }
}

} // namespace Operations
