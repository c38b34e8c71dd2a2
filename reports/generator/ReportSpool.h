#ifndef VEK_REPORTS_GENERATOR_REPORTSPOOL_H
#define VEK_REPORTS_GENERATOR_REPORTSPOOL_H

// Report forms written ahead, device by device, while the tree is built:
// each form's text is kept deflated in memory and read back in the order
// the writers want it, so a report holds the devices' sections compressed
// instead of as nodes.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/OutputStream.h"

namespace VEKSDL_PRIVATE {

// The forms a spool keeps; the HTML form holds the section links of a
// device in front of its sections.
enum SpooledForm { SPOOL_HTML = 0, SPOOL_TEXT = 1, SPOOL_XML = 2, SPOOL_FORMS = 3 };

class ReportSpool {
public:
    // A piece of one form: where it starts in the form's text and its size.
    struct Piece {
        std::uint64_t start = 0;
        std::uint64_t length = 0;
    };

    ReportSpool();
    ~ReportSpool();
    ReportSpool(const ReportSpool&) = delete;
    ReportSpool& operator=(const ReportSpool&) = delete;

    // A stream that appends to the form; the piece covers what it took
    // between begin and end.
    Common::OutputStream& begin(SpooledForm form, Piece& piece);
    void end(SpooledForm form, Piece& piece);

    // Writes a piece to out; false when the form cannot be read back.
    // Pieces asked for in the order they were written are read straight
    // on; any other order reads the form again from its start.
    bool write(SpooledForm form, const Piece& piece, Common::OutputStream& out);

private:
    class Deflater;
    class Form;
    std::unique_ptr<Deflater> m_deflater;
    std::unique_ptr<Form> m_forms[SPOOL_FORMS];
};

} // namespace VEKSDL_PRIVATE

#endif
