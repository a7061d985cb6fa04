// engine/json_format/pivot_records.cpp — pivot tables and their fields.
#include "engine/json_format/pivot_records.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/json_format/json_enum.h"
#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/key_tables.h"
#include "engine/json_format/optional_fields.h"
#include "engine/json_format/record_reader.h"
#include "engine/json_format/value_records.h"

namespace calvix::engine {

namespace {

// Reads pivot tables and their parts from JSON text and writes them through either writer. Each
// reader passes read_record a key table and a callback that fills the member for a field index;
// read_pivot_table calls the smaller readers for its lists. Each writer is a template behind two
// public overloads, and the table's writer hands the smaller templates to write_records. Key
// tables, field indexes and writers describe the same records and have to be changed together.
JsonResult<std::vector<std::string>> read_text_list(JsonReader& reader) {
    return read_list<std::string>(reader, [&] { return reader.read_text(); });
}

// Positions in keys::kPivotTable, counted from 0 to 19 in the order write_pivot_table_to writes
// the keys. A key inserted in the table needs its enumerator at the same place, or every later
// field would be read into the wrong member.
enum PivotTableField : std::uint8_t {
    kId,
    kName,
    kSource,
    kPivotAnchor,
    kPivotRows,
    kColumns,
    kValues,
    kFilters,
    kLayout,
    kEnableShowDetails,
    kGrandTotalsRows,
    kGrandTotalsCols,
    kSubtotals,
    kSubtotalsTop,
    kPivotStyle,
    kShowHeaders,
    kLastRange,
    kCalculatedFields,
    kValuesOnRows,
    kValuesPosition,
};

// The switches of a pivot table, in the order of their fields.
bool model::PivotTable::*flag_of(std::size_t field) noexcept {
    // Gives a pointer to member, so one line in read_pivot_table serves all seven switches. For
    // index 9, kEnableShowDetails, the caller reads a boolean into enable_show_details.
    switch (field) {
        case kEnableShowDetails:
            return &model::PivotTable::enable_show_details;
        case kGrandTotalsRows:
            return &model::PivotTable::grand_totals_rows;
        case kGrandTotalsCols:
            return &model::PivotTable::grand_totals_cols;
        case kSubtotals:
            return &model::PivotTable::subtotals;
        case kSubtotalsTop:
            return &model::PivotTable::subtotals_top;
        case kShowHeaders:
            return &model::PivotTable::show_headers;
        // Stands for kValuesOnRows, but also catches any index that is no switch. The caller has
        // to deal with those fields first.
        default:
            return &model::PivotTable::values_on_rows;
    }
}

}  // namespace

JsonResult<model::PivotCalcField> read_pivot_calc_field(JsonReader& reader) {
    model::PivotCalcField field;
    auto status = read_record(reader, keys::kPivotCalcField, [&](std::size_t index) {
        // Both members are read as plain text, so the condition only picks which one receives it:
        // index 0 is the name, the other the formula.
        return assign(index == 0 ? field.name : field.formula, reader.read_text());
    });
    return finish_record(std::move(status), std::move(field));
}

// Indexes follow keys::kPivotField. The two enums go through read_enum, the two lists through
// read_text_list.
JsonResult<model::PivotField> read_pivot_field(JsonReader& reader) {
    model::PivotField field;
    auto status = read_record(reader, keys::kPivotField, [&](std::size_t index) -> JsonStatus {
        switch (index) {
            case 0:
                return assign(field.source_col, reader.read_text());
            case 1:
                return assign(field.sort, read_enum<model::PivotSort>(reader));
            case 2:
                return assign(field.date_group, read_enum<model::DateGroup>(reader));
            case 3:
                return assign(field.collapsed_items, read_text_list(reader));
            // The writer leaves this key out when the list is empty; the member then keeps the
            // value PivotField was built with.
            default:
                return assign(field.item_order, read_text_list(reader));
        }
    });
    return finish_record(std::move(status), std::move(field));
}

// Indexes follow keys::kPivotValue; number_format is the fallback and the one member that may be
// null.
JsonResult<model::PivotValue> read_pivot_value(JsonReader& reader) {
    model::PivotValue value;
    auto status = read_record(reader, keys::kPivotValue, [&](std::size_t index) -> JsonStatus {
        switch (index) {
            case 0:
                return assign(value.source_col, reader.read_text());
            case 1:
                return assign(value.func, read_enum<model::PivotFunc>(reader));
            case 2:
                return assign(value.name, reader.read_text());
            case 3:
                return assign(value.show_as, read_enum<model::ShowAs>(reader));
            default:
                return read_optional(reader, value.number_format,
                                     [&] { return reader.read_text(); });
        }
    });
    return finish_record(std::move(status), std::move(value));
}

JsonResult<model::PivotFilter> read_pivot_filter(JsonReader& reader) {
    model::PivotFilter filter;
    auto status = read_record(reader, keys::kPivotFilter, [&](std::size_t index) -> JsonStatus {
        if (index == 0) return assign(filter.source_col, reader.read_text());
        // Null leaves the filter without a list, while [] gives it a list with no items. The
        // writer keeps the same difference.
        return read_optional(reader, filter.selected, [&] { return read_text_list(reader); });
    });
    return finish_record(std::move(status), std::move(filter));
}

JsonResult<model::PivotTable> read_pivot_table(JsonReader& reader) {
    // Starts from default_pivot and not from a bare PivotTable, so a member whose field is never
    // visited keeps the value set there.
    model::PivotTable pivot = model::PivotTable::default_pivot();
    auto status = read_record(reader, keys::kPivotTable, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case kId:
                return assign(pivot.id, reader.read_u32());
            case kName:
                return assign(pivot.name, reader.read_text());
            case kSource:
                return assign(pivot.source, reader.read_text());
            case kPivotAnchor:
                return assign(pivot.anchor, read_cell_ref(reader));
            case kPivotRows:
                // Every element is read by read_pivot_field, and an error in one becomes the error
                // of the whole table. Columns use the same record as rows.
                return assign(pivot.rows, read_list<model::PivotField>(
                                              reader, [&] { return read_pivot_field(reader); }));
            case kColumns:
                return assign(pivot.columns, read_list<model::PivotField>(
                                                 reader, [&] { return read_pivot_field(reader); }));
            case kValues:
                return assign(pivot.values, read_list<model::PivotValue>(
                                                reader, [&] { return read_pivot_value(reader); }));
            case kFilters:
                return assign(pivot.filters, read_list<model::PivotFilter>(reader, [&] {
                                  return read_pivot_filter(reader);
                              }));
            case kLayout:
                return assign(pivot.layout, read_enum<model::PivotLayout>(reader));
            case kPivotStyle:
                return assign(pivot.style, reader.read_text());
            case kLastRange:
                // May be null in the text, as is values_position below; both writers put out null
                // when there is no value.
                return read_optional(reader, pivot.last_range,
                                     [&] { return read_range_ref(reader); });
            case kCalculatedFields:
                return assign(pivot.calculated_fields,
                              read_list<model::PivotCalcField>(
                                  reader, [&] { return read_pivot_calc_field(reader); }));
            case kValuesPosition:
                return read_optional(reader, pivot.values_position,
                                     [&] { return reader.read_index(); });
            // Only the seven switches get here, since the thirteen other fields have cases above.
            // A new field that is not a boolean needs its own case, or it would be read as a
            // boolean into values_on_rows.
            default:
                return assign(pivot.*flag_of(field), reader.read_bool());
        }
    });
    // Turns the outcome into the result: the error if any field failed, else the finished table.
    return finish_record(std::move(status), std::move(pivot));
}

namespace {

// An empty list is written as [], never as null; callers for which a missing list means something
// else go through write_or_null.
template <class Writer>
void write_text_list(Writer& writer, const std::vector<std::string>& list) {
    writer.begin_array();
    for (const std::string& text : list) writer.string(text);
    writer.end_array();
}

// `write` is called with the writer and the element, the signature the record templates below
// share, so they can be passed without a lambda.
template <class Writer, class List, class Write>
void write_records(Writer& writer, const List& list, Write write) {
    writer.begin_array();
    for (const auto& element : list) write(writer, element);
    writer.end_array();
}

// Writes name before formula, matching the indexes 0 and 1 in read_pivot_calc_field.
template <class Writer>
void write_calc_field_to(Writer& writer, const model::PivotCalcField& field) {
    writer.begin_object();
    writer.key("name");
    writer.string(field.name);
    writer.key("formula");
    writer.string(field.formula);
    writer.end_object();
}

template <class Writer>
void write_field_to(Writer& writer, const model::PivotField& field) {
    writer.begin_object();
    writer.key("source_col");
    writer.string(field.source_col);
    writer.key("sort");
    write_enum(writer, field.sort);
    writer.key("date_group");
    write_enum(writer, field.date_group);
    writer.key("collapsed_items");
    write_text_list(writer, field.collapsed_items);
    // Most fields are sorted and have none: their records stay as they were.
    if (!field.item_order.empty()) {
        // The one key in these records that is left out; absent parts elsewhere are written as
        // null or as an empty array.
        writer.key("item_order");
        write_text_list(writer, field.item_order);
    }
    writer.end_object();
}

// All five keys are written each time, with number_format as null when the value has none.
template <class Writer>
void write_value_to(Writer& writer, const model::PivotValue& value) {
    writer.begin_object();
    writer.key("source_col");
    writer.string(value.source_col);
    writer.key("func");
    write_enum(writer, value.func);
    writer.key("name");
    writer.string(value.name);
    writer.key("show_as");
    write_enum(writer, value.show_as);
    writer.key("number_format");
    write_optional_text(writer, value.number_format);
    writer.end_object();
}

template <class Writer>
void write_filter_to(Writer& writer, const model::PivotFilter& filter) {
    writer.begin_object();
    writer.key("source_col");
    writer.string(filter.source_col);
    writer.key("selected");
    // The test is whether a list exists, not whether it has items, so an empty selection comes out
    // as [].
    write_or_null(writer, filter.selected,
                  [&](const std::vector<std::string>& list) { write_text_list(writer, list); });
    writer.end_object();
}

template <class Writer>
void write_pivot_table_to(Writer& writer, const model::PivotTable& pivot) {
    // Writes key and value together, so that a switch cannot leave a key without its value.
    const auto flag = [&](std::string_view key, bool value) {
        writer.key(key);
        writer.boolean(value);
    };
    writer.begin_object();
    writer.key("id");
    writer.u64(pivot.id);
    writer.key("name");
    writer.string(pivot.name);
    writer.key("source");
    writer.string(pivot.source);
    writer.key("anchor");
    write_cell_ref(writer, pivot.anchor);
    writer.key("rows");
    // The template argument is spelled out because write_records takes any callable and could not
    // deduce which instance is meant.
    write_records(writer, pivot.rows, write_field_to<Writer>);
    writer.key("columns");
    write_records(writer, pivot.columns, write_field_to<Writer>);
    writer.key("values");
    write_records(writer, pivot.values, write_value_to<Writer>);
    writer.key("filters");
    write_records(writer, pivot.filters, write_filter_to<Writer>);
    writer.key("layout");
    write_enum(writer, pivot.layout);
    // The switches are not written in one block: show_headers and values_on_rows come further
    // down, at the places their enumerators have.
    flag("enable_show_details", pivot.enable_show_details);
    flag("grand_totals_rows", pivot.grand_totals_rows);
    flag("grand_totals_cols", pivot.grand_totals_cols);
    flag("subtotals", pivot.subtotals);
    flag("subtotals_top", pivot.subtotals_top);
    writer.key("style");
    writer.string(pivot.style);
    flag("show_headers", pivot.show_headers);
    writer.key("last_range");
    write_or_null(writer, pivot.last_range,
                  [&](const RangeRef& range) { write_range_ref(writer, range); });
    writer.key("calculated_fields");
    write_records(writer, pivot.calculated_fields, write_calc_field_to<Writer>);
    flag("values_on_rows", pivot.values_on_rows);
    writer.key("values_position");
    // Position 0 is a real value and is written as 0; null is written only when the optional is
    // empty.
    write_or_null(writer, pivot.values_position, [&](std::uint64_t at) { writer.u64(at); });
    writer.end_object();
}

}  // namespace

// The overloads from here on forward to the templates, one pair for each record, so that callers
// see ordinary functions and both writers produce the same keys.
void write_pivot_calc_field(JsonWriter& writer, const model::PivotCalcField& field) {
    write_calc_field_to(writer, field);
}
void write_pivot_calc_field(JsonValueWriter& writer, const model::PivotCalcField& field) {
    write_calc_field_to(writer, field);
}
void write_pivot_field(JsonWriter& writer, const model::PivotField& field) {
    write_field_to(writer, field);
}
void write_pivot_field(JsonValueWriter& writer, const model::PivotField& field) {
    write_field_to(writer, field);
}
void write_pivot_value(JsonWriter& writer, const model::PivotValue& value) {
    write_value_to(writer, value);
}
void write_pivot_value(JsonValueWriter& writer, const model::PivotValue& value) {
    write_value_to(writer, value);
}
void write_pivot_filter(JsonWriter& writer, const model::PivotFilter& filter) {
    write_filter_to(writer, filter);
}
void write_pivot_filter(JsonValueWriter& writer, const model::PivotFilter& filter) {
    write_filter_to(writer, filter);
}
// Writes the whole table, nested records included, going through the templates and not through the
// public overloads above.
void write_pivot_table(JsonWriter& writer, const model::PivotTable& pivot) {
    write_pivot_table_to(writer, pivot);
}
void write_pivot_table(JsonValueWriter& writer, const model::PivotTable& pivot) {
    write_pivot_table_to(writer, pivot);
}

}  // namespace calvix::engine
