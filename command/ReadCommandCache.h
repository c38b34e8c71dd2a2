#ifndef VEK_COMMAND_READCOMMANDCACHE_H
#define VEK_COMMAND_READCOMMANDCACHE_H

// The read-command cache: every request of a device access mix-in passes
// through one of the fronts below. Controller and SCSI reads of a device
// whose caching is on are answered from earlier answers, whatever their
// status; any other controller or SCSI command to the device empties its
// caches first.
// The device discovery lists of the iterators are kept here too
// (DiscoveryCache.h).

#include <cstdint>
#include <string>

#include "foundation/Containers.h"
#include "system/InterfaceSysModCommand.h"

// A stored answer's bytes: its stretches of data are kept with where they
// start, the zeros between and after them only counted. An answer of a few
// fields in a large zeroed buffer keeps about the size of its fields.
struct StoredBytes {
    // Runs of zeros at least this long separate stretches.
    static const std::uint32_t kZeroRun = 16;

    // Each stretch: its start and size (four bytes each, in host order),
    // then its bytes.
    std::string kept;
    std::uint32_t length = 0;

    void Store(const std::uint8_t* data, std::uint32_t size);
    // Writes the first size bytes (size at most length) to target.
    void CopyTo(std::uint8_t* target, std::uint32_t size) const;
};

struct _BMIC_READ_CACHE {
    StoredBytes data;
    StoredBytes sense;
    std::uint32_t transferLengthOverride = 0;
    std::uint8_t scsiStatus = 0;
    std::uint16_t commandStatus = 0;
};

struct _SCSI_READ_CACHE {
    StoredBytes data;
    StoredBytes sense;
    std::uint8_t scsiStatus = 0;
    std::uint16_t commandStatus = 0;
};

struct _SCSI_KEY {
    unsigned char bytes[25];
};
bool operator<(const _SCSI_KEY& a, const _SCSI_KEY& b);
bool operator==(const _SCSI_KEY& a, const _SCSI_KEY& b);

// Both compare the key bytes, so the SCSI read cache is indexed.
namespace Common {
template <>
struct OrderAgreesWithEquality<_SCSI_KEY> : std::true_type {};
} // namespace Common

struct LogicalDeviceListCache {
    bool cached = false;
    Common::list<std::string> handles;
    Common::map<unsigned short, std::string> byIndex;
};

struct _CACHE_STATE {
    bool cacheEnabled = false;
    Common::map<unsigned long long, _BMIC_READ_CACHE> bmicReadCache;
    Common::map<_SCSI_KEY, _SCSI_READ_CACHE> scsiReadCache;
    bool physicalDevicesCached = false;
    Common::map<unsigned short, Common::list<std::string> > physicalDevices;
    LogicalDeviceListCache logicalDevices;
    bool storageVolumesCached = false;
    Common::list<std::string> storageVolumes;
};

struct AdapterListCache {
    bool filled = false;
    Common::list<std::string> lists[4];
};

struct _MODROOT_CACHE_STATE {
    AdapterListCache adapters;
};

void MAKE_BMIC_KEY(unsigned long long& key, const unsigned long long& opcode, const unsigned long long& address,
                   const unsigned long long& unit);
void MAKE_SCSI_KEY(_SCSI_KEY& key, unsigned char kind, unsigned char* sasAddress, unsigned char* cdb,
                   unsigned char cdbLength);

// Switches and queries.
bool GetCommandCacheState();
void SetCommandCacheState(bool enable);
bool GetDefaultCacheFlag();
void SetDefaultCacheFlag(bool flag);
void InsertCacheState(const std::string& handle);
bool IsValidDeviceHandle(std::string handle);
bool GetCacheStateForDevice(std::string handle);
void SetCacheStateForDevice(std::string handle, bool on);
bool GetCacheHasContentsForDevice(std::string handle);
void ClearCacheContentsForDevice(std::string handle);
void EmptyCacheFor(const std::string& handle);
void ClearModRootCache();

// Request fronts.
bool ProcessBMICCommand(const std::string& handle, Interface::SysMod::Command::BMICRequest& request, bool passThrough,
                        bool noCache);
bool ProcessSCSICommand(const std::string& handle, Interface::SysMod::Command::SCSIRequest& request, bool passThrough,
                        bool noCache);
bool ProcessATACommand(const std::string& handle, Interface::SysMod::Command::ATARequest& request, bool passThrough,
                       bool noCache);
bool ProcessCSMICommand(const std::string& handle, Interface::SysMod::Command::CSMIRequest& request);
bool ProcessNVMECommand(const std::string& handle, Interface::SysMod::Command::NVMERequest& request);
bool ProcessLogicalIOCommand(const std::string& handle, Interface::SysMod::Command::LogicalIORequest& request);
bool ProcessSMPCommand(const std::string& handle, Interface::SysMod::Command::SMPRequest& request);
bool ProcessRegNewDisk(const std::string& handle);

// The device's state when the cache as a whole and the device's switch are
// on; null otherwise. For the discovery fronts.
_CACHE_STATE* CachingStateFor(const std::string& handle);
_MODROOT_CACHE_STATE& ModRootCacheState();

#endif
