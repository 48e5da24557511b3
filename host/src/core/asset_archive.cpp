/*
 * Reads an archive in place from a span the caller keeps alive. open checks the header, works out
 * where the displacement, slot and entry tables start, and validates every entry and key before
 * returning, so later reads index the bytes with no further bounds checks. find hashes a key with
 * the stored seed, picks a bucket, uses that bucket's displacement to reach a slot, maps the slot
 * to an entry and confirms it by comparing the stored key. compressed, uncompressed_size and read
 * all go through find, and read hands the data range to brotli_decode_exact.
 */
#include "asset_archive.h"

#include <brotli/decode.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "asset_archive_format.h"
#include "byte_order.h"
#include "perfect_hash.h"

namespace ovra {
namespace fmt = archive_format;
namespace {

// Indices of the six u32 fields of an entry record, in layout order; entry_field multiplies them
// by 4 to get the byte position within the record.
enum EntryField : size_t { kKeyOffset = 0, kKeyLength, kDataOffset, kDataLength, kRawLength, kCodec };

Error damaged(const std::string& why) {
  return make_error(ErrorCode::InvalidArgument, "asset archive is damaged: " + why);
}

// Compares length against the room left rather than computing offset + length, which could wrap.
// For example, offset 10, length 5 and total 12 gives 5 > 2, so the range is refused.
bool range_ok(uint64_t offset, uint64_t length, uint64_t total) { return offset <= total && length <= total - offset; }

}  // namespace

Result<AssetArchive> AssetArchive::open(std::span<const std::byte> bytes) {
  if (bytes.size() < fmt::kHeaderSize) return damaged("shorter than its header");
  if (std::memcmp(bytes.data() + fmt::kOffMagic, fmt::kMagic.data(), fmt::kMagic.size()) != 0) {
    return damaged("bad magic");
  }
  if (load_le32(bytes, fmt::kOffVersion) != fmt::kVersion) return damaged("unsupported version");
  if (load_le32(bytes, fmt::kOffReserved) != 0) return damaged("reserved field set");
  // The recorded size must equal the span exactly, so truncated archives and archives with
  // trailing bytes are both refused.
  if (load_le64(bytes, fmt::kOffTotalSize) != bytes.size()) return damaged("length does not match its header");

  AssetArchive a;
  a.bytes_ = bytes;
  a.entry_count_ = load_le32(bytes, fmt::kOffEntryCount);
  a.bucket_count_ = load_le32(bytes, fmt::kOffBucketCount);
  a.seed_ = load_le64(bytes, fmt::kOffSeed);
  const uint64_t n = a.entry_count_;
  if (n > fmt::kMaxEntries) return damaged("too many entries");
  // Zero entries must come with zero buckets, and the reverse. Because of this, find's early
  // return for an empty archive also covers the case of zero buckets.
  if ((n == 0) != (a.bucket_count_ == 0) || a.bucket_count_ > n) return damaged("bad bucket count");

  a.displacements_offset_ = fmt::kHeaderSize;
  // size_t{} makes the multiplication happen in size_t rather than in 32 bits.
  a.slots_offset_ = a.displacements_offset_ + 4 * size_t{a.bucket_count_};
  a.entries_offset_ = a.slots_offset_ + 4 * n;
  // With n at most 2^20 and buckets at most n, this cannot overflow. For n = 2 and one bucket, the
  // displacements start at 40, the slots at 44, the entries at 52, and index_end is 100.
  const uint64_t index_end = a.entries_offset_ + fmt::kEntrySize * n;
  if (index_end > bytes.size()) return damaged("index runs past the end");

  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t key_off = a.entry_field(i, kKeyOffset);
    const uint32_t key_len = a.entry_field(i, kKeyLength);
    // Keys and data must start past the index so they cannot overlap the tables. A non-zero length
    // also makes key.front() in the second loop valid.
    if (key_len == 0 || key_len > fmt::kMaxKeyLength || key_off < index_end ||
        !range_ok(key_off, key_len, bytes.size())) {
      return damaged("bad key range in entry " + std::to_string(i));
    }
    const uint32_t data_off = a.entry_field(i, kDataOffset);
    if (data_off < index_end || !range_ok(data_off, a.entry_field(i, kDataLength), bytes.size())) {
      return damaged("bad data range in entry " + std::to_string(i));
    }
    if (a.entry_field(i, kRawLength) > fmt::kMaxUncompressedLength) return damaged("entry too large");
    if (a.entry_field(i, kCodec) != fmt::kCodecBrotli) return damaged("unknown codec");
    // Each slot must hold an entry index, so the key_at call inside find stays within the entry
    // table.
    if (load_le32(bytes, a.slots_offset_ + 4 * size_t{i}) >= n) return damaged("slot out of range");
  }
  // Every key must hash to the slot holding its own entry. Together with the
  // checks above this makes the slot table a permutation, so a lookup of any
  // key lands on exactly one valid entry.
  for (uint32_t i = 0; i < n; ++i) {
    std::string_view key = a.key_at(i);
    if (key.front() != '/' || key.find('\0') != std::string_view::npos) return damaged("bad key");
    // Requiring strictly increasing order also refuses duplicate keys.
    if (i > 0 && !(a.key_at(i - 1) < key)) return damaged("keys not sorted");
    // find only reads tables whose ranges the first loop has already checked, so it can run before
    // open returns.
    auto found = a.find(key);
    if (!found || *found != i) return damaged("hash table does not find " + std::string(key));
  }
  return a;
}

uint32_t AssetArchive::entry_field(uint32_t entry, size_t field) const {
  // The record start plus 4 bytes per field. open's index_end check keeps this read in bounds for
  // any entry below entry_count_.
  return load_le32(bytes_, entries_offset_ + fmt::kEntrySize * size_t{entry} + 4 * field);
}

std::string_view AssetArchive::key_at(uint32_t entry) const {
  // The view points into the archive bytes and is valid only as long as they are.
  const auto* base = reinterpret_cast<const char*>(bytes_.data());
  return {base + entry_field(entry, kKeyOffset), entry_field(entry, kKeyLength)};
}

std::optional<uint32_t> AssetArchive::find(std::string_view key) const {
  // With no entries there are no buckets, so the bucket and slot functions are never called with a
  // count of zero.
  if (entry_count_ == 0) return std::nullopt;
  const uint64_t h = perfect_hash_key(key, seed_);
  const size_t bucket = perfect_hash_bucket(h, bucket_count_);
  const uint32_t displacement = load_le32(bytes_, displacements_offset_ + 4 * bucket);
  const size_t slot = perfect_hash_slot(h, displacement, entry_count_);
  const uint32_t entry = load_le32(bytes_, slots_offset_ + 4 * slot);
  // A key that is absent still hashes to some slot; comparing the key stored there turns that into
  // a miss.
  if (key_at(entry) != key) return std::nullopt;
  return entry;
}

std::optional<std::span<const std::byte>> AssetArchive::compressed(std::string_view key) const {
  auto entry = find(key);
  if (!entry) return std::nullopt;
  return bytes_.subspan(entry_field(*entry, kDataOffset), entry_field(*entry, kDataLength));
}

std::optional<size_t> AssetArchive::uncompressed_size(std::string_view key) const {
  auto entry = find(key);
  if (!entry) return std::nullopt;
  return entry_field(*entry, kRawLength);
}

Result<std::string> AssetArchive::read(std::string_view key) const {
  auto entry = find(key);
  if (!entry) return make_error(ErrorCode::NotFound, "no asset " + std::string(key));
  auto data = bytes_.subspan(entry_field(*entry, kDataOffset), entry_field(*entry, kDataLength));
  // The recorded raw length is the exact size the stream must decode to.
  auto decoded = brotli_decode_exact(data, entry_field(*entry, kRawLength));
  // Keeps the decoder's error code and prefixes the message with the key.
  if (!decoded) return make_error(decoded.error().code, std::string(key) + ": " + decoded.error().message);
  return decoded;
}

std::vector<std::string> AssetArchive::keys() const {
  std::vector<std::string> out;
  out.reserve(entry_count_);
  for (uint32_t i = 0; i < entry_count_; ++i) out.emplace_back(key_at(i));
  return out;
}

Result<std::string> brotli_decode_exact(std::span<const std::byte> compressed, size_t expected_size) {
  // The decoder is destroyed on every return path.
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) return make_error(ErrorCode::Internal, "out of memory");

  // Start from what the entry claims, within reason, and grow towards it:
  // a damaged length cannot make us allocate much more than the data can
  // produce, and output past the claim is refused.
  const size_t plausible = std::max<size_t>(1u << 20, compressed.size() * 16);
  // For example, 100 KiB of compressed data claiming 1 GiB starts with a buffer of 1.6 MiB, while
  // a claim of 10 bytes starts with 10 bytes.
  std::string out(std::min(expected_size, plausible), '\0');
  size_t avail_in = compressed.size();
  const auto* next_in = reinterpret_cast<const uint8_t*>(compressed.data());
  size_t produced = 0;
  for (;;) {
    size_t avail_out = out.size() - produced;
    auto* next_out = reinterpret_cast<uint8_t*>(out.data()) + produced;
    BrotliDecoderResult r =
        BrotliDecoderDecompressStream(decoder.get(), &avail_in, &next_in, &avail_out, &next_out, nullptr);
    // Brotli lowers avail_out by what it wrote, so the whole buffer size minus what remains is the
    // total produced so far.
    produced = out.size() - avail_out;
    if (r == BROTLI_DECODER_RESULT_SUCCESS) break;
    if (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
      // The buffer has already reached the recorded length and the decoder still wants room, so
      // the stream is longer than recorded.
      if (out.size() >= expected_size)
        return make_error(ErrorCode::Internal, "decodes to more than its recorded length");
      // Doubles the buffer plus 4096 bytes, clamped to the recorded length; from 1048576 bytes the
      // next size is 2101248.
      out.resize(std::min(expected_size, out.size() * 2 + 4096));
      continue;
    }
    if (r == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT)
      return make_error(ErrorCode::Internal, "compressed data is truncated");
    return make_error(ErrorCode::Internal, std::string("compressed data is corrupt: ") +
                                               BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get())));
  }
  // The stream ended cleanly, but short of the recorded length.
  if (produced != expected_size) return make_error(ErrorCode::Internal, "decodes to less than its recorded length");
  // Input was left over after the end of the stream.
  if (avail_in != 0) return make_error(ErrorCode::Internal, "trailing bytes after compressed data");
  out.resize(produced);
  return out;
}

}  // namespace ovra
