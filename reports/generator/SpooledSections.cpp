/*
 * Writes back report parts that already lie in a spool. The part number picks both the slot in
 * m_pieces and the spool form, so a piece filled through piece() must be asked for under the same
 * part.
 */
#include "reports/generator/SpooledSections.h"

namespace VEKSDL_PRIVATE {

SpooledSections::SpooledSections(std::shared_ptr<ReportSpool> spool, unsigned int sections)
    : PropertyComposite("SpooledSections"), m_spool(std::move(spool)), m_sections(sections) {}

SpooledForm spoolFormOf(SpooledPart part) {
    switch (part) {
    case SPOOLED_TEXT:
        return SPOOL_TEXT;
    case SPOOLED_XML:
        return SPOOL_XML;
    // A part other than text and XML is read back as HTML.
    default:
        return SPOOL_HTML;
    }
}

bool SpooledSections::writeSpooled(Common::OutputStream& out, SpooledPart part) const {
    // SPOOLED_PARTS is the length of m_pieces, so that value or a higher one would index past its
    // end. False means nothing was written, and writeNode then goes on to its own writers.
    if (part >= SPOOLED_PARTS || !m_spool)
        return false;
    m_spool->write(spoolFormOf(part), m_pieces[part], out);
    return true;
}

void SpooledSections::getTextContent(Common::OutputStream& out, VEKSDL::EDiagOutputType type, bool flag,
                                     unsigned int) const {
    if (type == VEKSDL::DIAG_OUTPUT_XML && !flag)
        writeSpooled(out, SPOOLED_XML);
}

} // namespace VEKSDL_PRIVATE
