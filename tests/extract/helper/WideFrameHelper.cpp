// A stand-in for dateisuche-extract that answers every request with the widest frame the framing
// allows: a Begin whose payload is kMaxPayload bytes (a sheet name fills it), then End and a
// Read outcome. Its socket's send buffer is raised so that the kernel takes a frame that large.
#include <sys/socket.h>

#include <string>

#include "extract/helper/Protocol.h"

using namespace extract::helper;

namespace {

constexpr int kSocket = 3;  // where the client puts its end

bool SendFrame(FrameType type, std::string_view payload = {}) {
  std::string frame;
  AppendFrame(frame, type, payload);
  return send(kSocket, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size());
}

}  // namespace

int main() {
  int room = 4 << 20;
  setsockopt(kSocket, SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
  // A sheet's name that makes the Begin frame as wide as a frame may be: its step takes a kind
  // byte and the name's 32-bit length besides the name.
  const std::string sheet(kMaxPayload - EncodeBegin(extract::StreamKind::Text, {}).size() - 5, 'S');
  const std::string begin = EncodeBegin(extract::StreamKind::Text, {extract::PlaceStep::Sheet(sheet)});
  if (begin.size() != kMaxPayload) return 1;
  const char read = static_cast<char>(extract::ReadOutcome::Read);
  // A descriptor that comes with a request is dropped with it: recv takes no ancillary data.
  char request[4096];
  while (recv(kSocket, request, sizeof request, 0) > 0) {
    if (!SendFrame(FrameType::Begin, begin) || !SendFrame(FrameType::End) ||
        !SendFrame(FrameType::Outcome, std::string_view(&read, 1)))
      return 1;
  }
  return 0;
}
