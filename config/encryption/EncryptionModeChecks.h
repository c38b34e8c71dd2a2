#ifndef VEK_CONFIG_ENCRYPTION_ENCRYPTIONMODECHECKS_H
#define VEK_CONFIG_ENCRYPTION_ENCRYPTIONMODECHECKS_H

// What the encryption mode operations share: their first filter steps, the
// logical-drive tests, and the key manager and two-value argument classes.

#include "config/encryption/Encryption.h"
#include "core/Capability.h"
#include "core/Filter.h"

namespace Operations {

// The online firmware activation (refusing while pending too), then
// one-button mode.
Core::FilterReturn encryptionFrontChecks(Common::shared_ptr<Core::Device> device);
// The status check with a crypto officer password set and a fresh login,
// then the logged-in role holding the capability.
Core::FilterReturn encryptionLoginAndPrivilege(Common::shared_ptr<Core::Device> device, Encryption::eCapability capability);

bool isEncryptedDrive(const Core::Device& drive);
bool lacksKey(const Core::Device& drive);
// A rekey or an encode running or waiting.
bool isRekeyingOrEncoding(const Core::Device& drive);
// Whether a logical drive at or below the device passes the test.
bool anyLogicalDrive(Common::shared_ptr<Core::Device> device, bool (*test)(const Core::Device&));

// A closed class of two values: `first` offered before `second`, the
// other carrying the opposite default and current marks.
Common::shared_ptr<Core::Capability> twoValueClass(const char* name, const char* first, bool firstDefault,
                                                   bool firstCurrent, const char* second);
// The key manager choice with a master key name class under each manager
// whose feature is not reported false; null when neither is offered.
Common::shared_ptr<Core::Capability> keyManagerClass(const Core::Device& controller, bool local, bool nameIsDefault);

// A root with the master key name class, its limits by the key manager the
// controller reports (local when unread).
Common::shared_ptr<Core::Capability> masterKeyNameTree(Common::shared_ptr<Core::Device> device);

} // namespace Operations

#endif
