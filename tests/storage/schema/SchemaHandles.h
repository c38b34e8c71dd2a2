#ifndef VEK_TESTS_STORAGE_SCHEMA_SCHEMAHANDLES_H
#define VEK_TESTS_STORAGE_SCHEMA_SCHEMAHANDLES_H

// Device handles for schema tests: the fields that identify a device.

#include <string>

#include "system/SysModUtils.h"

namespace SchemaHandles {

inline std::string handle(const std::string& baseId, unsigned int index, const std::string& protocolAddress) {
    Core::SysMod::PropertyTable fields;
    fields[Core::SysMod::PROP_DEVICE_BASE_ID] = baseId;
    fields[Core::SysMod::PROP_DEVICE_INDEX] = std::to_string(index);
    fields[Core::SysMod::PROP_PROTOCOL_ADDRESS] = protocolAddress;
    return Core::SysMod::toDeviceInfo(fields);
}

} // namespace SchemaHandles

#endif
