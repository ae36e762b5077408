/*
 * Buffers output in front of a stdio stream and flushes it once the buffer reaches its limit.
 * After a failed write, later flushes write nothing. An EPIPE, or a POLLERR seen by poll, marks
 * the reader as gone. Callers test Failed or ReaderGone to stop a walk.
 */
#include "cli/EntryOutput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

OutputSink::OutputSink(std::FILE* stream, size_t bufferSize)
    : m_stream(stream), m_limit(bufferSize) {
  // The extra 4096 bytes give room for the append that crosses the limit, so a modest overshoot
  // does not reallocate.
  m_buffer.reserve(bufferSize + 4096);
}

OutputSink::~OutputSink() { Flush(); }

void OutputSink::Write(std::string_view bytes) {
  m_buffer.append(bytes);
  if (m_buffer.size() >= m_limit) Flush();
}

void OutputSink::Put(char c) {
  m_buffer.push_back(c);
  if (m_buffer.size() >= m_limit) Flush();
}

bool OutputSink::Flush() {
  // errno is cleared so that the EPIPE test below sees only an error from this flush.
  errno = 0;
  if (!m_buffer.empty() && !m_failed) {
    if (std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_stream) != m_buffer.size())
      m_failed = true;
  }
  // The buffer is emptied even after a failure, so output that cannot be written does not pile up.
  m_buffer.clear();
  if (!m_failed && std::fflush(m_stream) != 0) m_failed = true;
  if (m_failed && errno == EPIPE) m_readerGone = true;
  return !m_failed;
}

bool OutputSink::ReaderGone() {
  const auto now = std::chrono::steady_clock::now();
  if (!m_readerGone && !m_failed && now >= m_nextPoll) {
    // Asking at most every 5 ms keeps this cheap although the walk yields at every file.
    m_nextPoll = now + std::chrono::milliseconds(5);
    // A pipe whose reader has closed it reports POLLERR to the writer; files and terminals
    // never do while they can be written.
    pollfd p = {fileno(m_stream), 0, 0};
    if (p.fd >= 0 && poll(&p, 1, 0) == 1 && (p.revents & POLLERR)) m_readerGone = m_failed = true;
  }
  return m_readerGone;
}

bool OutputSink::IsTerminal() const {
  const int fd = fileno(m_stream);
  return fd >= 0 && isatty(fd) == 1;
}

void PathPrinter::Print(const dirreader::FoundEntry& entry) {
  m_sink.Write(entry.path);
  m_sink.Put(m_end);
}
