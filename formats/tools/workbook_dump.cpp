// formats/tools/workbook_dump.cpp — the line format of xlsx_dump.
#include "formats/tools/workbook_dump.h"

#include <cstdio>
#include <string>

#include "core/cell_ref.h"
#include "formats/shared/xml/xml_text.h"
#include "model/defined_name.h"
#include "model/objects/chart.h"
#include "model/objects/comment.h"
#include "model/objects/picture.h"
#include "model/objects/pivot_table.h"
#include "model/objects/shape.h"

namespace calvix::xlsx {

namespace {

// Turns a workbook that was read into tab-separated text records and passes each to a callback.
// dump_workbook walks the sheets in order, writing cells first, then styles, row and column sizes,
// annotations, drawn objects, pivots and merges; defined names and import notes follow after the
// last sheet. The helpers append to one shared string, which each record clears or overwrites
// before filling it. The view given to the callback therefore holds its text only until the next
// record starts, and a callback that keeps a line must copy it.
std::string_view kind_of(const Value& v) {
    if (v.is_empty()) return "empty";
    if (v.is_text()) return "text";
    if (v.is_number()) return "number";
    if (v.is_bool()) return "bool";
    if (v.is_error()) return "error";
    return "array";
}

// Numbers bypass the display text so that the dump shows the stored value and not a rendering of
// it.
std::string value_text(const Value& v) {
    return v.is_number() ? format_xml_number(v.as_number()) : v.display_text();
}

// Appends `text` with tabs and line ends as spaces: they would break the
// line format.
void put_field(std::string& out, std::string_view text) {
    // Only the part added here is cleaned, since the tabs already in `out` are the separators
    // between fields. With "x<TAB>" in `out`, adding "a<TAB>b" gives "x<TAB>a b".
    const std::size_t start = out.size();
    out += text;
    for (std::size_t i = start; i < out.size(); ++i)
        if (out[i] == '\t' || out[i] == '\n' || out[i] == '\r') out[i] = ' ';
}

std::string color_text(const model::Color& c) {
    char text[32];
    switch (c.kind()) {
        case model::Color::Kind::Rgb:
            // The mask drops whatever lies above the low 24 bits, and the padding keeps six
            // digits: 0xFF00004E becomes #00004E.
            std::snprintf(text, sizeof text, "#%06X",
                          static_cast<unsigned>(c.rgb_value() & 0xFFFFFF));
            return text;
        case model::Color::Kind::Theme:
            // The forced sign keeps the tint apart from the index: index 4 with tint 0 gives
            // theme4+0, with tint -25 theme4-25. The braces make both arguments exactly the types
            // the format expects and refuse a narrowing conversion.
            std::snprintf(text, sizeof text, "theme%u%+d", unsigned{c.theme_index()},
                          int{c.tint()});
            return text;
        default:
            return "auto";
    }
}

std::string line_text(const model::BorderLine& l) {
    // A side without a line gives a dash and its colour is ignored, so a leftover colour makes no
    // difference in the dump.
    if (l.style == model::BorderStyle::None) return "-";
    return std::string(model::enum_text(l.style)) + " " + color_text(l.color);
}

// The look of a style as one field list: font, fill, borders, alignment and
// number format.
std::string style_text(const model::Style& s) {
    const model::Font& f = s.font;
    std::string out = "font " + f.name + " " + format_xml_number(f.size);
    // The switches appear only when set, so a plain font is just its name, size and colour.
    if (f.bold) out += " bold";
    if (f.italic) out += " italic";
    if (f.strike) out += " strike";
    if (f.underline != model::Underline::None)
        out += " " + std::string(model::enum_text(f.underline));
    if (f.vert != model::VertAlign::Baseline) out += " " + std::string(model::enum_text(f.vert));
    out += " " + color_text(f.color);
    out += "\tfill " + std::string(model::enum_text(s.fill.pattern));
    // The colour is left out when there is no pattern, as it would have no visible effect. Of the
    // fill's colours, the foreground is the one printed.
    if (s.fill.pattern != model::PatternType::None) out += " " + color_text(s.fill.fg);
    const model::Borders& b = s.borders;
    // All six slots are written in a fixed order, so a side is known by its position; a style with
    // no borders reads -|-|-|-|-|-.
    out += "\tborders " + line_text(b.left) + "|" + line_text(b.right) + "|" + line_text(b.top) +
           "|" + line_text(b.bottom) + "|" + line_text(b.diag_down) + "|" + line_text(b.diag_up);
    const model::Alignment& a = s.align;
    out += "\talign " + std::string(model::enum_text(a.h)) + " " +
           std::string(model::enum_text(a.v)) + " indent " + std::to_string(a.indent) +
           " rotation " + std::to_string(a.rotation);
    if (a.wrap) out += " wrap";
    if (a.shrink) out += " shrink";
    out += "\tformat ";
    out += s.num_fmt.view();
    return out;
}

void line_records(std::string& out, const model::Sheet& sheet, bool rows,
                  FunctionRef<void(std::string_view)> line) {
    const model::LineMap& lines = rows ? *sheet.rows : *sheet.cols;
    for (const auto& [index, info] : lines) {
        // An entry with neither a size nor the hidden mark says nothing this dump reports. The
        // test is whether a size is present, so a size of 0 still gets its line.
        if (!info.size && !info.hidden) continue;
        out = rows ? "row\t" : "col\t";
        put_field(out, sheet.name);
        // Indexes count from zero: row index 4 is written as 5, while columns take letters.
        out += "!" + (rows ? std::to_string(index + 1) : column_letters(index));
        // A hidden row or column may have no size of its own; the word "default" keeps the field
        // filled.
        out += "\t" + (info.size ? format_xml_number(*info.size) : std::string("default"));
        out += info.hidden ? "\thidden\n" : "\tshown\n";
        line(out);
    }
}

// A pivot table's definition after its anchor: name, source, last range,
// layout and style, the flags, then one field per row, column, value,
// filter and calculated field.
void pivot_text(std::string& out, const model::PivotTable& p) {
    // Puts the tab before the text, so fields can follow one another and the last one leaves no
    // tab at the line's end.
    const auto field = [&](std::string_view text) {
        out += '\t';
        put_field(out, text);
    };
    const auto joined = [](const std::vector<std::string>& texts) {
        std::string t;
        for (const std::string& x : texts) t += (t.empty() ? "" : ";") + x;
        return t;
    };
    const auto flag = [](bool on) { return on ? "1" : "0"; };
    // The name goes in without `field` because the caller has already ended the anchor with a tab.
    put_field(out, p.name);
    field(p.source);
    field(p.last_range ? p.last_range->to_a1() : "-");
    field(model::enum_text(p.layout));
    field(p.style);
    // Seven digits in a fixed order, then the values position after a space when one is set, such
    // as "1111100 2". The leading std::string is needed since `flag` returns a char pointer, and
    // two pointers cannot be added.
    field(std::string(flag(p.grand_totals_rows)) + flag(p.grand_totals_cols) + flag(p.subtotals) +
          flag(p.subtotals_top) + flag(p.show_headers) + flag(p.enable_show_details) +
          flag(p.values_on_rows) +
          (p.values_position ? " " + std::to_string(*p.values_position) : ""));
    // Row and column fields share one loop, rows first; comparing the list's address with p.rows
    // chooses the label.
    for (const auto* axis : {&p.rows, &p.columns}) {
        for (const model::PivotField& f : *axis) {
            // The item order is added only when there is one, with ",in " before it to set it
            // apart from the collapsed items.
            field(std::string(axis == &p.rows ? "row " : "column ") + f.source_col + "," +
                  std::string(model::enum_text(f.sort)) + "," +
                  std::string(model::enum_text(f.date_group)) + "," + joined(f.collapsed_items) +
                  (f.item_order.empty() ? "" : ",in " + joined(f.item_order)));
        }
    }
    for (const model::PivotValue& v : p.values) {
        field("value " + v.source_col + "," + std::string(model::enum_text(v.func)) + "," + v.name +
              "," + std::string(model::enum_text(v.show_as)) + "," + v.number_format.value_or("-"));
    }
    // No selection at all gives "*", while a selection that is present but empty leaves nothing
    // after the comma, so the two cases stay distinct.
    for (const model::PivotFilter& f : p.filters)
        field("filter " + f.source_col + "," + (f.selected ? joined(*f.selected) : "*"));
    for (const model::PivotCalcField& c : p.calculated_fields)
        field("calculated " + c.name + "," + c.formula);
}

}  // namespace

void dump_workbook(const XlsxReadResult& read, FunctionRef<void(std::string_view)> line) {
    const model::Workbook& wb = read.workbook;
    std::string out;
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
        const model::Sheet& sheet = wb.sheet(i);
        // A sheet without cells has no extent and writes no cell lines; its other records still
        // follow.
        if (const auto extent = sheet.cells().extent()) {
            sheet.cells().for_each_run(*extent, [&](const model::CellRun& run) {
                for (std::uint32_t k = 0; k < run.size(); ++k) {
                    const model::CellView cell = run.cell(k);
                    out.clear();
                    put_field(out, sheet.name);
                    out += "!" + column_letters(run.col(k)) + std::to_string(run.row(k) + 1) + "\t";
                    out += kind_of(cell.value);
                    out += '\t';
                    put_field(out, value_text(cell.value));
                    out += '\t';
                    // The tab before this field is written even when the cell has no formula, so a
                    // cell line keeps its four fields.
                    if (cell.formula) put_field(out, cell.formula->text());
                    out += '\n';
                    line(out);
                }
            });
        }
        // One line per styled cell with its look, and one per sized or
        // hidden row and column.
        if (const auto extent = sheet.cells().extent()) {
            // A second walk over the same cells, so that the style lines of a sheet come after all
            // of its cell lines.
            sheet.cells().for_each_run(*extent, [&](const model::CellRun& run) {
                for (std::uint32_t k = 0; k < run.size(); ++k) {
                    // Cells with style id 0 get no style line, which keeps unstyled sheets short.
                    if (run.cell(k).style == 0) continue;
                    out = "style\t";
                    put_field(out, sheet.name);
                    out += "!" + column_letters(run.col(k)) + std::to_string(run.row(k) + 1) + "\t";
                    // Writes out the look and not the style id, so the line does not change when
                    // the same styles are numbered differently.
                    out += style_text(wb.styles->get(run.cell(k).style));
                    out += '\n';
                    line(out);
                }
            });
        }
        line_records(out, sheet, true, line);
        line_records(out, sheet, false, line);
        // The annotations and drawn objects, one line each.
        const auto place = [&](std::string_view kind, const CellRef& at) {
            out = kind;
            out += '\t';
            put_field(out, sheet.name);
            out += "!" + at.to_a1() + "\t";
        };
        for (const auto& [at, comment] : *sheet.comments) {
            place("comment", at);
            put_field(out, comment.text.view());
            out += '\n';
            line(out);
        }
        for (const model::Image& picture : *sheet.images) {
            place("picture", picture.anchor.cell);
            // The picture's bytes are not dumped, only their count, so two pictures of the same
            // type and length read alike here.
            out += picture.mime + "\t" + std::to_string(picture.data.size()) + "\n";
            line(out);
        }
        for (const model::Shape& shape : *sheet.shapes) {
            place("shape", shape.anchor.cell);
            out += model::enum_text(shape.kind);
            out += '\t';
            put_field(out, shape.text.view());
            out += '\n';
            line(out);
        }
        for (const model::Chart& chart : *sheet.charts) {
            place("chart", chart.anchor.cell);
            out += model::enum_text(chart.kind);
            // Each series adds one field with its values; a chart without series ends after its
            // kind.
            for (const model::Series& series : chart.series) {
                out += '\t';
                put_field(out, series.values);
            }
            out += '\n';
            line(out);
        }
        for (const model::PivotTable& pivot : *sheet.pivots) {
            place("pivot", pivot.anchor);
            pivot_text(out, pivot);
            out += '\n';
            line(out);
        }
        // Both corners are written out in full, counting rows from 1: rows 0 to 1 over the first
        // column give A1:A2.
        for (const RangeRef& m : *sheet.merges) {
            out = "merge\t";
            put_field(out, sheet.name);
            out += "!" + column_letters(m.start.col) + std::to_string(m.start.row + 1) + ":" +
                   column_letters(m.end.col) + std::to_string(m.end.row + 1) + "\n";
            line(out);
        }
    }
    for (const model::DefinedName& n : *wb.names) {
        out = "name\t";
        put_field(out, n.name);
        out += '\t';
        put_field(out, n.formula);
        out += '\n';
        line(out);
    }
    // The notes come from the read result and not from the workbook, and carry no sheet name.
    for (const std::string& note : read.notes) {
        out = "note\t";
        put_field(out, note);
        out += '\n';
        line(out);
    }
}

}  // namespace calvix::xlsx
