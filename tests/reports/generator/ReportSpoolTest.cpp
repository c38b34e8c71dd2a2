#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/OutputStream.h"
#include "reports/generator/ReportSpool.h"

namespace {

using VEKSDL_PRIVATE::ReportSpool;
using VEKSDL_PRIVATE::SpooledForm;

// Text that does not compress to nothing, different for every seed.
std::string text(std::size_t size, unsigned int seed) {
    std::string out;
    out.reserve(size);
    unsigned int x = seed * 2654435761u + 1;
    while (out.size() < size) {
        x = x * 1103515245u + 12345u;
        out += static_cast<char>('!' + (x >> 16) % 90);
    }
    return out;
}

class Collected : public Common::OutputStream {
public:
    void Accept(const char* data, const unsigned int& length) override { text.append(data, length); }
    std::string text;
};

struct Written {
    SpooledForm form;
    std::string text;
    ReportSpool::Piece piece;
};

// Pieces on every side of the gathering size, in small writes and in one,
// spread over the forms as a report interleaves them.
TEST(ReportSpool, PiecesReadBackWhateverTheirSizesAndOrder) {
    // 3000000: a form whose deflated text spans several blocks.
    const std::size_t sizes[] = {1, 100, 65535, 65536, 65537, 200000, 3, 3000000, 70000, 0, 9};
    ReportSpool spool;
    std::vector<Written> written;
    unsigned int seed = 0;
    for (std::size_t size : sizes) {
        for (SpooledForm form : {VEKSDL_PRIVATE::SPOOL_HTML, VEKSDL_PRIVATE::SPOOL_TEXT, VEKSDL_PRIVATE::SPOOL_XML}) {
            Written w{form, text(size, ++seed), ReportSpool::Piece()};
            Common::OutputStream& out = spool.begin(form, w.piece);
            if (seed % 2 == 0) {
                out << w.text;
            } else {
                // Small writes that cross the gathering size part way.
                for (std::size_t at = 0; at < w.text.size(); at += 4000)
                    out << w.text.substr(at, 4000);
            }
            spool.end(form, w.piece);
            ASSERT_EQ(w.text.size(), w.piece.length);
            written.push_back(w);
        }
    }
    // In the order written, then backwards (each read starts the form again).
    for (const Written& w : written) {
        Collected back;
        ASSERT_TRUE(spool.write(w.form, w.piece, back));
        EXPECT_EQ(w.text, back.text) << w.form << " " << w.piece.start;
    }
    for (auto w = written.rbegin(); w != written.rend(); ++w) {
        Collected back;
        ASSERT_TRUE(spool.write(w->form, w->piece, back));
        EXPECT_EQ(w->text, back.text) << w->form << " " << w->piece.start;
    }
    // A piece beyond what the form holds is refused.
    ReportSpool::Piece beyond = written.back().piece;
    beyond.length += 1;
    Collected none;
    EXPECT_FALSE(spool.write(written.back().form, beyond, none));
}

// Pieces are deflated apart from the writer: a form written after another
// was read back still reads back whole, and a spool that goes unread with
// pieces still waiting goes cleanly.
TEST(ReportSpool, FormsWrittenAfterAReadAndSpoolsNeverReadBothHoldTogether) {
    ReportSpool spool;
    Written html{VEKSDL_PRIVATE::SPOOL_HTML, text(500000, 1), ReportSpool::Piece()};
    spool.begin(html.form, html.piece) << html.text;
    spool.end(html.form, html.piece);
    Collected first;
    ASSERT_TRUE(spool.write(html.form, html.piece, first));
    EXPECT_EQ(html.text, first.text);
    Written xml{VEKSDL_PRIVATE::SPOOL_XML, text(900000, 2), ReportSpool::Piece()};
    Common::OutputStream& out = spool.begin(xml.form, xml.piece);
    for (std::size_t at = 0; at < xml.text.size(); at += 1000)
        out << xml.text.substr(at, 1000);
    spool.end(xml.form, xml.piece);
    Collected second;
    ASSERT_TRUE(spool.write(xml.form, xml.piece, second));
    EXPECT_EQ(xml.text, second.text);

    for (int i = 0; i < 4; ++i) {
        ReportSpool unread;
        ReportSpool::Piece piece;
        unread.begin(VEKSDL_PRIVATE::SPOOL_TEXT, piece) << text(2000000, 3 + i);
        unread.end(VEKSDL_PRIVATE::SPOOL_TEXT, piece);
    }
}

} // namespace
