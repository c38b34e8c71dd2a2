/*
 * Reads a whole regular file into a string under a size limit and reports every outcome as a
 * status with an errno value. Opening and reading are separate steps: the first classifies
 * whatever is at the path and yields a descriptor only for a regular file, the second reads from
 * that descriptor. The status can then be turned into words that complete a sentence about the
 * file.
 */
#include "foundation/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Common {

namespace {

FileReadResult Status(FileReadStatus status, int error = 0) {
    FileReadResult result;
    result.status = status;
    result.error = error;
    return result;
}

std::string SizeText(std::uint64_t bytes) {
    // Uses a larger unit only when it divides evenly: 3145728 gives "3 MiB", 2048 gives "2 KiB"
    // and 1536 stays "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0)
        return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

int OpenRegularFile(const std::string& path, FileReadResult& result, bool followLink) {
    // Without O_NONBLOCK, opening a pipe that has no writer would hang here, before fstat could
    // reject it.
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        // Saved at once, since later calls may overwrite errno.
        const int e = errno;
        result = e == ENOENT ? Status(FileReadStatus::Missing, e)
                 : e == ELOOP ? Status(FileReadStatus::Link, e)
                              : Status(FileReadStatus::Unreadable, e);
        return -1;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0)
        result = Status(FileReadStatus::Unreadable, errno);
    else if (S_ISDIR(status.st_mode))
        result = Status(FileReadStatus::Directory, EISDIR);
    else if (!S_ISREG(status.st_mode))
        result = Status(FileReadStatus::NotRegular, EINVAL);
    else {
        // A regular file never blocks; the flag only guarded the open.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        result = Status(FileReadStatus::Read);
        // The caller now owns the descriptor and must close it; the other paths return -1 with
        // nothing left open.
        return fd;
    }
    ::close(fd);
    return -1;
}

FileReadResult ReadRegularFile(const std::string& path, std::uint64_t limit, std::string& contents,
                               bool followLink) {
    FileReadResult result;
    const int fd = OpenRegularFile(path, result, followLink);
    if (fd < 0)
        return result;
    struct stat status;
    // Rejects a file already too large without reading it; the check in the loop catches one that
    // grows afterwards.
    if (::fstat(fd, &status) == 0 && static_cast<std::uint64_t>(status.st_size) > limit) {
        ::close(fd);
        return Status(FileReadStatus::TooLarge, EFBIG);
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        // One byte past the limit at most, to tell a file that grew.
        const std::uint64_t left = limit + 1 - text.size();
        // With a limit of 10, a 10-byte file is read, then one more byte is asked for and read
        // returns 0, so it passes. An eleventh byte would make it too large.
        const ssize_t n = ::read(fd, buffer, left < sizeof buffer ? static_cast<std::size_t>(left) : sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result = Status(FileReadStatus::Unreadable, errno);
            break;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > limit) {   // it grew while being read
            result = Status(FileReadStatus::TooLarge, EFBIG);
            break;
        }
    }
    ::close(fd);
    // The caller's string is replaced only on success, so after a failure it still has its old
    // content.
    if (result.ok())
        contents.swap(text);
    return result;
}

std::string FileReadProblem(const FileReadResult& result, std::uint64_t limit) {
    switch (result.status) {
    case FileReadStatus::Read:
        return "";
    case FileReadStatus::Missing:
        return "does not exist";
    case FileReadStatus::Link:
        return "is a symbolic link";
    case FileReadStatus::Directory:
        return "is a directory";
    case FileReadStatus::NotRegular:
        return "is not a regular file";
    case FileReadStatus::TooLarge:
        return "is larger than " + SizeText(limit);
    // Leaves the switch because this text, unlike the others, needs the stored errno value.
    case FileReadStatus::Unreadable:
        break;
    }
    return std::string("cannot be read: ") + std::strerror(result.error);
}

} // namespace Common
