// The console's display order: devices sorted by the keys of the keyword
// facade, a shared spare placed once under each of its arrays.

#include "cli/helpers/StorageUTILS.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "cli/facade/CLISort.h"
#include "cli/facade/FacadeNames.h"
#include "foundation/Algorithm.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

// A key of the key pass and the device that gave it.
struct Keyed {
    std::string key;
    DevicePtr origin;
};

// The keys of one walk over the whole list, generated in list order from
// the spare records as they stand, and each key's first device.
struct Walk {
    std::unordered_map<std::string, std::size_t> first;

    Walk(const StorageUTILS::DeviceVector& devices, bool physicalView) {
        for (std::size_t i = 0; i < devices.size(); ++i)
            first.emplace(CLI_SORT::genDeviceNameString(devices[i], physicalView), i);
    }
    bool find(const std::string& key, std::size_t& at) const {
        std::unordered_map<std::string, std::size_t>::const_iterator found = first.find(key);
        if (found == first.end())
            return false;
        at = found->second;
        return true;
    }
};

// Generates the keys of the first `count` devices for the records they leave.
void generate(const StorageUTILS::DeviceVector& devices, std::size_t count, bool physicalView) {
    for (std::size_t i = 0; i < count; ++i)
        CLI_SORT::genDeviceNameString(devices[i], physicalView);
}

} // namespace

// Every placement walk starts from emptied spare records and takes the
// devices in the same order, so each walk reproduces the keys of the first
// one: the walk is made once and the keys looked up in it. Keys of the key
// pass depend on the records earlier commands left; one that the walk does
// not reproduce is looked up in one more walk that goes on from the records
// of the first, and a key that neither reproduces keeps the device that gave
// it. The records are left as the last key's walks left them.
void StorageUTILS::SortDevicesEx(DeviceVector& devices, bool physicalView) {
    if (devices.empty())
        return;
    std::vector<Keyed> keys;
    for (const DevicePtr& device : devices)
        keys.push_back(Keyed{CLI_SORT::genDeviceNameString(device, physicalView), device});
    CLI_SORT::DevicesPred ascending(m_printer, 0);
    auto before = [&ascending](const Keyed& a, const Keyed& b) { return ascending(a.key, b.key); };
    // Distinct keys have one ascending order, whatever sort makes it; only
    // among equal keys does the exchange sort's own order show.
    std::vector<Keyed> sorted(keys);
    std::sort(sorted.begin(), sorted.end(), before);
    const bool distinct = std::adjacent_find(sorted.begin(), sorted.end(), [](const Keyed& a, const Keyed& b) {
                              return a.key == b.key;
                          }) == sorted.end();
    if (distinct)
        keys.swap(sorted);
    else
        Common::sort(keys.begin(), keys.end(), before);

    CLI_SORT::ClearSparesList();
    const Walk fresh(devices, physicalView);
    std::unique_ptr<Walk> again;
    // How far the last key's walks went: all of the first walk when it
    // needed the second, then `through` devices of the last walk made.
    bool lastNeededAgain = false;
    std::size_t through = devices.size();
    DeviceVector placed;
    for (const Keyed& keyed : keys) {
        std::size_t at = 0;
        lastNeededAgain = !fresh.find(keyed.key, at);
        if (lastNeededAgain) {
            if (!again)
                again.reset(new Walk(devices, physicalView));
            if (!again->find(keyed.key, at))
                at = devices.size();
        }
        through = at < devices.size() ? at + 1 : devices.size();
        placed.push_back(at < devices.size() ? devices[at] : keyed.origin);
    }

    // The records now stand as a whole first walk left them, and a whole
    // second one after it when one was made.
    const bool asLeft = lastNeededAgain == static_cast<bool>(again) && through == devices.size();
    if (!asLeft) {
        CLI_SORT::ClearSparesList();
        if (lastNeededAgain)
            generate(devices, devices.size(), physicalView);
        generate(devices, through, physicalView);
    }
    devices = placed;
}

void StorageUTILS::SortDevicesEx(TargetList& targets, bool physicalView) {
    if (!targets.empty() && targets[0].first->hasAttributeAndIs(FacadeNames::ATTR_NAME_TYPE,
                                                                FacadeNames::ATTR_VALUE_TYPE_PORT))
        return;
    DeviceVector devices;
    std::unordered_map<const Core::Device*, std::size_t> firstPair;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        devices.push_back(targets[i].first);
        firstPair.emplace(targets[i].first.get(), i);
    }
    SortDevicesEx(devices, physicalView);
    TargetList sorted;
    for (const DevicePtr& device : devices) {
        std::unordered_map<const Core::Device*, std::size_t>::const_iterator pair = firstPair.find(device.get());
        if (pair != firstPair.end())
            sorted.push_back(targets[pair->second]);
    }
    targets = sorted;
}

void StorageUTILS::SortDevices(DeviceVector& devices) {
    Common::sort(devices.begin(), devices.end(), CLI_SORT::DevicesPred(m_printer, 0));
}
