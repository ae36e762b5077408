// RE2 with its defaults: UTF-8, Unicode simple case folding, ASCII \w \d \b (it has no Unicode
// mode for them), 8 MiB for its lazily built DFAs.
#include "Matcher.h"

#include <re2/re2.h>

namespace questions {
namespace {

class Re2Matcher final : public Matcher {
public:
    explicit Re2Matcher(std::unique_ptr<re2::RE2> re) : re_(std::move(re)) {}
    std::optional<bool> matches(std::string_view text) override {
        return re_->Match(re2::StringPiece(text.data(), text.size()), 0, text.size(), re2::RE2::UNANCHORED,
                          nullptr, 0);
    }
    // RE2 tells the size of its program in instructions only; the heap delta tells the bytes.
    std::size_t reportedBytes() const override { return 0; }

private:
    std::unique_ptr<re2::RE2> re_;
};

} // namespace

std::unique_ptr<Matcher> compileRe2(const std::string& pattern, PatternOptions options, std::string& error) {
    re2::RE2::Options re2Options;
    re2Options.set_log_errors(false);
    re2Options.set_case_sensitive(!options.caseless);
    auto re = std::make_unique<re2::RE2>(pattern, re2Options);
    if (!re->ok()) {
        error = re->error();
        return nullptr;
    }
    return std::make_unique<Re2Matcher>(std::move(re));
}

} // namespace questions
