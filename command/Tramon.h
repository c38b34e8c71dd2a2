#ifndef VEK_COMMAND_TRAMON_H
#define VEK_COMMAND_TRAMON_H

// The request image of a deferred drive update: a 204-byte fixed part
// (header, status block, request block), 40-byte instructions the
// controller runs against the drive, then the firmware bytes. Every field
// is little-endian except inside a CDB.
//
//   Tramon image;
//   image.build(device, firmware, size, 7, false, 32768);
//   send(image.get(), image.size());
//
// `Tramon` itself describes no device; a subclass overrides the accessors
// and may append instructions after the base sequence.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Device.h"

class Tramon {
public:
    static constexpr std::uint32_t kSignature = 0x436C4272;
    static constexpr std::uint32_t kFixedSize = 204;
    static constexpr std::uint32_t kHeaderSize = 48;
    static constexpr std::uint32_t kStatusOffset = 48;
    static constexpr std::uint32_t kStatusSize = 44;
    static constexpr std::uint32_t kRequestOffset = 92;
    static constexpr std::uint32_t kRequestSize = 112;
    static constexpr std::uint32_t kInstructionSize = 40;
    static constexpr std::uint32_t kAnswerSize = 156;   // status and request block, as read back

    class InstructionInterface {
    public:
        InstructionInterface(std::uint8_t tag, std::uint8_t timeout, std::uint16_t flags);
        virtual ~InstructionInterface();
        // The 40-byte form, or null when the instruction is empty.
        virtual const unsigned char* getInstruction() = 0;
        virtual unsigned int getInstructionSize() const = 0;
        virtual void reset();
        // A copy takes every field but the output buffer.
        InstructionInterface(const InstructionInterface& other);
        InstructionInterface& operator=(const InstructionInterface& other);

        void setData(std::uint32_t offset, std::uint32_t length) {
            m_dataOffset = offset;
            m_dataLength = length;
        }
        std::uint32_t dataLength() const { return m_dataLength; }

    protected:
        void repeat(std::uint16_t count, std::uint16_t delay) {
            m_repeatCount = count;
            m_repeatDelay = delay;
        }
        // The common fields into a zeroed output buffer.
        unsigned char* start();

        std::uint8_t m_tag;
        std::uint8_t m_timeout;
        std::uint16_t m_flags;
        std::uint32_t m_dataOffset = 0;
        std::uint32_t m_dataLength = 0;
        std::uint16_t m_repeatCount = 0;
        std::uint16_t m_repeatDelay = 0;

    private:
        virtual void zero() = 0;
        std::vector<unsigned char> m_output;   // allocated on first use, never copied
    };

    class ScsiInstruction : public InstructionInterface {
    public:
        ScsiInstruction(std::uint8_t timeout, std::uint16_t flags, std::uint32_t parameterFlags);
        const unsigned char* getInstruction() override;
        unsigned int getInstructionSize() const override;
        void setCdb(const unsigned char* bytes, unsigned int n);
        void setParameterFlags(std::uint32_t flags) { m_parameterFlags = flags; }

    private:
        void zero() override;
        unsigned char m_cdb[16] = {};
        std::uint8_t m_cdbLength = 0;
        std::uint8_t m_key = 0, m_asc = 0, m_ascq = 0;
        std::uint32_t m_parameterFlags;
    };

    class CtrlInstruction : public InstructionInterface {
    public:
        CtrlInstruction();
        const unsigned char* getInstruction() override;
        unsigned int getInstructionSize() const override;
        void setCmd(std::uint8_t command);
        void addParam(std::uint8_t value);

    private:
        void zero() override;
        void purgeParams();
        std::uint8_t m_commandLength = 0;
        std::uint8_t m_command = 0;
        unsigned char m_params[15] = {};
        std::uint8_t m_paramCount = 0;
    };

    // 3Bh with the mode, the buffer offset and length (24 bits each).
    class WriteBufferInstruction : public ScsiInstruction {
    public:
        WriteBufferInstruction(std::uint8_t mode, std::uint32_t offset, std::uint32_t length);
    };
    class RequestSenseInstruction : public ScsiInstruction {
    public:
        RequestSenseInstruction(std::uint8_t allocation, bool descriptor);
    };
    class TestUnitReadyInstruction : public ScsiInstruction {
    public:
        TestUnitReadyInstruction();
    };
    class StartStopUnitInstruction : public ScsiInstruction {
    public:
        StartStopUnitInstruction();
    };
    class CtrlSleepInstruction : public CtrlInstruction {
    public:
        explicit CtrlSleepInstruction(std::uint16_t milliseconds);
    };
    class CtrlBusDeviceResetInstruction : public CtrlInstruction {
    public:
        CtrlBusDeviceResetInstruction();
    };

    Tramon();
    virtual ~Tramon();
    Tramon(const Tramon&) = delete;
    Tramon& operator=(const Tramon&) = delete;

    // Builds a new image, replacing any earlier one, and answers the header
    // CRC. A chunked mode with a chunk of 0 leaves no image (size 0).
    std::uint32_t build(Common::shared_ptr<Core::Device> device, const unsigned char* data, std::uint32_t size, int mode,
                        bool flag, std::uint32_t chunk);
    const unsigned char* get() const { return m_image.empty() ? nullptr : m_image.data(); }
    std::size_t size() const { return m_image.size(); }
    std::size_t instructionCount() const { return m_instructions.size(); }

    std::string dump() const;
    // A full image (it starts with the signature) or a 156-byte answer; only
    // `length` bytes are read, a block beyond them prints "<TRUNCATED>".
    static std::string dump(const unsigned char* buffer, std::size_t length);
    static std::string dumpBuffer(const unsigned char* buffer, std::size_t length);

    // "ZELTAPI " and the core module's version.
    virtual std::string getComponentName() const;

protected:
    virtual void buildDDFFHeader();
    virtual void buildDDFFStatus();
    virtual void buildDDFFRequest(bool flag);
    virtual bool buildInstructions(const unsigned char* data, std::uint32_t size, int mode, bool flag,
                                   std::uint32_t chunk);
    virtual std::string getDeviceModel() const { return ""; }
    virtual std::string getDeviceFirmwareVersion() const { return ""; }
    virtual std::string getDeviceSerialNumber() const { return ""; }
    virtual std::string getUpdateEngine() const { return ""; }
    virtual std::string getTargetFirmwareVersion() const { return getDeviceFirmwareVersion(); }

    void addInstruction(InstructionInterface* instruction);
    std::string getNonEmptyAttr(const char* name) const;
    const Common::shared_ptr<Core::Device>& device() const { return m_device; }
    static std::size_t copyStr(unsigned char* destination, const std::string& text, std::size_t n);
    static void copyData(unsigned char* destination, const std::string& text, std::size_t width, char pad,
                         bool alignRight);

    void allocate(std::size_t n);
    void clear();
    void reset();

private:
    void setFlashOptions(bool flag);
    void setRequestDateTime();

    Common::shared_ptr<Core::Device> m_device;
    std::vector<std::unique_ptr<InstructionInterface> > m_instructions;
    std::vector<unsigned char> m_image;
    std::uint32_t m_dataCursor = 0;
    std::uint32_t m_dataStart = 0;
};

#endif
