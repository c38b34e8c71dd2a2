#include "storage/schema/StorageVolume.h"

#include <zlib.h>

#include "foundation/Conversion.h"
#include "storage/schema/Finders.h"

namespace Schema {

namespace SV = Interface::StorageMod::StorageVolume;

StorageVolume::StorageVolume(const std::string& handle, const std::string& uniqueIdentifier, const std::string& model,
                             const std::string& serialNumber, const std::string& driveAccessName)
    : ConcreteSCSIDevice(handle),
      m_uniqueIdentifier(uniqueIdentifier),
      m_model(model),
      m_serialNumber(serialNumber),
      m_driveAccessName(driveAccessName) {
    publishType(SV::ATTR_VALUE_TYPE_STORAGE_VOLUME);
    publish(SV::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, uniqueIdentifier);
    publish(SV::ATTR_NAME_VOLUME_MODEL, model);
    publish(SV::ATTR_NAME_VOLUME_SERIAL_NUMBER, serialNumber);
    publish(SV::ATTR_NAME_DRIVE_ACCESS_NAME, driveAccessName);
    if (!m_uniqueIdentifier.empty())
        return;
    if (!m_serialNumber.empty()) {
        m_uniqueIdentifier = "VSN_" + Common::Trim(m_serialNumber);
        return;
    }
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(handle.data()), static_cast<uInt>(handle.size()));
    m_uniqueIdentifier = "CHK_" + std::to_string(static_cast<unsigned int>(crc));
}

StorageVolume::~StorageVolume() {}

std::string StorageVolume::toStringImpl() const {
    return ownerText() + ",SV:" + m_uniqueIdentifier;
}

bool StorageVolume::operator==(const Core::Device& other) const {
    const StorageVolume* same = sameKind(other);
    return same != nullptr && same->m_uniqueIdentifier == m_uniqueIdentifier &&
           Common::Trim(same->m_driveAccessName) == Common::Trim(m_driveAccessName);
}

} // namespace Schema
