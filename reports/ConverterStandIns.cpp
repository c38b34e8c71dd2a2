#include "reports/ReportGenerator.h"

// Stand in for the special converters until they land: each node takes the
// generic conversion.

namespace VEKSDL_PRIVATE {

void CReportGenerator::AddMetaStructure(const Composite& node, PropertyPtr parent) { AddProperties(node, parent); }
void CReportGenerator::AddMetaFlatStructure(const Composite& node, PropertyPtr parent) { AddProperties(node, parent); }
void CReportGenerator::AddMemberStructureArray(const Composite& node, PropertyPtr parent) {
    AddProperties(node, parent);
}

} // namespace VEKSDL_PRIVATE
