#pragma once
// What a search keeps of an entry's lstat: its type and permission bits, its size and its time of
// last change, all that the cells of a result row show. Small, because every entry of a run that
// waits for its content check carries one.
#include <sys/stat.h>

#include <cstdint>

namespace platform {

struct EntryStatus {
  uint32_t mode = 0;  // st_mode
  int64_t size = 0;
  int64_t mtimeSec = 0;
  int32_t mtimeNsec = 0;

  static EntryStatus Of(const struct stat& st) {
    return {static_cast<uint32_t>(st.st_mode), static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec), static_cast<int32_t>(st.st_mtim.tv_nsec)};
  }
  // A stat with these fields and every other one 0, for the calls that take one.
  struct stat ToStat() const {
    struct stat st {};
    st.st_mode = static_cast<mode_t>(mode);
    st.st_size = static_cast<off_t>(size);
    st.st_mtim.tv_sec = static_cast<time_t>(mtimeSec);
    st.st_mtim.tv_nsec = mtimeNsec;
    st.st_nlink = 1;
    return st;
  }
};

}  // namespace platform
