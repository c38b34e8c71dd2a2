#ifndef VEK_FOUNDATION_ATOMICFILE_H
#define VEK_FOUNDATION_ATOMICFILE_H

// A file written whole or not at all. The bytes go to a temporary file
// beside the path ("<path>.tmp.<pid>.<random>", created
// O_CREAT|O_EXCL|O_NOFOLLOW, mode 0600); Commit syncs it and renames it over
// the path. Any write, sync, close or rename that fails fails the file, and
// the temporary file is removed, so nothing partial is left at the path.
//
// The path is refused when something other than a regular file of the
// effective user with a single link is there (a link, a pipe, a directory,
// a device, another user's file); a regular file is replaced.

#include <string>

#include "foundation/OutputStream.h"

namespace Common {

class AtomicFile : public OutputStream {
public:
    // Checks the path and creates the temporary file; see isOpen and error.
    explicit AtomicFile(const std::string& path);
    // Discards what was not committed.
    ~AtomicFile() override;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The path was accepted and the temporary file exists.
    bool isOpen() const { return fd >= 0; }
    // Appends; a failed or closed file swallows the bytes (the failure is
    // kept for Commit).
    void Accept(const char* data, const unsigned int& length) override;
    // Syncs, closes and renames into place. False when the file never opened
    // or any step failed; the temporary file is gone then.
    bool Commit();
    // Removes the temporary file; the path is left as it was.
    void Discard();

    // Bytes accepted so far, written or not.
    unsigned long long bytes() const { return written; }
    // The errno of the first failure (EIO for a short write without one), or 0.
    int error() const { return failure; }
    const std::string& path() const { return target; }

private:
    void fail(int code);

    std::string target;
    std::string temporary;
    int fd = -1;
    int failure = 0;
    unsigned long long written = 0;
};

// The whole of contents written with an AtomicFile; false with errno set when
// it failed.
bool WriteFileAtomically(const std::string& path, const std::string& contents);

// "<path>.tmp.": what every temporary file of an AtomicFile on path starts
// with; the pid of its writer follows, then a "." and random hex digits.
std::string AtomicTemporaryPrefix(const std::string& path);

} // namespace Common

#endif
