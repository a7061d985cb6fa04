// ui/ribbon/tab_frame.cpp — the tab bodies' kit: badges, buttons by icon
// code, check boxes, outlines and drop-downs.
#include "ui/ribbon/tab_frame.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/engine.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/app_state/ribbon_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/keytips/keytip_table.h"
#include "ui/keytips/paint_keytip.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/buttons.h"

namespace calvix::ui {

// Gives the tab bodies one set of drawing helpers over a frame's shared context, palette and typed
// keytip keys. A button or check box is drawn first, then its rectangle is noted under a name and
// can anchor a badge; commands and dialogs go out through the ribbon's command entry. The helpers
// build on ImGui's current line and last item, so the order of calls decides the layout. The frame
// holds references and a view of the keys, so what it was built from must outlive it.
TabFrame::TabFrame(const RibbonContext& r, toolkit::Context& c, RibbonControls* d)
    : ribbon(r),
      context(c),
      palette(theme::palette(c)),
      drawn(d),
      keys(r.window.keytips.prefix()) {}

void TabFrame::badge(std::string_view command, const Response& r) const {
    if (!ribbon.window.keytips.on()) return;
    keytips::paint_control_keytip(ribbon.window.keytips, context,
                                  keytips::keytip_for_command(keys, command),
                                  ImVec2(r.center().x, r.max.y));
}

void TabFrame::group_badge(std::span<const std::string_view> commands, const Response& r) const {
    if (!ribbon.window.keytips.on()) return;
    keytips::paint_control_keytip(ribbon.window.keytips, context,
                                  keytips::keytip_for_group(keys, commands),
                                  ImVec2(r.center().x, r.max.y));
}

void TabFrame::group_prefix_badges(std::span<const std::string_view> commands,
                                   const Response& r) const {
    if (!ribbon.window.keytips.on()) return;
    const keytips::KeytipList badges = keytips::keytip_group_prefixes(keys, commands);
    keytips::paint_control_keytips(ribbon.window.keytips, context,
                                   std::span(badges.begin(), badges.size),
                                   ImVec2(r.center().x, r.max.y));
}

void TabFrame::send(std::string_view command, Json params) const {
    ribbon.commands.dispatch(std::string(command), std::move(params));
}

void TabFrame::open(DialogId dialog, Json params) const {
    ribbon.commands.open_dialog(dialog, std::move(params));
}

bool TabFrame::take_pending(std::string_view command) const {
    return take_pending_control(ribbon.state, command);
}

void tab_separator() {
    ribbon_separator();
    ImGui::SameLine();
}

Response tab_large(const TabFrame& tab, std::string_view name, Icon icon, std::string_view label,
                   Tooltip tooltip, bool arrow) {
    const Response r = large_button(tab.context, icon, label, tooltip, arrow);
    tab.note(name, r);
    // Keeps the layout on the line, so large buttons stand side by side; tab_small makes no such
    // call, so small ones stack downwards.
    ImGui::SameLine();
    return r;
}

Response tab_small(const TabFrame& tab, std::string_view name, Icon icon, std::string_view label,
                   Tooltip tooltip, bool arrow) {
    const Response r = small_button(tab.context, icon, label, tooltip, arrow);
    tab.note(name, r);
    return r;
}

void tab_caption(const TabFrame& tab, std::string_view text) {
    ImGui::SameLine();
    const std::string_view shown = tr(text, tab.ribbon.settings.language);
    const TextFont font = family_font("ui", 12.5f);
    // Measured after the translation, since the space reserved must fit the text that is painted.
    const ImVec2 size = text_size(font, shown);
    // Read before the Dummy, which moves the cursor on. A text 14 high is painted (24 - 14) / 2 =
    // 5 below the top and 2 in from the left.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(size.x + 4, 24));
    paint_text(*ImGui::GetWindowDrawList(), font, ImVec2(at.x + 2, at.y + (24 - size.y) / 2),
               tab.palette.text, shown);
}

bool tab_check(const TabFrame& tab, std::string_view name, std::string_view caption, bool& value,
               bool enabled) {
    if (!enabled) ImGui::BeginDisabled();
    // ImGui shows only the part before "##" but makes the id from the whole, so boxes with equal
    // captions stay apart as long as their names differ.
    const std::string id = std::string(caption) + "##" + std::string(name);
    const bool changed = ImGui::Checkbox(id.c_str(), &value);
    if (!enabled) ImGui::EndDisabled();
    Response r;
    // These read the last item drawn, so no other item may come between the check box and here;
    // EndDisabled adds none.
    r.min = ImGui::GetItemRectMin();
    r.max = ImGui::GetItemRectMax();
    tab.note(name, r);
    return changed && enabled;
}

// Opens a group that the caller must close; tab_column does so with EndGroup after its body.
void begin_tab_column() {
    ImGui::BeginGroup();
    // The column before this one ended on a row of framed boxes, whose text
    // offset the toolkit carries over to the row continued beside it; a
    // heading first in this column would stand that much lower than the
    // heading of the column before.
    ImGui::GetCurrentWindow()->DC.CurrLineTextBaseOffset = 0;
}

void paint_outline(const Response& r, theme::Color colour, float thickness) {
    // Goes to the window's draw list, over what is already painted there, and takes up no layout
    // space.
    ImGui::GetWindowDrawList()->AddRect(r.min, r.max, colour.packed(), 5, 0, thickness);
}

void tab_menu(const TabFrame& tab, std::string_view popup, const Response& anchor,
              bool force_open) {
    ribbon_dropdown(tab.ribbon, tab.context, popup, anchor, force_open);
}

}  // namespace calvix::ui
