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

} // namespace
