// Feature page D, NVMe: whether NVMe drives and their configuration are
// supported.

#include "diagnostics/features/FeatureCommandPageNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

namespace {

namespace DA = Interface::DiagnosticMod::ArrayController;
using namespace FeaturePages;

const Bit kNVMeFlags[] = {
    {0, DA::ATTR_NAME_NVME_FLAG, DA::ATTR_VALUE_NVME_FLAG_NVME_SUPPORTED, DA::ATTR_VALUE_NVME_FLAG_NVME_NOT_SUPPORTED},
    {1, DA::ATTR_NAME_NVME_FLAG, DA::ATTR_VALUE_NVME_FLAG_NVME_CONFIGURATION_SUPPORTED,
     DA::ATTR_VALUE_NVME_FLAG_NVME_CONFIGURATION_NOT_SUPPORTED},
};

const Member kMembersD1[] = {
    {"bNVMeFlags", 4, 1, rowsOf(kNVMeFlags), {0xFCu}},
};

const Subpage kSubpagesDSubpage1NVMe[] = {
    {0x0D, 1, "SENSE_FEATURE_PAGE_D_NVME_SUB_PAGE_1", "SENSE_FEATURE_PAGE_D_NVME_SUB_PAGE_1", rowsOf(kMembersD1)},
};

} // namespace

void ReadDeviceDiagnosticInfo::GetFeaturePageDSubpage1NVMe(const FeatureBuffer& buffer, DiagnosticNode parent) {
    decodeFeatureSubpages(buffer, parent, rowsOf(kSubpagesDSubpage1NVMe));
}

} // namespace Operations
