// ui/ribbon/menus/table_style_quick_gallery.cpp — the Table Design tab's
// strip of seven table style swatches and the button that opens the full
// gallery.
#include <imgui.h>

#include <array>
#include <optional>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/app_state/ribbon_state.h"
#include "ui/app_state/window_state.h"
#include "ui/keytips/keytip_table.h"
#include "ui/keytips/paint_keytip.h"
#include "ui/ribbon/galleries/style_galleries.h"
#include "ui/ribbon/menus/menus.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/popup_look.h"
#include "ui/widgets/buttons.h"

namespace calvix::ui {

namespace {

// Draws a row of seven clickable style previews, followed by a chevron button that anchors the
// full gallery's drop-down. The previews use the active workbook's theme, so without an active
// document nothing is drawn. A click is remembered during the loop and sent as one table style
// command, with the table's name, after the last swatch.
constexpr std::array<std::string_view, 7> kQuickStyles = {
    "TableStyleLight1", "TableStyleLight2", "TableStyleLight3", "TableStyleLight4",
    "TableStyleLight5", "TableStyleLight6", "TableStyleLight7"};

// A ring `width` wide lying wholly outside [min, max] grown by `grow`.
void ring(const Response& r, float grow, float width, ImU32 colour) {
    // AddRect centres its stroke on the rectangle, so half the width is added to keep the inner
    // edge at `grow`. With grow 2.5 and width 2 the line sits 3.5 out and covers 2.5 to 4.5.
    const float out = grow + width / 2;
    ImGui::GetWindowDrawList()->AddRect(ImVec2(r.min.x - out, r.min.y - out),
                                        ImVec2(r.max.x + out, r.max.y + out), colour, 2, 0, width);
}

}  // namespace

void table_style_quick_gallery(const QuickGalleryInputs& inputs, toolkit::Context& context) {
    const RibbonContext& ribbon = inputs.ribbon;
    // Only the horizontal spacing changes; the vertical one is carried over. The push must be
    // matched on both ways out, including the early return below.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(3, ImGui::GetStyle().ItemSpacing.y));
    auto doc = ribbon.engine.active_document();
    if (!doc) {
        ImGui::PopStyleVar();
        return;
    }
    const model::Theme& theme = *(*doc)->workbook().theme;
    const theme::Palette palette = theme::palette(context);
    // Holding the choice until the loop ends means all seven swatches are painted from the same
    // theme reference before a command can change the document.
    std::optional<std::string_view> picked;
    for (const std::string_view style : kQuickStyles) {
        const Response r = interact(style, ImVec2(52, 40));
        paint_table_style_preview(palette, r.min, r.max, theme, style);
        if (style == inputs.current_style) ring(r, 2.5f, 2, inputs.outline_colour);
        if (r.hovered) {
            // Painted after the current style's ring, so on a hovered current swatch this one lies
            // on top where the two meet, between 2.5 and 3 pixels out.
            ring(r, 1, 2, IM_COL32(0xE8, 0x7D, 0x2B, 255));
            toolkit::tooltip(style);
        }
        note_menu_entry(style, r);
        if (r.clicked) picked = style;
        ImGui::SameLine();
    }
    if (picked)
        ribbon.commands.dispatch(engine::command_ids::kTableStyle,
                                 Json{{"style", *picked}, {"table", inputs.table_name}});
    // Unpacks the 32-bit colour from its lowest byte upwards: 0xFF2B7DE8 gives 0xE8, 0x7D, 0x2B
    // and 0xFF. The shift binds tighter than the mask, so no inner brackets are needed.
    const theme::Color icon{static_cast<std::uint8_t>(inputs.icon_colour & 0xFF),
                            static_cast<std::uint8_t>(inputs.icon_colour >> 8 & 0xFF),
                            static_cast<std::uint8_t>(inputs.icon_colour >> 16 & 0xFF),
                            static_cast<std::uint8_t>(inputs.icon_colour >> 24 & 0xFF)};
    const Response more =
        icon_button(context, Icon::ChevronDown, icon, "More Table Styles", 18, 40);
    note_menu_entry("More Table Styles", more);
    constexpr std::array<std::string_view, 1> kStyle = {engine::command_ids::kTableStyle};
    // The badge is anchored at the middle of the chevron's bottom edge and is painted only while
    // keytips are on.
    if (ribbon.window.keytips.on())
        keytips::paint_control_keytip(
            ribbon.window.keytips, context,
            keytips::keytip_for_group(ribbon.window.keytips.prefix(), kStyle),
            ImVec2((more.min.x + more.max.x) / 2, more.max.y));
    ribbon_dropdown(ribbon, context, "table_style_gallery:table.style", more);
    ImGui::PopStyleVar();
}

}  // namespace calvix::ui
