// Feature page A, software RAID: whether the controller is a software RAID
// controller.

#include "diagnostics/features/FeaturePageNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

namespace {

namespace DA = Interface::DiagnosticMod::ArrayController;
using namespace FeaturePages;

const Bit kSoftwareRaidFlags[] = {
    {0, DA::ATTR_NAME_FLAG1, DA::ATTR_VALUE_FLAG1_CONTROLLER_IS_SOFTWARE_RAID,
     DA::ATTR_VALUE_FLAG1_CONTROLLER_IS_NOT_SOFTWARE_RAID},
};

const Member kMembers101[] = {
    {"bFlags1", 4, 1, rowsOf(kSoftwareRaidFlags), {0xFEu}},
};

const Subpage kSubpagesASubpage1SoftwareRAID[] = {
    {0x0A, 1, "SENSE_FEATURE_PAGE_A_SOFTWARE_RAID_SUB_PAGE_1", "SENSE_FEATURE_PAGE_A_SOFTWARE_RAID_SUB_PAGE_1",
     rowsOf(kMembers101)},
};

} // namespace

void ReadDeviceDiagnosticInfo::GetFeaturePageASubpage1SoftwareRAID(const FeatureBuffer& buffer, DiagnosticNode parent) {
    decodeFeatureSubpages(buffer, parent, rowsOf(kSubpagesASubpage1SoftwareRAID));
}

} // namespace Operations
