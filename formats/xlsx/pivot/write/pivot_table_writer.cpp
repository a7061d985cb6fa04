// formats/xlsx/pivot/write/pivot_table_writer.cpp — one pivotTableDefinition per
// registered pivot table: location, pivot fields with their items, the
// axis, page and data fields, and the style.
#include "formats/xlsx/pivot/write/pivot_table_writer.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "core/unicode.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/pivot/read/pivot_functions.h"
#include "formats/xlsx/pivot_names.h"
#include "formats/xlsx/write/doc_parts_xml.h"
#include "formats/xlsx/write/range_list_text.h"
#include "model/objects/pivot_item_order.h"
#include "model/workbook.h"

namespace calvix::xlsx {

namespace {

// Turns a pivot table of the model, together with the cache fields built for it, into the XML text
// of its definition part. write_pivot_table_part looks up each pending table and hands it to
// pivot_table_part_xml, which first resolves axes, filters and value fields to cache field indices
// and then appends the elements in sequence to one string. Those indices tie the output together:
// the pivotFields entries, the axis field references and each fld attribute count positions in
// pending.fields. Item numbers likewise count positions in the list cache_field_item_texts
// returns, so reordering either list changes what the written numbers refer to.
constexpr std::string_view kPivotMainNs =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kX14Ns = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
constexpr std::string_view kTableType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.pivotTable+xml";

// Supplies its own leading space, so a call belongs between the element name and the closing
// bracket of a start tag: name "count" with value 3 appends a space and then count="3".
void push_pivot_attr(std::string& out, std::string_view name, std::uint64_t value) {
    out += ' ';
    out += name;
    out += "=\"";
    push_decimal(out, value);
    out += '"';
}

bool contains_text_of(std::span<const std::size_t> list, std::size_t j) {
    return std::find(list.begin(), list.end(), j) != list.end();
}

// Appends rowFields or colFields: the fields, with the values pseudo-field
// (-2) before the one at `position` when `with_values`.
void write_axis_fields(std::string& out, std::string_view element,
                       std::span<const std::size_t> fields, bool with_values,
                       std::size_t position) {
    // The pseudo-field counts as an entry. Fields {3, 0} with values at position 1 give a count of
    // 3 and the sequence 3, -2, 0.
    const std::size_t count = fields.size() + (with_values ? 1 : 0);
    if (count == 0) return;
    out += '<';
    out += element;
    push_pivot_attr(out, "count", count);
    out += '>';
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (with_values && i == position) out += "<field x=\"-2\"/>";
        out += "<field x=\"";
        push_decimal(out, fields[i]);
        out += "\"/>";
    }
    // A position at or past the end is never met inside the loop, so the pseudo-field goes last
    // here. This also covers an axis that holds nothing but the values.
    if (with_values && position >= fields.size()) out += "<field x=\"-2\"/>";
    out += "</";
    out += element;
    out += '>';
}

// The order in which a field's items are written: the cache's, except that
// a field without a sort lists the items of its hand-arranged order first,
// in that order, as its report shows them; readers that rebuild the report
// take the items as listed.
std::vector<std::size_t> written_item_order(const model::PivotField* field,
                                            std::span<const std::string> items) {
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The null case is a field with no row or column entry behind it, such as a page field; it
    // keeps cache order, which the item number of its pageField relies on.
    if (!field || field->sort != model::PivotSort::None || field->item_order.empty()) return order;
    const std::vector<std::string_view> labels(items.begin(), items.end());
    const std::vector<std::uint32_t> places = model::manual_item_places(labels, field->item_order);
    // What gets sorted are cache indices, not texts, so the caller can still use each one for the
    // x attribute and the hidden flags. Stability keeps items that share a place in cache order.
    std::ranges::stable_sort(order,
                             [&](std::size_t a, std::size_t b) { return places[a] < places[b]; });
    return order;
}

bool text_in(std::span<const std::string> list, std::string_view text) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& s) { return lowercase_forms_equal(s, text); });
}

}  // namespace

// A value that matches no field is dropped, so the result can be shorter than `values`, and two
// values may resolve to the same field. The pointers refer into `values`, which must outlive the
// result.
std::vector<std::pair<std::size_t, const model::PivotValue*>> resolve_pivot_data_fields(
    std::span<const model::PivotValue> values, std::span<const CacheField> fields) {
    std::vector<std::pair<std::size_t, const model::PivotValue*>> out;
    for (const model::PivotValue& value : values) {
        std::optional<std::size_t> at;
        for (std::size_t i = 0; i < fields.size() && !at; ++i)
            if (fields[i].source_col && lowercase_forms_equal(fields[i].name, value.source_col))
                at = i;
        // A separate second pass lets a source field win even when a calculated field of the same
        // name stands earlier in the list.
        for (std::size_t i = 0; i < fields.size() && !at; ++i)
            if (fields[i].formula && lowercase_forms_equal(fields[i].name, value.source_col))
                at = i;
        if (at) out.emplace_back(*at, &value);
    }
    return out;
}

std::vector<std::size_t> axis_cache_fields(std::span<const std::optional<std::size_t>> axis_map,
                                           std::size_t row_count, bool rows) {
    std::vector<std::size_t> out;
    // The split counts entries of the map, absent ones included, so `row_count` must be the
    // model's number of row fields and not the number that resolved. A map of {2, none, 0} with a
    // row count of 2 gives rows {2} and columns {0}.
    const std::size_t split = std::min(row_count, axis_map.size());
    const std::size_t from = rows ? 0 : split;
    const std::size_t to = rows ? split : axis_map.size();
    for (std::size_t i = from; i < to; ++i)
        if (axis_map[i]) out.push_back(*axis_map[i]);
    return out;
}

std::vector<bool> hidden_item_flags(std::span<const std::string> items,
                                    std::span<const std::string> selected) {
    std::vector<bool> hidden(items.size(), false);
    bool all = !items.empty();
    for (std::size_t i = 0; i < items.size(); ++i) {
        hidden[i] = !text_in(selected, items[i]);
        all = all && hidden[i];
    }
    // With items East and West, selecting "east" hides West only. Selecting "North" matches
    // neither, so both flags are cleared again and the field keeps its items visible; an empty
    // selection ends the same way.
    if (all) hidden.assign(items.size(), false);
    return hidden;
}

std::vector<std::string> cache_field_item_texts(const CacheField& field) {
    // A grouped field shows its groups as items, so item numbers index the group list rather than
    // the shared values.
    if (field.is_group()) return field.group_items;
    std::vector<std::string> out;
    out.reserve(field.shared_items.size());
    for (const Value& item : field.shared_items) out.push_back(pivot_value_text(item));
    return out;
}

std::string pivot_table_part_xml(const PendingPivotTable& pending, const model::PivotTable& pivot,
                                 PivotNumberFormatLookup number_format) {
    const std::span<const CacheField> fields = pending.fields;
    // Rows and columns hold only the entries that resolved to a cache field, so R and C can be
    // smaller than the model's field counts. The layout arithmetic below works with these resolved
    // counts.
    const std::vector<std::size_t> rows =
        axis_cache_fields(pending.axis_map, pivot.rows.size(), true);
    const std::vector<std::size_t> cols =
        axis_cache_fields(pending.axis_map, pivot.rows.size(), false);
    const std::size_t R = rows.size();
    const std::size_t C = cols.size();
    // Runs parallel to pending.axis_map, rows first and then columns: entry i of both describes
    // the same field. Keep this order, because the filter matching and the sort lookup below pair
    // them by index.
    std::vector<const model::PivotField*> axis;
    for (const model::PivotField& f : pivot.rows) axis.push_back(&f);
    for (const model::PivotField& f : pivot.columns) axis.push_back(&f);

    // Filters: on an axis field they hide items of it; otherwise they make a
    // page field of the first source field of their name.
    std::map<std::size_t, const model::PivotFilter*> filter_map;
    std::vector<std::pair<std::size_t, const model::PivotFilter*>> pages;
    for (const model::PivotFilter& filter : pivot.filters) {
        std::optional<std::size_t> on_axis;
        for (std::size_t i = 0; i < axis.size() && i < pending.axis_map.size() && !on_axis; ++i)
            if (pending.axis_map[i] &&
                lowercase_forms_equal(axis[i]->source_col, filter.source_col))
                on_axis = *pending.axis_map[i];
        if (on_axis) {
            // A later filter on the same axis field replaces an earlier one, whereas for a page
            // field the first filter stands.
            filter_map[*on_axis] = &filter;
            continue;
        }
        std::optional<std::size_t> at;
        for (std::size_t j = 0; j < fields.size() && !at; ++j)
            if (fields[j].source_col && lowercase_forms_equal(fields[j].name, filter.source_col))
                at = j;
        // A filter whose name matches no source field is left out altogether.
        if (!at) continue;
        const bool listed = std::any_of(pages.begin(), pages.end(),
                                        [&](const auto& page) { return page.first == *at; });
        if (listed) continue;
        pages.emplace_back(*at, &filter);
        // Page filters enter the map as well, so that a selection of several items can set hidden
        // flags in the pivotFields loop.
        filter_map[*at] = &filter;
    }
    std::vector<std::size_t> page_fields;
    for (const auto& page : pages) page_fields.push_back(page.first);
    const std::size_t P = pages.size();

    const auto data = resolve_pivot_data_fields(pivot.values, fields);
    const std::size_t d = data.size();
    // The values pseudo-field exists only when at least two data fields resolved; a single one
    // needs no place on an axis. At most one of these two flags is true.
    const bool values_rows = d >= 2 && pivot.values_on_rows;
    const bool values_cols = d >= 2 && !pivot.values_on_rows;

    std::string name(trim_white_space(pivot.name));
    // Trimming only decides whether the name is blank; a name that is not blank is written with
    // its outer spaces. The fallback counts from one, so pivot index 0 becomes "PivotTable1".
    name = name.empty() ? "PivotTable" + std::to_string(pending.pivot + 1) : pivot.name;

    std::string out(kXmlDeclaration);
    out += "<pivotTableDefinition xmlns=\"";
    out += kPivotMainNs;
    out += "\" name=\"" + escape_xml_attr(name) + "\"";
    push_pivot_attr(out, "cacheId", pending.cache_id);
    out +=
        " applyNumberFormats=\"0\" applyBorderFormats=\"0\" applyFontFormats=\"0\" "
        "applyPatternFormats=\"0\" applyAlignmentFormats=\"0\" applyWidthHeightFormats=\"1\" "
        "dataCaption=\"Values\" updatedVersion=\"6\" minRefreshableVersion=\"3\" "
        "useAutoFormatting=\"1\" itemPrintTitles=\"1\" createdVersion=\"6\" indent=\"0\"";
    // Compact form is the format's default, so the compact attributes appear only to switch it
    // off. The per-field attributes further down follow the same layout choice.
    switch (pivot.layout) {
        case model::PivotLayout::Compact:
            out += " outline=\"1\" outlineData=\"1\"";
            break;
        case model::PivotLayout::Outline:
            out += " compact=\"0\" compactData=\"0\" outline=\"1\" outlineData=\"1\"";
            break;
        case model::PivotLayout::Tabular:
            out += " compact=\"0\" compactData=\"0\"";
            break;
    }
    if (pivot.values_on_rows) out += " dataOnRows=\"1\"";
    if (!pivot.show_headers) out += " showHeaders=\"0\"";
    if (!pivot.enable_show_details) out += " enableDrill=\"0\"";
    if (!pivot.grand_totals_cols) out += " rowGrandTotals=\"0\"";
    if (!pivot.grand_totals_rows) out += " colGrandTotals=\"0\"";
    out += " multipleFieldFilters=\"0\">";

    // Location.
    CellRef last = pivot.anchor;
    if (pivot.last_range) {
        last.row = std::max(pivot.anchor.row, pivot.last_range->end.row);
        last.col = std::max(pivot.anchor.col, pivot.last_range->end.col);
    }
    // Zero only when several values sit side by side with no column field. The hideValuesRow
    // extension at the end of the part tests this same result.
    const std::uint64_t first_header_row = (C > 0 || !values_cols) ? 1 : 0;
    // Counted from the top of the location: each column field takes a row, as does the values
    // pseudo-field when it shares the columns. No column fields give 1, one gives 2, and two with
    // values across give 4.
    const std::uint64_t first_data_row = C > 0 ? C + 1 + (values_cols ? 1 : 0) : 1;
    const std::size_t X = R + (values_rows ? 1 : 0);
    std::uint64_t first_data_col = 0;
    // Compact layout puts all row fields in a single column, while the others give each its own.
    // Two row fields plus values on rows start the data at 1 in compact form and at 3 otherwise.
    if (pivot.layout == model::PivotLayout::Compact)
        first_data_col = (X > 0 || C > 0) ? 1 : 0;
    else
        first_data_col = X > 0 ? X : (C > 0 ? 1 : 0);
    out += "<location ref=\"" + cell_range_text(RangeRef{pivot.anchor, last}) + "\"";
    push_pivot_attr(out, "firstHeaderRow", first_header_row);
    push_pivot_attr(out, "firstDataRow", first_data_row);
    push_pivot_attr(out, "firstDataCol", first_data_col);
    if (P > 0) {
        push_pivot_attr(out, "rowPageCount", P);
        out += " colPageCount=\"1\"";
    }
    out += "/>";

    // Pivot fields.
    out += "<pivotFields";
    push_pivot_attr(out, "count", fields.size());
    out += '>';
    // One entry is written per cache field, used or not, because the other elements refer to these
    // entries by position.
    for (std::size_t j = 0; j < fields.size(); ++j) {
        const CacheField& field = fields[j];
        out += "<pivotField";
        // The three flags exclude one another, with rows first, so a field gets at most one axis
        // attribute. The dataField attribute is independent: a field can be on an axis and
        // summarized too.
        const bool is_row = contains_text_of(rows, j);
        const bool is_col = !is_row && contains_text_of(cols, j);
        const bool is_page = !is_row && !is_col && contains_text_of(page_fields, j);
        if (is_row)
            out += " axis=\"axisRow\"";
        else if (is_col)
            out += " axis=\"axisCol\"";
        else if (is_page)
            out += " axis=\"axisPage\"";
        const bool has_axis = is_row || is_col || is_page;
        if (std::any_of(data.begin(), data.end(), [&](const auto& df) { return df.first == j; }))
            out += " dataField=\"1\"";
        if (field.formula) out += " dragToRow=\"0\" dragToCol=\"0\" dragToPage=\"0\"";
        if (pivot.layout == model::PivotLayout::Outline)
            out += " compact=\"0\"";
        else if (pivot.layout == model::PivotLayout::Tabular)
            out += " compact=\"0\" outline=\"0\"";
        if (field.is_group()) out += " numFmtId=\"14\"";

        const std::vector<std::string> items = cache_field_item_texts(field);
        std::vector<bool> hidden(items.size(), false);
        const bool page_field = contains_text_of(page_fields, j);
        if (const auto found = filter_map.find(j);
            found != filter_map.end() && found->second->selected) {
            const auto& selected = *found->second->selected;
            // A page field with a single selected item hides nothing here; its pageField element
            // names that item instead. Several selected items go through hidden flags and the
            // multiple selection attribute.
            if (!(page_field && selected.size() == 1)) hidden = hidden_item_flags(items, selected);
        }
        const bool any_hidden = std::find(hidden.begin(), hidden.end(), true) != hidden.end();
        if (page_field && any_hidden) out += " multipleItemSelectionAllowed=\"1\"";
        out += " showAll=\"0\"";
        const model::PivotField* behind = nullptr;
        // An absent map entry never equals j, so unresolved axis fields are passed over. The
        // result stays null for a field that is on neither rows nor columns.
        for (std::size_t i = 0; i < pending.axis_map.size() && i < axis.size() && !behind; ++i)
            if (pending.axis_map[i] == j) behind = axis[i];
        if (behind && behind->sort == model::PivotSort::Desc)
            out += " sortType=\"descending\"";
        else if (behind && behind->sort == model::PivotSort::Asc)
            out += " sortType=\"ascending\"";
        if (!pivot.subtotals) out += " defaultSubtotal=\"0\"";
        if (!pivot.subtotals_top) out += " subtotalTop=\"0\"";
        if (!has_axis) {
            out += "/>";
            continue;
        }
        out += "><items";
        // The extra one is the default subtotal item appended after the loop; both must depend on
        // the same condition or the count will not match the items.
        push_pivot_attr(out, "count", items.size() + (pivot.subtotals ? 1 : 0));
        out += '>';
        for (const std::size_t i : written_item_order(behind, items)) {
            out += "<item";
            // Here i is the cache index, not the place in the written list, so hand-arranged items
            // still point at the right cache entries.
            push_pivot_attr(out, "x", i);
            if (hidden[i]) out += " h=\"1\"";
            if (behind && text_in(behind->collapsed_items, items[i])) out += " sd=\"0\"";
            out += "/>";
        }
        if (pivot.subtotals) out += "<item t=\"default\"/>";
        out += "</items></pivotField>";
    }
    out += "</pivotFields>";

    // Row and column fields.
    std::size_t position = R;
    if (pivot.values_position) {
        const std::size_t upto = static_cast<std::size_t>(
            std::min<std::uint64_t>(*pivot.values_position, pivot.rows.size()));
        position = 0;
        for (std::size_t i = 0; i < upto && i < pending.axis_map.size(); ++i)
            if (pending.axis_map[i]) ++position;
    }
    write_axis_fields(out, "rowFields", rows, values_rows, position);
    write_axis_fields(out, "colFields", cols, values_cols, C);

    if (P > 0) {
        out += "<pageFields";
        push_pivot_attr(out, "count", P);
        out += '>';
        for (const auto& [j, filter] : pages) {
            out += "<pageField";
            push_pivot_attr(out, "fld", j);
            if (filter->selected && filter->selected->size() == 1) {
                const std::vector<std::string> items = cache_field_item_texts(fields[j]);
                // Page field items are written in cache order, so this index is also the item's
                // place in its pivotField. A selected text that matches no item leaves the
                // attribute out.
                for (std::size_t i = 0; i < items.size(); ++i) {
                    if (lowercase_forms_equal(items[i], filter->selected->front())) {
                        push_pivot_attr(out, "item", i);
                        break;
                    }
                }
            }
            out += " hier=\"-1\"/>";
        }
        out += "</pageFields>";
    }

    if (d > 0) {
        out += "<dataFields";
        push_pivot_attr(out, "count", d);
        out += '>';
        std::unordered_set<std::string> taken;
        // The running total and rank settings work along this field: the first row field, else the
        // first column field, else index 0.
        const std::size_t base_field = R > 0 ? rows.front() : C > 0 ? cols.front() : 0;
        for (const auto& [j, value] : data) {
            std::string base =
                trim_white_space(value->name).empty()
                    ? std::string(pivot_function_label(value->func)) + " of " + fields[j].name
                    : value->name;
            std::string unique = base;
            // Names are compared by their lowercase form and each search restarts at 2. Values
            // named "Total", "Total2" and "total" come out as "Total", "Total2" and "total3".
            for (std::uint64_t counter = 2; taken.contains(lowercase_full(unique)); ++counter)
                unique = base + std::to_string(counter);
            taken.insert(lowercase_full(unique));
            out += "<dataField name=\"" + escape_xml_attr(unique) + "\"";
            push_pivot_attr(out, "fld", j);
            // Sum is what a missing subtotal attribute means, so it is not written.
            if (value->func != model::PivotFunc::Sum) {
                out += " subtotal=\"";
                out += pivot_subtotal_name(value->func);
                out += '"';
            }
            switch (value->show_as) {
                case model::ShowAs::Normal:
                    out += " baseField=\"0\" baseItem=\"0\"";
                    break;
                case model::ShowAs::PercentOfGrandTotal:
                    out += " showDataAs=\"percentOfTotal\" baseField=\"0\" baseItem=\"0\"";
                    break;
                case model::ShowAs::PercentOfColumnTotal:
                    out += " showDataAs=\"percentOfCol\" baseField=\"0\" baseItem=\"0\"";
                    break;
                case model::ShowAs::PercentOfRowTotal:
                    out += " showDataAs=\"percentOfRow\" baseField=\"0\" baseItem=\"0\"";
                    break;
                case model::ShowAs::RunningTotal:
                    out += " showDataAs=\"runTotal\"";
                    push_pivot_attr(out, "baseField", base_field);
                    out += " baseItem=\"0\"";
                    break;
                // Rank sets no showDataAs here; the extension element below carries it, which is
                // why that branch opens the element instead of closing it at once.
                case model::ShowAs::Rank:
                    push_pivot_attr(out, "baseField", base_field);
                    out += " baseItem=\"0\"";
                    break;
            }
            // This has to come before the start tag is closed below. A format code the lookup does
            // not list leaves the attribute out.
            if (value->number_format)
                if (const auto id = number_format(*value->number_format))
                    push_pivot_attr(out, "numFmtId", *id);
            if (value->show_as == model::ShowAs::Rank) {
                out += "><extLst><ext uri=\"{E15A36E0-9728-4e99-A89B-3F7291B0FE68}\" xmlns:x14=\"";
                out += kX14Ns;
                out +=
                    "\"><x14:dataField pivotShowAs=\"rankDescending\"/></ext></extLst>"
                    "</dataField>";
            } else {
                out += "/>";
            }
        }
        out += "</dataFields>";
    }

    out += "<pivotTableStyleInfo";
    if (!pivot.style.empty()) out += " name=\"" + escape_xml_attr(pivot.style) + "\"";
    out +=
        " showRowHeaders=\"1\" showColHeaders=\"1\" showRowStripes=\"0\" showColStripes=\"0\" "
        "showLastColumn=\"1\"/>";
    if (first_header_row == 0) {
        out += "<extLst><ext uri=\"{962EF5D1-5CA2-4c93-8EF4-DBF5C05439D2}\" xmlns:x14=\"";
        out += kX14Ns;
        out += "\"><x14:pivotTableDefinition hideValuesRow=\"1\"/></ext></extLst>";
    }
    out += "</pivotTableDefinition>";
    return out;
}

void write_pivot_table_part(std::span<const PendingPivotTable> pending,
                            const model::Workbook& workbook, PackageParts& package,
                            PivotNumberFormatLookup number_format) {
    for (const PendingPivotTable& table : pending) {
        // The sheet index is checked before it is used to reach the sheet, and the pivot index
        // before the pivot is read; an entry failing either check adds no part.
        if (table.sheet >= workbook.sheets.size()) continue;
        const model::Sheet& sheet = workbook.sheet(table.sheet);
        if (table.pivot >= sheet.pivots->size()) continue;
        package.add(table.part_name,
                    pivot_table_part_xml(table, (*sheet.pivots)[table.pivot], number_format),
                    kTableType);
    }
}

}  // namespace calvix::xlsx
