#ifndef VEK_TESTS_COMMON_DEVICEFIXTURES_H
#define VEK_TESTS_COMMON_DEVICEFIXTURES_H

// Small device trees for naming, status and sorting: stand-in devices of a
// chosen type with the attributes a case needs, below a schema root.

#include <vector>
#include <string>
#include <utility>

#include "core/Filter.h"
#include "storage/schema/ModRoot.h"
#include "storage/schema/PublishedNames.h"
#include "tests/storage/schema/SchemaTestKinds.h"

namespace DeviceFixtures {

typedef Schema::DevicePtr DevicePtr;
typedef std::vector<std::pair<const char*, std::string> > Attributes;

// A stand-in whose offered operations and refusal reasons a test sets.
class Device : public TestKinds::Plain {
public:
    Device(const std::string& type, const std::string& text) : Plain(type, text) {}

    bool hasOperation(const std::string& name) override { return name == m_offered; }
    bool hasUnavailableOperationReason(const std::string& name) override { return m_reason && name == m_refused; }
    Common::shared_ptr<Core::AttributeSource> getUnavailableOperationReason(const std::string&) override { return m_reason; }

    void offer(const std::string& operation) { m_offered = operation; }
    void refuse(const std::string& operation, const std::string& reason) {
        m_refused = operation;
        m_reason = Common::shared_ptr<Core::AttributeSource>(new Core::AttributeSource());
        m_reason->Receive(Core::Attribute(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                          Core::AttributeValue(reason)));
    }

private:
    std::string m_offered;
    std::string m_refused;
    Common::shared_ptr<Core::AttributeSource> m_reason;
};

inline void set(const DevicePtr& device, const std::string& name, const std::string& value) {
    device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

// A device of the type with the attributes, below the parent when given. A
// device below a parent publishes its text as its unique id: a unique id
// among the attributes becomes that text.
inline DevicePtr make(const std::string& type, const Attributes& attributes = {}, const DevicePtr& parent = DevicePtr()) {
    static unsigned int serial = 0;
    std::string text = type + ":" + std::to_string(++serial);
    for (const auto& attribute : attributes)
        if (attribute.first == std::string(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID))
            text = attribute.second;
    DevicePtr device(new Device(type, text));
    for (const auto& attribute : attributes)
        set(device, attribute.first, attribute.second);
    if (parent)
        parent->receive(device);
    return device;
}

inline Device& stand(const DevicePtr& device) {
    return *dynamic_cast<Device*>(device.get());
}

// A new root, kept for the whole test program so that devices made below a
// root of an expression keep their parent.
inline DevicePtr root() {
    static std::vector<DevicePtr> roots;
    roots.push_back(Schema::ModRoot::Create());
    return roots.back();
}

namespace Types {
inline constexpr const char* CONTROLLER = Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
inline constexpr const char* FAILED_CONTROLLER = Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER;
inline constexpr const char* HBA = Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA;
inline constexpr const char* PORT = Interface::StorageMod::Port::ATTR_VALUE_TYPE_PORT;
inline constexpr const char* ARRAY = Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY;
inline constexpr const char* LOGICAL_DRIVE = Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;
inline constexpr const char* PHYSICAL_DRIVE = Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
inline constexpr const char* ADAPTER_DRIVE = Interface::StorageMod::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE;
inline constexpr const char* TAPE = Interface::StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE;
inline constexpr const char* ENCLOSURE = Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE;
inline constexpr const char* SEP = Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP;
inline constexpr const char* VOLUME = Interface::StorageMod::StorageVolume::ATTR_VALUE_TYPE_STORAGE_VOLUME;
inline constexpr const char* EXTENT = Interface::StorageMod::DiskExtent::ATTR_VALUE_TYPE_DISK_EXTENT;
} // namespace Types

} // namespace DeviceFixtures

#endif
