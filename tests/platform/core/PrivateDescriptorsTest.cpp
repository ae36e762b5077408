// A thread with a descriptor table of its own: what it opens stays its own, and it holds none of
// the process's files, so a pipe the process closes reaches its end at once.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "platform/core/PrivateDescriptors.h"

namespace {

int OpenInProcessTable() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

TEST(PrivateDescriptors, ThreadKeepsItsOwnAndHoldsNoneOfTheProcess) {
  int pipeFds[2];
  ASSERT_EQ(pipe2(pipeFds, O_NONBLOCK), 0);  // a read that would wait fails instead
  const int before = OpenInProcessTable();

  std::promise<void> ready, done;
  std::future<void> finish = done.get_future();
  int opened = -1;
  bool privateTable = false;
  std::thread worker([&] {
    privateTable = platform::UsePrivateDescriptorTable();
    opened = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ready.set_value();
    finish.wait();  // stays alive, with its file open, while the process looks
  });
  ready.get_future().wait();
  if (!privateTable) {
    done.set_value();
    worker.join();
    close(pipeFds[0]);
    close(pipeFds[1]);
    GTEST_SKIP() << "no table of its own here (ThreadSanitizer, or the system refuses)";
  }
  ASSERT_GE(opened, 0);
  // The thread's file is not in the process's table.
  EXPECT_EQ(OpenInProcessTable(), before);
  // The process's write end is still open and usable; once the process closes it, the reader sees
  // the end, as no copy in the thread's table keeps it open.
  ASSERT_EQ(write(pipeFds[1], "x", 1), 1);
  close(pipeFds[1]);
  char got[2];
  EXPECT_EQ(read(pipeFds[0], got, sizeof got), 1);
  EXPECT_EQ(read(pipeFds[0], got, sizeof got), 0);
  done.set_value();
  worker.join();
  close(pipeFds[0]);
}

}  // namespace
