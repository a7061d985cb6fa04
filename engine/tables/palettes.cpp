// engine/tables/palettes.cpp — built-in table and PivotTable style colours.
#include "engine/tables/palettes.h"

#include <algorithm>
#include <charconv>

namespace calvix::engine {

namespace {

// The family word at the start of `rest`, taken off it.
std::optional<TableStyleKind> take_family(std::string_view& rest) {
    constexpr std::pair<std::string_view, TableStyleKind> kFamilies[] = {
        {"Light", TableStyleKind::Light},
        {"Medium", TableStyleKind::Medium},
        {"Dark", TableStyleKind::Dark}};
    for (const auto& [word, kind] : kFamilies)
        if (rest.starts_with(word)) {
            // Leaves only the number behind for style_number: "Medium9" becomes "9".
            rest.remove_prefix(word.size());
            return kind;
        }
    return std::nullopt;
}

// An unsigned 32-bit decimal with one optional leading '+', nothing else.
std::optional<std::uint32_t> style_number(std::string_view t) {
    // std::from_chars does not accept a leading plus, so one is removed here; a second one, or a
    // minus, still fails.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    std::uint32_t n = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    // Requiring the parse to reach the end rejects "9x", and the error code catches both missing
    // digits and values too large for 32 bits.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return n;
}

}  // namespace

TableStyleName parse_table_style_name(std::string_view name) {
    // The prefix is optional, so "Medium9" reads the same as "TableStyleMedium9"; 10 is the
    // prefix's length.
    if (name.size() > 9 && name.starts_with("TableStyle")) name.remove_prefix(10);
    const auto kind = take_family(name);
    if (!kind) return {};
    // A known family survives a bad number: "TableStyleDarkX" gives (Dark, 2). Raising 0 to 1 on
    // the next line keeps the later n - 1 from wrapping around.
    const std::uint32_t n = style_number(name).value_or(2);
    return {*kind, n <= 1 ? 1u : n};
}

TableStylePalette table_style_palette(std::string_view name) {
    const TableStyleName parsed = parse_table_style_name(name);
    const std::uint32_t n = parsed.number;
    // Styles repeat in cycles of seven: the first uses theme colour 1, the other six use 4 to 9.
    // Number 9 gives a = 1 and colour 4, number 7 gives colour 9, and number 8 starts again at 1.
    const std::uint32_t a = (n - 1) % 7;
    const auto accent = static_cast<std::uint8_t>(a >= 1 ? a + 3 : 1);
    const auto t = [](std::uint8_t index, std::int16_t tint) {
        return model::Color::theme(index, tint);
    };
    TableStylePalette p;
    // Fields a case does not set stay empty, which tells table_cell_style to paint nothing there.
    // Medium 2, for instance, has a header fill and a first band in colour 4, but no second band
    // and no row line.
    switch (parsed.kind) {
        case TableStyleKind::Dark:
            p.header_font = t(0, 0);
            p.header_fill = t(1, 0);
            p.band1_fill = t(accent, -250);
            p.band2_fill = t(accent, 0);
            p.total_line = t(0, 0);
            break;
        case TableStyleKind::Light:
            p.header_font = n <= 7 ? t(accent, -250) : model::Color();
            p.band1_fill = a >= 1 ? t(accent, 800) : t(0, -33);
            p.row_line = t(accent, 0);
            p.total_line = t(accent, 0);
            break;
        case TableStyleKind::Medium:
            p.header_font = t(0, 0);
            p.header_fill = t(accent, 0);
            p.band1_fill = a >= 1 ? t(accent, 800) : t(0, -33);
            // Row lines begin with the second cycle, so Medium 9 has them and Medium 2 does not.
            if (n >= 8) p.row_line = t(accent, 400);
            p.total_line = t(accent, 0);
            break;
    }
    return p;
}

PivotStylePalette pivot_style_palette(std::string_view name) {
    if (name.starts_with("PivotStyle")) name.remove_prefix(10);
    const auto kind = take_family(name);
    // Used when the family or number cannot be read; it equals what number 2 would give.
    std::uint8_t c = 4;
    if (kind) {
        if (const auto n = style_number(name)) {
            // Follows the table cycle, with 0 and 1 caught first so the subtraction cannot wrap:
            // Light16 gives 15 % 7 = 1, hence colour 4.
            const std::uint32_t k = *n <= 1 ? 0 : (*n - 1) % 7;
            c = static_cast<std::uint8_t>(k == 0 ? 1 : k + 3);
        }
    }
    const auto t = [](std::uint8_t index, std::int16_t tint) {
        return model::Color::theme(index, tint);
    };
    // An unreadable family falls back to Light here, whereas table styles fall back to Medium. The
    // braces below fill header fill, header font, line and filter fill, in that order.
    switch (kind.value_or(TableStyleKind::Light)) {
        case TableStyleKind::Medium:
            return {t(c, 0), t(0, 0), t(c, 0), t(c, 800)};
        case TableStyleKind::Dark:
            return {t(1, 0), t(0, 0), t(c, 0), t(c, 600)};
        case TableStyleKind::Light:
            break;
    }
    return {t(c, 800), model::Color(), t(c, 400), t(c, 800)};
}

// Starts from a default style and adds the look of the row kind first, then alignment, indent and
// number format, which depend on the cell and not on the kind. Kinds without a case, such as 0 and
// 3, keep the plain look.
model::Style pivot_cell_style(const PivotStylePalette& palette, std::uint8_t row_kind,
                              std::uint8_t role, const Value& value, std::uint8_t indent,
                              std::optional<std::string_view> number_format, bool emphasis) {
    model::Style s;
    const auto solid = [&](model::Color fg) {
        s.fill.pattern = model::PatternType::Solid;
        s.fill.fg = fg;
        s.fill.bg = model::Color();
    };
    switch (row_kind) {
        case 1:
        case 6:
            s.font.bold = true;
            break;
        case 2:
            solid(palette.filter_fill);
            // The flag's meaning depends on the row: in a filter row it makes the text bold, in a
            // header row it adds the bottom line, and elsewhere it has no effect.
            s.font.bold = emphasis;
            break;
        case 4:
            s.font.bold = true;
            solid(palette.header_fill);
            s.font.color = palette.header_font;
            if (emphasis) s.borders.bottom = {model::BorderStyle::Thin, palette.line};
            break;
        case 7:
            s.font.bold = true;
            s.borders.top = {model::BorderStyle::Thin, palette.line};
            break;
        case 8:
            s.font.italic = true;
            s.font.color = model::Color::theme(1, 500);
            break;
        default:
            break;
    }
    // Roles 2 and 3 are left-aligned whatever they hold, roles 5 and 6 only when the value is not
    // a number; the rest keep the default alignment.
    if (role == 2 || role == 3 || ((role == 5 || role == 6) && !value.is_number()))
        s.align.h = model::HAlign::Left;
    // Indents deeper than 15 are cut to 15.
    s.align.indent = std::min<std::uint8_t>(indent, 15);
    if (number_format) s.num_fmt = model::SharedText(*number_format);
    return s;
}

}  // namespace calvix::engine
