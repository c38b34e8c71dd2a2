#include <cstring>

#include "command/Tramon.h"
#include "command/payload/Typed.h"

namespace {

typedef Payload::Layout::_DDFF_SCSI_INST SI;
typedef Payload::Layout::_DDFF_CTRL_INST CI;

const std::uint8_t kScsiTag = 'S';
const std::uint8_t kCtrlTag = 'C';
const std::uint8_t kTimeout = 60;
const std::uint32_t kParameterFlags = 4;

// The fields both kinds place alike.
template <class L>
void putCommon(Payload::Typed<L>& out, std::uint8_t tag, std::uint8_t timeout, std::uint16_t flags,
               std::uint32_t offset, std::uint32_t length, std::uint16_t count, std::uint16_t delay) {
    out.set(L::bTag, tag);
    out.set(L::bTimeout, timeout);
    out.set(L::wFlags, flags);
    out.set(L::dwDataOffset, offset);
    out.set(L::dwDataLength, length);
    out.set(L::wRepeatCount, count);
    out.set(L::wRepeatDelay, delay);
}

} // namespace

// --- the common part --------------------------------------------------------

Tramon::InstructionInterface::InstructionInterface(std::uint8_t tag, std::uint8_t timeout, std::uint16_t flags)
    : m_tag(tag), m_timeout(timeout), m_flags(flags) {}

Tramon::InstructionInterface::~InstructionInterface() {}

Tramon::InstructionInterface::InstructionInterface(const InstructionInterface& other)
    : m_tag(other.m_tag), m_timeout(other.m_timeout), m_flags(other.m_flags), m_dataOffset(other.m_dataOffset),
      m_dataLength(other.m_dataLength), m_repeatCount(other.m_repeatCount), m_repeatDelay(other.m_repeatDelay) {}

Tramon::InstructionInterface& Tramon::InstructionInterface::operator=(const InstructionInterface& other) {
    m_tag = other.m_tag;
    m_timeout = other.m_timeout;
    m_flags = other.m_flags;
    m_dataOffset = other.m_dataOffset;
    m_dataLength = other.m_dataLength;
    m_repeatCount = other.m_repeatCount;
    m_repeatDelay = other.m_repeatDelay;
    return *this;
}

void Tramon::InstructionInterface::reset() {
    m_timeout = 0;
    m_flags = 0;
    m_dataOffset = 0;
    m_dataLength = 0;
    m_repeatCount = 0;
    m_repeatDelay = 0;
    zero();
    std::fill(m_output.begin(), m_output.end(), 0);
}

unsigned char* Tramon::InstructionInterface::start() {
    m_output.assign(kInstructionSize, 0);
    return m_output.data();
}

// --- SCSI instructions ------------------------------------------------------

Tramon::ScsiInstruction::ScsiInstruction(std::uint8_t timeout, std::uint16_t flags, std::uint32_t parameterFlags)
    : InstructionInterface(kScsiTag, timeout, flags), m_parameterFlags(parameterFlags) {}

void Tramon::ScsiInstruction::zero() {
    std::memset(m_cdb, 0, sizeof m_cdb);
    m_cdbLength = 0;
    m_key = m_asc = m_ascq = 0;
    m_parameterFlags = 0;
}

void Tramon::ScsiInstruction::setCdb(const unsigned char* bytes, unsigned int n) {
    if (n > sizeof m_cdb)
        n = sizeof m_cdb;
    std::memset(m_cdb, 0, sizeof m_cdb);
    if (bytes != nullptr)
        std::memcpy(m_cdb, bytes, n);
    m_cdbLength = static_cast<std::uint8_t>(n);
}

unsigned int Tramon::ScsiInstruction::getInstructionSize() const { return m_cdbLength == 0 ? 0 : kInstructionSize; }

const unsigned char* Tramon::ScsiInstruction::getInstruction() {
    if (m_cdbLength == 0)
        return nullptr;
    unsigned char* bytes = start();
    Payload::Typed<SI> out(static_cast<void*>(bytes), kInstructionSize);
    putCommon(out, m_tag, m_timeout, m_flags, m_dataOffset, m_dataLength, m_repeatCount, m_repeatDelay);
    out.set(SI::dwSCSIParameterFlags, m_parameterFlags);
    out.set(SI::bKey, m_key);
    out.set(SI::bASC, m_asc);
    out.set(SI::bASCQ, m_ascq);
    out.set(SI::bCDBLength, m_cdbLength);
    out.setBytes(SI::bCDB, m_cdb, sizeof m_cdb);
    return bytes;
}

Tramon::WriteBufferInstruction::WriteBufferInstruction(std::uint8_t mode, std::uint32_t offset, std::uint32_t length)
    : ScsiInstruction(kTimeout, 0, kParameterFlags) {
    // The CDB keeps the low 24 bits of each; the instruction keeps all 32.
    const unsigned char cdb[10] = {0x3B,
                                   mode,
                                   0,
                                   static_cast<unsigned char>(offset >> 16),
                                   static_cast<unsigned char>(offset >> 8),
                                   static_cast<unsigned char>(offset),
                                   static_cast<unsigned char>(length >> 16),
                                   static_cast<unsigned char>(length >> 8),
                                   static_cast<unsigned char>(length),
                                   0};
    setCdb(cdb, sizeof cdb);
}

Tramon::RequestSenseInstruction::RequestSenseInstruction(std::uint8_t allocation, bool descriptor)
    : ScsiInstruction(kTimeout, 1, 0) {
    const unsigned char cdb[6] = {0x03, static_cast<unsigned char>(descriptor ? 1 : 0), 0, 0, allocation, 0};
    setCdb(cdb, sizeof cdb);
    setData(0, allocation);
}

Tramon::TestUnitReadyInstruction::TestUnitReadyInstruction() : ScsiInstruction(kTimeout, 1, 0) {
    const unsigned char cdb[6] = {0, 0, 0, 0, 0, 0};
    setCdb(cdb, sizeof cdb);
    repeat(120, 500);
}

Tramon::StartStopUnitInstruction::StartStopUnitInstruction() : ScsiInstruction(kTimeout, 1, 0) {
    const unsigned char cdb[6] = {0x1B, 0, 0, 0, 0x01, 0};
    setCdb(cdb, sizeof cdb);
    repeat(120, 500);
}

// --- controller instructions ------------------------------------------------

Tramon::CtrlInstruction::CtrlInstruction() : InstructionInterface(kCtrlTag, 0, 0) {}

void Tramon::CtrlInstruction::zero() {
    m_commandLength = 0;
    m_command = 0;
    std::memset(m_params, 0, sizeof m_params);
    m_paramCount = 0;
}

void Tramon::CtrlInstruction::purgeParams() {
    m_commandLength = static_cast<std::uint8_t>(m_commandLength - m_paramCount);
    std::memset(m_params, 0, sizeof m_params);
    m_paramCount = 0;
}

void Tramon::CtrlInstruction::setCmd(std::uint8_t command) {
    if (m_command == 0)
        ++m_commandLength;
    else
        purgeParams();
    m_command = command;
}

void Tramon::CtrlInstruction::addParam(std::uint8_t value) {
    if (m_paramCount >= sizeof m_params)
        return;
    m_params[m_paramCount++] = value;
    ++m_commandLength;
}

unsigned int Tramon::CtrlInstruction::getInstructionSize() const { return m_command == 0 ? 0 : kInstructionSize; }

const unsigned char* Tramon::CtrlInstruction::getInstruction() {
    if (m_command == 0)
        return nullptr;
    unsigned char* bytes = start();
    Payload::Typed<CI> out(static_cast<void*>(bytes), kInstructionSize);
    putCommon(out, m_tag, m_timeout, m_flags, m_dataOffset, m_dataLength, m_repeatCount, m_repeatDelay);
    out.set(CI::bCommandLength, m_commandLength);
    out.set(CI::bCommand, m_command);
    out.setBytes(CI::bParameters, m_params, sizeof m_params);
    return bytes;
}

Tramon::CtrlSleepInstruction::CtrlSleepInstruction(std::uint16_t milliseconds) {
    setCmd(1);
    addParam(static_cast<std::uint8_t>(milliseconds & 0xFF));
    addParam(static_cast<std::uint8_t>(milliseconds >> 8));
}

Tramon::CtrlBusDeviceResetInstruction::CtrlBusDeviceResetInstruction() { setCmd(2); }
