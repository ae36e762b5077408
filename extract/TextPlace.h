#pragma once
// Where a piece of text stands inside a file: a chain of steps from the outside in, like a path
// inside it. The members of archives come first (outermost first), then the page, the slide (and
// its speaker notes) or the sheet and cell of a document. Empty for a plain file.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

namespace extract {

enum class PlaceKind : uint8_t {
  Member = 1,  // a member of an archive, by its path inside it (its bytes as stored)
  Page = 2,    // a PDF page, 1-based
  Slide = 3,   // a presentation slide, 1-based
  Notes = 4,   // the speaker notes of the slide before
  Sheet = 5,   // a spreadsheet's sheet, by name
  Cell = 6,    // a cell of that sheet, for example "B12"
};

// What a step of a kind carries besides its kind.
enum class StepValue { None, Number, Name };

constexpr StepValue ValueOf(PlaceKind kind) {
  switch (kind) {
    case PlaceKind::Page:
    case PlaceKind::Slide: return StepValue::Number;
    case PlaceKind::Notes: return StepValue::None;
    default: return StepValue::Name;
  }
}

// Whether a byte is the kind of a step this program knows.
constexpr bool IsPlaceKind(uint8_t byte) {
  return byte >= uint8_t(PlaceKind::Member) && byte <= uint8_t(PlaceKind::Cell);
}

// One step of a place. A step read from a place names bytes of that place.
struct PlaceStep {
  PlaceKind kind = PlaceKind::Member;
  uint32_t number = 0;      // Page, Slide
  std::string_view name{};  // Member, Sheet, Cell

  static PlaceStep Member(std::string_view name) { return {PlaceKind::Member, 0, name}; }
  static PlaceStep Page(uint32_t number) { return {PlaceKind::Page, number, {}}; }
  static PlaceStep Slide(uint32_t number) { return {PlaceKind::Slide, number, {}}; }
  static PlaceStep Notes() { return {PlaceKind::Notes, 0, {}}; }
  static PlaceStep Sheet(std::string_view name) { return {PlaceKind::Sheet, 0, name}; }
  static PlaceStep Cell(std::string_view name) { return {PlaceKind::Cell, 0, name}; }

  bool operator==(const PlaceStep&) const = default;
};

class TextPlace {
 public:
  class Iterator;

  TextPlace() = default;
  TextPlace(std::initializer_list<PlaceStep> steps) {
    for (const PlaceStep& step : steps) Append(step);
  }

  // One step further in.
  TextPlace& Append(const PlaceStep& step) {
    m_steps.push_back(static_cast<char>(step.kind));
    switch (ValueOf(step.kind)) {
      case StepValue::Number: PutCount(step.number); break;
      case StepValue::Name:
        PutCount(step.name.size());
        m_steps.append(step.name);
        break;
      case StepValue::None: break;
    }
    return *this;
  }
  // The steps of inner, a place inside this one.
  TextPlace& Append(const TextPlace& inner) {
    m_steps.append(inner.m_steps);
    return *this;
  }
  // A copy with one step further in.
  TextPlace Then(const PlaceStep& step) const {
    TextPlace place = *this;
    place.Append(step);
    return place;
  }

  bool Empty() const { return m_steps.empty(); }
  size_t Size() const;
  bool Has(PlaceKind kind) const;
  // Inside a member of an archive.
  bool InMember() const { return Has(PlaceKind::Member); }
  // The innermost step of a kind: its number (0 without one), its name (empty without one).
  uint32_t Number(PlaceKind kind) const;
  std::string_view Name(PlaceKind kind) const;

  Iterator begin() const;
  Iterator end() const;

  bool operator==(const TextPlace&) const = default;

 private:
  // Counts as unsigned LEB128: a page, a slide with its notes, a sheet with its cell mostly fit in
  // the string's own room, so copying such a place allocates nothing.
  void PutCount(uint64_t count) {
    for (; count >= 0x80; count >>= 7) m_steps.push_back(static_cast<char>((count & 0x7f) | 0x80));
    m_steps.push_back(static_cast<char>(count));
  }

  // Per step: its kind byte, then its number or its name's length as a count, then the name.
  // One encoding per chain, so equal chains are equal strings.
  std::string m_steps;
};

// The steps of a place from the outside in.
class TextPlace::Iterator {
 public:
  using iterator_concept = std::forward_iterator_tag;
  using iterator_category = std::input_iterator_tag;
  using value_type = PlaceStep;
  using difference_type = std::ptrdiff_t;

  Iterator() = default;
  PlaceStep operator*() const { return m_step; }
  const PlaceStep* operator->() const { return &m_step; }
  Iterator& operator++() {
    m_at = m_next;
    Read();
    return *this;
  }
  Iterator operator++(int) {
    Iterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const Iterator& other) const { return m_at == other.m_at; }

 private:
  friend class TextPlace;
  Iterator(const char* at, const char* end) : m_at(at), m_end(end) { Read(); }

  uint64_t TakeCount() {
    uint64_t count = 0;
    for (int shift = 0;; shift += 7) {
      const auto byte = static_cast<uint8_t>(*m_next++);
      count |= uint64_t{byte & 0x7fu} << shift;
      if (byte < 0x80) return count;
    }
  }
  // The step at m_at (the bytes were written by Append).
  void Read() {
    m_next = m_at;
    if (m_at == m_end) return;
    m_step = PlaceStep{static_cast<PlaceKind>(*m_next++)};
    switch (ValueOf(m_step.kind)) {
      case StepValue::Number: m_step.number = static_cast<uint32_t>(TakeCount()); break;
      case StepValue::Name: {
        const auto size = static_cast<size_t>(TakeCount());
        m_step.name = std::string_view(m_next, size);
        m_next += size;
        break;
      }
      case StepValue::None: break;
    }
  }

  const char* m_at = nullptr;
  const char* m_end = nullptr;
  const char* m_next = nullptr;
  PlaceStep m_step;
};

inline TextPlace::Iterator TextPlace::begin() const { return Iterator(m_steps.data(), m_steps.data() + m_steps.size()); }
inline TextPlace::Iterator TextPlace::end() const {
  const char* end = m_steps.data() + m_steps.size();
  return Iterator(end, end);
}

inline size_t TextPlace::Size() const {
  size_t size = 0;
  for (auto it = begin(); it != end(); ++it) ++size;
  return size;
}

inline bool TextPlace::Has(PlaceKind kind) const {
  for (const PlaceStep& step : *this)
    if (step.kind == kind) return true;
  return false;
}

inline uint32_t TextPlace::Number(PlaceKind kind) const {
  uint32_t number = 0;
  for (const PlaceStep& step : *this)
    if (step.kind == kind) number = step.number;
  return number;
}

inline std::string_view TextPlace::Name(PlaceKind kind) const {
  std::string_view name;
  for (const PlaceStep& step : *this)
    if (step.kind == kind) name = step.name;
  return name;
}

}  // namespace extract
