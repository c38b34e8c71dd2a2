/*
 * Answers questions about files, path strings and the host. The path functions work on the text
 * alone and never touch the disk, while the file tests go through stat and so follow symbolic
 * links.
 */
#include "foundation/Paths.h"

#include <cstdio>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace VEKCOMMON {

bool FileExists(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false;
    return S_ISREG(st.st_mode);
}

bool FileReadable(const std::string& path) {
    // Tested before fopen because opening a directory for reading can succeed, and opening a pipe
    // can block.
    if (!FileExists(path))
        return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

std::string StripTrailingSlash(const std::string& path) {
    std::string out(path);
    // A path made up of separators alone, such as "/", comes out empty.
    while (!out.empty() && (out.back() == '/' || out.back() == '\\'))
        out.pop_back();
    return out;
}

std::string GetFileExtension(const std::string& path) {
    // Searches the whole path, so "/x.d/name" gives ".d/name".
    std::string::size_type dot = path.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    return path.substr(dot);
}

std::string GetFileName(const std::string& path) {
    std::string::size_type sep = path.rfind('/');
    if (sep == std::string::npos)
        sep = path.rfind('\\');
    if (sep == std::string::npos || sep + 1 >= path.size())
        return std::string();
    return path.substr(sep + 1);
}

std::string GetNoExtensionFileName(const std::string& path) {
    // For "/a/b.txt" the name "b.txt" loses the 4 characters of ".txt" and leaves "b". For
    // "/x.d/name" the extension ".d/name" is longer than the name, which is returned whole.
    std::string name = GetFileName(path);
    std::string ext = GetFileExtension(path);
    // A dot in a directory part is no extension of the name.
    if (ext.size() > name.size())
        return name;
    return name.substr(0, name.size() - ext.size());
}

std::string GetFileDirectory(const std::string& path) {
    std::string::size_type sep = path.rfind('/');
    if (sep == std::string::npos)
        sep = path.rfind('\\');
    if (sep == std::string::npos)
        return std::string();
    return path.substr(0, sep + 1);
}

bool IsAdmin() {
    return ::geteuid() == 0;
}

std::string SystemName() {
    struct utsname u;
    if (::uname(&u) != 0)
        return std::string();
    return u.nodename;
}

std::string OSName() {
    struct utsname u;
    if (::uname(&u) != 0)
        return std::string();
    return u.sysname;
}

} // namespace VEKCOMMON

namespace Common {

std::string moduleName() {
    return "application.exe";
}

} // namespace Common
