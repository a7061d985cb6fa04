// engine/command_families/query/sheet_read.cpp — "sheet.read": the values of a range, row
// by row, bounded by a million cells after whole rows and columns are cut to
// the used range, with its texts held to a length each and a size together.
#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/query/query_handlers.h"
#include "engine/command_families/query/query_target.h"
#include "engine/command_kit/flat_reply.h"
#include "engine/command_kit/param_readers.h"
#include "engine/display/cell_text.h"
#include "engine/helpers/reply_text_bound.h"
#include "engine/helpers/used_range.h"
#include "engine/limits.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// The range "range" names (its first piece), else the used range; none for
// a sheet without a used range when no range is given.
[[nodiscard]] calvix::Expected<std::optional<RangeRef>, CommandError> range_to_read(
    const Engine& engine, const model::Sheet& sheet, const Json& params) {
    const auto it = params.is_object() ? params.find("range") : params.end();
    if (!params.is_object() || it == params.end() || !it->is_string()) return sheet.used_range();
    const auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    if (ranges->empty()) return RangeRef{};
    RangeRef range = ranges->front();
    const CellRef first{std::min(range.start.row, range.end.row),
                        std::min(range.start.col, range.end.col)};
    range = RangeRef{
        first,
        {std::max(range.start.row, range.end.row), std::max(range.start.col, range.end.col)}};
    const bool whole_cols = range.start.row == 0 && range.end.row == kLastRow;
    const bool whole_rows = range.start.col == 0 && range.end.col == kLastCol;
    if ((whole_cols || whole_rows) && sheet.used_range())
        return clip_to_used_range(sheet, range).value_or(RangeRef{first, first});
    return range;
}

Value cell_value(const model::Workbook& book, const model::Sheet& sheet, std::uint32_t row,
                 std::uint32_t col, bool formulas, bool formatted, ReplyTextBound& bound) {
    const CellRef at{row, col};
    if (formulas) {
        model::CellPtr cell = sheet.cells().get(row, col);
        if (cell && cell->has_formula())
            return bound.shown("=" + std::string(cell->formula->text()), at);
    }
    if (formatted) return bound.shown(cell_view_text(book, sheet, row, col), at);
    const Value* value = sheet.value_ref_at(row, col);
    if (!value) return Value();
    if (value->kind() == ValueKind::Text) return bound.shown(value->as_text(), at);
    return *value;
}

}  // namespace

FlatReplyResult read_sheet(Engine& engine, const Json& params) {
    const auto target = query_target(engine, params);
    if (!target) return std::unexpected(target.error());
    const model::Workbook& book = target->document->workbook();
    const model::Sheet* sheet = target->sheet;

    const auto range = range_to_read(engine, *sheet, params);
    if (!range) return std::unexpected(range.error());
    FlatReply reply = FlatReply::object();
    if (!*range) {
        reply.add("range", Value());
        reply.add("values", JsonValue(Json(Json::value_t::array)));
        return reply;
    }
    const RangeRef r = **range;
    const std::uint64_t rows = std::uint64_t{r.end.row} - r.start.row + 1;
    const std::uint64_t cols = std::uint64_t{r.end.col} - r.start.col + 1;
    if (rows * cols > kMaxSheetReadCells)
        return std::unexpected(CommandError::invalid(
            command_ids::kSheetRead, "range larger than 1,000,000 cells; read it in parts"));

    const bool formulas = param_bool(params, "formulas").value_or(false);
    const bool formatted = param_bool(params, "formatted").value_or(false);
    ReplyTextBound bound(kMaxSheetReadTextBytes);
    // The values row by row: one array of them, its rows the reply's rows.
    std::vector<Value> values;
    values.reserve(rows * cols);
    for (std::uint32_t row = r.start.row; row <= r.end.row; ++row)
        for (std::uint32_t col = r.start.col; col <= r.end.col; ++col)
            values.push_back(cell_value(book, *sheet, row, col, formulas, formatted, bound));
    reply.add("range", Value::text_from_string(r.to_a1()));
    reply.add("sheet", Value::text_from_str(sheet->name));
    // A reply whose texts were cut says how many, so a reader knows to ask
    // for those cells' text some other way.
    if (auto note = bound.note()) reply.add("textsTruncated", JsonValue(std::move(*note)));
    reply.add("values", Value::from_array(Array{rows, cols, std::move(values)}));
    return reply;
}

}  // namespace calvix::engine
