// Saved report archives built with python's zipfile, validated against
// their checksum member.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "reports/library/ReportOpener.h"
#include "reports/library/SavedReportRequests.h"
#include "tests/common/LowMemoryChild.h"
#include "tests/foundation/TempDirTest.h"
#include "tests/reports/FormTools.h"

namespace {

// Writes the archive sys.argv[1] of the case sys.argv[2].
const char* const kBuild = R"PY(
import sys, zipfile, zlib
path, case = sys.argv[1], sys.argv[2]
members = {'KDXReport.txt': b'text report\r\n' * 50, 'KDXReport.xml': b'<?xml version="1.0"?><r/>'}
def line(name, data, size=None, adler=None):
    size = len(data) if size is None else size
    adler = zlib.adler32(data) if adler is None else adler
    return '%s:%08X:%08X;\r\n' % (name, size, adler)
lines = [line(n, d) for n, d in members.items()]
checksum = ''.join(lines)
extra = {}
if case == 'no-crlf': checksum = checksum[:-2]
elif case == 'one-stray': checksum = checksum[:-2] + 'x'
elif case == 'two-stray': checksum = checksum[:-2] + 'xy'
elif case == 'unended': checksum = checksum[:-3]
elif case == 'lower': checksum = lines[0] + lines[1].lower().replace('kdxreport.xml', 'KDXReport.xml')
elif case == 'seven': checksum = lines[0] + lines[1].replace(':000000', ':00000', 1)
elif case == 'nine': checksum = lines[0] + lines[1].replace(':000000', ':0000000', 1)
elif case == 'colon': members['a:b'] = b'x'; checksum += line('a:b', b'x')
elif case == 'missing': checksum += line('gone.txt', b'x')
elif case == 'empty-member': members['empty'] = b''; checksum += line('empty', b'')
elif case == 'empty-member-wrong-checksum': members['empty'] = b''; checksum += line('empty', b'', adler=0)
elif case == 'missing-empty': checksum += line('gone.txt', b'')
elif case == 'changed': members['KDXReport.xml'] = b'<?xml version="1.0"?><s/>'
elif case == 'no-checksum': checksum = None
elif case == 'empty-checksum': checksum = ''
elif case == 'big-checksum': checksum += ' ' * (1 << 20)
elif case == 'long-checksum': checksum = ''.join(lines) * 20000
elif case == 'huge': checksum += 'huge.bin:C0000000:00000001;\r\n'
elif case == 'short': members['tail.bin'] = b'abc'; checksum += line('tail.bin', b'abc' + bytes(5))
elif case == 'size-mismatch': checksum = lines[0] + line('KDXReport.xml', members['KDXReport.xml'], size=5)
if case == 'gibibyte':
    # One member of a gibibyte and a byte of zeros, whose Adler-32 keeps a
    # at 1 and counts the bytes in b.
    size = (1 << 30) + 1
    checksum += '%s:%08X:%08X;\r\n' % ('zeros.bin', size, ((size % 65521) << 16) | 1)
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED, compresslevel=1) as z:
    for n, d in members.items(): z.writestr(n, d)
    if case == 'gibibyte':
        with z.open('zeros.bin', 'w') as f:
            block = bytes(1 << 24)
            for _ in range(64): f.write(block)
            f.write(b'\0')
    if checksum is not None: z.writestr('report.checksum', checksum)
    if case == 'huge':
        # A member declaring 3 GiB: its local and central sizes say so.
        info = zipfile.ZipInfo('huge.bin')
        z.writestr(info, b'')
if case == 'short':
    # tail.bin declares five bytes more than its data holds, in both headers.
    data = bytearray(open(path, 'rb').read())
    local = data.find(b'tail.bin') - 30
    central = data.rfind(b'PK\x01\x02', 0, data.rfind(b'tail.bin'))
    data[local + 22:local + 26] = (8).to_bytes(4, 'little')
    data[central + 24:central + 28] = (8).to_bytes(4, 'little')
    open(path, 'wb').write(data)
if case == 'huge':
    data = bytearray(open(path, 'rb').read())
    at = data.rfind(b'PK\x01\x02')
    data[at + 24:at + 28] = (3 << 30).to_bytes(4, 'little')
    open(path, 'wb').write(data)
)PY";

class ReportOpening : public TempDirTest {
protected:
    // The name picks the branch in the script and also names the file. A name without a branch
    // there, such as valid, gives the untouched archive: two members and a checksum line for each.
    // A failing script is recorded with the case name, but the path is still returned and the test
    // goes on.
    std::string archive(const std::string& name) {
        const std::string script = write("build.py", kBuild);
        const std::string path = dir + "/" + name + ".zip";
        EXPECT_EQ(0, FormTools::run("/usr/bin/python3 " + FormTools::quoted(script) + " " + FormTools::quoted(path) +
                                    " " + name))
            << name;
        return path;
    }
};

// The five messages are compared whole, so a change to the library's wording has to be made here
// too. They go with these statuses: 0 valid, 1 corrupt, 2 not a ZIP archive, 3 invalid, 4 checksum
// file not found.
const char* const kValid = "Report File is valid.";
const char* const kCorrupt = "Report File cannot be validated: Checksum file is corrupt.";
const char* const kNotZip = "Report File cannot be validated: The report file is not a ZIP archive.";
const char* const kInvalid =
    "Report File is Invalid: The file is either incomplete, or one of the individual files failed the validation tests.";
const char* const kNotFound = "Report File cannot be validated: Checksum file not found.";

TEST_F(ReportOpening, ArchivesAgainstTheirChecksumLines) {
    // After the last semicolon nothing at all, or one stray character, is accepted, but two are
    // not. The seven and nine cases turn 00000019 into 0000019 and 000000019, so a number must
    // have eight digits. In changed the new member is also 25 bytes long, so only its checksum
    // gives it away. In long-checksum two lines of 34 characters, 20000 times over, make 1360000
    // characters, more than the 1048576 of a mebibyte.
    const struct {
        const char* archive;
        int status;
        const char* message;
    } cases[] = {
        {"valid", 0, kValid},
        {"no-crlf", 0, kValid},
        {"one-stray", 0, kValid},
        {"two-stray", 1, kCorrupt},
        {"unended", 1, kCorrupt},
        {"lower", 3, kInvalid},
        {"seven", 1, kCorrupt},
        {"nine", 1, kCorrupt},
        {"colon", 1, kCorrupt},
        {"missing", 3, kInvalid},
        // An empty member lists size 0 and the checksum of no bytes, 1.
        {"empty-member", 0, kValid},
        {"empty-member-wrong-checksum", 3, kInvalid},
        {"missing-empty", 3, kInvalid},
        {"changed", 3, kInvalid},
        {"size-mismatch", 3, kInvalid},
        {"no-checksum", 4, kNotFound},
        {"empty-checksum", 4, kNotFound},
        {"big-checksum", 1, kCorrupt},
        // Over a mebibyte of lines, each one right.
        {"long-checksum", 0, kValid},
    };
    for (const auto& c : cases) {
        VEKSDL_PRIVATE::ReportOpener opener(archive(c.archive));
        int status = -1;
        std::string message;
        // The return value is true for the even statuses 0, 2 and 4 and false for 1 and 3. So true
        // alone does not mean a valid archive: no-checksum returns true with status 4.
        EXPECT_EQ(c.status % 2 == 0, opener.IsValidReportZIPFile(status, message)) << c.archive;
        EXPECT_EQ(c.status, status) << c.archive;
        EXPECT_EQ(c.message, message) << c.archive;
        // Asked again, the stored answer.
        status = -1;
        // Both outputs are wiped, so the second call has to fill them in again to pass.
        message.clear();
        opener.IsValidReportZIPFile(status, message);
        EXPECT_EQ(c.status, status) << c.archive;
        EXPECT_EQ(c.message, message) << c.archive;
    }
}

// Its zero tail was never read: checked with those bytes, a truncated
// member would pass.
TEST_F(ReportOpening, AMemberThatReadsShortOfItsSizeIsNotReportedValid) {
    // The member tail.bin holds 3 bytes, but both its headers and its checksum line say 8, and the
    // line's Adler-32 is that of abc and five zero bytes. Comparing sizes is not enough; the read
    // has to be seen to stop after 3 bytes.
    VEKSDL::SDLValidationResult result = VEKSDL::SDLValidateReport(archive("short"));
    EXPECT_FALSE(result.valid);
    EXPECT_EQ(3, result.status);
    EXPECT_EQ(kInvalid, result.message);
}

// No size of the code's own: a member as large as can be held is read.
TEST_F(ReportOpening, AMemberOverAGibibyteIsReadAndValidated) {
    // The member zeros.bin is 1073741825 zero bytes. Adler-32 starts with a at 1 and b at 0, and
    // each zero byte adds a to b, so b ends as 1073741825 modulo 65521, which is 49198 or C02E,
    // and the checksum is C02E0001.
    const std::string path = archive("gibibyte");
    VEKSDL::SDLValidationResult result = VEKSDL::SDLValidateReport(path);
    EXPECT_TRUE(result.valid);
    EXPECT_EQ(0, result.status);
    EXPECT_EQ(kValid, result.message);
}

// The declared 3 GiB cannot be allocated under the child's cap: that member
// fails, and the failed allocation leaves the opener as an answer.
TEST_F(ReportOpening, AMemberDeclaringMoreThanCanBeAllocatedFailsItsReadInsteadOfCrashing) {
    SKIP_WITHOUT_ADDRESS_SPACE_CAP();
    // Built before the child starts, so that python does not run under the memory cap.
    const std::string path = archive("huge");
    LowMemoryChild::ExpectHolds([&]() {
        VEKSDL::SDLValidationResult result = VEKSDL::SDLValidateReport(path);
        return !result.valid && result.status == 3 && result.message == kInvalid;
    });
}

TEST_F(ReportOpening, OnlyRegularZipFilesAreOpened) {
    const std::string fifo = dir + "/fifo";
    // Nothing ever writes to this fifo, so an ordinary blocking open for reading would hang the
    // test instead of failing it.
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    // A link another user placed is not followed, even to a valid report.
    const std::string link = dir + "/link.zip";
    ASSERT_EQ(0, ::symlink(archive("valid").c_str(), link.c_str()));
    const std::vector<std::string> paths = {write("plain.txt", "not a zip\n"), fifo, "/dev/zero",
                                            dir + "/absent.zip", dir, link};
    for (const std::string& path : paths) {
        VEKSDL::SDLValidationResult result = VEKSDL::SDLValidateReport(path);
        // As with the opener's return value, true goes with the even status 2; it does not mean
        // that the archive was validated.
        EXPECT_TRUE(result.valid) << path;
        EXPECT_EQ(2, result.status) << path;
        EXPECT_EQ(kNotZip, result.message) << path;
    }
}

} // namespace
