#ifndef VEK_REPORTS_LIBRARY_REPORTOPENER_H
#define VEK_REPORTS_LIBRARY_REPORTOPENER_H

// Opens a saved report archive and validates the members its checksum
// member lists against their sizes and Adler-32 checksums.

#include <cstdint>
#include <memory>
#include <string>

namespace VEKSDL_PRIVATE {

class ReportOpener {
public:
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
    // The member's bytes in a buffer of the size it declares; size 0 (and
    // one byte) when missing, empty, too large to be held or shorter than
    // it declares.
    std::unique_ptr<unsigned char[]> UnzipFile(const std::string& name, std::uint32_t& size);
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
