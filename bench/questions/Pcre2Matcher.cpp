// PCRE2 in its 8-bit and 16-bit libraries: UTF with Unicode properties for \w, \d and \b, invalid
// UTF tolerated (files are not always valid UTF-8), JIT where asked, the default match limit.
#include "Matcher.h"

#define PCRE2_CODE_UNIT_WIDTH 0
#include <pcre2.h>

namespace questions {
namespace {

constexpr uint32_t unicodeFlags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;

std::string errorText8(int code) {
    PCRE2_UCHAR8 buffer[256];
    pcre2_get_error_message_8(code, buffer, sizeof buffer);
    return reinterpret_cast<const char*>(buffer);
}

std::size_t codeBytes8(const pcre2_code_8* code) {
    size_t size = 0;
    size_t jitSize = 0;
    pcre2_pattern_info_8(code, PCRE2_INFO_SIZE, &size);
    pcre2_pattern_info_8(code, PCRE2_INFO_JITSIZE, &jitSize);
    return size + jitSize;
}

class Pcre2Matcher final : public Matcher {
public:
    explicit Pcre2Matcher(pcre2_code_8* code) : code_(code), data_(pcre2_match_data_create_8(1, nullptr)) {}
    ~Pcre2Matcher() override {
        pcre2_match_data_free_8(data_);
        pcre2_code_free_8(code_);
    }
    std::optional<bool> matches(std::string_view text) override {
        int rc = pcre2_match_8(code_, reinterpret_cast<PCRE2_SPTR8>(text.data()), text.size(), 0, 0, data_,
                               nullptr);
        if (rc >= 0)
            return true;
        if (rc == PCRE2_ERROR_NOMATCH)
            return false;
        return std::nullopt;
    }
    std::size_t reportedBytes() const override { return codeBytes8(code_); }

private:
    pcre2_code_8* code_;
    pcre2_match_data_8* data_;
};

class Pcre2Matcher16 final : public Matcher16 {
public:
    explicit Pcre2Matcher16(pcre2_code_16* code)
        : code_(code), data_(pcre2_match_data_create_16(1, nullptr)) {}
    ~Pcre2Matcher16() override {
        pcre2_match_data_free_16(data_);
        pcre2_code_free_16(code_);
    }
    std::optional<bool> matches(std::u16string_view text) override {
        int rc = pcre2_match_16(code_, reinterpret_cast<PCRE2_SPTR16>(text.data()), text.size(), 0, 0, data_,
                                nullptr);
        if (rc >= 0)
            return true;
        if (rc == PCRE2_ERROR_NOMATCH)
            return false;
        return std::nullopt;
    }
    std::size_t reportedBytes() const override {
        size_t size = 0;
        size_t jitSize = 0;
        pcre2_pattern_info_16(code_, PCRE2_INFO_SIZE, &size);
        pcre2_pattern_info_16(code_, PCRE2_INFO_JITSIZE, &jitSize);
        return size + jitSize;
    }

private:
    pcre2_code_16* code_;
    pcre2_match_data_16* data_;
};

} // namespace

std::unique_ptr<Matcher> compilePcre2(const std::string& pattern, PatternOptions options, bool jit,
                                      std::string& error) {
    int code = 0;
    PCRE2_SIZE offset = 0;
    uint32_t flags = unicodeFlags | (options.caseless ? PCRE2_CASELESS : 0);
    pcre2_code_8* compiled = pcre2_compile_8(reinterpret_cast<PCRE2_SPTR8>(pattern.data()), pattern.size(), flags,
                                             &code, &offset, nullptr);
    if (!compiled) {
        error = errorText8(code);
        return nullptr;
    }
    if (jit && (code = pcre2_jit_compile_8(compiled, PCRE2_JIT_COMPLETE)) != 0) {
        error = "JIT: " + errorText8(code);
        pcre2_code_free_8(compiled);
        return nullptr;
    }
    return std::make_unique<Pcre2Matcher>(compiled);
}

std::unique_ptr<Matcher16> compilePcre2For16(const std::u16string& pattern, PatternOptions options,
                                             std::string& error) {
    int code = 0;
    PCRE2_SIZE offset = 0;
    uint32_t flags = unicodeFlags | (options.caseless ? PCRE2_CASELESS : 0);
    pcre2_code_16* compiled = pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(pattern.data()), pattern.size(),
                                               flags, &code, &offset, nullptr);
    if (!compiled) {
        error = errorText8(code);
        return nullptr;
    }
    if ((code = pcre2_jit_compile_16(compiled, PCRE2_JIT_COMPLETE)) != 0) {
        error = "JIT: " + errorText8(code);
        pcre2_code_free_16(compiled);
        return nullptr;
    }
    return std::make_unique<Pcre2Matcher16>(compiled);
}

bool pcre2PartialAtEnd(const std::string& pattern, std::string_view text) {
    int code = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code_8* compiled = pcre2_compile_8(reinterpret_cast<PCRE2_SPTR8>(pattern.data()), pattern.size(),
                                             unicodeFlags, &code, &offset, nullptr);
    if (!compiled)
        return false;
    pcre2_jit_compile_8(compiled, PCRE2_JIT_PARTIAL_HARD);
    pcre2_match_data_8* data = pcre2_match_data_create_8(1, nullptr);
    int rc = pcre2_match_8(compiled, reinterpret_cast<PCRE2_SPTR8>(text.data()), text.size(), 0, PCRE2_PARTIAL_HARD,
                           data, nullptr);
    pcre2_match_data_free_8(data);
    pcre2_code_free_8(compiled);
    return rc == PCRE2_ERROR_PARTIAL;
}

} // namespace questions
