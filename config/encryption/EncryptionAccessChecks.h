#ifndef VEK_CONFIG_ENCRYPTION_ENCRYPTIONACCESSCHECKS_H
#define VEK_CONFIG_ENCRYPTION_ENCRYPTIONACCESSCHECKS_H

// Filter steps and visit checks shared by the encryption access
// operations.

#include <cstddef>
#include <initializer_list>
#include <string>

#include "config/encryption/Encryption.h"
#include "core/Capability.h"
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

// The front and login checks, the feature attribute (refused with the
// comment when reported false), then a boot password set.
Core::FilterReturn bootPasswordSetChecks(Common::shared_ptr<Core::Device> device, const char* feature, const char* comment);

// Nobody logged in, a stale login, then the logged-in role lacking the
// capability, in that order.
Core::FilterReturn loginAndPrivilegeChecks(Common::shared_ptr<Core::Device> device, Encryption::eCapability capability);

// The failure of a visit whose login went stale; nothing is sent.
Core::OperationReturn encryptionTimedOut();

// False, with the result replaced by the time-out failure, unless a fresh
// login is held.
bool freshLogin(Encryption& encryption, Core::OperationReturn& result);

// False, with the argument named missing in ret, when the operation lacks it.
bool requiredArgument(const Core::DeviceOperation& operation, const char* name, Core::OperationReturn& ret);
// The same for each name, every missing one named; false when any is.
bool requiredArguments(const Core::DeviceOperation& operation, std::initializer_list<const char*> names,
                       Core::OperationReturn& ret);

// A root capability with the one argument class.
Common::shared_ptr<Core::Capability> argumentTree(Common::shared_ptr<Core::Capability> argument);

// The command given the text of the required argument, wiped afterwards;
// a missing argument fails before it.
template <class Command>
Core::OperationReturn withRequiredSecret(const Core::DeviceOperation& operation, const char* name, Command command) {
    Core::OperationReturn ret(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    if (!requiredArgument(operation, name, ret))
        return ret;
    std::string secret = operation.getArgValue(name);
    command(secret, ret);
    Encryption::WipeText(secret);
    return ret;
}

// Names the argument invalid in ret.
void invalidArgument(const char* name, Core::OperationReturn& ret);

// The row of a two-value table whose action is the text, compared
// exactly; null for any other text.
template <class Row, std::size_t N>
const Row* actionRow(const Row (&table)[N], const std::string& text) {
    for (const Row& row : table)
        if (text == row.action)
            return &row;
    return nullptr;
}

// The row the required argument names; null, with the argument missing or
// invalid in ret, for none.
template <class Row, std::size_t N>
const Row* requiredActionRow(const Core::DeviceOperation& operation, const char* name, const Row (&table)[N],
                             Core::OperationReturn& ret) {
    if (!requiredArgument(operation, name, ret))
        return nullptr;
    const Row* row = actionRow(table, operation.getArgValue(name));
    if (row == nullptr)
        invalidArgument(name, ret);
    return row;
}

} // namespace Operations

#endif
