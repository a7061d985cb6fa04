// formats/xlsx/write/table_part_xml.cpp — table column names, table names and the
// table part.
#include "formats/xlsx/write/table_part_xml.h"

#include <algorithm>
#include <array>

#include "core/cell_ref.h"
#include "core/name_compare.h"
#include "core/unicode.h"
#include "formats/shared/xml/x_escapes.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/totals_function_names.h"
#include "formats/xlsx/write/auto_filter_xml.h"
#include "formats/xlsx/write/file_formula.h"
#include "formats/xlsx/write/range_list_text.h"
#include "formats/xlsx/write/xml_pieces.h"

namespace calvix::xlsx {

namespace {

// The case folding for column names, passed to UniqueNames as a function. Table names use
// ascii_lowercase instead.
std::string unicode_lowercase(std::string_view text) {
    return lowercase_full(text);
}

// The range's rows without its totals row, all its columns.
RangeRef filter_range(const model::Table& table) {
    RangeRef range = table.range;
    // Rows 0 to 9 with a totals row give 0 to 8. The row comparison keeps a one-row range from
    // ending before it starts.
    if (table.totals_row && range.end.row > range.start.row) --range.end.row;
    return range;
}

// The criteria are later copied unchanged. Requiring the same start column means that a position
// counted from the left edge of the sheet filter is the same position in the table.
bool takes_sheet_filter(const model::Table& table, const model::AutoFilter& filter) {
    return table.header_row && table.filter_button && table.filter.empty() &&
           table.range.contains(filter.range) && table.range.start.col == filter.range.start.col;
}

void push_formula_element(std::string& out, std::string_view element, std::string_view formula,
                          const FormulaNames& names) {
    // The conversion to file form has to see the real formula text, so XML escaping comes second;
    // the other way round it would meet "&lt;" in place of "<".
    push_text_element(out, element, escape_xml_text(formula_for_file(formula, names)));
}

// Writes one column from its zero-based index; the id in the file is index + 1. The name comes
// from table_column_names, not from the column record, so it is already filled in and unique.
void write_table_column(std::string& out, const model::Table& table, std::size_t index,
                        const std::string& name, const FormulaNames& names) {
    // Null when the range is wider than the table's column list. Such a column gets only an id and
    // its generated name.
    const model::TableColumn* column =
        index < table.columns.size() ? &table.columns[index] : nullptr;
    out += "<tableColumn";
    push_attr(out, "id", std::to_string(index + 1));
    if (column && column->unique_name) push_escaped_attr(out, "uniqueName", *column->unique_name);
    push_escaped_attr(out, "name", encode_x_escapes(name));
    if (table.totals_row && column) {
        // A label is written only when there is no totals function. With the Custom function the
        // same totals_label field holds the formula text, written below as totalsRowFormula.
        if (column->totals != model::TotalsFunction::None) {
            push_attr(out, "totalsRowFunction", totals_function_name(column->totals));
        } else if (column->totals_label) {
            push_escaped_attr(out, "totalsRowLabel", *column->totals_label);
        }
    }
    // Children are collected apart so that a column without any can be closed as an empty element.
    // Their order, calculated formula, totals formula, then XML mapping, is the schema's.
    std::string children;
    if (column) {
        if (column->formula && !column->formula->empty()) {
            push_formula_element(children, "calculatedColumnFormula", *column->formula, names);
        }
        if (table.totals_row && column->totals == model::TotalsFunction::Custom &&
            column->totals_label) {
            push_formula_element(children, "totalsRowFormula", *column->totals_label, names);
        }
        if (column->xml) {
            const model::XmlColumnPr& xml = *column->xml;
            children += "<xmlColumnPr";
            push_attr(children, "mapId", std::to_string(xml.map_id));
            push_escaped_attr(children, "xpath", xml.xpath);
            if (xml.denormalized) push_attr(children, "denormalized", "1");
            push_escaped_attr(children, "xmlDataType", xml.data_type);
            children += "/>";
        }
    }
    if (children.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    out += children;
    out += "</tableColumn>";
}

}  // namespace

// Works on copies, so handing the sheet filter to a table does not change the model. Column names
// are computed here once and travel with the table to write_table_parts.
std::vector<WritableTable> writable_tables(const model::Sheet& sheet) {
    const auto& filter = *sheet.autofilter;
    const bool transfer = filter && !filter->criteria.empty();
    std::vector<WritableTable> out;
    for (const model::Table& table : *sheet.tables) {
        // Counted in 64 bits so that a full 32-bit row span cannot overflow. A range of row 4
        // alone counts 1: it is dropped if that row is the totals row (1 <= 1) and kept otherwise.
        const std::uint64_t rows = std::uint64_t{table.range.end.row} - table.range.start.row + 1;
        if (table.range.end.row < table.range.start.row || rows <= (table.totals_row ? 1u : 0u)) {
            continue;
        }
        WritableTable written{table, {}};
        if (transfer && takes_sheet_filter(table, *filter)) written.table.filter = filter->criteria;
        written.column_names = table_column_names(written.table);
        out.push_back(std::move(written));
    }
    return out;
}

std::vector<std::string> table_column_names(const model::Table& table) {
    std::vector<std::string> names;
    // Returning early for a reversed range also keeps the unsigned subtraction below from wrapping
    // to a huge count.
    if (table.range.end.col < table.range.start.col) return names;
    const std::size_t count = std::size_t{table.range.end.col} - table.range.start.col + 1;
    names.reserve(count);
    UniqueNames taken(unicode_lowercase);
    for (std::size_t i = 0; i < count; ++i) {
        std::string candidate;
        // Trimming only decides whether the name is blank; a name that is not blank keeps its
        // outer spaces.
        if (i < table.columns.size() && !trim_white_space(table.columns[i].name).empty()) {
            candidate = table.columns[i].name;
        } else {
            candidate = "Column" + std::to_string(i + 1);
        }
        // Generated names are claimed as well, since "Column2" may collide with a column really
        // called that. Claims run left to right, so the earlier column keeps its name as it is.
        names.push_back(taken.claim(std::move(candidate)));
    }
    return names;
}

TableNameSet::TableNameSet() : names(ascii_lowercase) {}

// Replaces one code point at a time, then checks the result as a whole, then claims it. "Q1 Sales"
// becomes "Q1_Sales".
std::string unique_table_name(std::string_view name, TableNameSet& used, std::uint32_t table_id) {
    std::string sanitized;
    std::size_t pos = 0;
    while (pos < name.size()) {
        const std::size_t start = pos;
        const char32_t c = next_code_point(name, pos);
        // A backslash is kept only as the very first character; later ones become "_".
        const bool keep = is_alphanumeric(c) || c == '.' || c == '_' || (c == '\\' && start == 0);
        if (keep) {
            sanitized.append(name.substr(start, pos - start));
        } else {
            sanitized += '_';
        }
    }
    // Stays false for an empty name, one starting with a digit or dot, and one that reads as a
    // cell address. With id 7, both "2024" and "AB12" become "Table7".
    bool usable = false;
    if (!sanitized.empty()) {
        std::size_t first_end = 0;
        const char32_t first = next_code_point(sanitized, first_end);
        usable = (is_ascii_letter(first) || (first >= 0x80 && is_alphabetic(first)) ||
                  first == '_' || first == '\\') &&
                 !parse_cell_ref(sanitized);
    }
    if (!usable) sanitized = "Table" + std::to_string(table_id);
    return used.names.claim(std::move(sanitized));
}

std::string write_table_part(const model::Table& table,
                             const std::vector<std::string>& column_names,
                             std::string_view unique_name, std::uint32_t table_id, DxfList& dxfs,
                             const FormulaNames& names) {
    std::string out;
    const std::string name = escape_xml_attr(unique_name);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    out += R"(<table xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" id=")";
    push_decimal(out, table_id);
    out += "\" name=\"" + name + "\" displayName=\"" + name + "\" ref=\"";
    append_cell_range_text(out, table.range);
    out += '"';
    if (!table.header_row) out += R"( headerRowCount="0")";
    // One of the two attributes is always written: a count of 1 with a totals row, otherwise a
    // note that none is shown.
    out += table.totals_row ? R"( totalsRowCount="1")" : R"( totalsRowShown="0")";
    if (table.table_type) push_escaped_attr(out, "tableType", *table.table_type);
    if (table.connection_id) push_attr(out, "connectionId", std::to_string(*table.connection_id));
    out += '>';
    // Written even when the filter has no criteria, because the element itself is what gives the
    // header its buttons. The range leaves out the totals row so that it is not filtered as data.
    if (table.header_row && table.filter_button) {
        write_auto_filter(out, filter_range(table), table.filter, dxfs);
    }
    out += "<tableColumns count=\"";
    push_decimal(out, column_names.size());
    out += "\">";
    // The loop follows the names, one per column of the range, and not table.columns, so the
    // columns written match the width of ref.
    for (std::size_t i = 0; i < column_names.size(); ++i) {
        write_table_column(out, table, i, column_names[i], names);
    }
    out += "</tableColumns><tableStyleInfo";
    push_escaped_attr(out, "name", table.style.empty() ? "TableStyleMedium2" : table.style);
    push_attr(out, "showFirstColumn", table.first_col ? "1" : "0");
    push_attr(out, "showLastColumn", table.last_col ? "1" : "0");
    push_attr(out, "showRowStripes", table.banded_rows ? "1" : "0");
    push_attr(out, "showColumnStripes", table.banded_cols ? "1" : "0");
    out += "/></table>";
    return out;
}

void write_table_parts(std::string& out, const std::vector<WritableTable>& tables,
                       PackageParts& package, RelationshipList& rels, const FormulaNames& names) {
    if (tables.empty()) return;
    // One set for the whole call, which covers one sheet; a set made inside the loop would let two
    // tables share a name.
    TableNameSet used;
    std::string refs;
    for (const WritableTable& written : tables) {
        // Both counters belong to the package and keep rising from sheet to sheet, so file names
        // and ids do not repeat. The id must be taken before the name, which may fall back to it.
        const std::uint32_t part = ++package.table_part_counter;
        const std::uint32_t id = ++package.table_id_counter;
        const std::string name = unique_table_name(written.table.name, used, id);
        const std::string file = "table" + std::to_string(part) + ".xml";
        package.add(
            "xl/tables/" + file,
            write_table_part(written.table, written.column_names, name, id, package.dxfs, names),
            "application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml");
        // The relationship target is relative to the worksheet's folder, hence "../tables/", while
        // the part itself is added under its full path.
        refs += "<tablePart r:id=\"";
        refs += add_relationship(rels, "table", "../tables/" + file);
        refs += "\"/>";
    }
    out += "<tableParts count=\"";
    push_decimal(out, tables.size());
    out += "\">";
    out += refs;
    out += "</tableParts>";
}

}  // namespace calvix::xlsx
