#include "extract/helper/HelperClient.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace extract::helper {
namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting client looks at the cancel flag and at the time its helper used.
constexpr int kPollMs = 50;

// The processor time a process has used (all its threads), or zero when it cannot be read.
std::chrono::nanoseconds ProcessorTime(pid_t pid) {
  clockid_t clock;
  timespec used{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) return {};
  return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

// The time bounds of one request, looked at on each poll: the helper's processor time for the
// whole document and since its last frame, and wall time in which it neither sent nor computed.
class TimeBounds {
 public:
  TimeBounds(pid_t pid, const HelperOptions& options)
      : m_pid(pid), m_options(options), m_start(ProcessorTime(pid)), m_atFrame(m_start), m_seen(m_start),
        m_progress(Clock::now()) {}

  // framed: frames came since the last look.
  bool Over(bool framed, Clock::time_point now) {
    std::chrono::nanoseconds used = ProcessorTime(m_pid);
    if (framed) {
      m_atFrame = used;
      m_progress = now;
    }
    if (used > m_seen) {
      m_seen = used;
      m_progress = now;
    }
    return used - m_start >= m_options.documentTime || used - m_atFrame >= m_options.silence ||
           now - m_progress >= m_options.blocked;
  }

 private:
  pid_t m_pid;
  const HelperOptions& m_options;
  std::chrono::nanoseconds m_start;    // when the request began
  std::chrono::nanoseconds m_atFrame;  // at the last look that found frames
  std::chrono::nanoseconds m_seen;     // at the last look
  Clock::time_point m_progress;        // the last look that found frames or more time used
};

// Discards what a test hook's answer streams.
struct NoSink : ContentSink {
  bool Begin(StreamKind, const TextPlace&) override { return true; }
  bool Data(std::string_view) override { return true; }
  bool End() override { return true; }
};

// The helper's place lies inside the caller's: its steps come after the caller's.
TextPlace Refined(TextPlace outer, const TextPlace& inner) {
  outer.Append(inner);
  return outer;
}

}  // namespace

std::string DefaultHelperPath() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "dateisuche-extract";
  return (self.parent_path() / "dateisuche-extract").string();
}

HelperClient::HelperClient(std::string helperPath, const std::atomic<bool>* cancel, HelperOptions options)
    : m_path(std::move(helperPath)), m_cancel(cancel), m_options(options) {
  m_receive.resize(kFrameHeader + kMaxPayload);
}

HelperClient::~HelperClient() { Kill(); }

bool HelperClient::Start() {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pair[1], 3);
  posix_spawn_file_actions_addclosefrom_np(&actions, 4);
  std::string space = std::to_string(m_options.addressSpace);
  // The helper ends with this process; it checks that it is still this process's child.
  std::string parent = std::to_string(getpid());
  char* argv[] = {m_path.data(), const_cast<char*>("--address-space"), space.data(),
                  const_cast<char*>("--parent"),  parent.data(), nullptr};
  // With TZ set the C library reads no time zone file for each time it converts.
  char* envp[] = {const_cast<char*>("MALLOC_ARENA_MAX=1"), const_cast<char*>("TZ=UTC"), nullptr};
  pid_t pid = 0;
  int error = posix_spawn(&pid, m_path.c_str(), &actions, nullptr, argv, envp);
  posix_spawn_file_actions_destroy(&actions);
  close(pair[1]);
  if (error != 0) {
    close(pair[0]);
    return false;
  }
  m_pid = pid;
  m_socket = pair[0];
  m_parser = FrameParser();
  return true;
}

void HelperClient::Kill() {
  if (m_socket >= 0) close(m_socket);
  m_socket = -1;
  if (m_pid > 0) {
    kill(m_pid, SIGKILL);
    while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  m_pid = 0;
}

bool HelperClient::Send(FrameType type, std::string_view payload, int fd) {
  std::string frame;
  AppendFrame(frame, type, payload);
  iovec io{frame.data(), frame.size()};
  msghdr message{};
  message.msg_iov = &io;
  message.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
  if (fd >= 0) {
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&message);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &fd, sizeof(int));
  }
  for (;;) {
    if (sendmsg(m_socket, &message, MSG_NOSIGNAL) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

ReadOutcome HelperClient::Request(FrameType type, std::string_view payload, int fd, const TextPlace& place,
                                  ContentSink& sink, uint32_t* reply, uint64_t textBound) {
  if (m_cancel && m_cancel->load(std::memory_order_relaxed)) return ReadOutcome::Cancelled;
  // A helper that died between requests is seen only now; it costs a restart, not the file.
  bool sent = m_socket >= 0 && Send(type, payload, fd);
  if (!sent) {
    Kill();
    if (!Start() || !Send(type, payload, fd)) {
      Kill();
      return ReadOutcome::Crashed;
    }
  }
  return Answer(place, sink, reply, textBound);
}

ReadOutcome HelperClient::Answer(const TextPlace& place, ContentSink& sink, uint32_t* reply, uint64_t textBound) {
  bool stopping = false;
  auto stop = [&] {
    stopping = true;
    // A helper that cannot be told is killed; the sink has its answer already.
    if (!Send(FrameType::Stop, {}, -1)) Kill();
  };
  TimeBounds bounds(m_pid, m_options);
  Clock::time_point lastLook = Clock::now();
  bool framedSinceLook = false;
  uint64_t text = 0;
  for (;;) {
    bool framed = false;
    while (auto frame = m_parser.Next()) {
      framed = true;
      switch (frame->type) {
        case FrameType::Begin: {
          auto begin = DecodeBegin(frame->payload);
          if (!begin) {
            Kill();
            return stopping ? ReadOutcome::Read : ReadOutcome::Crashed;
          }
          if (!stopping && !sink.Begin(begin->kind, Refined(place, begin->place))) stop();
          break;
        }
        case FrameType::Data:
          text += frame->payload.size();
          if (!stopping && text > textBound) {
            Kill();
            return ReadOutcome::TooLarge;
          }
          if (!stopping && !sink.Data(frame->payload)) stop();
          break;
        case FrameType::End:
          if (!stopping && !sink.End()) stop();
          break;
        case FrameType::Outcome: {
          auto outcome = DecodeOutcome(frame->payload);
          if (!outcome || *outcome == ReadOutcome::Overrun) Kill();
          if (stopping) return ReadOutcome::Read;
          return outcome.value_or(ReadOutcome::Crashed);
        }
        case FrameType::Reply:
          if (reply) *reply = DecodeU32(frame->payload).value_or(UINT32_MAX);
          return ReadOutcome::Read;
        default:
          Kill();
          return stopping ? ReadOutcome::Read : ReadOutcome::Crashed;
      }
      if (m_socket < 0) return ReadOutcome::Read;  // killed after a stop it could not send
    }
    if (m_parser.Broken()) {
      Kill();
      return stopping ? ReadOutcome::Read : ReadOutcome::Crashed;
    }
    if (m_cancel && m_cancel->load(std::memory_order_relaxed)) {
      Kill();
      return ReadOutcome::Cancelled;
    }
    framedSinceLook = framedSinceLook || framed;
    Clock::time_point now = Clock::now();
    if (now - lastLook >= std::chrono::milliseconds(kPollMs)) {
      if (bounds.Over(framedSinceLook, now)) {
        Kill();
        return stopping ? ReadOutcome::Read : ReadOutcome::Overrun;
      }
      lastLook = now;
      framedSinceLook = false;
    }
    pollfd waiting{m_socket, POLLIN, 0};
    int ready = poll(&waiting, 1, kPollMs);
    if (ready < 0 && errno != EINTR) {
      Kill();
      return ReadOutcome::Crashed;
    }
    if (ready <= 0) continue;
    ssize_t n = recv(m_socket, m_receive.data(), m_receive.size(), MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      Kill();
      return stopping ? ReadOutcome::Read : ReadOutcome::Crashed;
    }
    m_parser.Feed(std::string_view(m_receive.data(), static_cast<size_t>(n)));
  }
}

ReadOutcome HelperClient::ReadDocument(int fd, Format format, const TextPlace& place, ContentSink& sink) {
  char value = static_cast<char>(format);
  struct stat file {};
  uint64_t size = fstat(fd, &file) == 0 && file.st_size > 0 ? static_cast<uint64_t>(file.st_size) : 0;
  uint64_t textBound = size > UINT64_MAX / std::max<uint64_t>(m_options.textPerByte, 1)
                           ? UINT64_MAX
                           : std::max(m_options.leastText, size * m_options.textPerByte);
  return Request(FrameType::Read, std::string_view(&value, 1), fd, place, sink, nullptr, textBound);
}

int HelperClient::ProbeOpenForTest() {
  NoSink sink;
  uint32_t reply = UINT32_MAX;
  if (Request(FrameType::ProbeOpen, {}, -1, TextPlace{}, sink, &reply) != ReadOutcome::Read) return -1;
  return reply == UINT32_MAX ? -1 : static_cast<int>(reply);
}

ReadOutcome HelperClient::StallForTest(uint32_t ms, ContentSink& sink) {
  return Request(FrameType::Stall, EncodeU32(ms), -1, TextPlace{}, sink);
}

ReadOutcome HelperClient::SpinForTest(uint32_t ms, bool talking, ContentSink& sink) {
  return Request(FrameType::Spin, EncodeU32(ms) + (talking ? '\1' : '\0'), -1, TextPlace{}, sink);
}

ReadOutcome HelperClient::CrashForTest(ContentSink& sink) { return Request(FrameType::Crash, {}, -1, TextPlace{}, sink); }

}  // namespace extract::helper
