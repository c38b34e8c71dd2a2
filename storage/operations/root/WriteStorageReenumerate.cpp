#include "storage/operations/root/WriteStorageReenumerate.h"

#include "core/DeviceFinder.h"
#include "core/Filter.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/registration/StorageModOperationNames.h"

namespace {

namespace SM = Interface::StorageMod;
namespace DV = Interface::StorageMod::Device;

std::string typeOf(const Common::shared_ptr<Core::Device>& device) {
    return device.get() ? device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE) : std::string();
}

bool isController(const Common::shared_ptr<Core::Device>& device) {
    return typeOf(device) == SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
}

// Arrays and logical drives, the kinds a logical refresh rebuilds in full.
bool isLogicalKind(const Common::shared_ptr<Core::Device>& device) {
    const std::string type = typeOf(device);
    return type == SM::Array::ATTR_VALUE_TYPE_ARRAY || type == SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;
}

} // namespace

bool LogicalReenumeratePredicate::canPerformDiscoverFor(Common::shared_ptr<Core::Device> device,
                                                        const std::string& name) const {
    if (isController(device))
        return name == SM::ArrayController::OPERATION_DISCOVER_ARRAYS;
    return isLogicalKind(device);
}

bool LogicalReenumeratePredicate::canReenumerateChildrenFor(Common::shared_ptr<Core::Device> device, bool) const {
    return isController(device) || isLogicalKind(device);
}

bool LogicalReenumeratePredicate::canRegisterWriteOperationsFor(Common::shared_ptr<Core::Device> device,
                                                                const std::string&) const {
    return canReenumerateChildrenFor(device, true);
}

bool LogicalReenumeratePredicate::canRemoveStaleChildrenFor(Common::shared_ptr<Core::Device> device) const {
    return isLogicalKind(device);
}

bool isListOK(const Common::list<Core::OperationReturn>& returns) {
    for (Common::list<Core::OperationReturn>::const_iterator r = returns.begin(); r != returns.end(); ++r)
        if (!*r)
            return false;
    return true;
}

namespace Operations {

namespace {

class WriteStorageReenumerateFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        return FilterControllerStatusNoEncryptionLockoutCheck().apply(device);
    }
};

} // namespace

WriteStorageReenumerate::WriteStorageReenumerate() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteStorageReenumerate::~WriteStorageReenumerate() {}

std::string WriteStorageReenumerate::nameImpl() const { return DV::OPERATION_WRITE_REENUMERATE; }

unsigned int WriteStorageReenumerate::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteStorageReenumerate::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteStorageReenumerateFilter());
}

Core::OperationReturn WriteStorageReenumerate::visit(Core::Device& device) {
    Common::shared_ptr<Core::Device> self = device.getDevicePtr();
    const std::string scope =
        hasArgument(DV::ATTR_NAME_REENUMERATE_TYPE) ? getArgValue(DV::ATTR_NAME_REENUMERATE_TYPE)
                                                    : std::string(DV::ATTR_VALUE_REENUMERATE_TYPE_DEFAULT);
    bool ok = true;
    if (scope == DV::ATTR_VALUE_REENUMERATE_TYPE_LOGICAL) {
        ok = isListOK(device.Reenumerate(LogicalReenumeratePredicate()));
    } else if (scope == DV::ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL) {
        const bool refreshOk = isListOK(device.Refresh());
        const bool rebuildOk = rebuild(self, SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE,
                                       "OPERATION_DISCOVER_STORAGE_ENCLOSURES");
        ok = rebuildOk && refreshOk;
    } else {
        ok = isListOK(device.Reenumerate(Core::Device::ReenumeratePredicate()));
    }
    if (!ok)
        return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    return Core::OperationReturn();
}

bool WriteStorageReenumerate::rebuild(Common::shared_ptr<Core::Device> device, const std::string& kind,
                                      const std::string& discovery) {
    if (!device.get())
        return false;
    if (device->hasOperation(discovery) && !device->perform(device->getOperation(discovery)))
        return false;
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute(Interface::ZELTMod::Device::ATTR_NAME_TYPE, Core::AttributeValue(kind)));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    bool result = true;
    for (Core::DeviceList::iterator d = found.begin(); d != found.end(); ++d)
        result = isListOK((*d)->Reenumerate(Core::Device::ReenumeratePredicate())) && result;
    return result;
}

Common::shared_ptr<Core::Capability> WriteStorageReenumerate::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> scope = stringArgumentClass(DV::ATTR_NAME_REENUMERATE_TYPE);
    offerValue(*scope, DV::ATTR_VALUE_REENUMERATE_TYPE_DEFAULT, true, false);
    if (isController(device)) {
        offerValue(*scope, DV::ATTR_VALUE_REENUMERATE_TYPE_LOGICAL, false, false);
        offerValue(*scope, DV::ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL, false, false);
    }
    root->Subscribe(scope);
    return root;
}

} // namespace Operations
