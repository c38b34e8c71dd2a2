#ifndef VEK_TESTS_REPORTS_LIBRARY_ARCHIVEMEMBERS_H
#define VEK_TESTS_REPORTS_LIBRARY_ARCHIVEMEMBERS_H

// Archive bytes collected from a stream and read back member by member.

#include <cstdio>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "foundation/OutputStream.h"
#include "foundation/Zip.h"

namespace ReportTests {

class MemoryStream : public Common::OutputStream {
public:
    void Accept(const char* data, const unsigned int& length) override { text.append(data, length); }
    std::string text;
};

struct Unpacked {
    std::vector<std::string> names;
    std::vector<std::string> contents;
};

inline Unpacked unpack(const std::string& bytes) {
    namespace Z = Common::Compression;
    Unpacked out;
    char path[] = "/tmp/vek_report_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return out;
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    void* unzip = written ? Z::UnZipOpen(path) : nullptr;
    Common::list<std::string> names;
    Z::UnZipListFiles(unzip, names);
    for (const std::string& name : names) {
        unsigned long size = 0;
        Z::UnZipTell(unzip, name.c_str(), &size);
        std::string content(size, '\0');
        if (size)
            Z::UnZipRead(unzip, name.c_str(), Z::_ZipDataStream(&content[0], static_cast<unsigned int>(size)));
        out.names.push_back(name);
        out.contents.push_back(content);
    }
    Z::UnZipClose(unzip);
    ::unlink(path);
    return out;
}

} // namespace ReportTests

#endif
