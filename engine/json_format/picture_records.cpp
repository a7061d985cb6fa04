// engine/json_format/picture_records.cpp — floating pictures and slicers.
#include "engine/json_format/picture_records.h"

#include <string>
#include <utility>
#include <vector>

#include "core/base64.h"
#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/key_tables.h"
#include "engine/json_format/record_reader.h"
#include "engine/json_format/shape_records.h"

namespace calvix::engine {

namespace {

// Reads pictures and slicers from JSON text and writes them through either writer. Each reader
// hands read_record a key table and a callback that fills one member for the field index it is
// given, and finish_record turns the status and the record into the result. Each writer is one
// template shared by the JsonWriter and JsonValueWriter overloads, so both forms carry the same
// keys.
template <class Writer>
void write_image_to(Writer& writer, const model::Image& image) {
    writer.begin_object();
    writer.key("id");
    writer.u64(image.id);
    writer.key("anchor");
    write_anchor(writer, image.anchor);
    writer.key("data");
    {
        // The only copy of the picture as text, gone before the next one.
        const std::string base64 = base64_encode_bytes(image.data.view());
        writer.string(base64);
    }
    writer.key("mime");
    writer.string(image.mime);
    writer.key("alt");
    writer.string(image.alt);
    writer.end_object();
}

template <class Writer>
void write_slicer_to(Writer& writer, const model::Slicer& slicer) {
    writer.begin_object();
    writer.key("id");
    writer.u64(slicer.id);
    writer.key("table");
    writer.string(slicer.table);
    writer.key("column");
    writer.string(slicer.column);
    writer.key("caption");
    writer.string(slicer.caption);
    writer.key("anchor");
    write_anchor(writer, slicer.anchor);
    writer.key("selected");
    // Null and an empty array differ: null stands for no restriction, while [] is a selection that
    // holds no item. An empty list must therefore not be folded into null.
    if (slicer.selected) {
        writer.begin_array();
        for (const std::string& item : *slicer.selected) writer.string(item);
        writer.end_array();
    } else {
        writer.null();
    }
    writer.key("columns");
    writer.u64(slicer.columns);
    writer.end_object();
}

}  // namespace

// The case numbers are positions in keys::kImage, so reordering that table means reordering this
// switch.
JsonResult<model::Image> read_image(JsonReader& reader) {
    model::Image image;
    auto status = read_record(reader, keys::kImage, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(image.id, reader.read_u32());
            case 1:
                return assign(image.anchor, read_anchor(reader));
            case 2: {
                // Decoded straight from the reader's view of the text, without first making a
                // string of what may be a large picture.
                auto text = reader.read_text_view();
                if (!text) return std::unexpected(std::move(text.error()));
                auto bytes = base64_decode_bytes(*text);
                // A decoding failure is reported through the reader, as its other errors are.
                if (!bytes) return std::unexpected(reader.error("invalid base64"));
                image.data = model::SharedBytes(std::move(*bytes));
                return {};
            }
            case 3:
                return assign(image.mime, reader.read_text());
            // Takes every index past 3. A key added to the table needs its own case, or its value
            // would end up in `alt`.
            default:
                return assign(image.alt, reader.read_text());
        }
    });
    return finish_record(std::move(status), std::move(image));
}

// The cases follow keys::kSlicer in the same way, with `columns` as the fallback.
JsonResult<model::Slicer> read_slicer(JsonReader& reader) {
    model::Slicer slicer;
    auto status = read_record(reader, keys::kSlicer, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(slicer.id, reader.read_u32());
            case 1:
                return assign(slicer.table, reader.read_text());
            case 2:
                return assign(slicer.column, reader.read_text());
            case 3:
                return assign(slicer.caption, reader.read_text());
            case 4:
                return assign(slicer.anchor, read_anchor(reader));
            case 5:
                // Goes through read_optional so that null, which the writer puts out for a slicer
                // without a selection, reads back as no list.
                return read_optional(reader, slicer.selected, [&] {
                    return read_list<std::string>(reader, [&] { return reader.read_text(); });
                });
            default:
                return assign(slicer.columns, reader.read_u32());
        }
    });
    return finish_record(std::move(status), std::move(slicer));
}

// The public overloads only fix the writer type; a change to the keys belongs in the templates
// above.
void write_image(JsonWriter& writer, const model::Image& image) {
    write_image_to(writer, image);
}
void write_image(JsonValueWriter& writer, const model::Image& image) {
    write_image_to(writer, image);
}
void write_slicer(JsonWriter& writer, const model::Slicer& slicer) {
    write_slicer_to(writer, slicer);
}
void write_slicer(JsonValueWriter& writer, const model::Slicer& slicer) {
    write_slicer_to(writer, slicer);
}

}  // namespace calvix::engine
