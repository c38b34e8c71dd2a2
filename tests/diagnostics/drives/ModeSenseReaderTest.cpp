// The mode page reader on a simulated drive's MODE SENSE(10) answers: the
// header with and without block descriptors, pages in page code order
// whatever the answer's order, duplicates, the PS bit, the longest page,
// a page running past the mode data, and refused or failed answers.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command/SCSIDevice.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "tests/diagnostics/ControllerTree.h"
#include "tests/diagnostics/DecodedStructure.h"

namespace {

typedef std::vector<std::string> Lines;
typedef std::vector<unsigned char> Bytes;

using DiagnosticReads::hex;

// The bytes as the reader renders them.
std::string shown(const Bytes& bytes) {
    std::string out;
    char one[6];
    for (unsigned char b : bytes) {
        std::snprintf(one, sizeof one, "%s0x%02X", out.empty() ? "" : " ", b);
        out += one;
    }
    return out;
}

// The first n bytes as the reader renders them.
std::string head(const Bytes& bytes, std::size_t n) { return shown(Bytes(bytes.begin(), bytes.begin() + n)); }

Bytes page(unsigned char first, unsigned char length) {
    Bytes p(length + 2u, 0x11);
    p[0] = first;
    p[1] = length;
    return p;
}

// A mode data answer: the header, descriptors bytes of block descriptors,
// the pages, and the mode data length counting them all (or as given).
Bytes answer(unsigned int descriptors, const std::vector<Bytes>& pages, int modeLength = -1) {
    Bytes a(8, 0);
    a[6] = static_cast<unsigned char>(descriptors >> 8);
    a[7] = static_cast<unsigned char>(descriptors);
    a.insert(a.end(), descriptors, 0x22);
    for (const Bytes& p : pages)
        a.insert(a.end(), p.begin(), p.end());
    const unsigned int length = modeLength < 0 ? static_cast<unsigned int>(a.size() - 2) : static_cast<unsigned int>(modeLength);
    a[0] = static_cast<unsigned char>(length >> 8);
    a[1] = static_cast<unsigned char>(length);
    return a;
}

class ModeSenseReader : public DiagnosticReads::ControllerTree {
protected:
    ModeSenseReader() : DiagnosticReads::ControllerTree("drive-diagnostics.json") {}

    Lines read(const Bytes& modeData) {
        editController([&](Sim::Controller& c) { c.drives[0].raw.modeSense = hex(modeData); });
        Core::DeviceList drives;
        Schema::findDown(controller, Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                         Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, drives);
        for (Common::shared_ptr<Core::Device> d : drives)
            if (dynamic_cast<Schema::PhysicalDrive&>(*d).physicalDriveNumber() == 0)
                return DiagnosticReads::decodedLines([&](Operations::DiagnosticNode parent) {
                    reader.GetModeSense(dynamic_cast<SCSIDevice&>(*d), parent);
                });
        ADD_FAILURE() << "no drive 0";
        return Lines();
    }
    // The header and then each page as "code: bytes".
    static Lines pages(const Lines& lines) {
        Lines out;
        std::string code;
        for (const std::string& line : lines) {
            const std::size_t value = line.find(" VALUE=");
            if (line.find("NAME=bHeader ") != std::string::npos)
                out.push_back("header: " + line.substr(value + 7));
            else if (line.find("NAME=bPageNumber ") != std::string::npos)
                code = line.substr(value + 7);
            else if (line.find("NAME=bPageData ") != std::string::npos)
                out.push_back(code + ": " + line.substr(value + 7));
        }
        return out;
    }

    Operations::ReadDeviceDiagnosticInfo reader;
};

TEST_F(ModeSenseReader, PublishesHeaderAndPagesInPageCodeOrder) {
    const Bytes p01 = page(0x01, 0x0A), p08 = page(0x08, 0x12), p0A = page(0x0A, 0x0A), p1C = page(0x1C, 0x00);
    const Bytes later08 = page(0x08, 0x02);
    const Bytes ps08 = page(0x88, 0x04);
    const Bytes longest = page(0x19, 0xFF);
    struct Case {
        const char* what;
        Bytes modeData;
        Lines expected;
    } cases[] = {
        {"no block descriptor", answer(0, {p01, p08, p0A}),
         {"header: " + head(answer(0, {p01, p08, p0A}), 8),
          "0x01: " + shown(p01), "0x08: " + shown(p08), "0x0A: " + shown(p0A)}},
        {"one block descriptor in the header", answer(8, {p01}),
         {"header: " + head(answer(8, {p01}), 16), "0x01: " + shown(p01)}},
        {"answer order does not count", answer(0, {p1C, p01, p08}),
         {"header: " + head(answer(0, {p1C, p01, p08}), 8),
          "0x01: " + shown(p01), "0x08: " + shown(p08), "0x1C: " + shown(p1C)}},
        {"a later duplicate replaces", answer(0, {p08, later08}),
         {"header: " + head(answer(0, {p08, later08}), 8),
          "0x08: " + shown(later08)}},
        {"the PS bit is no part of the code", answer(0, {ps08}),
         {"header: " + head(answer(0, {ps08}), 8), "0x08: " + shown(ps08)}},
        {"a 257-byte page, the walk goes on", answer(0, {longest, p01}),
         {"header: " + head(answer(0, {longest, p01}), 8),
          "0x01: " + shown(p01), "0x19: " + shown(longest)}},
        // The mode data end inside the second page: the first stays.
        {"a page past the mode data is dropped", answer(0, {p01, p08}, 6 + 12 + 4),
         {"header: " + head(answer(0, {p01, p08}, 22), 8),
          "0x01: " + shown(p01)}},
        // A mode data length past the buffer: the walk goes on over the
        // zeroed buffer to its end; bytes that did not arrive read as zero.
        {"a mode data length past the buffer", answer(0, {p01, p08, Bytes{0x0A, 0x0A, 0x11}}, 0xFFFF),
         {"header: " + head(answer(0, {p01}, 0xFFFF), 8), "0x00: " + shown(Bytes{0x00, 0x00}),
          "0x01: " + shown(p01), "0x08: " + shown(p08),
          "0x0A: " + shown(Bytes{0x0A, 0x0A, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0})}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, pages(read(c.modeData))) << c.what;
}

TEST_F(ModeSenseReader, InstancesAndByteArraysKeepTheirFixedSizes) {
    const Lines lines = read(answer(0, {page(0x01, 0x00)}));
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ("STRUCTURE NAME=MODE_SENSE_10", lines[0]);
    EXPECT_EQ(0u, lines[1].find("  MEMBER NAME=bHeader SIZE=0 TYPE=BYTE [] VALUE=")) << lines[1];
    EXPECT_EQ("  MEMBER_STRUCTURE NAME=ModePage TYPE=MODE_SENSE_PAGE []", lines[2]);
    EXPECT_EQ("    MEMBER_STRUCTURE_INSTANCE OFFSET=0", lines[3]);
    EXPECT_EQ("      MEMBER NAME=bPageNumber SIZE=1 TYPE=BYTE VALUE=0x01", lines[4]);
    EXPECT_EQ("      MEMBER NAME=bPageData SIZE=0 TYPE=BYTE [] VALUE=0x01 0x00", lines[5]);
}

TEST_F(ModeSenseReader, RefusedAnswerIsAFailureBlock) {
    // A header and descriptors without a page: refused, every status clean.
    const Lines lines = read(answer(8, {}));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("STRUCTURE NAME=MODE_SENSE_10", lines[0]);
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ("  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0000", lines[1]);
    EXPECT_EQ("  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00", lines[5]);
}

} // namespace
