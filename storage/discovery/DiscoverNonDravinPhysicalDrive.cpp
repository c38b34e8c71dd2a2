#include "storage/discovery/DiscoverNonDravinPhysicalDrive.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "command/PhysicalDeviceIterator.h"
#include "command/StorageAdapterIterator.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/Finders.h"
#include "system/SysModUtils.h"

namespace Operations {

namespace {

namespace HBA = Interface::StorageMod::HostBusAdapter;
namespace Reason = Interface::ZELTMod::UnavailableOperationReason;

enum : unsigned char { GROUP_PHYSICAL_DRIVE = 0, GROUP_EXPANDER = 5, GROUP_SEP = 6 };

// Adapters of other makers' RAID families, in the order they are tested.
const struct {
    const char* needle;
    const char* comment;
} kForeignRaid[] = {
    {"MEGARAID", "ZELTAPI doesn't know how to talk to MegaRAID controllers"},
    {"PERC", "ZELTAPI doesn't know how to talk to PERC controllers"},
};

class DiscoverNonDravinPhysicalDriveFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        Common::shared_ptr<Core::Device> system = storageSystemFinder(device);
        if (!system.get() || !system->hasAttribute(HBA::ATTR_NAME_MARKETING_NAME))
            return verdict;
        std::string name = system->getValueFor(HBA::ATTR_NAME_MARKETING_NAME);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        for (const auto& row : kForeignRaid)
            if (name.find(row.needle) != std::string::npos)
                return refused(row.comment);
        if (device->getValueFor(HBA::ATTR_NAME_SUBSYSTEM_ID) == "0" || device->getValueFor(HBA::ATTR_NAME_DEVICE_ID) == "0")
            return refused("The HBA was not correctly discovered");
        return verdict;
    }

private:
    static Core::FilterReturn refused(const char* comment) {
        Core::FilterReturn verdict;
        verdict = Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
        verdict.Comment(comment);
        return verdict;
    }
};

enum Reader { READ_NONE, READ_SAS, READ_SATA, READ_NVME };

const struct {
    const char* protocol;
    Reader reader;
} kReaders[] = {
    {"SCSI", READ_SAS},
    {"SCSIPT", READ_SATA},
    {"ATA", READ_SATA},
    {"NVME", READ_NVME},
};

Reader readerFor(const std::string& protocol) {
    for (const auto& row : kReaders)
        if (protocol == row.protocol)
            return row.reader;
    return READ_NONE;
}

std::string sasKey(unsigned char phy, const std::string& address) { return Conversion::hexToString(phy) + address; }

} // namespace

DiscoverNonDravinPhysicalDrive::DiscoverNonDravinPhysicalDrive() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverNonDravinPhysicalDrive::~DiscoverNonDravinPhysicalDrive() {}

std::string DiscoverNonDravinPhysicalDrive::nameImpl() const {
    return HBA::OPERATION_DISCOVER_NON_DRAVIN_PHYSICAL_DRIVES;
}

unsigned int DiscoverNonDravinPhysicalDrive::eTypeImpl() const { return TYPE_DISCOVER; }

Common::shared_ptr<Core::Filter> DiscoverNonDravinPhysicalDrive::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new DiscoverNonDravinPhysicalDriveFilter());
}

Core::OperationReturn DiscoverNonDravinPhysicalDrive::visit(Schema::HostBusAdapter& adapter) {
    const std::string type = adapter.getValueFor(HBA::ATTR_NAME_ADAPTER_TYPE);
    if (type == HBA::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA) {
        csmiWalk(adapter);
        return Core::OperationReturn();
    }
    return discover(adapter, adapter.handle(), type == HBA::ATTR_VALUE_ADAPTER_TYPE_NVME);
}

Core::OperationReturn DiscoverNonDravinPhysicalDrive::visit(Schema::StorageEnclosure& enclosure) {
    const Common::list<std::string> handles = enclosure.driveHandleList;
    for (const std::string& handle : handles)
        publishScsiDrive(enclosure, handle);
    return Core::OperationReturn();
}

Core::OperationReturn DiscoverNonDravinPhysicalDrive::discover(Core::Device& parent, const std::string& adapterHandle,
                                                               bool nvme) {
    StorageVolumeIterator volumes(adapterHandle);
    for (const std::string& volume : volumes.m_volumes)
        doPublish(parent, volume, nvme, adapterHandle);
    return Core::OperationReturn();
}

void DiscoverNonDravinPhysicalDrive::doPublish(Core::Device& parent, const std::string& driveHandle, bool nvme,
                                               const std::string& adapterHandle) {
    Core::SysMod::PropertyTable fields;
    Core::SysMod::toPropertyTable(driveHandle, fields);
    const Reader reader = nvme ? READ_NVME : readerFor(fields[Core::SysMod::PROP_BUS_TYPE]);
    DevicePtr drive(new Schema::NonDravinPhysicalDrive(driveHandle, adapterHandle));
    bool attach = false;
    switch (reader) {
    case READ_NVME: attach = ReadNVMEDeviceInfoForESXi60(parent.getDevicePtr(), drive, driveHandle); break;
    case READ_SAS: attach = ReadSASDeviceInfo(drive, false, false); break;
    case READ_SATA: attach = ReadSATADeviceInfo(drive); break;
    case READ_NONE: break;
    }
    if (attach)
        parent.receive(drive);
}

void DiscoverNonDravinPhysicalDrive::publishScsiDrive(Core::Device& parent, const std::string& handle) {
    DevicePtr drive(new Schema::NonDravinPhysicalDrive(handle, handle));
    if (ReadSASDeviceInfo(drive, false, false))
        parent.receive(drive);
}

// Drives hanging from an expander whose enclosure processor sits there
// belong to that enclosure; every other drive hangs from the adapter.
void DiscoverNonDravinPhysicalDrive::csmiWalk(Schema::HostBusAdapter& adapter) {
    PhysicalDeviceIterator devices(adapter);
    std::set<std::string> expanders, enclosures;
    for (auto h = devices.begin(GROUP_EXPANDER); h != devices.end(GROUP_EXPANDER); ++h)
        expanders.insert(sasKey(devices.getPhyIdentifier(*h), devices.getSasAddress(*h)));
    for (auto h = devices.begin(GROUP_SEP); h != devices.end(GROUP_SEP); ++h) {
        const std::string parent = sasKey(devices.getParentPhyIdentifier(*h), devices.getParentSasAddress(*h));
        if (expanders.count(parent))
            enclosures.insert(parent);
    }
    for (auto h = devices.begin(GROUP_PHYSICAL_DRIVE); h != devices.end(GROUP_PHYSICAL_DRIVE); ++h)
        if (!enclosures.count(sasKey(devices.getParentPhyIdentifier(*h), devices.getParentSasAddress(*h))))
            publishScsiDrive(adapter, *h);
}

} // namespace Operations
