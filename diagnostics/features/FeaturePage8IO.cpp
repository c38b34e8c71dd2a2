// Feature page 8, I/O: I/O features (subpage 1) and accelerated I/O by RAID
// level for firmware and driver (subpage 2, looked up only after
// subpage 1). Bit 4 of bFlags gets no entry at all.

#include "diagnostics/features/FeaturePageNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

namespace {

namespace DA = Interface::DiagnosticMod::ArrayController;
using namespace FeaturePages;

const Bit kIOFlags[] = {
    {0, DA::ATTR_NAME_FLAG, DA::ATTR_VALUE_FLAG_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED,
     DA::ATTR_VALUE_FLAG_FLEXIBLE_LATENCY_SCHEDULER_NOT_SUPPORTED},
    {1, DA::ATTR_NAME_FLAG, DA::ATTR_VALUE_FLAG_IO_BYPASS_SUPPORTED, DA::ATTR_VALUE_FLAG_IO_BYPASS_NOT_SUPPORTED},
    {2, DA::ATTR_NAME_FLAG, DA::ATTR_VALUE_FLAG_WRITE_VERIFY_SWITCH_SUPPORTED,
     DA::ATTR_VALUE_FLAG_WRITE_VERIFY_SWITCH_NOT_SUPPORTED},
    {3, DA::ATTR_NAME_FLAG, DA::ATTR_VALUE_FLAG_IO_ACCEL_ADVANCED_WRITES_SUPPORTED,
     DA::ATTR_VALUE_FLAG_IO_ACCEL_ADVANCED_WRITES_NOT_SUPPORTED},
    {5, DA::ATTR_NAME_FLAG, DA::ATTR_VALUE_FLAG_CBE_ON_NVME_SUPPORTED, DA::ATTR_VALUE_FLAG_CBE_ON_NVME_NOT_SUPPORTED},
};

const Member kMembers81[] = {
    {"bFlags", 4, 1, rowsOf(kIOFlags), {0xC0u}},
};

const Bit kAIORaidLevels[] = {
    {0, DA::ATTR_NAME_FLAG, DA::ATTR_VALUE_FLAG_RAID_0_SUPPORTED, DA::ATTR_VALUE_FLAG_RAID_0_NOT_SUPPORTED},
    {1, DA::ATTR_NAME_FLAG, DA::ATTR_VALUE_FLAG_RAID_1_10_1N_SUPPORTED, DA::ATTR_VALUE_FLAG_RAID_1_10_1N_NOT_SUPPORTED},
    {2, DA::ATTR_NAME_FLAG, DA::ATTR_VALUE_FLAG_RAID_5_50_SUPPORTED, DA::ATTR_VALUE_FLAG_RAID_5_50_NOT_SUPPORTED},
    {3, DA::ATTR_NAME_FLAG, DA::ATTR_VALUE_FLAG_RAID_6_60_SUPPORTED, DA::ATTR_VALUE_FLAG_RAID_6_60_NOT_SUPPORTED},
};

const Member kMembers82[] = {
    {"bFWAIOReadSupport", 4, 1, rowsOf(kAIORaidLevels), {0xF0u}},
    {"bDriverAIOReadSupport", 5, 2, rowsOf(kAIORaidLevels), {0xF0u}},
    {"bFWAIOWriteSupport", 6, 3, rowsOf(kAIORaidLevels), {0xF0u}},
    {"bDriverAIOWriteSupport", 7, 4, rowsOf(kAIORaidLevels), {0xF0u}},
};

const Subpage kSubpages8SubpagesIO[] = {
    {0x08, 1, "SENSE_FEATURE_PAGE_8_IO_SUB_PAGE_1", "SENSE_FEATURE_PAGE_8_IO_SUB_PAGE_1", rowsOf(kMembers81)},
    {0x08, 2, "SENSE_FEATURE_PAGE_8_IO_SUB_PAGE_2", "SENSE_FEATURE_PAGE_8_AIO_SUB_PAGE_2", rowsOf(kMembers82),
     Lookup::AfterPrevious},
};

} // namespace

void ReadDeviceDiagnosticInfo::GetFeaturePage8SubpagesIO(const FeatureBuffer& buffer, DiagnosticNode parent) {
    decodeFeatureSubpages(buffer, parent, rowsOf(kSubpages8SubpagesIO));
}

} // namespace Operations
