#include "config/create/WriteConfigureUnusedSpace.h"

#include "command/BMICDevice.h"
#include "config/DeviceKindFilters.h"
#include "config/create/FilterCreateLogicalDrive.h"
#include "config/change/LogicalDriveChangeHelpers.h"
#include "config/change/LogicalDriveChangeNames.h"
#include "core/CapabilityFinder.h"
#include "foundation/Conversion.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/logical/ReaderNames.h"
#include "storage/schema/Finders.h"

namespace {

using LogicalDriveChange::CapabilityPtr;
using LogicalDriveChange::DevicePtr;

namespace SA = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace CA = Interface::ConfigMod::Array;
namespace CAP = Interface::ZELTMod::Capability;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace Dev = Interface::ZELTMod::Device;

CapabilityPtr firstChild(const CapabilityPtr& node) {
    return node.get() == nullptr || node->size() == 0 ? CapabilityPtr() : *node->beginChild();
}

CapabilityPtr firstDefaultChild(const CapabilityPtr& node) {
    if (node.get() == nullptr)
        return CapabilityPtr();
    for (Core::Capability::ChildIterator c = node->beginChild(); c != node->endChild(); ++c)
        if (LogicalDriveChange::isDefault(*c))
            return *c;
    return CapabilityPtr();
}

// The RAID class of the array's create-logical-drive capability.
CapabilityPtr createLevels(const DevicePtr& array) {
    if (!array->hasOperation(CA::OPERATION_WRITE_CREATE_LOGICAL_DRIVE))
        return CapabilityPtr();
    CapabilityPtr tree = array->getOperation(CA::OPERATION_WRITE_CREATE_LOGICAL_DRIVE)->getCapabilityPtr(array);
    return tree.get() == nullptr ? CapabilityPtr() : Core::CapabilityFinder(tree).findAttributeName(LD::ATTR_NAME_RAID);
}

// The level node: the requested level when offered, else the default one.
CapabilityPtr chosenLevel(const CapabilityPtr& levels, const std::string& requested) {
    if (levels.get() == nullptr)
        return CapabilityPtr();
    CapabilityPtr level;
    for (Core::Capability::ChildIterator c = levels->beginChild(); level.get() == nullptr && c != levels->endChild(); ++c)
        if ((*c)->getValueFor(LD::ATTR_NAME_RAID) == requested)
            level = *c;
    return level.get() != nullptr ? level : firstDefaultChild(levels);
}

// Sets the named value of the node, when it has it, on the operation.
void setFrom(Core::DeviceOperation& create, const CapabilityPtr& node, const char* source, const char* argument) {
    if (node.get() != nullptr && node->hasAttribute(source))
        LogicalDriveChange::replaceArgument(create, argument, node->getValueFor(source));
}

class FilterWriteConfigureUnusedSpace : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr array) const override {
        Core::FilterReturn verdict;
        if (array->hasAttributeAndIs(SA::ATTR_NAME_ARRAY_TYPE, SA::ATTR_VALUE_ARRAY_TYPE_CACHE)) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE;
            return verdict;
        }
        return LogicalDriveChange::firstRefusal({{FilterIsDataLogicalDevice(false), array}, {FilterConfigureUnusedSpace(), array}});
    }
};

} // namespace

Core::FilterReturn FilterConfigureUnusedSpace::applyImpl(DevicePtr device) const {
    Core::FilterReturn verdict;
    verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_CREATION_NOT_AVAILABLE;
    Core::DeviceList arrays = arrayFinder(device);
    for (Core::DeviceList::iterator a = arrays.begin(); !verdict && a != arrays.end(); ++a)
        verdict = FilterCreateLogicalDrive(false, false).apply(*a);
    return verdict;
}

namespace Operations {

WriteConfigureUnusedSpace::WriteConfigureUnusedSpace() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteConfigureUnusedSpace::~WriteConfigureUnusedSpace() {}

std::string WriteConfigureUnusedSpace::nameImpl() const { return CA::OPERATION_WRITE_CONFIGURE_UNUSED_SPACE; }

unsigned int WriteConfigureUnusedSpace::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteConfigureUnusedSpace::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new FilterWriteConfigureUnusedSpace());
}

Common::shared_ptr<Core::Capability> WriteConfigureUnusedSpace::getCapabilityPtr(DevicePtr array) {
    CapabilityPtr root(new Core::Capability());
    CapabilityPtr levels = createLevels(array);
    if (levels.get() == nullptr)
        return root;
    CapabilityPtr offered = LogicalDriveChange::argumentClass(LD::ATTR_NAME_RAID);
    for (Core::Capability::ChildIterator c = levels->beginChild(); c != levels->endChild(); ++c)
        offered->Subscribe(LogicalDriveChange::valueNode((*c)->getValueFor(LD::ATTR_NAME_RAID), LogicalDriveChange::isDefault(*c)));
    root->Subscribe(offered);
    return root;
}

Core::OperationReturn WriteConfigureUnusedSpace::visit(Schema::Array& target) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    const std::string requested = getArgValue(LD::ATTR_NAME_RAID);
    const std::string arrayId = target.getValueFor(Dev::ATTR_NAME_UNIQUE_ID);
    DevicePtr array = target.getDevicePtr();
    DevicePtr system = storageSystemFinder(array);
    const BMICDevice* bmic = dynamic_cast<const BMICDevice*>(system.get());
    // Bounded by the controller's logical drives, and ended when a creation
    // takes no space.
    const unsigned int bound = bmic != nullptr ? bmic->maxLogicalUnits() : 0;
    for (unsigned int pass = 0; result && pass < bound && array.get() != nullptr && array->hasOperation(CA::OPERATION_WRITE_CREATE_LOGICAL_DRIVE);
         ++pass) {
        CapabilityPtr level = chosenLevel(createLevels(array), requested);
        if (level.get() == nullptr)
            return LogicalDriveChange::bare(Status::ATTR_VALUE_STATUS_FAILURE);
        const CapabilityPtr firstChoice = firstDefaultChild(firstChild(level));
        const CapabilityPtr secondChoice = firstDefaultChild(firstChild(firstChoice));
        const CapabilityPtr sizes = firstChild(secondChoice);
        Common::shared_ptr<Core::DeviceOperation> create = array->getOperation(CA::OPERATION_WRITE_CREATE_LOGICAL_DRIVE);
        create->setDefaultArguments(array);
        LogicalDriveChange::replaceArgument(*create, LD::ATTR_NAME_RAID, level->getValueFor(LD::ATTR_NAME_RAID));
        setFrom(*create, firstChoice, LD::ATTR_NAME_STRIPE_SIZE, LD::ATTR_NAME_STRIPE_SIZE);
        setFrom(*create, secondChoice, LD::ATTR_NAME_SECTORS, LD::ATTR_NAME_SECTORS);
        setFrom(*create, sizes, CAP::ATTR_NAME_MAXIMUM_VALUE, LD::ATTR_NAME_USEABLE_BLOCKS);
        LogicalDriveChange::replaceArgument(*create, LD::ATTR_NAME_ARRAY_ACCELERATOR, LD::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED);
        const unsigned long long freeBefore = Common::toQWord(array->getValueFor(SA::ATTR_NAME_FREE_BLOCKS));
        result = array->perform(create);
        if (!result)
            break;
        result = LogicalDriveChange::afterReenumerate(result, system->Reenumerate(Core::Device::ReenumeratePredicate()));
        array = LogicalDriveChange::firstBelow(system, Dev::ATTR_NAME_UNIQUE_ID, arrayId);
        if (array.get() == nullptr || Common::toQWord(array->getValueFor(SA::ATTR_NAME_FREE_BLOCKS)) >= freeBefore)
            break;
    }
    return result;
}

} // namespace Operations
