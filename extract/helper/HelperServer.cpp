#include "extract/helper/HelperServer.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "extract/DocumentText.h"
#include "extract/Format.h"
#include "extract/helper/Protocol.h"

namespace extract::helper {
namespace {

// Sends one frame; a program that has gone away ends the helper.
void SendFrame(int socket, FrameType type, std::string_view payload = {}) {
  std::string frame;
  AppendFrame(frame, type, payload);
  while (send(socket, frame.data(), frame.size(), MSG_NOSIGNAL) < 0) {
    if (errno != EINTR) _exit(0);
  }
}

// Streams to the program; says "no more" once the program asked to stop.
class FrameSink : public ContentSink {
 public:
  explicit FrameSink(int socket) : m_socket(socket) {}

  bool Begin(StreamKind kind, const TextPlace& place) override {
    if (StopAsked()) return false;
    SendFrame(m_socket, FrameType::Begin, EncodeBegin(kind, place));
    return true;
  }
  // A reader's piece may be longer than a frame (a long paragraph goes out whole): it goes out
  // in frames of at most kMaxPiece, which the socket takes as one message each.
  bool Data(std::string_view piece) override {
    do {
      if (StopAsked()) return false;
      const size_t size = PieceSize(piece);
      SendFrame(m_socket, FrameType::Data, piece.substr(0, size));
      piece.remove_prefix(size);
    } while (!piece.empty());
    return true;
  }
  bool End() override {
    if (StopAsked()) return false;
    SendFrame(m_socket, FrameType::End);
    return true;
  }

 private:
  // During a read the only message the program sends is Stop.
  bool StopAsked() {
    if (m_stopped) return true;
    char frame[kFrameHeader];
    if (recv(m_socket, frame, sizeof frame, MSG_DONTWAIT) > 0) m_stopped = true;
    return m_stopped;
  }

  int m_socket;
  bool m_stopped = false;
};

void SendOutcome(int socket, ReadOutcome outcome) {
  char value = static_cast<char>(outcome);
  SendFrame(socket, FrameType::Outcome, std::string_view(&value, 1));
}

std::chrono::nanoseconds ProcessorTime() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// The Spin test hook: uses processor time; talking, it sends a piece of text every 10 ms of it.
void Spin(int socket, std::chrono::milliseconds time, bool talking) {
  const auto start = ProcessorTime();
  auto lastPiece = start;
  if (talking) SendFrame(socket, FrameType::Begin, EncodeBegin(StreamKind::Text, TextPlace{}));
  for (auto now = start; now - start < time; now = ProcessorTime()) {
    if (talking && now - lastPiece >= std::chrono::milliseconds(10)) {
      SendFrame(socket, FrameType::Data, "rechnet");
      lastPiece = now;
    }
  }
  if (talking) SendFrame(socket, FrameType::End);
}

}  // namespace

int ServeRequests(int socket) {
  for (;;) {
    char buffer[4096];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)];
    iovec io{buffer, sizeof buffer};
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t n = recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return 1;
    }
    int fd = -1;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
      if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
      size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
      for (size_t i = 0; i < count; ++i) {
        int received;
        std::memcpy(&received, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
        if (fd < 0)
          fd = received;
        else
          close(received);
      }
    }
    FrameParser parser;
    parser.Feed(std::string_view(buffer, static_cast<size_t>(n)));
    auto frame = parser.Next();
    if (!frame) {
      if (fd >= 0) close(fd);
      if (parser.Broken()) return 1;
      continue;
    }
    switch (frame->type) {
      case FrameType::Read: {
        FrameSink sink(socket);
        ReadOutcome outcome = ReadOutcome::Damaged;
        if (fd >= 0 && frame->payload.size() == 1)
          outcome = ReadDocumentText(fd, static_cast<Format>(frame->payload[0]), sink);
        SendOutcome(socket, outcome);
        // After running out of memory the heap may be in pieces; a fresh helper starts clean.
        if (outcome == ReadOutcome::Overrun) return 0;
        break;
      }
      case FrameType::ProbeOpen: {
        int probe = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
        int error = probe < 0 ? errno : 0;
        if (probe >= 0) close(probe);
        SendFrame(socket, FrameType::Reply, EncodeU32(static_cast<uint32_t>(error)));
        break;
      }
      case FrameType::Stall: {
        auto ms = DecodeU32(frame->payload);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms.value_or(0)));
        SendOutcome(socket, ReadOutcome::Read);
        break;
      }
      case FrameType::Spin: {
        auto ms = DecodeU32(frame->payload.substr(0, 4));
        Spin(socket, std::chrono::milliseconds(ms.value_or(0)), frame->payload.size() > 4 && frame->payload[4] != 0);
        SendOutcome(socket, ReadOutcome::Read);
        break;
      }
      case FrameType::Crash: {
        SendFrame(socket, FrameType::Begin, EncodeBegin(StreamKind::Text, TextPlace{}));
        SendFrame(socket, FrameType::Data, "angefangen");
        std::abort();
      }
      default:
        // A Stop that came after its read had ended.
        break;
    }
    if (fd >= 0) close(fd);
  }
}

}  // namespace extract::helper
