// engine/command_families/format/cell_style_commands.cpp — the built-in cell styles,
// "home.cellStyle" (a workbook style or a built-in one laid over the
// targets) and "home.newCellStyle" (the active cell's style stored by name).
#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/format/cell_styles.h"
#include "engine/command_families/format/format_handlers.h"
#include "engine/command_families/format/restyle.h"
#include "engine/command_kit/param_readers.h"
#include "engine/document.h"
#include "engine/engine_access.h"

namespace calvix::engine {

// Lays the chosen style over `cell`. A number-only choice touches nothing but the number format;
// any other replaces the whole style, so earlier fonts, fills and borders do not survive.
void apply_cell_style(const CellStyleChoice& choice, model::Style& cell) {
    if (choice.number_only) {
        cell.num_fmt = choice.style.num_fmt;
        return;
    }
    // Saved before the assignment overwrites it. A style whose format is "General" counts as
    // having no opinion on numbers: a cell showing 0% keeps that format while taking the new font
    // and fill.
    model::SharedText kept = cell.num_fmt;
    cell = choice.style;
    if (choice.style.num_fmt.view() == "General") cell.num_fmt = std::move(kept);
}

namespace {

// Counts the objects whose id is in `b` but not in `a`, so the order of the sets matters. With
// objects 1, 2 and 3, `a` = {1, 2} and `b` = {2, 3} the result is 1, for object 3. An id found
// only in `a`, or one with no object in `objects`, adds nothing.
template <class Object>
std::size_t count_new(std::span<const Object> objects, const std::set<std::uint32_t>& a,
                      const std::set<std::uint32_t>& b) {
    std::size_t n = 0;
    for (const Object& o : objects)
        if (!a.contains(o.id) && b.contains(o.id)) ++n;
    return n;
}

}  // namespace

std::size_t count_changed_objects(std::span<const model::Chart> objects,
                                  const std::set<std::uint32_t>& a,
                                  const std::set<std::uint32_t>& b) {
    return count_new(objects, a, b);
}
std::size_t count_changed_objects(std::span<const model::Image> objects,
                                  const std::set<std::uint32_t>& a,
                                  const std::set<std::uint32_t>& b) {
    return count_new(objects, a, b);
}
std::size_t count_changed_objects(std::span<const model::Shape> objects,
                                  const std::set<std::uint32_t>& a,
                                  const std::set<std::uint32_t>& b) {
    return count_new(objects, a, b);
}

}  // namespace calvix::engine

namespace calvix::engine::format {

namespace {

using model::Color;

// Styles of these names change only the number format of a cell. The built-in ones take their
// codes from `kCodes` in `builtin_cell_style`, and a name added there needs an entry here too, or
// applying it would reset the cell's font, fill and borders.
constexpr std::string_view kNumberStyles[] = {"Comma", "Comma [0]", "Currency", "Currency [0]",
                                              "Percent"};

// One row of the table of styles that need only a font colour, bold, italic, a fill and four equal
// sides. An empty `font_color` or `fill` leaves the default in place, and `side_color` is read
// only when `sides` is not None.
struct Builtin {
    std::string_view name;
    std::optional<Color> font_color;
    bool bold = false;
    bool italic = false;
    std::optional<std::uint32_t> fill;
    model::BorderStyle sides = model::BorderStyle::None;
    std::uint32_t side_color = 0;
};

const Builtin kBuiltins[] = {
    {"Good", Color::rgb(0x006100), false, false, 0xC6EFCE},
    {"Bad", Color::rgb(0x9C0006), false, false, 0xFFC7CE},
    {"Neutral", Color::rgb(0x9C5700), false, false, 0xFFEB9C},
    {"Input", Color::rgb(0x3F3F76), false, false, 0xFFCC99, model::BorderStyle::Thin, 0x7F7F7F},
    {"Output", Color::rgb(0x3F3F3F), true, false, 0xF2F2F2, model::BorderStyle::Thin, 0x3F3F3F},
    {"Calculation", Color::rgb(0xFA7D00), true, false, 0xF2F2F2, model::BorderStyle::Thin,
     0x7F7F7F},
    {"Check Cell", Color::rgb(0xFFFFFF), true, false, 0xA5A5A5, model::BorderStyle::Double,
     0x3F3F3F},
    {"Note", std::nullopt, false, false, 0xFFFFCC, model::BorderStyle::Thin, 0xB2B2B2},
    {"Warning Text", Color::rgb(0xFF0000)},
    {"Explanatory Text", Color::rgb(0x7F7F7F), false, true},
    {"Heading 4", Color::theme(3, 0), true},
};

// A solid pattern shows its foreground colour, so the fill colour goes in `fg` and `bg` is reset.
void solid(model::Style& s, Color fg) {
    s.fill.pattern = model::PatternType::Solid;
    s.fill.fg = fg;
    s.fill.bg = Color();
}

// A signed 16-bit decimal with an optional sign, nothing else.
std::optional<int> small_int(std::string_view t) {
    // `from_chars` accepts a minus sign but not a plus, so the plus is dropped by hand.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    int v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Comparing `end` with the end of the text refuses trailing characters, so "40x" and "12.5"
    // give no number.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || v < INT16_MIN ||
        v > INT16_MAX)
        return std::nullopt;
    return v;
}

// Reads "Accent1" to "Accent6", with the case as written, and gives nothing for "Accent0",
// "Accent7" or a bare "Accent".
std::optional<int> accent_number(std::string_view t) {
    if (!t.starts_with("Accent")) return std::nullopt;
    t.remove_prefix(6);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    // `small_int` would strip a plus of its own, so without this test "Accent++3" would be read as
    // 3.
    if (t.empty() || t.front() == '-' || t.front() == '+') return std::nullopt;
    const auto n = small_int(t);
    if (!n || *n < 1 || *n > 6) return std::nullopt;
    return n;
}

}  // namespace

// Builds a style from scratch by its exact, case-sensitive name, or returns nothing if the name is
// unknown. Theme colours are stored as theme references; `theme` itself is consulted only for the
// font name of "Title".
std::optional<model::Style> builtin_cell_style(std::string_view name, const model::Theme& theme) {
    model::Style s;
    const auto line = [](model::BorderStyle st, Color c) { return model::BorderLine{st, c}; };
    if (name == "Normal") return s;
    for (const Builtin& b : kBuiltins) {
        if (b.name != name) continue;
        if (b.font_color) s.font.color = *b.font_color;
        s.font.bold = b.bold;
        s.font.italic = b.italic;
        if (b.fill) solid(s, Color::rgb(*b.fill));
        if (b.sides != model::BorderStyle::None) {
            const model::BorderLine l = line(b.sides, Color::rgb(b.side_color));
            s.borders.left = s.borders.right = s.borders.top = s.borders.bottom = l;
        }
        return s;
    }
    if (name == "Linked Cell") {
        s.font.color = Color::rgb(0xFA7D00);
        s.borders.bottom = line(model::BorderStyle::Double, Color::rgb(0xFF8001));
        return s;
    }
    if (name == "Title") {
        s.font.name = theme.major_font;
        s.font.size = 18;
        s.font.color = Color::theme(3, 0);
        return s;
    }
    struct Heading {
        std::string_view name;
        float size;
        model::BorderStyle style;
        std::int16_t tint;
    };
    constexpr Heading kHeadings[] = {{"Heading 1", 15, model::BorderStyle::Thick, 0},
                                     {"Heading 2", 13, model::BorderStyle::Thick, 500},
                                     {"Heading 3", 11, model::BorderStyle::Medium, 400}};
    for (const Heading& h : kHeadings) {
        if (h.name != name) continue;
        s.font.size = h.size;
        s.font.bold = true;
        s.font.color = Color::theme(3, 0);
        s.borders.bottom = line(h.style, Color::theme(4, h.tint));
        return s;
    }
    if (name == "Total") {
        s.font.bold = true;
        s.borders.top = line(model::BorderStyle::Thin, Color::theme(4, 0));
        s.borders.bottom = line(model::BorderStyle::Double, Color::theme(4, 0));
        return s;
    }
    struct Code {
        std::string_view name, code;
    };
    constexpr Code kCodes[] = {
        {"Comma", R"(_(* #,##0.00_);_(* \(#,##0.00\);_(* "-"??_);_(@_))"},
        {"Comma [0]", R"(_(* #,##0_);_(* \(#,##0\);_(* "-"_);_(@_))"},
        {"Currency", R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))"},
        {"Currency [0]", R"(_("$"* #,##0_);_("$"* \(#,##0\);_("$"* "-"_);_(@_))"},
        {"Percent", "0%"},
    };
    for (const Code& c : kCodes)
        if (c.name == name) {
            s.num_fmt = model::SharedText(c.code);
            return s;
        }
    // AccentN and P% - AccentN.
    std::optional<int> percent;
    std::string_view accent = name;
    // In "40% - Accent3" the separator starts at 2, so the percentage is read from "40" and the
    // accent from position 6, past the four characters of "% - ". A prefix that is not a whole
    // number makes the name unknown.
    if (const std::size_t at = name.find("% - "); at != std::string_view::npos) {
        percent = small_int(name.substr(0, at));
        if (!percent) return std::nullopt;
        accent = name.substr(at + 4);
    }
    const auto n = accent_number(accent);
    if (!n) return std::nullopt;
    // Accents 1 to 6 sit at theme colours 4 to 9.
    const auto index = static_cast<std::uint8_t>(*n + 3);
    if (!percent) {
        s.font.color = Color::theme(0, 0);
        solid(s, Color::theme(index, 0));
        return s;
    }
    // Lighter fills, below 60 percent, take theme colour 1 for their text; from 60 up they take
    // colour 0, as the plain accents do.
    s.font.color = Color::theme(*percent < 60 ? 1 : 0, 0);
    // The tint rises as the percentage falls: 20 gives 800, 40 gives 600 and 60 gives 400.
    // Percentages of 100 or more end at 0 and negative ones at 1000, so the cast to 16 bits cannot
    // overflow.
    const int tint = std::clamp(1000 - 10 * *percent, 0, 1000);
    solid(s, Color::theme(index, static_cast<std::int16_t>(tint)));
    return s;
}

// Resolves the name to a style first, so an unknown name fails before any cell is touched, then
// has `run_restyle` apply it to the targets. Without a name it applies "Normal".
CommandResult cell_style(Engine& engine, const Json& params) {
    std::string name = "Normal";
    if (const auto given = param_str(params, "name")) name = std::string(*given);
    auto doc = active_document(engine);
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*doc)->workbook();
    CellStyleChoice choice;
    bool found = false;
    // The workbook's own styles are searched first, ignoring case, so a stored "Good" hides the
    // built-in one. Built-in names must match exactly.
    for (const auto& [stored, style] : *wb.cell_styles)
        if (eq_ignore_ascii_case(stored, name)) {
            choice.style = style;
            found = true;
            break;
        }
    if (!found) {
        auto builtin = builtin_cell_style(name, *wb.theme);
        if (!builtin)
            return std::unexpected(CommandError::invalid_fmt(command_ids::kHomeCellStyle,
                                                             "unknown cell style `" + name + "`"));
        choice.style = std::move(*builtin);
    }
    // Decided by the requested name, not by where the style came from: a workbook style stored as
    // "Percent" also gives only its number format.
    choice.number_only = std::find(std::begin(kNumberStyles), std::end(kNumberStyles), name) !=
                         std::end(kNumberStyles);
    // Maps one style id to the id with the choice laid over it. It holds `choice` by reference, so
    // it must not be kept beyond this call.
    const auto change = [&](model::StyleTable& styles, std::uint32_t id) {
        return changed_style(styles, id, [&](model::Style& s) { apply_cell_style(choice, s); });
    };
    return run_restyle(engine, params, change);
}

CommandResult new_cell_style(Engine& engine, const Json& params) {
    const std::optional<std::string_view> given = param_str(params, "name");
    if (!given)
        return std::unexpected(
            CommandError::invalid(command_ids::kHomeNewCellStyle, "missing `name`"));
    const std::string name(*given);
    auto doc = active_document(engine);
    if (!doc) return std::unexpected(CommandError::no_workbook());
    auto from = cell_arg_active(engine, params, "fromCell");
    if (!from) return std::unexpected(from.error());
    const model::Workbook& wb = (*doc)->workbook();
    const model::Sheet* sheet = wb.find_sheet(wb.active_sheet.get());
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    // Without "fromCell" the style comes from the active cell of the selection.
    const CellRef at = from->value_or((*doc)->selection.active);
    // A copy of the style's values, not its id, so restyling the source cell later does not alter
    // the named style.
    const model::Style style = wb.styles->get(sheet->style_at(at.row, at.col));
    auto done = commit(engine, [&](Transaction& tx) -> CommandResult {
        auto& styles = tx.workbook.cell_styles.write();
        // Drops every entry whose name matches apart from case before adding the new one, so a
        // name stays unique for the lookup in `cell_style`. Saving "My Style" over "my style"
        // keeps the new spelling and moves the entry to the end.
        std::erase_if(styles,
                      [&](const auto& entry) { return eq_ignore_ascii_case(entry.first, name); });
        styles.emplace_back(name, style);
        return Json();
    });
    if (!done) return done;
    return Json{{"name", name}};
}

}  // namespace calvix::engine::format
