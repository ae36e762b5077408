#pragma once
// The ways in which a file may hold the contained text. A form is the text in one encoding,
// character by character, where each position lists every character that counts as the one
// typed there: the character itself, and without "Groß-/Kleinschreibung" its case variants.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class FormEncoding { Windows1252, Utf8, Utf16LE };

struct TextForm {
  FormEncoding encoding = FormEncoding::Windows1252;
  // The sets of characters that count as a typed character, each ascending and each once. Sets
  // share no character: case variants form classes.
  std::vector<std::vector<char32_t>> classes;
  std::vector<uint32_t> text;  // per typed character, its class

  size_t Size() const { return text.size(); }
  const std::vector<char32_t>& At(size_t i) const { return classes[text[i]]; }
};

// Normal text. A valid UTF-8 text gives its Windows-1252 form (where the code page holds every
// character or, without case, a case variant of it, as "ß" for "ẞ"; case by the code page's
// letter pairs), its composed UTF-8 form (NFC) and its decomposed UTF-8 form (NFD), both with
// case by Unicode simple case folding, where each position counts only characters that stay as
// they are in that normal form. Forms may come out
// byte for byte the same (an ASCII text gives one form three times); the searcher merges them. A
// text that is not UTF-8 (a command-line argument may be anything) is taken as its bytes.
std::vector<TextForm> NormalTextForms(std::string_view utf8, bool caseSensitive);

// The form in which text read from documents is searched: it is in the normal form of extracted
// text (extract/NormalText.h: NFC, spacing accents joined), so the text's form in that normal form,
// with case by Unicode simple case folding. None for a text that is not UTF-8.
std::optional<TextForm> ExtractedTextForm(std::string_view utf8, bool caseSensitive);

// The Unicode option: the 16-bit little-endian form of a UTF-8 text (a byte that is no UTF-8
// stands for U+FFFD), with case by Unicode simple case folding.
TextForm Utf16TextForm(std::string_view utf8, bool caseSensitive);

// A byte string, each byte one Windows-1252 character (value lists, search bytes given directly).
TextForm ByteTextForm(std::string_view bytes, bool caseSensitive);

// The bytes of a character in an encoding; nothing where Windows-1252 lacks it.
std::optional<std::string> EncodeChar(char32_t cp, FormEncoding encoding);
