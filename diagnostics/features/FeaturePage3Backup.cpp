// Feature page 3, backup: write caching without a backup battery.

#include "diagnostics/features/FeaturePageNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

namespace {

namespace DA = Interface::DiagnosticMod::ArrayController;
using namespace FeaturePages;

const Bit kBackupFlags[] = {
    {0, DA::ATTR_NAME_FLAG, DA::ATTR_VALUE_FLAG_NO_BATTERY_WRITE_CACHE_SUPPORTED,
     DA::ATTR_VALUE_FLAG_NO_BATTERY_WRITE_CACHE_NOT_SUPPORTED},
};

const Member kMembers31[] = {
    {"bFlags", 4, 1, rowsOf(kBackupFlags), {0xFEu}},
};

const Subpage kSubpages3Subpage1Backup[] = {
    {0x03, 1, "SENSE_FEATURE_PAGE_3_BACKUP_SUB_PAGE_1", "SENSE_FEATURE_PAGE_3_BACKUP_SUB_PAGE_1", rowsOf(kMembers31)},
};

} // namespace

void ReadDeviceDiagnosticInfo::GetFeaturePage3Subpage1Backup(const FeatureBuffer& buffer, DiagnosticNode parent) {
    decodeFeatureSubpages(buffer, parent, rowsOf(kSubpages3Subpage1Backup));
}

} // namespace Operations
