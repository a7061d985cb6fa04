// engine/files/delimited_writer.h — one sheet as CSV or TSV text: values
// only, from A1 to the bottom-right corner of the used range, one line per
// row ending in CR LF, bounded in size.
//
// A number whose format is General is written with its full precision (the
// shortest decimal that reads back as the same number, never in exponent
// form); everything else is written as the cell displays it. Text is written
// as it stands: a field starting with "=", "+", "-" or "@" is not altered.
// The walk visits stored cells and spilled values in row order, so its cost
// follows what the sheet holds, not the area of its used range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/expected.h"
#include "core/function_ref.h"
#include "engine/limits.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// The writer's size refusal: "the CSV would be …, over the limit of … MiB;
// export a smaller range".
struct DelimitedTooLarge {
    std::string text;
};

// `description` fills the first blank of the refusal.
DelimitedTooLarge csv_too_large_error(std::size_t limit, std::string_view description);

// `delimiter` 0 means a comma; codes from 128 are written as two UTF-8 bytes.
// A large sheet is written in slices of rows on up to `threads` threads (0:
// as many as the machine has, up to 8), handed to `sink` in order as they are
// made: the same bytes, and the same refusal, as one pass. On a refusal the
// pieces handed on so far are not the whole text. A slice is cut to about
// `slice_text` bytes, so that only a few per thread are held at once, not a
// share of the whole text each.
inline constexpr std::uint64_t kDelimitedSliceText = std::uint64_t{1} << 19;
[[nodiscard]] calvix::Expected<void, DelimitedTooLarge> write_delimited_pieces(
    const model::Sheet& sheet, std::uint8_t delimiter, std::size_t limit,
    const model::Workbook& workbook, FunctionRef<void(std::string&&)> sink, unsigned threads = 0,
    std::uint64_t slice_text = kDelimitedSliceText);

// The same pieces joined.
[[nodiscard]] calvix::Expected<std::string, DelimitedTooLarge> write_delimited_text(
    const model::Sheet& sheet, std::uint8_t delimiter, std::size_t limit,
    const model::Workbook& workbook, unsigned threads = 0);

// The same with the save limit; the refusal as the user reads it, "the file
// is too large: …".
[[nodiscard]] calvix::Expected<std::string, std::string> sheet_to_delimited(
    const model::Workbook& workbook, const model::Sheet& sheet, std::uint8_t delimiter);
// The same in pieces, as write_delimited_pieces hands them on.
[[nodiscard]] calvix::Expected<void, std::string> sheet_to_delimited_pieces(
    const model::Workbook& workbook, const model::Sheet& sheet, std::uint8_t delimiter,
    FunctionRef<void(std::string&&)> sink);

}  // namespace calvix::engine
