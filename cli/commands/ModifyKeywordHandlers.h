#ifndef VEK_CLI_COMMANDS_MODIFYKEYWORDHANDLERS_H
#define VEK_CLI_COMMANDS_MODIFYKEYWORDHANDLERS_H

// Modify keywords that act on controllers, their ports and their maintenance
// switches. Each handler starts with its keyword as the first parameter and
// works on the command's own StorageUTILS; the frame has popped "forced".

#include <string>

class StorageCLI;
class StorageUTILS;

namespace ModifyKeywords {

typedef void (*Handler)(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);

// Controller modes: "hbamode", "raidmode"; port modes: "portmode".
void controllerMode(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);
void portMode(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);
// "rebuildmode" and "startrebuild", sent as raw controller commands.
void rebuildMode(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);
void startRebuild(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);
// "clearconfigdata", "clearnvram", "killconfig", "lockup", "drivernotify",
// "readpdctrlinfo", "dcacheerrorhandling", "icacheerrorhandling".
void maintenance(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);
// "discoveryprotocol" and "portmaxphyratelimit", per port or for all ports.
void discoveryProtocol(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);
void phyRateLimit(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);
// The eight out-of-band keywords, taken together.
void outOfBand(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);

// The handler of the keyword, or null.
Handler handlerFor(const std::string& keyword);

} // namespace ModifyKeywords

#endif
