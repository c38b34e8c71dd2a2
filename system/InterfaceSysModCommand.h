#ifndef VEK_SYSTEM_INTERFACESYSMODCOMMAND_H
#define VEK_SYSTEM_INTERFACESYSMODCOMMAND_H

// Where every command of every kind enters the system layer. The caller
// clears a request record, fills its in fields and calls the entry point of
// its kind with the device's handle; status, sense data, lengths and
// returned registers come back in the record.

#include <cstdint>
#include <string>

#include "system/SysModUtils.h"

namespace Interface {
namespace SysMod {
namespace Command {

enum EnTransferType : std::int32_t {
    TRANSFER_IN = 0,
    TRANSFER_OUT = 2,
    TRANSFER_INOUT = 4,
    TRANSFER_NONE = 5,
};

// A controller command, carried in a 10-byte controller read or write frame.
struct BMICRequest {
    EnTransferType transferType;   // 0 read frame, anything else the write frame
    std::uint32_t timeout;         // seconds
    std::uint8_t command;          // controller opcode
    std::uint32_t address;         // command parameter, sent big-endian
    std::uint16_t deviceIndex;     // drive or unit addressed
    std::uint8_t* buffer;
    std::uint32_t bufferSize;      // in/out
    std::int32_t lowLevelStatus;   // out: errno or driver status
    std::uint16_t commandStatus;   // out: controller status (CISS protocol only)
    std::uint8_t scsiStatus;       // out
    std::uint8_t* senseBuffer;
    std::uint32_t senseSize;       // in/out
    std::uint32_t blockCount;      // when not 0, the frame's transfer length
};

struct SCSIRequest {
    EnTransferType transferType;
    std::uint32_t timeout;
    std::uint8_t* cdb;
    std::uint8_t cdbLength;
    std::uint8_t* buffer;
    std::uint32_t bufferSize;      // in/out
    std::int32_t lowLevelStatus;   // out
    std::uint16_t commandStatus;   // out: set to 0
    std::uint8_t scsiStatus;       // out
    std::uint8_t* senseBuffer;
    std::uint32_t senseSize;       // in/out
};

// A SAS management protocol request to an expander.
struct SMPRequest {
    std::uint8_t phyIdentifier;
    std::uint8_t portIdentifier;
    std::uint8_t sasAddress[8];
    std::uint8_t frameType;        // in/out
    std::uint8_t function;         // in/out
    std::uint8_t requestByte2;
    std::uint8_t requestByte3;
    std::uint8_t* requestBuffer;   // bytes after the 4-byte header
    std::uint32_t requestSize;
    std::uint8_t functionResult;   // out
    std::uint8_t responseByte3;    // out
    std::uint8_t* responseBuffer;  // bytes after the header
    std::uint32_t responseSize;
    std::int32_t nodeError;        // out: the node's open error
};

// Register block: features, count, LBA low, LBA mid, LBA high, device, command, reserved.
struct ATARequest {
    EnTransferType transferType;
    std::uint32_t timeout;
    std::uint8_t previousRegisters[8];
    std::uint8_t currentRegisters[8];
    // out: error, count (15:8), count (7:0), LBA (31:24), LBA (7:0),
    // LBA (39:32), LBA (15:8), LBA (47:40), LBA (23:16), device, status
    std::uint8_t returnedRegisters[11];
    std::uint8_t senseResponseCode; // out
    std::uint8_t* buffer;
    std::uint32_t bufferSize;      // in/out
    std::int32_t lowLevelStatus;   // out
    std::uint16_t commandStatus;   // left as the caller set it
    std::uint8_t scsiStatus;       // out
    std::uint8_t* senseBuffer;     // may be null
    std::uint32_t senseSize;
};

// Pause (true) or resume (false) an adapter's background activity towards a device.
struct CSMIRequest {
    bool pause;
};

// An NVMe admin command.
struct NVMERequest {
    EnTransferType transferType;
    std::uint32_t timeout;
    std::uint32_t command[16];     // the 64-byte submission entry
    std::uint32_t reserved;
    std::uint8_t* buffer;
    std::uint32_t bufferSize;
    std::int32_t lowLevelStatus;   // out
    std::uint16_t status;          // out: completion status
};

// A block read (0) or write (2) on a logical drive.
struct LogicalIORequest {
    EnTransferType transferType;
    std::uint64_t lba;
    std::uint8_t* buffer;
    std::uint32_t bufferSize;      // in/out
    std::uint16_t blockSize;       // 0 means 512
    std::int32_t lowLevelStatus;   // out
};

struct ControllerResetRequest {
    std::uint8_t argument;
};

// Entry points: true when the transport reports the command done.
bool SendBMICCommand(const std::string& handle, BMICRequest& request);
bool SendSCSICommand(const std::string& handle, SCSIRequest& request);
bool SendSMPCommand(const std::string& handle, SMPRequest& request);
bool SendLogicalIOCommand(const std::string& handle, LogicalIORequest& request);
bool SendNVMECommand(const std::string& handle, NVMERequest& request);
bool SendATACommand(const std::string& handle, ATARequest& request);
bool SendCSMICommand(const std::string& handle, CSMIRequest& request);
bool SendRegNewDiskMessage(const std::string& handle);
bool SendControllerResetCommand(const std::string& handle, ControllerResetRequest& request);
// True for expanders of the protocols that carry SMP requests.
bool CanSendSMPCommand(const std::string& handle);

} // namespace Command
} // namespace SysMod
} // namespace Interface

namespace Core {
namespace SysMod {

// Framings: node, property table and request in, the transport's verdict out.
bool SendBMICCommandEx(OpenDeviceNode& node, const PropertyTable& table, Interface::SysMod::Command::BMICRequest& request);
bool SendSCSICommandEx(OpenDeviceNode& node, const PropertyTable& table, Interface::SysMod::Command::SCSIRequest& request);
bool SendSMPCommandEx(OpenDeviceNode& node, const PropertyTable& table, Interface::SysMod::Command::SMPRequest& request);
bool SendLogicalIOCommandEx(OpenDeviceNode& node, const PropertyTable& table,
                            Interface::SysMod::Command::LogicalIORequest& request);
bool SendNVMECommandEx(OpenDeviceNode& node, const PropertyTable& table, Interface::SysMod::Command::NVMERequest& request);
bool SendATACommandEx(OpenDeviceNode& node, const PropertyTable& table, Interface::SysMod::Command::ATARequest& request);
bool SendCSMICommandEx(OpenDeviceNode& node, const PropertyTable& table, Interface::SysMod::Command::CSMIRequest& request);

// The 10-byte controller frame of a controller command.
void BuildBMICFrame(const Interface::SysMod::Command::BMICRequest& request, std::uint8_t (&frame)[10]);

// Controller reset request of the SIS family's driver.
const unsigned int CONTROLLER_RESET_IOCTL = 0x42170u;

} // namespace SysMod
} // namespace Core

#endif
