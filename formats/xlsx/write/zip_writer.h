// formats/xlsx/write/zip_writer.h — ZipWriter: a zip archive built in memory from
// parts that are already DEFLATE-compressed.
//
// Every entry is written the same way, whatever the time of the save: method
// DEFLATE, modification date 1980-01-01 00:00 (MS-DOS date 0x0021, time 0),
// no comment and no extra field but the ZIP64 one. An entry takes the ZIP64
// form when one of its sizes or its offset reaches the threshold; the
// archive's end records take it when the entry count or the central
// directory's size or offset no longer fit their fields.
//
// With a sink, the archive's bytes are handed to it in order as they are
// laid out (a large entry's data is moved on, never copied), and finish()
// gives nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "formats/shared/xlsx_error.h"
#include "formats/xlsx/write/deflate_slices.h"

namespace calvix::xlsx {

// The size from which an entry is written in the ZIP64 form.
inline constexpr std::uint64_t kZip64Threshold = 0xFFFFFFFFu;

class ZipWriter {
  public:
    // `zip64_threshold` stays at its default outside tests, which lower it to
    // exercise the large-file form on small archives.
    explicit ZipWriter(std::uint64_t zip64_threshold = kZip64Threshold)
        : zip64_threshold_(zip64_threshold) {}
    ZipWriter(std::function<void(std::string&&)> sink, std::uint64_t zip64_threshold)
        : zip64_threshold_(zip64_threshold), sink_(std::move(sink)) {}

    // Appends one entry; a name the format cannot hold is refused.
    [[nodiscard]] calvix::Expected<void, XlsxError> write_entry(std::string_view name,
                                                                const CompressedPart& part);
    // The same, the part's data taken over.
    [[nodiscard]] calvix::Expected<void, XlsxError> write_entry(std::string_view name,
                                                                CompressedPart&& part);
    // Writes the central directory and gives the archive's bytes.
    [[nodiscard]] calvix::Expected<std::string, XlsxError> finish() &&;

  private:
    // Appends the local header of an entry and notes the entry.
    [[nodiscard]] calvix::Expected<void, XlsxError> write_header(std::string_view name,
                                                                 const CompressedPart& part);
    // The offset the next byte of the archive takes.
    std::uint64_t position() const noexcept { return sent_ + out_.size(); }
    // With a sink: hands the bytes laid out so far over once they are many
    // (or `all`).
    void send(bool all);
    struct Written {
        std::string name;
        std::uint32_t crc32 = 0;
        std::uint64_t compressed = 0;
        std::uint64_t original = 0;
        std::uint64_t offset = 0;
    };

    std::uint64_t zip64_threshold_;
    std::function<void(std::string&&)> sink_;
    std::string out_;
    std::uint64_t sent_ = 0;  // bytes handed to the sink
    std::vector<Written> entries_;
};

}  // namespace calvix::xlsx
