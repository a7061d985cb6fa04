// engine/json_format/theme_records.cpp — colours and the theme record.
#include "engine/json_format/theme_records.h"

#include <array>

#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/record_reader.h"

namespace calvix::engine {

namespace {

// Reads and writes colours and the theme record as JSON. The constant tables drive the reading: an
// entry's position in kColorVariants or kThemeKeys is the index that read_color or read_theme
// switches on, so table order and case numbers must change together. Readers stop at the first
// error and hand it up as an unexpected result, without a partly read colour or theme. One
// template writes colours for both kinds of writer, so the two outputs share a form.
constexpr std::array<std::string_view, 3> kColorVariants{"Auto", "Rgb", "Theme"};
constexpr EnumShape kColor{"Color", kColorVariants};
constexpr std::string_view kThemeTuple = "tuple variant Color::Theme with 2 elements";
// Spells out the length that read_scheme_colors takes from the array's size, so a change to
// kThemeColorCount needs this text changed by hand.
constexpr std::string_view kTwelveColors = "an array of length 12";

// Positions matter to read_theme: 0 is the name, 1 the colours, 2 to 7 the single typefaces, 8 and
// 9 the script lists. Only the first four keys are mandatory.
constexpr std::array<RecordKey, 10> kThemeKeys{{
    {"name", KeyRule::Required},
    {"colors", KeyRule::Required},
    {"major_font", KeyRule::Required},
    {"minor_font", KeyRule::Required},
    {"major_font_ea", KeyRule::Default},
    {"minor_font_ea", KeyRule::Default},
    {"major_font_cs", KeyRule::Default},
    {"minor_font_cs", KeyRule::Default},
    {"major_font_scripts", KeyRule::Default},
    {"minor_font_scripts", KeyRule::Default},
}};
constexpr RecordShape kTheme{"Theme", kThemeKeys};

// Reads the two-element array [index, tint]. The index has to fit in 8 unsigned bits and the tint
// in 16 signed bits, so the tint may be negative.
JsonResult<model::Color> theme_color(JsonReader& reader) {
    std::uint8_t index = 0;
    std::int16_t tint = 0;
    auto ok = read_pair(
        reader, [&] { return assign(index, reader.read_u8()); },
        [&] { return assign(tint, reader.read_i16()); }, kThemeTuple);
    if (!ok) return std::unexpected(std::move(ok.error()));
    return model::Color::theme(index, tint);
}

// Fills the caller's array in place, so an error can leave it partly overwritten; read_theme then
// drops the whole theme.
JsonStatus read_scheme_colors(JsonReader& reader,
                              std::array<std::uint32_t, model::kThemeColorCount>& colors) {
    return read_tuple(reader, colors.size(), kTwelveColors,
                      [&](std::size_t i) { return assign(colors[i], reader.read_u32()); });
}

// Each element is itself a two-element array, script first and typeface second, matching
// write_script_list.
JsonResult<std::vector<model::ScriptTypeface>> read_script_list(JsonReader& reader) {
    return read_list<model::ScriptTypeface>(reader, [&]() -> JsonResult<model::ScriptTypeface> {
        model::ScriptTypeface pair;
        auto ok = read_pair(
            reader, [&] { return assign(pair.script, reader.read_text()); },
            [&] { return assign(pair.typeface, reader.read_text()); });
        if (!ok) return std::unexpected(std::move(ok.error()));
        return pair;
    });
}

// One entry gives [["script","typeface"]], and an empty list gives [] rather than leaving out the
// value.
void write_script_list(JsonWriter& writer, const std::vector<model::ScriptTypeface>& list) {
    writer.begin_array();
    for (const model::ScriptTypeface& pair : list) {
        writer.begin_array();
        writer.string(pair.script);
        writer.string(pair.typeface);
        writer.end_array();
    }
    writer.end_array();
}

}  // namespace

JsonResult<model::Color> read_color(JsonReader& reader) {
    auto head = read_variant_head(reader, kColor);
    if (!head) return std::unexpected(std::move(head.error()));
    // A bare string is complete only for "Auto", the one variant without data.
    if (!head->in_object) {
        if (head->index == 0) return model::Color::automatic();
        // "Rgb" or "Theme" alone: the variant's data is missing.
        return std::unexpected(reader.error(
            invalid_type("unit variant", head->index == 1 ? "newtype variant" : "tuple variant")));
    }
    // The Auto case below never assigns this, so it relies on a default-constructed Color being
    // the automatic one.
    model::Color color;
    switch (head->index) {
        case 0: {
            // {"Auto": null} is accepted as well, though write_color produces only the bare
            // string. Peeking first turns any other value into a type error instead of a failed
            // match of the literal.
            if (reader.peek() != 'n') return std::unexpected(reader.wrong_type("unit variant"));
            if (auto ok = reader.literal("null"); !ok)
                return std::unexpected(std::move(ok.error()));
            break;
        }
        case 1: {
            auto value = reader.read_u32();
            if (!value) return std::unexpected(std::move(value.error()));
            color = model::Color::rgb(*value);
            break;
        }
        default: {
            auto theme = theme_color(reader);
            if (!theme) return theme;
            color = *theme;
        }
    }
    // Has to follow the payload: only then is the reader at the point where the variant's object
    // should close.
    if (auto ok = end_variant(reader); !ok) return std::unexpected(std::move(ok.error()));
    return color;
}

namespace {

// Any Writer with these calls will do, which lets both write_color overloads share one body and
// keeps their output the same.
template <class Writer>
void write_color_to(Writer& writer, const model::Color& color) {
    switch (color.kind()) {
        case model::Color::Kind::Auto:
            writer.string("Auto");
            return;
        case model::Color::Kind::Rgb:
            writer.begin_object();
            writer.key("Rgb");
            // The colour is one decimal integer, so 0xFF0000 is written as 16711680.
            writer.u64(color.rgb_value());
            writer.end_object();
            return;
        case model::Color::Kind::Theme:
            writer.begin_object();
            writer.key("Theme");
            writer.begin_array();
            writer.u64(color.theme_index());
            // The tint is signed and goes through i64, while the index next to it is unsigned.
            writer.i64(color.tint());
            writer.end_array();
            writer.end_object();
            return;
    }
}

}  // namespace

void write_color(JsonWriter& writer, const model::Color& color) {
    write_color_to(writer, color);
}

void write_color(JsonValueWriter& writer, const model::Color& color) {
    write_color_to(writer, color);
}

JsonResult<model::Theme> read_theme(JsonReader& reader) {
    model::Theme theme;
    // Pointers into the local `theme`, in the same order as entries 2 to 7 of kThemeKeys.
    // Reordering one list without the other would store typefaces in the wrong members.
    std::string* const fonts[] = {&theme.major_font,    &theme.minor_font,    &theme.major_font_ea,
                                  &theme.minor_font_ea, &theme.major_font_cs, &theme.minor_font_cs};
    auto status = read_record(reader, kTheme, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(theme.name, reader.read_text());
            case 1:
                return read_scheme_colors(reader, theme.colors);
            case 8:
                return assign(theme.major_font_scripts, read_script_list(reader));
            case 9:
                return assign(theme.minor_font_scripts, read_script_list(reader));
            default:
                // The first typeface is field 2, hence the offset: field 4, "major_font_ea", goes
                // to fonts[2]. Fields 8 and 9 need their own cases, as they would index past the
                // six pointers.
                return assign(*fonts[field - 2], reader.read_text());
        }
    });
    if (!status) return std::unexpected(std::move(status.error()));
    return theme;
}

// Writes all ten keys in the order of kThemeKeys, including those a reader may find absent, so
// empty typefaces and lists still appear in the output.
void write_theme(JsonWriter& writer, const model::Theme& theme) {
    writer.begin_object();
    writer.key("name");
    writer.string(theme.name);
    writer.key("colors");
    writer.begin_array();
    for (const std::uint32_t color : theme.colors) writer.u64(color);
    writer.end_array();
    const std::pair<std::string_view, const std::string*> fonts[] = {
        {"major_font", &theme.major_font},       {"minor_font", &theme.minor_font},
        {"major_font_ea", &theme.major_font_ea}, {"minor_font_ea", &theme.minor_font_ea},
        {"major_font_cs", &theme.major_font_cs}, {"minor_font_cs", &theme.minor_font_cs},
    };
    for (const auto& [key, font] : fonts) {
        writer.key(key);
        writer.string(*font);
    }
    writer.key("major_font_scripts");
    write_script_list(writer, theme.major_font_scripts);
    writer.key("minor_font_scripts");
    write_script_list(writer, theme.minor_font_scripts);
    writer.end_object();
}

}  // namespace calvix::engine
