// ui/ribbon/galleries/style_galleries.cpp — the table style and cell style
// galleries with their preview cells and the table style picture.
#include "ui/ribbon/galleries/style_galleries.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/format/format_handlers.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "engine/tables/palettes.h"
#include "model/styles/style.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/controls/ribbon_controls.h"
#include "ui/theme/font_setup.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/popup_look.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/strong_label.h"

namespace calvix::ui {

namespace {

// Draws the two style galleries as grids of clickable cells inside an open popup. A gallery first
// reserves its width, then fetches the active document's theme and stops if there is none, and
// otherwise draws a heading and a grid for each family or section. The cell functions claim a
// rectangle with interact, paint into it through the window's draw list, and on a click dispatch
// the command and close the popup. Later paint covers earlier paint, so the order of the draw
// calls matters.
const ImVec2 kTableCell(54, 38);
const ImVec2 kStyleCell(82, 24);
constexpr float kGridSpacing = 4;
// Holds seven table cells: 7 × 54 plus 6 gaps of 4 is 402 points. A wider cell or another column
// has to fit this limit.
constexpr float kTableGalleryWidth = 430;
// Holds six style cells: 6 × 82 plus 5 gaps of 4 is 512 points.
constexpr float kCellGalleryWidth = 520;

// The family name is part of the style name sent to the engine and the count is its highest
// number, so {"Light", 21} stands for TableStyleLight1 to TableStyleLight21.
constexpr std::array<TableStyleFamily, 3> kFamilies = {{
    {"Light", 21},
    {"Medium", 28},
    {"Dark", 11},
}};

// These strings, like those of the next four arrays, are the drawn text, the engine's lookup key
// and the command's parameter at once, so rewording one changes which style is applied.
constexpr std::array<std::string_view, 4> kGoodBad = {"Normal", "Bad", "Good", "Neutral"};
constexpr std::array<std::string_view, 8> kDataModel = {
    "Calculation", "Check Cell", "Explanatory Text", "Input",
    "Linked Cell", "Note",       "Output",           "Warning Text"};
constexpr std::array<std::string_view, 6> kTitles = {"Heading 1", "Heading 2", "Heading 3",
                                                     "Heading 4", "Title",     "Total"};
// With six cells to a row, the order gives one row each for the 20%, 40%, 60% and full accents,
// with the same accent number in each column.
constexpr std::array<std::string_view, 24> kThemed = {
    "20% - Accent1", "20% - Accent2", "20% - Accent3", "20% - Accent4", "20% - Accent5",
    "20% - Accent6", "40% - Accent1", "40% - Accent2", "40% - Accent3", "40% - Accent4",
    "40% - Accent5", "40% - Accent6", "60% - Accent1", "60% - Accent2", "60% - Accent3",
    "60% - Accent4", "60% - Accent5", "60% - Accent6", "Accent1",       "Accent2",
    "Accent3",       "Accent4",       "Accent5",       "Accent6"};
constexpr std::array<std::string_view, 5> kNumber = {"Comma", "Comma [0]", "Currency",
                                                     "Currency [0]", "Percent"};
// The sections only hold spans over the arrays above, which works because those arrays live as
// long as the program.
constexpr std::array<CellStyleSection, 5> kSections = {{
    {"Good, Bad and Neutral", kGoodBad},
    {"Data and Model", kDataModel},
    {"Titles and Headings", kTitles},
    {"Themed Cell Styles", kThemed},
    {"Number Format", kNumber},
}};

ImU32 opaque(model::Rgb rgb) {
    return IM_COL32(rgb.r, rgb.g, rgb.b, 255);
}

// An RGB or theme colour as drawn; none for Auto or absent.
std::optional<ImU32> drawn(const std::optional<model::Color>& color, const model::Theme& theme) {
    // An empty result leaves the choice to the caller, which skips the shape or falls back to a
    // palette colour.
    if (!color || color->is_auto()) return std::nullopt;
    const std::optional<model::Rgb> rgb = color->to_rgb(theme);
    if (!rgb) return std::nullopt;
    return opaque(*rgb);
}

// The orange hover ring, 2 points wide, around the cell grown by 1.5.
void hover_ring(const theme::Palette& palette, const Response& r) {
    // AddRect centres its stroke on the rectangle: grow by half the width
    // more so the ring lies wholly outside.
    ImGui::GetWindowDrawList()->AddRect(ImVec2(r.min.x - 2.5f, r.min.y - 2.5f),
                                        ImVec2(r.max.x + 2.5f, r.max.y + 2.5f),
                                        palette.icon_orange.packed(), 2, 0, 2);
}

float border_width(model::BorderStyle style) {
    using B = model::BorderStyle;
    // Only the weight of a border is kept; the caller draws one solid line, so dashes and the gap
    // of a double line do not show. None would also give 1, so the caller must test for it first.
    switch (style) {
        case B::Medium:
        case B::MediumDashed:
        case B::MediumDashDot:
        case B::MediumDashDotDot:
        case B::SlantDashDot:
            return 2;
        case B::Thick:
        case B::Double:
            return 3;
        default:
            return 1;
    }
}

// A heading label in strong text.
void heading(const theme::Palette& palette, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, palette.text.packed());
    strong_label(text);
    ImGui::PopStyleColor();
}

// The grid of one group: its cells drawn by `body` with 4 points between
// them in both directions, under an id made of `salt` and the heading.
template <typename Body>
void style_grid(std::string_view salt, std::string_view name, Body&& body) {
    // Gives ids such as "tg:Light", so cells of different grids do not clash. PushID hashes the
    // text at once, which lets the string be a local.
    const std::string id = std::string(salt) + ":" + std::string(name);
    ImGui::PushID(id.c_str());
    // ImGui uses this spacing both for SameLine and between rows. The push and pop calls must stay
    // paired in reverse order around the body.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kGridSpacing, kGridSpacing));
    ImGui::BeginGroup();
    body();
    ImGui::EndGroup();
    ImGui::PopStyleVar();
    ImGui::PopID();
}

// The pointer is borrowed from the active workbook; use it within the current draw and do not
// store it. Null means that no document is active.
const model::Theme* active_theme(const RibbonContext& ribbon) {
    auto doc = engine::active_document(ribbon.engine);
    return doc ? &*(*doc)->workbook().theme : nullptr;
}

}  // namespace

std::span<const TableStyleFamily> table_style_families() noexcept {
    return kFamilies;
}

std::span<const CellStyleSection> cell_style_sections() noexcept {
    return kSections;
}

void paint_table_style_preview(const theme::Palette& palette, ImVec2 min, ImVec2 max,
                               const model::Theme& theme, std::string_view style) {
    const engine::TableStylePalette colors = engine::table_style_palette(style);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.AddRectFilled(min, max, palette.white.packed());
    const float width = max.x - min.x;
    // Five equal rows: a 38-point cell gives rows of 7.6. Row 0 is the header, rows 1 and 3 take
    // the first band's fill, rows 2 and 4 the second's.
    const float row = (max.y - min.y) / 5;
    const std::optional<ImU32> line = drawn(colors.row_line, theme);
    const std::optional<ImU32> header_font = drawn(colors.header_font, theme);
    for (int i = 0; i < 5; ++i) {
        const float top = min.y + row * static_cast<float>(i);
        const float bottom = top + row;
        const std::optional<model::Color>& fill =
            i == 0 ? colors.header_fill : (i % 2 == 1 ? colors.band1_fill : colors.band2_fill);
        // A band without a fill lets the white ground painted earlier show through.
        if (const auto f = drawn(fill, theme))
            painter.AddRectFilled(ImVec2(min.x, top), ImVec2(max.x, bottom), *f);
        // Set half a point above the row's end, the 1-point line stays inside its own row and the
        // next row's fill does not cover it.
        if (line)
            painter.AddLine(ImVec2(min.x, bottom - 0.5f), ImVec2(max.x, bottom - 0.5f), *line);
        const ImU32 mark =
            i == 0 ? header_font.value_or(palette.black.packed()) : palette.grey_fixed.packed();
        // Rounding down and adding a half centres the 1-point stroke on a pixel row: top 0 and
        // bottom 7.6 give 3.5.
        const float mid = std::floor((top + bottom) / 2) + 0.5f;
        for (int k = 0; k < 3; ++k) {
            // Three 10-point dashes stand for text. In a 54-point cell the step is 46 / 3, so they
            // start about 4, 19.3 and 34.7 points from the left edge.
            const float x = min.x + 4 + static_cast<float>(k) * (width - 8) / 3;
            painter.AddLine(ImVec2(x, mid), ImVec2(x + 10, mid), mark);
        }
    }
    // The frame comes last so that the fills do not cover it.
    painter.AddRect(min, max, palette.separator.packed());
}

void table_style_cells(int count, std::string_view family, const model::Theme& theme,
                       const RibbonContext& ribbon, toolkit::Context& context,
                       std::string_view command) {
    const theme::Palette palette = theme::palette(context);
    // Style numbers start at 1, so `count` itself is included.
    for (int n = 1; n <= count; ++n) {
        const std::string name = "TableStyle" + std::string(family) + std::to_string(n);
        const Response r = interact(name, kTableCell);
        paint_table_style_preview(palette, r.min, r.max, theme, name);
        if (r.hovered) {
            hover_ring(palette, r);
            toolkit::tooltip(name);
        }
        note_menu_entry(name, r);
        if (r.clicked) {
            ribbon.commands.dispatch(std::string(command), Json{{"style", name}});
            // The loop goes on after a pick, so the remaining cells are still drawn in this frame.
            ImGui::CloseCurrentPopup();
        }
        // Stays on the row except after each seventh cell and after the last: the 11 Dark styles
        // make rows of 7 and 4, and what follows the grid starts on a new line.
        if (n % 7 != 0 && n != count) ImGui::SameLine();
    }
}

void cell_style_cells(std::span<const std::string_view> names, const model::Theme& theme,
                      const RibbonContext& ribbon, toolkit::Context& context) {
    const theme::Palette palette = theme::palette(context);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImU32 text_default = palette.black.packed();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view name = names[i];
        // A name the engine does not know is previewed in the default style.
        const model::Style style =
            engine::format::builtin_cell_style(name, theme).value_or(model::Style{});
        const Response r = interact(name, kStyleCell);
        std::optional<ImU32> fill;
        // Only the pattern's foreground colour is used, so a patterned fill previews as a flat
        // one.
        if (style.fill.pattern != model::PatternType::None) fill = drawn(style.fill.fg, theme);
        painter.AddRectFilled(r.min, r.max, fill.value_or(palette.white.packed()));
        painter.AddRect(r.min, r.max, palette.separator.packed());
        // Of the style's borders only the bottom one is previewed.
        const model::BorderLine& bottom = style.borders.bottom;
        if (bottom.style != model::BorderStyle::None) {
            // A stroke of 3, the widest border_width returns, reaches from 3 points above the
            // cell's bottom edge exactly to that edge.
            const float y = r.max.y - 1.5f;
            painter.AddLine(ImVec2(r.min.x, y), ImVec2(r.max.x, y),
                            drawn(bottom.color, theme).value_or(text_default),
                            border_width(bottom.style));
        }
        // Keeps the sample legible and within the 24-point cell: a size of 18 is drawn at 15, and
        // 8 at 10.
        const float size = std::clamp(style.font.size, 10.0f, 15.0f);
        const TextFont font = family_font(
            theme::cell_font_family(style.font.name, style.font.bold, style.font.italic), size);
        const ImVec2 extent = text_size(font, name);
        const ImU32 ink = drawn(style.font.color, theme).value_or(text_default);
        // The end pointer is passed because a string_view need not end in a zero byte.
        painter.AddText(font.font, font.size,
                        ImVec2(r.min.x + 4, r.min.y + (kStyleCell.y - extent.y) / 2), ink,
                        name.data(), name.data() + name.size());
        if (r.hovered) hover_ring(palette, r);
        note_menu_entry(name, r);
        if (r.clicked) {
            ribbon.commands.dispatch(engine::command_ids::kHomeCellStyle, Json{{"name", name}});
            ImGui::CloseCurrentPopup();
        }
        // Six to a row, with no SameLine after the last cell: 8 names make rows of 6 and 2.
        if ((i + 1) % 6 != 0 && i + 1 != names.size()) ImGui::SameLine();
    }
}

void table_style_gallery(const RibbonContext& ribbon, toolkit::Context& context,
                         std::string_view command) {
    // A zero-height item sets the width before the early return, so the popup keeps its width even
    // without a document.
    ImGui::Dummy(ImVec2(kTableGalleryWidth, 0));
    const model::Theme* theme = active_theme(ribbon);
    if (!theme) return;
    for (const TableStyleFamily& family : kFamilies) {
        heading(theme::palette(context), family.name);
        style_grid("tg", family.name, [&] {
            table_style_cells(family.count, family.name, *theme, ribbon, context, command);
        });
    }
}

void cell_styles_gallery(const RibbonContext& ribbon, toolkit::Context& context) {
    ImGui::Dummy(ImVec2(kCellGalleryWidth, 0));
    const model::Theme* theme = active_theme(ribbon);
    if (!theme) return;
    for (const CellStyleSection& section : kSections) {
        heading(theme::palette(context), section.heading);
        // The body runs inside style_grid before it returns, so capturing locals by reference is
        // sound here.
        style_grid("csg", section.heading,
                   [&] { cell_style_cells(section.names, *theme, ribbon, context); });
    }
}

}  // namespace calvix::ui
