// engine/files/html_export.h — sheets as HTML: a whole sheet as a standalone
// web page, and a range as the bare table the clipboard's HTML flavour
// carries.
//
// The page holds one style block and a table of the used range; a sheet with
// pictures or charts switches to a fixed layout whose objects are placed over
// the table at their positions: pictures embedded as data, charts drawn as
// inline SVG.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/cell_ref.h"
#include "core/expected.h"
#include "core/function_ref.h"
#include "engine/limits.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// The page of sheet `sheet` (UTF-8, no byte-order mark); an index past the
// sheets gives an empty page. Fails with the size messages, tested before
// any of the page is written.
[[nodiscard]] calvix::Expected<std::string, std::string> write_html_document(
    const model::Workbook& workbook, std::size_t sheet);

// The same page handed to `sink` in order as it is made, in pieces of about
// `piece` bytes (a cell's text or a picture may make one longer), so that a
// large sheet's page is written into its file and never held whole.
inline constexpr std::size_t kHtmlPieceBytes = std::size_t{1} << 19;
[[nodiscard]] calvix::Expected<void, std::string> write_html_pieces(
    const model::Workbook& workbook, std::size_t sheet, FunctionRef<void(std::string&&)> sink,
    std::size_t piece = kHtmlPieceBytes);

// The table of `range` on sheet `sheet`, or none past any limit (never a cut
// table). `plain_text` is the tab-separated text of the same range.
std::optional<std::string> write_html_table(const model::Workbook& workbook, std::size_t sheet,
                                            const RangeRef& range, std::string_view plain_text);

}  // namespace calvix::engine
