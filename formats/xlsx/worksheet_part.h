// formats/xlsx/worksheet_part.h — read_worksheet_part: one worksheet part into a
// Sheet. Rows stream through the cells reader as they close; the remaining
// top-level elements set the sheet's layout and view afterwards.
#pragma once

#include <optional>
#include <string_view>

#include "core/expected.h"
#include "formats/xlsx/array_use/implied_intersection.h"
#include "formats/xlsx/read_context.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// The sheet, or the error that stops it: a missing part is Invalid, a read
// error or size limit passes unchanged. A damaged part keeps its rows so far
// with a note. With `implied`, what its formulas tell of the implied @ they
// need (ImpliedIntersectionNeed) is written there.
[[nodiscard]] calvix::Expected<model::Sheet, XlsxError> read_worksheet_part(
    XlsxReadContext& ctx, std::string_view part_name, std::string_view sheet_name,
    std::optional<ImpliedIntersectionNeed>* implied = nullptr);

}  // namespace calvix::xlsx
