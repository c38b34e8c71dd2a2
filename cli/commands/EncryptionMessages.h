#ifndef VEK_CLI_COMMANDS_ENCRYPTIONMESSAGES_H
#define VEK_CLI_COMMANDS_ENCRYPTIONMESSAGES_H

// Texts that every encryption command of the console words alike.

namespace EncryptionMessages {

inline constexpr const char* kNotController = "The specified target must be a controller.";
inline constexpr const char* kNotSupported = "Encryption not supported.";
inline constexpr const char* kHbaPending =
    "Encryption is not supported in HBA mode, or while HBA mode is pending. If HBA mode is pending, cancel the "
    "pending HBA mode to perform encryption operations.";

// An agreement not accepted, in the wording of the maker's own brand and
// in that of the others.
inline constexpr const char* kEulaRefusal =
    "Invalid parameters. eula\nAvailable options are:\n   yes\n\nYou must accept the EULA using the \"eula=yes\" "
    "option when turning encryption on. Use the \"controller slot=X show eula\" command to view the EULA.";
inline constexpr const char* kCertificateRefusal =
    "Invalid parameters. certificate\nAvailable options are:\n   yes\n\nYou must accept the Certificate of Use "
    "using the \"accept=yes\" option when turning encryption on. Use the \"controller slot=X show certificate\" "
    "command to view the Certificate of Use.";

// The notice after encryption was set up on a controller of the maker's
// own brand; also shown with the agreement.
inline constexpr const char* kEncryptionNotice =
    "\nNotice: data written to encrypted volumes can only be read with the keys of this controller. Keep the "
    "master key, the passwords and the recovery answer in a safe place; without them encrypted data cannot be "
    "recovered.";

// The agreement texts "show eula" and "show certificate" print, unwrapped.
inline constexpr const char* kEndUserAgreement =
    "\nEnd-User Licence Agreement for Controller Encryption\n"
    "\n"
    "The encryption feature of this controller is licensed, not sold. You may use it\n"
    "to protect data stored on drives attached to this controller. You may not remove\n"
    "or alter the feature, nor use it against the laws that apply where you use it.\n"
    "The feature is provided as it is; keeping the master key, the passwords and the\n"
    "recovery answer safe is your responsibility.\n";
inline constexpr const char* kCertificateOfUse =
    "\nCertificate of Use for Controller Encryption\n"
    "\n"
    "By turning encryption on you certify that you will use the encryption feature of\n"
    "this controller only to protect data stored on drives attached to it, that you\n"
    "will follow the rules on the use and transfer of encryption that apply where the\n"
    "controller is used, and that you will keep its keys and passwords safe.\n";

// The encryption change texts "enableencryption" and "modify encryption"
// share.
inline constexpr const char* kTurnOffQuestion =
    "Turning off encryption will cause all physical drives that are currently encrypted to be inaccessible to the "
    "operating system. Continue? (y/n) ";
inline constexpr const char* kRemoteKeyFailed =
    "The operation failed. Unable to retrieve the controller master key from the remote key manager. Please check "
    "your remote key manager settings.";
inline constexpr const char* kMasterKeyReminder =
    "\nIMPORTANT!!! Please record the Master Key. A method does not exist for recovering or displaying the Master "
    "Key once the value is set. Failure to provide the Master Key may result in encrypted data being "
    "inaccessible.\n";
inline constexpr const char* kMasterKeyNotAscii = "Invalid parameters. masterkey  must only contain ASCII characters.";
// Texts of the encryption maintenance commands.
inline constexpr const char* kNotEnabled = "Encryption not enabled.";
inline constexpr const char* kNotLogicalDrive = "The specified target must be a logicaldrive.";

} // namespace EncryptionMessages

#endif
