// formats/xlsx/write/sheet_data_xml.cpp — rows and cells of a worksheet part.
#include "formats/xlsx/write/sheet_data_xml.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/limits.h"
#include "formats/shared/xml/x_escapes.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/array_use/implied_intersection.h"
#include "formats/xlsx/write/array_formula_check.h"
#include "formats/xlsx/write/file_formula.h"
#include "formats/xlsx/write/range_list_text.h"
#include "formats/xlsx/write/sheet_head_xml.h"
#include "formats/xlsx/write/spilled_cells.h"
#include "formats/xlsx/write/values_in_array_refs.h"
#include "model/workbook.h"

namespace calvix::xlsx {

namespace {

// One position sheetData writes: a stored cell, or a position that only a
// picture, a spill or a table header fills.
struct Position {
    std::uint32_t row;
    std::uint32_t col;
    model::CellPtr cell;
    const Value* spilled = nullptr;  // what a spill shows there
};

// Calls fn(Position) for every stored cell, every position of a picture or
// a table header and every spilled cell, row by row, left to right, each
// once. The spilled cells are walked as they come, never gathered. Without
// other positions the store's own order is used as it is.
template <class F>
void for_each_position(const model::Sheet& sheet, const SheetDataPrep& prep, F&& fn) {
    std::vector<CellRef> extra;
    for (const auto& entry : *sheet.cell_pictures) extra.push_back(entry.first);
    for (const auto& entry : prep.table_header_texts) extra.push_back(entry.first);
    std::sort(extra.begin(), extra.end());
    extra.erase(std::unique(extra.begin(), extra.end()), extra.end());
    SpilledCells spilled(sheet, prep.spill_cells_visited);
    std::optional<SpilledCell> spill = spilled.next();

    std::size_t next = 0;
    // The positions of pictures, headers and spills before `at`, and the
    // spilled value at `at` itself.
    const auto others_before = [&](CellRef at) -> const Value* {
        for (;;) {
            const bool extra_first =
                next < extra.size() && extra[next] < at && (!spill || !(spill->at < extra[next]));
            if (extra_first) {
                const Value* value = spill && spill->at == extra[next] ? spill->value : nullptr;
                fn(Position{extra[next].row, extra[next].col, nullptr, value});
                if (value) spill = spilled.next();
                ++next;
            } else if (spill && spill->at < at) {
                fn(Position{spill->at.row, spill->at.col, nullptr, spill->value});
                spill = spilled.next();
            } else {
                break;
            }
        }
        if (next < extra.size() && extra[next] == at) ++next;
        if (!spill || spill->at != at) return nullptr;
        const Value* value = spill->value;
        spill = spilled.next();
        return value;
    };
    if (const std::optional<RangeRef> extent = sheet.cells().extent()) {
        for (const model::StoredCell sc : sheet.cells().range_iter(*extent)) {
            const CellRef at{sc.row, sc.col};
            const Value* value = others_before(at);
            fn(Position{sc.row, sc.col, model::CellPtr(sc.cell), value});
        }
    }
    others_before(CellRef{kMaxRows, kMaxCols});
}

// The text of one plain cell gathered on the stack and appended at once: a
// cell is a few dozen bytes, and one append costs less than a dozen.
class CellText {
  public:
    void put(std::string_view s) noexcept {
        for (const char c : s) buf_[n_++] = c;
    }
    void put(char c) noexcept { buf_[n_++] = c; }
    void decimal(std::uint64_t value) noexcept {
        n_ = static_cast<std::size_t>(std::to_chars(buf_ + n_, buf_ + sizeof buf_, value).ptr -
                                      buf_);
    }
    void cell_ref(std::uint32_t row, std::uint32_t col) noexcept {
        char letters[4];
        int k = 0;
        for (std::uint64_t c = std::uint64_t{col} + 1; c > 0 && k < 4; c /= 26) {
            --c;
            letters[k++] = static_cast<char>('A' + c % 26);
        }
        while (k > 0) buf_[n_++] = letters[--k];
        decimal(std::uint64_t{row} + 1);
    }
    void flush(std::string& out) {
        out.append(buf_, n_);
        n_ = 0;
    }

  private:
    // The longest plain cell: a 3-letter column, 7-digit row, 10-digit
    // style and index, or a number of at most 24 characters, with the tags.
    char buf_[160];
    std::size_t n_ = 0;
};

// The value a cell writes, or none: an array gives its top-left element
// (looked into once more for a cell's own value); errors without a file form
// are mapped into `scratch`. A value written as it stands is not copied.
const Value* written_value(const Value& v, bool own, Value& scratch) {
    const Value* value = &v;
    for (int depth = 0; value->is_array() && depth < (own ? 2 : 1); ++depth) {
        const Array& array = value->as_array();
        if (array.rows == 0 || array.cols == 0 || array.data.empty()) return nullptr;
        value = &array.at(0, 0);
    }
    if (value->is_array() || value->is_empty()) return nullptr;
    if (value->is_error()) {
        switch (value->as_error()) {
            case ErrorKind::Spill:
            case ErrorKind::Calc:
                scratch = Value::error(ErrorKind::Value);
                return &scratch;
            case ErrorKind::Circ:
                scratch = Value::number(0.0);
                return &scratch;
            default:
                break;
        }
    }
    return value;
}

class SheetDataWriter {
  public:
    SheetDataWriter(std::string& out, const model::Workbook& workbook, std::size_t sheet_index,
                    const SheetDataPrep& prep, std::uint32_t style_count, PackageParts& package)
        : out_(out),
          workbook_(workbook),
          sheet_index_(sheet_index),
          sheet_(workbook.sheet(sheet_index)),
          prep_(prep),
          style_count_(style_count),
          package_(package),
          next_line_(sheet_.rows->begin()),
          extras_(!sheet_.cell_pictures->empty() || !prep.table_header_texts.empty() ||
                  prep.spilled_cells != 0) {}

    void position(const Position& p) {
        if (!open_row_ || *open_row_ != p.row) {
            close_row();
            lines_before(p.row);
            const model::LineInfo* line = nullptr;
            if (next_line_ != sheet_.rows->end() && next_line_->first == p.row)
                line = &(next_line_++)->second;
            open_row(p.row, line ? *line : model::LineInfo{}, true);
            open_row_ = p.row;
        }
        cell(p);
    }

    void finish() {
        close_row();
        lines_before(std::numeric_limits<std::uint64_t>::max());
    }

    const ValuesInArrayRefs& own_values() const noexcept { return own_values_; }

  private:
    // Rows with settings and no cells, up to (not including) `row`.
    void lines_before(std::uint64_t row) {
        for (; next_line_ != sheet_.rows->end() && next_line_->first < row; ++next_line_)
            if (next_line_->second != model::LineInfo{})
                open_row(next_line_->first, next_line_->second, false);
    }

    void open_row(std::uint32_t row, const model::LineInfo& line, bool has_cells) {
        out_ += "<row r=\"";
        push_decimal(out_, std::uint64_t{row} + 1);
        out_ += '"';
        if (line.style) {
            out_ += " s=\"";
            push_decimal(out_, written_style(*line.style, style_count_));
            out_ += "\" customFormat=\"1\"";
        }
        if (line.size) {
            out_ += " ht=\"";
            out_ += format_xml_number(pixels_to_points(*line.size));
            out_ += '"';
            if (line.custom) out_ += " customHeight=\"1\"";
        }
        if (line.hidden) out_ += " hidden=\"1\"";
        push_outline_attrs(out_, line);
        out_ += has_cells ? ">" : "/>";
    }

    void close_row() {
        if (open_row_) out_ += "</row>";
        open_row_.reset();
    }

    void cell(const Position& p) {
        CellText text;
        text.put("<c r=\"");
        text.cell_ref(p.row, p.col);
        text.put('"');
        if (p.cell) {
            if (const std::uint32_t s = written_style(p.cell->style, style_count_)) {
                text.put(" s=\"");
                text.decimal(s);
                text.put('"');
            }
        }
        const CellRef at{p.row, p.col};
        if (!extras_) {  // the common case: the stored cell alone decides
            Value scratch;
            const Value* value = written_value(p.cell->value, true, scratch);
            if (!p.cell->formula) {
                if (value) own_values_.value(at);
                plain_cell(text, value);
                return;
            }
            text.flush(out_);
            formula_cell(at, *p.cell->formula, value);
            return;
        }
        if (const auto pic = sheet_.cell_pictures->find(at); pic != sheet_.cell_pictures->end()) {
            text.put(" t=\"e\" vm=\"");
            text.decimal(package_.cell_picture_list.intern(pic->second));
            text.put("\"><v>#VALUE!</v></c>");
            text.flush(out_);
            return;
        }
        Value scratch;
        const Value* value = nullptr;
        const model::Formula* formula = nullptr;
        bool own = false;  // the stored cell's own value, not a spill's or a header's
        if (const auto header = prep_.table_header_texts.find(at);
            header != prep_.table_header_texts.end()) {
            scratch = Value::text_from_str(header->second);
            value = &scratch;
        } else {
            if (p.cell) {
                if (p.cell->formula) formula = &*p.cell->formula;
                value = p.spilled ? written_value(*p.spilled, false, scratch)
                                  : written_value(p.cell->value, true, scratch);
                own = !p.spilled;
            } else if (p.spilled) {
                value = written_value(*p.spilled, false, scratch);
            }
        }
        if (formula) {
            text.flush(out_);
            formula_cell(at, *formula, value);
        } else {
            if (value && own) own_values_.value(at);
            plain_cell(text, value);
        }
    }

    // Ends a cell without a formula: its value, if any, and the closing tag.
    void plain_cell(CellText& text, const Value* value) {
        if (!value) {
            text.put("/>");
            text.flush(out_);
            return;
        }
        switch (value->kind()) {
            case ValueKind::Number:
                text.put("><v>");
                text.put(format_xml_number(value->as_number()));
                break;
            case ValueKind::Text:
                text.put(" t=\"s\"><v>");
                text.decimal(package_.intern_shared_string(value->as_text()));
                break;
            case ValueKind::Bool:
                text.put(value->as_bool() ? " t=\"b\"><v>1" : " t=\"b\"><v>0");
                break;
            case ValueKind::Error:
                text.put(" t=\"e\"><v>");
                text.put(error_literal(value->as_error()));
                break;
            default:
                text.put("/>");
                text.flush(out_);
                return;
        }
        text.put("</v></c>");
        text.flush(out_);
    }

    void formula_cell(const CellRef& at, const model::Formula& formula, const Value* value) {
        // The range of an array form, and whether the cell names the
        // dynamic-array metadata. A plain formula that relies on array
        // evaluation becomes a one-cell array formula, so that programs
        // without dynamic arrays compute the same value.
        std::optional<RangeRef> array_range;
        bool dynamic = false;
        // A formula whose @ are all ones a plain formula implies is written
        // plain and without them, as the program that made it wrote it.
        std::optional<formula::Expr> bare;
        const auto anchor = prep_.spill_anchor_ranges.find(at);
        const bool spills = anchor != prep_.spill_anchor_ranges.end();
        if (formula.array()) {
            array_range = *formula.array();
            own_values_.formula(*array_range,
                                spills ? std::optional(anchor->second) : std::nullopt);
        } else if (spills) {
            array_range = anchor->second;
            dynamic = true;
        } else if (formula.dynamic()) {
            array_range = RangeRef{at, at};
            dynamic = true;
        } else {
            if (const auto tree = formula.tree())
                bare =
                    without_implied_intersections(workbook_, sheet_index_, at.row, at.col, *tree);
            if (!bare && needs_array_formula(workbook_, sheet_index_, at.row, at.col, formula))
                array_range = RangeRef{at, at};
        }
        if (dynamic) {
            out_ += " cm=\"1\"";
            package_.dynamic_array_metadata_flag = true;
        }
        if (value) {
            switch (value->kind()) {
                case ValueKind::Text:
                    out_ += " t=\"str\"";
                    break;
                case ValueKind::Bool:
                    out_ += " t=\"b\"";
                    break;
                case ValueKind::Error:
                    out_ += " t=\"e\"";
                    break;
                default:
                    break;
            }
        }
        out_ += '>';
        if (array_range) {
            out_ += "<f t=\"array\" ref=\"";
            append_cell_range_text(out_, *array_range);
            out_ += "\">";
        } else {
            out_ += "<f>";
        }
        const FormulaNames names{&workbook_, sheet_index_};
        out_ += escape_xml_text(bare ? file_formula_text(*bare, names)
                                     : formula_text_for_cell(formula, names));
        out_ += "</f>";
        if (!value) {
            package_.full_calc_on_load_flag = true;
            out_ += "</c>";
            return;
        }
        out_ += "<v>";
        switch (value->kind()) {
            case ValueKind::Number:
                out_ += format_xml_number(value->as_number());
                break;
            case ValueKind::Text:
                out_ += escape_xml_text(encode_x_escapes(value->as_text()));
                break;
            case ValueKind::Bool:
                out_ += value->as_bool() ? '1' : '0';
                break;
            case ValueKind::Error:
                out_ += error_literal(value->as_error());
                break;
            default:
                break;
        }
        out_ += "</v></c>";
    }

    std::string& out_;
    const model::Workbook& workbook_;
    std::size_t sheet_index_;
    const model::Sheet& sheet_;
    const SheetDataPrep& prep_;
    std::uint32_t style_count_;
    PackageParts& package_;
    model::LineMap::const_iterator next_line_;
    std::optional<std::uint32_t> open_row_;
    // Positions other than stored cells, or pictures, exist on the sheet.
    bool extras_;
    ValuesInArrayRefs own_values_;
};

void include(std::optional<RangeRef>& extent, const CellRef& at) {
    if (!extent) {
        extent = RangeRef{at, at};
        return;
    }
    extent->start.row = std::min(extent->start.row, at.row);
    extent->start.col = std::min(extent->start.col, at.col);
    extent->end.row = std::max(extent->end.row, at.row);
    extent->end.col = std::max(extent->end.col, at.col);
}

}  // namespace

SheetDataPrep prepare_sheet_data(const model::Sheet& sheet, std::uint64_t spill_budget) {
    SheetDataPrep prep;
    prep.tables = writable_tables(sheet);
    for (const WritableTable& t : prep.tables) {
        if (!t.table.header_row) continue;
        const RangeRef& r = t.table.range;
        for (std::size_t i = 0; i < t.column_names.size(); ++i)
            prep.table_header_texts[CellRef{
                r.start.row, r.start.col + static_cast<std::uint32_t>(i)}] = t.column_names[i];
    }
    for (const auto& [range, anchor] : *sheet.spill_ranges)
        prep.spill_anchor_ranges[anchor] = range;
    SpilledCells spilled(sheet, spill_budget);
    while (const std::optional<SpilledCell> cell = spilled.next()) {
        ++prep.spilled_cells;
        include(prep.spilled_extent, cell->at);
    }
    prep.spill_cells_visited = spilled.visited();
    prep.first_unsaved_spill = spilled.first_unvisited();
    prep.last_unsaved_spill_row = spilled.last_unvisited_row().value_or(0);
    return prep;
}

std::optional<RangeRef> written_extent(const model::Sheet& sheet, const SheetDataPrep& prep) {
    std::optional<RangeRef> extent = sheet.cells().extent();
    if (prep.spilled_extent) {
        include(extent, prep.spilled_extent->start);
        include(extent, prep.spilled_extent->end);
    }
    for (const auto& entry : prep.table_header_texts) include(extent, entry.first);
    return extent;
}

std::optional<std::string> write_sheet_data(std::string& out, const model::Workbook& workbook,
                                            std::size_t sheet_index, const SheetDataPrep& prep,
                                            std::uint32_t style_count, PackageParts& package) {
    const model::Sheet& sheet = workbook.sheet(sheet_index);
    // 64 bytes a position hold a typical cell, in a row of its own too (a
    // column of spilled values), so the buffer is not copied while it
    // grows; pages never written are never touched.
    out.reserve(out.size() + 64 * (sheet.cells().len() + prep.spilled_cells +
                                   prep.table_header_texts.size() + 1));
    out += "<sheetData>";
    SheetDataWriter writer(out, workbook, sheet_index, prep, style_count, package);
    for_each_position(sheet, prep, [&](const Position& p) { writer.position(p); });
    writer.finish();
    out += "</sheetData>";
    return writer.own_values().note(sheet.name);
}

}  // namespace calvix::xlsx
