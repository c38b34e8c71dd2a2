#ifndef VEK_REPORTS_LIBRARY_REPORTOPENER_H
#define VEK_REPORTS_LIBRARY_REPORTOPENER_H

// Opens a saved report archive and validates the members its checksum
// member lists against their sizes and Adler-32 checksums.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/SharedPtr.h"

namespace VEKSDL_PRIVATE {

class ReportOpener {
public:
    // Members larger than this are refused before anything is allocated.
    static constexpr std::uint64_t kLargestMember = 1ull << 30;
    static constexpr std::uint64_t kLargestChecksumFile = 1ull << 20;

    // Opens only a regular file, without blocking on anything else.
    explicit ReportOpener(const std::string& fileName);
    ~ReportOpener();
    ReportOpener(const ReportOpener&) = delete;
    ReportOpener& operator=(const ReportOpener&) = delete;

    // Status 0 valid, 1 checksum file corrupt, 2 not a zip, 3 a member
    // failed, 4 no checksum file; false for 1 and 3.
    bool IsValidReportZIPFile(int& status, std::string& message);

private:
    void ValidateZIPFile();
    bool ValidateFileAndChecksum(const std::string& name, const std::string& sizeText, const std::string& checksumText);
    // The member's bytes; size 0 (and one byte) when missing, empty, larger
    // than limit or shorter than it declares.
    Common::shared_ptr<std::vector<unsigned char> > UnzipFile(const std::string& name, std::uint32_t& size, std::uint64_t limit);
    void setStatus(int code);

    std::string fileName;
    void* archive;
    bool validated;
    bool opened;
    int status;
    std::string message;
    int descriptor;
};

} // namespace VEKSDL_PRIVATE

#endif
