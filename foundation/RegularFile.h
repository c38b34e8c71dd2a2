#ifndef VEK_FOUNDATION_REGULARFILE_H
#define VEK_FOUNDATION_REGULARFILE_H

// Reading a file named from outside: opened without following a final link
// (unless the caller allows one) and without blocking (a pipe with no writer, a device), its kind checked on
// the open descriptor, its size checked against a limit before anything is
// read, and never more than the limit read even when it grows meanwhile.

#include <cstdint>
#include <string>

namespace Common {

enum class FileReadStatus {
    Read,
    Missing,      // nothing at the path
    Link,         // a symbolic link
    Directory,
    NotRegular,   // a pipe, socket or device
    TooLarge,     // over the limit
    Unreadable,   // cannot be opened or read (errno in the result)
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Unreadable;
    int error = 0;
    bool ok() const { return status == FileReadStatus::Read; }
};

// Reads the whole file at path into contents when it is a regular file of at
// most limit bytes. followLink reads what a final link names (its kind is
// still checked); otherwise a link is refused.
FileReadResult ReadRegularFile(const std::string& path, std::uint64_t limit, std::string& contents,
                               bool followLink = false);

// What is wrong, in a few words ("is a named pipe or device", "is larger than
// 64 KiB"...); empty for Read.
std::string FileReadProblem(const FileReadResult& result, std::uint64_t limit);

// Opens path for reading with the same checks and no size limit; the
// descriptor (blocking again) or -1 with the status in result.
int OpenRegularFile(const std::string& path, FileReadResult& result, bool followLink = false);

} // namespace Common

#endif
