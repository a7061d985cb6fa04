// formats/shared/zip_archive.h — ZipArchive: the zip container of a package, read over
// bytes that the caller owns, and ZipEntryStream: one entry's data, produced
// in chunks.
//
// Hostile archives are the norm here, so everything the archive declares is
// checked before it is used: the central directory must lie inside the file
// and hold the entries it claims, every local header must be where the
// directory says, entries must not overlap, and names must be plain relative
// paths. Nothing is ever allocated from a declared size; what an entry
// produces is counted as it is produced, and its CRC-32 and size are checked
// at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "core/releasable_bytes.h"
#include "formats/shared/limits.h"
#include "formats/shared/xlsx_error.h"

namespace calvix::xlsx {

struct ZipEntry {
    std::string name;                   // as stored
    std::uint64_t data_offset = 0;      // where the compressed data starts
    std::uint64_t compressed_size = 0;  // as declared by the central directory
    std::uint64_t uncompressed_size = 0;
    std::uint32_t crc32 = 0;
    std::uint16_t method = 0;  // 0 stored, 8 deflated
    std::uint16_t flags = 0;
};

// The data of one entry. Move-only; holds the inflater while it lives.
class ZipEntryStream {
  public:
    ZipEntryStream(ZipEntryStream&&) noexcept;
    ZipEntryStream& operator=(ZipEntryStream&&) noexcept;
    ~ZipEntryStream();

    // Produces up to out.size() bytes; 0 only once the entry is complete and
    // its size and CRC-32 have been checked. An error is a description of
    // what is wrong with the entry's data.
    [[nodiscard]] calvix::Expected<std::size_t, std::string> read(std::span<char> out);

    // Bytes produced so far.
    std::uint64_t produced() const { return produced_; }

    // Inflates piece by piece from the first read on, never whole. For a
    // reader that inflates on one thread while another parses what came
    // before: the whole entry at once is faster to make but holds the parse
    // back until the last byte; piece by piece, the two overlap. The bytes
    // and errors are the same either way. Before the first read only; false
    // lets the first read inflate whole again.
    void inflate_in_pieces(bool pieces = true) noexcept { tried_whole_ = pieces; }

  private:
    friend class ZipArchive;
    struct Inflater;
    ZipEntryStream(const ZipEntry& entry, std::string_view data, ReleasableBytes* pages);
    [[nodiscard]] calvix::Expected<void, std::string> finish_check() const;
    // Hands back the pages of the compressed bytes before `read` (bytes
    // from the entry's start), a step at a time.
    void release_before(std::uint64_t read) noexcept;

    // At the first read of a compressed entry small enough: the entry
    // inflated whole, when it inflates to its declared size and CRC-32;
    // otherwise it is inflated piece by piece as before.
    void inflate_whole();

    const ZipEntry* entry_ = nullptr;
    std::string_view data_;             // the compressed bytes
    ReleasableBytes* pages_ = nullptr;  // where they may be handed back, if anywhere
    std::uint64_t released_ = 0;        // the bytes before this were handed back
    std::uint64_t consumed_ = 0;
    std::uint64_t produced_ = 0;
    std::uint32_t crc_ = 0;
    bool done_ = false;
    bool tried_whole_ = false;
    std::unique_ptr<char[]> whole_;  // the entry inflated whole, while it is read
    std::unique_ptr<Inflater> inflater_;
};

class ZipArchive {
  public:
    // XlsxError::Zip for a damaged or unsupported archive, XlsxError::TooLarge
    // "{} zip entries" when it declares more than `max_entries`.
    [[nodiscard]] static calvix::Expected<ZipArchive, XlsxError> open(std::string_view bytes,
                                                                      std::size_t max_entries);

    std::size_t size() const { return entries_.size(); }
    const ZipEntry& entry(std::size_t index) const { return entries_[index]; }

    // A stream over the entry's data; an error description (encrypted entry,
    // unknown compression method, bytes that cannot be read again) when it
    // cannot be read at all.
    [[nodiscard]] calvix::Expected<ZipEntryStream, std::string> stream(std::size_t index) const;

    // Lets the streams hand back the pages of the bytes they have read
    // (null: keep them all); a stream reads its entry's pages in again first.
    void release_read_pages(ReleasableBytes* pages) noexcept { pages_ = pages; }

  private:
    std::string_view bytes_;
    ReleasableBytes* pages_ = nullptr;
    std::vector<ZipEntry> entries_;
};

// An entry whose declared uncompressed size is above its limit (kMaxPartBytes;
// for a worksheet, what its packed size allows within the package's budget),
// among the
// first kMaxPackageEntries entries in central-directory order, for the message that explains
// why a package was refused; entries whose local header is missing or bad
// are passed over, and archives that do not open give none. Reads only the
// central directory and the local headers.
struct OversizedEntry {
    std::string name;
    std::uint64_t size = 0;
    std::uint64_t limit = kMaxPartBytes;  // the limit it is over

    friend bool operator==(const OversizedEntry&, const OversizedEntry&) = default;
};
std::optional<OversizedEntry> find_oversized_zip_entry(std::string_view bytes);

// None when `name` is a plain relative part name, else why it is refused: a
// "." or ".." segment, a drive letter, a control character.
bool is_safe_part_name(std::string_view name);

}  // namespace calvix::xlsx
