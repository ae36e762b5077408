#pragma once
// The file list file: a saved list of files with their modification times and sizes.
//
//   offset 0    4 bytes  "ADFL"
//          4    4        W: width of the path field, the byte length of the longest path
//          8    4        N: number of records
//          12   256      base folder, filled up with spaces (a longer folder is cut)
//          268  N*(W+12) records: path (W bytes, zero-filled), modified (8-byte double: days since
//                        30 Dec 1899 in local time), size (4 bytes)
// Integers are signed 32-bit, everything little-endian; records in ascending order of the upper-case
// forms of their paths. A file is only loaded when its size is exactly what W and N announce (and
// W is not 0 while N is). A path is the field's bytes up to the zero fill, kept as they are.
// Lengths beyond the size field are stored as 2147483647.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace dirreader {

constexpr int kFileListHeaderSize = 268;
constexpr int kFileListFolderSize = 256;

// Writes a list of slots 1..count of paths (fewer when the array holds fewer), sorting the array in
// place first. The list replaces the target only once it is written whole. True when it was.
bool SaveFileList(const std::string& target, std::vector<std::string>& paths,
                  const std::string& baseFolder, int32_t count);

// Loads a list into slots 1..N of the three arrays and the base folder; returns N. A missing,
// unreadable or malformed file loads nothing, changes nothing and gives 0.
int32_t LoadFileList(const std::string& source, std::vector<std::string>& paths,
                     std::vector<double>& dates, std::vector<int32_t>& sizes,
                     std::string& baseFolder);

enum class FileListCheck { Ok, Missing, NotAList, Malformed };
// What LoadFileList would find in a file, without loading it.
FileListCheck CheckFileList(const std::string& source);

// Removes the bytes 0..32 from the start (sides bit 1) and/or the end (bit 2) of a text.
std::string TrimControlChars(std::string_view text, int32_t sides);

// A time as a date value: days since 30 Dec 1899 00:00 local time, the time of day as the fraction.
double DateValueOf(std::time_t time);
// The 32-bit size field of a file length: lengths beyond its range are stored as 2147483647.
int32_t SizeFieldOf(long long length);

}  // namespace dirreader
