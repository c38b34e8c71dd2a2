/*
 * Checks the text that DumpPropTable writes for a table of 28 strings, for each of five kinds. The
 * output is gathered in a memory stream and split into lines, whose number, indent and colon
 * column are then compared. The values are numbered placeholders, apart from a device path and one
 * empty entry.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/OutputStream.h"
#include "reports/library/SystemDump.h"

namespace {

class MemoryStream : public Common::OutputStream {
public:
    // Appends by length, so the data needs no terminating zero and successive writes join into one
    // text.
    void Accept(const char* data, const unsigned int& length) override { text.append(data, length); }
    std::string text;
};

// Only text ended by a line feed counts as a line: "a\nb" gives just "a", so an unterminated last
// line would show up as a wrong count.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::string::size_type start = 0, end;
    while ((end = text.find('\n', start)) != std::string::npos) {
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

TEST(SystemDump, EachKindPrintsItsFieldsWithTheDeviceNodeInUpperCase) {
    std::string table[28];
    for (int i = 0; i < 28; ++i)
        table[i] = "v" + std::to_string(i);
    // The path is in lower case so that the conversion to upper case can be seen, and entry 13 is
    // empty to show what becomes of a field without a value.
    table[4] = "/dev/vmhba1";
    table[13] = "";
    const struct {
        int kind;
        unsigned indent;
        std::size_t count;
    } kCases[] = {{0, 0, 20}, {1, 0, 22}, {2, 0, 22}, {3, 5, 13}, {7, 0, 28}};
    for (const auto& c : kCases) {
        Common::shared_ptr<MemoryStream> out(new MemoryStream);
        VEKSDL_PRIVATE::DumpPropTable(table, out, c.kind, c.indent);
        std::vector<std::string> got = lines(out->text);
        ASSERT_EQ(got.size(), c.count) << c.kind;
        for (const std::string& l : got) {
            // Labels are padded to 23 characters, so the colon stands at index 23 after the
            // indent, which is index 28 for kind 3 with its indent of 5.
            EXPECT_EQ(l.substr(0, c.indent), std::string(c.indent, ' ')) << l;
            EXPECT_EQ(l[c.indent + 23], ':') << l;
        }
        EXPECT_NE(out->text.find("Device Node            :/DEV/VMHBA1\n"), std::string::npos) << c.kind;
    }
    Common::shared_ptr<MemoryStream> out(new MemoryStream);
    VEKSDL_PRIVATE::DumpPropTable(table, out, 0, 0);
    EXPECT_EQ(lines(out->text)[0], "PCI Vendor/Device ID   :v0");
    // An empty value keeps its line, with nothing after the colon.
    EXPECT_NE(out->text.find("\nDriver Version         :\n"), std::string::npos);
    EXPECT_EQ(out->text.find("Firmware Version"), std::string::npos);
}

} // namespace
