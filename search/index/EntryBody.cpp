/*
 * Packs one cached reading into a single zstd frame: a header with the entry key, its stamp, write
 * time and outcome, then the record bytes. UnpackBody decompresses, takes the header fields in the
 * order PutHeader writes them, and returns nothing unless every field matches the key and stamp
 * asked for, so a body from another file or an older state reads as absent.
 */
#include "search/index/EntryBody.h"

#include <zstd.h>

#include "search/index/PlaceCode.h"

namespace textindex {

namespace {
constexpr std::string_view kMagic = "DSI1";
constexpr int kLevel = 3;

// Field order is the format: UnpackBody takes the fields in this same order.
void PutHeader(const EntryKey& key, const EntryStamp& stamp, extract::ReadOutcome outcome, int64_t writtenNs,
               std::string& out) {
  out += kMagic;
  PutNumber(key.device, out);
  PutNumber(key.inode, out);
  PutNumber(static_cast<uint64_t>(key.reading), out);
  PutNumber(stamp.size, out);
  // Signed times go out as their unsigned bit pattern and are compared the same way on unpack.
  PutNumber(static_cast<uint64_t>(stamp.mtimeNs), out);
  PutNumber(static_cast<uint64_t>(stamp.ctimeNs), out);
  PutNumber(stamp.recipe, out);
  PutBytes(stamp.name, out);
  PutNumber(static_cast<uint64_t>(writtenNs), out);
  PutNumber(static_cast<uint64_t>(outcome), out);
}
}  // namespace

std::string PackBody(const EntryKey& key, const EntryStamp& stamp, const StoredReading& reading) {
  std::string raw;
  raw.reserve(reading.records.size() + 64);
  PutHeader(key, stamp, reading.outcome, reading.writtenNs, raw);
  raw += reading.records;
  // One context per thread, made once; if creation fails it stays null, and every pack on that
  // thread gives an empty body.
  thread_local ZSTD_CCtx* context = [] {
    ZSTD_CCtx* c = ZSTD_createCCtx();
    if (c) {
      ZSTD_CCtx_setParameter(c, ZSTD_c_compressionLevel, kLevel);
      ZSTD_CCtx_setParameter(c, ZSTD_c_checksumFlag, 1);
      // UnpackBody refuses frames without a recorded content size.
      ZSTD_CCtx_setParameter(c, ZSTD_c_contentSizeFlag, 1);
    }
    return c;
  }();
  if (!context) return {};
  // ZSTD_compressBound is the worst case, so the output cannot run short.
  std::string body(ZSTD_compressBound(raw.size()), '\0');
  const size_t n = ZSTD_compress2(context, body.data(), body.size(), raw.data(), raw.size());
  if (ZSTD_isError(n)) return {};
  body.resize(n);
  return body;
}

std::optional<StoredReading> UnpackBody(std::string_view body, const EntryKey& key, const EntryStamp& stamp,
                                        uint64_t mostBytes) {
  const unsigned long long size = ZSTD_getFrameContentSize(body.data(), body.size());
  // mostBytes caps the allocation before anything is decompressed.
  if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN || size > mostBytes) return std::nullopt;
  std::string raw(static_cast<size_t>(size), '\0');
  // One frame with its checksum: ZSTD_decompress checks it and fails on a mismatch.
  const size_t n = ZSTD_decompress(raw.data(), raw.size(), body.data(), body.size());
  // A frame that yields fewer bytes than it declares is rejected.
  if (ZSTD_isError(n) || n != raw.size()) return std::nullopt;
  std::string_view in(raw);
  if (in.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  in.remove_prefix(kMagic.size());
  uint64_t device, inode, reading, fileSize, mtime, ctime, recipe, written, outcome;
  std::string_view name;
  if (!TakeNumber(in, device) || !TakeNumber(in, inode) || !TakeNumber(in, reading) || !TakeNumber(in, fileSize) ||
      !TakeNumber(in, mtime) || !TakeNumber(in, ctime) || !TakeNumber(in, recipe) || !TakeBytes(in, name) ||
      !TakeNumber(in, written) || !TakeNumber(in, outcome))
    return std::nullopt;
  // The outcome bound keeps the cast a few lines below inside the enum.
  if (device != key.device || inode != key.inode || reading != static_cast<uint64_t>(key.reading) ||
      fileSize != stamp.size || mtime != static_cast<uint64_t>(stamp.mtimeNs) ||
      ctime != static_cast<uint64_t>(stamp.ctimeNs) || recipe != stamp.recipe || name != stamp.name ||
      outcome > static_cast<uint64_t>(extract::ReadOutcome::Cancelled))
    return std::nullopt;
  StoredReading out;
  out.outcome = static_cast<extract::ReadOutcome>(outcome);
  out.writtenNs = static_cast<int64_t>(written);
  out.records.assign(in);
  return out;
}

}  // namespace textindex
