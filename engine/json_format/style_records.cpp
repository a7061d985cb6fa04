// engine/json_format/style_records.cpp — the style records.
#include "engine/json_format/style_records.h"

#include <array>
#include <cmath>

#include "engine/json_format/json_enum.h"
#include "engine/json_format/key_tables.h"
#include "engine/json_format/record_reader.h"
#include "engine/json_format/theme_records.h"

namespace calvix::engine {

namespace {

using Rule = KeyRule;

// Reads and writes the style table as JSON text, one function per record. A reader passes its key
// table to read_record, whose callback gets a field index and parses that value directly into a
// local record; finish_record then combines the record with the status. Control runs from
// read_style_table through read_style to the parts, and the writers descend the same way. The
// field numbers in the readers, the key tables and the order of the write calls form one contract,
// so a new or moved key has to be changed in all three.
constexpr const RecordShape& kTable = keys::kStyleTable;
constexpr const RecordShape& kStyle = keys::kStyle;
constexpr const RecordShape& kFont = keys::kFont;
constexpr const RecordShape& kFill = keys::kFill;
constexpr const RecordShape& kBorders = keys::kBorders;
constexpr const RecordShape& kLine = keys::kBorderLine;
constexpr const RecordShape& kAlign = keys::kAlignment;
constexpr const RecordShape& kProtection = keys::kProtection;
constexpr const RecordShape& kDxf = keys::kDxfStated;

// Two levels of result: the outer one says whether reading worked, the inner optional whether
// there was a byte at all. Wrapping it this way lets read_font pass charset and family through
// assign like its other fields.
JsonResult<std::optional<std::uint8_t>> optional_byte(JsonReader& reader) {
    std::optional<std::uint8_t> value;
    if (auto ok = read_optional(reader, value, [&] { return reader.read_u8(); }); !ok) {
        return std::unexpected(std::move(ok.error()));
    }
    return value;
}

// Field order is pattern, fg, bg. The default branch takes the last field, so a key added to the
// table without a case here would overwrite bg.
JsonResult<model::Fill> read_fill(JsonReader& reader) {
    model::Fill fill;
    auto status = read_record(reader, kFill, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(fill.pattern, read_enum<model::PatternType>(reader));
            case 1:
                return assign(fill.fg, read_color(reader));
            default:
                return assign(fill.bg, read_color(reader));
        }
    });
    return finish_record(std::move(status), std::move(fill));
}

JsonResult<model::BorderLine> read_border_line(JsonReader& reader) {
    model::BorderLine line;
    auto status = read_record(reader, kLine, [&](std::size_t field) -> JsonStatus {
        if (field == 0) return assign(line.style, read_enum<model::BorderStyle>(reader));
        return assign(line.color, read_color(reader));
    });
    return finish_record(std::move(status), std::move(line));
}

// The six lines of a border in key order (const or not, as `b` is).
template <class B>
auto sides(B& b) {
    // The position in this array is the link between a line and its key: read_borders indexes it
    // by field number and write_style by position in kBorders.keys. Swapping two entries would
    // swap those borders in both directions without any error. The pointers refer into `b` and are
    // good only while it lives.
    return std::array{&b.left, &b.right, &b.top, &b.bottom, &b.diag_down, &b.diag_up};
}

JsonResult<model::Borders> read_borders(JsonReader& reader) {
    model::Borders borders;
    // The pointers aim at the local record, so they are used only before finish_record moves it
    // out below.
    const auto lines = sides(borders);
    auto status = read_record(reader, kBorders, [&](std::size_t field) {
        return assign(*lines[field], read_border_line(reader));
    });
    return finish_record(std::move(status), std::move(borders));
}

// Indent is read as an unsigned byte, 0 to 255, while rotation is a signed 16-bit number and may
// be negative. The writer mirrors this with u64 for the one and i64 for the other.
JsonResult<model::Alignment> read_alignment(JsonReader& reader) {
    model::Alignment align;
    auto status = read_record(reader, kAlign, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(align.h, read_enum<model::HAlign>(reader));
            case 1:
                return assign(align.v, read_enum<model::VAlign>(reader));
            case 2:
                return assign(align.wrap, reader.read_bool());
            case 3:
                return assign(align.shrink, reader.read_bool());
            case 4:
                return assign(align.indent, reader.read_u8());
            default:
                return assign(align.rotation, reader.read_i16());
        }
    });
    return finish_record(std::move(status), std::move(align));
}

JsonResult<model::Protection> read_protection(JsonReader& reader) {
    model::Protection protection;
    auto status = read_record(reader, kProtection, [&](std::size_t field) {
        // The conditional gives a reference to one of the two members, not a copy, so assign
        // stores into the record itself.
        return assign(field == 0 ? protection.locked : protection.hidden, reader.read_bool());
    });
    return finish_record(std::move(status), std::move(protection));
}

JsonResult<model::DxfStated> read_dxf_stated(JsonReader& reader) {
    model::DxfStated dxf;
    // Fields 0 to 5 are plain flags in key order, so one table of pointers replaces six cases.
    // Field 6 is the optional scheme text and field 7 the protection flag, which is why the
    // callback tests for 7 before it falls through to the scheme.
    bool* const flags[] = {&dxf.bold,      &dxf.italic, &dxf.strike,
                           &dxf.underline, &dxf.size,   &dxf.name};
    auto status = read_record(reader, kDxf, [&](std::size_t field) -> JsonStatus {
        if (field < 6) return assign(*flags[field], reader.read_bool());
        if (field == 7) return assign(dxf.protection, reader.read_bool());
        return read_optional(reader, dxf.scheme, [&] { return reader.read_text(); });
    });
    return finish_record(std::move(status), std::move(dxf));
}

void write_line(JsonWriter& writer, const model::BorderLine& line) {
    writer.begin_object();
    writer.key("style");
    write_enum(writer, line.style);
    writer.key("color");
    write_color(writer, line.color);
    writer.end_object();
}

// The counterpart of optional_byte: an empty value is written as null and not left out, so the
// object keeps the same keys for any font. A present zero is written as 0 and stays distinct from
// null.
void write_optional_byte(JsonWriter& writer, const std::optional<std::uint8_t>& value) {
    if (value) {
        writer.u64(*value);
    } else {
        writer.null();
    }
}

void write_font(JsonWriter& writer, const model::Font& font) {
    writer.begin_object();
    writer.key("name");
    writer.string(font.name);
    writer.key("size");
    // The label tells the writer what the number is. This function returns nothing, so a size that
    // cannot be written has to be reported through the writer.
    writer.number(font.size, "a font size");
    writer.key("bold");
    writer.boolean(font.bold);
    writer.key("italic");
    writer.boolean(font.italic);
    writer.key("underline");
    write_enum(writer, font.underline);
    writer.key("strike");
    writer.boolean(font.strike);
    writer.key("color");
    write_color(writer, font.color);
    writer.key("vert");
    write_enum(writer, font.vert);
    writer.key("charset");
    write_optional_byte(writer, font.charset);
    writer.key("family");
    write_optional_byte(writer, font.family);
    writer.key("minor");
    writer.boolean(font.minor);
    writer.end_object();
}

void write_dxf_stated(JsonWriter& writer, const model::DxfStated& dxf) {
    writer.begin_object();
    // The six flags stand in the order of the flags table in read_dxf_stated. Scheme and
    // protection follow by hand below, because scheme is a text or null and has to come between
    // the flags and protection.
    const std::pair<std::string_view, bool> flags[] = {
        {"bold", dxf.bold},           {"italic", dxf.italic}, {"strike", dxf.strike},
        {"underline", dxf.underline}, {"size", dxf.size},     {"name", dxf.name},
    };
    for (const auto& [key, flag] : flags) {
        writer.key(key);
        writer.boolean(flag);
    }
    writer.key("scheme");
    if (dxf.scheme) {
        writer.string(*dxf.scheme);
    } else {
        writer.null();
    }
    writer.key("protection");
    writer.boolean(dxf.protection);
    writer.end_object();
}

}  // namespace

// Field numbers run in the order write_font writes the keys, from name at 0 to minor at 10. An
// enum or colour that cannot be read fails here through assign, and the half-filled local font is
// then given up.
JsonResult<model::Font> read_font(JsonReader& reader) {
    model::Font font;
    auto status = read_record(reader, kFont, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(font.name, reader.read_text());
            case 1:
                return assign(font.size, reader.read_f32());
            case 2:
                return assign(font.bold, reader.read_bool());
            case 3:
                return assign(font.italic, reader.read_bool());
            case 4:
                return assign(font.underline, read_enum<model::Underline>(reader));
            case 5:
                return assign(font.strike, reader.read_bool());
            case 6:
                return assign(font.color, read_color(reader));
            case 7:
                return assign(font.vert, read_enum<model::VertAlign>(reader));
            case 8:
                return assign(font.charset, optional_byte(reader));
            case 9:
                return assign(font.family, optional_byte(reader));
            default:
                return assign(font.minor, reader.read_bool());
        }
    });
    return finish_record(std::move(status), std::move(font));
}

JsonResult<model::Style> read_style(JsonReader& reader) {
    model::Style style;
    auto status = read_record(reader, kStyle, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(style.font, read_font(reader));
            case 1:
                return assign(style.fill, read_fill(reader));
            case 2:
                return assign(style.borders, read_borders(reader));
            case 3:
                return assign(style.align, read_alignment(reader));
            case 4: {
                // The text is taken as a view, so no std::string is built on the way. It is turned
                // into a SharedText before the reader is used again, so nothing here depends on
                // how long the view stays valid.
                auto text = reader.read_text_view();
                if (!text) return std::unexpected(std::move(text.error()));
                style.num_fmt = model::SharedText(*text);
                return {};
            }
            case 5:
                return assign(style.protection, read_protection(reader));
            default:
                return assign(style.dxf_stated, read_dxf_stated(reader));
        }
    });
    return finish_record(std::move(status), std::move(style));
}

JsonResult<model::StyleTable> read_style_table(JsonReader& reader) {
    model::StyleTable table;
    // The table record has a single field, so the index is ignored. A second key in kStyleTable
    // would need a switch here, or its value would be read as another list of styles.
    auto status = read_record(reader, kTable, [&](std::size_t) {
        return assign(table.styles,
                      read_list<model::Style>(reader, [&] { return read_style(reader); }));
    });
    return finish_record(std::move(status), std::move(table));
}

void write_style(JsonWriter& writer, const model::Style& style) {
    writer.begin_object();
    writer.key("font");
    write_font(writer, style.font);
    writer.key("fill");
    writer.begin_object();
    writer.key("pattern");
    write_enum(writer, style.fill.pattern);
    writer.key("fg");
    write_color(writer, style.fill.fg);
    writer.key("bg");
    write_color(writer, style.fill.bg);
    writer.end_object();
    writer.key("borders");
    writer.begin_object();
    // Unlike the other records, the border keys come from the key table, so names and lines are
    // paired by index alone. The loop runs to the table's size while `lines` holds six pointers,
    // so kBorders must have exactly six keys in the order of sides().
    const auto lines = sides(style.borders);
    for (std::size_t i = 0; i < kBorders.keys.size(); ++i) {
        writer.key(kBorders.keys[i].key);
        write_line(writer, *lines[i]);
    }
    writer.end_object();
    writer.key("align");
    writer.begin_object();
    writer.key("h");
    write_enum(writer, style.align.h);
    writer.key("v");
    write_enum(writer, style.align.v);
    writer.key("wrap");
    writer.boolean(style.align.wrap);
    writer.key("shrink");
    writer.boolean(style.align.shrink);
    writer.key("indent");
    writer.u64(style.align.indent);
    writer.key("rotation");
    // Written as signed because the rotation may be below zero: -45 has to come out as -45.
    writer.i64(style.align.rotation);
    writer.end_object();
    writer.key("num_fmt");
    writer.string(style.num_fmt.view());
    writer.key("protection");
    writer.begin_object();
    writer.key("locked");
    writer.boolean(style.protection.locked);
    writer.key("hidden");
    writer.boolean(style.protection.hidden);
    writer.end_object();
    writer.key("dxf_stated");
    write_dxf_stated(writer, style.dxf_stated);
    writer.end_object();
}

// Only the styles are written, in table order, so their positions survive a save and load. An
// empty table gives {"styles": []}.
void write_style_table(JsonWriter& writer, const model::StyleTable& table) {
    writer.begin_object();
    writer.key("styles");
    writer.begin_array();
    for (const model::Style& style : table.styles) write_style(writer, style);
    writer.end_array();
    writer.end_object();
}

}  // namespace calvix::engine
