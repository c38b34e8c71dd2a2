// The console's display order: devices sorted by the keys of the keyword
// facade, a shared spare placed once under each of its arrays.

#include "cli/StorageUTILS.h"

#include <vector>

#include "cli/CLISort.h"
#include "cli/FacadeNames.h"
#include "foundation/Algorithm.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

// A key of the key pass and the device that gave it.
struct Keyed {
    std::string key;
    DevicePtr origin;
};

// The first device whose key, generated anew in list order, is the key.
DevicePtr walk(const StorageUTILS::DeviceVector& devices, const std::string& key, bool physicalView) {
    for (const DevicePtr& device : devices)
        if (CLI_SORT::genDeviceNameString(device, physicalView) == key)
            return device;
    return DevicePtr();
}

} // namespace

void StorageUTILS::SortDevicesEx(DeviceVector& devices, bool physicalView) {
    std::vector<Keyed> keys;
    for (const DevicePtr& device : devices)
        keys.push_back(Keyed{CLI_SORT::genDeviceNameString(device, physicalView), device});
    CLI_SORT::DevicesPred ascending(m_printer, 0);
    Common::sort(keys.begin(), keys.end(),
                 [&ascending](const Keyed& a, const Keyed& b) { return ascending(a.key, b.key); });
    DeviceVector placed;
    for (const Keyed& keyed : keys) {
        CLI_SORT::ClearSparesList();
        DevicePtr found = walk(devices, keyed.key, physicalView);
        // Keys of the key pass depend on the spare records earlier commands
        // left: one more walk goes on from the records of the first, and a
        // key that neither reproduces keeps the device that gave it.
        if (!found)
            found = walk(devices, keyed.key, physicalView);
        placed.push_back(found ? found : keyed.origin);
    }
    devices = placed;
}

void StorageUTILS::SortDevicesEx(TargetList& targets, bool physicalView) {
    if (!targets.empty() && targets[0].first->hasAttributeAndIs(FacadeNames::ATTR_NAME_TYPE,
                                                                FacadeNames::ATTR_VALUE_TYPE_PORT))
        return;
    DeviceVector devices;
    for (const Target& target : targets)
        devices.push_back(target.first);
    SortDevicesEx(devices, physicalView);
    TargetList sorted;
    for (const DevicePtr& device : devices)
        for (const Target& target : targets)
            if (target.first == device) {
                sorted.push_back(target);
                break;
            }
    targets = sorted;
}

void StorageUTILS::SortDevices(DeviceVector& devices) {
    Common::sort(devices.begin(), devices.end(), CLI_SORT::DevicesPred(m_printer, 0));
}
