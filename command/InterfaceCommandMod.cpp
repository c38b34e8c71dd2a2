#include "command/InterfaceCommandMod.h"

#include "command/payload/Catalogue.h"

namespace Interface {
namespace CommandMod {

namespace {
bool m_enableProfiling = false;
} // namespace

void InitializeModule(const bool& enableProfiling) {
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;
    m_enableProfiling = enableProfiling;
    Payload::EnsureCatalogueRegistered();
}

bool profilingEnabled() {
    return m_enableProfiling;
}

} // namespace CommandMod
} // namespace Interface
