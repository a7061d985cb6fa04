// formats/xlsx/pivot/read/pivot_table_reader.cpp — reading the pivot table
// definitions of a sheet.
#include "formats/xlsx/pivot/read/pivot_table_reader.h"

#include <algorithm>

#include "core/unicode.h"
#include "formats/shared/builtin_number_format.h"
#include "formats/shared/relationships.h"
#include "formats/xlsx/import_ops.h"
#include "formats/xlsx/pivot/read/pivot_area_formats.h"
#include "formats/xlsx/pivot/read/pivot_functions.h"
#include "formats/xlsx/pivot_names.h"

namespace calvix::xlsx {

namespace {

// Builds the pivot tables of one sheet from the definition parts its relationships lead to.
// read_pivot_parts finds each table's cache, parses it at most once through the shared
// PivotCacheIndex, and hands root and cache to read_pivot_table_definition. That function takes
// location, layout, page filters, axis fields, values and calculated fields in turn, resolving
// axis and page indexes with resolve_pivot_source_field and item indexes against item_texts().
// Many features the model does not hold become a note and a plain default, whereas read errors
// other than an oversized cache end the sheet's read.
bool hidden(const XmlElement& item) {
    return item.attr_bool("h").value_or(false);
}

// The item text at the item's x, when x indexes one.
const std::string* item_at(const XmlElement& item, std::span<const std::string> texts) {
    // A missing x and one past the end both give null. The pointer leads into the caller's texts
    // and lasts no longer than they do.
    const auto x = item.attr_u32("x");
    return x && *x < texts.size() ? &texts[*x] : nullptr;
}

// For attributes that count as true when absent. Those that default to false, such as the root's
// outline and dataOnRows, are compared with true directly instead.
bool layout_flag(const XmlElement& element, std::string_view name) {
    return element.attr_bool(name).value_or(true);
}

// Compact is tested first and wins over outline. A field with neither attribute is Compact,
// compact="0" alone gives Outline, and both set to "0" give Tabular. This one field also settles
// the subtotal options of the whole table.
void set_layout_from_field(model::PivotTable& table, const XmlElement& field) {
    if (layout_flag(field, "compact"))
        table.layout = model::PivotLayout::Compact;
    else if (layout_flag(field, "outline"))
        table.layout = model::PivotLayout::Outline;
    else
        table.layout = model::PivotLayout::Tabular;
    table.subtotals = layout_flag(field, "defaultSubtotal");
    table.subtotals_top = layout_flag(field, "subtotalTop");
}

// Has three outcomes: nullopt when no extension names a mode, so the caller goes on to showDataAs;
// Rank for "rankDescending"; or Normal with `unsupported` filled in for the caller to report. The
// first extension that yields a value ends the search.
std::optional<model::ShowAs> show_as_from_ext(const XmlElement& data_field,
                                              std::optional<std::string>& unsupported) {
    const XmlElement* ext_list = data_field.child("extLst");
    if (!ext_list) return std::nullopt;
    for (const XmlElement& ext : ext_list->children) {
        if (auto value = pivot_show_as(ext)) {
            if (*value == "rankDescending") return model::ShowAs::Rank;
            unsupported = std::move(*value);
            return model::ShowAs::Normal;
        }
    }
    return std::nullopt;
}

// The extension takes precedence, and showDataAs is looked at only when it says nothing. Both
// paths report an unknown mode through `unsupported`, so one note at the end serves both, and the
// value is then shown as Normal.
model::ShowAs show_as_of(XlsxReadContext& ctx, const XmlElement& data_field) {
    std::optional<std::string> unsupported;
    std::optional<model::ShowAs> show = show_as_from_ext(data_field, unsupported);
    if (!show) {
        const std::string_view as = data_field.attr("showDataAs").value_or("normal");
        if (as == "normal")
            show = model::ShowAs::Normal;
        else if (as == "percentOfTotal")
            show = model::ShowAs::PercentOfGrandTotal;
        else if (as == "percentOfCol")
            show = model::ShowAs::PercentOfColumnTotal;
        else if (as == "percentOfRow")
            show = model::ShowAs::PercentOfRowTotal;
        else if (as == "runTotal")
            show = model::ShowAs::RunningTotal;
        else {
            unsupported = std::string(as);
            show = model::ShowAs::Normal;
        }
    }
    if (unsupported) ctx.note("PivotTable show-values-as " + *unsupported + " is not supported");
    return *show;
}

std::optional<std::string> number_format_of(XlsxReadContext& ctx, const XmlElement& data_field) {
    const auto id = data_field.attr_u32("numFmtId");
    // Id 0 is treated like a missing id, so the value carries no format of its own. Otherwise
    // built-in formats are tried before the workbook's custom ones, and an id found in neither
    // gives none.
    if (!id || *id == 0) return std::nullopt;
    if (const auto builtin = builtin_number_format(*id)) return std::string(*builtin);
    if (const auto custom = ctx.number_formats.find(*id); custom != ctx.number_formats.end())
        return custom->second;
    return std::nullopt;
}

std::vector<const XmlElement*> data_items_of(const XmlElement& pivot_field) {
    const XmlElement* items = pivot_field.child("items");
    return items ? pivot_data_items(*items, "item") : std::vector<const XmlElement*>{};
}

}  // namespace

// Keeps entries with no t or with t="data" and drops other kinds, such as subtotal lines. The
// result holds pointers into the XML tree, so that tree must outlive it, and a position in the
// result need not equal the position in the file.
std::vector<const XmlElement*> pivot_data_items(const XmlElement& items, std::string_view name) {
    std::vector<const XmlElement*> out;
    for (const XmlElement& child : items.children) {
        if (child.name != name) continue;
        const auto t = child.attr("t");
        if (!t || *t == "data") out.push_back(&child);
    }
    return out;
}

std::optional<std::pair<std::string, model::DateGroup>> resolve_pivot_source_field(
    ImportNotes& notes, std::span<const CacheFieldInfo> fields, std::int64_t index) {
    // The index comes signed from the file, so negatives are ruled out before the cast. Callers
    // also rely on this test: once a result comes back, the same index may be used on the cache's
    // fields.
    if (index < 0 || static_cast<std::uint64_t>(index) >= fields.size()) return std::nullopt;
    const CacheFieldInfo& field = fields[static_cast<std::size_t>(index)];
    if (field.formula) {
        push_import_note(notes, "calculated PivotTable fields are not supported");
        return std::nullopt;
    }
    if (!field.group) {
        // A derived field without a group has no source column to stand for, so it is refused with
        // a note. A plain database field goes through ungrouped.
        if (!field.database_field) {
            push_import_note_owned(
                notes, "PivotTable field \"" + field.name + "\" (grouped items) is not supported");
            return std::nullopt;
        }
        return std::pair(field.name, model::DateGroup::None);
    }
    model::DateGroup unit = model::DateGroup::None;
    // A group with an unknown unit does not lose the field; it goes on with DateGroup::None and a
    // note.
    if (field.group->date_group) {
        unit = *field.group->date_group;
    } else {
        push_import_note_owned(notes, "PivotTable grouping of \"" + field.name +
                                          "\" is not supported; the field is ungrouped");
    }
    // A field with its own source column keeps its name, while a derived one takes that of its
    // base. For example, a "Months" field with databaseField="0", base 0 and groupBy="months" over
    // a field 0 called "Date" gives ("Date", Months). Without a usable base there is no result.
    if (field.database_field) return std::pair(field.name, unit);
    if (field.group->base && *field.group->base < fields.size())
        return std::pair(fields[*field.group->base].name, unit);
    return std::nullopt;
}

std::optional<model::PivotFunc> parse_subtotal_function(std::string_view text) {
    // The number is cast straight to the enum, so the numbering of aggregation_from_name and that
    // of model::PivotFunc must stay in step.
    const std::uint8_t n = aggregation_from_name(text);
    if (n == kUnknownAggregation) return std::nullopt;
    return static_cast<model::PivotFunc>(n);
}

namespace {

// The texts of the data items that `keep` accepts and whose x indexes one.
template <class Keep>
std::vector<std::string> item_texts_where(std::span<const XmlElement* const> items,
                                          std::span<const std::string> texts, Keep keep) {
    // Texts come out in the order of the items, not of `texts`. Items whose x finds no text are
    // skipped, so the result can be shorter than the input.
    std::vector<std::string> out;
    for (const XmlElement* item : items)
        if (keep(*item))
            if (const std::string* text = item_at(*item, texts)) out.push_back(*text);
    return out;
}

}  // namespace

std::vector<std::string> listed_item_texts(std::span<const XmlElement* const> items,
                                           std::span<const std::string> texts) {
    return item_texts_where(items, texts, [](const XmlElement&) { return true; });
}

std::vector<std::string> visible_item_texts(std::span<const XmlElement* const> items,
                                            std::span<const std::string> texts) {
    return item_texts_where(items, texts, [](const XmlElement& item) { return !hidden(item); });
}

std::vector<std::string> collapsed_item_texts(std::span<const XmlElement* const> items,
                                              std::span<const std::string> texts) {
    // Only an explicit false in sd marks an item as collapsed; an item without the attribute
    // counts as expanded.
    return item_texts_where(items, texts,
                            [](const XmlElement& item) { return item.attr_bool("sd") == false; });
}

// Children without a readable x are skipped, but negative numbers are kept, since read_axis_fields
// needs −2 to find where the values stand.
std::vector<std::int64_t> axis_field_indexes(const XmlElement& element) {
    std::vector<std::int64_t> out;
    for (const XmlElement& child : element.children)
        if (const auto x = child.attr_i64("x")) out.push_back(*x);
    return out;
}

AxisFields read_axis_fields(const PivotCacheInfo& cache,
                            std::span<const XmlElement* const> pivot_fields, ImportNotes& notes,
                            std::span<const std::int64_t> indexes,
                            std::vector<model::PivotFilter>& filters) {
    AxisFields out;
    for (const std::int64_t i : indexes) {
        // −2 marks the place of the values on this axis. The position counts the fields accepted
        // so far, not the entries read: indexes 0, −2, 3 give position 1, but 0 if field 0 could
        // not be resolved.
        if (i == -2) {
            out.values_on_axis = true;
            out.values_position = out.fields.size();
            continue;
        }
        if (i < 0) continue;
        auto resolved = resolve_pivot_source_field(notes, cache.fields, i);
        if (!resolved) continue;
        model::PivotField field;
        field.source_col = std::move(resolved->first);
        field.date_group = resolved->second;
        field.sort = model::PivotSort::None;
        // The definition may list fewer pivotField elements than the cache has fields. Such a
        // field is still added to the axis, just without sort, collapsed items, item order or
        // filter.
        if (static_cast<std::uint64_t>(i) < pivot_fields.size()) {
            const XmlElement& pf = *pivot_fields[static_cast<std::size_t>(i)];
            const std::string_view sort = pf.attr("sortType").value_or("");
            if (sort == "ascending")
                field.sort = model::PivotSort::Asc;
            else if (sort == "descending")
                field.sort = model::PivotSort::Desc;
            const auto items = data_items_of(pf);
            // The index is within the cache's fields here, because resolve_pivot_source_field
            // returned a value for it.
            const std::vector<std::string>& texts =
                cache.fields[static_cast<std::size_t>(i)].item_texts();
            field.collapsed_items = collapsed_item_texts(items, texts);
            // Without a sort the report shows the items as the file lists
            // them, which need not be the order the source first has them.
            // A date grouping's items are listed in calendar order whatever
            // the report shows, so they say nothing of its order.
            if (field.sort == model::PivotSort::None && field.date_group == model::DateGroup::None)
                field.item_order = listed_item_texts(items, texts);
            const bool any_hidden =
                std::any_of(items.begin(), items.end(), [](const auto* e) { return hidden(*e); });
            // Two axis fields can come from one source column, for instance years and months of
            // the same date. Only the first with hidden items adds a filter; later ones find the
            // column listed, compared without regard to case.
            const bool listed = std::any_of(filters.begin(), filters.end(), [&](const auto& f) {
                return lowercase_forms_equal(f.source_col, field.source_col);
            });
            // The filter names the items that stay visible, not the hidden ones.
            if (any_hidden && !listed)
                filters.push_back(
                    model::PivotFilter{field.source_col, visible_item_texts(items, texts)});
        }
        out.fields.push_back(std::move(field));
    }
    return out;
}

std::optional<model::PivotTable> read_pivot_table_definition(XlsxReadContext& ctx,
                                                             const XmlElement& root,
                                                             const PivotCacheInfo& cache,
                                                             std::uint32_t id) {
    model::PivotTable table;
    table.id = id;
    const std::string_view written = root.attr("name").value_or("");
    // A missing or blank name is replaced by one built from the id, such as "PivotTable3". A real
    // name is stored as written, outer spaces included; trimming serves only the test.
    table.name = trim_white_space(written).empty() ? "PivotTable" + std::to_string(id)
                                                   : std::string(written);
    table.source = cache.source;

    const XmlElement* location = root.child("location");
    const auto ref = location ? location->attr("ref") : std::nullopt;
    const auto range = ref ? parse_range_ref(strip_dollar_signs(*ref)) : std::nullopt;
    if (!range) {
        ctx.note("PivotTable \"" + table.name + "\" has no valid location; kept as plain cells");
        return std::nullopt;
    }
    // The corners are put in order, so a reference written from bottom right to top left gives the
    // same rectangle.
    const std::uint32_t r1 = std::min(range->start.row, range->end.row);
    const std::uint32_t c1 = std::min(range->start.col, range->end.col);
    const std::uint32_t r2 = std::max(range->start.row, range->end.row);
    const std::uint32_t c2 = std::max(range->start.col, range->end.col);

    // These pointers lead into `root` and are indexed by cache field number throughout the
    // function, so the list must keep the file's order.
    std::vector<const XmlElement*> pivot_fields;
    if (const XmlElement* fields = root.child("pivotFields"))
        pivot_fields = fields->children_named("pivotField");
    const XmlElement* row_element = root.child("rowFields");
    const XmlElement* col_element = root.child("colFields");
    const std::vector<std::int64_t> row_indexes =
        row_element ? axis_field_indexes(*row_element) : std::vector<std::int64_t>{};
    const std::vector<std::int64_t> col_indexes =
        col_element ? axis_field_indexes(*col_element) : std::vector<std::int64_t>{};
    std::vector<const XmlElement*> page_fields;
    if (const XmlElement* pages = root.child("pageFields"))
        page_fields = pages->children_named("pageField");
    const std::size_t P = pivot_fields.size();

    // Layout: from the first axis field, else from the root.
    std::optional<std::int64_t> first;
    // The first real field on the rows decides the layout, or the first on the columns if the rows
    // have none. Negative entries are passed over, as they stand for no pivotField.
    for (const std::int64_t i : row_indexes)
        if (i >= 0 && !first) first = i;
    if (!first)
        for (const std::int64_t i : col_indexes)
            if (i >= 0 && !first) first = i;
    if (first && static_cast<std::uint64_t>(*first) < P) {
        set_layout_from_field(table, *pivot_fields[static_cast<std::size_t>(*first)]);
    } else if (layout_flag(root, "compact")) {
        // Reached when no axis field has a pivotField to ask. Here outline must be set explicitly,
        // unlike compact, and the subtotal options keep the values the model starts with.
        table.layout = model::PivotLayout::Compact;
    } else if (root.attr_bool("outline") == true) {
        table.layout = model::PivotLayout::Outline;
    } else {
        table.layout = model::PivotLayout::Tabular;
    }
    table.grand_totals_rows = layout_flag(root, "colGrandTotals");
    table.grand_totals_cols = layout_flag(root, "rowGrandTotals");
    table.show_headers = layout_flag(root, "showHeaders");
    table.enable_show_details = layout_flag(root, "enableDrill");
    const XmlElement* style = root.child("pivotTableStyleInfo");
    table.style = std::string(style ? style->attr("name").value_or("") : "");

    const XmlElement* label_filters = root.child("filters");
    // These parts are only reported; the rest of the table is still read.
    if (root.child("calculatedItems") || (label_filters && label_filters->child("filter")))
        ctx.note("PivotTable \"" + table.name +
                 "\": calculated items and label/value filters are not supported");

    // Page filters.
    std::vector<model::PivotFilter> page_filters;
    for (const XmlElement* page : page_fields) {
        const auto f = page->attr_i64("fld");
        // An entry without a usable field number, or whose field does not resolve, adds no filter.
        // It still counts in page_fields.size(), which is used further down for the table's top
        // row.
        if (!f || *f < 0) continue;
        auto resolved = resolve_pivot_source_field(ctx.notes, cache.fields, *f);
        if (!resolved) continue;
        const std::vector<std::string>& texts =
            cache.fields[static_cast<std::size_t>(*f)].item_texts();
        model::PivotFilter filter;
        filter.source_col = std::move(resolved->first);
        if (const auto item = page->attr_u32("item")) {
            if (*item < texts.size()) filter.selected = std::vector<std::string>{texts[*item]};
        } else if (static_cast<std::uint64_t>(*f) < P) {
            // With no single item chosen, the hidden flags of the pivot field give the selection.
            // If nothing is hidden, `selected` is left untouched.
            const auto items = data_items_of(*pivot_fields[static_cast<std::size_t>(*f)]);
            if (std::any_of(items.begin(), items.end(), [](const auto* e) { return hidden(*e); }))
                filter.selected = visible_item_texts(items, texts);
        }
        page_filters.push_back(std::move(filter));
    }

    // Both calls share this list, rows first, so a source column used on both axes gets at most
    // one filter from hidden items.
    std::vector<model::PivotFilter> hidden_filters;
    AxisFields rows = read_axis_fields(cache, pivot_fields, ctx.notes, row_indexes, hidden_filters);
    AxisFields cols = read_axis_fields(cache, pivot_fields, ctx.notes, col_indexes, hidden_filters);
    table.rows = std::move(rows.fields);
    table.columns = std::move(cols.fields);
    if (rows.values_on_axis) {
        table.values_on_rows = true;
        // The position is stored only when a row field follows the values. Row entries −2, 0 give
        // position 0 of one field and are stored; 0, −2 give 1, which is the end, and the default
        // stays.
        if (rows.values_position < table.rows.size()) table.values_position = rows.values_position;
    } else if (cols.values_on_axis) {
        table.values_on_rows = false;
    } else {
        // When neither axis holds the −2 marker, the root's own attributes decide. dataPosition is
        // held to the same bound, so it too must lie before an existing row field.
        table.values_on_rows = root.attr_bool("dataOnRows") == true;
        if (table.values_on_rows)
            if (const auto position = root.attr_u32("dataPosition");
                position && *position < table.rows.size())
                table.values_position = *position;
    }
    // Page filters come first, in file order, followed by those derived from hidden axis items.
    table.filters = std::move(page_filters);
    for (model::PivotFilter& filter : hidden_filters) table.filters.push_back(std::move(filter));

    if (const XmlElement* data_fields = root.child("dataFields")) {
        const std::vector<const XmlElement*> listed = data_fields->children_named("dataField");
        // A format set on the report's value cells is kept apart from the
        // field and shows over the field's own.
        const std::vector<std::optional<std::string>> area_formats =
            value_area_number_formats(root, ctx.dxfs, listed.size());
        // The loop counts every dataField, including those skipped below, because area_formats is
        // indexed by file position. Using the size of table.values instead would shift the formats
        // after a skipped entry.
        for (std::size_t at = 0; at < listed.size(); ++at) {
            const XmlElement* data = listed[at];
            const auto f = data->attr_u32("fld");
            if (!f || *f >= cache.fields.size()) continue;
            model::PivotValue value;
            // Without a subtotal attribute the function keeps its default from the model. An
            // unknown name falls back to Sum, with a note, rather than dropping the value.
            if (const auto subtotal = data->attr("subtotal")) {
                const auto func = parse_subtotal_function(*subtotal);
                if (!func)
                    ctx.note("PivotTable function " + std::string(*subtotal) +
                             " is not supported; using Sum");
                value.func = func.value_or(model::PivotFunc::Sum);
            }
            value.show_as = show_as_of(ctx, *data);
            value.number_format =
                area_formats[at] ? area_formats[at] : number_format_of(ctx, *data);
            if (const auto name = data->attr("name")) {
                value.name = std::string(*name);
            } else {
                // The default caption joins label and field name: Average over a field "Sales"
                // gives "Average of Sales".
                value.name =
                    std::string(pivot_function_label(value.func)) + " of " + cache.fields[*f].name;
            }
            // The name is taken directly from the cache, not through resolve_pivot_source_field,
            // which would refuse a calculated field. Such fields are therefore allowed as values.
            value.source_col = cache.fields[*f].name;
            table.values.push_back(std::move(value));
        }
    }

    // Calculated fields are collected from the whole cache, whether or not this table shows them.
    // Of several whose names differ only in case, the first is kept.
    for (const CacheFieldInfo& field : cache.fields) {
        if (!field.formula || trim_white_space(field.name).empty()) continue;
        const bool listed =
            std::any_of(table.calculated_fields.begin(), table.calculated_fields.end(),
                        [&](const auto& c) { return lowercase_forms_equal(c.name, field.name); });
        if (listed) continue;
        const std::string_view formula = trim_white_space(*field.formula);
        model::PivotCalcField calc;
        calc.name = field.name;
        // The stored formula starts with an equals sign: "Price*Qty" becomes "=Price*Qty", and one
        // that already has the sign is not given a second.
        calc.formula = !formula.empty() && formula.front() == '=' ? std::string(formula)
                                                                  : "=" + std::string(formula);
        table.calculated_fields.push_back(std::move(calc));
    }

    table.anchor = CellRef{r1, c1};
    const std::size_t n = page_fields.size();
    std::uint32_t top = r1;
    // The range is extended upward over the page fields, one row each plus one more. With r1 = 5
    // and two page fields the top is 5 − 3 = 2; with r1 = 2 it stops at 0, where the unsigned
    // subtraction would wrap. The anchor stays at the location's own corner.
    if (n > 0)
        top =
            static_cast<std::uint64_t>(r1) >= n + 1 ? static_cast<std::uint32_t>(r1 - (n + 1)) : 0;
    table.last_range = RangeRef{CellRef{top, c1}, CellRef{r2, c2}};
    return table;
}

calvix::Expected<std::vector<model::PivotTable>, XlsxError> read_pivot_parts(
    XlsxReadContext& ctx, PivotCacheIndex& index, std::string_view sheet_part,
    std::string_view sheet_name) {
    std::vector<model::PivotTable> out;
    auto rels = relationships_of(ctx.package, sheet_part);
    if (!rels) return std::unexpected(std::move(rels.error()));
    for (const PartRelationship& rel : *rels) {
        if (rel.kind != "pivotTable" || rel.external) continue;
        auto root = read_optional_xml_part(ctx, rel.target);
        if (!root) return std::unexpected(std::move(root.error()));
        if (!*root) continue;
        if ((*root)->name != "pivotTableDefinition") {
            ctx.note(rel.target + " is not a PivotTable definition; skipped");
            continue;
        }
        auto table_rels = relationships_of(ctx.package, rel.target);
        if (!table_rels) return std::unexpected(std::move(table_rels.error()));
        std::optional<std::string> cache_part;
        // The table's own relationship to a cache is preferred, and the first internal one is
        // used. The workbook's cacheId map is only the fallback.
        for (const PartRelationship& r : *table_rels) {
            if (r.kind == "pivotCacheDefinition" && !r.external) {
                cache_part = r.target;
                break;
            }
        }
        if (!cache_part) {
            if (const auto id = (*root)->attr_u32("cacheId")) {
                if (const auto found = index.cache_parts.find(*id);
                    found != index.cache_parts.end())
                    cache_part = found->second;
            }
        }
        if (!cache_part) {
            ctx.note("PivotTable in " + rel.target + " has no cache; kept as plain cells");
            continue;
        }
        // Unusable caches are stored too, as empty optionals, so a further table on the same cache
        // neither parses it again nor repeats the notes made while parsing.
        auto parsed = index.parsed.find(*cache_part);
        if (parsed == index.parsed.end()) {
            auto cache = read_pivot_cache(ctx, *cache_part, sheet_name);
            if (!cache) {
                // Only an oversized cache is survivable. Any other error ends the read, and tables
                // already collected for this sheet are not returned.
                if (cache.error().kind != XlsxError::Kind::TooLarge)
                    return std::unexpected(std::move(cache.error()));
                // Too large to read: its tables go, and the sheet says so.
                index.too_large.emplace(*cache_part, std::move(cache.error()));
                cache = std::optional<PivotCacheInfo>{};
            }
            parsed = index.parsed.emplace(*cache_part, std::move(*cache)).first;
        }
        if (!parsed->second) {
            // The size note is made here, outside the parsing branch, so that a later sheet
            // meeting the stored empty entry reports its own loss as well.
            if (const auto big = index.too_large.find(*cache_part); big != index.too_large.end())
                ctx.note("PivotTables on sheet \"" + std::string(sheet_name) +
                         "\" could not be read: " + big->second.display());
            continue;
        }
        auto table = read_pivot_table_definition(ctx, **root, *parsed->second, index.next_id);
        if (!table) continue;
        out.push_back(std::move(*table));
        // An id is used up only by a table that was built, so skipped parts leave no gaps. The
        // counter stops at its maximum instead of wrapping to 0, and it lives in the index so that
        // numbering runs on across sheets.
        if (index.next_id != 0xFFFFFFFFu) ++index.next_id;
    }
    return out;
}

}  // namespace calvix::xlsx
