#include "browsing/operations/SALOperationCatalogues.h"

#include "browsing/core/SALGlobals.h"
#include "core/DeviceFinder.h"

namespace VEKSAL_PRIVATE {

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const kControllerCacheOperations[] = {"OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR",
                                                  "OPERATION_WRITE_RECOVER_CACHE_MODULE",
                                                  "OPERATION_WRITE_CREATE_CACHING_ARRAY"};

// What the caching array offers, and the name each is listed under.
const char* const kCachingArrayOperations[][2] = {
    {"OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE", "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE"},
    {"OPERATION_WRITE_DELETE_ARRAY", "OPERATION_WRITE_DELETE_CACHING_ARRAY"}};

// Appends the master's controller cache operations; true when it offers
// the caching array's creation.
bool appendControllerOperations(const DevicePtr& master, SALOperations& operations) {
    for (const char* name : kControllerCacheOperations)
        if (master->hasOperation(name))
            operations.push_back(VEKSAL::Operation(name));
    return master->hasOperation("OPERATION_WRITE_CREATE_CACHING_ARRAY");
}

} // namespace

Common::shared_ptr<Core::Device> _SALCachingArrayBelow(const Common::shared_ptr<Core::Device>& controller) {
    Core::DeviceFinder finder(controller);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue(std::string("ATTR_VALUE_TYPE_ARRAY"))));
    Core::DeviceList arrays;
    finder.find(arrays, Core::DeviceFinder::DOWN);
    for (Core::DeviceList::iterator i = arrays.begin(); i != arrays.end(); ++i)
        if ((*i)->hasAttributeAndIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"))
            return *i;
    return DevicePtr();
}

void _SALEnumerateControllerCacheOperation(SALOperations& operations) {
    DevicePtr master = SALGlobals.m_deviceManager.master();
    if (master.get())
        appendControllerOperations(master, operations);
}

void _SALEnumerateControllerCacheManagersOperation(SALOperations& operations) {
    DevicePtr master = SALGlobals.m_deviceManager.master();
    if (!master.get() || appendControllerOperations(master, operations))
        return;
    DevicePtr array = _SALCachingArrayBelow(master);
    if (!array.get())
        return;
    for (const auto& row : kCachingArrayOperations)
        if (array->hasOperation(row[0]))
            operations.push_back(VEKSAL::Operation(row[1]));
}

} // namespace VEKSAL_PRIVATE
