// Saved report archives built with python's zipfile, validated against
// their checksum member.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/time.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "reports/library/ReportOpener.h"
#include "reports/library/SavedReportRequests.h"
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
elif case == 'huge': checksum += 'huge.bin:C0000000:00000001;\r\n'
elif case == 'size-mismatch': checksum = lines[0] + line('KDXReport.xml', members['KDXReport.xml'], size=5)
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    for n, d in members.items(): z.writestr(n, d)
    if checksum is not None: z.writestr('report.checksum', checksum)
    if case == 'huge':
        # A member declaring 3 GiB: its local and central sizes say so.
        info = zipfile.ZipInfo('huge.bin')
        z.writestr(info, b'')
if case == 'huge':
    data = bytearray(open(path, 'rb').read())
    at = data.rfind(b'PK\x01\x02')
    data[at + 24:at + 28] = (3 << 30).to_bytes(4, 'little')
    open(path, 'wb').write(data)
)PY";

class ReportOpening : public TempDirTest {
protected:
    std::string archive(const std::string& name) {
        const std::string script = write("build.py", kBuild);
        const std::string path = dir + "/" + name + ".zip";
        EXPECT_EQ(0, FormTools::run("/usr/bin/python3 " + FormTools::quoted(script) + " " + FormTools::quoted(path) +
                                    " " + name))
            << name;
        return path;
    }
};

const char* const kValid = "Report File is valid.";
const char* const kCorrupt = "Report File cannot be validated: Checksum file is corrupt.";
const char* const kNotZip = "Report File cannot be validated: The report file is not a ZIP archive.";
const char* const kInvalid =
    "Report File is Invalid: The file is either incomplete, or one of the individual files failed the validation tests.";
const char* const kNotFound = "Report File cannot be validated: Checksum file not found.";

TEST_F(ReportOpening, ArchivesAgainstTheirChecksumLines) {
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
    };
    for (const auto& c : cases) {
        VEKSDL_PRIVATE::ReportOpener opener(archive(c.archive));
        int status = -1;
        std::string message;
        EXPECT_EQ(c.status % 2 == 0, opener.IsValidReportZIPFile(status, message)) << c.archive;
        EXPECT_EQ(c.status, status) << c.archive;
        EXPECT_EQ(c.message, message) << c.archive;
        // Asked again, the stored answer.
        status = -1;
        message.clear();
        opener.IsValidReportZIPFile(status, message);
        EXPECT_EQ(c.status, status) << c.archive;
        EXPECT_EQ(c.message, message) << c.archive;
    }
}

TEST_F(ReportOpening, AMemberDeclaringGibibytesIsRefusedUnread) {
    const std::string path = archive("huge");
    // A buffer of the declared size would raise the peak resident size by
    // gigabytes.
    struct rusage before;
    ASSERT_EQ(0, getrusage(RUSAGE_SELF, &before));
    VEKSDL::SDLValidationResult result = VEKSDL::SDLValidateReport(path);
    EXPECT_FALSE(result.valid);
    EXPECT_EQ(3, result.status);
    EXPECT_EQ(kInvalid, result.message);
    struct rusage after;
    ASSERT_EQ(0, getrusage(RUSAGE_SELF, &after));
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256L * 1024);   // KiB
}

TEST_F(ReportOpening, OnlyRegularZipFilesAreOpened) {
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    const std::vector<std::string> paths = {write("plain.txt", "not a zip\n"), fifo, "/dev/zero",
                                            dir + "/absent.zip", dir};
    for (const std::string& path : paths) {
        VEKSDL::SDLValidationResult result = VEKSDL::SDLValidateReport(path);
        EXPECT_TRUE(result.valid) << path;
        EXPECT_EQ(2, result.status) << path;
        EXPECT_EQ(kNotZip, result.message) << path;
    }
}

} // namespace
