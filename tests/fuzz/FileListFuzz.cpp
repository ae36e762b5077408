// Fuzz target for the file list loader. The input is the list file. Whatever it holds, loading must
// not crash, must agree with the check, must take no more records than the file really holds, and
// a list that loads must save and load back to the same paths.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dirreader/CBApiDir.h"
#include "dirreader/FileListFile.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "file list fuzz check failed: %s\n", what);
    abort();
  }
}

const std::string& WorkFolder() {
  static const std::string folder = [] {
    std::string dir = (std::filesystem::exists("/dev/shm") ? std::string("/dev/shm")
                                                           : std::filesystem::temp_directory_path().string()) +
                      "/filelist-fuzz-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    return dir;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = WorkFolder() + "/in.adfl";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  dirreader::FileListContents contents;
  dirreader::FileListCheck check = dirreader::ReadFileList(file, &contents);
  Check(dirreader::CheckFileList(file) == check, "check and read agree");
  const bool ok = check == dirreader::FileListCheck::Ok;

  std::vector<std::string> paths = {"", "keep"};
  std::vector<double> dates = {0, 1};
  std::vector<int32_t> sizes = {0, 2};
  std::string base = "keep";
  int32_t n = dirreader::LoadFileList(file, paths, dates, sizes, base);
  if (!ok) {
    Check(n == 0 && paths.size() == 2 && paths[1] == "keep" && base == "keep", "a refused list changes nothing");
    return 0;
  }
  // Every record takes at least 13 bytes of the file and holds a path.
  Check(n >= 0 && static_cast<size_t>(n) * 13 + dirreader::kFileListHeaderSize <= size, "records within the file");
  Check(paths.size() == static_cast<size_t>(n) + 1 && dates.size() == paths.size() && sizes.size() == paths.size(),
        "array sizes");
  Check(paths == contents.paths && base == contents.baseFolder, "load and read agree");
  for (int32_t i = 1; i <= n; ++i) Check(!paths[static_cast<size_t>(i)].empty(), "no empty path");

  dirreader::CBApiDir reader;
  reader.SetFileListName(file);
  reader.ReadFileArrayFromFile();
  Check(reader.FileCount() == n, "the reader loads the same count");

  // Save and load back: the same paths, in the order the save sorted them into.
  const std::string copy = WorkFolder() + "/copy.adfl";
  Check(dirreader::SaveFileList(copy, paths, base, n), "a loaded list saves");
  std::vector<std::string> back;
  std::vector<double> backDates;
  std::vector<int32_t> backSizes;
  std::string backBase;
  Check(dirreader::LoadFileList(copy, back, backDates, backSizes, backBase) == n, "saved list loads back");
  Check(back == paths, "saved paths come back");
  return 0;
}
