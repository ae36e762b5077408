#pragma once
// Path and file helpers: free functions on path texts (byte strings) and on the existence of files
// and folders. Only the native separator "/" takes a path apart: "\" is an ordinary character of
// a name on Linux. AddBackslash appends the native separator.
#include <string>
#include <string_view>

#include "platform/core/PathSplit.h"

std::string AddBackslash(std::string_view path);
std::string RemoveBackslash(std::string_view path);
std::string FileNamePart(std::string_view path, bool dropTrailingSeparator = false);
std::string FolderPart(std::string_view path);
std::string ExtensionPart(std::string_view path);
std::string StripAtNull(std::string_view text);
bool FileExists(const std::string& name);
bool FolderExists(const std::string& path);
std::string WindowsFolder();
bool CreateFolderPath(const std::string& path);

// `changed` when it names the same existing object as `path` (same device and inode, links
// followed): a spelling that the file system takes for the same entry, such as a case change on a
// case-insensitive file system. Otherwise `path`: a new spelling never makes a path name another
// object, as it would where names differ by case alone.
std::string SameObjectSpelling(const std::string& path, const std::string& changed);

// Leading and trailing spaces removed (spaces only), as the system trims texts.
std::string TrimSpaces(std::string_view text);
