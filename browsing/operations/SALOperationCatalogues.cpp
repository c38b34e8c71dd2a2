#include "browsing/operations/SALOperationCatalogues.h"

#include "browsing/core/SALDeviceAPI.h"
#include "browsing/operations/SALOperationAPI.h"

namespace VEKSAL_PRIVATE {

namespace {

bool endsInControllerCache(const std::string& id) {
    return id.size() >= 3 && id.compare(id.size() - 3, 3, ":CC") == 0;
}

// Tested in order; the first row of the type whose cache test holds lists.
struct KindRow {
    const std::string* type;
    bool controllerCacheOnly;
    void (*list)(SALOperations& operations, const std::string& id);
};

const KindRow kKinds[] = {
    {&VEKSAL::SALTypeDravinController, true,
     [](SALOperations& operations, const std::string&) { _SALEnumerateControllerCacheOperation(operations); }},
    {&VEKSAL::SALTypeDravinController, false,
     [](SALOperations& operations, const std::string&) { _SALEnumerateDravinControllerOperation(operations); }},
    {&VEKSAL::SALTypeCacheManager, false,
     [](SALOperations& operations, const std::string&) { _SALEnumerateControllerCacheManagersOperation(operations); }},
    {&VEKSAL::SALTypeLogicalArray, false,
     [](SALOperations& operations, const std::string& id) { _SALEnumerateLogicalArrayOperation(operations, id); }},
};

} // namespace

bool _SALEnumerateKindOperations(const std::string& id, const std::string& salType, SALOperations& operations) {
    for (const KindRow& row : kKinds) {
        if (salType != *row.type || (row.controllerCacheOnly && !endsInControllerCache(id)))
            continue;
        row.list(operations, id);
        return true;
    }
    return false;
}

void _SALGetSelectedCombineOperations(SALOperations& operations) {
    const int sets = _SALGetSelectedDeviceSets(false);
    if (sets & 1)
        _SALGetUnassignedDrivesCombineOperations(operations);
    else if (sets & 2)
        _SALGetArraysCombineOperations(operations);
}

} // namespace VEKSAL_PRIVATE
