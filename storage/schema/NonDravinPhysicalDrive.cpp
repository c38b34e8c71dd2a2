/*
 * Gives a drive without a controller number an identity computed from its two handles. The
 * constructor stores it once, and the text form and equality both read that stored value, so they
 * agree with each other.
 */
#include "storage/schema/NonDravinPhysicalDrive.h"

#include <cstring>

#include <zlib.h>

#include "system/SysModUtils.h"

namespace Schema {

namespace {

// Parses the handle into fields and writes it out again, so the checksum is taken over the rebuilt
// form, not the caller's spelling.
std::string normalised(const std::string& handle) {
    Core::SysMod::PropertyTable fields;
    Core::SysMod::toPropertyTable(handle, fields);
    return Core::SysMod::toDeviceInfo(fields);
}

// The CRC of a zeroed 1024-byte block that starts with at most 1023
// characters of both handles.
std::string identifierFor(const std::string& handle, const std::string& nvmeHandle) {
    // Order matters: exchanging the two handles generally gives another identifier.
    const std::string both = normalised(handle) + normalised(nvmeHandle);
    unsigned char block[1024];
    std::memset(block, 0, sizeof block);
    std::memcpy(block, both.data(), both.size() < sizeof block - 1 ? both.size() : sizeof block - 1);
    // The whole block is summed, zero padding included, so changing its size would change every
    // identifier.
    const unsigned long crc = crc32(0L, block, sizeof block);
    return "NONDVPD:" + std::to_string(static_cast<unsigned int>(crc));
}

} // namespace

NonDravinPhysicalDrive::NonDravinPhysicalDrive(const std::string& handle, const std::string& nvmeHandle)
    : ConcreteSCSIDevice(handle), ConcreteATADevice(handle), ConcreteCSMIDevice(handle), ConcreteNVMEDevice(nvmeHandle) {
    publishType(Interface::StorageMod::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE);
    m_uniqueId = identifierFor(handle, nvmeHandle);
}

NonDravinPhysicalDrive::~NonDravinPhysicalDrive() {}

std::string NonDravinPhysicalDrive::toStringImpl() const { return m_uniqueId; }

bool NonDravinPhysicalDrive::operator==(const Core::Device& other) const {
    const NonDravinPhysicalDrive* same = sameKind(other);
    return same != nullptr && same->m_uniqueId == m_uniqueId;
}

void NonDravinPhysicalDrive::UpdateWith(Common::shared_ptr<Core::Device>) { Clear(); }

} // namespace Schema
