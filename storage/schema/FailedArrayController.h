#ifndef VEK_STORAGE_SCHEMA_FAILEDARRAYCONTROLLER_H
#define VEK_STORAGE_SCHEMA_FAILEDARRAYCONTROLLER_H

// A controller that discovery found but could not bring up. It stands in
// the controller's place so the failure can be shown; it takes no commands.

#include <string>

#include "storage/schema/SchemaDevice.h"
#include "storage/schema/StorageModDeviceNames.h"

namespace Schema {

VEK_SCHEMA_VISITOR(FailedArrayController)

class FailedArrayController : public SchemaDevice<FailedArrayController, VisitorFailedArrayController>,
                              public DeviceOperationRegistry<FailedArrayController> {
public:
    explicit FailedArrayController(const std::string& identifier);
    ~FailedArrayController() override;

    const std::string& identifier() const { return m_identifier; }

    std::string toStringImpl() const override;
    bool operator==(const Core::Device& other) const override;

private:
    std::string m_identifier;
};

} // namespace Schema

#endif
