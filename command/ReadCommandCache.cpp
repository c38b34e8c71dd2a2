#include "command/ReadCommandCache.h"

#include <algorithm>
#include <cstring>

#include "command/BmicCommand.h"
#include "system/SysModUtils.h"

using namespace Interface::SysMod::Command;

namespace {

const unsigned char SCSI_KEY_KIND = 0x53;

bool g_commandCacheEnabled = false;
bool g_defaultCacheFlag = false;

Common::map<std::string, _CACHE_STATE>& cacheStateMap() {
    static Common::map<std::string, _CACHE_STATE> g_cacheStateMap;
    return g_cacheStateMap;
}


_CACHE_STATE* stateFor(const std::string& handle) {
    Common::map<std::string, _CACHE_STATE>& states = cacheStateMap();
    Common::map<std::string, _CACHE_STATE>::iterator found = states.find(Core::SysMod::getDeviceUniqueKey(handle));
    return found == states.end() ? nullptr : &found->second;
}


// Fills a request from a stored answer; the caller has checked the sizes.
template <class Request, class Entry>
void answerFromCache(Request& request, const Entry& entry) {
    entry.data.CopyTo(request.buffer, request.bufferSize);
    if (request.bufferSize < entry.data.length) {
        if (request.senseBuffer != nullptr && request.senseSize != 0)
            std::memset(request.senseBuffer, 0, request.senseSize);
        request.scsiStatus = 0;
        request.commandStatus = 3;
    } else {
        entry.sense.CopyTo(request.senseBuffer, request.senseSize);
        request.scsiStatus = entry.scsiStatus;
        request.commandStatus = entry.commandStatus;
    }
}

void appendWord(std::string& out, std::uint32_t value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

std::uint32_t wordAt(const std::string& in, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, in.data() + at, sizeof value);
    return value;
}

} // namespace

void StoredBytes::Store(const std::uint8_t* data, std::uint32_t size) {
    length = data == nullptr ? 0 : size;
    kept.clear();
    std::uint32_t at = 0;
    while (at < length) {
        while (at < length && data[at] == 0)
            ++at;
        if (at == length)
            break;
        // A stretch ends before a long enough run of zeros or at the last
        // non-zero byte.
        const std::uint32_t start = at;
        std::uint32_t end = at, zeros = 0;
        for (; at < length && zeros < kZeroRun; ++at) {
            if (data[at] == 0) {
                ++zeros;
            } else {
                zeros = 0;
                end = at + 1;
            }
        }
        appendWord(kept, start);
        appendWord(kept, end - start);
        kept.append(reinterpret_cast<const char*>(data + start), end - start);
    }
    kept.shrink_to_fit();
}

void StoredBytes::CopyTo(std::uint8_t* target, std::uint32_t size) const {
    if (target == nullptr || size == 0)
        return;
    std::memset(target, 0, size);
    for (std::size_t at = 0; at + 2 * sizeof(std::uint32_t) <= kept.size();) {
        const std::uint32_t start = wordAt(kept, at), count = wordAt(kept, at + sizeof(std::uint32_t));
        at += 2 * sizeof(std::uint32_t);
        if (start < size)
            std::memcpy(target + start, kept.data() + at, std::min(count, size - start));
        at += count;
    }
}

bool operator<(const _SCSI_KEY& a, const _SCSI_KEY& b) {
    return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) < 0;
}

bool operator==(const _SCSI_KEY& a, const _SCSI_KEY& b) {
    return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
}

void MAKE_BMIC_KEY(unsigned long long& key, const unsigned long long& opcode, const unsigned long long& address,
                   const unsigned long long& unit) {
    key = opcode | (address << 8) | ((unit & 0xFFFFFFull) << 40);
}

void MAKE_SCSI_KEY(_SCSI_KEY& key, unsigned char kind, unsigned char* sasAddress, unsigned char* cdb,
                   unsigned char cdbLength) {
    std::memset(key.bytes, 0, sizeof key.bytes);
    key.bytes[0] = kind;
    if (sasAddress != nullptr)
        std::memcpy(key.bytes + 1, sasAddress, 8);
    unsigned int length = cdbLength > 16 ? 16 : cdbLength;
    if (cdb != nullptr && length != 0)
        std::memcpy(key.bytes + 9, cdb, length);
    unsigned char* c = key.bytes + 9;
    switch (cdbLength) {
    case 6:
        c[4] = 0;
        break;
    case 10:
        c[7] = c[8] = 0;
        break;
    case 12:
        std::memset(c + 6, 0, 4);
        break;
    case 16:
        std::memset(c + 10, 0, 4);
        break;
    default:
        break;
    }
}

_CACHE_STATE* CachingStateFor(const std::string& handle) {
    if (!g_commandCacheEnabled)
        return nullptr;
    _CACHE_STATE* state = stateFor(handle);
    return state != nullptr && state->cacheEnabled ? state : nullptr;
}

_MODROOT_CACHE_STATE& ModRootCacheState() {
    static _MODROOT_CACHE_STATE g_modRootCacheState;
    return g_modRootCacheState;
}

bool GetCommandCacheState() {
    return g_commandCacheEnabled;
}

void SetCommandCacheState(bool enable) {
    if (enable != g_commandCacheEnabled)
        cacheStateMap().clear();
    g_commandCacheEnabled = enable;
    if (!enable)
        g_defaultCacheFlag = false;
}

bool GetDefaultCacheFlag() {
    return g_defaultCacheFlag;
}

void SetDefaultCacheFlag(bool flag) {
    g_defaultCacheFlag = flag;
}

void InsertCacheState(const std::string& handle) {
    std::string key = Core::SysMod::getDeviceUniqueKey(handle);
    Common::map<std::string, _CACHE_STATE>& states = cacheStateMap();
    if (states.find(key) != states.end())
        return;
    _CACHE_STATE state;
    state.cacheEnabled = g_defaultCacheFlag;
    states.insert(Common::map<std::string, _CACHE_STATE>::value_type(key, state));
}

bool IsValidDeviceHandle(std::string handle) {
    return stateFor(handle) != nullptr;
}

bool GetCacheStateForDevice(std::string handle) {
    _CACHE_STATE* state = stateFor(handle);
    return state != nullptr && state->cacheEnabled;
}

void SetCacheStateForDevice(std::string handle, bool on) {
    _CACHE_STATE* state = stateFor(handle);
    if (state == nullptr || state->cacheEnabled == on)
        return;
    if (!on)
        EmptyCacheFor(handle);
    state->cacheEnabled = on;
}

bool GetCacheHasContentsForDevice(std::string handle) {
    _CACHE_STATE* state = stateFor(handle);
    return state != nullptr && (!state->bmicReadCache.empty() || !state->scsiReadCache.empty());
}

void ClearCacheContentsForDevice(std::string handle) {
    _CACHE_STATE* state = stateFor(handle);
    if (state != nullptr && state->cacheEnabled)
        EmptyCacheFor(handle);
}

void EmptyCacheFor(const std::string& handle) {
    _CACHE_STATE* state = stateFor(handle);
    if (state == nullptr)
        return;
    state->bmicReadCache.clear();
    state->scsiReadCache.clear();
    state->physicalDevices.clear();
    state->physicalDevicesCached = false;
    state->logicalDevices.handles.clear();
    state->logicalDevices.byIndex.clear();
    state->logicalDevices.cached = false;
    state->storageVolumes.clear();
    state->storageVolumesCached = false;
}

void ClearModRootCache() {
    AdapterListCache& adapters = ModRootCacheState().adapters;
    adapters.filled = false;
    for (Common::list<std::string>& l : adapters.lists)
        l.clear();
}

bool ProcessBMICCommand(const std::string& handle, BMICRequest& request, bool passThrough, bool noCache) {
    _CACHE_STATE* state = CachingStateFor(handle);
    if (state == nullptr)
        return SendBMICCommand(handle, request);
    if (request.transferType != TRANSFER_IN) {
        EmptyCacheFor(handle);
        return SendBMICCommand(handle, request);
    }
    if (passThrough)
        return SendBMICCommand(handle, request);

    unsigned long long key = 0;
    MAKE_BMIC_KEY(key, request.command, request.address, request.deviceIndex);
    Common::map<unsigned long long, _BMIC_READ_CACHE>::iterator found = state->bmicReadCache.find(key);
    if (found != state->bmicReadCache.end()) {
        const _BMIC_READ_CACHE& entry = found->second;
        if (request.bufferSize <= entry.data.length && request.senseSize == entry.sense.length &&
            request.blockCount == entry.transferLengthOverride) {
            answerFromCache(request, entry);
            return true;
        }
    }

    std::uint32_t senseCapacity = request.senseSize;
    if (!SendBMICCommand(handle, request))
        return false;
    if (noCache)
        return true;
    // An answer the command's run retries must reach the controller again:
    // served from here, every retry would get the same answer back.
    if (BmicCommand::isRetryableOutcome(request.scsiStatus, request.senseBuffer, senseCapacity))
        return true;
    _BMIC_READ_CACHE entry;
    entry.data.Store(request.buffer, request.bufferSize);
    entry.sense.Store(request.senseBuffer, senseCapacity);
    entry.transferLengthOverride = request.blockCount;
    entry.scsiStatus = request.scsiStatus;
    entry.commandStatus = request.commandStatus;
    state->bmicReadCache.insert(Common::map<unsigned long long, _BMIC_READ_CACHE>::value_type(key, entry));
    return true;
}

bool ProcessSCSICommand(const std::string& handle, SCSIRequest& request, bool passThrough, bool noCache) {
    _CACHE_STATE* state = CachingStateFor(handle);
    if (state == nullptr)
        return SendSCSICommand(handle, request);
    if (request.transferType != TRANSFER_IN) {
        EmptyCacheFor(handle);
        return SendSCSICommand(handle, request);
    }
    if (passThrough)
        return SendSCSICommand(handle, request);

    unsigned char sasAddress[8] = {0};
    Core::SysMod::getSasAddress(handle, sasAddress);
    _SCSI_KEY key;
    MAKE_SCSI_KEY(key, SCSI_KEY_KIND, sasAddress, request.cdb, request.cdbLength);
    Common::map<_SCSI_KEY, _SCSI_READ_CACHE>::iterator found = state->scsiReadCache.find(key);
    if (found != state->scsiReadCache.end()) {
        const _SCSI_READ_CACHE& entry = found->second;
        if (request.bufferSize <= entry.data.length && request.senseSize == entry.sense.length) {
            answerFromCache(request, entry);
            return true;
        }
    }

    std::uint32_t senseCapacity = request.senseSize;
    if (!SendSCSICommand(handle, request))
        return false;
    if (noCache)
        return true;
    _SCSI_READ_CACHE entry;
    entry.data.Store(request.buffer, request.bufferSize);
    entry.sense.Store(request.senseBuffer, senseCapacity);
    entry.scsiStatus = request.scsiStatus;
    entry.commandStatus = request.commandStatus;
    state->scsiReadCache.insert(Common::map<_SCSI_KEY, _SCSI_READ_CACHE>::value_type(key, entry));
    return true;
}

bool ProcessATACommand(const std::string& handle, ATARequest& request, bool, bool) {
    return SendATACommand(handle, request);
}

bool ProcessCSMICommand(const std::string& handle, CSMIRequest& request) {
    return SendCSMICommand(handle, request);
}

bool ProcessNVMECommand(const std::string& handle, NVMERequest& request) {
    return SendNVMECommand(handle, request);
}

bool ProcessLogicalIOCommand(const std::string& handle, LogicalIORequest& request) {
    return SendLogicalIOCommand(handle, request);
}

bool ProcessSMPCommand(const std::string& handle, SMPRequest& request) {
    return SendSMPCommand(handle, request);
}

bool ProcessRegNewDisk(const std::string& handle) {
    return SendRegNewDiskMessage(handle);
}

