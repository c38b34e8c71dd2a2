#ifndef VEK_CONFIG_ENCRYPTION_ENCRYPTIONMODECHECKS_H
#define VEK_CONFIG_ENCRYPTION_ENCRYPTIONMODECHECKS_H

// What the encryption mode operations share: their first filter steps, the
// logical-drive tests, and the key manager and two-value argument classes.

#include "config/encryption/Encryption.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"

namespace Operations {

// The online firmware activation (refusing while pending too), then
// one-button mode.
Core::FilterReturn encryptionFrontChecks(Common::shared_ptr<Core::Device> device);
// The status check with a crypto officer password set and a fresh login,
// then the logged-in role holding the capability.
Core::FilterReturn encryptionLoginAndPrivilege(Common::shared_ptr<Core::Device> device, Encryption::eCapability capability);
// The front checks, then the login and privilege checks.
Core::FilterReturn frontLoginAndPrivilege(Common::shared_ptr<Core::Device> device, Encryption::eCapability capability);
// The online firmware activation (refusing while pending too), then the
// encryption status.
Core::FilterReturn activationAndStatusChecks(Common::shared_ptr<Core::Device> device);

bool isEncryptedDrive(const Core::Device& drive);
bool lacksKey(const Core::Device& drive);
// A rekey or an encode running or waiting.
bool isRekeyingOrEncoding(const Core::Device& drive);
// Whether a logical drive at or below the device passes the test.
bool anyLogicalDrive(Common::shared_ptr<Core::Device> device, bool (*test)(const Core::Device&));

// Reads the controller's mode, then requires the argument; false with the
// failure or the missing argument in ret.
bool modeStateAndArgument(Encryption& engine, Encryption::ModeState& mode, const Core::DeviceOperation& operation,
                          const char* name, Core::OperationReturn& ret);

// The array controllers at and below the device, in tree order.
Core::DeviceList controllersBelow(Common::shared_ptr<Core::Device> device);

// For each unique-id entry of the operation, in order while ret is a
// success, the action on the first of the controllers carrying that id.
template <class Action>
void forEachNamedController(const Core::DeviceOperation& operation, const Core::DeviceList& controllers,
                            const Core::OperationReturn& ret, Action action) {
    const char* const uniqueId = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;
    for (auto a = operation.beginArgument(); ret && a != operation.endArgument(); ++a) {
        if (a->first != Core::DeviceOperation::ACTION_SET || a->second.first != uniqueId)
            continue;
        const std::string id = a->second.second.text();
        for (const Common::shared_ptr<Core::Device>& controller : controllers)
            if (controller->getValueFor(uniqueId) == id) {
                action(controller);
                break;
            }
    }
}

// A closed class of two values: `first` offered before `second`, the
// other carrying the opposite default and current marks.
Common::shared_ptr<Core::Capability> twoValueClass(const char* name, const char* first, bool firstDefault,
                                                   bool firstCurrent, const char* second);
// The key manager choice with a master key name class under each manager
// whose feature is not reported false; when neither is offered, an empty
// class if `keepEmpty`, else null.
Common::shared_ptr<Core::Capability> keyManagerClass(const Core::Device& controller, bool local, bool nameIsDefault,
                                                     bool keepEmpty);

// A root with the master key name class, its limits by the key manager the
// controller reports (local when unread).
Common::shared_ptr<Core::Capability> masterKeyNameTree(Common::shared_ptr<Core::Device> device);

} // namespace Operations

#endif
