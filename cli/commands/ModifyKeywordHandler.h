#ifndef VEK_CLI_COMMANDS_MODIFYKEYWORDHANDLER_H
#define VEK_CLI_COMMANDS_MODIFYKEYWORDHANDLER_H

// The shape of one modify keyword's handler inside the keyword groups of
// the caches, the boot settings and the drive maintenance, and the table
// row that names it.

#include <string>

class StorageCLI;
class StorageUTILS;

typedef void (*ModifyKeywordHandler)(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);

struct ModifyKeywordRow {
    const char* keyword;
    ModifyKeywordHandler handler;
};

// Runs the row of the keyword; false when the table has none.
template <unsigned int N>
bool runModifyKeyword(const ModifyKeywordRow (&rows)[N], StorageCLI& cli, StorageUTILS& utils,
                      const std::string& keyword, bool forced) {
    for (const ModifyKeywordRow& row : rows)
        if (keyword == row.keyword) {
            row.handler(cli, utils, keyword, forced);
            return true;
        }
    return false;
}

// The cache ratio and no-battery write cache keywords (their own file).
void modifyCacheRatio(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);
void modifyNoBatteryWriteCache(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced);

#endif
