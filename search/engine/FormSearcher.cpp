#include "search/engine/FormSearcher.h"

#include <algorithm>
#include <optional>

#include "platform/core/CodePage1252.h"
#include "search/engine/ByteFrequency.h"

namespace {

// The bytes that one filter byte lets through: (x | mask) == value.
struct ByteClass {
  unsigned char value = 0, mask = 0;
  double share = 1;  // of all bytes in ordinary files

  bool operator==(const ByteClass& o) const { return value == o.value && mask == o.mask; }
};

ByteClass ClassOfBytes(const std::vector<unsigned char>& values) {
  ByteClass c;
  for (unsigned char v : values) c.mask |= static_cast<unsigned char>(v ^ values[0]);
  c.value = static_cast<unsigned char>(values[0] | c.mask);
  int sum = 0;
  for (int x = 0; x < 256; ++x)
    if ((x | c.mask) == c.value) sum += ByteFrequency()[x];
  c.share = std::min(1.0, sum / 1e6);
  return c;
}

// Two filter bytes within the characters [first, last] of one form.
struct Anchor {
  size_t form = 0, first = 0, last = 0;
  size_t length = 0;                // bytes of those characters
  size_t offset1 = 0, offset2 = 0;  // of the filter bytes, from the anchor's first byte
  ByteClass class1, class2;
  double share = 1;  // of positions the filter lets through
};

// The second filter byte is looked for this close to the first: a short anchor is more likely
// to be held by the other forms too.
constexpr size_t kAnchorReach = 32;

constexpr size_t kAnchorsPerForm = 16;

// The best anchor among the characters [begin, end) of a form, each of one fixed length.
Anchor BestAnchorIn(const FormBytes& form, size_t index, size_t begin, size_t end) {
  struct Place {
    size_t unit, byte;  // byte: from the start of the stretch
    ByteClass cls;
  };
  std::vector<Place> places;
  std::vector<size_t> unitStart;
  size_t at = 0;
  for (size_t u = begin; u < end; ++u) {
    const UnitBytes& unit = form.Unit(u);
    unitStart.push_back(at);
    for (size_t k = 0; k < unit.maxLength; ++k) {
      std::vector<unsigned char> values;
      for (const std::string& v : unit.variants) values.push_back(static_cast<unsigned char>(v[k]));
      places.push_back({u, at + k, ClassOfBytes(values)});
    }
    at += unit.maxLength;
  }
  unitStart.push_back(at);
  size_t first = 0;
  for (size_t i = 1; i < places.size(); ++i)
    if (places[i].cls.share < places[first].cls.share) first = i;
  // The second: of another class where there is one, then the rarest.
  size_t second = first;
  bool secondDiffers = false;
  for (size_t i = 0; i < places.size(); ++i) {
    if (i == first || places[i].byte + kAnchorReach < places[first].byte ||
        places[i].byte > places[first].byte + kAnchorReach)
      continue;
    bool differs = !(places[i].cls == places[first].cls);
    if (second == first || (differs && !secondDiffers) ||
        (differs == secondDiffers && places[i].cls.share < places[second].cls.share)) {
      second = i;
      secondDiffers = differs;
    }
  }
  const Place& p1 = places[first];
  const Place& p2 = places[second];
  Anchor a;
  a.form = index;
  a.first = std::min(p1.unit, p2.unit);
  a.last = std::max(p1.unit, p2.unit);
  const size_t startByte = unitStart[a.first - begin];
  a.length = unitStart[a.last - begin + 1] - startByte;
  a.offset1 = p1.byte - startByte;
  a.offset2 = p2.byte - startByte;
  a.class1 = p1.cls;
  a.class2 = p2.cls;
  a.share = p1.cls.share * (second == first ? 1.0 : p2.cls.share);
  return a;
}

// Anchors to choose from: the best in every stretch of fixed-length characters, and in every
// stretch of ASCII characters (the part a form most likely shares with the others).
std::vector<Anchor> AnchorsOf(const FormBytes& form, size_t index) {
  std::vector<Anchor> out;
  auto stretches = [&](auto fits) {
    for (size_t begin = 0; begin < form.Size();) {
      if (!fits(form.Unit(begin))) {
        ++begin;
        continue;
      }
      size_t end = begin;
      while (end < form.Size() && fits(form.Unit(end))) ++end;
      out.push_back(BestAnchorIn(form, index, begin, end));
      begin = end;
    }
  };
  stretches([](const UnitBytes& u) { return u.Fixed(); });
  stretches([](const UnitBytes& u) {
    return u.maxLength == 1 && std::all_of(u.variants.begin(), u.variants.end(),
                                           [](const std::string& v) { return static_cast<unsigned char>(v[0]) < 0x80; });
  });
  // A long text has many stretches; the rarest few are enough to choose from.
  if (out.size() > kAnchorsPerForm) {
    std::partial_sort(out.begin(), out.begin() + kAnchorsPerForm, out.end(),
                      [](const Anchor& a, const Anchor& b) { return a.share < b.share; });
    out.resize(kAnchorsPerForm);
  }
  return out;
}

// The first character at which a form holds the characters of an anchor. One place is enough:
// every occurrence of the form holds the anchor there, and the filter finds it at every byte.
std::optional<size_t> PlaceOf(const Anchor& a, const FormBytes& owner, const FormBytes& form) {
  const size_t span = a.last - a.first + 1;
  for (size_t k = 0; k + span <= form.Size(); ++k) {
    size_t j = 0;
    while (j < span && form.Unit(k + j) == owner.Unit(a.first + j)) ++j;
    if (j == span) return k;
  }
  return std::nullopt;
}

// A form without a character of one length cannot anchor a filter: it is split into forms in
// which one such character has variants of one length only. The parts keep the whole form for
// the linear matcher, which then finds what any part finds: their union, as before the split.
std::vector<FormBytes> SplitByLength(const FormBytes& form) {
  size_t pick = 0;
  for (size_t u = 1; u < form.Size(); ++u)
    if (form.Unit(u).variants.size() < form.Unit(pick).variants.size()) pick = u;
  std::vector<FormBytes> out;
  for (size_t length = form.Unit(pick).minLength; length <= form.Unit(pick).maxLength; ++length) {
    FormBytes part = form;
    part.KeepLength(pick, length);
    if (!part.Unit(pick).variants.empty()) out.push_back(std::move(part));
  }
  return out;
}

// What a filter costs per byte of data, in passes of a filter whose bytes never occur: a first
// filter byte that occurs in most blocks takes the kernel off its fast path, and every candidate
// costs a full check in each form that holds the anchor.
double FilterCost(const Anchor& a, size_t checks) {
  return 1 + 3 * std::min(1.0, 64 * std::min(a.class1.share, a.class2.share)) + 400 * a.share * checks;
}

}  // namespace

void FormSearcher::Prepare(const std::vector<TextForm>& forms) {
  m_plain = false;
  m_forms.clear();
  m_linear.clear();
  m_groups.clear();
  m_find = findkernel::BestKernel();
  m_minLength = m_maxLength = 0;

  auto add = [this](FormBytes bytes) {
    bool holdsNothing = bytes.Size() == 0 ||
                        std::any_of(bytes.classes.begin(), bytes.classes.end(),
                                    [](const UnitBytes& u) { return u.variants.empty(); });
    if (holdsNothing) return;
    for (const FormBytes& f : m_forms)
      if (f.SameBytes(bytes)) return;
    m_forms.push_back(std::move(bytes));
  };
  for (const TextForm& form : forms) {
    FormBytes bytes = EncodeForm(form);
    bool anyFixed = false;
    for (size_t i = 0; i < bytes.Size() && !anyFixed; ++i) anyFixed = bytes.Unit(i).Fixed();
    if (anyFixed || bytes.Size() == 0) {
      add(std::move(bytes));
      continue;
    }
    for (FormBytes& part : SplitByLength(bytes)) add(std::move(part));
  }
  if (m_forms.empty()) return;
  m_minLength = SIZE_MAX;
  for (const FormBytes& f : m_forms) {
    m_minLength = std::min(m_minLength, f.minLength);
    m_maxLength = std::max(m_maxLength, f.maxLength);
    m_linear.emplace_back(f.form);
  }

  // One form of single bytes, each exact or with its Windows-1252 pair: the plain byte search.
  if (m_forms.size() == 1 && m_forms[0].maxLength == m_forms[0].Size()) {
    const unsigned char* up = cp1252::UpperTable();
    bool exact = true, pairs = true;
    for (const UnitBytes& u : m_forms[0].classes) {
      const unsigned char b = static_cast<unsigned char>(u.variants[0][0]);
      exact = exact && u.variants.size() == 1;
      std::vector<std::string> pair;
      for (int x = 0; x < 256; ++x)
        if (up[x] == up[b]) pair.emplace_back(1, static_cast<char>(x));
      pairs = pairs && u.variants == pair;
    }
    std::string needle;
    for (size_t i = 0; i < m_forms[0].Size(); ++i) needle += m_forms[0].Unit(i).variants[0];
    if (exact || pairs) {
      m_bytes.Prepare(needle, exact ? 0 : 1);
      m_plain = true;
      return;
    }
  }
  ChooseFilters();
}

// Greedy cover: the anchor with the least cost per form it covers among those not yet covered,
// until every form is covered. One filter for all forms is chosen where its bytes are about as
// rare as those of separate filters.
void FormSearcher::ChooseFilters() {
  std::vector<Anchor> anchors;
  for (size_t i = 0; i < m_forms.size(); ++i)
    for (const Anchor& a : AnchorsOf(m_forms[i], i)) anchors.push_back(a);
  std::vector<bool> covered(m_forms.size(), false);
  size_t left = m_forms.size();
  while (left > 0) {
    const Anchor* best = nullptr;
    double bestCost = 0;
    for (const Anchor& a : anchors) {
      size_t cover = 0;
      for (size_t g = 0; g < m_forms.size(); ++g)
        if (!covered[g] && PlaceOf(a, m_forms[a.form], m_forms[g])) ++cover;
      if (cover == 0) continue;
      double cost = FilterCost(a, cover) / static_cast<double>(cover);
      if (!best || cost < bestCost) {
        best = &a;
        bestCost = cost;
      }
    }
    Group group;
    findkernel::Filter& f = group.filter;
    f.length = best->length;
    f.offset1 = best->offset1;
    f.offset2 = best->offset2;
    f.value1 = best->class1.value;
    f.mask1 = best->class1.mask;
    f.value2 = best->class2.value;
    f.mask2 = best->class2.mask;
    f.masked = f.mask1 != 0 || f.mask2 != 0;
    f.checkCost = m_maxLength;
    f.check = &FormSearcher::CheckCandidate;
    for (size_t g = 0; g < m_forms.size(); ++g) {
      if (covered[g]) continue;
      std::optional<size_t> place = PlaceOf(*best, m_forms[best->form], m_forms[g]);
      if (!place) continue;
      group.checks.push_back({g, *place});
      covered[g] = true;
      --left;
    }
    m_groups.push_back(std::move(group));
  }
}

void FormSearcher::UseKernel(findkernel::FindFn kernel) {
  m_find = kernel;
  m_bytes.UseKernel(kernel);
}

// What a filter's full check needs: the group and the whole block, of which the kernel may see
// only a part.
struct FormSearcher::ScanContext {
  const FormSearcher* searcher;
  const Group* group;
  const unsigned char* data;
  size_t size;
};

bool FormSearcher::CheckCandidate(const void* context, const unsigned char* candidate) {
  const ScanContext& scan = *static_cast<const ScanContext*>(context);
  const size_t at = static_cast<size_t>(candidate - scan.data);
  for (const Check& c : scan.group->checks)
    if (FormMatchesAround(scan.searcher->m_forms[c.form], c.unit, scan.data, scan.size, at)) return true;
  return false;
}

// The anchors at [from, to) of data[0, size) (as far as they fit). Where the kernel gives up, the
// linear matcher searches the rest of the data to the end.
FormSearcher::Result FormSearcher::RunGroup(const Group& group, const unsigned char* data, size_t size,
                                            size_t from, size_t to) const {
  const size_t end = std::min(size, to + group.filter.length - 1);
  if (end < from + group.filter.length) return Result::NotInRange;
  ScanContext scan{this, &group, data, size};
  findkernel::Filter f = group.filter;
  f.context = &scan;
  findkernel::Outcome o = m_find(f, data + from, end - from);
  if (!o.gaveUp) return o.pos == findkernel::npos ? Result::NotInRange : Result::Found;
  // No anchor before from + pos is part of an occurrence; one after it starts at most the longest
  // occurrence earlier.
  const size_t anchor = from + o.pos;
  const size_t restart = anchor > m_maxLength ? anchor - m_maxLength : 0;
  for (const Check& c : group.checks)
    if (m_linear[c.form].Occurs(data + restart, size - restart)) return Result::Found;
  return Result::NotToTheEnd;
}

bool FormSearcher::Contains(const unsigned char* data, size_t size) const {
  if (m_plain) return m_bytes.Find(data, size) != ByteSearcher::npos;
  if (m_forms.empty()) return true;
  if (size < m_minLength) return false;
  if (m_groups.size() == 1) return RunGroup(m_groups[0], data, size, 0, size) == Result::Found;
  // Block by block, every filter over each block while it is in the cache.
  bool done[kMaxGroups] = {};
  for (size_t from = 0; from < size; from += kBlock) {
    const size_t to = std::min(size, from + kBlock);
    for (size_t g = 0; g < m_groups.size(); ++g) {
      if (done[g]) continue;
      Result r = RunGroup(m_groups[g], data, size, from, to);
      if (r == Result::Found) return true;
      done[g] = r == Result::NotToTheEnd;
    }
  }
  return false;
}

bool FormSearcher::ContainsLinear(const unsigned char* data, size_t size) const {
  if (m_forms.empty()) return true;
  for (const LinearFormMatcher& m : m_linear)
    if (m.Occurs(data, size)) return true;
  return false;
}

// Every occurrence in data[0, size), whatever its end.
void FormSearcher::OccurrencesIn(const unsigned char* data, size_t size, std::vector<Occurrence>& out) const {
  if (m_plain) {
    for (size_t at = 0; at < size;) {
      const size_t found = m_bytes.Find(data + at, size - at);
      if (found == ByteSearcher::npos) break;
      out.emplace_back(at + found, at + found + m_bytes.Length());
      at += found + 1;
    }
    return;
  }
  for (const LinearFormMatcher& m : m_linear) m.Occurrences(data, size, out);
}

void FormSearcher::Occurrences(const unsigned char* data, size_t size, size_t after,
                               std::vector<Occurrence>& out) const {
  if (m_forms.empty() || size < m_minLength || after >= size) return;
  // Ends in (from, from + kBlock] are looked for in the block and the longest occurrence before it.
  for (size_t from = after; from < size; from += kBlock) {
    const size_t begin = from + 1 > m_maxLength ? from + 1 - m_maxLength : 0;
    const size_t end = std::min(size, from + kBlock);
    if (!Contains(data + begin, end - begin)) continue;
    const size_t mark = out.size();
    OccurrencesIn(data + begin, end - begin, out);
    size_t kept = mark;
    for (size_t i = mark; i < out.size(); ++i) {
      Occurrence o{out[i].first + begin, out[i].second + begin};
      if (o.second > from) out[kept++] = o;
    }
    out.resize(kept);
  }
}
