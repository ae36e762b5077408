#pragma once
// The members of a zip container (an office document, an e-book) by name: listed once from the
// central directory, each read on demand, bounded, without touching the descriptor's position.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace extract {

enum class MemberRead : uint8_t { Read, Missing, Encrypted, Damaged, TooLarge };

class ZipMembers {
 public:
  explicit ZipMembers(int fd);

  // False when the central directory could not be read.
  bool Ok() const { return m_ok; }
  const std::vector<std::string>& Names() const { return m_names; }
  bool Has(std::string_view name) const;

  // Hands the member's bytes in pieces to take (which returns false to stop early); more than
  // cap bytes is TooLarge.
  MemberRead Stream(std::string_view name, uint64_t cap, const std::function<bool(std::string_view)>& take) const;
  // The whole member, at most cap bytes.
  MemberRead Slurp(std::string_view name, uint64_t cap, std::string& out) const;

 private:
  int m_fd;
  bool m_ok = false;
  std::vector<std::string> m_names;
};

}  // namespace extract
