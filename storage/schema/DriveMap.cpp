#include "storage/schema/DriveMap.h"

DriveMap::DriveMap()
    : m_bitmap(Common::copy_ptr<unsigned char>::Raw(0)), m_payloadOffset(0), m_byteSize(0), m_wordCopy(true),
      m_offsetFieldWidth(0) {}

DriveMap::~DriveMap() {}

unsigned int DriveMap::size() const { return m_byteSize * 8; }

unsigned int DriveMap::count() const {
    unsigned int n = 0;
    for (unsigned int i = 0; i < size(); ++i)
        if (isSet(i))
            ++n;
    return n;
}

void DriveMap::InitializeDriveMap() { m_bitmap = Common::copy_ptr<unsigned char>::Raw(m_byteSize); }

void DriveMap::resize(unsigned int byteSize) {
    m_byteSize = byteSize;
    InitializeDriveMap();
}

void DriveMap::CopyData(const unsigned char* source, unsigned char* destination) const {
    if (source == nullptr || destination == nullptr)
        return;
    if (m_wordCopy) {
        // Both sides hold the word little-endian: the bytes move unchanged.
        if (m_byteSize == 1 || m_byteSize == 2 || m_byteSize == 4 || m_byteSize == 8)
            std::memmove(destination, source, m_byteSize);
        return;
    }
    if (m_byteSize > 0)
        std::memmove(destination, source, m_byteSize);
}

bool DriveMap::isSet(unsigned int n) const {
    if (n >= size())
        return false;
    return (m_bitmap.bytes()[n / 8] >> (n % 8)) & 1u;
}

bool DriveMap::set(unsigned int n) {
    if (n >= size())
        return false;
    m_bitmap.bytes()[n / 8] = static_cast<unsigned char>(m_bitmap.bytes()[n / 8] | (1u << (n % 8)));
    return true;
}

void DriveMap::clear(unsigned int n) {
    if (n < size())
        m_bitmap.bytes()[n / 8] = static_cast<unsigned char>(m_bitmap.bytes()[n / 8] & ~(1u << (n % 8)));
}

unsigned int DriveMap::commonBytes(const DriveMap& other) const {
    return m_byteSize < other.m_byteSize ? m_byteSize : other.m_byteSize;
}

void DriveMap::merge(const DriveMap& other) {
    for (unsigned int i = 0; i < commonBytes(other); ++i)
        m_bitmap.bytes()[i] = static_cast<unsigned char>(m_bitmap.bytes()[i] | other.m_bitmap.bytes()[i]);
}

void DriveMap::intersect(const DriveMap& other) {
    for (unsigned int i = 0; i < commonBytes(other); ++i)
        m_bitmap.bytes()[i] = static_cast<unsigned char>(m_bitmap.bytes()[i] & other.m_bitmap.bytes()[i]);
}

void DriveMap::complement() {
    for (unsigned int i = 0; i < m_byteSize; ++i)
        m_bitmap.bytes()[i] = static_cast<unsigned char>(~m_bitmap.bytes()[i]);
}

void DriveMap::clear() {
    if (m_byteSize > 0)
        std::memset(m_bitmap.bytes(), 0, m_byteSize);
}

bool DriveMap::identical(const DriveMap& other) const {
    return m_byteSize == other.m_byteSize &&
           (m_byteSize == 0 || std::memcmp(m_bitmap.bytes(), other.m_bitmap.bytes(), m_byteSize) == 0);
}

bool DriveMap::sharesAny(const DriveMap& other) const {
    for (unsigned int i = 0; i < commonBytes(other); ++i)
        if (m_bitmap.bytes()[i] & other.m_bitmap.bytes()[i])
            return true;
    return false;
}

void DriveMap::takeAllBits(const DriveMap& bits) {
    resize(bits.byteSize());
    if (m_byteSize > 0)
        std::memcpy(m_bitmap.bytes(), bits.bytes(), m_byteSize);
}

bool DriveMap::locate(const unsigned char* payload, unsigned int length, unsigned int& position) const {
    if (payload == nullptr)
        return false;
    position = m_payloadOffset;
    if (m_offsetFieldWidth != 0) {
        const unsigned int width = m_offsetFieldWidth >= 4 ? 4 : m_offsetFieldWidth;
        if (static_cast<unsigned long long>(m_payloadOffset) + width > length)
            return false;
        position = 0;
        for (unsigned int i = width; i > 0; --i)
            position = (position << 8) | payload[m_payloadOffset + i - 1];
        // A position of 0 places no map: the head of the payload is no map.
        if (position == 0)
            return false;
    }
    return static_cast<unsigned long long>(position) + m_byteSize <= length;
}

namespace {

unsigned int unitsBytes(unsigned int units, unsigned int fixedLimit, unsigned int fixedBytes) {
    return units <= fixedLimit ? fixedBytes : (units + 7) / 8;
}

} // namespace

PhysicalDriveMap::PhysicalDriveMap() {}

PhysicalDriveMap::PhysicalDriveMap(const BMICDevice& controller) {
    resize(unitsBytes(controller.maxPhysicalUnits(), 128, 16));
}

PhysicalDriveMap::PhysicalDriveMap(const DriveMap& bits) { takeAllBits(bits); }

LogicalDriveMap::LogicalDriveMap() {}

LogicalDriveMap::LogicalDriveMap(const BMICDevice& controller) {
    resize(unitsBytes(controller.maxLogicalUnits(), 32, 4));
}

LogicalDriveMap::LogicalDriveMap(const DriveMap& bits) { takeAllBits(bits); }
