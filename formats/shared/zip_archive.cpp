// formats/shared/zip_archive.cpp — reading the zip container: end records, central
// directory, local headers, stored and deflated data.
#include "formats/shared/zip_archive.h"

#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "core/crc32.h"
#include "core/raw_inflate.h"
#include "formats/shared/limits.h"
#include "formats/shared/zip_format.h"

namespace calvix::xlsx {

namespace {

using namespace zip;

// These are the sizes of the fixed parts only. The end record is followed by its comment, a
// central record by name, extra field and comment, and a local header by name and extra field, so
// a bounds check against one of these does not cover those tails.
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;

// Little-endian reads; the caller has checked the bounds.
std::uint16_t u16(std::string_view b, std::size_t at) {
    // Each byte goes through unsigned char first, since a plain char of 0x80 or more could be
    // negative and its sign bits would spoil the OR. The bytes 34 12 give 0x1234.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}
std::uint32_t u32(std::string_view b, std::size_t at) {
    // The high half is widened before the shift, so a top bit that is set does not land in the
    // sign bit of an int.
    return static_cast<std::uint32_t>(u16(b, at)) |
           (static_cast<std::uint32_t>(u16(b, at + 2)) << 16);
}
std::uint64_t u64(std::string_view b, std::size_t at) {
    return static_cast<std::uint64_t>(u32(b, at)) |
           (static_cast<std::uint64_t>(u32(b, at + 4)) << 32);
}

// The shared prefix is for damaged archives. Archives that use a feature not handled here get an
// "unsupported Zip archive" message instead.
XlsxError invalid(std::string_view what) {
    return XlsxError::zip("invalid Zip archive: " + std::string(what));
}

// True when [at, at + len) lies within `size`, without overflow.
bool fits(std::uint64_t at, std::uint64_t len, std::uint64_t size) {
    // The subtraction cannot wrap because at <= size is tested first. With at = 10, len = 2^64 - 1
    // and size = 20, at + len would wrap round to 9 and seem to fit, while here len is compared
    // with 10 and refused.
    return at <= size && len <= size - at;
}

// A name safe to show in a message: control characters as '?'.
std::string shown_name(std::string_view name) {
    std::string out;
    // At most 256 bytes are shown, so a long name cannot fill the message. Bytes from 0x80 up pass
    // unchanged, which needs the unsigned value: as a negative char they would count as below
    // 0x20.
    for (char c : name.substr(0, 256)) {
        const auto u = static_cast<unsigned char>(c);
        out.push_back(u < 0x20 || u == 0x7F ? '?' : c);
    }
    return out;
}

// The values are as declared by the archive. Whoever takes the record must still check with fits()
// that the directory ends at or before position.
struct EndRecord {
    std::uint64_t entries = 0;
    std::uint64_t cd_size = 0;
    std::uint64_t cd_offset = 0;
    std::uint64_t position = 0;  // where the end record starts
};

// Searches backwards from the last place an end record could start, because the comment behind it
// has a variable length. The first candidate whose comment ends exactly at the end of the file
// decides the result, be it a record or an error.
[[nodiscard]] calvix::Expected<EndRecord, XlsxError> find_end_record(std::string_view b) {
    if (b.size() < kEndSize) return std::unexpected(invalid("the file is too short"));
    const std::size_t last = b.size() - kEndSize;
    const std::size_t first = last > kMaxZipCommentBytes ? last - kMaxZipCommentBytes : 0;
    // Testing before the decrement visits last down to first, both included, without going below
    // zero. For a file of 22 bytes both are 0: pos starts at 1, the body runs once with 0, and the
    // loop ends.
    for (std::size_t pos = last + 1; pos-- > first;) {
        if (u32(b, pos) != kEndSignature) continue;
        // The signature may also occur by chance inside the comment or in data. Such a match is
        // dropped unless the comment length at offset 20 leads precisely to the end of the file.
        if (pos + kEndSize + u16(b, pos + 20) != b.size()) continue;
        EndRecord r;
        r.position = pos;
        if (u16(b, pos + 4) != 0 || u16(b, pos + 6) != 0) {
            return std::unexpected(XlsxError::zip("unsupported Zip archive: split archives"));
        }
        r.entries = u16(b, pos + 10);
        r.cd_size = u32(b, pos + 12);
        r.cd_offset = u32(b, pos + 16);
        // One field of all ones is enough to look for a zip64 record. If no locator stands before
        // the end record, the values are taken literally, so a plain archive of exactly 65535
        // entries still reads.
        const bool zip64 =
            r.entries == 0xFFFF || r.cd_size == 0xFFFFFFFF || r.cd_offset == 0xFFFFFFFF;
        // The locator is 20 bytes long and stands directly before the end record; its offset 8
        // holds the place of the zip64 record.
        if (zip64 && pos >= 20 && u32(b, pos - 20) == kEnd64LocatorSignature) {
            const std::uint64_t at = u64(b, pos - 20 + 8);
            // The 56 fixed bytes must end at or before the locator, which also keeps the three
            // 64-bit reads below in bounds.
            if (!fits(at, 56, pos - 20) || u32(b, at) != kEnd64Signature) {
                return std::unexpected(invalid("damaged zip64 end of central directory"));
            }
            r.entries = u64(b, at + 32);
            r.cd_size = u64(b, at + 40);
            r.cd_offset = u64(b, at + 48);
            // The directory now has to end before the zip64 record, not merely before the older
            // one behind it.
            r.position = at;
        }
        return r;
    }
    return std::unexpected(invalid("no end of central directory record"));
}

// Replaces the 32-bit fields that are all ones with their zip64 values.
bool apply_zip64_extra(std::string_view extra, ZipEntry& e, std::uint64_t& local_offset,
                       bool need_usize, bool need_csize, bool need_offset) {
    // Walks the extra field block by block, each with a 2-byte id, a 2-byte length and its data.
    // The first zip64 block settles the result. On false a field may already have been
    // overwritten, so the callers drop the entry.
    std::size_t i = 0;
    while (i + 4 <= extra.size()) {
        const std::uint16_t id = u16(extra, i);
        const std::uint16_t len = u16(extra, i + 2);
        if (i + 4 + len > extra.size()) return false;
        if (id == zip::kZip64ExtraId) {
            std::size_t at = i + 4;
            const std::size_t end = at + len;
            // The block holds only the values whose 32-bit fields are all ones, in a fixed order
            // and without gaps. If the packed size and the offset are needed but the unpacked size
            // is not, they are the first and second 8 bytes. The && chain below keeps that order,
            // as each take moves the position on.
            const auto take = [&](bool need, std::uint64_t& field) {
                if (!need) return true;
                if (at + 8 > end) return false;
                field = u64(extra, at);
                at += 8;
                return true;
            };
            return take(need_usize, e.uncompressed_size) && take(need_csize, e.compressed_size) &&
                   take(need_offset, local_offset);
        }
        i += 4 + len;
    }
    // Without a zip64 block the entry is fine only if no field was waiting for a value from it.
    return !(need_usize || need_csize || need_offset);
}

}  // namespace

// Works in two passes: the first walks the whole directory and gives up on any damage, the second
// judges the collected entries in directory order and returns the first one over its limit. An
// empty result therefore means either that none is too large or that the directory could not be
// read.
std::optional<OversizedEntry> find_oversized_zip_entry(std::string_view b) {
    const auto end = find_end_record(b);
    if (!end || !fits(end->cd_offset, end->cd_size, end->position)) return std::nullopt;
    // The directory must read whole, as it must for the archive to open.
    struct Record {
        std::uint64_t at;
        std::uint64_t local;
        std::uint64_t size;
        std::uint64_t packed;
    };
    std::vector<Record> visited;
    const std::uint64_t cd_end = end->cd_offset + end->cd_size;
    std::uint64_t at = end->cd_offset;
    // The declared count needs no cap here: each round moves at least 46 bytes on and must stay
    // before cd_end, so an exaggerated count ends at the fits() check.
    for (std::uint64_t n = 0; n < end->entries; ++n) {
        if (!fits(at, kCentralSize, cd_end) || u32(b, at) != kCentralSignature) return std::nullopt;
        const std::size_t name_len = u16(b, at + 28);
        const std::size_t extra_len = u16(b, at + 30);
        const std::size_t comment_len = u16(b, at + 32);
        if (!fits(at + kCentralSize, name_len + extra_len + comment_len, cd_end))
            return std::nullopt;
        // Records past the cap are still walked, so that damage among them is noticed, but they
        // are not collected; this bounds the size of visited.
        if (n < kMaxPackageEntries) {
            ZipEntry e;
            e.compressed_size = u32(b, at + 20);
            e.uncompressed_size = u32(b, at + 24);
            std::uint64_t local = u32(b, at + 42);
            const std::string_view extra = b.substr(at + kCentralSize + name_len, extra_len);
            if (!apply_zip64_extra(extra, e, local, e.uncompressed_size == 0xFFFFFFFF,
                                   e.compressed_size == 0xFFFFFFFF, local == 0xFFFFFFFF))
                return std::nullopt;
            visited.push_back({at, local, e.uncompressed_size, e.compressed_size});
        }
        at += kCentralSize + name_len + extra_len + comment_len;
    }
    for (const Record& r : visited) {
        // An entry without a readable local header is passed over.
        if (!fits(r.local, kLocalSize, b.size()) || u32(b, r.local) != kLocalSignature) continue;
        const std::string_view name = b.substr(r.at + kCentralSize, u16(b, r.at + 28));
        // A worksheet may reach the package's budget within its inflation
        // ratio; every other part stops at the one-part limit.
        std::uint64_t limit = kMaxPartBytes;
        if (name.find("worksheets/") != std::string_view::npos) {
            // Dividing first keeps the product from overflowing. With a budget of 1000 and a ratio
            // of 30, say, the quotient is 33: a packed size of 33 gives 990, and 34 goes straight
            // to 1000.
            const std::uint64_t by_ratio = r.packed > kMaxPackageBytes / kMaxSheetInflateRatio
                                               ? kMaxPackageBytes
                                               : r.packed * kMaxSheetInflateRatio;
            // A small worksheet still gets the ordinary part limit, and a large one never more
            // than the whole package's budget.
            limit = std::min(kMaxPackageBytes, std::max(kMaxPartBytes, by_ratio));
        }
        if (r.size > limit) return OversizedEntry{std::string(name), r.size, limit};
    }
    return std::nullopt;
}

// Looks at the name only as text. ZipArchive::open refuses the whole archive if one name fails.
bool is_safe_part_name(std::string_view name) {
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
    }
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
        return false;
    }
    std::size_t start = 0;
    // Both slash kinds separate segments, and a segment is compared as a whole: "a/.." is refused
    // at its second segment, while "a..b" passes. The <= also admits the empty segment after a
    // final separator; then start becomes size + 1 and the loop ends.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view seg = name.substr(start, end - start);
        if (seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

calvix::Expected<ZipArchive, XlsxError> ZipArchive::open(std::string_view b,
                                                         std::size_t max_entries) {
    auto end = find_end_record(b);
    if (!end) return std::unexpected(std::move(end.error()));
    if (end->entries > max_entries) {
        return std::unexpected(XlsxError::too_large(std::to_string(end->entries) + " zip entries"));
    }
    if (!fits(end->cd_offset, end->cd_size, end->position)) {
        return std::unexpected(invalid("the central directory lies outside the file"));
    }
    // A record takes at least 46 bytes, so a directory of 100 bytes can hold two at most. This
    // must come before the reserve calls, which would otherwise take their size from a count the
    // file cannot back.
    if (end->entries > end->cd_size / kCentralSize) {
        return std::unexpected(invalid("the central directory is too small for its entries"));
    }
    ZipArchive archive;
    // Only a view is kept, so the caller's bytes must outlive the archive and its streams.
    archive.bytes_ = b;
    archive.entries_.reserve(static_cast<std::size_t>(end->entries));
    struct Extent {
        std::uint64_t start, end;
    };
    std::vector<Extent> extents;
    extents.reserve(static_cast<std::size_t>(end->entries));
    const std::uint64_t cd_end = end->cd_offset + end->cd_size;
    std::uint64_t at = end->cd_offset;
    for (std::uint64_t n = 0; n < end->entries; ++n) {
        if (!fits(at, kCentralSize, cd_end) || u32(b, at) != kCentralSignature) {
            return std::unexpected(invalid("damaged central directory entry " + std::to_string(n)));
        }
        const std::size_t name_len = u16(b, at + 28);
        const std::size_t extra_len = u16(b, at + 30);
        const std::size_t comment_len = u16(b, at + 32);
        if (!fits(at + kCentralSize, name_len + extra_len + comment_len, cd_end)) {
            return std::unexpected(invalid("damaged central directory entry " + std::to_string(n)));
        }
        ZipEntry e;
        e.flags = u16(b, at + 8);
        e.method = u16(b, at + 10);
        e.crc32 = u32(b, at + 16);
        e.compressed_size = u32(b, at + 20);
        e.uncompressed_size = u32(b, at + 24);
        std::uint64_t local = u32(b, at + 42);
        e.name = std::string(b.substr(at + kCentralSize, name_len));
        const std::string_view extra = b.substr(at + kCentralSize + name_len, extra_len);
        if (!apply_zip64_extra(extra, e, local, e.uncompressed_size == 0xFFFFFFFF,
                               e.compressed_size == 0xFFFFFFFF, local == 0xFFFFFFFF)) {
            return std::unexpected(invalid("damaged zip64 field of entry " + std::to_string(n)));
        }
        if (!is_safe_part_name(e.name)) {
            return std::unexpected(
                XlsxError::zip("invalid part name `" + shown_name(e.name) + "`"));
        }
        // The bound is the start of the directory, not the end of the file: local headers and data
        // must all lie before it.
        if (!fits(local, kLocalSize, end->cd_offset) || u32(b, local) != kLocalSignature) {
            return std::unexpected(invalid("bad local header of `" + shown_name(e.name) + "`"));
        }
        // The local header has its own name and extra lengths, which may differ from those in the
        // directory, so the start of the data is worked out from the local ones.
        const std::uint64_t data = local + kLocalSize + u16(b, local + 26) + u16(b, local + 28);
        if (!fits(data, e.compressed_size, end->cd_offset)) {
            return std::unexpected(
                invalid("the data of `" + shown_name(e.name) + "` lies outside the file"));
        }
        e.data_offset = data;
        // The extent runs from the local header to the end of the packed data. It is recorded
        // before the entry is moved into the list.
        extents.push_back({local, data + e.compressed_size});
        archive.entries_.push_back(std::move(e));
        at += kCentralSize + name_len + extra_len + comment_len;
    }
    // Directory order need not be file order. Once sorted by start, comparing neighbours is
    // enough: 0 to 100 followed by a start at 100 passes, a start at 99 is refused. Two records
    // that share one local header are caught too, as an extent is never empty.
    std::sort(extents.begin(), extents.end(),
              [](const Extent& x, const Extent& y) { return x.start < y.start; });
    for (std::size_t i = 1; i < extents.size(); ++i) {
        if (extents[i].start < extents[i - 1].end) {
            return std::unexpected(invalid("overlapping entries"));
        }
    }
    return archive;
}

// ---------------------------------------------------------------------------
// Entry data

// The streaming inflater (ISA-L's: about twice as fast as zlib's on the
// long runs of markup a sheet is). Raw DEFLATE with no checksum of its own:
// the entry's CRC-32 is checked as the bytes come out. The state holds its
// window and is large, so it lives on the heap and never moves.
struct ZipEntryStream::Inflater {
    inflate_state state;
    Inflater() noexcept {
        isal_inflate_init(&state);
        state.crc_flag = ISAL_DEFLATE;
    }
};

namespace {

// What a failed isal_inflate call says about the data.
const char* inflate_failure(int rc) {
    switch (rc) {
        case ISAL_INVALID_BLOCK:
            return "invalid block in compressed data";
        case ISAL_INVALID_SYMBOL:
            return "invalid code in compressed data";
        case ISAL_INVALID_LOOKBACK:
            return "invalid distance in compressed data";
        default:
            return "damaged compressed data";
    }
}

}  // namespace

// The stream points to the archive's own entry and copies neither it nor the data, so the entry
// must stay in place while the stream is used.
ZipEntryStream::ZipEntryStream(const ZipEntry& entry, std::string_view data, ReleasableBytes* pages)
    : entry_(&entry), data_(data), pages_(pages) {}
// Defaulted here rather than in the header, because destroying the unique_ptr to Inflater needs
// the complete type.
ZipEntryStream::ZipEntryStream(ZipEntryStream&&) noexcept = default;
ZipEntryStream& ZipEntryStream::operator=(ZipEntryStream&&) noexcept = default;
ZipEntryStream::~ZipEntryStream() = default;

// The index is not checked and must be below size(). Encryption and method are refused here, not
// in open, so an archive with one such entry can still serve the others.
calvix::Expected<ZipEntryStream, std::string> ZipArchive::stream(std::size_t index) const {
    const ZipEntry& e = entries_[index];
    // Bit 0 of the flags marks an encrypted entry.
    if (e.flags & 1) return std::unexpected("unsupported Zip archive: encrypted entry");
    if (e.method != 0 && e.method != 8) {
        return std::unexpected("unsupported Zip archive: compression method " +
                               std::to_string(e.method));
    }
    const std::string_view data = bytes_.substr(e.data_offset, e.compressed_size);
    // An earlier stream over the same entry may have handed these pages back, so they are restored
    // before anything reads them.
    if (pages_ && !pages_->restore(data.data(), data.data() + data.size()))
        return std::unexpected("the file changed or could not be read again");
    return ZipEntryStream(e, data, pages_);
}

void ZipEntryStream::release_before(std::uint64_t read) noexcept {
    // Handed back a few megabytes at a time (a call per piece would cost
    // more than it gives); the last bytes read stay, whatever the inflater
    // may still hold of them.
    constexpr std::uint64_t kStep = std::uint64_t{4} << 20;
    constexpr std::uint64_t kKept = 64;
    const std::uint64_t end = std::min<std::uint64_t>(read, data_.size());
    // Starting from 0, nothing is handed back until 4194368 bytes (4 MiB + 64) have been read;
    // then the first 4194304 go and 64 stay. A remainder shorter than a step is kept.
    if (!pages_ || end < released_ + kStep + kKept) return;
    const std::uint64_t upto = end - kKept;
    pages_->release(data_.data() + released_, data_.data() + upto);
    released_ = upto;
}

calvix::Expected<void, std::string> ZipEntryStream::finish_check() const {
    if (produced_ != entry_->uncompressed_size) {
        return std::unexpected("the data does not match its declared size");
    }
    if (crc_ != entry_->crc32) return std::unexpected("CRC error");
    return {};
}

void ZipEntryStream::inflate_whole() {
    // Set before any of the early returns, so a failed attempt is not repeated at each read.
    tried_whole_ = true;
    const std::uint64_t size = entry_->uncompressed_size;
    if (size == 0 || size > kMaxWholeInflateBytes) return;
    auto whole = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size));
    const std::span<char> out(whole.get(), static_cast<std::size_t>(size));
    // A failure here reports nothing: whole_ stays empty, and read() goes on piece by piece from
    // the start, where the precise error comes up.
    if (!calvix::inflate_whole(data_, out)) return;
    if (calvix::crc32(0, std::string_view(out.data(), out.size())) != entry_->crc32) return;
    // The buffer is handed over only after its length and CRC-32 have proved right, so read() can
    // copy from it without checking again.
    whole_ = std::move(whole);
    release_before(data_.size());
}

calvix::Expected<std::size_t, std::string> ZipEntryStream::read(std::span<char> out) {
    // An empty buffer also gets 0, before any data is touched, so 0 marks the end only for a
    // caller that offered room.
    if (done_ || out.empty()) return 0;
    const bool deflated = entry_->method == zip::kMethodDeflate;
    if (deflated && !tried_whole_) inflate_whole();
    if (whole_) {
        // Checked whole already: the size and CRC-32 are the entry's.
        const std::uint64_t size = entry_->uncompressed_size;
        const auto n =
            static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), size - produced_));
        std::memcpy(out.data(), whole_.get() + produced_, n);
        produced_ += n;
        if (produced_ == size) {
            crc_ = entry_->crc32;
            done_ = true;
            // Frees the buffer with the last byte copied, not when the stream is destroyed.
            whole_.reset();
        }
        return n;
    }
    std::size_t n = 0;
    if (!deflated) {
        n = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), data_.size() - consumed_));
        std::memcpy(out.data(), data_.data() + consumed_, n);
        consumed_ += n;
        // The end of a stored entry is the end of its packed bytes. Whether that agrees with the
        // declared size is left to finish_check().
        if (consumed_ == data_.size()) done_ = true;
        release_before(consumed_);
    } else {
        // Made at the first piece, not with the stream: most entries are
        // inflated whole and never need its window.
        if (!inflater_) inflater_ = std::make_unique<Inflater>();
        inflate_state& z = inflater_->state;
        // The inflater counts in 32-bit units; feed at most 1 GiB at a time.
        constexpr std::size_t kStep = std::size_t{1} << 30;
        // A larger buffer is filled only in part, with at most 1 GiB per call, so callers must go
        // by the returned count.
        const std::size_t want = std::min(out.size(), kStep);
        z.next_out = reinterpret_cast<std::uint8_t*>(out.data());
        z.avail_out = static_cast<std::uint32_t>(want);
        while (z.avail_out > 0) {
            // Input left over from one read stays in the inflater's state for the next. consumed_
            // therefore counts the bytes fed, which may be well ahead of those decoded.
            if (z.avail_in == 0) {
                const std::uint64_t left = data_.size() - consumed_;
                const std::size_t feed =
                    static_cast<std::size_t>(std::min<std::uint64_t>(left, kStep));
                // The cast is there because next_in is not a pointer to const; the inflater only
                // reads through it.
                z.next_in =
                    reinterpret_cast<std::uint8_t*>(const_cast<char*>(data_.data() + consumed_));
                z.avail_in = static_cast<std::uint32_t>(feed);
                consumed_ += feed;
            }
            const bool no_more_input = z.avail_in == 0;
            const std::uint32_t room = z.avail_out;
            const std::uint32_t given = z.avail_in;
            const int rc = isal_inflate(&z);
            if (rc != ISAL_DECOMP_OK) return std::unexpected(inflate_failure(rc));
            // The last block ends the entry, and packed bytes behind it are ignored. If the output
            // fills up before this state is reached, a later read finds the end, and may then
            // return 0.
            if (z.block_state == ISAL_BLOCK_FINISH) {
                done_ = true;
                break;
            }
            // A call returns with room left only once it has taken all its
            // input, so with none left to give the stream ends short of its
            // last block. A call that takes and gives nothing would only be
            // made again: the data is not what it should be.
            if (z.avail_out == room && (no_more_input || z.avail_in == given)) {
                return std::unexpected(no_more_input ? "unexpected end of compressed data"
                                                     : "damaged compressed data");
            }
        }
        n = want - z.avail_out;
        // Measured from next_in rather than consumed_, since bytes that were fed but not yet
        // decoded must keep their pages.
        release_before(
            static_cast<std::uint64_t>(reinterpret_cast<const char*>(z.next_in) - data_.data()));
    }
    // Only the n new bytes are added, and both totals must be up to date before finish_check()
    // compares them.
    crc_ = calvix::crc32(crc_, std::string_view(out.data(), n));
    produced_ += n;
    // A mismatch turns the last piece into an error even though its bytes are already in out.
    // Pieces returned earlier were not yet checked, so a caller can rely on them only once the
    // stream has ended without error.
    if (done_) {
        if (auto ok = finish_check(); !ok) return std::unexpected(std::move(ok.error()));
    }
    return n;
}

}  // namespace calvix::xlsx
