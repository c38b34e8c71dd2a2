#ifndef VEK_COMMAND_CONTROLLERCOMMAND_H
#define VEK_COMMAND_CONTROLLERCOMMAND_H

// Controller commands as templates over a trait. A trait names the opcode,
// the payload structure and the payload's byte-order hook:
//
//   struct IdentifyControllerTrait {
//       static constexpr unsigned char Opcode = 0x11;
//       typedef PayloadStructure::_IDENTIFY_CONTROLLER PayloadType;
//       static void ProcessBuffer(PayloadType*, Interface::SysMod::Command::EnTransferType);
//   };
//
//   SenseControllerCommand<IdentifyControllerTrait> identify;
//   if (DeviceCommandReturn::executeCommand(identify, controller, result)) ... identify.payload()->bytes ...
//
// The templates own the payload buffer and fill the request; a read is never
// shorter than the size the device first learned for its opcode.

#include <cstring>
#include <type_traits>

#include "command/BmicCommand.h"
#include "command/payload/Typed.h"
#include "foundation/CopyPtr.h"

namespace ControllerCommandDetail {
// Encryption commands carry keys and passwords.
const unsigned char ENCRYPTION_OPCODE = 0x1E;

inline void wipe(unsigned char* bytes, unsigned int size) {
    volatile unsigned char* p = bytes;
    for (unsigned int i = 0; i < size; ++i)
        p[i] = 0;
}

template <class Payload>
void wipe(Common::copy_ptr<Payload>& payload) {
    if (payload.get() != nullptr)
        wipe(payload.bytes(), payload.getSize());
}

// A trait declaring `static constexpr bool SelfSizing = true` reads a
// payload that states its own total length (dwTotalStructureLength).
template <class Trait, class = void>
struct SelfSizing : std::false_type {};
template <class Trait>
struct SelfSizing<Trait, std::void_t<decltype(Trait::SelfSizing)> > : std::integral_constant<bool, Trait::SelfSizing> {};

// The length a self-sizing payload states; 0 when it states none or more
// than the 16-bit length of a controller transfer block (cut to that field,
// the block would ask for another amount than the buffer holds).
template <class Payload>
unsigned int statedLength(const Common::copy_ptr<Payload>& payload) {
    typedef typename Payload::layout L;
    const unsigned long long length =
        ::Payload::Typed<L>(static_cast<const void*>(payload.bytes()), payload.getSize()).value(L::dwTotalStructureLength);
    return length > 0xFFFFu ? 0u : static_cast<unsigned int>(length);
}

// A payload of size bytes, zero-filled.
template <class Payload>
Common::copy_ptr<Payload> sized(unsigned int size) {
    return Common::copy_ptr<Payload>::Raw(size);
}
} // namespace ControllerCommandDetail

// The trait read self-sizing: its payload states its own total length.
template <class Trait>
struct SelfSized : Trait {
    static constexpr bool SelfSizing = true;
};

// Shared by the controller and logical-drive families: the owned payload.
template <class Trait>
class PayloadCommand : public BmicCommand {
public:
    typedef typename Trait::PayloadType Payload;

    Common::copy_ptr<Payload>& payload() { return m_payload; }
    const Common::copy_ptr<Payload>& payload() const { return m_payload; }
    unsigned int payloadSize() const { return m_payload.getSize(); }

    void SetTransferCount(unsigned int count) { m_transferCount = count; }
    unsigned int TransferCount() const { return m_transferCount; }
    Interface::SysMod::Command::EnTransferType TransferType() const { return m_transferType; }

protected:
    explicit PayloadCommand(Interface::SysMod::Command::EnTransferType type)
        : m_transferCount(0), m_payload(), m_transferType(type) {}
    PayloadCommand(Interface::SysMod::Command::EnTransferType type, const Payload& payload)
        : m_transferCount(0), m_payload(), m_transferType(type) {
        std::memcpy(m_payload.bytes(), &payload, sizeof(Payload));
    }
    PayloadCommand(const PayloadCommand& other) = default;
    PayloadCommand& operator=(const PayloadCommand& other) {
        if (this != &other) {
            wipeIfSecret();
            BmicCommand::operator=(other);
            m_transferCount = other.m_transferCount;
            m_payload = other.m_payload;
            m_transferType = other.m_transferType;
        }
        return *this;
    }
    ~PayloadCommand() override { wipeIfSecret(); }

public:
    static bool isSecret() { return Trait::Opcode == ControllerCommandDetail::ENCRYPTION_OPCODE; }
    void wipeIfSecret() {
        if (isSecret())
            ControllerCommandDetail::wipe(m_payload);
    }

protected:

    // Steps shared by both families after the opcode, address and unit are set.
    bool sendWithPayload(BMICDevice& device) {
        using namespace Interface::SysMod::Command;
        m_request.command = Trait::Opcode;
        m_request.buffer = nullptr;
        m_request.bufferSize = 0;
        m_request.transferType = m_transferType;
        bool probe = false;
        if (m_transferType != TRANSFER_NONE) {
            if (m_transferType == TRANSFER_IN) {
                unsigned int size = device.readSizeFromCacheFor(sizeKey());
                probe = size == 0 && ControllerCommandDetail::SelfSizing<Trait>::value;
                if (size == 0)
                    size = device.WriteSizeToCacheFor(sizeKey(), sizeof(Payload));
                growTo(size);
            }
            attachBuffer();
        }
        m_request.blockCount = m_transferCount;
        const bool sent = device.sendBMICCommand(*this);
        if (!probe || !sent)
            return sent;
        // The first read of a self-sizing payload learns its length, and is
        // sent again when the whole payload did not fit.
        const unsigned int stated = statedLengthOf();
        if (stated == 0)
            return sent;
        device.WriteSizeToCacheFor(sizeKey(), stated);
        if (stated <= m_payload.getSize())
            return sent;
        growTo(stated);
        attachBuffer();
        return device.sendBMICCommand(*this);
    }

    void attachBuffer() {
        m_request.buffer = m_payload.bytes();
        m_request.bufferSize = m_payload.getSize();
    }
    template <class T = Trait>
    typename std::enable_if<ControllerCommandDetail::SelfSizing<T>::value, unsigned int>::type statedLengthOf() const {
        return ControllerCommandDetail::statedLength(m_payload);
    }
    template <class T = Trait>
    typename std::enable_if<!ControllerCommandDetail::SelfSizing<T>::value, unsigned int>::type statedLengthOf() const {
        return 0;
    }

    void processBuffer(Interface::SysMod::Command::EnTransferType type) { Trait::ProcessBuffer(m_payload.get(), type); }

    // The size-cache entry: the opcode alone, whatever the unit or block.
    static unsigned char sizeKey() { return Trait::Opcode; }
    // A larger transfer replaces the buffer; it never shrinks.
    void growTo(unsigned int size) {
        if (size > m_payload.getSize()) {
            wipeIfSecret();
            m_payload = ControllerCommandDetail::sized<Payload>(size);
        }
    }

    unsigned int m_transferCount;
    Common::copy_ptr<Payload> m_payload;
    Interface::SysMod::Command::EnTransferType m_transferType;
};

template <class Trait>
class ControllerCommand : public PayloadCommand<Trait> {
public:
    typedef typename PayloadCommand<Trait>::Payload Payload;

    void SetAddress(unsigned int address) { m_address = address; }
    unsigned int Address() const { return m_address; }
    void SetExtensionByte(unsigned char extension) { m_extension = extension; }
    unsigned char ExtensionByte() const { return m_extension; }

protected:
    explicit ControllerCommand(Interface::SysMod::Command::EnTransferType type)
        : PayloadCommand<Trait>(type), m_address(0), m_extension(0) {}
    ControllerCommand(Interface::SysMod::Command::EnTransferType type, const Payload& payload)
        : PayloadCommand<Trait>(type, payload), m_address(0), m_extension(0) {}

    bool sendCommand(BMICDevice& device) override {
        // The unit's low byte stays as the caller set it through Request().
        this->m_request.deviceIndex =
            static_cast<unsigned short>((this->m_request.deviceIndex & 0x00FF) | (m_extension << 8));
        this->m_request.address = m_address;
        return this->sendWithPayload(device);
    }

    unsigned int m_address;
    unsigned char m_extension;
};

template <class Trait>
class SenseControllerCommand : public ControllerCommand<Trait> {
public:
    typedef typename ControllerCommand<Trait>::Payload Payload;
    SenseControllerCommand() : ControllerCommand<Trait>(Interface::SysMod::Command::TRANSFER_IN) {}
    explicit SenseControllerCommand(const Payload& payload)
        : ControllerCommand<Trait>(Interface::SysMod::Command::TRANSFER_IN, payload) {}

protected:
    void PostProcessCommand() override { this->processBuffer(Interface::SysMod::Command::TRANSFER_IN); }
};

template <class Trait>
class SetControllerCommand : public ControllerCommand<Trait> {
public:
    typedef typename ControllerCommand<Trait>::Payload Payload;
    SetControllerCommand() : ControllerCommand<Trait>(Interface::SysMod::Command::TRANSFER_OUT) {}
    explicit SetControllerCommand(const Payload& payload)
        : ControllerCommand<Trait>(Interface::SysMod::Command::TRANSFER_OUT, payload) {}

protected:
    void PreProcessCommand() override { this->processBuffer(Interface::SysMod::Command::TRANSFER_OUT); }
};

template <class Trait>
class NoTransferControllerCommand : public ControllerCommand<Trait> {
public:
    NoTransferControllerCommand() : ControllerCommand<Trait>(Interface::SysMod::Command::TRANSFER_NONE) {}
};

// A sense or set controller command for one physical drive: the drive
// number's low byte in the address's most significant byte, its high byte in
// the extension byte.
template <class Base>
class PhysicalDriveCommandOf : public Base {
public:
    typedef typename Base::Payload Payload;
    explicit PhysicalDriveCommandOf(unsigned short driveNumber) : m_driveNumber(driveNumber) { place(); }
    PhysicalDriveCommandOf(unsigned short driveNumber, const Payload& payload)
        : Base(payload), m_driveNumber(driveNumber) {
        place();
    }
    unsigned short DriveNumber() const { return m_driveNumber; }

private:
    void place() {
        this->SetAddress(static_cast<unsigned int>(m_driveNumber & 0xFF) << 24);
        this->SetExtensionByte(static_cast<unsigned char>(m_driveNumber >> 8));
    }

    unsigned short m_driveNumber;
};

template <class Trait, bool Identify>
class SensePhysicalDriveCommand : public PhysicalDriveCommandOf<SenseControllerCommand<Trait> > {
public:
    using PhysicalDriveCommandOf<SenseControllerCommand<Trait> >::PhysicalDriveCommandOf;
};

template <class Trait, bool Flag>
class SetPhysicalDriveCommand : public PhysicalDriveCommandOf<SetControllerCommand<Trait> > {
public:
    using PhysicalDriveCommandOf<SetControllerCommand<Trait> >::PhysicalDriveCommandOf;
};

// A sense command whose address is the fixed sub-command N.
template <class Command, class Trait, unsigned int N>
class SubCommandSense : public Command {
public:
    typedef typename Command::Payload Payload;
    SubCommandSense() {}
    explicit SubCommandSense(const Payload& payload) : Command(payload) {}

protected:
    bool sendCommand(BMICDevice& device) override {
        this->SetAddress(N);
        return ControllerCommand<Trait>::sendCommand(device);
    }
};

template <class Command, class Trait, unsigned int N>
class SenseEncryptionClass : public SubCommandSense<Command, Trait, N> {
public:
    using SubCommandSense<Command, Trait, N>::SubCommandSense;
};

template <class Command, class Trait, unsigned int N>
class SenseOFAClass : public SubCommandSense<Command, Trait, N> {
public:
    using SubCommandSense<Command, Trait, N>::SubCommandSense;
};

template <class Command, class Trait, unsigned int N>
class SenseBPDiscoveryProtocolClass : public SubCommandSense<Command, Trait, N> {
public:
    using SubCommandSense<Command, Trait, N>::SubCommandSense;
};

// Commands addressed to one logical drive: the whole unit field is its number.
template <class Trait>
class LogicalDriveCommand : public PayloadCommand<Trait> {
public:
    typedef typename PayloadCommand<Trait>::Payload Payload;
    unsigned short LogicalDriveNumber() const { return m_logicalDrive; }

protected:
    LogicalDriveCommand(Interface::SysMod::Command::EnTransferType type, unsigned short logicalDrive)
        : PayloadCommand<Trait>(type), m_logicalDrive(logicalDrive) {}
    LogicalDriveCommand(Interface::SysMod::Command::EnTransferType type, unsigned short logicalDrive,
                        const Payload& payload)
        : PayloadCommand<Trait>(type, payload), m_logicalDrive(logicalDrive) {}

    bool sendCommand(BMICDevice& device) override {
        this->m_request.deviceIndex = m_logicalDrive;
        this->m_request.address = 0;
        return this->sendWithPayload(device);
    }

    unsigned short m_logicalDrive;
};

template <class Trait>
class SenseLogicalDriveCommand : public LogicalDriveCommand<Trait> {
public:
    typedef typename LogicalDriveCommand<Trait>::Payload Payload;
    explicit SenseLogicalDriveCommand(unsigned short logicalDrive)
        : LogicalDriveCommand<Trait>(Interface::SysMod::Command::TRANSFER_IN, logicalDrive) {}
    SenseLogicalDriveCommand(unsigned short logicalDrive, const Payload& payload)
        : LogicalDriveCommand<Trait>(Interface::SysMod::Command::TRANSFER_IN, logicalDrive, payload) {}

protected:
    void PostProcessCommand() override { this->processBuffer(Interface::SysMod::Command::TRANSFER_IN); }
};

template <class Trait>
class SetLogicalDriveCommand : public LogicalDriveCommand<Trait> {
public:
    typedef typename LogicalDriveCommand<Trait>::Payload Payload;
    explicit SetLogicalDriveCommand(unsigned short logicalDrive)
        : LogicalDriveCommand<Trait>(Interface::SysMod::Command::TRANSFER_OUT, logicalDrive) {}
    SetLogicalDriveCommand(unsigned short logicalDrive, const Payload& payload)
        : LogicalDriveCommand<Trait>(Interface::SysMod::Command::TRANSFER_OUT, logicalDrive, payload) {}

protected:
    void PreProcessCommand() override { this->processBuffer(Interface::SysMod::Command::TRANSFER_OUT); }
};

template <class Trait>
class NoTransferLogicalDriveCommand : public LogicalDriveCommand<Trait> {
public:
    explicit NoTransferLogicalDriveCommand(unsigned short logicalDrive)
        : LogicalDriveCommand<Trait>(Interface::SysMod::Command::TRANSFER_NONE, logicalDrive) {}
};

#endif
