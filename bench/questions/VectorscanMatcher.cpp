// Vectorscan (the Hyperscan API): UTF-8 with Unicode properties, one match wanted (the first end of
// a match stops the scan). Block mode asks one buffer; streaming mode carries the state from block
// to block of the same text.
#include "Matcher.h"

#include <hs/hs.h>

#include <algorithm>

namespace questions {
namespace {

// Ignores the match id and offsets. A nonzero return makes Vectorscan stop and report
// HS_SCAN_TERMINATED.
int stopAtFirst(unsigned, unsigned long long, unsigned long long, unsigned, void* found) {
    *static_cast<bool*>(found) = true;
    return 1; // stop scanning
}

// Owns the database and the scratch and frees both. One scratch means one scan at a time per
// matcher.
class VectorscanMatcher final : public Matcher {
public:
    VectorscanMatcher(hs_database_t* database, hs_scratch_t* scratch, bool stream)
        : database_(database), scratch_(scratch), stream_(stream) {}
    ~VectorscanMatcher() override {
        hs_free_scratch(scratch_);
        hs_free_database(database_);
    }
    // Stopping at the first hit returns HS_SCAN_TERMINATED, so that code counts as success too.
    std::optional<bool> matches(std::string_view text) override {
        bool found = false;
        if (!stream_) {
            hs_error_t rc = hs_scan(database_, text.data(), text.size(), 0, scratch_, stopAtFirst, &found);
            if (rc != HS_SUCCESS && rc != HS_SCAN_TERMINATED)
                return std::nullopt;
            return found;
        }
        // A new stream per call, so each text is its own stream. The text is fed in streamBlock
        // pieces until the first hit.
        hs_stream_t* stream = nullptr;
        if (hs_open_stream(database_, 0, &stream) != HS_SUCCESS)
            return std::nullopt;
        for (std::size_t at = 0; at < text.size() && !found; at += streamBlock) {
            // The last block may be shorter: a text 5 bytes past a whole number of blocks ends
            // with a 5-byte block.
            std::size_t length = std::min(streamBlock, text.size() - at);
            hs_error_t rc = hs_scan_stream(stream, text.data() + at, length, 0, scratch_, stopAtFirst, &found);
            if (rc != HS_SUCCESS && rc != HS_SCAN_TERMINATED) {
                // Closed without a callback, so the stream is only freed and nothing is reported.
                hs_close_stream(stream, scratch_, nullptr, nullptr);
                return std::nullopt;
            }
        }
        // Closing reports what only the end of the text completes ($, \b at the end).
        hs_close_stream(stream, scratch_, found ? nullptr : stopAtFirst, &found);
        return found;
    }
    // The per-stream state is counted once, because matches keeps at most one stream open at a
    // time.
    std::size_t reportedBytes() const override {
        std::size_t database = 0;
        std::size_t scratch = 0;
        std::size_t streamState = 0;
        hs_database_size(database_, &database);
        hs_scratch_size(scratch_, &scratch);
        if (stream_)
            hs_stream_size(database_, &streamState);
        return database + scratch + streamState;
    }

private:
    hs_database_t* database_;
    hs_scratch_t* scratch_;
    bool stream_;
};

} // namespace

// Builds a block-mode or stream-mode database with UTF-8, Unicode properties and single-match
// reporting, then the scratch it needs. On failure everything already built is freed and null is
// returned.
std::unique_ptr<Matcher> compileVectorscan(const std::string& pattern, PatternOptions options, bool stream,
                                           std::string& error) {
    unsigned flags = HS_FLAG_UTF8 | HS_FLAG_UCP | HS_FLAG_SINGLEMATCH | (options.caseless ? HS_FLAG_CASELESS : 0);
    hs_database_t* database = nullptr;
    hs_compile_error_t* compileError = nullptr;
    // hs_compile takes a NUL-terminated string, so a NUL inside the pattern ends it there.
    if (hs_compile(pattern.c_str(), flags, stream ? HS_MODE_STREAM : HS_MODE_BLOCK, nullptr, &database,
                   &compileError) != HS_SUCCESS) {
        // The message is copied before the compile error is freed.
        error = compileError ? compileError->message : "compile failed";
        hs_free_compile_error(compileError);
        return nullptr;
    }
    hs_scratch_t* scratch = nullptr;
    if (hs_alloc_scratch(database, &scratch) != HS_SUCCESS) {
        error = "no scratch";
        hs_free_database(database);
        return nullptr;
    }
    return std::make_unique<VectorscanMatcher>(database, scratch, stream);
}

} // namespace questions
