#include "reports/ReportGenerator.h"

// Stands in for the port-information arrays until they land: the node
// takes the generic conversion.

namespace VEKSDL_PRIVATE {

void CReportGenerator::AddMemberStructureArray(const Composite& node, PropertyPtr parent) {
    AddProperties(node, parent);
}

} // namespace VEKSDL_PRIVATE
