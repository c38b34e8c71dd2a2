#ifndef VEK_SYSTEM_FILEITEM_H
#define VEK_SYSTEM_FILEITEM_H

// Small walkers of the host's information trees (/sys, /proc, /dev): any
// entry, regular files, symbolic links and directories. Every host access
// goes through the host seam; failures give empty texts or false.

#include <string>

#include "foundation/List.h"
#include "system/host/Seam.h"

class FMItem {
public:
    explicit FMItem(const std::string& path = std::string());

    // Status of the entry itself (a link is described as a link). With a
    // valid status held and force false, answers true at once.
    bool UpdateStatInfo(bool force);
    void Refresh() { UpdateStatInfo(true); }

    const std::string& path() const { return path_; }
    int lastError() const { return error_; }
    bool statValid() const { return valid_; }
    const Core::SysMod::Host::FileStatus& status() const { return status_; }

    bool isRegularFile();
    bool isDirectory();
    bool isSymLink();
    bool isCharDevice();
    bool isBlockDevice();

    // Absolute path with every link, "." and ".." resolved; empty on failure.
    std::string canonicalName() const;
    std::string canonicalBaseName() const;
    int canonicalDirDepth() const;
    std::string canonicalDirName(unsigned int levels) const;
    void Canonicalize();

    // POSIX directory part and last component of a path.
    static std::string dirName(const std::string& path);
    static std::string baseName(const std::string& path);
    std::string dirName() const { return dirName(path_); }
    std::string baseName() const { return baseName(path_); }

protected:
    std::string path_;
    int error_;
    bool valid_;
    Core::SysMod::Host::FileStatus status_;
};

class FMRegularFile : public FMItem {
public:
    explicit FMRegularFile(const std::string& path = std::string()) : FMItem(path), open_(false), position_(0) {}
    // The first line, at most 79 characters (the line end kept when it fits).
    std::string ReadLine();
    // The first white-space-delimited word, at most 79 characters.
    std::string ReadLineToFirstWhitespace();

    // A read stream for FindLine. False when the entry is not a regular
    // file; true otherwise, also when the file did not open (no stream then).
    bool FindOpen();
    // From the stream's position (or from offset when it is not -1), the
    // first line (at most 79 characters each) that begins with prefix; the
    // position stays after the last line read. An empty prefix never matches.
    bool FindLine(const std::string& prefix, std::string& line, int offset);
    void FindClose();

private:
    bool open_;
    std::string text_;
    std::size_t position_;
};

class FMSymLink : public FMItem {
public:
    explicit FMSymLink(const std::string& path = std::string()) : FMItem(path) {}
    // The link's target text as stored; empty when not a link.
    std::string ReadLink();
};

class FMDirectory : public FMItem {
public:
    explicit FMDirectory(const std::string& path = std::string()) : FMItem(path) {}
    // Empties children, then appends every entry but "." and "..", each as
    // the directory's canonical name, "/" and the entry's name.
    int GetChildren(Common::list<FMItem>& children);
    // The directory's path, "/" and the first child whose name matches the
    // shell pattern; depth first through subdirectories when recursive.
    std::string FindFirstChild(const std::string& pattern, bool recursive);
    int FindChildren(const std::string& pattern, Common::list<FMItem>& found, bool recursive, bool firstOnly);
};

#endif
