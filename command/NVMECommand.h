#ifndef VEK_COMMAND_NVMECOMMAND_H
#define VEK_COMMAND_NVMECOMMAND_H

// NVMe admin commands. The 64-byte admin command is laid out as: word 0
// opcode, word 1 namespace identifier, words 6-7 data address, word 9 data
// length, words 10-15 command dwords 10 to 15.

#include <cstdint>

#include "command/CommandStatus.h"
#include "command/NVMEDevice.h"
#include "foundation/CopyPtr.h"
#include "system/InterfaceSysModCommand.h"

class NVMECommand : public CommandStatus {
public:
    enum { WORD_OPCODE = 0, WORD_NAMESPACE = 1, WORD_ADDRESS_LOW = 6, WORD_ADDRESS_HIGH = 7, WORD_DATA_LENGTH = 9,
           WORD_CDW10 = 10 };

    NVMECommand();
    ~NVMECommand() override;

    std::int32_t i32LowLevelStatus() const override { return m_request.lowLevelStatus; }
    std::uint16_t wCommandStatus() const override { return m_request.status; }
    std::uint16_t wProtocolStatus() const override { return m_request.status; }
    bool hasStatusDescription() const override { return false; }
    const char* statusDescription() const override { return ""; }

    void SetTimeout(const unsigned int& seconds) { m_timeout = seconds; }
    Interface::SysMod::Command::NVMERequest& Request() { return m_request; }

    bool operator()(NVMEDevice& device);

protected:
    virtual void PostProcessCommand() {}
    virtual bool sendCommand(NVMEDevice& device);

    // Sets the admin command's data address and length and the request's buffer.
    void setData(Interface::SysMod::Command::EnTransferType type, std::uint8_t* buffer, std::uint32_t length);

    Interface::SysMod::Command::NVMERequest m_request;
    std::uint32_t m_timeout;
};

// IDENTIFY into an owned 4096-byte buffer, filled with 55h until the drive answers.
class NVMEIdentifyCommand : public NVMECommand {
public:
    enum { IDENTIFY_SIZE = 4096 };
    struct IdentifyData {
        std::uint8_t bytes[IDENTIFY_SIZE];
    };

    Common::copy_ptr<IdentifyData> m_identify;

protected:
    NVMEIdentifyCommand(std::uint32_t namespaceId, std::uint32_t cns);
    bool sendCommand(NVMEDevice& device) override;
};

class NVMEIdentifyController : public NVMEIdentifyCommand {
public:
    NVMEIdentifyController() : NVMEIdentifyCommand(0, 1) {}
};

// Namespace 1.
class NVMEIdentifyNamespace : public NVMEIdentifyCommand {
public:
    NVMEIdentifyNamespace() : NVMEIdentifyCommand(1, 0) {}
};

#endif
