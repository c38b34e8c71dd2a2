#ifndef VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONENCODE_H
#define VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONENCODE_H

// Encrypts plaintext volumes, keeping their data or not: the logical
// drives an array visit names by unique id, one logical drive or one physical drive.
// Logs in with the given password when no login is held, and out again.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/Array.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/PhysicalDrive.h"

class Encryption;

namespace Operations {

class WriteSetEncryptionEncode : public Schema::VisitorLogicalDrive,
                                 public Schema::VisitorArray,
                                 public Schema::VisitorPhysicalDrive,
                                 public Core::DeviceOperation,
                                 public Core::CapabilityPublisher {
public:
    WriteSetEncryptionEncode();
    ~WriteSetEncryptionEncode() override;

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    Core::OperationReturn visit(Schema::Array& array) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    void HandleLogin(Encryption& encryption, bool& loggedInHere, Core::OperationReturn& result) const;
    static Core::FilterReturn FilterPhysicalDrive(Common::shared_ptr<Core::Device> drive,
                                                  Common::shared_ptr<Core::Device> controller);
    // The plaintext logical drives of the array that are OK (a cached one
    // with a good caching volume), in tree order.
    static Core::DeviceList createEncryptableDriveList(Common::shared_ptr<Core::Device> array);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    // The keep-data flag of an array or logical drive visit; false with an
    // argument problem in `result`.
    bool keepDataFor(const Common::shared_ptr<Core::Device>& device, bool& keepData, Core::OperationReturn& result) const;
};

} // namespace Operations

#endif
