#ifndef VEK_CLI_ENCRYPTIONMESSAGES_H
#define VEK_CLI_ENCRYPTIONMESSAGES_H

// Refusals that every encryption command of the console words alike.

namespace EncryptionMessages {

inline constexpr const char* kNotController = "The specified target must be a controller.";
inline constexpr const char* kNotSupported = "Encryption not supported.";
inline constexpr const char* kHbaPending =
    "Encryption is not supported in HBA mode, or while HBA mode is pending. If HBA mode is pending, cancel the "
    "pending HBA mode to perform encryption operations.";

} // namespace EncryptionMessages

#endif
