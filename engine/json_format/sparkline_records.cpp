// engine/json_format/sparkline_records.cpp — sparklines.
#include "engine/json_format/sparkline_records.h"

#include <utility>

#include "engine/json_format/json_enum.h"
#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/key_tables.h"
#include "engine/json_format/record_reader.h"
#include "engine/json_format/theme_records.h"
#include "engine/json_format/value_records.h"

namespace calvix::engine {

// Turns one sparkline into a JSON object and back. Reading hands each field's index from
// keys::kSparkline to a switch that parses the value straight into a local record, and
// finish_record then joins that record with the status. Writing goes through one template, which
// both public overloads share. The switch cases, the key table and the order of the writer's calls
// must stay in step, or a value lands in the wrong member.
JsonResult<model::Sparkline> read_sparkline(JsonReader& reader) {
    model::Sparkline sparkline;
    auto status = read_record(reader, keys::kSparkline, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(sparkline.cell, read_cell_ref(reader));
            case 1:
                return assign(sparkline.source, reader.read_text());
            case 2:
                return assign(sparkline.kind, read_enum<model::SparklineKind>(reader));
            case 3:
                return assign(sparkline.color, read_color(reader));
            default:
                return assign(sparkline.markers, reader.read_bool());
        }
    });
    return finish_record(std::move(status), std::move(sparkline));
}

namespace {

// One body for both writers, so the text form and the in-memory form cannot drift apart. It needs
// the same calls on either writer type.
template <class Writer>
void write_sparkline_to(Writer& writer, const model::Sparkline& sparkline) {
    writer.begin_object();
    writer.key("cell");
    write_cell_ref(writer, sparkline.cell);
    writer.key("source");
    writer.string(sparkline.source);
    writer.key("kind");
    write_enum(writer, sparkline.kind);
    writer.key("color");
    write_color(writer, sparkline.color);
    writer.key("markers");
    writer.boolean(sparkline.markers);
    writer.end_object();
}

}  // namespace

void write_sparkline(JsonWriter& writer, const model::Sparkline& sparkline) {
    write_sparkline_to(writer, sparkline);
}
void write_sparkline(JsonValueWriter& writer, const model::Sparkline& sparkline) {
    write_sparkline_to(writer, sparkline);
}

}  // namespace calvix::engine
