#ifndef VEK_STORAGE_SCHEMA_TASKS_H
#define VEK_STORAGE_SCHEMA_TASKS_H

// A background task of an array controller (its surface scan), named by
// the task name.

#include <string>

#include "storage/schema/SchemaDevice.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/BMICForwardDevice.h"

namespace Schema {

VEK_SCHEMA_VISITOR(Tasks)

class Tasks : public SchemaDevice<Tasks, VisitorTasks>, public BMICForwardDevice, public DeviceOperationRegistry<Tasks> {
public:
    // Only the name is kept.
    Tasks(const std::string& handle, const std::string& name);
    ~Tasks() override;

    const std::string& taskName() const { return m_name; }

    // The controller's text, ",Task:" and the name; "xxx" outside a tree.
    std::string toStringImpl() const override;
    bool operator==(const Core::Device& other) const override;

private:
    std::string m_name;
};

} // namespace Schema

#endif
