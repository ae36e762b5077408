#pragma once
// Path and file helpers: free functions on path texts (byte strings) and on the existence of files
// and folders. "\" and "/" both count as separators where a function reads a path; the separator
// that AddBackslash appends is the native one ("/").
#include <string>
#include <string_view>

constexpr char kNativeSeparator = '/';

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

// Leading and trailing spaces removed (spaces only), as the system trims texts.
std::string TrimSpaces(std::string_view text);
