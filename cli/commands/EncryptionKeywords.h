#ifndef VEK_CLI_COMMANDS_ENCRYPTIONKEYWORDS_H
#define VEK_CLI_COMMANDS_ENCRYPTIONKEYWORDS_H

// The encryption keywords of the modify command. Each handler starts with
// its keyword as the first parameter, runs the implicit encryption login
// and works on the command's own StorageUTILS; the frame has popped
// "forced".

#include <string>

#include "cli/commands/ArrayCommandHelpers.h"
#include "cli/commands/EncryptionState.h"
#include "core/Device.h"

class StorageCLI;
class StorageUTILS;

namespace EncryptionKeywords {

typedef void (*Handler)(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);

// "encryption" with "mixedvolumes", "localkeymanagermode", "eula"/"accept"
// and "masterkey", on the first controller.
void encryption(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);
// "unlockvolumes" with "ctrlpassword", "ctrlpasswdstate" and
// "keymanagerauthentication".
void unlockVolumes(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);
void passwordState(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);
void keyManagerAuthentication(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);
// "fwlock" on or off.
void firmwareLock(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);
// "volatileencryptionkeys", "volatileencryptionkeyaction" and
// "instantsecureerase" on logical drives.
void volatileKeys(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);
void volatileKeyAction(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);
void instantSecureErase(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);

// The controller's encryption login and mode as the keywords test them.
bool loggedInAsCrypto(const Common::shared_ptr<Core::Device>& controller);
using EncryptionState::loggedIn;
using EncryptionState::oneButtonMode;
// A yes/no question; true on yes.
using ArrayCommand::confirmed;

} // namespace EncryptionKeywords

#endif
