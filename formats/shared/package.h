// formats/shared/package.h — Package: an opened zip package, its parts found by name in
// any case and slash style and read under size limits.
//
// Limits are counted on the bytes a part actually produces, never on what the
// archive declares: a declared size is only a first check, and no buffer is
// reserved beyond `reserve_cap` on the archive's word. After any failed or
// oversized read the package budget is spent, so a damaged package cannot go
// on costing time part by part.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/expected.h"
#include "core/function_ref.h"
#include "formats/shared/limits.h"
#include "formats/shared/xlsx_error.h"
#include "formats/shared/xml/xml_element.h"
#include "formats/shared/zip_archive.h"

namespace calvix::xlsx {

struct PackageLimits {
    std::size_t max_entries = kMaxPackageEntries;
    std::uint64_t max_part_bytes = kMaxPartBytes;
    std::uint64_t max_package_bytes = kMaxPackageBytes;
    std::uint64_t reserve_cap = kPartReserveCap;  // the most reserved ahead of a read
    // How many times its packed size a worksheet part may inflate to once it
    // is past `max_part_bytes`.
    std::uint64_t max_sheet_inflate_ratio = kMaxSheetInflateRatio;
    // A part declared to inflate to at least this much is inflated on a
    // thread of its own, a few pieces ahead of its reader; the pieces and
    // every result are the same as when it is not.
    std::uint64_t read_ahead_bytes = std::uint64_t{8} << 20;
    // A worksheet part declared to inflate to at least this much is also
    // parsed on a thread of its own, its rows read into the sheet in
    // batches on the reader's, and a shared-strings part as large is read
    // on a thread of its own beside the rest of the package; the sheets,
    // notes and errors are the same as when they are read in turn.
    std::uint64_t parse_ahead_bytes = std::uint64_t{8} << 20;
    // Threads that scan the rows of a worksheet parsed on a thread of its
    // own side by side, that thread among them (1: it alone); 0: as many as
    // the processors allow. The rows read are the same however many.
    unsigned row_scan_threads = 0;
    // Where the package's bytes may hand back the pages a reading has gone
    // through, and read them in again if they are read once more; null
    // keeps every byte (the bytes are then only read, never changed).
    ReleasableBytes* pages = nullptr;
};

class Package {
  public:
    // The bytes stay owned by the caller for the life of the package.
    [[nodiscard]] static calvix::Expected<Package, XlsxError> open(
        std::string_view bytes, const PackageLimits& limits = {});

    // The part's bytes; none when there is no such part.
    [[nodiscard]] calvix::Expected<std::optional<std::string>, XlsxError> read_part(
        std::string_view name, std::uint64_t limit);
    // The part's bytes handed to `consume` piece by piece as they inflate,
    // under the same limits and with the same errors as read_part; `consume`
    // answers false to stop early (the rest is not read). False when there is
    // no such part.
    [[nodiscard]] calvix::Expected<bool, XlsxError> stream_part(
        std::string_view name, std::uint64_t limit, FunctionRef<bool(std::string_view)> consume);
    // A worksheet part, streamed as stream_part does but not held to the
    // one-part limit: the cells it streams are bounded by the grid, and its
    // bytes by the package's budget and, past the one-part limit, by
    // `max_sheet_inflate_ratio`.
    [[nodiscard]] calvix::Expected<bool, XlsxError> stream_sheet_part(
        std::string_view name, FunctionRef<bool(std::string_view)> consume);
    bool has_part(std::string_view name) const;
    // The part parsed as an element tree; none when absent.
    [[nodiscard]] calvix::Expected<std::optional<XmlElement>, XlsxError> read_xml_part(
        std::string_view name);

    // The archive entry of a part, for streaming readers.
    std::optional<std::size_t> entry_of(std::string_view name) const;
    // The part's size as its archive entry declares it (a hint only: the
    // inflating checks it); none when there is no such part.
    std::optional<std::uint64_t> declared_size(std::string_view name) const;
    const ZipArchive& archive() const { return archive_; }
    const PackageLimits& limits() const { return limits_; }
    std::uint64_t used() const { return used_; }

  private:
    calvix::Expected<bool, XlsxError> stream_within(std::string_view name, std::uint64_t effective,
                                                    FunctionRef<bool(std::string_view)> consume);

    ZipArchive archive_;
    PackageLimits limits_;
    std::unordered_map<std::string, std::size_t> index_;
    std::uint64_t used_ = 0;
};

}  // namespace calvix::xlsx
