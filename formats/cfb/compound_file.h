// formats/cfb/compound_file.h — CompoundFile: a compound file (the container of
// legacy workbooks and of password-encrypted packages) held in memory, whose
// top-level streams are found by name and read.
//
// Strict: any inconsistency ends the open or the read with a message that
// begins "damaged compound file: ". Every chain is walked with a visited flag
// per sector and stops at the stream limit, and nothing is reserved on a
// declared size: a buffer grows only with the sectors actually present.
// Sub-storages are never entered: every caller needs streams directly under
// the root.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "formats/shared/limits.h"

namespace calvix::xlsx {

struct DirEntry {
    std::string name;
    std::uint64_t size = 0;
    std::uint32_t left = 0xFFFFFFFF;
    std::uint32_t right = 0xFFFFFFFF;
    std::uint32_t child = 0xFFFFFFFF;
    std::uint32_t start = 0xFFFFFFFE;
    // 0 unused, 1 storage, 2 stream, 5 root storage.
    std::uint8_t type = 0;
};

class CompoundFile {
  public:
    // The bytes stay owned by the caller for the life of the file.
    [[nodiscard]] static calvix::Expected<CompoundFile, std::string> open(std::string_view bytes);

    // The top-level stream named `name` (ASCII letters in any case), or none.
    // The root's tree is walked first, each entry once; a stream the tree
    // does not reach (a damaged sibling link) and no sub-storage holds is
    // taken next. A tree that loops is an error only when neither finds it.
    [[nodiscard]] calvix::Expected<std::optional<DirEntry>, std::string> find_stream(
        std::string_view name) const;
    // Exactly the stream's declared bytes, or none without such a stream.
    [[nodiscard]] calvix::Expected<std::optional<std::string>, std::string> read_stream(
        std::string_view name) const;

    // The bytes of whole sectors from `start` until the chain ends or at
    // least min(`limit`, the stream limit) bytes are gathered.
    [[nodiscard]] calvix::Expected<std::string, std::string> read_sector_chain(
        std::uint32_t start, std::uint64_t limit) const;
    // `size` bytes (or fewer when the chain ends) of the mini stream's chain
    // from `start`.
    [[nodiscard]] calvix::Expected<std::string, std::string> read_mini_chain(
        std::string_view mini_stream, std::uint32_t start, std::uint64_t size) const;

    const std::vector<DirEntry>& entries() const { return entries_; }
    std::uint64_t sector_size() const { return sector_size_; }

  private:
    std::string_view bytes_;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> mini_fat_;
    std::vector<DirEntry> entries_;
    std::uint64_t sector_size_ = 512;
    std::uint64_t mini_cutoff_ = 4096;
};

// Whether the bytes are a compound file with a top-level "Workbook" or
// "Book" stream; a compound file that does not open counts as true only
// when the directory entries found by the walk of `is_encrypted_package`
// name either, so that its import reports the damage.
bool is_xls_compound_file(std::string_view bytes) noexcept;

// Whether the bytes hold a password-encrypted package: an "EncryptionInfo" or
// "EncryptedPackage" entry found by a walk of at most 1,024 DIFAT and 1,024
// directory sectors that builds no FAT; when the walk cannot be made, whether
// either name occurs anywhere in the bytes in UTF-16LE. Never fails.
bool is_encrypted_package(std::string_view bytes) noexcept;

}  // namespace calvix::xlsx
