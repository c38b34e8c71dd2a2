#include "command/Tramon.h"

#include <cstdlib>
#include <cstring>
#include <zlib.h>

#include "command/payload/Typed.h"
#include "core/ZELTMod.h"
#include "foundation/host/Clock.h"

namespace {

typedef Payload::Layout::_DDFF_HEADER H;
typedef Payload::Layout::_DDFF_STATUS S;
typedef Payload::Layout::_DDFF_REQUEST R;

const std::uint32_t kFlagNewer = 2;
const std::uint32_t kFlagEqual = 4;
const std::uint32_t kFlagCaller = 16;
const std::uint8_t kActivateMode = 0x0F;

// Modes that send the whole image in one WRITE BUFFER.
bool wholeImageMode(int mode) { return mode == 5 || mode == 10; }

std::uint32_t crcOf(const unsigned char* bytes, std::size_t length) {
    return static_cast<std::uint32_t>(crc32(0L, length == 0 ? Z_NULL : bytes, static_cast<uInt>(length)));
}

// A version as a positive single-precision number, or 0 when it reads as none.
float versionNumber(const std::string& text) {
    const float value = static_cast<float>(std::strtod(text.c_str(), nullptr));
    return value > 0 ? value : 0;
}

} // namespace

Tramon::Tramon() {}

Tramon::~Tramon() {
    clear();
    m_device.reset();
}

void Tramon::allocate(std::size_t n) { m_image.assign(n, 0); }

void Tramon::clear() {
    m_dataCursor = 0;
    m_dataStart = 0;
    m_image.clear();
    m_image.shrink_to_fit();
    m_instructions.clear();
}

void Tramon::reset() {
    clear();
    allocate(kFixedSize);
}

void Tramon::addInstruction(InstructionInterface* instruction) {
    m_instructions.push_back(std::unique_ptr<InstructionInterface>(instruction));
}

std::string Tramon::getNonEmptyAttr(const char* name) const {
    return m_device && m_device->hasAttribute(name) ? m_device->getValueFor(name) : std::string();
}

std::size_t Tramon::copyStr(unsigned char* destination, const std::string& text, std::size_t n) {
    const std::size_t count = text.size() < n ? text.size() : n;
    if (count != 0)
        std::memcpy(destination, text.data(), count);
    return count;
}

void Tramon::copyData(unsigned char* destination, const std::string& text, std::size_t width, char pad,
                      bool alignRight) {
    if (width == 0)
        return;
    std::memset(destination, static_cast<unsigned char>(pad), width);
    const std::size_t at = alignRight && text.size() <= width ? width - text.size() : 0;
    copyStr(destination + at, text, width);
}

std::string Tramon::getComponentName() const {
    using namespace Interface::ZELTMod;
    return "ZELTAPI " + std::to_string(VersionMajor() & 0xFF) + "." + std::to_string(VersionMinor() & 0xFF) + "." +
           std::to_string(VersionExternal() & 0xFF) + "." + std::to_string(VersionInternal() & 0xFF);
}

void Tramon::buildDDFFHeader() {
    Payload::Typed<H> h(static_cast<void*>(m_image.data()), kHeaderSize);
    h.set(H::dwSignature, kSignature);
    h.set(H::dwHeaderSize, kHeaderSize);
    h.set(H::dwStatusOffset, kStatusOffset);
    h.set(H::dwStatusSize, kStatusSize);
    h.set(H::dwRequestOffset, kRequestOffset);
    h.set(H::dwRequestSize, kRequestSize);
}

void Tramon::setRequestDateTime() {
    Common::Host::Clock& clock = Common::Host::clock();
    std::tm local;
    std::memset(&local, 0, sizeof local);
    if (!clock.LocalTime(clock.Now(), local))
        std::memset(&local, 0, sizeof local);
    Payload::Typed<S> s(static_cast<void*>(m_image.data() + kStatusOffset), kStatusSize);
    s.set(S::dwRequestDate, static_cast<std::uint32_t>((local.tm_year + 1900) << 16 | (local.tm_mon + 1) << 8 | local.tm_mday));
    s.set(S::dwRequestTime, static_cast<std::uint32_t>(local.tm_hour << 16 | local.tm_min << 8 | local.tm_sec));
}

void Tramon::buildDDFFStatus() {
    Payload::Typed<S> s(static_cast<void*>(m_image.data() + kStatusOffset), kStatusSize);
    s.set(S::dwFixedSize, kStatusSize);
    setRequestDateTime();
    s.set(S::dwStatus, 1);
    copyStr(m_image.data() + kStatusOffset + S::sOldRomVersion.offset, getDeviceFirmwareVersion(), S::sOldRomVersion.size);
}

void Tramon::setFlashOptions(bool flag) {
    Payload::Typed<R> r(static_cast<void*>(m_image.data() + kRequestOffset), kRequestSize);
    const std::string current = getDeviceFirmwareVersion();
    const std::string target = getTargetFirmwareVersion();
    std::uint32_t flags = 0;
    if (current == target) {
        flags |= kFlagEqual;
    } else {
        const float have = versionNumber(current);
        const float want = versionNumber(target);
        const bool newer = have > 0 && want > 0 ? have > want : current.compare(target) > 0;
        if (newer)
            flags |= kFlagNewer;
    }
    if (flag)
        flags |= kFlagCaller;
    r.set(R::dwFlags, flags);
}

void Tramon::buildDDFFRequest(bool flag) {
    unsigned char* block = m_image.data() + kRequestOffset;
    Payload::Typed<R> r(static_cast<void*>(block), kRequestSize);
    r.set(R::dwFixedSize, kRequestSize);
    setFlashOptions(flag);
    const std::string model = getDeviceModel();
    const std::string target = getTargetFirmwareVersion();
    struct Text {
        const Payload::Field<R, Payload::Kind::CHAR>& field;
        std::string text;
        char pad;
    };
    std::vector<Text> texts = {{R::sComponentName, getComponentName(), ' '},
                               {R::sComponentVersion, target, ' '},
                               {R::sComponentROMVersion, target, ' '},
                               {R::sMinimumEngineVersion, getUpdateEngine(), ' '},
                               {R::sDeviceVendorId, model.substr(0, 8), ' '}};
    // The product id is left zero for a model of 8 characters or fewer.
    if (model.size() > 8)
        texts.push_back({R::sDeviceProductId, model.substr(8), ' '});
    texts.push_back({R::sDeviceFWRevision, getDeviceFirmwareVersion(), ' '});
    texts.push_back({R::sDeviceSerialNumber, getDeviceSerialNumber(), '\0'});
    for (const Text& t : texts)
        copyData(block + t.field.offset, t.text, t.field.size, t.pad, false);
    r.set(R::dwInstructionOff, kRequestSize);
    r.set(R::dwInstructionSize, kInstructionSize);
}

bool Tramon::buildInstructions(const unsigned char*, std::uint32_t size, int mode, bool flag, std::uint32_t chunk) {
    const bool whole = wholeImageMode(mode);
    if (size != 0 && !whole && chunk == 0)
        return false;
    RequestSenseInstruction* sense = new RequestSenseInstruction(0, false);
    addInstruction(sense);
    m_dataCursor = sense->dataLength();
    m_dataStart = m_dataCursor;
    std::uint32_t offset = 0;
    std::uint32_t remaining = size;
    while (remaining != 0) {
        std::uint32_t length = whole ? size : chunk;
        if (length > remaining)
            length = remaining;
        WriteBufferInstruction* write = new WriteBufferInstruction(static_cast<std::uint8_t>(mode), offset, length);
        write->setData(m_dataCursor, length);
        addInstruction(write);
        remaining -= length;
        offset += length;
        m_dataCursor += length;
    }
    if (mode == 13 || mode == 14) {
        WriteBufferInstruction* activate = new WriteBufferInstruction(kActivateMode, 0, 0);
        activate->setParameterFlags(flag ? 0x64 : 4);
        addInstruction(activate);
    }
    Payload::Typed<H>(static_cast<void*>(m_image.data()), kHeaderSize).set(H::dwDataSize, m_dataCursor);
    return true;
}

std::uint32_t Tramon::build(Common::shared_ptr<Core::Device> device, const unsigned char* data, std::uint32_t size,
                            int mode, bool flag, std::uint32_t chunk) {
    reset();
    m_device = device;
    buildDDFFHeader();
    buildDDFFStatus();
    buildDDFFRequest(flag);
    if (!buildInstructions(data, size, mode, flag, chunk)) {
        clear();
        return 0;
    }
    Payload::Typed<H> fixed(static_cast<const void*>(m_image.data()), kHeaderSize);
    const std::size_t dataSize = static_cast<std::size_t>(fixed.value(H::dwDataSize));
    m_image.resize(kFixedSize + kInstructionSize * m_instructions.size() + dataSize, 0);

    Payload::Typed<H> h(static_cast<void*>(m_image.data()), kHeaderSize);
    Payload::Typed<R> r(static_cast<void*>(m_image.data() + kRequestOffset), kRequestSize);
    r.set(R::dwInstructionCount, 0);
    for (std::size_t i = 0; i < m_instructions.size(); ++i) {
        const std::size_t at = kRequestOffset + kRequestSize + kInstructionSize * i;
        const unsigned char* bytes = m_instructions[i]->getInstruction();
        if (bytes != nullptr && at + kInstructionSize <= m_image.size())
            std::memcpy(m_image.data() + at, bytes, kInstructionSize);
        h.set(H::dwRequestSize, h.value(H::dwRequestSize) + kInstructionSize);
        r.set(R::dwInstructionCount, r.value(R::dwInstructionCount) + 1);
    }
    if (data != nullptr && size != 0) {
        const std::size_t dataOffset = kRequestOffset + static_cast<std::size_t>(h.value(H::dwRequestSize));
        h.set(H::dwDataOffset, dataOffset);
        const std::size_t at = dataOffset + m_dataStart;
        if (at <= m_image.size()) {
            const std::size_t room = m_image.size() - at;
            std::memcpy(m_image.data() + at, data, size < room ? size : room);
        }
    }
    const unsigned char* image = m_image.data();
    h.set(H::dwStatusCRC, crcOf(image + kStatusOffset, kStatusSize));
    h.set(H::dwRequestCRC, crcOf(image + kRequestOffset, static_cast<std::size_t>(h.value(H::dwRequestSize))));
    h.set(H::dwDataCRC, crcOf(image + h.value(H::dwDataOffset), static_cast<std::size_t>(h.value(H::dwDataSize))));
    const std::uint32_t crc = crcOf(image + 12, kHeaderSize - 12);
    h.set(H::dwCRC, crc);
    return crc;
}

std::string Tramon::dump() const { return dump(get(), size()); }
