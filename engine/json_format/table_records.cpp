// engine/json_format/table_records.cpp — tables, their columns, and the
// sheet's autofilter.
#include "engine/json_format/table_records.h"

#include <array>
#include <string>
#include <utility>

#include "engine/json_format/filter_records.h"
#include "engine/json_format/json_enum.h"
#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/key_tables.h"
#include "engine/json_format/record_reader.h"
#include "engine/json_format/value_records.h"

namespace calvix::engine {

namespace {

// Maps tables, table columns and autofilters to and from their JSON records. A reader passes
// read_record a key table and a lambda that takes a field's index and fills the matching member;
// finish_record then turns the status and the filled record into the result. The switch cases
// therefore depend on the order of the key tables. The writers are templates, so one body serves
// both writer types, and they put the keys out in the same order as the readers' cases.
JsonResult<model::XmlColumnPr> read_xml_column(JsonReader& reader) {
    model::XmlColumnPr xml;
    auto status = read_record(reader, keys::kXmlColumnPr, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(xml.map_id, reader.read_u32());
            case 1:
                return assign(xml.xpath, reader.read_text());
            case 2:
                return assign(xml.data_type, reader.read_text());
            default:
                return assign(xml.denormalized, reader.read_bool());
        }
    });
    return finish_record(std::move(status), std::move(xml));
}

// Returned straight from a switch case without assign, because read_optional fills the member
// itself and hands back a status.
JsonStatus read_table_optional_text(JsonReader& reader, std::optional<std::string>& out) {
    return read_optional(reader, out, [&] { return reader.read_text(); });
}

// The eight switches and texts of a table after its columns, in key order.
using TableFlag = bool model::Table::*;
// The order is fixed by the key table: entry i belongs to the key at index 7 + i. Both directions
// rely on this, so reordering the list without the keys would swap switches silently, all of them
// being bool.
constexpr std::array<TableFlag, 5> kStyleFlags{
    &model::Table::banded_rows, &model::Table::banded_cols, &model::Table::first_col,
    &model::Table::last_col, &model::Table::filter_button};

// Presence decides, not length: a text that is present but has no characters is written as a
// string, and just an absent one becomes null.
template <class Writer>
void write_table_optional_text(Writer& writer, const std::optional<std::string>& text) {
    if (text) {
        writer.string(*text);
    } else {
        writer.null();
    }
}

// Key order matches cases 0 to 5 of read_table_column. The nested xml record has its four keys in
// the order of read_xml_column's cases.
template <class Writer>
void write_column_to(Writer& writer, const model::TableColumn& column) {
    writer.begin_object();
    writer.key("name");
    writer.string(column.name);
    writer.key("totals");
    write_enum(writer, column.totals);
    writer.key("totals_label");
    write_table_optional_text(writer, column.totals_label);
    writer.key("formula");
    write_table_optional_text(writer, column.formula);
    writer.key("unique_name");
    write_table_optional_text(writer, column.unique_name);
    writer.key("xml");
    // The key is already out at this point, so a value has to follow in both branches.
    if (column.xml) {
        writer.begin_object();
        writer.key("map_id");
        writer.u64(column.xml->map_id);
        writer.key("xpath");
        writer.string(column.xml->xpath);
        writer.key("data_type");
        writer.string(column.xml->data_type);
        writer.key("denormalized");
        writer.boolean(column.xml->denormalized);
        writer.end_object();
    } else {
        writer.null();
    }
    writer.end_object();
}

// Writes fifteen keys: seven by name (indexes 0 to 6), five switches by loop (7 to 11), then
// filter, table_type and connection_id (12 to 14).
template <class Writer>
void write_table_to(Writer& writer, const model::Table& table) {
    writer.begin_object();
    writer.key("id");
    writer.u64(table.id);
    writer.key("name");
    writer.string(table.name);
    writer.key("range");
    write_range_ref(writer, table.range);
    writer.key("header_row");
    writer.boolean(table.header_row);
    writer.key("totals_row");
    writer.boolean(table.totals_row);
    writer.key("columns");
    writer.begin_array();
    for (const model::TableColumn& column : table.columns) write_column_to(writer, column);
    writer.end_array();
    writer.key("style");
    writer.string(table.style);
    // Here the key names come from the key table. With i = 0 key 7 goes with banded_rows, and with
    // i = 4 key 11 goes with filter_button, which leaves index 12 for the filter.
    for (std::size_t i = 0; i < kStyleFlags.size(); ++i) {
        writer.key(keys::kTableKeys[7 + i].key);
        writer.boolean(table.*kStyleFlags[i]);
    }
    writer.key("filter");
    write_column_criteria(writer, table.filter);
    writer.key("table_type");
    write_table_optional_text(writer, table.table_type);
    writer.key("connection_id");
    // Tests whether an id is present, so a connection id of 0 is written as 0 and not as null.
    if (table.connection_id) {
        writer.u64(*table.connection_id);
    } else {
        writer.null();
    }
    writer.end_object();
}

// The criteria go through the same function as a table's filter, so both have one JSON form.
template <class Writer>
void write_auto_filter_to(Writer& writer, const model::AutoFilter& filter) {
    writer.begin_object();
    writer.key("range");
    write_range_ref(writer, filter.range);
    writer.key("criteria");
    write_column_criteria(writer, filter.criteria);
    writer.end_object();
}

}  // namespace

// The default case stands for index 5, the xml record, which is read by a nested read_record of
// its own.
JsonResult<model::TableColumn> read_table_column(JsonReader& reader) {
    model::TableColumn column;
    auto status = read_record(reader, keys::kTableColumn, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(column.name, reader.read_text());
            case 1:
                return assign(column.totals, read_enum<model::TotalsFunction>(reader));
            case 2:
                return read_table_optional_text(reader, column.totals_label);
            case 3:
                return read_table_optional_text(reader, column.formula);
            case 4:
                return read_table_optional_text(reader, column.unique_name);
            default:
                return read_optional(reader, column.xml, [&] { return read_xml_column(reader); });
        }
    });
    return finish_record(std::move(status), std::move(column));
}

JsonResult<model::Table> read_table(JsonReader& reader) {
    model::Table table;
    auto status = read_record(reader, keys::kTable, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(table.id, reader.read_u32());
            case 1:
                return assign(table.name, reader.read_text());
            case 2:
                return assign(table.range, read_range_ref(reader));
            case 3:
                return assign(table.header_row, reader.read_bool());
            case 4:
                return assign(table.totals_row, reader.read_bool());
            case 5:
                // read_list calls the lambda for the elements, so a column in a table is read by
                // the same code as a column read alone.
                return assign(table.columns, read_list<model::TableColumn>(reader, [&] {
                                  return read_table_column(reader);
                              }));
            case 6:
                return assign(table.style, reader.read_text());
            // The jump from 6 to 12 is intended: indexes 7 to 11 are the switches and fall to the
            // default case.
            case 12:
                return assign(table.filter, read_column_criteria(reader));
            case 13:
                return read_table_optional_text(reader, table.table_type);
            case 14:
                return read_optional(reader, table.connection_id,
                                     [&] { return reader.read_u32(); });
            default:
                // Field 9, for example, gives entry 2, first_col. A key added to the table needs
                // its own case, and one added before the switches also shifts the 7 here and in
                // write_table_to; otherwise the subtraction picks a wrong entry or runs past the
                // five.
                return assign(table.*kStyleFlags[field - 7], reader.read_bool());
        }
    });
    return finish_record(std::move(status), std::move(table));
}

JsonResult<model::AutoFilter> read_auto_filter(JsonReader& reader) {
    model::AutoFilter filter;
    auto status = read_record(reader, keys::kAutoFilter, [&](std::size_t field) {
        // With two fields in the record, any index other than 0 means the criteria.
        return field == 0 ? assign(filter.range, read_range_ref(reader))
                          : assign(filter.criteria, read_column_criteria(reader));
    });
    return finish_record(std::move(status), std::move(filter));
}

// These plain overloads instantiate the templates here, so the header can do with a forward
// declaration of JsonValueWriter.
void write_table(JsonWriter& writer, const model::Table& table) {
    write_table_to(writer, table);
}
void write_table(JsonValueWriter& writer, const model::Table& table) {
    write_table_to(writer, table);
}
void write_auto_filter(JsonWriter& writer, const model::AutoFilter& filter) {
    write_auto_filter_to(writer, filter);
}
void write_auto_filter(JsonValueWriter& writer, const model::AutoFilter& filter) {
    write_auto_filter_to(writer, filter);
}

}  // namespace calvix::engine
