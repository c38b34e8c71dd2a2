#ifndef VEK_SYSTEM_ESXIDISCOVERY_H
#define VEK_SYSTEM_ESXIDISCOVERY_H

// Discovery of the host's storage adapters: controllers of the driver
// information files, of the SIS driver and of the two native drivers, CSMI
// host bus adapters and NVMe devices. Each adapter found is described by one
// device handle appended to a caller-owned list.

#include <cstdint>
#include <string>

#include "foundation/List.h"
#include "foundation/Map.h"
#include "system/host/MgmtCallbackInfo.h"
#include "system/host/Seam.h"

// Management API signatures of the two native controller drivers.
extern vmk_MgmtCallbackInfo qrdvMgmtCallbackInfo[5];
extern vmk_MgmtCallbackInfo pqiMgmtCallbackInfo[5];
extern vmk_MgmtApiSignature qrdvMgmtApiSig;
extern vmk_MgmtApiSignature pqiMgmtApiSig;

namespace Core {
namespace SysMod {

// The whole text of a file, each line followed by "\n" and cut at its first
// NUL; empty when the file cannot be read.
class Grep {
public:
    explicit Grep(std::string path);
    std::string text;
};

} // namespace SysMod
} // namespace Core

namespace Interface {
namespace SysMod {
namespace Discovery {

enum EnStorageAdapterType : std::int32_t {
    STORAGE_ADAPTER_DRIVER_CONTROLLER = 0,
    STORAGE_ADAPTER_CSMI_HBA = 5,
    STORAGE_ADAPTER_NVME = 6,
    STORAGE_ADAPTER_NATIVE_QRDV = 7,
    STORAGE_ADAPTER_NATIVE_PQI = 8,
    STORAGE_ADAPTER_ANY = 9,
};

// Decides which controllers of the driver information files and of the SIS
// driver enter the controller list. Whenever it answers true it sets kind.
class StorageAdapterDiscoveryPredicate {
public:
    virtual ~StorageAdapterDiscoveryPredicate() {}
    virtual bool CanDiscoverStorageAdapter(const std::string (&table)[28], EnStorageAdapterType& kind);
};

typedef Common::map<std::string, EnStorageAdapterType, Common::less<std::string> > StorageAdapterDriverMap;
extern StorageAdapterDriverMap StorageAdapterDriverWhiteList;
extern StorageAdapterDriverMap StorageAdapterDriverBlackList;

// Appends controllers, host bus adapters and NVMe devices to the first three
// lists; the fourth is passed through untouched. Returns the number of
// handles that the driver-file, CSMI and NVMe steps appended.
std::int32_t DiscoverStorageAdapters(Common::list<std::string>& controllers, Common::list<std::string>& hbas,
                                     Common::list<std::string>& nvmeDevices, Common::list<std::string>& fourth,
                                     StorageAdapterDiscoveryPredicate& predicate);

// PCI identification from the host's PCI device list: field 0 (bdfOnly
// false) or field 15 (bdfOnly true) of the function whose configuration
// space carries the board id of field 1.
void GetPCIIDFromOperatingSystem(std::string (&fields)[28], bool bdfOnly);
void GetPCIBDFFromOperatingSystem(std::string (&fields)[28]);
// An 8-character id with its halves exchanged; any other text unchanged.
std::string swapIDBytes(std::string id);

// Native drivers.
struct Native_AdapterEntry {
    std::uint8_t bytes[168];
};
struct Native_DriverInfo {
    char driverName[32];
    char driverVersion[64];
    Native_AdapterEntry adapters[10];
};
static_assert(sizeof(Native_DriverInfo) == 1776, "driver information block");

extern vmk_MgmtUserHandle mgmtHandle;

int EnumerateStorageAdaptersViaNativeDriver(vmk_MgmtApiSignature signature, Native_DriverInfo* info);
void PerformNativeDriverDiscoveryFor(Common::list<std::string>& controllers, vmk_MgmtApiSignature signature,
                                     unsigned short protocolType, std::string prefix);
// Completes a controller's fields through its node and appends its handle.
// 1 when appended, 0 when the node does not open.
int ProcessCandidateDravin(std::string (&fields)[28], Common::list<std::string>& controllers);

// Storage volumes: only NVMe devices report one, their own.
// A value of the volume record counts only when its bit of the validity
// mask is set.
struct StorageVolumeInformation {
    enum : std::uint16_t {
        USEABLE_BLOCKS = 1u << 0,
        BLOCK_SIZE = 1u << 1,
        NATIVE_BLOCK_SIZE = 1u << 2,
        CYLINDERS = 1u << 3,
        HEADS = 1u << 4,
        SECTORS = 1u << 5,
        BUS_ID = 1u << 6,
        TARGET_ID = 1u << 7,
        LUN_ID = 1u << 8,
    };
    std::uint16_t validityMask = 0;
    std::uint64_t useableBlocks = 0;
    std::uint64_t blockSize = 0;
    std::uint64_t nativeBlockSize = 0;
    std::uint64_t cylinders = 0;
    std::uint64_t heads = 0;
    std::uint64_t sectors = 0;
    std::uint8_t busId = 0;
    std::uint8_t targetId = 0;
    std::uint8_t lunId = 0;
};
// One extent (partition) of a storage volume.
struct StorageExtentInfo {
    std::string label;
    std::string guid;
    std::string typeGuid;
    std::uint32_t number = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::string name;
    std::string mountPoint;
    bool windowsDynamicDisk = false;
};

int DiscoverStorageVolumes(const std::string& handle, Common::list<std::string>& volumes);
bool GetStorageVolumeInformation(const std::string& volume, StorageVolumeInformation& info);
int DiscoverStorageExtents(const std::string& volume, Common::list<StorageExtentInfo>& extents);

// Steps of adapter discovery, in the order DiscoverStorageAdapters runs them.
int DiscoverDriverFileControllers(Common::list<std::string>& controllers,
                                  StorageAdapterDiscoveryPredicate& predicate);
void DiscoverSISControllers(Common::list<std::string>& controllers, StorageAdapterDiscoveryPredicate& predicate);
int DiscoverCSMIAdapters(Common::list<std::string>& hbas);
int DiscoverNVMeDevices(Common::list<std::string>& nvmeDevices);

// The controller maker's PCI vendor id, four upper-case hex digits.
extern const char* const ControllerMakerPCIVendorID;

} // namespace Discovery
} // namespace SysMod
} // namespace Interface

#endif
