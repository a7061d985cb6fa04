// formats/xlsx/table_part_reader.cpp — table parts and their columns.
#include "formats/xlsx/table_part_reader.h"

#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "core/cell_ref.h"
#include "core/unicode.h"
#include "formats/shared/xml/x_escapes.h"
#include "formats/xlsx/auto_filter_reader.h"
#include "formats/xlsx/formula_file_text.h"
#include "formats/xlsx/import_ops.h"
#include "formats/xlsx/totals_function_names.h"

namespace calvix::xlsx {

namespace {

using model::TotalsFunction;

// A column without the attribute has no totals function, so the name lookup runs only on text that
// is really there.
TotalsFunction totals_function(std::optional<std::string_view> name) {
    return name ? totals_function_from_name(*name) : TotalsFunction::None;
}

// The trimmed text of the first child of that name as a formula of the
// program; none without the child.
std::optional<std::string> child_formula(const XmlElement& parent, std::string_view name) {
    const XmlElement* child = parent.child(name);
    if (!child) return std::nullopt;
    // A child that is present but empty still gives a value, made from empty text; only an absent
    // child gives none.
    return formula_from_file(trim_white_space(child->text));
}

// Both mapId and xpath are required, and a mapping with just one of them is dropped whole. The
// data type defaults to "string" and denormalized to false.
std::optional<model::XmlColumnPr> read_xml_column(const XmlElement& column) {
    const XmlElement* pr = column.child("xmlColumnPr");
    if (!pr) return std::nullopt;
    const auto map_id = pr->attr_u32("mapId");
    const auto xpath = pr->attr("xpath");
    if (!map_id || !xpath) return std::nullopt;
    model::XmlColumnPr out;
    out.map_id = *map_id;
    out.xpath = std::string(*xpath);
    out.data_type = std::string(pr->attr("xmlDataType").value_or("string"));
    out.denormalized = pr->attr_bool("denormalized").value_or(false);
    return out;
}

}  // namespace

model::TableColumn read_table_column(const XmlElement& column) {
    model::TableColumn out;
    // The function is read first because it decides what totals_label holds. For Custom that is
    // the formula from totalsRowFormula, and any totalsRowLabel is ignored; for the others it is
    // the label as written.
    out.totals = totals_function(column.attr("totalsRowFunction"));
    if (out.totals == TotalsFunction::Custom) {
        out.totals_label = child_formula(column, "totalsRowFormula");
    } else if (const auto label = column.attr("totalsRowLabel")) {
        out.totals_label = std::string(*label);
    }
    // Column names may carry escapes such as _x000A_ for a line feed, which are turned back into
    // characters here.
    out.name = decode_x_escapes(column.attr("name").value_or(""));
    out.formula = child_formula(column, "calculatedColumnFormula");
    if (const auto unique = column.attr("uniqueName")) out.unique_name = std::string(*unique);
    out.xml = read_xml_column(column);
    return out;
}

std::optional<model::Table> read_table_part(XlsxReadContext& ctx, const XmlElement& table) {
    const auto ref = table.attr("ref");
    const auto range = ref ? parse_range_ref(*ref) : std::nullopt;
    // The range is the one thing a table cannot do without. Each other piece has a fallback, so
    // this is the only way to get none.
    if (!range) return std::nullopt;
    model::Table out;
    out.range = *range;
    out.name =
        std::string(table.attr("displayName").value_or(table.attr("name").value_or("Table")));
    // A missing headerRowCount means there is a header: an empty optional is unequal to 0, so only
    // an explicit 0 gives false. The totals row is the reverse and is off unless a nonzero count
    // is given.
    out.header_row = table.attr_u32("headerRowCount") != 0u;
    out.totals_row = table.attr_u32("totalsRowCount").value_or(0) != 0;
    if (const XmlElement* columns = table.child("tableColumns")) {
        for (const XmlElement& column : columns->children) {
            if (column.name == "tableColumn") out.columns.push_back(read_table_column(column));
        }
    }
    if (const XmlElement* style = table.child("tableStyleInfo")) {
        out.style = std::string(style->attr("name").value_or(""));
        out.banded_rows = style->attr_bool("showRowStripes").value_or(false);
        out.banded_cols = style->attr_bool("showColumnStripes").value_or(false);
        out.first_col = style->attr_bool("showFirstColumn").value_or(false);
        out.last_col = style->attr_bool("showLastColumn").value_or(false);
    }
    const bool xml_table = table.attr("tableType") == "xml";
    if (xml_table) out.table_type = "xml";
    out.id = table.attr_u32("id").value_or(0);
    if (const XmlElement* filter = table.child("autoFilter")) {
        out.filter_button = true;
        // The button flag was set by the element's mere presence, so it stays on even when no
        // filter can be read from it.
        if (auto read = read_auto_filter(ctx, *filter)) out.filter = std::move(read->criteria);
    }
    if (xml_table) out.connection_id = table.attr_u32("connectionId");
    return out;
}

calvix::Expected<void, XlsxError> read_table_parts(XlsxReadContext& ctx, const XmlElement& element,
                                                   std::span<const PartRelationship> rels,
                                                   model::Sheet& sheet) {
    // A tablePart without an id, without a matching relationship, without a readable part or
    // without a valid range is passed over and the loop goes on. An error ends the reading at
    // once, and the tables appended before it stay in the sheet.
    for (const XmlElement& part : element.children) {
        if (part.name != "tablePart") continue;
        const auto id = part.attr("id");
        if (!id) continue;
        const PartRelationship* rel = find_relationship_by_id(rels, *id);
        if (!rel) continue;
        auto root = read_optional_xml_part(ctx, rel->target);
        if (!root) return std::unexpected(std::move(root.error()));
        // The outer result held no error, but the optional inside is empty: there is no tree to
        // read, which is not a failure.
        if (!*root) continue;
        auto table = read_table_part(ctx, **root);
        if (!table) continue;
        // The part's own id is replaced by the context's counter, which advances only for tables
        // that are really added.
        table->id = ctx.next_object_id;
        // The counter stops at its largest value instead of wrapping round to 0.
        if (ctx.next_object_id != std::numeric_limits<std::uint32_t>::max()) ++ctx.next_object_id;
        sheet.tables.write().push_back(std::move(*table));
    }
    return {};
}

}  // namespace calvix::xlsx
