#ifndef VEK_STORAGE_SCHEMA_SERVER_H
#define VEK_STORAGE_SCHEMA_SERVER_H

// The host computer as a device.

#include <string>

#include "storage/schema/SchemaDevice.h"
#include "storage/schema/StorageModDeviceNames.h"

namespace Schema {

VEK_SCHEMA_VISITOR(Server)

// A child of the root; named by the unique id its system-information
// publisher sets.
class Server : public SchemaDevice<Server, VisitorServer>, public DeviceOperationRegistry<Server> {
public:
    Server();
    ~Server() override;

    std::string UniqueID() const { return m_uniqueId; }
    // Changes no attribute; the tree's unique id follows the text.
    void SetUniqueID(const std::string& uniqueId) { m_uniqueId = uniqueId; }

    std::string toStringImpl() const override;
    bool operator==(const Core::Device& other) const override;

private:
    std::string m_uniqueId;
};

} // namespace Schema

#endif
