// formats/xlsb/xlsb_records.h — the record stream of the binary parts of an
// XLSB package and the readers of the fields their payloads hold.
//
// Future-record and alternate-content blocks are skipped whole (with one
// note), nested at most 64 deep; a part holds at most 5,000,000 records.
// Every failure is an XlsxError: structural faults Invalid behind "XLSB: ",
// exceeded limits TooLarge with their own text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "formats/shared/limits.h"
#include "formats/shared/xlsx_error.h"

namespace calvix::xlsx {

inline constexpr std::string_view kXlsbBlocksNote =
    "Unsupported XLSB future-record and alternate-content blocks were skipped.";

// Invalid "XLSB: {message}".
XlsxError xlsb_error(std::string_view message);
XlsxError xlsb_error_owned(std::string&& message);

struct XlsbRecord {
    std::uint16_t type = 0;
    std::string_view payload;
};

class XlsbRecordReader {
  public:
    explicit XlsbRecordReader(std::string_view bytes, std::uint64_t max_records = kMaxXlsbRecords)
        : cursor_(bytes), max_records_(max_records) {}

    // A record, none at the end of the part, or the error.
    [[nodiscard]] calvix::Expected<std::optional<XlsbRecord>, XlsxError> next_record(
        ImportNotes& notes);
    // After the part's closing record: nothing may follow it.
    [[nodiscard]] calvix::Expected<void, XlsxError> expect_end(std::size_t closing_payload,
                                                               ImportNotes& notes);

  private:
    std::vector<std::uint16_t> block_stack_;
    std::string_view cursor_;
    std::uint64_t records_read_ = 0;
    std::uint64_t max_records_;
};

// The unread remainder of one payload; every reader takes from its front.
struct XlsbCursor {
    std::string_view rest;

    [[nodiscard]] calvix::Expected<std::uint32_t, XlsxError> u32();
    [[nodiscard]] calvix::Expected<std::uint16_t, XlsxError> u16();
    [[nodiscard]] calvix::Expected<std::uint8_t, XlsxError> u8();
    [[nodiscard]] calvix::Expected<double, XlsxError> f64();
    [[nodiscard]] calvix::Expected<std::string_view, XlsxError> bytes(std::size_t n);
    // XLWideString: at most `max_units` UTF-16 units; with `nullable`,
    // 0xFFFFFFFF is the null string (none).
    [[nodiscard]] calvix::Expected<std::optional<std::string>, XlsxError> wide_string(
        std::uint32_t max_units, bool nullable);
    [[nodiscard]] calvix::Expected<std::string, XlsxError> wide_text(std::uint32_t max_units);
    // RichStr: the text only; runs and phonetic data are stepped over.
    [[nodiscard]] calvix::Expected<std::string, XlsxError> rich_string();
    // "unexpected bytes after record payload" unless the payload is used up.
    [[nodiscard]] calvix::Expected<void, XlsxError> finish() const;
};

}  // namespace calvix::xlsx
