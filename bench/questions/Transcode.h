// UTF-16 <-> UTF-8 for the engines without a 16-bit mode: they are asked about UTF-16 text by
// turning each buffer into UTF-8 first, which is part of what their 16-bit figures cost.
#pragma once
#include "Matcher.h"

#include <string>
#include <string_view>

namespace questions {

// Unpaired surrogates become U+FFFD. Writes through a pointer into room made beforehand (three
// bytes at most per code unit), so that the transcoding costs the engines that need it little.
inline void appendUtf8(std::u16string_view text, std::string& out) {
    std::size_t start = out.size();
    out.resize(start + 3 * text.size());
    char* to = out.data() + start;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c < 0x80) {
            *to++ = static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x800) {
            *to++ = static_cast<char>(0xC0 | (c >> 6));
            *to++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *to++ = static_cast<char>(0xE0 | (c >> 12));
            *to++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *to++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // A pair of units gives four bytes: within the room of six.
            *to++ = static_cast<char>(0xF0 | (c >> 18));
            *to++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *to++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *to++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out.resize(to - out.data());
}

// For patterns, which are valid UTF-8.
inline std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char b = text[i];
        int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += extra + 1;
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// Asks an 8-bit matcher about UTF-16 text by way of UTF-8.
class ThroughUtf8 final : public Matcher16 {
public:
    explicit ThroughUtf8(std::unique_ptr<Matcher> inner) : inner_(std::move(inner)) {}
    std::optional<bool> matches(std::u16string_view text) override {
        utf8_.clear();
        appendUtf8(text, utf8_);
        return inner_->matches(utf8_);
    }
    std::size_t reportedBytes() const override { return inner_->reportedBytes(); }

private:
    std::unique_ptr<Matcher> inner_;
    std::string utf8_;
};

} // namespace questions
