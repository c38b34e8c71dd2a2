#ifndef VEK_STORAGE_SCHEMA_SLOT_H
#define VEK_STORAGE_SCHEMA_SLOT_H

// One system slot of the server.

#include <string>

#include "storage/schema/SchemaDevice.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/BMICForwardDevice.h"

namespace Schema {

VEK_SCHEMA_VISITOR(Slot)

class Slot : public SchemaDevice<Slot, VisitorSlot>, public BMICForwardDevice, public DeviceOperationRegistry<Slot> {
public:
    explicit Slot(const std::string& uniqueId);
    ~Slot() override;

    std::string UniqueID() const { return m_uniqueId; }

    std::string toStringImpl() const override;
    bool operator==(const Core::Device& other) const override;

private:
    std::string m_uniqueId;
};

} // namespace Schema

#endif
