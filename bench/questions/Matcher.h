// One compiled pattern of one regular-expression engine, asked "does this buffer match".
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace questions {

class Matcher {
public:
    virtual ~Matcher() = default;
    // Whether the text holds a match; nullopt when the engine gave up (a match limit hit).
    virtual std::optional<bool> matches(std::string_view text) = 0;
    // What the library says the compiled form and its scratch take, in bytes (0: it cannot say).
    virtual std::size_t reportedBytes() const = 0;
};

// The same for UTF-16 text (little-endian in memory, as on this machine).
class Matcher16 {
public:
    virtual ~Matcher16() = default;
    virtual std::optional<bool> matches(std::u16string_view text) = 0;
    virtual std::size_t reportedBytes() const = 0;
};

// Every engine is asked in Unicode mode: UTF-8 patterns and text, Unicode classes where it has them.
struct PatternOptions {
    bool caseless = false;
};

// On failure these return null and say why in error.
std::unique_ptr<Matcher> compilePcre2(const std::string& pattern, PatternOptions options, bool jit,
                                      std::string& error);
std::unique_ptr<Matcher16> compilePcre2For16(const std::u16string& pattern, PatternOptions options,
                                             std::string& error);
std::unique_ptr<Matcher> compileRe2(const std::string& pattern, PatternOptions options, std::string& error);
// stream: the text goes through Vectorscan's streaming mode in blocks of streamBlock bytes, so a
// match may straddle two blocks.
inline constexpr std::size_t streamBlock = 16 * 1024;
std::unique_ptr<Matcher> compileVectorscan(const std::string& pattern, PatternOptions options, bool stream,
                                           std::string& error);

// PCRE2's answer to "could a match begin before the end of this text and go on past it"
// (PCRE2_PARTIAL_HARD): what a bounded carry between buffers needs to know.
bool pcre2PartialAtEnd(const std::string& pattern, std::string_view text);

} // namespace questions
