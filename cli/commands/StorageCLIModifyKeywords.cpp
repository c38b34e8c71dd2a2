// The modify keywords of controller modes, port settings, rebuild mode,
// maintenance actions and the out-of-band interface: one row each, found
// by the keyword the frame matched.

#include "cli/commands/ModifyKeywordHandlers.h"

#include "cli/commands/StorageCLI.h"

namespace {

struct Row {
    const char* keyword;
    ModifyKeywords::Handler handler;
};

const Row kRows[] = {
    {"clearconfigdata", ModifyKeywords::maintenance},
    {"clearnvram", ModifyKeywords::maintenance},
    {"killconfig", ModifyKeywords::maintenance},
    {"lockup", ModifyKeywords::maintenance},
    {"drivernotify", ModifyKeywords::maintenance},
    {"readpdctrlinfo", ModifyKeywords::maintenance},
    {"dcacheerrorhandling", ModifyKeywords::maintenance},
    {"icacheerrorhandling", ModifyKeywords::maintenance},
    {"hbamode", ModifyKeywords::controllerMode},
    {"raidmode", ModifyKeywords::controllerMode},
    {"portmode", ModifyKeywords::portMode},
    {"discoveryprotocol", ModifyKeywords::discoveryProtocol},
    {"portmaxphyratelimit", ModifyKeywords::phyRateLimit},
    {"rebuildmode", ModifyKeywords::rebuildMode},
    {"startrebuild", ModifyKeywords::startRebuild},
    {"outofband", ModifyKeywords::outOfBand},
    {"i2caddress", ModifyKeywords::outOfBand},
    {"clockspeed", ModifyKeywords::outOfBand},
    {"clockstretching", ModifyKeywords::outOfBand},
    {"smbustype", ModifyKeywords::outOfBand},
    {"smbuschannel", ModifyKeywords::outOfBand},
    {"vdmdiscoverynotify", ModifyKeywords::outOfBand},
    {"initeids", ModifyKeywords::outOfBand},
};

} // namespace

ModifyKeywords::Handler ModifyKeywords::handlerFor(const std::string& keyword) {
    for (const Row& row : kRows)
        if (keyword == row.keyword)
            return row.handler;
    return nullptr;
}

void StorageCLI::ModifyDeviceSetting(bool forced) {
    const std::string keyword = m_storUtils->m_paramList.front().first;   // popped by the handler
    const ModifyKeywords::Handler handler = ModifyKeywords::handlerFor(keyword);
    if (handler)
        handler(*this, *m_storUtils, keyword, forced);
}
