// formats/xls/biff_records.h — the records of an .xls Workbook stream: BiffStream
// splits the stream into records with their CONTINUE records joined,
// RecordCursor reads the fields of one record straight across the joins.
//
// Records are not copied: a BiffRecord's fragments borrow the stream, which
// the import keeps for its whole length. Every failure is an `xls_error`
// ("XLS: " and the text), and nothing is repaired: a short record is never
// padded. Readers step across fragments byte by byte, so a record of many
// small CONTINUE records reads in time linear in its bytes, and no reader
// reserves more than the record holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "formats/shared/xlsx_error.h"

namespace calvix::xlsx {

// The Invalid error "XLS: " + `message`, the form of every .xls refusal that
// is not a size limit.
XlsxError xls_error(std::string_view message);

inline constexpr std::uint16_t kBiffContinue = 0x003C;
inline constexpr std::uint16_t kBiffBof = 0x0809;
inline constexpr std::uint16_t kBiffEof = 0x000A;

struct BiffRecord {
    std::uint16_t record_type = 0;
    // The record's data, then the data of each CONTINUE record joined to it.
    std::vector<std::string_view> fragments;
};

class BiffStream {
  public:
    explicit BiffStream(std::string_view bytes, std::size_t offset = 0)
        : bytes_(bytes), offset_(offset) {}

    // The next record with its CONTINUE records, or none at the end of the
    // stream. At most 65,535 CONTINUE records join one record; a further one
    // is a record of its own.
    [[nodiscard]] calvix::Expected<std::optional<BiffRecord>, XlsxError> read_record();
    // Reads into `record`, reusing its fragment list; false at the end.
    [[nodiscard]] calvix::Expected<bool, XlsxError> read_record(BiffRecord& record);

    std::size_t offset() const noexcept { return offset_; }

  private:
    // One header and its data, or none at the end.
    [[nodiscard]] calvix::Expected<bool, XlsxError> read_header(std::uint16_t& type,
                                                                std::string_view& data);

    std::string_view bytes_;
    std::size_t offset_;
};

// The read position inside one record.
class RecordCursor {
  public:
    explicit RecordCursor(const BiffRecord& record);

    std::uint64_t remaining() const noexcept;

    [[nodiscard]] calvix::Expected<std::uint8_t, XlsxError> read_u8();
    [[nodiscard]] calvix::Expected<std::uint16_t, XlsxError> read_u16();
    [[nodiscard]] calvix::Expected<std::uint32_t, XlsxError> read_u32();
    [[nodiscard]] calvix::Expected<double, XlsxError> read_f64();
    [[nodiscard]] calvix::Expected<void, XlsxError> skip_bytes(std::uint64_t n);
    // The rest of the record, joined; the cursor is then at its end.
    std::string read_rest();
    // `count` characters, 8-bit or 16-bit as `high_byte` says, with the
    // option byte read anew at each fragment boundary between characters.
    [[nodiscard]] calvix::Expected<std::string, XlsxError> read_chars(std::uint32_t count,
                                                                      bool high_byte);
    // u8 count, option byte, characters.
    [[nodiscard]] calvix::Expected<std::string, XlsxError> read_short_string();
    // u16 count, option byte, characters.
    [[nodiscard]] calvix::Expected<std::string, XlsxError> read_string();
    // u16 count, option byte, optional run count and extension size,
    // characters; the runs and the extension are skipped.
    [[nodiscard]] calvix::Expected<std::string, XlsxError> read_rich_string();

  private:
    // The next `n` bytes when the current fragment holds them all (the fast
    // path of the field readers), else null.
    const char* direct(std::size_t n) const noexcept;
    // Steps over used-up fragments; false when no byte is left.
    bool settle() noexcept;
    // Steps to the next fragment when the current one is used up; true when
    // it stepped.
    bool cross_boundary() noexcept;

    const std::vector<std::string_view>& fragments_;
    std::size_t fragment_ = 0;
    std::size_t offset_ = 0;
    std::uint64_t later_bytes_ = 0;
};

struct BiffBof {
    std::uint16_t version = 0;
    std::uint16_t substream = 0;
};

inline constexpr std::uint16_t kBiff8Version = 0x0600;
inline constexpr std::uint16_t kBiff5Version = 0x0500;
inline constexpr std::uint16_t kBofGlobals = 0x0005;
inline constexpr std::uint16_t kBofWorksheet = 0x0010;

[[nodiscard]] calvix::Expected<BiffBof, XlsxError> read_bof(const BiffRecord& record);

}  // namespace calvix::xlsx
