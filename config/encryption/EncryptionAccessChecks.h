#ifndef VEK_CONFIG_ENCRYPTION_ENCRYPTIONACCESSCHECKS_H
#define VEK_CONFIG_ENCRYPTION_ENCRYPTIONACCESSCHECKS_H

// Filter steps and visit checks shared by the encryption access
// operations.

#include <cstddef>
#include <string>

#include "config/encryption/Encryption.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"

namespace Operations {

// A refusal with a reason and an optional comment (null: none).
Core::FilterReturn refusal(const char* reason, const char* comment = nullptr);

// Refused with the feature reason and the comment when the controller
// reports the feature attribute false; a missing attribute passes.
Core::FilterReturn featureChecked(const Core::Device& controller, const char* feature, const char* comment);

// Whether the crypto officer or the user password is set.
bool anyEncryptionPasswordSet(const Core::Device& controller);

// The online firmware activation and one-button checks, then encryption
// status with a crypto officer password set and a fresh login.
Core::FilterReturn frontAndLoggedInChecks(Common::shared_ptr<Core::Device> device);

// Nobody logged in, a stale login, then the logged-in role lacking the
// capability, in that order.
Core::FilterReturn loginAndPrivilegeChecks(Common::shared_ptr<Core::Device> device, Encryption::eCapability capability);

// The failure of a visit whose login went stale; nothing is sent.
Core::OperationReturn encryptionTimedOut();

// False, with the argument named missing in ret, when the operation lacks it.
bool requiredArgument(const Core::DeviceOperation& operation, const char* name, Core::OperationReturn& ret);

// The row of a two-value table whose action is the text, compared
// exactly; null for any other text.
template <class Row, std::size_t N>
const Row* actionRow(const Row (&table)[N], const std::string& text) {
    for (const Row& row : table)
        if (text == row.action)
            return &row;
    return nullptr;
}

} // namespace Operations

#endif
