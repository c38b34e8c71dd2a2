#ifndef VEK_COMMON_DEVICENAMES_H
#define VEK_COMMON_DEVICENAMES_H

// Short English display names of devices, built from published attributes.
// Naming never fails: a missing attribute selects a fallback text or leaves
// its piece out. Every function takes a device that is not empty.

#include <string>

#include "core/Device.h"

namespace VEKCOMMON {

// The name of an NVMe host bus adapter, whoever shows one.
extern const char* const strCommonNVMeContainerName;

// The nearest device up the tree, the device itself included, that carries
// a controller name; the top of the tree when none does.
Common::shared_ptr<Core::Device> GetController(Common::shared_ptr<Core::Device> device);
// Whether every port below the device (none counts) runs in HBA mode.
bool IsControllerHBAOnly(Common::shared_ptr<Core::Device> device);
// "", "HBA Mode", "RAID Mode" or "Unsupported Mode".
std::string GetControllerModeString(Common::shared_ptr<Core::Device> device);
// Controllers, failed controllers and host bus adapters.
std::string GetControllerName(Common::shared_ptr<Core::Device> device);

std::string GetPhysicalOrTapeDriveName(Common::shared_ptr<Core::Device> device);
std::string GetStorageEnclosureName(Common::shared_ptr<Core::Device> device);
std::string GetArrayName(Common::shared_ptr<Core::Device> device);
std::string GetSEPName(Common::shared_ptr<Core::Device> device);
std::string GetStorageVolumeName(Common::shared_ptr<Core::Device> device);
std::string GetLogicalDriveName(Common::shared_ptr<Core::Device> device);

// One label-and-value row of a device-details page.
struct CommonAttribute {
    CommonAttribute();

    bool leadFlag1;
    bool leadFlag2;
    std::string name;
    std::string value;
    bool markFlag;
    bool delayFlag;
};

// The attribute's text, or "NA" when the device lacks the attribute.
std::string GetValueWithNA(std::string name, Common::shared_ptr<Core::Device> device);

// Replaces every occurrence of searched in text, starting again at the
// beginning after each replacement. An empty searched text changes nothing;
// when the replacement holds the searched text, the search goes on after the
// replacement instead, so the walk always ends.
void Replace(std::string& text, const std::string& searched, const std::string& replacement);

} // namespace VEKCOMMON

#endif
