#ifndef VEK_CONFIG_ENCRYPTION_ENCRYPTIONOPERATION_H
#define VEK_CONFIG_ENCRYPTION_ENCRYPTIONOPERATION_H

// What the encryption login and password operations share: their frame on
// the array controller, the password argument class and the first filter
// steps.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

// A write operation on array controllers with a capability tree and its
// own filter.
class EncryptionControllerOperation : public Schema::VisitorArrayController,
                                      public Core::DeviceOperation,
                                      public Core::CapabilityPublisher {
public:
    EncryptionControllerOperation();
    ~EncryptionControllerOperation() override;
    using Core::DeviceOperation::visit;

protected:
    unsigned int eTypeImpl() const override;
};

// An open string argument for a password of 8 to 16 characters, offered
// with the empty text.
Common::shared_ptr<Core::Capability> passwordArgumentClass(const char* name);
// An open string argument for a text of minimum to maximum characters,
// offered with the empty text.
Common::shared_ptr<Core::Capability> textArgumentClass(const char* name, int minimum, int maximum, bool emptyIsDefault);

// The online firmware activation (refusing while pending too), one-button
// mode and encryption status checks, in that order.
Core::FilterReturn encryptionLoginBaseChecks(Common::shared_ptr<Core::Device> device);

// A failure return carrying one reason.
Core::OperationReturn failureWithReason(const char* reason);

} // namespace Operations

#endif
