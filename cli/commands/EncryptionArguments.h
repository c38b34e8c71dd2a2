#ifndef VEK_CLI_COMMANDS_ENCRYPTIONARGUMENTS_H
#define VEK_CLI_COMMANDS_ENCRYPTIONARGUMENTS_H

// Helpers the encryption commands share: an argument set on an operation
// with the absolute action, and a typed secret overwritten once used.

#include <string>

#include "core/DeviceOperation.h"

namespace EncryptionArguments {

inline void setArgument(const Common::shared_ptr<Core::DeviceOperation>& operation, const char* name,
                        const std::string& value) {
    operation->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET, Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value))));
}

inline void wipe(std::string& text) {
    volatile char* p = text.empty() ? nullptr : &text[0];
    for (std::size_t i = 0; i < text.size(); ++i)
        p[i] = 0;
    text.clear();
}

// Wipes the text when the scope ends, whichever way it ends.
struct WipeOnExit {
    std::string& text;
    ~WipeOnExit() { wipe(text); }
};

} // namespace EncryptionArguments

#endif
