#ifndef VEK_FOUNDATION_PATHS_H
#define VEK_FOUNDATION_PATHS_H

// File tests, path pieces and facts about the host. "/" and "\" both count
// as separators where said.

#include <string>

namespace VEKCOMMON {

// True for an existing regular file (directories and devices give false).
bool FileExists(const std::string& path);
// FileExists and the file opens for reading.
bool FileReadable(const std::string& path);

// Removes trailing "/" and "\" characters.
std::string StripTrailingSlash(const std::string& path);
// From the last "." to the end, dot included; empty without a dot.
std::string GetFileExtension(const std::string& path);
// After the last "/" (or, without one, the last "\"); empty without a
// separator or when the separator is the last character.
std::string GetFileName(const std::string& path);
// GetFileName without its extension.
std::string GetNoExtensionFileName(const std::string& path);
// Up to and including the last "/" (or, without one, the last "\").
std::string GetFileDirectory(const std::string& path);

// The effective user is root.
bool IsAdmin();
// Node name and operating-system name from uname; empty when it fails.
std::string SystemName();
std::string OSName();

} // namespace VEKCOMMON

namespace Common {

// Name of the running module; names log and dump files.
std::string moduleName();

} // namespace Common

#endif
