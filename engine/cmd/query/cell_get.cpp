// engine/cmd/query/cell_get.cpp — "cell.get": everything about one cell.
#include <nlohmann/json.hpp>

#include "engine/cmd/query/query_handlers.h"
#include "engine/cmd/query/query_target.h"
#include "engine/commands/param_readers.h"
#include "engine/display/cell_text.h"
#include "engine/engine.h"
#include "engine/helpers/value_json.h"
#include "engine/json_format/comment_records.h"
#include "engine/json_format/sorted_members.h"
#include "engine/json_format/style_values.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kind_name(ValueKind kind) {
    switch (kind) {
        case ValueKind::Empty:
            break;
        case ValueKind::Number:
            return "number";
        case ValueKind::Text:
            return "text";
        case ValueKind::Bool:
            return "boolean";
        case ValueKind::Error:
            return "error";
        case ValueKind::Array:
            return "array";
    }
    return "empty";
}

template <class Map, class ToJson>
Json entry_at(const Map& map, CellRef cell, ToJson to_json) {
    const auto it = map.find(cell);
    return it == map.end() ? Json(nullptr) : to_json(it->second);
}

// The spill range whose formula sits at `cell`, as A1 text; null otherwise.
Json spill_of(const model::Sheet& sheet, CellRef cell) {
    for (const auto& [range, anchor] : *sheet.spill_ranges)
        if (anchor == cell) return range.to_a1();
    return nullptr;
}

Json merge_of(const model::Sheet& sheet, CellRef cell) {
    for (const RangeRef& merge : *sheet.merges)
        if (merge.contains(cell)) return merge.to_a1();
    return nullptr;
}

}  // namespace

CommandResult get_cell(Engine& engine, const Json& params) {
    const auto target = query_target(engine, params);
    if (!target) return std::unexpected(target.error());
    const auto given = cell_arg(engine, params, "cell", target->index);
    if (!given) return std::unexpected(given.error());
    const model::Workbook& book = target->document->workbook();
    const model::Sheet* sheet = target->sheet;
    const CellRef cell = given->value_or(target->document->selection.active);
    const std::uint32_t row = cell.row, col = cell.col;

    const model::Cell* stored = sheet->cells.get(row, col);
    const auto picture = sheet->cell_pictures->find(cell);
    const bool has_picture = picture != sheet->cell_pictures->end();
    const Value value = sheet->value_at(row, col);
    const model::Style& style = book.styles->get(sheet->style_at(row, col));

    Json picture_value = nullptr;
    if (has_picture) {
        const model::CellPicture& p = *picture->second;
        picture_value = Json{{"alt", p.alt}, {"bytes", p.data.size()}, {"mime", p.mime}};
    }
    const auto anchor = sheet->spill_anchor(row, col);
    // Members in key order.
    return SortedMembers()
        .add("cell", cell.to_a1())
        .add("comment", entry_at(*sheet->comments, cell, comment_to_json_value))
        .add("formula", stored && stored->has_formula()
                            ? Json("=" + std::string(stored->formula->text.view()))
                            : Json(nullptr))
        .add("hyperlink", entry_at(*sheet->hyperlinks, cell, hyperlink_to_json_value))
        .add("input", stored && !has_picture ? stored->input_text() : std::string())
        .add("merge", merge_of(*sheet, cell))
        .add("picture", std::move(picture_value))
        .add("spill", spill_of(*sheet, cell))
        .add("spilledFrom", anchor ? Json(anchor->to_a1()) : Json(nullptr))
        .add("style", style_to_json_value(style))
        .add("text", cell_view_text(book, *sheet, row, col))
        .add("type", has_picture ? std::string("picture") : std::string(kind_name(value.kind())))
        .add("value", value_to_json(value))
        .take();
}

}  // namespace calvix::engine
