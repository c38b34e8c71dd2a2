#ifndef VEK_REPORTS_GENERATOR_SPOOLEDSECTIONS_H
#define VEK_REPORTS_GENERATOR_SPOOLEDSECTIONS_H

// A device's sections after they were written ahead into the report spool:
// one child node in their place that writes each form's piece back.

#include <memory>

#include "reports/generator/PropertyComposite.h"
#include "reports/generator/ReportSpool.h"

namespace VEKSDL_PRIVATE {

class SpooledSections : public PropertyComposite {
public:
    SpooledSections(std::shared_ptr<ReportSpool> spool, unsigned int sections);

    // Where each part went while it was written.
    ReportSpool::Piece& piece(SpooledPart part) { return m_pieces[part]; }

    bool writeSpooled(Common::OutputStream& out, SpooledPart part) const override;
    unsigned int spooledSections() const override { return m_sections; }
    // The XML form is its spooled piece; no other form writes anything here.
    void getTextContent(Common::OutputStream& out, VEKSDL::EDiagOutputType type, bool flag,
                        unsigned int level) const override;

private:
    std::shared_ptr<ReportSpool> m_spool;
    unsigned int m_sections;
    ReportSpool::Piece m_pieces[SPOOLED_PARTS];
};

// The spool form each part is kept in.
SpooledForm spoolFormOf(SpooledPart part);

} // namespace VEKSDL_PRIVATE

#endif
