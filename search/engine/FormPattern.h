#pragma once
// A text form (TextForms) as bytes, and the full check of a candidate: the form's characters are
// matched outward from one of them, forward to the end and backward to the start. Each position
// has at most one variant that fits at a given place (no encoded character is a prefix or a
// suffix of another), so the match needs no backtracking.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "search/engine/TextForms.h"

// One character of a form: the byte strings that count as it.
struct UnitBytes {
  std::vector<std::string> variants;  // ascending
  std::array<uint64_t, 4> single{};   // the variants of one byte, as a bit set
  std::vector<std::string> longer;    // the variants of more bytes
  size_t minLength = 0, maxLength = 0;

  bool Fixed() const { return minLength == maxLength; }
  bool HasByte(unsigned char b) const { return (single[b >> 6] >> (b & 63)) & 1; }
  bool operator==(const UnitBytes& o) const { return variants == o.variants; }
};

struct FormBytes {
  TextForm form;  // the characters, for the linear matcher
  std::vector<UnitBytes> classes;
  std::vector<uint32_t> units;  // per character, its class
  size_t minLength = 0, maxLength = 0;

  size_t Size() const { return units.size(); }
  const UnitBytes& Unit(size_t i) const { return classes[units[i]]; }
  bool SameBytes(const FormBytes& o) const;
  // Lets only the variants of one length stand at character i.
  void KeepLength(size_t i, size_t length);
};

// Variants that the encoding cannot hold are left out.
FormBytes EncodeForm(const TextForm& form);

// Whether the form occurs in data[0, size) with its character `unit` starting at data[at].
bool FormMatchesAround(const FormBytes& form, size_t unit, const unsigned char* data, size_t size, size_t at);
