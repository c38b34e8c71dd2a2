#include "system/LegacyRaid.h"

#include <cstdlib>
#include <cstring>
#include <vector>
#include <sys/sysmacros.h>
#include <cstdio>

#include "foundation/Conversion.h"
#include "system/FileItem.h"
#include "system/IoctlHandler.h"
#include "system/SysModLog.h"
#include "system/SysModUtils.h"
#include "system/LittleEndian.h"

namespace Core {
namespace SysMod {

namespace {

const int kLog = 8;
const unsigned int kSendFib = 0x42008;
const unsigned int kRevision = 0x420EC;


void prepareFib(_FIB2& fib, std::uint16_t command) {
    std::memset(fib.bytes, 0, 512);
    fib.bytes[0] = 1;                      // transfer state
    fib.bytes[4] = static_cast<std::uint8_t>(command & 0xFF);
    fib.bytes[5] = static_cast<std::uint8_t>(command >> 8);
    fib.bytes[6] = 4;                      // structure type
    fib.bytes[8] = 4;                      // size of the command data
    fib.bytes[10] = 0x00;                  // sender size 512
    fib.bytes[11] = 0x02;
}

bool beginsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The adapter's virtual enclosure device among the host's SCSI devices. Only
// devices below the adapter's own SCSI host (field 3, "host<n>") qualify.
bool findVirtualSEP(const std::string& hostName, std::string& address) {
    if (hostName.empty())
        return false;
    const std::string below = "/" + hostName + "/";
    FMDirectory devices("/sys/class/scsi_device");
    if (!devices.isDirectory())
        return false;
    Common::list<FMItem> entries;
    devices.GetChildren(entries);
    for (Common::list<FMItem>::iterator e = entries.begin(); e != entries.end(); ++e) {
        std::string base = e->baseName();
        std::size_t first = base.find(':');
        if (first == std::string::npos)
            continue;
        std::string canonical = e->canonicalName();
        if (canonical.empty())
            continue;
        FMRegularFile type(canonical + "/device/type");
        std::string typePath = type.canonicalName();
        if (!type.isRegularFile() || typePath.find(below) == std::string::npos || !beginsWith(type.ReadLine(), "13"))
            continue;
        FMRegularFile model(canonical + "/device" + "/model");
        if (!beginsWith(model.ReadLine(), "Korel Adapter"))
            continue;
        std::size_t second = base.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        int channel = Conversion::toNumber<int>(base.substr(first + 1, second - first - 1));
        int bus = channel > 0 ? channel - 1 : 0;
        address = "SCSI:" + std::to_string(bus) + base.substr(second);
        return true;
    }
    return false;
}

} // namespace

bool SendVEXSCSIPassthrough(OpenDeviceNode& node, unsigned char bus, unsigned char target, unsigned char lun,
                            unsigned int cdbLength, unsigned char* cdb, unsigned int& transferred, unsigned char* data,
                            unsigned int dataLength, Interface::SysMod::Command::EnTransferType direction,
                            unsigned int& senseReturned, unsigned char* sense, unsigned int senseLength,
                            unsigned char& scsiStatus, unsigned char& srbStatus) {
    const bool noData = static_cast<int>(direction) == 5;
    const unsigned int requestSize = noData ? VEX_SRB_NO_DATA_SIZE : static_cast<unsigned int>(sizeof(_VEX_SRB));
    if (cdbLength > 16 || cdb == nullptr)
        return false;
    if (!noData && (data == nullptr || dataLength == 0))
        return false;
    std::uint8_t* block = static_cast<std::uint8_t*>(std::calloc(1, sizeof(_VEX_SRB) + sizeof(_VEX_SRB_REPLY)));
    if (block == nullptr)
        return false;
    _VEX_SRB* srb = reinterpret_cast<_VEX_SRB*>(block);
    _VEX_SRB_REPLY* reply = reinterpret_cast<_VEX_SRB_REPLY*>(block + requestSize);
    srb->function = 0;
    srb->channel = bus;
    srb->id = target;
    srb->lun = lun;
    srb->count = requestSize;
    srb->cdbSize = cdbLength;
    std::memcpy(srb->cdb, cdb, cdbLength);
    if (!noData) {
        switch (static_cast<int>(direction)) {
        case 0: srb->flags = 0x40; break;
        case 2: srb->flags = 0x80; break;
        case 4: srb->flags = 0xC0; break;
        default: break;
        }
        srb->sgCount = 1;
        srb->sg.address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(data));
        srb->sg.length = dataLength;
    }
    unsigned int error = 0;
    bool ok = SendIOCTL(node.descriptor(), static_cast<int>(VEX_SEND_RAW_SRB_IOCTL), block, error, 10);
    if (ok) {
        DebugLog(32, "SRB Reply Status: %d\n", static_cast<int>(reply->status));
        transferred = reply->dataTransferLength < dataLength ? reply->dataTransferLength : dataLength;
        scsiStatus = static_cast<unsigned char>(reply->scsiStatus);
        srbStatus = static_cast<unsigned char>(reply->srbStatus);
        DebugLog(32, "SCSI Status: %d, SRB Status: %d\n", scsiStatus, srbStatus);
        if (sense != nullptr && senseLength != 0) {
            unsigned int n = reply->senseInfoSize < senseLength ? reply->senseInfoSize : senseLength;
            if (n > sizeof reply->senseInfo)
                n = sizeof reply->senseInfo;
            std::memcpy(sense, reply->senseInfo, n);
            senseReturned = n;
        }
    } else if (error == 25) {
        DebugLog(32, "ioctl FSACTL_SEND_RAW_SRB not implemented by driver");
    } else {
        DebugLog(32, "Failed ioctl:FSACTL_SEND_RAW_SRB, errno=%d:%s\n", static_cast<int>(error),
                 error != 0 ? std::strerror(static_cast<int>(error)) : "");
    }
    std::free(block);
    return ok;
}

bool SendFIB2(OpenDeviceNode& node, _FIB2* fib, unsigned int& error) {
    return SendIOCTL(node.descriptor(), static_cast<int>(kSendFib), fib, error, 10);
}

bool GetSISAdapterInfo(std::string (&handle)[28]) {
    OpenDeviceNode node(handle, false);
    if (!node.isOpen()) {
        Core::SysMod::DebugLog(kLog, "Could not open device node");
        return false;
    }
    _FIB2* fib = static_cast<_FIB2*>(std::calloc(1, sizeof(_FIB2)));
    if (fib == nullptr)
        return false;
    bool found = false;
    bool ok = true;
    unsigned int error = 0;
    prepareFib(*fib, 703);
    if (!SendFIB2(node, fib, error)) {
        Core::SysMod::DebugLog(kLog, "SendFIB Failed");
        ok = false;
    } else if ((fib->bytes[114] & 1) != 0) {
        prepareFib(*fib, 706);
        if (!SendFIB2(node, fib, error)) {
            Core::SysMod::DebugLog(kLog, "Error in supplemental adapter info FIB");
            ok = false;
        } else {
            unsigned bus = GetLE16(fib->bytes + 232), target = GetLE16(fib->bytes + 234), lun = GetLE16(fib->bytes + 236);
            std::string address = "SCSI:" + Conversion::toString<unsigned short>(static_cast<unsigned short>(bus)) +
                                  ":" + Conversion::toString<unsigned short>(static_cast<unsigned short>(target)) +
                                  ":" + Conversion::toString<unsigned short>(static_cast<unsigned short>(lun));
            handle[21] = address;
            handle[24] = address;
            Core::SysMod::DebugLog(kLog, "Found SIS adapter at BTL:%d:%d:%d", bus, target, lun);
            found = bus != 0 || target != 0 || lun != 0;
        }
    } else {
        Core::SysMod::DebugLog(kLog, "Supplemental adapter info flag not found");
        std::string address;
        if (findVirtualSEP(handle[3], address)) {
            handle[21] = address;
            handle[24] = address;
            Core::SysMod::DebugLog(kLog, "Found virtual SEP with Address: %s", address.c_str());
            found = true;
        }
    }
    if (ok && found) {
        std::uint8_t revision[12] = {};
        if (SendIOCTL(node.descriptor(), static_cast<int>(kRevision), revision, error, 10)) {
            std::uint32_t build = 0;
            std::memcpy(&build, revision + 8, 4);
            handle[13] = std::to_string(revision[7]) + "." + std::to_string(revision[6]) + "." +
                         std::to_string(revision[4]) + "." + std::to_string(build);
        } else {
            Core::SysMod::DebugLog(kLog, "Error calling Rev. Check IOCTL");
        }
    }
    std::free(fib);
    return ok && found;
}

bool GetQKVNodeName(FMDirectory& hostDirectory, std::string& nodeName) {
    const std::string first = hostDirectory.FindFirstChild("host*", false);
    if (first.empty()) {
        DebugLog(kLog, "GetQKVNodeName SCSI hostXX file not found under base dir: %s", hostDirectory.path().c_str());
        return false;
    }
    const std::string base = FMItem::baseName(first);
    const int hostNumber = Conversion::toNumber<int>(base.size() > 4 ? base.substr(4) : std::string());
    int index = 0;
    for (int h = 0; h < hostNumber; ++h) {
        FMRegularFile procName("/sys/class/scsi_host/host" + std::to_string(h) + "/proc_name");
        if (Common::Trim(procName.ReadLine()) == "qkvraid") ++index;
    }
    nodeName = "/dev/qkv" + std::to_string(index);

    // The driver's major number, from the first line of /proc/devices that
    // names it; lines are read in pieces of at most 79 characters.
    std::vector<std::string> lines;
    bool found = false;
    int major = 0;
    if (Host::host().ReadLines("/proc/devices", lines)) {
        std::vector<std::string> pieces;
        for (const std::string& line : lines)
            for (std::size_t at = 0; at == 0 || at < line.size(); at += 79) pieces.push_back(line.substr(at, 79));
        for (const std::string& piece : pieces)
            if (piece.find("qkv") != std::string::npos) {
                found = std::sscanf(piece.c_str(), "%d", &major) == 1;
                break;
            }
    }
    if (!found) {
        DebugLog(kLog, "GetQKVNodeName device major number not found for qkv driver");
        return false;
    }

    const unsigned wanted = makedev(static_cast<unsigned>(major), static_cast<unsigned>(index));
    Host::FileStatus st;
    bool exists = Host::host().LStat(nodeName, st) == 0;
    bool created = false;
    bool ok = false;
    if (!exists || st.kind != Host::FileKind::CharDevice) {
        created = true;
        ok = Host::host().MakeCharDevice(nodeName, static_cast<unsigned>(major), static_cast<unsigned>(index)) == 0;
    } else if (st.rdevice != wanted) {
        created = true;
        ok = Host::host().Unlink(nodeName) == 0 &&
             Host::host().MakeCharDevice(nodeName, static_cast<unsigned>(major), static_cast<unsigned>(index)) == 0;
    }
    ok = Host::host().LStat(nodeName, st) == 0 && st.kind == Host::FileKind::CharDevice;
    if (created)
        DebugLog(kLog, "GetQKVNodeName Created Node:%s, Major/Minor:%d/%d, Result: %s", nodeName.c_str(), major,
                 index, ok ? "succeeded" : "failed");
    if (!ok)
        DebugLog(kLog, "GetQKVNodeName Bad Node:%s, Major/Minor:%d/%d, cannot be used", nodeName.c_str(), major,
                 index);
    return ok;
}

} // namespace SysMod
} // namespace Core
