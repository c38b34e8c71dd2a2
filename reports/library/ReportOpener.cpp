#include "reports/library/ReportOpener.h"

#include <cstdint>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/Conversion.h"
#include "foundation/Zip.h"

namespace VEKSDL_PRIVATE {

namespace Zip = Common::Compression;

namespace {

const char* const kChecksumMember = "report.checksum";

const char* const kMessages[] = {
    "Report File is valid.",
    "Report File cannot be validated: Checksum file is corrupt.",
    "Report File cannot be validated: The report file is not a ZIP archive.",
    "Report File is Invalid: The file is either incomplete, or one of the individual files failed the validation "
    "tests.",
    "Report File cannot be validated: Checksum file not found.",
};

enum { VALID = 0, CORRUPT_CHECKSUM_FILE = 1, NOT_A_ZIP = 2, INVALID = 3, NO_CHECKSUM_FILE = 4 };

// A regular file opened without blocking and not through a link; -1 for
// anything else.
int openRegularFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool isSeparator(char c) { return c == ';' || c == '\r' || c == '\n'; }

} // namespace

ReportOpener::ReportOpener(const std::string& name)
    : fileName(name), archive(nullptr), validated(false), opened(false), status(-1), message(), descriptor(-1) {
    descriptor = openRegularFile(fileName);
    if (descriptor < 0)
        return;
    // The archive is read through the descriptor checked above, so the path
    // cannot be swapped for a pipe in between.
    const std::string held = "/proc/self/fd/" + Conversion::toString(descriptor);
    archive = Zip::UnZipOpen(held.c_str());
    opened = archive != nullptr;
}

ReportOpener::~ReportOpener() {
    if (opened)
        Zip::UnZipClose(archive);
    if (descriptor >= 0)
        ::close(descriptor);
}

void ReportOpener::setStatus(int code) {
    status = code;
    message = kMessages[code];
}

bool ReportOpener::IsValidReportZIPFile(int& code, std::string& text) {
    if (!opened) {
        code = NOT_A_ZIP;
        text = kMessages[NOT_A_ZIP];
        return true;
    }
    ValidateZIPFile();
    code = status;
    text = message;
    return status % 2 == 0;
}

std::unique_ptr<unsigned char[]> ReportOpener::UnzipFile(const std::string& name, std::uint32_t& size) {
    size = 0;
    unsigned long declared = 0;
    // The size field is 32 bits; the allocation bounds it further.
    if (Zip::UnZipTell(archive, name.c_str(), &declared) && declared != 0 && declared <= UINT32_MAX) {
        const unsigned int length = static_cast<unsigned int>(declared);
        std::unique_ptr<unsigned char[]> data;
        try {
            data.reset(new unsigned char[length]);
        } catch (const std::bad_alloc&) {
        }
        // A member that reads short would be checked with bytes it never held.
        if (data && Zip::UnZipReadFull(archive, name.c_str(), Zip::_ZipDataStream(data.get(), length))) {
            size = length;
            return data;
        }
    }
    return std::unique_ptr<unsigned char[]>(new unsigned char[1]());
}

bool ReportOpener::ValidateFileAndChecksum(const std::string& name, const std::string& sizeText,
                                           const std::string& checksumText) {
    // The declared size is checked before the member is read.
    unsigned long declared = 0;
    if (!Zip::UnZipTell(archive, name.c_str(), &declared) || declared > UINT32_MAX ||
        Conversion::hexToString(static_cast<std::uint32_t>(declared)) != sizeText)
        return false;
    std::uint32_t size = 0;
    std::unique_ptr<unsigned char[]> data = UnzipFile(name, size);
    // A member that is present and empty is valid with the checksum of no
    // bytes, as the archive writer lists it; one that cannot be read whole is not.
    if (size == 0 && declared != 0)
        return false;
    return Conversion::hexToString(Zip::GenerateChecksum(data.get(), size)) == checksumText;
}

void ReportOpener::ValidateZIPFile() {
    if (validated)
        return;
    validated = true;
    unsigned long declared = 0;
    const bool listed = Zip::UnZipTell(archive, kChecksumMember, &declared) && declared != 0;
    std::uint32_t size = 0;
    std::unique_ptr<unsigned char[]> data = UnzipFile(kChecksumMember, size);
    if (size == 0) {
        // Listed but not read whole (too large to hold, or shorter than it
        // declares): corrupt; absent or empty: not found.
        setStatus(listed ? CORRUPT_CHECKSUM_FILE : NO_CHECKSUM_FILE);
        return;
    }
    const std::string text(reinterpret_cast<const char*>(data.get()), size);
    data.reset();
    // The text left starts at from.
    std::string::size_type from = 0;
    for (;;) {
        setStatus(CORRUPT_CHECKSUM_FILE);
        const std::string::size_type end = text.find(';', from);
        if (end == std::string::npos)
            return;
        const std::string entry = text.substr(from, end - from);
        std::string::size_type next = end;
        while (next < text.size() && isSeparator(text[next]))
            ++next;
        const bool last = text.size() - next <= 1;
        if (!last)
            from = next;
        const std::string::size_type c = entry.find(':');
        if (c == std::string::npos || c == 0 || entry.size() != c + 18 || entry[c + 9] != ':')
            return;
        if (!ValidateFileAndChecksum(entry.substr(0, c), entry.substr(c + 1, 8), entry.substr(c + 10, 8))) {
            setStatus(INVALID);
            return;
        }
        if (last) {
            setStatus(VALID);
            return;
        }
    }
}

} // namespace VEKSDL_PRIVATE
