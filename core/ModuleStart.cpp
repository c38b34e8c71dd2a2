/*
 * Performs the core module's start-up, guarded by a static flag so that it happens once per
 * process.
 */
#include "core/ModuleStart.h"

#include "core/EventBroker.h"
#include "core/TreeDeltaEventSource.h"
#include "core/ZELTMod.h"

namespace Interface {
namespace ZELTMod {

void InitializeModule(const bool& enableDebugXMLFile, const bool& enableProfiling) {
    static bool sModuleInitialized = false;
    // The first call's switches win: after (true, false), a call with (false, true) changes
    // nothing.
    if (sModuleInitialized) return;
    sModuleInitialized = true;
    m_enableDebugXMLFile = enableDebugXMLFile;
    m_enableProfiling = enableProfiling;
    RegisterEventSource(EventSourceTreeDelta::EVENT_SOURCE_ZELTMOD_TREE_DELTA,
                        Common::shared_ptr<EventSourceCreatorBase>(new EventSourceCreator<EventSourceZELTModTreeDelta>()));
}

} // namespace ZELTMod
} // namespace Interface
