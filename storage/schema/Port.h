#ifndef VEK_STORAGE_SCHEMA_PORT_H
#define VEK_STORAGE_SCHEMA_PORT_H

// A port (connector) of an array controller, and the names of its modes.

#include <string>

#include "storage/schema/SchemaDevice.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/BMICForwardDevice.h"

namespace Schema {

VEK_SCHEMA_VISITOR(Port)

class Port : public SchemaDevice<Port, VisitorPort>, public BMICForwardDevice, public DeviceOperationRegistry<Port> {
public:
    // The text is not kept: the port reaches its controller through the tree.
    Port(const std::string& text, unsigned short index);
    ~Port() override;

    unsigned short portIndex() const { return m_index; }

    // The controller's text, ",Port:" and the index; "xxx" outside a tree.
    std::string toStringImpl() const override;
    bool operator==(const Core::Device& other) const override;

    // Port mode names by mode code: RAID, HBA, mixed, unknown. Users read a
    // code above 2 as 3.
    static const char* const sMode[4];
    static const char* const sPendingMode[4];

private:
    unsigned short m_index;
};

} // namespace Schema

#endif
