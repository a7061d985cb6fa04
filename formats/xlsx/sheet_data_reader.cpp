// formats/xlsx/sheet_data_reader.cpp — rows and cells of a worksheet.
#include "formats/xlsx/sheet_data_reader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/cell_input.h"
#include "core/cell_text_limit.h"
#include "core/limits.h"
#include "core/unicode.h"
#include "formats/shared/xml/string_item.h"
#include "formats/shared/xml/x_escapes.h"
#include "formats/xlsx/formula_file_text.h"
#include "formats/xlsx/iso_date.h"
#include "formula/printer.h"

namespace calvix::xlsx {

namespace {

// Turns the fields of rows and cells into a sheet's row records and cells. read_sheet_cells takes
// a row element apart, read_sheet_row settles the row's index and record, and read_sheet_cell
// works out each cell's value, picture and formula. Ordinary cells gather in state.pending and
// reach the sheet in runs, while row records are stored at once. One state has to serve the whole
// sheet, because shared formulas, array ranges and rows without a number depend on earlier rows.
// finish_sheet_cells closes the work once the default row height is set.
constexpr std::string_view kNoteNumber = "some numeric cells could not be read";
constexpr std::string_view kNoteDate = "some date cells could not be read";
constexpr std::string_view kNoteSharedString = "some cells refer to missing shared strings";
constexpr std::string_view kNoteMetadata =
    "some cells have unsupported or missing value metadata; kept their scalar fallback (cell "
    "pictures may be missing)";
constexpr std::string_view kNotePictureFormula =
    "formula-generated cell pictures were imported as static pictures; their formulas were not "
    "retained";
constexpr std::string_view kNoteMissingMaster =
    "a shared formula refers to a missing master cell; kept the cached value";
constexpr std::string_view kNoteDataTable =
    "what-if data tables are not supported; kept their values";

// Decimal digits with an optional leading '+'; none for anything else or on
// overflow.
std::optional<std::uint64_t> parse_index(std::string_view s) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    return parse_decimal_digits(s, UINT64_MAX);
}

// trim_white_space without a call for what most cells hold: texts that
// start and end in a character above the blank.
std::string_view trimmed(std::string_view s) noexcept {
    if (s.empty() || (plainly_not_white_space(s.front()) && plainly_not_white_space(s.back())))
        return s;
    return trim_white_space(s);
}

// Negative zero compares equal to 0 and so comes out as plain 0.0; other values pass through
// unchanged.
double positive_zero(double x) {
    return x == 0 ? 0.0 : x;
}

// A missing index, or one past the style map, falls back to style 0 without a note.
std::uint32_t mapped_style(const XlsxReadContext& ctx, std::optional<std::uint32_t> s) {
    if (!s || *s >= ctx.style_map.size()) return 0;
    return ctx.style_map[*s];
}

std::optional<std::uint32_t> u32_of(std::optional<std::string_view> raw) {
    return raw ? parse_xml_u32(*raw) : std::nullopt;
}
std::optional<bool> bool_of(std::optional<std::string_view> raw) {
    return raw ? parse_xml_bool(*raw) : std::nullopt;
}

// The t attribute of a cell; any other type reads as a number.
enum class CellType { Number, Shared, Str, InlineStr, Bool, Error, Date };

CellType cell_type(std::optional<std::string_view> t) {
    if (!t) return CellType::Number;
    const std::string_view v = *t;
    // One letter by its byte: this runs for every cell.
    if (v.size() == 1) {
        switch (v[0]) {
            case 's':
                return CellType::Shared;
            case 'b':
                return CellType::Bool;
            case 'e':
                return CellType::Error;
            case 'd':
                return CellType::Date;
            default:
                return CellType::Number;
        }
    }
    if (v == "str") return CellType::Str;
    if (v == "inlineStr") return CellType::InlineStr;
    return CellType::Number;
}

// A cell's text, held to the longest a cell takes.
Value cell_text(XlsxReadContext& ctx, std::string&& text) {
    if (cut_to_cell_text_limit(text)) ctx.note(kCellTextCutNote);
    return Value::text_from_string(std::move(text));
}

Value cached_value(XlsxReadContext& ctx, const SheetCellFields& c, const CellTextReadings& read) {
    const CellType type = cell_type(c.t);
    // An inlineStr without an is child goes on below and is read from its v, as a str is.
    if (type == CellType::InlineStr) {
        if (c.is) return cell_text(ctx, string_item_text(*c.is));
    }
    if (!c.v) return Value::empty();
    const std::string_view raw = *c.v;
    // For a number cell with a v the readings have already settled the outcome, so one of the
    // three returning cases applies. The other types hold None here and go on to the switch on
    // type.
    switch (read.number) {
        case CellTextReadings::Number::None:
            break;
        case CellTextReadings::Number::Blank:
            return Value::empty();
        case CellTextReadings::Number::Read:
            return Value::number(read.x);
        case CellTextReadings::Number::Bad:
            ctx.note(kNoteNumber);
            return Value::empty();
    }
    const std::string_view text = trimmed(raw);
    switch (type) {
        case CellType::Shared: {
            const auto index = read.shared_index;
            // An index that does not parse leaves the cell empty without a note; the note below is
            // for a readable index the table does not hold.
            if (!index) return Value::empty();
            // Waits while the part is still being read and the text not yet.
            std::optional<Value> shared = ctx.shared_strings.find(static_cast<std::size_t>(*index));
            if (!shared) {
                ctx.note(kNoteSharedString);
                return Value::empty();
            }
            return std::move(*shared);
        }
        case CellType::Str:
        case CellType::InlineStr:
            return cell_text(ctx, decode_x_escapes(raw));
        case CellType::Bool:
            // These spellings alone give true; any other text, "0" and the empty text included,
            // gives false.
            return Value::boolean(text == "true" || text == "TRUE" || text == "1");
        case CellType::Error:
            // An error name that is not recognised still gives an error value, ErrorKind::Value,
            // so the cell does not turn into text or become empty.
            return Value::error(parse_error_literal(text).value_or(ErrorKind::Value));
        case CellType::Date:
            if (const auto serial = parse_iso_date_serial(text, ctx.date1904)) {
                return Value::number(positive_zero(*serial));
            }
            ctx.note(kNoteDate);
            return Value::empty();
        case CellType::Number:
            break;
    }
    // A number's v is read with the other texts.
    return Value::empty();
}

// The cell picture the vm attribute names: nothing to do (absent or "0"), a
// picture, or unusable metadata (noted).
struct Metadata {
    bool present = false;
    std::optional<model::CellPicturePtr> picture;
};

Metadata value_metadata(XlsxReadContext& ctx, const SheetCellFields& c) {
    const auto vm = c.vm;
    // An absent vm and "0" both mean no picture, so neither is noted.
    if (!vm || *vm == "0") return {};
    const auto n = parse_index(*vm);
    // The attribute counts from 1: "3" takes cell_pictures[2]. A number past the list, or an entry
    // without a picture, ends in the note, and the cell goes on with its ordinary value.
    if (n && *n >= 1 && *n - 1 < ctx.cell_pictures.size()) {
        if (const auto& pic = ctx.cell_pictures[static_cast<std::size_t>(*n - 1)]) {
            return {true, *pic};
        }
    }
    ctx.note(kNoteMetadata);
    return {};
}

model::FormulaPtr make_formula(model::Formula f) {
    return model::FormulaPtr::make(std::move(f));
}

void remember_array_range(SheetCellsState& state, const RangeRef& range) {
    state.array_ranges.add(range);
}

// The formula of a cell, by the f element's t attribute.
model::FormulaPtr read_formula(XlsxReadContext& ctx, SheetCellsState& state,
                               const SheetCellFields& c, const SheetFormulaFields& f, CellRef at) {
    // The presence of cm decides this; its value is not looked at.
    const bool dynamic = c.cm.has_value();
    if (plain_formula_kind(f.t)) return plain_formula(state.shapes, f.text, dynamic, at);
    const std::string_view kind = *f.t;
    // A data table's cells keep their values: its formula text is not read.
    if (kind == "dataTable") {
        ctx.note(kNoteDataTable);
        return {};
    }
    // The file text parsed once: its tree becomes the formula.
    std::string scratch;
    std::string_view raw = trimmed(without_xml_controls(f.text, scratch));
    std::optional<formula::Expr> tree = formula_tree_from_file(raw);
    // The sign is dropped only from text that gave no tree and will be kept as text. A lone "="
    // that does not parse therefore counts as empty.
    if (!tree && !raw.empty() && raw.front() == '=') raw.remove_prefix(1);
    const bool empty = !tree && raw.empty();
    // The tree is not moved from here, because the shared branch stores it in the master after
    // building the formula.
    const auto build = [&]() {
        return tree ? model::Formula::from_tree(*tree) : model::Formula::from_text(raw);
    };

    if (kind == "shared") {
        // Without a readable si the cell cannot be tied to a master, so it gets no formula and
        // keeps its cached value.
        const auto si = u32_of(f.si);
        if (!si) return {};
        // An f with text is a master, and one without text borrows the master read earlier under
        // the same si. A borrower that comes before its master is noted and keeps its value.
        if (!empty) {
            model::Formula made = build();
            // A second f with text under the same si replaces the master for the cells that follow
            // it.
            state.shared_masters[*si] =
                SharedFormulaMaster{std::string(made.text()), tree, at.row, at.col};
            made.set_dynamic(dynamic);
            return make_formula(std::move(made));
        }
        const auto it = state.shared_masters.find(*si);
        if (it == state.shared_masters.end()) {
            ctx.note(kNoteMissingMaster);
            return {};
        }
        const SharedFormulaMaster& m = it->second;
        // The distance from the master may be negative, hence the 64-bit arithmetic: a master at
        // row 4 and a cell at row 2 in the same column give -2 and 0. A master without a tree
        // cannot be moved, so its text is taken as it stands.
        model::Formula made =
            m.tree ? model::Formula::from_moved_tree(*m.tree, std::int64_t{at.row} - m.row,
                                                     std::int64_t{at.col} - m.col)
                   : model::Formula::from_text(m.text);
        made.set_dynamic(dynamic);
        return make_formula(std::move(made));
    }
    if (empty) return {};
    model::Formula made = build();
    made.set_dynamic(dynamic);
    // What is left is an array formula.
    RangeRef range{at, at};
    // With ref absent or unreadable the range stays the single cell holding the formula.
    if (const auto ref = f.ref) {
        if (const auto parsed = parse_range_ref(*ref)) range = *parsed;
    }
    // The range is recorded for dynamic formulas as well, so the cells they fill lose their cached
    // values in read_sheet_cell. Only a formula that is not dynamic carries the range itself.
    remember_array_range(state, range);
    if (!dynamic) made.set_array(range);
    return make_formula(std::move(made));
}

// True when a cell without a formula lies inside an array range other than at
// its top-left corner: the formula there produces its value.
bool covered_by_array(SheetCellsState& state, CellRef at) {
    return state.array_ranges.covers(at);
}

}  // namespace

bool plain_formula_kind(std::optional<std::string_view> t) {
    // An unknown t counts as plain, just as an absent one does; only the three kinds named here
    // need more than their own text.
    const std::string_view kind = t.value_or("normal");
    return kind != "shared" && kind != "array" && kind != "dataTable";
}

model::FormulaPtr plain_formula(FormulaShapes& shapes, std::string_view file_text, bool dynamic,
                                CellRef at) {
    // The file text parsed once: its tree becomes the formula. A formula of
    // a shape read before is that shape moved here instead.
    std::string scratch;
    std::string_view raw = trimmed(without_xml_controls(file_text, scratch));
    if (auto reused = shapes.reuse(raw, at)) {
        // Whether a formula is dynamic belongs to the cell and not to the shape, so it is set
        // afresh on a reused formula too.
        reused->set_dynamic(dynamic);
        return make_formula(std::move(*reused));
    }
    std::optional<formula::Expr> tree = formula_tree_from_file(raw);
    if (tree) {
        // Stored under the same text that reuse looks up, and before the tree is moved into the
        // formula below.
        shapes.remember(raw, *tree, at);
    } else {
        if (!raw.empty() && raw.front() == '=') raw.remove_prefix(1);
        if (raw.empty()) return {};
    }
    model::Formula made =
        tree ? model::Formula::from_tree(std::move(*tree)) : model::Formula::from_text(raw);
    made.set_dynamic(dynamic);
    return make_formula(std::move(made));
}

// Keeps the run within one band and strictly ascending. A cell at or before the last position, a
// repeated one included, first sends the run to the sheet, so that the later cell is written after
// the earlier one.
void PendingCells::add(model::Sheet& sheet, CellRef at, model::Cell&& cell) {
    const std::uint32_t band = model::Band::number_of(at.row);
    if (!run_.empty() && (band != band_ || !(run_.back().first < at))) flush(sheet);
    band_ = band;
    run_.emplace_back(at, std::move(cell));
}

void PendingCells::flush(model::Sheet& sheet) {
    // With nothing gathered, band_ names no run to write, so an extra flush does nothing.
    if (run_.empty()) return;
    sheet.write_band(band_, run_);
    run_.clear();
}

namespace {

// A stated height within half a pixel of the sheet's default, not set by
// hand: the default itself.
bool default_height(const model::LineInfo& info, float standard) {
    // Against a default of 20 pixels, a stated 20.5 counts as the default and 20.75 does not. A
    // custom height never does.
    return !info.custom && info.size && std::fabs(*info.size - standard) <= 0.5f;
}

// A record of a height not set by hand and nothing else: whether it states
// anything is known only once the sheet's default height is.
bool height_alone(const model::LineInfo& info) {
    // The size is taken out of a copy and the rest compared with a blank record, so a style, an
    // outline level or a hidden flag makes the answer false.
    model::LineInfo rest = info;
    rest.size.reset();
    return info.size && !info.custom && rest == model::LineInfo{};
}

// Stores the record a row element states, remembering what it replaced
// while it may yet turn out to state nothing.
void store_row_record(model::Sheet& sheet, SheetCellsState& state, std::uint32_t index,
                      const model::LineInfo& info) {
    model::LineMap& rows = sheet.rows.write();
    const model::LineMap& read = rows;
    const auto restated = state.restated_rows.find(index);
    // A record that says more than a plain height stands whatever the default turns out to be, so
    // the history before it is dropped.
    if (!height_alone(info)) {
        if (restated != state.restated_rows.end()) state.restated_rows.erase(restated);
    } else if (restated != state.restated_rows.end()) {
        // A repeat of the last record would settle the same way, so it is not added.
        if (restated->second.back() != info) restated->second.push_back(info);
    } else if (const auto earlier = read.find(index); earlier != read.end()) {
        // The record about to be replaced goes first in the list, as the one to fall back on. A
        // hidden row restated with only a 20 pixel height gives both records; if the default
        // proves to be 20, the hidden one is put back.
        state.restated_rows.emplace(index, std::vector<model::LineInfo>{earlier->second, info});
    }
    rows.assign(index, info);
}

// The record of each row stated more than once: the last one stated that
// states something now that the default height is known, else none.
void settle_restated_rows(model::Sheet& sheet, SheetCellsState& state) {
    if (state.restated_rows.empty()) return;
    const float standard = sheet.default_row_height;
    model::LineMap& rows = sheet.rows.write();
    for (const auto& [index, records] : state.restated_rows) {
        const model::LineInfo* stands = nullptr;
        // The walk runs to the end without stopping at a match, so the last record that states
        // something wins.
        for (const model::LineInfo& info : records)
            if (!height_alone(info) || !default_height(info, standard)) stands = &info;
        // No record stands when each was only a default height, and the row then loses its record.
        if (stands)
            rows.assign(index, *stands);
        else
            rows.erase(index);
    }
    state.restated_rows.clear();
}

}  // namespace

// The restated rows are settled before the heights, because a record put back here may itself hold
// a default height that the last step has to clear.
void finish_sheet_cells(model::Sheet& sheet, SheetCellsState& state) {
    state.pending.flush(sheet);
    settle_restated_rows(sheet, state);
    settle_stated_row_heights(sheet);
}

void settle_stated_row_heights(model::Sheet& sheet) {
    if (sheet.rows->empty()) return;
    const float standard = sheet.default_row_height;
    const auto is_default = [standard](const model::LineInfo& info) {
        return default_height(info, standard);
    };
    const model::LineMap& runs = *sheet.rows;
    // A sheet with no default height among its runs leaves here, before write access to the rows
    // is asked for.
    if (std::none_of(runs.runs().begin(), runs.runs().end(),
                     [&](const auto& run) { return is_default(run.second.info); }))
        return;
    model::LineMap& rows = sheet.rows.write();
    rows.update(
        0, UINT32_MAX,
        [&](model::LineInfo& info) {
            if (is_default(info)) info.size.reset();
        },
        false);
    // A record left with every default is no record.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> blank;
    // The blank runs are listed first and erased afterwards, since erasing during the walk would
    // change the map under the loop.
    for (const auto& [first, run] : rows.runs())
        if (run.info == model::LineInfo{}) blank.emplace_back(first, run.last);
    const model::LineMap& read = rows;
    // upper_bound gives the position after last, so a run from 3 to 5 loses all three rows.
    for (const auto& [first, last] : blank) rows.erase(read.find(first), read.upper_bound(last));
}

bool read_sheet_row(XlsxReadContext& ctx, model::Sheet& sheet, SheetCellsState& state,
                    const SheetRowFields& row, std::uint32_t& index) {
    ++state.rows_seen;
    // Row numbers count from 1, so "1" gives index 0. An r that does not parse is treated as
    // absent, while 0 or a number past the grid drops the row and leaves next_row as it was.
    if (const auto r = u32_of(row.r)) {
        if (*r == 0 || *r > kMaxRows) {
            ++state.dropped;
            return false;
        }
        index = *r - 1;
    } else {
        if (state.next_row >= kMaxRows) {
            ++state.dropped;
            return false;
        }
        index = state.next_row;
    }
    // Set from the row just accepted, not from a count of rows: after a row numbered 5, a row
    // without r gets index 5, the sixth row.
    state.next_row = index + 1;

    model::LineInfo info;
    if (const auto ht = row.ht ? parse_xml_number(*row.ht) : std::nullopt) {
        // Kept as stated: whether it is the sheet's default is known only
        // once the sheet's format is read (finish_sheet_cells).
        const double px = *ht > 0 ? std::min(*ht, 409.5) * 4 / 3 : 0.0;
        // The height is capped at 409.5 and scaled by 4/3: 15 gives 20 pixels, 500 gives 546, and
        // zero or less gives 0. The custom flag is read only beside a readable height.
        info.size = static_cast<float>(px);
        info.custom = bool_of(row.custom_height).value_or(false);
    }
    info.hidden = bool_of(row.hidden).value_or(false);
    info.collapsed = bool_of(row.collapsed).value_or(false);
    // Capped at 7 before narrowing to eight bits; otherwise a level of 300 would wrap to 44.
    info.outline = static_cast<std::uint8_t>(
        std::min<std::uint32_t>(u32_of(row.outline_level).value_or(0), 7));
    // The s attribute counts only when customFormat is true, and an index past the style map gives
    // style 0.
    if (bool_of(row.custom_format).value_or(false)) {
        if (const auto s = u32_of(row.s)) {
            info.style = *s < ctx.style_map.size() ? ctx.style_map[*s] : 0;
        }
    }
    // A row that states nothing is not stored, so a record from an earlier element for the same
    // row stays.
    if (info != model::LineInfo{}) store_row_record(sheet, state, index, info);
    return true;
}

CellTextReadings read_cell_texts(const SheetCellFields& c) {
    CellTextReadings read;
    if (const auto r = c.r) {
        const auto prefix = parse_cell_ref_prefix(trimmed(*r));
        // Text left over after the reference, as in "A1:B2", makes it bad. The other readings are
        // skipped, as the cell will be dropped.
        if (!prefix || !prefix->rest.empty()) {
            read.ref = CellTextReadings::Ref::Bad;
            return read;
        }
        read.ref = CellTextReadings::Ref::At;
        read.at = {prefix->row, prefix->col};
    }
    read.style = u32_of(c.s);
    if (!c.v) return read;
    const CellType type = cell_type(c.t);
    if (type == CellType::Shared) {
        read.shared_index = parse_index(trimmed(*c.v));
    } else if (type == CellType::Number) {
        // A v of white space alone is blank and gives an empty value without a note; unreadable
        // text is marked bad and noted in cached_value.
        const std::string_view text = trimmed(*c.v);
        if (text.empty()) {
            read.number = CellTextReadings::Number::Blank;
        } else if (const auto x = parse_xml_number(text)) {
            read.number = CellTextReadings::Number::Read;
            read.x = positive_zero(*x);
        } else {
            read.number = CellTextReadings::Number::Bad;
        }
    }
    return read;
}

void read_sheet_cell(XlsxReadContext& ctx, model::Sheet& sheet, SheetCellsState& state,
                     const SheetCellFields& c, std::uint32_t row_index, std::uint32_t& column) {
    // Readings handed over must come from this cell's own fields, as they are used without being
    // checked against them.
    const CellTextReadings read = c.readings ? *c.readings : read_cell_texts(c);
    CellRef at{row_index, column};
    if (read.ref == CellTextReadings::Ref::Bad) {
        ++state.dropped;
        return;
    }
    // The cell's own reference wins over row_index, even when it names another row.
    if (read.ref == CellTextReadings::Ref::At) at = read.at;
    // The readings leave the position unchecked, so the grid limits are applied here, before
    // anything is stored. A dropped cell does not move column, so a following cell without r takes
    // the place it would have had.
    if (at.row >= kMaxRows || at.col >= kMaxCols) {
        ++state.dropped;
        return;
    }
    const std::uint32_t style = mapped_style(ctx, read.style);
    Value value = cached_value(ctx, c, read);
    const Metadata meta = value_metadata(ctx, c);
    if (meta.picture) {
        if (c.f) ctx.note(kNotePictureFormula);
        // The picture goes straight to the sheet, so cells read earlier have to be written first;
        // a pending cell at the same position would otherwise be written after the picture.
        state.pending.flush(sheet);
        (void)sheet.set_cell_picture(at.row, at.col, *meta.picture);
        ++ctx.placed_cell_pictures;
        (void)sheet.set_cell_style(at.row, at.col, style);
        column = at.col + 1;
        return;
    }
    // A formula made beforehand is moved out, leaving the caller's handle spent. It takes
    // precedence over f, and an empty handle means no formula, without a second parse.
    model::FormulaPtr formula = c.made_formula ? std::move(*c.made_formula)
                                : c.f          ? read_formula(ctx, state, c, *c.f, at)
                                               : model::FormulaPtr{};
    if (formula) {
        state.intersections.note(*formula, at);
    } else if (covered_by_array(state, at)) {
        // The cached value is dropped because the array formula supplies it. This relies on the
        // formula's cell having been read before the cells it covers.
        value = Value::empty();
    }
    model::Cell cell{std::move(value), std::move(formula), style};
    // On the grid (checked above), so the write is never refused.
    if (!cell.is_blank()) state.pending.add(sheet, at, std::move(cell));
    // Moves on for a blank cell that was not stored too, so the next cell without r lands directly
    // to its right.
    column = at.col + 1;
}

void read_sheet_cells(XlsxReadContext& ctx, model::Sheet& sheet, SheetCellsState& state,
                      const XmlElement& row) {
    const SheetRowFields fields{row.attr("r"),
                                row.attr("ht"),
                                row.attr("customHeight"),
                                row.attr("hidden"),
                                row.attr("collapsed"),
                                row.attr("outlineLevel"),
                                row.attr("customFormat"),
                                row.attr("s")};
    std::uint32_t index = 0;
    if (!read_sheet_row(ctx, sheet, state, fields, index)) return;
    std::uint32_t column = 0;
    for (const XmlElement& c : row.children) {
        // Children with other names are passed over and do not move column.
        if (c.name != "c") continue;
        // Made anew for each cell, so an attribute absent here cannot keep the previous cell's
        // value. Its views and pointer refer into row, which has to stay alive until the cell is
        // read.
        SheetCellFields cell;
        cell.r = c.attr("r");
        cell.s = c.attr("s");
        cell.t = c.attr("t");
        cell.cm = c.attr("cm");
        cell.vm = c.attr("vm");
        if (const XmlElement* v = c.child("v")) cell.v = v->text;
        cell.is = c.child("is");
        if (const XmlElement* f = c.child("f")) {
            cell.f = SheetFormulaFields{f->text, f->attr("t"), f->attr("si"), f->attr("ref")};
        }
        read_sheet_cell(ctx, sheet, state, cell, index, column);
    }
}

}  // namespace calvix::xlsx
