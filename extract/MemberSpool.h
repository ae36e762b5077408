#pragma once
// An archive member kept in an anonymous memory file while it is read as what it is: a zip or 7z
// needs to seek, a document reader takes a descriptor. The caller bounds its size.
#include <cstdint>
#include <string_view>

namespace extract {

class MemberSpool {
 public:
  MemberSpool();
  ~MemberSpool();
  MemberSpool(const MemberSpool&) = delete;
  MemberSpool& operator=(const MemberSpool&) = delete;

  bool Ok() const { return m_fd >= 0; }
  int Fd() const { return m_fd; }
  uint64_t Size() const { return m_size; }
  bool Append(std::string_view bytes);

 private:
  int m_fd = -1;
  uint64_t m_size = 0;
};

}  // namespace extract
