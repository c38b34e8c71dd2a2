#include "storage/schema/DriveCage.h"

#include "storage/schema/Finders.h"

namespace Schema {

namespace DC = Interface::StorageMod::DriveCage;

DriveCage::DriveCage(unsigned char bus, unsigned char target, const std::string& port,
                     const PhysicalDriveMap& installed)
    : m_bus(bus), m_target(target), m_port(port), m_installed(installed) {
    publishType(DC::ATTR_VALUE_TYPE_DRIVE_CAGE);
    publish(DC::ATTR_NAME_PORT, port);
}

DriveCage::~DriveCage() {}

std::string DriveCage::toStringImpl() const {
    return ownerText() + ",DC:" + std::to_string(static_cast<unsigned int>(m_bus)) +
           std::to_string(static_cast<unsigned int>(m_target)) + m_port;
}

bool DriveCage::operator==(const Core::Device& other) const {
    const DriveCage* same = sameKind(other);
    return same != nullptr && same->m_bus == m_bus && same->m_target == m_target && same->m_port == m_port;
}

void DriveCage::UpdateWith(Common::shared_ptr<Core::Device> fresh) {
    const DriveCage* same = sameKind(fresh);
    if (same == nullptr || same == this)
        return;
    m_bus = same->m_bus;
    m_target = same->m_target;
    m_port = same->m_port;
    m_installed = same->m_installed;
}

} // namespace Schema
