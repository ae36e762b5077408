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
// forms of their paths. A file is only loaded when its size is exactly what W and N announce, N is
// at most kMaxFileListRecords, W at most kMaxFileListPathBytes, and every record holds a path: a
// header cannot make loading take more memory than the records really hold. A path is the field's
// bytes up to the zero fill, kept as they are. Lengths beyond the size field are stored as
// 2147483647.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace dirreader {

constexpr int kFileListHeaderSize = 268;
constexpr int kFileListFolderSize = 256;
// The most records a list file holds, and the widest path field: a list beyond them is neither
// written nor loaded.
constexpr int32_t kMaxFileListRecords = 10'000'000;
constexpr int32_t kMaxFileListPathBytes = 1 << 20;

// What a list file holds: slots 1..N of the three arrays (slot 0 stays empty) and the base folder.
struct FileListContents {
  std::vector<std::string> paths{1};
  std::vector<double> dates{1};
  std::vector<int32_t> sizes{1};
  std::string baseFolder;
};

// Writes a list of slots 1..count of paths (fewer when the array holds fewer; empty slots name no
// file and are left out), sorting the array in place first. The list replaces the target only once
// it is written whole, as platform::AtomicFileWriter does: through a symbolic link to the file it
// names, keeping an existing file's mode and owner. List files have no lock, so a hidden temporary
// file that a killed save left beside the target is removed only once its process has ended and
// it is older than a minute. True when it was; false (target untouched) for a device, FIFO, socket
// or folder in the way, or a list beyond the limits above.
bool SaveFileList(const std::string& target, std::vector<std::string>& paths,
                  const std::string& baseFolder, int32_t count);

// Loads a list into slots 1..N of the three arrays and the base folder; returns N. A missing,
// unreadable or malformed file loads nothing, changes nothing and gives 0.
int32_t LoadFileList(const std::string& source, std::vector<std::string>& paths,
                     std::vector<double>& dates, std::vector<int32_t>& sizes,
                     std::string& baseFolder);

enum class FileListCheck { Ok, Missing, NotAList, Malformed };
// Reads a list file whole. contents is filled only when the answer is Ok; with nullptr the file is
// only checked (in bounded memory).
FileListCheck ReadFileList(const std::string& source, FileListContents* contents);
// What LoadFileList would find in a file, without loading it.
FileListCheck CheckFileList(const std::string& source);

// Removes the bytes 0..32 from the start (sides bit 1) and/or the end (bit 2) of a text.
std::string TrimControlChars(std::string_view text, int32_t sides);

// A time as a date value: days since 30 Dec 1899 00:00 local time, the time of day as the fraction.
double DateValueOf(std::time_t time);
// The 32-bit size field of a file length: lengths beyond its range are stored as 2147483647.
int32_t SizeFieldOf(long long length);

}  // namespace dirreader
