#ifndef VEK_COMMAND_ATACOMMAND_H
#define VEK_COMMAND_ATACOMMAND_H

// Native ATA commands, sent as ATA pass-through, and their result registers.

#include <cstdint>
#include <string>

#include "command/ATADevice.h"
#include "command/CommandStatus.h"
#include "foundation/CopyPtr.h"
#include "system/InterfaceSysModCommand.h"

class ATACommand : public CommandStatus {
public:
    // Positions of the returned registers.
    enum {
        RESULT_ERROR = 0,
        RESULT_COUNT_HIGH = 1,
        RESULT_COUNT_LOW = 2,
        RESULT_LBA_31_24 = 3,
        RESULT_LBA_7_0 = 4,
        RESULT_LBA_39_32 = 5,
        RESULT_LBA_15_8 = 6,
        RESULT_LBA_47_40 = 7,   // the flags byte of fixed-format sense
        RESULT_LBA_23_16 = 8,
        RESULT_DEVICE = 9,
        RESULT_STATUS = 10,
        RESULT_COUNT = 11
    };

    ATACommand();
    ~ATACommand() override;

    std::int32_t i32LowLevelStatus() const override { return m_request.lowLevelStatus; }
    std::uint16_t wCommandStatus() const override { return 0; }
    std::uint16_t wProtocolStatus() const override { return 0; }
    bool hasStatusDescription() const override { return false; }
    const char* statusDescription() const override { return ""; }

    void NoCache(const bool& noCache) { m_noCache = noCache; }
    bool NoCache() const { return m_noCache; }
    void PassThrough(const bool& passThrough) { m_passThrough = passThrough; }
    bool PassThrough() const { return m_passThrough; }
    void SetTimeout(const unsigned int& seconds) { m_timeout = seconds; }
    Interface::SysMod::Command::ATARequest& Request() { return m_request; }

    bool operator()(ATADevice& device);

    // The 11 result registers as two hexadecimal digits each, blank separated.
    std::string ResultRegisters() const;
    const std::uint8_t* resultRegisters() const { return m_result; }

protected:
    virtual void PostProcessCommand() {}
    virtual bool sendCommand(ATADevice& device);

    // Register setters of the request.
    void setCommand(std::uint8_t command, std::uint8_t features, std::uint16_t count, std::uint64_t lba);
    void setTransfer(Interface::SysMod::Command::EnTransferType type, std::uint8_t* buffer, std::uint32_t length);

    std::uint8_t m_result[RESULT_COUNT];
    Interface::SysMod::Command::ATARequest m_request;

private:
    bool m_noCache;
    bool m_passThrough;
    std::uint32_t m_timeout;
};

// IDENTIFY DEVICE into an owned 512-byte buffer; the texts read in order after success.
class ATAIdentify : public ATACommand {
public:
    enum { IDENTIFY_SIZE = 512 };
    struct IdentifyData {
        std::uint8_t bytes[IDENTIFY_SIZE];
    };

    ATAIdentify();
    Common::copy_ptr<IdentifyData> m_identify;

protected:
    bool sendCommand(ATADevice& device) override;
    void PostProcessCommand() override;
};

class ATAReadLogExt : public ATACommand {
public:
    ATAReadLogExt(unsigned char logAddress, unsigned char pageNumber, unsigned char pageCount, unsigned char* buffer,
                  const unsigned short& length);
};

// The sanitize commands report an abort in bit 2 of the error register.
class ATASanitizeCommand : public ATACommand {
public:
    bool isCommandAborted() const { return (m_result[RESULT_ERROR] & 0x04) != 0; }
};

class ATASanitizeOverwrite : public ATASanitizeCommand {
public:
    explicit ATASanitizeOverwrite(bool flag);
};

class ATASanitizeCryptoScramble : public ATASanitizeCommand {
public:
    explicit ATASanitizeCryptoScramble(bool flag);
};

class ATASanitizeBlockErase : public ATASanitizeCommand {
public:
    explicit ATASanitizeBlockErase(bool flag);
};

class ATAClearFailedSanitize : public ATASanitizeCommand {
public:
    ATAClearFailedSanitize();
};

class ATAGetSanitizeStatus : public ATASanitizeCommand {
public:
    ATAGetSanitizeStatus();
    unsigned int GetCount() const;
    // The sanitize progress indication.
    unsigned int GetLBA() const;
    // COUNT UPPER NONZERO of an answer in fixed-format sense.
    bool GetUpperCount() const;
    bool isFixedFormat() const;
};

class ATARequestSense : public ATASanitizeCommand {
public:
    ATARequestSense();
    bool SenseDataAvailable() const { return (m_result[RESULT_STATUS] & 0x01) != 0; }
    void GetKCQ(unsigned short, unsigned short, unsigned short) {}
};

#endif
