// engine/json_format/row_col_records.cpp — the properties of one row or
// column.
#include "engine/json_format/row_col_records.h"

#include <array>

#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/record_reader.h"

namespace calvix::engine {

namespace {

// Reads and writes the record of one row or column. Reading goes through read_record, which
// matches keys against kLineKeys and calls back with a field's position, so the switch in
// read_line_info has to follow the table's order. Both write_line_info overloads run one template,
// so text and in-memory output carry the same keys in the same order.
constexpr std::array<RecordKey, 6> kLineKeys{{
    {"size", KeyRule::Optional},
    {"hidden", KeyRule::Required},
    {"outline", KeyRule::Required},
    {"collapsed", KeyRule::Required},
    {"style", KeyRule::Optional},
    {"custom", KeyRule::Default},
}};
constexpr RecordShape kLine{"LineInfo", kLineKeys};

template <class Writer>
void write_line_to(Writer& writer, const model::LineInfo& line) {
    writer.begin_object();
    writer.key("size");
    // An empty size becomes null, which the key's Optional rule reads back as empty, so "no size"
    // stays distinct from a size of 0. The style below follows the same pattern.
    if (line.size) {
        writer.number(*line.size, "a row or column");
    } else {
        writer.null();
    }
    writer.key("hidden");
    writer.boolean(line.hidden);
    writer.key("outline");
    writer.u64(line.outline);
    writer.key("collapsed");
    writer.boolean(line.collapsed);
    writer.key("style");
    if (line.style) {
        writer.u64(*line.style);
    } else {
        writer.null();
    }
    writer.key("custom");
    writer.boolean(line.custom);
    writer.end_object();
}

}  // namespace

JsonResult<model::LineInfo> read_line_info(JsonReader& reader) {
    model::LineInfo line;
    auto status = read_record(reader, kLine, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return read_optional(reader, line.size, [&] { return reader.read_f32(); });
            case 1:
                return assign(line.hidden, reader.read_bool());
            case 2:
                return assign(line.outline, reader.read_u8());
            case 3:
                return assign(line.collapsed, reader.read_bool());
            case 4:
                return read_optional(reader, line.style, [&] { return reader.read_u32(); });
            // Position 5, "custom", is the one key with the Default rule: when it is absent this
            // case never runs and line.custom keeps the value LineInfo gave it.
            default:
                return assign(line.custom, reader.read_bool());
        }
    });
    return finish_record(std::move(status), std::move(line));
}

void write_line_info(JsonWriter& writer, const model::LineInfo& line) {
    write_line_to(writer, line);
}

void write_line_info(JsonValueWriter& writer, const model::LineInfo& line) {
    write_line_to(writer, line);
}

}  // namespace calvix::engine
