#pragma once
// The members of a zip container (an office document, an e-book) by name: listed once from the
// central directory, each read on demand, bounded, without touching the descriptor's position.
// Members are read through one cursor that walks the zip forward: a member ahead of it costs the
// walk to it, one behind it a new walk from the start. A reader that names the members it will
// ask for (Want) has those it passes on the way kept in memory, so that a document whose parts
// come in another order than the zip's is still read in one walk, not one per part.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct archive_entry;

namespace extract {

class ArchiveSource;

enum class MemberRead : uint8_t { Read, Missing, Encrypted, Damaged, TooLarge };

class ZipMembers {
 public:
  explicit ZipMembers(int fd);
  ~ZipMembers();
  ZipMembers(const ZipMembers&) = delete;
  ZipMembers& operator=(const ZipMembers&) = delete;

  // False when the central directory could not be read.
  bool Ok() const { return m_ok; }
  const std::vector<std::string>& Names() const { return m_names; }
  bool Has(std::string_view name) const;

  // The member will be asked for later: when the cursor passes it first, its bytes are kept (at
  // most kKeptBytes of all kept members together) until it is.
  void Want(std::string_view name) const;

  // Hands the member's bytes in pieces to take (which returns false to stop early); more than
  // cap bytes is TooLarge.
  MemberRead Stream(std::string_view name, uint64_t cap, const std::function<bool(std::string_view)>& take) const;
  // The whole member, at most cap bytes.
  MemberRead Slurp(std::string_view name, uint64_t cap, std::string& out) const;

  // How many walks the cursor began (a new walk starts at the zip's first member).
  size_t Walks() const { return m_walks; }

  // Bytes kept for wanted members at most; one that does not fit is read again when asked for.
  static constexpr uint64_t kKeptBytes = uint64_t{64} << 20;

 private:
  struct Kept {
    MemberRead read;
    std::string bytes;
  };
  // Moves the cursor onto entry `index` (keeping wanted ones on the way); null with why not.
  archive_entry* Reach(size_t index, MemberRead& failure) const;
  // Keeps the wanted entry under the cursor; false when its bytes could not be read, which may
  // leave the walk unsure.
  bool Keep(size_t index, archive_entry* entry) const;

  int m_fd;
  bool m_ok = false;
  std::vector<std::string> m_names;                  // in the zip's order
  std::unordered_map<std::string, size_t> m_first;   // name → its first entry
  // The cursor and what it keeps: reading a member does not change which members there are.
  mutable std::unique_ptr<ArchiveSource> m_cursor;
  mutable size_t m_next = 0;  // the entry the cursor's next header is
  mutable std::unordered_set<size_t> m_wanted;
  mutable std::unordered_map<size_t, Kept> m_kept;
  mutable uint64_t m_keptBytes = 0;
  mutable size_t m_walks = 0;
};

}  // namespace extract
