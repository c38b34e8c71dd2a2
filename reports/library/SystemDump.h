#ifndef VEK_REPORTS_LIBRARY_SYSTEMDUMP_H
#define VEK_REPORTS_LIBRARY_SYSTEMDUMP_H

// The host's storage adapters and their volumes as the raw fields of their
// device handles, one labelled line per field.

#include <string>

#include "foundation/OutputStream.h"
#include "system/EsxiDiscovery.h"
#include "system/SysModUtils.h"

namespace VEKSDL_PRIVATE {

// Admits every adapter whose driver is not black-listed.
class SysTestPredicate : public Interface::SysMod::Discovery::StorageAdapterDiscoveryPredicate {
public:
    bool CanDiscoverStorageAdapter(const std::string (&table)[28],
                                   Interface::SysMod::Discovery::EnStorageAdapterType& kind) override;
};

// Kinds: 0 array controller, 1 host bus adapter, 2 other adapter, 3 volume.
void DumpPropTable(const std::string (&table)[28], Common::shared_ptr<Common::OutputStream> out, int kind,
                   unsigned indent);
void ProcessSysDumpCommand(const std::string& command, Common::shared_ptr<Common::OutputStream> out);

} // namespace VEKSDL_PRIVATE

#endif
