// xlsx/write/sheet_data_xml.cpp — rows and cells of a worksheet part.
#include "xlsx/write/sheet_data_xml.h"

#include <algorithm>
#include <limits>

#include "xlsx/write/file_formula.h"
#include "xlsx/write/sheet_head_xml.h"
#include "xlsx/xml/x_escapes.h"
#include "xlsx/xml/xml_text.h"

namespace calvix::xlsx {

namespace {

// One position sheetData writes: a stored cell, or a position that only a
// picture, a spill or a table header fills.
struct Position {
    std::uint32_t row;
    std::uint32_t col;
    // Null when nothing is stored at the position; use it only within the call that receives the
    // Position.
    const model::Cell* cell;
};

// Calls fn(Position) for every stored cell and every extra position, row by
// row, left to right, each once. Without extra positions the store's own
// order is used as it is.
template <class F>
void for_each_position(const model::Sheet& sheet, const SheetDataPrep& prep, F&& fn) {
    std::vector<CellRef> extra;
    for (const auto& entry : *sheet.cell_pictures) extra.push_back(entry.first);
    for (const auto& entry : prep.spilled_cell_values) extra.push_back(entry.first);
    for (const auto& entry : prep.table_header_texts) extra.push_back(entry.first);
    // The merge below needs sorted positions. One position can come from several sources, such as
    // a picture on a table header, and would be written twice without the unique step.
    std::sort(extra.begin(), extra.end());
    extra.erase(std::unique(extra.begin(), extra.end()), extra.end());

    // Merges two sorted sequences. With A1 and C1 stored and B1 and C1 extra, the calls are A1, B1
    // from the extras, then C1 once, from the store.
    std::size_t next = 0;
    if (const std::optional<RangeRef> extent = sheet.cells.extent()) {
        for (const model::StoredCell sc : sheet.cells.range_iter(*extent)) {
            const CellRef at{sc.row, sc.col};
            for (; next < extra.size() && extra[next] < at; ++next)
                fn(Position{extra[next].row, extra[next].col, nullptr});
            // The stored cell stands for both, since it also carries the style and the formula.
            if (next < extra.size() && extra[next] == at) ++next;
            fn(Position{sc.row, sc.col, &sc.cell});
        }
    }
    // Extras after the last stored cell, or all of them when the sheet stores no cells.
    for (; next < extra.size(); ++next) fn(Position{extra[next].row, extra[next].col, nullptr});
}

// The value a cell writes: an array gives its top-left element (looked into
// once more for a cell's own value); errors without a file form are mapped.
std::optional<Value> written_value(const Value& v, bool own) {
    Value value = v;
    // A cell's own value is unwrapped at most twice, a spilled one once. An array still left after
    // that counts as no value.
    for (int depth = 0; value.is_array() && depth < (own ? 2 : 1); ++depth) {
        const Array& array = value.as_array();
        // An array without elements has no top-left to read, so the cell is written without a
        // value.
        if (array.rows == 0 || array.cols == 0 || array.data.empty()) return std::nullopt;
        value = Value(array.at(0, 0));
    }
    if (value.is_array()) return std::nullopt;
    if (value.is_error()) {
        switch (value.as_error()) {
            case ErrorKind::Spill:
            case ErrorKind::Calc:
                return Value::error(ErrorKind::Value);
            case ErrorKind::Circ:
                // This changes the type as well: the cell is written as the number 0, not as an
                // error.
                return Value::number(0.0);
            default:
                break;
        }
    }
    if (value.is_empty()) return std::nullopt;
    return value;
}

// Appends row and cell elements in one forward pass. Call position() in row order, left to right
// within a row, and finish() once at the end. The writer keeps references and an iterator into the
// sheet's row settings, so the sheet, the prep, the output string and the package must outlive it
// and the row settings must not change meanwhile.
class SheetDataWriter {
  public:
    SheetDataWriter(std::string& out, const model::Sheet& sheet, const SheetDataPrep& prep,
                    std::uint32_t style_count, PackageParts& package)
        : out_(out),
          sheet_(sheet),
          prep_(prep),
          style_count_(style_count),
          package_(package),
          next_line_(sheet.rows->begin()) {}

    void position(const Position& p) {
        if (!open_row_ || *open_row_ != p.row) {
            close_row();
            // The open row must be closed first, as rows cannot nest. With cells in rows 0 and 4
            // and settings on rows 2 and 4, the first cell of row 4 closes row 0, writes row 2 as
            // an empty element, and then opens row 4 with its own settings.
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
        // The bound lies above any 32-bit row, so all remaining settings are written.
        lines_before(std::numeric_limits<std::uint64_t>::max());
    }

  private:
    // Rows with settings and no cells, up to (not including) `row`.
    void lines_before(std::uint64_t row) {
        for (; next_line_ != sheet_.rows->end() && next_line_->first < row; ++next_line_)
            if (next_line_->second != model::LineInfo{})
                open_row(next_line_->first, next_line_->second, false);
    }

    void open_row(std::uint32_t row, const model::LineInfo& line, bool has_cells) {
        out_ += "<row r=\"";
        // Widened before adding 1, so the largest 32-bit row cannot wrap to 0.
        push_decimal(out_, std::uint64_t{row} + 1);
        out_ += '"';
        if (line.style) {
            out_ += " s=\"";
            push_decimal(out_, written_style(*line.style, style_count_));
            out_ += "\" customFormat=\"1\"";
        }
        // The size is kept in pixels, while the file wants points.
        if (line.size) {
            out_ += " ht=\"";
            out_ += format_xml_number(pixels_to_points(*line.size));
            out_ += '"';
            if (line.custom) out_ += " customHeight=\"1\"";
        }
        if (line.hidden) out_ += " hidden=\"1\"";
        push_outline_attrs(out_, line);
        // A row without cells closes itself here and never sets open_row_, so close_row has
        // nothing to add for it.
        out_ += has_cells ? ">" : "/>";
    }

    void close_row() {
        if (open_row_) out_ += "</row>";
        // Clearing the mark makes a further call do nothing, as when finish() runs on a sheet
        // without cells.
        open_row_.reset();
    }

    void cell(const Position& p) {
        out_ += "<c r=\"";
        push_cell_ref(out_, p.row, p.col);
        out_ += '"';
        if (p.cell) {
            // Style 0 is the file's default, so the attribute is left out for it.
            if (const std::uint32_t s = written_style(p.cell->style, style_count_)) {
                out_ += " s=\"";
                push_decimal(out_, s);
                out_ += '"';
            }
        }
        const CellRef at{p.row, p.col};
        // A picture takes precedence over the header text, the spilled value and the formula at
        // its position. The cell is written as an error whose vm number refers to the interned
        // picture.
        if (const auto pic = sheet_.cell_pictures->find(at); pic != sheet_.cell_pictures->end()) {
            out_ += " t=\"e\" vm=\"";
            push_decimal(out_, package_.cell_picture_list.intern(pic->second));
            out_ += "\"><v>#VALUE!</v></c>";
            return;
        }
        std::optional<Value> value;
        const model::Formula* formula = nullptr;
        if (const auto header = prep_.table_header_texts.find(at);
            header != prep_.table_header_texts.end()) {
            // The header text replaces the stored value, and `formula` stays null, so the cell
            // shows the column name written for the table.
            value = Value::text_from_str(header->second);
        } else {
            const auto spilled = prep_.spilled_cell_values.find(at);
            const bool has_spill = spilled != prep_.spilled_cell_values.end();
            if (p.cell) {
                if (p.cell->formula) formula = &*p.cell->formula;
                // prepare_sheet_data records a spilled value only where the stored cell has no
                // formula and no value, so here the stored cell adds just its style.
                value = has_spill ? written_value(spilled->second, false)
                                  : written_value(p.cell->value, true);
            } else if (has_spill) {
                value = written_value(spilled->second, false);
            }
        }
        if (formula)
            formula_cell(at, *formula, value);
        else
            plain_cell(value);
    }

    void plain_cell(const std::optional<Value>& value) {
        if (!value) {
            // The start tag is still open at this point, so a cell without a value ends as a
            // single element that keeps its reference and style.
            out_ += "/>";
            return;
        }
        switch (value->kind()) {
            case ValueKind::Number:
                out_ += "><v>";
                out_ += format_xml_number(value->as_number());
                break;
            case ValueKind::Text:
                out_ += " t=\"s\"><v>";
                // Plain text goes into the shared string table and the cell holds its index;
                // formula results carry their text in the cell itself.
                push_decimal(out_, package_.intern_shared_string(value->as_text()));
                break;
            case ValueKind::Bool:
                out_ += value->as_bool() ? " t=\"b\"><v>1" : " t=\"b\"><v>0";
                break;
            case ValueKind::Error:
                out_ += " t=\"e\"><v>";
                out_ += error_literal(value->as_error());
                break;
            default:
                out_ += "/>";
                return;
        }
        out_ += "</v></c>";
    }

    // Writes the formula together with its last known result. The attributes must all be added
    // before the start tag is closed, so the array form and the result type are settled first.
    void formula_cell(const CellRef& at, const model::Formula& formula,
                      const std::optional<Value>& value) {
        // The range of an array form, and whether the cell names the
        // dynamic-array metadata. Whether a plain formula returns an array
        // is not known before the calculation tells it, so such formulas
        // are written in the plain form.
        std::optional<RangeRef> array_range;
        bool dynamic = false;
        // The cases go by precedence: a fixed array range, then a recorded spill from this cell,
        // then a dynamic formula without a recorded spill, which gets a range of just its own
        // cell. Only the last two count as dynamic.
        if (formula.array) {
            array_range = *formula.array;
        } else if (const auto anchor = prep_.spill_anchor_ranges.find(at);
                   anchor != prep_.spill_anchor_ranges.end()) {
            array_range = anchor->second;
            dynamic = true;
        } else if (formula.dynamic) {
            array_range = RangeRef{at, at};
            dynamic = true;
        }
        if (dynamic) {
            out_ += " cm=\"1\"";
            // The cm attribute points into metadata kept outside the sheet, so the package is told
            // that it is needed.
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
                // Numbers need no type attribute, as number is the format's default.
                default:
                    break;
            }
        }
        out_ += '>';
        if (array_range) {
            out_ += "<f t=\"array\" ref=\"";
            out_ += array_range->to_a1();
            out_ += "\">";
        } else {
            out_ += "<f>";
        }
        out_ += escape_xml_text(formula_text_for_cell(formula));
        out_ += "</f>";
        if (!value) {
            // With no result to store, the file asks for a full calculation when it is opened.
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
                // The x escapes work on the raw text, so they come before the XML escaping.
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
    const model::Sheet& sheet_;
    const SheetDataPrep& prep_;
    std::uint32_t style_count_;
    PackageParts& package_;
    // First row setting not yet handled; it only moves forward.
    model::LineMap::const_iterator next_line_;
    // Row whose element is still open; empty when none is.
    std::optional<std::uint32_t> open_row_;
};

// Grows the extent to cover `at`, starting with that single cell when there was none: B2:C3 with
// D1 becomes B1:D3.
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

// Gathers what the sheet shows beyond its stored cells. Run it before written_extent and
// write_sheet_data, which both read its result.
SheetDataPrep prepare_sheet_data(const model::Sheet& sheet) {
    SheetDataPrep prep;
    prep.tables = writable_tables(sheet);
    for (const WritableTable& t : prep.tables) {
        if (!t.table.header_row) continue;
        const RangeRef& r = t.table.range;
        // Names run rightwards from the range's first column: for a table starting in column B,
        // the third name lands in column D.
        for (std::size_t i = 0; i < t.column_names.size(); ++i)
            prep.table_header_texts[CellRef{
                r.start.row, r.start.col + static_cast<std::uint32_t>(i)}] = t.column_names[i];
    }
    for (const auto& [range, anchor] : *sheet.spill_ranges) {
        // Recorded even for a spill of one cell, so that its formula is still written as dynamic;
        // only the search for spilled values is skipped.
        prep.spill_anchor_ranges[anchor] = range;
        if (range.start == range.end) continue;
        // The limit counts visited positions, including skipped ones, and starts again for each
        // range. The 64-bit counters can pass the largest 32-bit row or column, so the loops end
        // instead of wrapping.
        std::uint64_t visited = 0;
        for (std::uint64_t row = range.start.row;
             row <= range.end.row && visited < kMaxSpillCellsVisited; ++row) {
            for (std::uint64_t col = range.start.col;
                 col <= range.end.col && visited < kMaxSpillCellsVisited; ++col, ++visited) {
                const CellRef at{static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col)};
                // The anchor writes its own value along with its formula.
                if (at == anchor) continue;
                const auto shown = sheet.spill_values->find(at);
                if (shown == sheet.spill_values->end()) continue;
                const model::Cell* stored = sheet.cells.get(at.row, at.col);
                // Stored content wins over a spilled value; a cell that has only a style still
                // takes it.
                if (stored && (stored->formula || !stored->value.is_empty())) continue;
                prep.spilled_cell_values.insert_or_assign(at, shown->second);
            }
        }
    }
    return prep;
}

// Starts from the stored cells and widens for spilled values and table headers; empty when there
// are none of these.
std::optional<RangeRef> written_extent(const model::Sheet& sheet, const SheetDataPrep& prep) {
    std::optional<RangeRef> extent = sheet.cells.extent();
    for (const auto& entry : prep.spilled_cell_values) include(extent, entry.first);
    for (const auto& entry : prep.table_header_texts) include(extent, entry.first);
    return extent;
}

void write_sheet_data(std::string& out, const model::Sheet& sheet, const SheetDataPrep& prep,
                      std::uint32_t style_count, PackageParts& package) {
    // A rough guess of 32 bytes for each position, to save reallocations; the string still grows
    // if more is needed.
    out.reserve(out.size() + 32 * (sheet.cells.len() + prep.spilled_cell_values.size() +
                                   prep.table_header_texts.size() + 1));
    out += "<sheetData>";
    SheetDataWriter writer(out, sheet, prep, style_count, package);
    for_each_position(sheet, prep, [&](const Position& p) { writer.position(p); });
    // Must follow the last position: it closes the final row and writes the settings of rows below
    // it.
    writer.finish();
    out += "</sheetData>";
}

}  // namespace calvix::xlsx
