// engine/json_format/shape_records.cpp — anchors, shapes and shape formats.
#include "engine/json_format/shape_records.h"

#include "engine/json_format/json_enum.h"
#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/key_tables.h"
#include "engine/json_format/optional_fields.h"
#include "engine/json_format/record_reader.h"
#include "engine/json_format/theme_records.h"
#include "engine/json_format/value_records.h"

namespace calvix::engine {

// Reads and writes anchors, shapes and shape formats. Each reader fills a local value through a
// switch over the position of the key in its key table, so cases and table must keep the same
// order, and gives the value out through finish_record. Each writer is a template that spells its
// keys out in place; the public overloads run it for JsonWriter and JsonValueWriter, so both get
// the same members. A shape nests the other two records in both directions. A key that is added or
// renamed has to change in the table and in the writer alike.
JsonResult<model::Anchor> read_anchor(JsonReader& reader) {
    model::Anchor anchor;
    auto status = read_record(reader, keys::kAnchor, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(anchor.cell, read_cell_ref(reader));
            case 1:
                return assign(anchor.dx, reader.read_f32());
            case 2:
                return assign(anchor.dy, reader.read_f32());
            case 3:
                return assign(anchor.width, reader.read_f32());
            case 4:
                return assign(anchor.height, reader.read_f32());
            // Takes the last key, "mode". A key added to the table without a case of its own would
            // also land here and be read as an anchor mode.
            default:
                return assign(anchor.mode, read_enum<model::AnchorMode>(reader));
        }
    });
    return finish_record(std::move(status), std::move(anchor));
}

// Starts from a default ShapeFormat, so a key that is left out keeps the member's initial value.
// The four flags go through assign and need a real boolean; the six options go through
// read_optional.
JsonResult<model::ShapeFormat> read_shape_format(JsonReader& reader) {
    model::ShapeFormat format;
    auto status = read_record(reader, keys::kShapeFormat, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(format.no_line, reader.read_bool());
            case 1:
                return read_optional(reader, format.font_size, [&] { return reader.read_f32(); });
            case 2:
                return assign(format.bold, reader.read_bool());
            case 3:
                return assign(format.italic, reader.read_bool());
            case 4:
                return read_optional(reader, format.font, [&] { return reader.read_text(); });
            case 5:
                return read_optional(reader, format.text_color, [&] { return read_color(reader); });
            case 6:
                return read_optional(
                    reader, format.text_outline,
                    [&]() -> JsonResult<std::pair<model::Color, float>> {
                        // The outline is a pair in the order the writer emits it, colour first and
                        // number second. It is gathered in a local, and finish_record gives it out
                        // only if both elements were read, so a bad second element is an error and
                        // not a half-filled outline.
                        std::pair<model::Color, float> outline;
                        auto pair = read_pair(
                            reader, [&] { return assign(outline.first, read_color(reader)); },
                            [&] { return assign(outline.second, reader.read_f32()); });
                        return finish_record(std::move(pair), std::move(outline));
                    });
            case 7:
                return read_optional(reader, format.align,
                                     [&] { return read_enum<model::ShapeTextAlign>(reader); });
            case 8:
                return read_optional(reader, format.anchor,
                                     [&] { return read_enum<model::ShapeTextAnchor>(reader); });
            default:
                return assign(format.rtl, reader.read_bool());
        }
    });
    return finish_record(std::move(status), std::move(format));
}

JsonResult<model::Shape> read_shape(JsonReader& reader) {
    model::Shape shape;
    // A shape without "format" has the format of no options.
    shape.format.emplace();
    // The format emplaced above stands until "format" is met and is then replaced as a whole. A
    // shape read here therefore has a format in every case, while the writer also copes with a
    // shape that has none.
    auto status = read_record(reader, keys::kShape, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(shape.id, reader.read_u32());
            case 1:
                return assign(shape.kind, read_enum<model::ShapeKind>(reader));
            case 2:
                return assign(shape.anchor, read_anchor(reader));
            case 3:
                return assign(shape.fill, read_color(reader));
            case 4:
                return assign(shape.line, read_color(reader));
            case 5: {
                // The reader yields a view but the member is a SharedText, so the error is passed
                // on by hand and the conversion is done before the reader is used again.
                auto text = reader.read_text_view();
                if (!text) return std::unexpected(std::move(text.error()));
                shape.text = model::SharedText(*text);
                return {};
            }
            default:
                return assign(shape.format, read_shape_format(reader));
        }
    });
    return finish_record(std::move(status), std::move(shape));
}

namespace {

// Passed with every float to writer.number, the call that can fail the save.
constexpr std::string_view kAnchorRecord = "an object's anchor";
constexpr std::string_view kShapeRecord = "a shape's text format";

// Uses only calls that both writers offer. It returns no status: a number that fails is kept by
// the writer and found later through failure().
template <class Writer>
void write_anchor_to(Writer& writer, const model::Anchor& anchor) {
    writer.begin_object();
    writer.key("cell");
    write_cell_ref(writer, anchor.cell);
    writer.key("dx");
    writer.number(anchor.dx, kAnchorRecord);
    writer.key("dy");
    writer.number(anchor.dy, kAnchorRecord);
    writer.key("width");
    writer.number(anchor.width, kAnchorRecord);
    writer.key("height");
    writer.number(anchor.height, kAnchorRecord);
    writer.key("mode");
    write_enum(writer, anchor.mode);
    writer.end_object();
}

template <class Writer>
void write_shape_format_to(Writer& writer, const model::ShapeFormat& format) {
    writer.begin_object();
    writer.key("no_line");
    writer.boolean(format.no_line);
    writer.key("font_size");
    write_or_null(writer, format.font_size, [&](float size) { writer.number(size, kShapeRecord); });
    writer.key("bold");
    writer.boolean(format.bold);
    writer.key("italic");
    writer.boolean(format.italic);
    writer.key("font");
    write_or_null(writer, format.font, [&](const std::string& font) { writer.string(font); });
    writer.key("text_color");
    write_or_null(writer, format.text_color,
                  [&](const model::Color& color) { write_color(writer, color); });
    writer.key("text_outline");
    // Mirrors the read_pair call of read_shape_format: a colour with 1.5 becomes an array of the
    // colour and 1.5, and swapping the two would make the text unreadable for it.
    write_or_null(writer, format.text_outline, [&](const std::pair<model::Color, float>& outline) {
        writer.begin_array();
        write_color(writer, outline.first);
        writer.number(outline.second, kShapeRecord);
        writer.end_array();
    });
    writer.key("align");
    write_or_null(writer, format.align,
                  [&](model::ShapeTextAlign align) { write_enum(writer, align); });
    writer.key("anchor");
    write_or_null(writer, format.anchor,
                  [&](model::ShapeTextAnchor anchor) { write_enum(writer, anchor); });
    writer.key("rtl");
    writer.boolean(format.rtl);
    writer.end_object();
}

template <class Writer>
void write_shape_to(Writer& writer, const model::Shape& shape) {
    writer.begin_object();
    writer.key("id");
    // The reader takes ids with read_u32, so widening to 64 bits here loses nothing, but an id has
    // to stay within 32 bits to be read back.
    writer.u64(shape.id);
    writer.key("kind");
    write_enum(writer, shape.kind);
    writer.key("anchor");
    write_anchor_to(writer, shape.anchor);
    writer.key("fill");
    write_color(writer, shape.fill);
    writer.key("line");
    write_color(writer, shape.line);
    writer.key("text");
    writer.string(shape.text.view());
    writer.key("format");
    // A shape without a format is written with the default one and not as null, because read_shape
    // hands this value to read_shape_format, which reads a whole record.
    write_shape_format_to(writer, shape.format.value_or(model::ShapeFormat{}));
    writer.end_object();
}

}  // namespace

// The templates are local to this file, so callers reach them through these overloads; another
// kind of writer would need its own set.
void write_anchor(JsonWriter& writer, const model::Anchor& anchor) {
    write_anchor_to(writer, anchor);
}
void write_anchor(JsonValueWriter& writer, const model::Anchor& anchor) {
    write_anchor_to(writer, anchor);
}
void write_shape_format(JsonWriter& writer, const model::ShapeFormat& format) {
    write_shape_format_to(writer, format);
}
void write_shape_format(JsonValueWriter& writer, const model::ShapeFormat& format) {
    write_shape_format_to(writer, format);
}
void write_shape(JsonWriter& writer, const model::Shape& shape) {
    write_shape_to(writer, shape);
}
void write_shape(JsonValueWriter& writer, const model::Shape& shape) {
    write_shape_to(writer, shape);
}

}  // namespace calvix::engine
