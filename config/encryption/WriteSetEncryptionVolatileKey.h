#ifndef VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONVOLATILEKEY_H
#define VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONVOLATILEKEY_H

// Backs the volatile data key of a logical drive up to the key manager,
// restores it or removes the backup; switches volatile keys of a physical
// drive on or off.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

class WriteSetEncryptionVolatileKey : public Schema::VisitorLogicalDrive,
                                      public Schema::VisitorPhysicalDrive,
                                      public Core::DeviceOperation,
                                      public Core::CapabilityPublisher {
public:
    WriteSetEncryptionVolatileKey();
    ~WriteSetEncryptionVolatileKey() override;

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    static Core::FilterReturn FilterPhysicalDrive(Common::shared_ptr<Core::Device> drive,
                                                  Common::shared_ptr<Core::Device> controller);
    // Whether a logical drive of the array has lost its key.
    static bool hasMissingKeysInArray(Common::shared_ptr<Core::Device> array);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
