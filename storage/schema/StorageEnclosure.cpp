#include "storage/schema/StorageEnclosure.h"

#include <cstdlib>

#include <zlib.h>

#include "storage/schema/Finders.h"

namespace Schema {

namespace {

namespace SE = Interface::StorageMod::StorageEnclosure;

bool printable(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

std::string checksumIdentifier(const std::string& identifier) {
    const std::string salt = std::to_string(std::rand());
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(identifier.data()), static_cast<uInt>(identifier.size()));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(salt.data()), static_cast<uInt>(salt.size()));
    return "CHK_" + std::to_string(static_cast<unsigned int>(crc));
}

} // namespace

StorageEnclosure::StorageEnclosure(unsigned char box, const std::string& serialNumber,
                                   const std::string& uniqueIdentifier)
    : m_uniqueIdentifier(uniqueIdentifier) {
    publishType(SE::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
    publish(SE::ATTR_NAME_BOX, std::to_string(static_cast<unsigned int>(box)));
    publish(SE::ATTR_NAME_SERIAL_NUMBER, serialNumber);
    if (!printable(m_uniqueIdentifier))
        m_uniqueIdentifier = checksumIdentifier(m_uniqueIdentifier);
}

StorageEnclosure::~StorageEnclosure() {}

std::string StorageEnclosure::toStringImpl() const {
    return ownerText() + ",SE:" + m_uniqueIdentifier;
}

bool StorageEnclosure::operator==(const Core::Device& other) const {
    const StorageEnclosure* same = sameKind(other);
    return same != nullptr && same->m_uniqueIdentifier == m_uniqueIdentifier;
}

void StorageEnclosure::UpdateWith(Common::shared_ptr<Core::Device> fresh) {
    const StorageEnclosure* same = sameKind(fresh);
    if (same == nullptr || same == this)
        return;
    m_uniqueIdentifier = same->m_uniqueIdentifier;
    m_locations.clear();
    for (LocationList::const_iterator i = same->m_locations.begin(); i != same->m_locations.end(); ++i)
        m_locations.push_back(*i);
    sepDevice = same->sepDevice;
}

} // namespace Schema
