// PCRE2 in its 8-bit and 16-bit libraries: UTF with Unicode properties for \w, \d and \b, invalid
// UTF tolerated (files are not always valid UTF-8), JIT where asked, the default match limit.
#include "Matcher.h"

// A width of 0 makes pcre2.h declare only the suffixed _8, _16 and _32 names, so both the 8-bit
// and the 16-bit library can be called from this one file.
#define PCRE2_CODE_UNIT_WIDTH 0
#include <pcre2.h>

namespace questions {
namespace {

// UTF reads pattern and subject as UTF-8 or UTF-16, UCP makes \w, \d and \b use Unicode
// properties, and MATCH_INVALID_UTF lets a subject with broken sequences be searched rather than
// rejected. pcre2PartialAtEnd uses these same flags.
constexpr uint32_t unicodeFlags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;

// The two libraries' functions differ only in their suffix.
template <typename Unit>
struct Pcre2;

template <>
struct Pcre2<char> {
    using Code = pcre2_code_8;
    using Data = pcre2_match_data_8;
    using Text = PCRE2_SPTR8;
    // These are constexpr function pointers, so Api::compile and the rest pick the library when
    // the template is instantiated, with no dispatch at run time.
    static constexpr auto compile = pcre2_compile_8;
    static constexpr auto jitCompile = pcre2_jit_compile_8;
    static constexpr auto match = pcre2_match_8;
    static constexpr auto info = pcre2_pattern_info_8;
    static constexpr auto createData = pcre2_match_data_create_8;
    static constexpr auto freeData = pcre2_match_data_free_8;
    static constexpr auto freeCode = pcre2_code_free_8;
};

template <>
struct Pcre2<char16_t> {
    using Code = pcre2_code_16;
    using Data = pcre2_match_data_16;
    using Text = PCRE2_SPTR16;
    static constexpr auto compile = pcre2_compile_16;
    static constexpr auto jitCompile = pcre2_jit_compile_16;
    static constexpr auto match = pcre2_match_16;
    static constexpr auto info = pcre2_pattern_info_16;
    static constexpr auto createData = pcre2_match_data_create_16;
    static constexpr auto freeData = pcre2_match_data_free_16;
    static constexpr auto freeCode = pcre2_code_free_16;
};

// The text always comes from the 8-bit library because the error codes are the same in every
// width. A message longer than the 256-byte buffer is cut to fit.
std::string errorText(int code) {
    PCRE2_UCHAR8 buffer[256];
    pcre2_get_error_message_8(code, buffer, sizeof buffer);
    return reinterpret_cast<const char*>(buffer);
}

// Owns a compiled pattern and one match data block and frees both. Every call to matches writes
// into data_, so one matcher serves one scan at a time.
template <typename Unit, typename Base>
class Pcre2Matcher final : public Base {
    using Api = Pcre2<Unit>;

public:
    // Takes ownership of code. The match data holds a single offset pair, enough to tell whether
    // there was a match at all.
    explicit Pcre2Matcher(typename Api::Code* code) : code_(code), data_(Api::createData(1, nullptr)) {}
    ~Pcre2Matcher() override {
        Api::freeData(data_);
        Api::freeCode(code_);
    }
    // The search starts at offset 0 with no options and no match context, so the library's default
    // match limit applies. JIT code, when it was built, is used automatically.
    std::optional<bool> matches(std::basic_string_view<Unit> text) override {
        int rc = Api::match(code_, reinterpret_cast<typename Api::Text>(text.data()), text.size(), 0, 0, data_,
                            nullptr);
        // A return of 0 means the offset vector was too small for every group, and that still
        // counts as a match.
        if (rc >= 0)
            return true;
        if (rc == PCRE2_ERROR_NOMATCH)
            return false;
        // Any other error, such as hitting the match limit, becomes nullopt, which the tables
        // report as "gave up".
        return std::nullopt;
    }
    // The compiled pattern and, when there is one, its JIT code.
    std::size_t reportedBytes() const override {
        // PCRE2_INFO_JITSIZE yields 0 when the pattern has no JIT code, so the sum is then just
        // the pattern's size.
        size_t size = 0;
        size_t jitSize = 0;
        Api::info(code_, PCRE2_INFO_SIZE, &size);
        Api::info(code_, PCRE2_INFO_JITSIZE, &jitSize);
        return size + jitSize;
    }

private:
    typename Api::Code* code_;
    typename Api::Data* data_;
};

// Compiles, then JIT-compiles for complete matches if asked. On either failure it fills error and
// returns null. On success the matcher takes ownership of the code.
template <typename Unit, typename Base>
std::unique_ptr<Base> compileWith(std::basic_string_view<Unit> pattern, PatternOptions options, bool jit,
                                  std::string& error) {
    using Api = Pcre2<Unit>;
    int code = 0;
    PCRE2_SIZE offset = 0;
    // With UTF set, PCRE2_CASELESS folds by Unicode rules rather than ASCII only.
    uint32_t flags = unicodeFlags | (options.caseless ? PCRE2_CASELESS : 0);
    auto* compiled = Api::compile(reinterpret_cast<typename Api::Text>(pattern.data()), pattern.size(), flags, &code,
                                  &offset, nullptr);
    if (!compiled) {
        error = errorText(code);
        return nullptr;
    }
    // The same code variable takes the JIT result. The compiled pattern is freed here because no
    // matcher exists yet to own it.
    if (jit && (code = Api::jitCompile(compiled, PCRE2_JIT_COMPLETE)) != 0) {
        error = "JIT: " + errorText(code);
        Api::freeCode(compiled);
        return nullptr;
    }
    return std::make_unique<Pcre2Matcher<Unit, Base>>(compiled);
}

} // namespace

// The 8-bit entry point. The caller decides whether JIT is used.
std::unique_ptr<Matcher> compilePcre2(const std::string& pattern, PatternOptions options, bool jit,
                                      std::string& error) {
    return compileWith<char, Matcher>(pattern, options, jit, error);
}

// The 16-bit entry point, always with JIT.
std::unique_ptr<Matcher16> compilePcre2For16(const std::u16string& pattern, PatternOptions options,
                                             std::string& error) {
    return compileWith<char16_t, Matcher16>(pattern, options, true, error);
}

// Tells whether text ends inside a possible match. With PCRE2_PARTIAL_HARD a partial result wins
// even over a complete match. For the pattern Rechnung, the text "die Rech" gives partial, while
// "die Rechx" gives no match. A pattern that fails to compile also returns false.
bool pcre2PartialAtEnd(const std::string& pattern, std::string_view text) {
    int code = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code_8* compiled = pcre2_compile_8(reinterpret_cast<PCRE2_SPTR8>(pattern.data()), pattern.size(),
                                             unicodeFlags, &code, &offset, nullptr);
    if (!compiled)
        return false;
    // The JIT result is not checked, because pcre2_match falls back to the interpreter when there
    // is no JIT code for the mode.
    pcre2_jit_compile_8(compiled, PCRE2_JIT_PARTIAL_HARD);
    pcre2_match_data_8* data = pcre2_match_data_create_8(1, nullptr);
    int rc = pcre2_match_8(compiled, reinterpret_cast<PCRE2_SPTR8>(text.data()), text.size(), 0, PCRE2_PARTIAL_HARD,
                           data, nullptr);
    pcre2_match_data_free_8(data);
    pcre2_code_free_8(compiled);
    // Only PCRE2_ERROR_PARTIAL counts. A full match, no match or any other error all give false.
    return rc == PCRE2_ERROR_PARTIAL;
}

} // namespace questions
