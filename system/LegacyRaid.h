#ifndef VEK_SYSTEM_LEGACYRAID_H
#define VEK_SYSTEM_LEGACYRAID_H

// The legacy RAID (SIS) driver's own requests: firmware information blocks
// and the adapter information that adapter discovery reads into a handle.

#include <cstdint>
#include <string>

#include "system/FileItem.h"

#include "system/InterfaceSysModCommand.h"

namespace Core {
namespace SysMod {

class OpenDeviceNode;

// A firmware information block: 2048 bytes, of which the first 512 are used.
struct _FIB2 {
    std::uint8_t bytes[2048];
};

// The driver's send-FIB request on the node; the reply overwrites the block.
bool SendFIB2(OpenDeviceNode& node, _FIB2* fib, unsigned int& error);

// The driver's raw SCSI request to a bus, target and LUN: the request (56
// bytes without data, one scatter entry more with data) followed by the
// 52-byte reply in one allocation. The scatter entry carries a full address.
#pragma pack(push, 1)
struct _VEX_SRB_SG_ENTRY {
    std::uint64_t address;
    std::uint32_t length;
};
struct _VEX_SRB {
    std::uint32_t function;      // 0: execute SCSI
    std::uint32_t channel;
    std::uint32_t id;
    std::uint32_t lun;
    std::uint32_t timeout;
    std::uint32_t flags;         // 40h data in, 80h data out, C0h both
    std::uint32_t count;         // size of this request
    std::uint32_t retryLimit;
    std::uint32_t cdbSize;
    std::uint8_t cdb[16];
    std::uint32_t sgCount;
    _VEX_SRB_SG_ENTRY sg;        // present only with data
};
struct _VEX_SRB_REPLY {
    std::uint32_t status;
    std::uint32_t srbStatus;
    std::uint32_t scsiStatus;
    std::uint32_t dataTransferLength;
    std::uint32_t senseInfoSize;
    std::uint8_t senseInfo[30];
    std::uint8_t reserved[2];
};
#pragma pack(pop)
static_assert(sizeof(_VEX_SRB_SG_ENTRY) == 12, "scatter entry with a 64-bit address");
static_assert(sizeof(_VEX_SRB) == 68, "raw request");
static_assert(sizeof(_VEX_SRB_REPLY) == 52, "raw request reply");
const unsigned int VEX_SRB_NO_DATA_SIZE = 56;
const unsigned int VEX_SEND_RAW_SRB_IOCTL = 0x4204C;

bool SendVEXSCSIPassthrough(OpenDeviceNode& node, unsigned char bus, unsigned char target, unsigned char lun,
                            unsigned int cdbLength, unsigned char* cdb, unsigned int& transferred, unsigned char* data,
                            unsigned int dataLength, Interface::SysMod::Command::EnTransferType direction,
                            unsigned int& senseReturned, unsigned char* sense, unsigned int senseLength,
                            unsigned char& scsiStatus, unsigned char& srbStatus);

// Finds the adapter's virtual device address (fields 21 and 24, "SCSI:b:t:l")
// and its driver version (field 13). True when the address was found.
bool GetSISAdapterInfo(std::string (&handle)[28]);

// The driver's control node "/dev/qkv<n>" for the first "host*" entry of the
// directory, n counting the driver's hosts before it; the node is made (or
// remade) as a character device of the driver's major number. True when the
// node exists as a character device afterwards.
bool GetQKVNodeName(FMDirectory& hostDirectory, std::string& nodeName);

} // namespace SysMod
} // namespace Core

#endif
