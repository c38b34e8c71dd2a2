#ifndef VEK_CLI_HELPERS_LDCACHECREATION_H
#define VEK_CLI_HELPERS_LDCACHECREATION_H

// The state of one "create type=ldcache": the popped parameters, the stop
// flag of the command and the devices its steps settle in turn.

#include <string>

#include "cli/language/CRangeExpander.h"
#include "cli/helpers/StorageUTILS.h"
#include "config/cache/SsdCachingNames.h"

struct StorageUTILS::LDCache {
    typedef Common::shared_ptr<Core::Device> DevicePtr;

    bool stop = false;
    bool forced = false;
    std::string size;
    std::string drives;
    std::string driveType;
    std::string dataLD;
    std::string raid;
    std::string writePolicy;
    std::string lineSize;
    CRangeExpander::DualPaths driveNames;
    // The controller's caching array before anything changed.
    DevicePtr existing;
    DevicePtr cachingArray;
    DevicePtr dataDrive;
};

namespace LDCacheNames {
namespace AC = Interface::StorageMod::ArrayController;
namespace SA = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CA = Interface::ConfigMod::Array;
namespace Dev = Interface::ZELTMod::Device;
namespace CAP = Interface::ZELTMod::Capability;
} // namespace LDCacheNames

#endif
