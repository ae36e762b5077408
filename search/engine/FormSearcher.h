#pragma once
// A prepared search for every form of one contained text at once (TextForms): does a block of
// memory hold any of them? Prepared once per run, used for every block.
//
// Forms that come out as one plain byte string (an ASCII text, a value list) are one needle for
// the ByteSearcher. Otherwise candidates come from the vector filter on two bytes of an anchor: a
// stretch of characters whose variants all have one length, so that its bytes stand at fixed
// offsets. Forms that hold the same anchor (the ASCII letters of a word are the same in
// Windows-1252, NFC and NFD) share one filter, and each candidate is matched outward in every form
// that holds it. Where several filters are needed they run block by block over the same data
// while it is in the cache, so the data is passed once. Where full checks cost too much, the rest
// is searched by the linear matcher, so no input makes the search quadratic.
//
// It is the literal search of the TextMatcher contract: its hits are the forms' byte strings, so
// the longest form bounds them.
#include <cstddef>
#include <utility>
#include <vector>

#include "search/engine/ByteSearcher.h"
#include "search/engine/FindKernel.h"
#include "search/engine/FormLinearMatch.h"
#include "search/engine/FormPattern.h"
#include "search/engine/TextForms.h"
#include "search/engine/TextMatcher.h"

class FormSearcher final : public TextMatcher {
 public:
  void Prepare(const std::vector<TextForm>& forms);

  // Runs the given kernel instead of the machine's best (after Prepare; tests compare them).
  void UseKernel(findkernel::FindFn kernel);

  bool Empty() const override { return m_maxLength == 0; }
  size_t MinLength() const override { return m_minLength; }  // the bytes the shortest occurrence takes
  // One less than the bytes the longest occurrence takes.
  size_t CarryBytes() const override { return m_maxLength > 0 ? m_maxLength - 1 : 0; }
  size_t FilterCount() const { return m_plain ? 1 : m_groups.size(); }

  // Whether data[0, size) holds any form (an empty text is held by everything).
  bool Contains(const unsigned char* data, size_t size) const override;
  // The same answer from the linear matcher alone.
  bool ContainsLinear(const unsigned char* data, size_t size) const;

  // Every occurrence of any form in data[0, size) that ends after byte `after`, as [start, end),
  // overlapping ones and those of several forms too, in no particular order. Only the blocks that
  // Contains finds a hit in are walked character by character, so hit-free stretches pass at the
  // filter's speed.
  void Occurrences(const unsigned char* data, size_t size, size_t after,
                   std::vector<Occurrence>& out) const override;

 private:
  struct Check {
    size_t form;
    size_t unit;  // the anchor starts at this character of the form
  };
  struct Group {
    findkernel::Filter filter;  // over the anchor; the full check is CheckCandidate
    std::vector<Check> checks;  // one per form
  };
  struct ScanContext;
  enum class Result { Found, NotInRange, NotToTheEnd };
  static constexpr size_t kBlock = 16 * 1024;
  // At most three forms, each split into at most three by the lengths of one character.
  static constexpr size_t kMaxGroups = 16;

  static bool CheckCandidate(const void* context, const unsigned char* candidate);
  void ChooseFilters();
  Result RunGroup(const Group& group, const unsigned char* data, size_t size, size_t from, size_t to) const;
  void OccurrencesIn(const unsigned char* data, size_t size, std::vector<Occurrence>& out) const;

  bool m_plain = false;  // one needle, in m_bytes
  ByteSearcher m_bytes;
  std::vector<FormBytes> m_forms;
  std::vector<LinearFormMatcher> m_linear;
  std::vector<Group> m_groups;
  findkernel::FindFn m_find = nullptr;
  size_t m_minLength = 0, m_maxLength = 0;
};
