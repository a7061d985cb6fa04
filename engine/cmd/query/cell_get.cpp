// engine/cmd/query/cell_get.cpp — "cell.get": everything about one cell.
#include <nlohmann/json.hpp>

#include "engine/cmd/query/cell_record.h"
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

// Empty leaves the switch and shares the final return, so there is a name for every input. With no
// default case, compilers can warn when a new kind is not handled.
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
    // A cell without an entry gives JSON null, and to_json runs only on an entry that was found.
    const auto it = map.find(cell);
    return it == map.end() ? Json(nullptr) : to_json(it->second);
}

// The spill range whose formula sits at `cell`.
std::optional<RangeRef> spill_of(const model::Sheet& sheet, CellRef cell) {
    // Only the anchor matches. Another cell inside the spilled range gets null here and is
    // reported through "spilledFrom" instead.
    for (const auto& [range, anchor] : *sheet.spill_ranges)
        if (anchor == cell) return range;
    return std::nullopt;
}

std::optional<RangeRef> merge_of(const model::Sheet& sheet, CellRef cell) {
    // Any cell of a merged range matches, not just its top left one.
    for (const RangeRef& merge : *sheet.merges)
        if (merge.contains(cell)) return merge;
    return std::nullopt;
}

}  // namespace

std::expected<void, CommandError> write_cell_record(const Engine& engine, const Json& params,
                                                    CellRecordWriter& out) {
    // Both lookups that can fail come before the first write, so on an error the writer has
    // received nothing.
    const auto target = query_target(engine, params);
    if (!target) return std::unexpected(target.error());
    const auto given = cell_arg(engine, params, "cell", target->index);
    if (!given) return std::unexpected(given.error());
    const model::Workbook& book = target->document->workbook();
    const model::Sheet* sheet = target->sheet;
    // Without a "cell" parameter the document's active cell is used.
    const CellRef cell = given->value_or(target->document->selection.active);
    const std::uint32_t row = cell.row, col = cell.col;

    // Null when nothing is stored at this position, which is why each use below checks it first.
    const model::Cell* stored = sheet->cells().get(row, col);
    const auto picture = sheet->cell_pictures->find(cell);
    const bool has_picture = picture != sheet->cell_pictures->end();
    const Value value = sheet->value_at(row, col);
    // A cell or range as A1 text; null when there is none.
    const auto a1_or_null = [&](std::string_view key, const auto& place) {
        if (place) {
            out.text(key, place->to_a1());
        } else {
            out.null(key);
        }
    };

    // Members in key order.
    out.text("cell", cell.to_a1());
    out.json("comment", entry_at(*sheet->comments, cell, comment_to_json_value));
    if (stored && stored->has_formula()) {
        // The stored formula text has no leading equals sign, so one is added: SUM(A1:A3) is
        // reported as =SUM(A1:A3).
        out.text("formula", "=" + std::string(stored->formula->text.view()));
    } else {
        out.null("formula");
    }
    out.json("hyperlink", entry_at(*sheet->hyperlinks, cell, hyperlink_to_json_value));
    // A cell that holds a picture reports empty input even if something is stored there; its
    // "type" below likewise becomes "picture" whatever the kind of its value.
    out.text("input", stored && !has_picture ? stored->input_text() : std::string());
    a1_or_null("merge", merge_of(*sheet, cell));
    if (has_picture) {
        const model::CellPicture& p = *picture->second;
        // Only the length of the picture's data is given, not the data itself, which keeps the
        // record small.
        out.json("picture", Json{{"alt", p.alt}, {"bytes", p.data.size()}, {"mime", p.mime}});
    } else {
        out.null("picture");
    }
    a1_or_null("spill", spill_of(*sheet, cell));
    a1_or_null("spilledFrom", sheet->spill_anchor(row, col));
    out.style("style", book.styles->get(sheet->style_at(row, col)));
    out.text("text", cell_view_text(book, *sheet, row, col));
    out.text("type", has_picture ? std::string_view("picture") : kind_name(value.kind()));
    out.json("value", value_to_json(value));
    return {};
}

namespace {

// The record as a JSON object, built member by member.
class CellRecordJson final : public CellRecordWriter {
  public:
    void null(std::string_view key) override { members_.add(key, nullptr); }
    void text(std::string_view key, std::string_view value) override {
        // The view may point into a temporary string that ends with the call, as it does for
        // "formula" and "input", so the text is copied.
        members_.add(key, std::string(value));
    }
    void json(std::string_view key, Json value) override { members_.add(key, std::move(value)); }
    void style(std::string_view key, const model::Style& style) override {
        members_.add(key, style_to_json_value(style));
    }
    Json take() noexcept { return members_.take(); }

  private:
    SortedMembers members_;
};

}  // namespace

CommandResult get_cell(Engine& engine, const Json& params) {
    CellRecordJson record;
    // On an error the unfinished record is dropped and only the error goes back; take() is reached
    // only after every member has been written.
    if (auto written = write_cell_record(engine, params, record); !written)
        return std::unexpected(written.error());
    return record.take();
}

}  // namespace calvix::engine
