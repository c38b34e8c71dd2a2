#include "system/FileItem.h"

#include <cctype>
#include <cerrno>
#include <fnmatch.h>

using Core::SysMod::Host::FileKind;
using Core::SysMod::Host::host;

FMItem::FMItem(const std::string& path) : path_(path), error_(0), valid_(false), status_() {}

bool FMItem::UpdateStatInfo(bool force) {
    if (valid_ && !force)
        return true;
    Core::SysMod::Host::FileStatus status;
    errno = 0;
    if (host().LStat(path_, status) != 0) {
        error_ = errno != 0 ? errno : ENOENT;
        valid_ = false;
        return false;
    }
    status_ = status;
    error_ = 0;
    valid_ = true;
    return true;
}

bool FMItem::isRegularFile() { return UpdateStatInfo(false) && status_.kind == FileKind::Regular; }
bool FMItem::isDirectory() { return UpdateStatInfo(false) && status_.kind == FileKind::Directory; }
bool FMItem::isSymLink() { return UpdateStatInfo(false) && status_.kind == FileKind::Symlink; }
bool FMItem::isCharDevice() { return UpdateStatInfo(false) && status_.kind == FileKind::CharDevice; }
bool FMItem::isBlockDevice() { return UpdateStatInfo(false) && status_.kind == FileKind::BlockDevice; }

std::string FMItem::canonicalName() const {
    std::string resolved;
    if (path_.empty() || !host().RealPath(path_, resolved))
        return std::string();
    return resolved;
}

std::string FMItem::canonicalBaseName() const {
    return baseName(canonicalName());
}

int FMItem::canonicalDirDepth() const {
    std::string text = canonicalName();
    int depth = 0;
    while (text != "/" && text != ".") {
        text = dirName(text);
        ++depth;
    }
    return depth;
}

std::string FMItem::canonicalDirName(unsigned int levels) const {
    if (levels == 0)
        return canonicalBaseName();
    if (static_cast<int>(levels) > canonicalDirDepth())
        return "/";
    std::string text = canonicalName();
    for (unsigned int i = 0; i < levels; ++i)
        text = dirName(text);
    return text;
}

void FMItem::Canonicalize() {
    if (!UpdateStatInfo(false))
        return;
    std::string name = canonicalName();
    if (name.empty())
        return;
    path_ = name;
    UpdateStatInfo(true);
}

std::string FMItem::dirName(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    std::size_t slash = p.rfind('/');
    if (slash == std::string::npos)
        return ".";
    while (slash > 0 && p[slash - 1] == '/')
        --slash;
    if (slash == 0)
        return "/";
    return p.substr(0, slash);
}

std::string FMItem::baseName(const std::string& path) {
    if (path.empty())
        return ".";
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    if (p == "/")
        return p;
    std::size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string FMRegularFile::ReadLine() {
    if (!isRegularFile())
        return std::string();
    std::string text;
    if (!host().ReadFile(path_, text))
        return std::string();
    std::size_t end = text.find('\n');
    std::size_t length = end == std::string::npos ? text.size() : end + 1;
    if (length > 79)
        length = 79;
    return text.substr(0, length);
}

std::string FMRegularFile::ReadLineToFirstWhitespace() {
    if (!isRegularFile())
        return std::string();
    std::string text;
    if (!host().ReadFile(path_, text))
        return std::string();
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    std::size_t j = i;
    while (j < text.size() && j - i < 79 && !std::isspace(static_cast<unsigned char>(text[j])))
        ++j;
    return text.substr(i, j - i);
}

bool FMRegularFile::FindOpen() {
    if (!isRegularFile())
        return false;
    FindClose();
    open_ = host().ReadFile(path_, text_);
    position_ = 0;
    return true;
}

bool FMRegularFile::FindLine(const std::string& prefix, std::string& line, int offset) {
    if (!open_)
        return false;
    if (offset != -1)
        position_ = offset < 0 ? text_.size() : static_cast<std::size_t>(offset);
    while (position_ < text_.size()) {
        std::size_t end = text_.find('\n', position_);
        std::size_t length = end == std::string::npos ? text_.size() - position_ : end - position_ + 1;
        if (length > 79)
            length = 79;
        std::string read = text_.substr(position_, length);
        position_ += length;
        if (!prefix.empty() && read.compare(0, prefix.size(), prefix) == 0) {
            line = read;
            return true;
        }
    }
    return false;
}

void FMRegularFile::FindClose() {
    open_ = false;
    text_.clear();
    position_ = 0;
}

std::string FMSymLink::ReadLink() {
    if (!isSymLink())
        return std::string();
    std::string target;
    if (!host().ReadLink(path_, target))
        return std::string();
    return target;
}

int FMDirectory::GetChildren(Common::list<FMItem>& children) {
    children.clear();
    if (!UpdateStatInfo(false))
        return 0;
    if (status_.kind != FileKind::Directory) {
        error_ = ENOTDIR;
        return 0;
    }
    std::vector<std::string> names;
    errno = 0;
    if (!host().ListDirectory(path_, names)) {
        error_ = errno != 0 ? errno : ENOTDIR;
        return 0;
    }
    std::string base = canonicalName();
    if (base.empty())
        base = path_;
    int count = 0;
    for (const std::string& name : names) {
        if (name == "." || name == "..")
            continue;
        children.push_back(FMItem(base == "/" ? "/" + name : base + "/" + name));
        ++count;
    }
    return count;
}

std::string FMDirectory::FindFirstChild(const std::string& pattern, bool recursive) {
    Common::list<FMItem> children;
    GetChildren(children);
    for (Common::list<FMItem>::iterator c = children.begin(); c != children.end(); ++c)
        if (fnmatch(pattern.c_str(), c->baseName().c_str(), FNM_NOESCAPE) == 0)
            return path_ + "/" + c->baseName();
    if (!recursive)
        return std::string();
    for (Common::list<FMItem>::iterator c = children.begin(); c != children.end(); ++c) {
        if (!c->isDirectory())
            continue;
        FMDirectory child(c->path());
        std::string found = child.FindFirstChild(pattern, true);
        if (!found.empty())
            return found;
    }
    return std::string();
}

int FMDirectory::FindChildren(const std::string& pattern, Common::list<FMItem>& found, bool recursive,
                              bool firstOnly) {
    Common::list<FMItem> children;
    GetChildren(children);
    int count = 0;
    for (Common::list<FMItem>::iterator c = children.begin(); c != children.end(); ++c) {
        if (fnmatch(pattern.c_str(), c->baseName().c_str(), FNM_NOESCAPE) == 0) {
            c->UpdateStatInfo(false);
            found.push_back(*c);
            ++count;
            if (firstOnly)
                break;
        } else if (recursive && c->isDirectory()) {
            FMDirectory child(c->path());
            count += child.FindChildren(pattern, found, true, firstOnly);
        }
    }
    return count;
}
