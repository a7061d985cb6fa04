// ui/ribbon/controls/ribbon_controls.cpp — the active cell's style, the
// separator, the drop-down popups of the ribbon's buttons and the command
// menus drawn in them.
#include "ui/ribbon/controls/ribbon_controls.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <utility>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/format/restyle.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/app_state/ribbon_state.h"
#include "ui/app_state/window_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/keytips/keytip_table.h"
#include "ui/keytips/paint_keytip.h"
#include "ui/ribbon/menus/menus.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/popup_place.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui {

namespace {

// The recording tests install; none in the program.
RibbonControls* g_menu_recording = nullptr;

void separator_line(const theme::Palette& palette) {
    const Response r = interact("##ribbon_separator", ImVec2(13, 72), Sense::Hover);
    const float x = std::floor((r.min.x + r.max.x) / 2) + 0.5f;
    // Where one group ends: the ribbon shows only whole groups.
    if (toolkit::Context* context = toolkit::Context::current())
        context->widgets().note(kRibbonGroupEnd, x, r.min.y, 0, r.max.y - r.min.y);
    ImGui::GetWindowDrawList()->AddLine(ImVec2(x, r.min.y + 6), ImVec2(x, r.max.y - 6),
                                        palette.separator.packed(), 1);
}

}  // namespace

model::Style active_cell_style(const engine::Engine& engine) {
    auto style = engine::active_cell_style(engine);
    return style ? std::move(*style) : model::Style{};
}

void ribbon_separator(toolkit::Context& context) {
    separator_line(theme::palette(context));
}

void ribbon_separator() {
    // Without the context the set follows the visuals in force: dark
    // visuals draw light text.
    const ImVec4 text = ImGui::GetStyle().Colors[ImGuiCol_Text];
    const bool dark = text.x + text.y + text.z > 1.5f;
    separator_line(dark ? theme::Palette::dark_set() : theme::Palette::light());
}

bool ribbon_dropdown(std::string_view popup, const Response& anchor, bool force_open) {
    static const std::function<void()> kEmpty = [] { ImGui::Dummy(ImVec2(220, 1)); };
    return ribbon_dropdown(popup, anchor, force_open, kEmpty);
}

namespace {

// Opens, places and begins the popup; whether it is open. A fixed `width`
// is that of the drawing area inside the popup's padding. The popup hangs
// below the anchor, moved left (and up) as far as it must to stay on the
// screen (by its size in the frame before).
bool begin_dropdown(std::string_view popup, const Response& anchor, bool force_open, float width,
                    float max_height) {
    toggle_popup(anchor, popup);
    const ImGuiID popup_id = ImGui::GetID(popup.data(), popup.data() + popup.size());
    if (force_open && !ImGui::IsPopupOpen(popup_id, ImGuiPopupFlags_None))
        ImGui::OpenPopup(popup_id);
    if (!ImGui::IsPopupOpen(popup_id, ImGuiPopupFlags_None)) return false;
    // Only an open popup needs its name as text; a closed one costs no string.
    const std::string id(popup);
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    const std::string width_text = id + "#width";
    const ImGuiID width_key = ImGui::GetID(width_text.c_str());
    const float padding = 2 * ImGui::GetStyle().WindowPadding.x;
    const float known = width > 0 ? width + padding : storage.GetFloat(width_key, 0);
    const std::string height_text = id + "#height";
    const ImGuiID height_key = ImGui::GetID(height_text.c_str());
    const ImGuiViewport& screen = *ImGui::GetMainViewport();
    // In a short window a long menu moves up as far as it must for its
    // last entries to stay on the screen (by its height in the frame before).
    ImGui::SetNextWindowPos(toolkit::shift_inside(
        ImVec2(anchor.min.x, anchor.max.y), ImVec2(known, storage.GetFloat(height_key, 0)),
        screen.WorkPos,
        ImVec2(screen.WorkPos.x + screen.WorkSize.x, screen.WorkPos.y + screen.WorkSize.y)));
    const float high = max_height > 0 ? max_height : FLT_MAX;
    if (width > 0)
        ImGui::SetNextWindowSizeConstraints(ImVec2(width + padding, 0),
                                            ImVec2(width + padding, high));
    else if (max_height > 0)
        ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(FLT_MAX, high));
    if (!ImGui::BeginPopup(id.c_str())) return false;
    storage.SetFloat(width_key, ImGui::GetWindowWidth());
    storage.SetFloat(height_key, ImGui::GetWindowHeight());
    return true;
}

// A list menu closes on any click inside it, once its entry has run.
void end_dropdown(DropdownCloses closes) {
    if (closes == DropdownCloses::OnAnyClick && ImGui::IsMouseReleased(ImGuiMouseButton_Left) &&
        ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows))
        ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

}  // namespace

bool ribbon_dropdown(std::string_view popup, const Response& anchor, bool force_open,
                     const std::function<void()>& body, DropdownCloses closes) {
    if (!begin_dropdown(popup, anchor, force_open, 0, 0)) return false;
    if (body) body();
    end_dropdown(closes);
    return true;
}

bool ribbon_dropdown(const RibbonContext& ribbon, toolkit::Context& context, std::string_view popup,
                     const Response& anchor, bool force_open) {
    const std::optional<MenuBodyLayout> layout = menu_body_layout(popup);
    if (!layout) return ribbon_dropdown(popup, anchor, force_open);
    if (!begin_dropdown(popup, anchor, force_open, layout->width, layout->max_height)) return false;
    // Escape closes the open drop-down before the grid sees it.
    if (context.consume_key(toolkit::Key::Escape)) ImGui::CloseCurrentPopup();
    draw_menu_body(ribbon, context, popup);
    end_dropdown(layout->closes);
    return true;
}

void close_ribbon_dropdown(std::string_view popup) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const std::string id_text(popup);
    const ImGuiID id = ImGui::GetID(id_text.c_str());
    for (int i = 0; i < g.OpenPopupStack.Size; ++i)
        if (g.OpenPopupStack[i].PopupId == id) {
            ImGui::ClosePopupToLevel(i, true);
            return;
        }
}

bool take_pending_control(RibbonState& ribbon, std::string_view command) {
    if (!ribbon.pending_control || *ribbon.pending_control != command) return false;
    ribbon.pending_control.reset();
    return true;
}

std::optional<std::string_view> menu_keytip(std::string_view typed, std::string_view command) {
    for (const std::string_view keys : keytips::keytips_for_command(command))
        if (keys.size() == typed.size() + 1 && keys.starts_with(typed)) return keys;
    return std::nullopt;
}

Response menu_entry_button(toolkit::Context& context, std::string_view label, float min_width,
                           float height, bool selected) {
    // Currency signs and marks outside the atlas are baked for later frames.
    context.need_glyphs(label);
    const TextFont font = family_font("ui", 13);
    const ImVec2 size = text_size(font, label);
    const float width = std::max(min_width, size.x + 16 + 24);
    ImGui::PushID(label.data(), label.data() + label.size());
    const Response r = interact("##menu_entry", ImVec2(width, height));
    ImGui::PopID();
    const theme::Palette palette = theme::palette(context);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    if (r.held)
        painter.AddRectFilled(r.min, r.max, palette.pressed.packed(), 4);
    else if (r.hovered || selected)
        painter.AddRectFilled(r.min, r.max, palette.hover.packed(), 4);
    paint_text(painter, font, ImVec2(r.min.x + 8, r.min.y + (height - size.y) / 2), palette.text,
               label);
    note_menu_entry(label, r);
    return r;
}

Response plain_menu_button(std::string_view label) {
    const std::string text(label);
    const bool pressed = ImGui::Button(text.c_str());
    Response r;
    r.min = ImGui::GetItemRectMin();
    r.max = ImGui::GetItemRectMax();
    r.hovered = ImGui::IsItemHovered();
    r.clicked = pressed;
    note_menu_entry(label, r);
    return r;
}

MenuItem dialog_item(std::string_view label, DialogId dialog, Json params) {
    return MenuItem{label, keytips::dialog_command(dialog), std::move(params), dialog};
}

void menu_command_item(const RibbonContext& ribbon, toolkit::Context& context,
                       std::span<const MenuItem> items) {
    const std::uint8_t language = ribbon.settings.language;
    for (const MenuItem& item : items) {
        if (item.label == "-") {
            ImGui::Separator();
            continue;
        }
        const Response r = menu_entry_button(context, tr(item.label, language));
        if (g_menu_recording) g_menu_recording->commands.emplace_back(item.command);
        if (ribbon.window.keytips.on())
            if (const auto keys = menu_keytip(ribbon.window.keytips.prefix(), item.command))
                keytips::paint_keytip(ribbon.window.keytips, context, *keys,
                                      ImVec2(r.max.x - 10, (r.min.y + r.max.y) / 2));
        if (!r.clicked) continue;
        if (item.dialog)
            ribbon.commands.open_dialog(*item.dialog, item.params);
        else if (item.command == engine::command_ids::kEditPaste)
            ribbon.services.paste();
        else
            ribbon.commands.dispatch(std::string(item.command), item.params);
    }
}

MenuRecording::MenuRecording(RibbonControls& controls) : previous_(g_menu_recording) {
    g_menu_recording = &controls;
}

MenuRecording::~MenuRecording() {
    g_menu_recording = previous_;
}

void note_menu_entry(std::string_view label, const Response& r) {
    if (g_menu_recording) g_menu_recording->note(label, r);
    if (toolkit::Context* context = toolkit::Context::current())
        context->widgets().note("menu:", label, r.min.x, r.min.y, r.max.x - r.min.x,
                                r.max.y - r.min.y);
}

void note_ribbon_control(toolkit::Context& context, std::string_view name, const Response& r) {
    context.widgets().note("ribbon:", name, r.min.x, r.min.y, r.max.x - r.min.x, r.max.y - r.min.y);
}

}  // namespace calvix::ui
