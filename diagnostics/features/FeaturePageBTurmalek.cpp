// Feature page B, Turmalek: whether the controller supports SMR
// virtualization.

#include "diagnostics/features/FeaturePageNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

namespace {

namespace DA = Interface::DiagnosticMod::ArrayController;
using namespace FeaturePages;

const Bit kTurmalekFlags[] = {
    {0, DA::ATTR_NAME_FLAG1, DA::ATTR_VALUE_FLAG1_SMR_VIRTUALIZATION_SUPPORTED,
     DA::ATTR_VALUE_FLAG1_SMR_VIRTUALIZATION_NOT_SUPPORTED},
};

const Member kMembers111[] = {
    {"bFlags1", 4, 1, rowsOf(kTurmalekFlags), {0xFEu}},
};

const Subpage kSubpagesBSubpage1Turmalek[] = {
    {0x0B, 1, "SENSE_FEATURE_PAGE_B_TURMALEK_SUB_PAGE_1", "SENSE_FEATURE_PAGE_B_TURMALEK_SUB_PAGE_1",
     rowsOf(kMembers111)},
};

} // namespace

void ReadDeviceDiagnosticInfo::GetFeaturePageBSubpage1Turmalek(const FeatureBuffer& buffer, DiagnosticNode parent) {
    decodeFeatureSubpages(buffer, parent, rowsOf(kSubpagesBSubpage1Turmalek));
}

} // namespace Operations
