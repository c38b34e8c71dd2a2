#ifndef VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONREKEY_H
#define VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONREKEY_H

// Renews keys: every master key of a controller, or the data key of a
// logical drive, of each encrypted non-volatile logical drive of an array,
// or of a physical drive. A given password always logs in anew, and the
// login it makes ends with the visit.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/PhysicalDrive.h"

class Encryption;

namespace Operations {

class WriteSetEncryptionRekey : public Schema::VisitorArrayController,
                                public Schema::VisitorLogicalDrive,
                                public Schema::VisitorArray,
                                public Schema::VisitorPhysicalDrive,
                                public Core::DeviceOperation,
                                public Core::CapabilityPublisher {
public:
    WriteSetEncryptionRekey();
    ~WriteSetEncryptionRekey() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::Array& array) override;
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    void HandleLogin(Encryption& encryption, bool& loggedInHere, Core::OperationReturn& result) const;

    typedef Common::shared_ptr<Core::Device> DevicePtr;
    static Core::FilterReturn filterArrayController(DevicePtr device, DevicePtr controller);
    static Core::FilterReturn filterArray(DevicePtr device, DevicePtr controller);
    static Core::FilterReturn filterLogicalVolume(DevicePtr logicalDrive, DevicePtr controller);
    static Core::FilterReturn filterPhysicalDrive(DevicePtr device, DevicePtr controller);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    // Runs the login step, the rekey and the logout on the controller.
    template <class Command>
    Core::OperationReturn rekey(Schema::ArrayController* controller, Command command);
};

} // namespace Operations

#endif
