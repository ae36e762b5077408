// Files too large to be read quickly, in a test program of their own that carries the label
// "slow": `ctest -LE slow` leaves it out of a quick run; the full suite (and CI) runs it.
#include <gtest/gtest.h>

#include <string>

#include "search/engine/ContentMatcher.h"
#include "tests/common/TestDir.h"

namespace {

// Positions beyond 32 bits: the text in the last bytes of a file of more than 4 GiB is found.
TEST(LargeFile, SearchesBeyond4GiB) {
  TestDir dir;
  const long long size = (4LL << 30) + 4096;
  dir.SparseFile("big", size);
  dir.WriteAt("big", size - 10, "Ende!");
  EXPECT_TRUE(FileContainsText(dir.Path("big"), "ENDE!", 1));
}

}  // namespace
