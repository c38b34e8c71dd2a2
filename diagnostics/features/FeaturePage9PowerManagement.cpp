// Feature page 9, power management: power modes, survival mode and the
// default-mode sub-command. Bits 0 to 2 of the sub-command bitmap get no
// entry at all.

#include "diagnostics/features/FeaturePageNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

namespace {

namespace DA = Interface::DiagnosticMod::ArrayController;
using namespace FeaturePages;

const Bit kPowerModes[] = {
    {0, DA::ATTR_NAME_POWER_MODE_SUPPORT_MAP, DA::ATTR_VALUE_POWER_MODE_SUPPORT_MAP_MAX_PERFORMANCE_SUPPORTED,
     DA::ATTR_VALUE_POWER_MODE_SUPPORT_MAP_MAX_PERFORMANCE_NOT_SUPPORTED},
    {1, DA::ATTR_NAME_POWER_MODE_SUPPORT_MAP, DA::ATTR_VALUE_POWER_MODE_SUPPORT_MAP_MIN_POWER_SUPPORTED,
     DA::ATTR_VALUE_POWER_MODE_SUPPORT_MAP_MIN_POWER_NOT_SUPPORTED},
    {2, DA::ATTR_NAME_POWER_MODE_SUPPORT_MAP, DA::ATTR_VALUE_POWER_MODE_SUPPORT_MAP_BALANCED_SUPPORTED,
     DA::ATTR_VALUE_POWER_MODE_SUPPORT_MAP_BALANCED_NOT_SUPPORTED},
};

const Bit kSurvivalMode[] = {
    {0, DA::ATTR_NAME_SURVIVAL_MODE_FLAG, DA::ATTR_VALUE_SURVIVAL_MODE_FLAG_SURVIVAL_MODE_SUPPORTED,
     DA::ATTR_VALUE_SURVIVAL_MODE_FLAG_SURVIVAL_MODE_NOT_SUPPORTED},
    {1, DA::ATTR_NAME_SURVIVAL_MODE_FLAG, DA::ATTR_VALUE_SURVIVAL_MODE_FLAG_SURVIVAL_MODE_CONFIGURABLE,
     DA::ATTR_VALUE_SURVIVAL_MODE_FLAG_SURVIVAL_MODE_NOT_CONFIGURABLE},
    {2, DA::ATTR_NAME_SURVIVAL_MODE_FLAG, DA::ATTR_VALUE_SURVIVAL_MODE_FLAG_SURVIVAL_MODE_ALWAYS_ENABLED,
     DA::ATTR_VALUE_SURVIVAL_MODE_FLAG_SURVIVAL_MODE_NOT_ALWAYS_ENABLED},
};

const Bit kPowerSubCommands[] = {
    {3, DA::ATTR_NAME_POWER_MODE_SUB_CMD_GET_DEFAULT_MODE_FLAG,
     DA::ATTR_VALUE_POWER_MODE_SUB_CMD_GET_DEFAULT_MODE_FLAG_ENABLED,
     DA::ATTR_VALUE_POWER_MODE_SUB_CMD_GET_DEFAULT_MODE_FLAG_NOT_ENABLED},
};

const Member kMembers91[] = {
    {"bPowerModeSupportBitmap", 4, 1, rowsOf(kPowerModes), {0xF8u}},
    {"bSurvivalModeFlag", 5, 2, rowsOf(kSurvivalMode), {0xF8u}},
    {"bPowerModeSubCommandSupportBitmap", 6, 3, rowsOf(kPowerSubCommands), {0xF0u}},
};

const Subpage kSubpages9Subpage1PowerManagement[] = {
    {0x09, 1, "SENSE_FEATURE_PAGE_9_POWER_MANAGEMENT_SUB_PAGE_1", "SENSE_FEATURE_PAGE_9_POWER_MANAGEMENT_SUB_PAGE_1",
     rowsOf(kMembers91)},
};

} // namespace

void ReadDeviceDiagnosticInfo::GetFeaturePage9Subpage1PowerManagement(const FeatureBuffer& buffer,
                                                                      DiagnosticNode parent) {
    decodeFeatureSubpages(buffer, parent, rowsOf(kSubpages9Subpage1PowerManagement));
}

} // namespace Operations
