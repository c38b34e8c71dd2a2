// The host-bus-adapter visit of storage enclosure discovery: enclosures
// found in the SAS topology of a CSMI adapter.

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "command/InquiryCommands.h"
#include "command/PhysicalDeviceIterator.h"
#include "foundation/Conversion.h"
#include "foundation/DebugLogger.h"
#include "storage/discovery/DiscoverStorageEnclosure.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/physical/ReadStorageEnclosureInfo.h"
#include "storage/schema/SEP.h"
#include "storage/schema/StorageEnclosure.h"

namespace Operations {

namespace {

namespace SE = Interface::StorageMod::StorageEnclosure;
namespace SEPN = Interface::StorageMod::SEP;

enum : unsigned short { TYPE_PHYSICAL_DRIVE = 0, TYPE_EXPANDER = 5, TYPE_SEP = 6 };

const char* const kAdapterAddress = "0000000000000000";
const unsigned int kScsiTimeout = 15;

// Lists by SAS key, keys in the order first seen.
typedef std::vector<std::pair<std::string, std::vector<std::string> > > KeyLists;

const std::vector<std::string>* listAt(const KeyLists& lists, const std::string& key) {
    for (const auto& entry : lists)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

std::string sasKey(unsigned char phy, const std::string& address) {
    return Conversion::hexToString(phy) + address;
}

struct Topology {
    PhysicalDeviceIterator& devices;
    KeyLists devicesAtKey;
    KeyLists childKeysOf;
    // Keys already walked: a parent relation with a cycle is walked once.
    std::set<std::string> walked;
};

void append(KeyLists& lists, const std::string& key, const std::string& item) {
    for (auto& entry : lists)
        if (entry.first == key) {
            entry.second.push_back(item);
            return;
        }
    lists.push_back(KeyLists::value_type(key, std::vector<std::string>(1, item)));
}

void recordExpander(Topology& t, const std::string& handle, const std::string& parentKey) {
    const std::string own = sasKey(t.devices.getPhyIdentifier(handle), t.devices.getSasAddress(handle));
    append(t.childKeysOf, parentKey, own);
    append(t.devicesAtKey, own, handle);
}

// The enclosure of the processor at a key, when it answers INQUIRY.
Common::shared_ptr<Core::Device> askProcessor(Topology& t, const std::string& handle, unsigned int index) {
    const std::string address = t.devices.getSasAddress(handle);
    Common::shared_ptr<Core::Device> sep(new Schema::SEP(handle, true, address));
    SCSIDevice& scsi = *dynamic_cast<Schema::SEP*>(sep.get());
    unsigned char inquiry[96] = {};
    const unsigned int length = sizeof inquiry;
    SCSIIdentify identify(inquiry, length);
    identify.PassThrough(true);
    if (!identify(scsi))
        return Common::shared_ptr<Core::Device>();
    const std::string firmware = Common::TrimRight(std::string(reinterpret_cast<const char*>(inquiry + 32), 4));
    const std::string product = Discovery::fieldText(inquiry + 16, 16);
    Discovery::publishText(*sep, SE::ATTR_NAME_BOX, Conversion::toString(index));
    Discovery::publishText(*sep, SE::ATTR_NAME_PORT, Conversion::toString(static_cast<unsigned int>(t.devices.getPhyIdentifier(handle))));
    Discovery::publishText(*sep, SEPN::ATTR_NAME_WWID, address);
    Discovery::publishText(*sep, SEPN::ATTR_NAME_FIRMWARE_REVISION, firmware);
    Discovery::publishText(*sep, SEPN::ATTR_NAME_PRODUCT_ID, product);

    _VPD_PAGE_80 page;
    std::memset(&page, 0, sizeof page);
    VPDPage80 serialPage(page);
    serialPage.PassThrough(true);
    serialPage.SetTimeout(kScsiTimeout);
    std::string serial;
    if (serialPage(scsi))
        serial = Common::Trim(std::string(page.sSerialNumber, std::min<std::size_t>(page.bPageLength, sizeof page.sSerialNumber)));
    Common::DebugLogger::Log(8, "CSMI Enclosure Found. Index: %d, SN: %s", static_cast<int>(index), serial.c_str());

    Schema::StorageEnclosure* made = new Schema::StorageEnclosure(static_cast<unsigned char>(index), serial, address);
    Common::shared_ptr<Core::Device> enclosure(made);
    made->sepDevice = sep;
    Discovery::publishText(*enclosure, SEPN::ATTR_NAME_FIRMWARE_REVISION, firmware);
    Discovery::publishText(*enclosure, SEPN::ATTR_NAME_PRODUCT_ID, product);
    return enclosure;
}

void ProcessCSMIEnclosure(Schema::HostBusAdapter& adapter, Topology& t, const std::string& key, unsigned int index) {
    if (!t.walked.insert(key).second)
        return;
    Common::shared_ptr<Core::Device> enclosure;
    Common::list<std::string> drives;
    if (const std::vector<std::string>* at = listAt(t.devicesAtKey, key))
        for (const std::string& handle : *at) {
            const unsigned short type = t.devices.getDeviceType(handle);
            if (type == TYPE_PHYSICAL_DRIVE)
                drives.push_back(handle);
            else if (type == TYPE_SEP) {
                Common::shared_ptr<Core::Device> answered = askProcessor(t, handle, index);
                if (answered.get())
                    enclosure = answered;
            }
        }
    if (enclosure.get()) {
        dynamic_cast<Schema::StorageEnclosure*>(enclosure.get())->driveHandleList = drives;
        ReadStorageEnclosureInfo::publishMarketingName(enclosure);
        adapter.receive(enclosure);
    }
    const std::vector<std::string>* below = listAt(t.childKeysOf, key);
    if (below == nullptr)
        return;
    for (const std::string& child : std::vector<std::string>(*below))
        ProcessCSMIEnclosure(adapter, t, child, index + 1);
}

} // namespace

Core::OperationReturn DiscoverStorageEnclosure::visit(Schema::HostBusAdapter& adapter) {
    PhysicalDeviceIterator devices(adapter);
    Topology t{devices, KeyLists(), KeyLists(), std::set<std::string>()};
    for (PhysicalDeviceIterator::HandleList::iterator h = devices.begin(); h != devices.end(); ++h) {
        const unsigned short type = devices.getDeviceType(*h);
        const std::string parentAddress = devices.getParentSasAddress(*h);
        const std::string parentKey = sasKey(devices.getParentPhyIdentifier(*h), parentAddress);
        if (type == TYPE_EXPANDER)
            recordExpander(t, *h, parentKey);
        else if (parentAddress != kAdapterAddress && (type == TYPE_SEP || type == TYPE_PHYSICAL_DRIVE))
            append(t.devicesAtKey, parentKey, *h);
    }
    // The expanders on the adapter's own phys are the roots of the walk.
    const KeyLists roots = t.childKeysOf;
    for (const auto& root : roots)
        if (root.first.size() >= 2 && root.first.substr(2) == kAdapterAddress)
            for (const std::string& child : root.second)
                ProcessCSMIEnclosure(adapter, t, child, 1);
    return Core::OperationReturn();
}

} // namespace Operations
