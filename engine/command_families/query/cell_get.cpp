// engine/command_families/query/cell_get.cpp — "cell.get": everything about one cell.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/command_families/query/cell_record.h"
#include "engine/command_families/query/query_handlers.h"
#include "engine/command_families/query/query_target.h"
#include "engine/command_kit/param_readers.h"
#include "engine/display/cell_text.h"
#include "engine/helpers/reply_text_bound.h"
#include "engine/helpers/value_json.h"
#include "engine/json_format/comment_records.h"
#include "engine/json_format/sorted_members.h"
#include "engine/json_format/style_values.h"
#include "engine/limits.h"
#include "model/cells/cell_picture.h"
#include "model/objects/comment.h"
#include "model/objects/hyperlink.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Describes one cell as a series of named members handed to a CellRecordWriter. write_cell_record
// finds the sheet and cell, reads the value, formula and picture, and bounds the texts before it
// writes the first member, so a failed lookup leaves nothing half written. The small lookups give
// the comment, hyperlink, merge and spill, with null where there is none, and shown_part_of cuts a
// large array. get_cell runs the same function with CellRecordJson, which gathers the members into
// one JSON object.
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
    // A cell without an entry gives JSON null, so the member is still present in the record.
    const auto it = map.find(cell);
    return it == map.end() ? Json(nullptr) : to_json(it->second);
}

// The spill range whose formula sits at `cell`.
std::optional<RangeRef> spill_of(const model::Sheet& sheet, CellRef cell) {
    // Matches the anchor alone: another cell inside the range gets no "spill" here and is
    // described by "spilledFrom" instead.
    for (const auto& [range, anchor] : *sheet.spill_ranges)
        if (anchor == cell) return range;
    return std::nullopt;
}

std::optional<RangeRef> merge_of(const model::Sheet& sheet, CellRef cell) {
    for (const RangeRef& merge : *sheet.merges)
        if (merge.contains(cell)) return merge;
    return std::nullopt;
}

// What an element costs in the record: its text, or a number's worth.
std::size_t shown_cost(const Value& v) {
    // The flat 24 stands for the element itself, so many short elements also use up the byte
    // bound: a number costs 24, the text "abc" 27.
    return 24 + (v.kind() == ValueKind::Text ? v.as_text().size() : 0);
}

// The array's first elements, row by row (the last row possibly cut short),
// up to the bounds above; none when the whole array fits.
std::optional<Json> shown_part_of(const Array& array) {
    std::size_t elements = 0;
    std::size_t bytes = 0;
    // Asks whether one more element would still fit the running totals, so it must be called
    // before that element is counted.
    const auto fits = [&](const Value& v) {
        return elements + 1 <= kMaxShownArrayElements &&
               bytes + shown_cost(v) <= kMaxShownArrayBytes;
    };
    // The first pass only measures and stops at the first element that does not fit, so no JSON is
    // built for an array that turns out to fit whole. An array without elements counts as whole.
    bool whole = true;
    for (std::size_t r = 0; r < array.rows && whole; ++r)
        for (std::size_t c = 0; c < array.cols && whole; ++c) {
            const Value& v = array.at(r, c);
            if (!fits(v)) whole = false;
            ++elements;
            bytes += shown_cost(v);
        }
    if (whole) return std::nullopt;
    // The totals start again from zero, so the second pass meets the bound at the same element as
    // the first.
    elements = 0;
    bytes = 0;
    Json rows = Json::array();
    for (std::size_t r = 0; r < array.rows; ++r) {
        Json row = Json::array();
        for (std::size_t c = 0; c < array.cols; ++c) {
            const Value& v = array.at(r, c);
            if (!fits(v)) {
                // A row cut short is kept, but one cut before its first element is dropped. If the
                // bound were 5 elements, a 2 by 3 array would give a row of three and a row of
                // two.
                if (!row.empty()) rows.push_back(std::move(row));
                return rows;
            }
            ++elements;
            bytes += shown_cost(v);
            row.push_back(value_to_json(v));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

Json cell_picture_json(const model::CellPicture& picture) {
    return Json{{"mime", picture.mime}, {"alt", picture.alt}, {"bytes", picture.data.size()}};
}

calvix::Expected<void, CommandError> write_cell_record(const Engine& engine, const Json& params,
                                                       CellRecordWriter& out) {
    const auto target = query_target(engine, params);
    if (!target) return std::unexpected(target.error());
    const auto given = cell_arg(engine, params, "cell", target->index);
    if (!given) return std::unexpected(given.error());
    const model::Workbook& book = target->document->workbook();
    const model::Sheet* sheet = target->sheet;
    // When no cell is given, the address of the active cell is used on the target sheet, which
    // need not be the active sheet.
    const CellRef cell = given->value_or(target->document->selection.active);
    const std::uint32_t row = cell.row, col = cell.col;

    model::CellPtr stored = sheet->cells().get(row, col);
    // The iterator may be the end, so it is dereferenced below only where has_picture is true.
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

    // The record's texts held as sheet.read holds them, so a cell of a text
    // of any length is described in a small reply that says what it cut.
    const bool has_formula = stored && stored->has_formula();
    // The stored formula text has no equals sign, so it is put in front here and counts towards
    // the text bound.
    const std::string formula =
        has_formula ? "=" + std::string(stored->formula->text()) : std::string();
    // A cell with a picture reports an empty input, whatever is stored beneath it.
    const std::string input = stored && !has_picture ? stored->input_text() : std::string();
    const std::string shown = cell_view_text(book, *sheet, row, col);
    // One bound takes all the texts, so the note it gives below covers them together. The kept
    // parts are held as views, so the strings and the value they are taken from are locals that
    // last until the record is written.
    ReplyTextBound bound(kMaxSheetReadTextBytes);
    const std::string_view formula_kept = bound.kept(formula, cell);
    const std::string_view input_kept = bound.kept(input, cell);
    const std::string_view shown_kept = bound.kept(shown, cell);
    // The value's text is bounded here, well before it is written, because "textsTruncated" sorts
    // before "value" and its note has to count this cut too.
    const std::optional<std::string_view> value_text =
        value.kind() == ValueKind::Text ? std::optional(bound.kept(value.as_text(), cell))
                                        : std::nullopt;

    // Members in key order.
    out.text("cell", cell.to_a1());
    out.json("comment", entry_at(*sheet->comments, cell, comment_to_json_value));
    if (has_formula) {
        out.text("formula", formula_kept);
    } else {
        out.null("formula");
    }
    out.json("hyperlink", entry_at(*sheet->hyperlinks, cell, hyperlink_to_json_value));
    out.text("input", input_kept);
    a1_or_null("merge", merge_of(*sheet, cell));
    if (has_picture) {
        out.json("picture", cell_picture_json(*picture->second));
    } else {
        out.null("picture");
    }
    a1_or_null("spill", spill_of(*sheet, cell));
    a1_or_null("spilledFrom", sheet->spill_anchor(row, col));
    out.style("style", book.styles->get(sheet->style_at(row, col)));
    out.text("text", shown_kept);
    // The member appears only when the bound has something to report, so a reader must treat it as
    // optional.
    if (auto note = bound.note()) out.json("textsTruncated", std::move(*note));
    // A picture takes precedence over the kind of the value, while the "value" member below still
    // gives the cell's value.
    out.text("type", has_picture ? std::string_view("picture") : kind_name(value.kind()));
    // Text leaves early with its bounded form; passing it on to value_to_json below would write
    // the uncut text.
    if (value_text) {
        out.text("value", *value_text);
        return {};
    }
    // A large array is shown in part, and the record says so with the
    // array's whole size, so a reply stays small and quick to build.
    if (value.kind() == ValueKind::Array) {
        const Array& array = value.as_array();
        if (auto part = shown_part_of(array)) {
            out.json("value", std::move(*part));
            // Written after "value" to keep the key order, and it gives the full size: an array of
            // 5000 rows and 3 columns says columns 3 and rows 5000 however few elements are shown.
            out.json("valueTruncated", Json{{"columns", array.cols}, {"rows", array.rows}});
            return {};
        }
    }
    // Reached by values other than text, and by arrays small enough to be given whole.
    out.json("value", value_to_json(value));
    return {};
}

namespace {

// The record as a JSON object, built member by member.
class CellRecordJson final : public CellRecordWriter {
  public:
    void null(std::string_view key) override { members_.add(key, nullptr); }
    void text(std::string_view key, std::string_view value) override {
        // The key and text arrive as views, so the text is copied into a string the record owns.
        members_.add(key, std::string(value));
    }
    void json(std::string_view key, Json value) override { members_.add(key, std::move(value)); }
    void style(std::string_view key, const model::Style& style) override {
        members_.add(key, style_to_json_value(style));
    }
    // Meant for the end, once the last member has been added.
    Json take() noexcept { return members_.take(); }

  private:
    SortedMembers members_;
};

}  // namespace

// On an error the still empty record is dropped and the error passed on as it is.
CommandResult get_cell(Engine& engine, const Json& params) {
    CellRecordJson record;
    if (auto written = write_cell_record(engine, params, record); !written)
        return std::unexpected(written.error());
    return record.take();
}

}  // namespace calvix::engine
