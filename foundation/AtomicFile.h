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
    // What failed, as a text: why the path was refused ("it is owned by
    // another user (uid 12345)", "it has 2 links", ...), else the error's
    // own text; empty without a failure.
    std::string reason() const;
    const std::string& path() const { return target; }

private:
    void fail(int code);

    std::string target;
    std::string temporary;
    std::string refusal;   // why the path was refused, when it was
    int fd = -1;
    int failure = 0;
    unsigned long long written = 0;
};

// The whole of contents written with an AtomicFile; false with errno set when
// it failed, and `reason` (when given) set to AtomicFile::reason().
bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string* reason = nullptr);

// "<path>.tmp.": what every temporary file of an AtomicFile on path starts
// with; the pid of its writer follows, then a "." and 16 random hex digits.
std::string AtomicTemporaryPrefix(const std::string& path);

// Removes what killed writers of path left beside it: temporary files of
// exactly the form "<path>.tmp.<pid>.<16 hex digits>" whose pid no longer
// runs. A caller that holds the one lock every writer of path takes passes
// `lifetime` (seconds): then such a file goes too once it is older than
// that, as no writer is at work. A file of any other name is left alone.
void RemoveDeadTemporaries(const std::string& path, long lifetime = 0);

} // namespace Common

#endif
