#pragma once
// The content matcher's interface of the system as it was designed: whole-file and whole-text
// calls on search bytes, a byte string in which each byte is one Windows-1252 character. Compare
// mode 0 compares bytes, any other mode compares them case-insensitively by the Windows-1252
// letter pairs (a/A ... ä/Ä, é/É, š/Š, ÿ/Ÿ).
//
// A search run does not take this way: it prepares the forms of its text once (SearchCriteria,
// PrepareSearch) and checks each entry with a ContentScanner (ContentCheckRun). These calls serve
// callers that hold search bytes, and read files with the same scanner.
#include <cstdint>
#include <string>
#include <string_view>

// True when the file at path contains the search bytes, or when the search bytes are empty (the
// file is then not looked at). Only regular files are opened (a path ending in "/", a folder, a
// FIFO, a socket or a device is never a hit); a file that cannot be opened or read is no hit. The
// answer always equals one search over the whole file as it was read, up to the size the file had
// when it was opened. Yields to the window once per file and between chunks of a large file.
bool FileContainsText(const std::string& path, std::string_view searchBytes, int32_t compareMode);

// The 1-based position of the first occurrence of find in text at or after position start, or 0.
// A start below 1 finds nothing; an empty find is found at start when start lies within text.
int32_t InStrLong(int32_t start, std::string_view text, std::string_view find, int32_t compareMode);
