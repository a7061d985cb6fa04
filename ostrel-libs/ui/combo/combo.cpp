// ostrel-libs/ui/combo/combo.cpp — the closed box, the popup's side, room
// and close rules, and the arrow.
//
// The popup is Dear ImGui's popup (its open stack is the toolkit's popup
// memory, so one popup is open per level and other popups close it), made
// auto-sized and capped: without a header or a footer the popup window is
// the scroll area; with one, the rows go into a child window between them.
// Rows never close the popup by themselves (the selectable close flag is
// held off inside it): the close behaviour alone decides, after the list.
#include "ostrel-libs/ui/combo/combo.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace ostrel::ui {
namespace {

StyleModifier& popup_look_slot() {
    static StyleModifier look;
    return look;
}

ImGuiWindow* popup_window(ImGuiID popup_id) {
    char name[20];
    ImFormatString(name, IM_ARRAYSIZE(name), "##Popup_%08x", popup_id);
    return ImGui::FindWindowByName(name);
}

// The toolkit drew the popup in this frame or the previous one.
bool popup_seen(ImGuiWindow* window) {
    return window != nullptr && (window->Active || window->WasActive);
}

PopupRect screen_rect() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    return {viewport->Pos,
            ImVec2(viewport->Pos.x + viewport->Size.x, viewport->Pos.y + viewport->Size.y)};
}

// The popup's height in the previous frame as its content asked for it,
// capped by its greatest height and the screen: the toolkit sizes an
// auto-sized window from its content one frame late, so its own size lags
// on the first frame of an opening. Zero when it was never drawn.
float last_height(const ComboPopup& popup, ImGuiWindow* window, float screen_height) {
    if (!window) return 0;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float frame = 2 * std::round(style.WindowPadding.y) + 2 * style.PopupBorderSize;
    const float content = window->DC.CursorMaxPos.y - window->DC.CursorStartPos.y;
    const float ideal = std::max(content, 0.0f) + frame;
    return std::min({ideal, popup.max_height + frame, screen_height});
}

// Whether a popup of `height` fits at `side`.
bool fits(Alignment side, PopupRect anchor, PopupRect screen, float height) {
    if (side.parent_y == side.child_y) return true;
    return popup_room(side, anchor, screen) >= height;
}

// The toolkit's own choice: the alignment, else the alternative, whichever
// fits the popup's last known size.
Alignment best_alignment(const ComboPopup& popup, ImGuiWindow* window) {
    const PopupRect screen = screen_rect();
    const float height = last_height(popup, window, screen.height());
    if (height <= 0) return popup.align;
    if (fits(popup.align, popup.field, screen, height)) return popup.align;
    if (popup.alternative && fits(*popup.alternative, popup.field, screen, height))
        return *popup.alternative;
    return popup.align;
}

bool pointer_event_this_frame() {
    return ImGui::IsMouseClicked(ImGuiMouseButton_Left) ||
           ImGui::IsMouseReleased(ImGuiMouseButton_Left) ||
           ImGui::IsMouseClicked(ImGuiMouseButton_Right);
}

bool escape_pressed() {
    const int key = ImGui::GetIO().KeyMap[ImGuiKey_Escape];
    return key >= 0 && ImGui::IsKeyPressed(key, false);
}

}  // namespace

void set_popup_look(StyleModifier look) {
    popup_look_slot() = std::move(look);
}

ImGuiID combo_box_id(Id id_source) {
    const char* bytes = reinterpret_cast<const char*>(&id_source);
    return ImGui::GetID(bytes, bytes + sizeof id_source);
}

ImGuiID combo_popup_id(ImGuiID field_id) {
    return ImHashStr("popup", 0, field_id);
}

Id popup_key(ImGuiID popup_id, std::string_view key) {
    return id_with(popup_id, key);
}

bool combo_popup_open(ImGuiID popup_id) {
    return ImGui::IsPopupOpen(popup_id, ImGuiPopupFlags_None);
}

void open_combo_popup(ImGuiID popup_id) {
    if (!combo_popup_open(popup_id)) ImGui::OpenPopupEx(popup_id, ImGuiPopupFlags_None);
}

void close_combo_popup(ImGuiID popup_id) {
    ImGuiContext& g = *GImGui;
    for (int i = 0; i < g.OpenPopupStack.Size; ++i)
        if (g.OpenPopupStack[i].PopupId == popup_id) {
            ImGui::ClosePopupToLevel(i, true);
            return;
        }
}

void toggle_combo_popup(ImGuiID field_id, bool held, bool clicked, ImGuiID popup_id) {
    ImGuiStorage& storage = ImGui::GetCurrentWindow()->StateStorage;
    const ImGuiID was_open_key = field_id ^ 0x5bd1e995u;
    if (!held && !clicked) storage.SetBool(was_open_key, combo_popup_open(popup_id));
    if (clicked) {
        if (storage.GetBool(was_open_key, false))
            close_combo_popup(popup_id);
        else
            open_combo_popup(popup_id);
        storage.SetBool(was_open_key, false);
    }
}

ComboPopup combo_popup_for(Memory& memory, ImGuiID field_id, PopupRect field) {
    ComboPopup popup;
    popup.memory = &memory;
    popup.popup_id = combo_popup_id(field_id);
    popup.field_id = field_id;
    popup.field = field;
    return popup;
}

float popup_room(Alignment side, PopupRect anchor, PopupRect screen) noexcept {
    if (side.parent_y == 0 && side.child_y == 2) return anchor.min.y - screen.min.y;
    if (side.parent_y == 2 && side.child_y == 0) return screen.max.y - anchor.max.y;
    return screen.height();
}

float popup_list_height(float room, float max_height, const ImGuiStyle& style) noexcept {
    const float frame = 2 * std::round(style.WindowPadding.y) + 2 * style.PopupBorderSize;
    const float left = room - frame;
    const float height = std::isnan(left) ? max_height : std::min(max_height, left);
    return std::max(height, 0.0f);
}

std::pair<Alignment, bool> side_popup_align(Memory& memory, const ComboPopup& popup,
                                            bool remeasuring) {
    const Id key = popup_key(popup.popup_id, kSideKey);
    ImGuiWindow* window = popup_window(popup.popup_id);
    if (!combo_popup_open(popup.popup_id) || !popup_seen(window)) {
        memory.remove<Alignment>(key);
        return {best_alignment(popup, window), false};
    }
    if (auto stored = memory.get<Alignment>(key)) return {*stored, true};
    const Alignment best = best_alignment(popup, window);
    if (remeasuring) return {best, false};
    Alignment chosen = best;
    const PopupRect screen = screen_rect();
    if (const float height = last_height(popup, window, screen.height()); height > 0) {
        const float room = popup_room(best, popup.field, screen);
        if (height > room && popup_room(flipped(best), popup.field, screen) > room)
            chosen = flipped(best);
    }
    memory.insert(key, chosen);
    return {chosen, true};
}

bool pointer_over_area(ImGuiID area_id) {
    ImGuiContext& g = *GImGui;
    ImGuiWindow* window = popup_window(area_id);
    if (window && pointer_event_this_frame()) {
        const PopupRect rect{
            window->Pos, ImVec2(window->Pos.x + window->Size.x, window->Pos.y + window->Size.y)};
        if (rect.contains(g.IO.MousePos)) return true;
    }
    if (window && g.ActiveId != 0 && g.ActiveIdWindow && g.ActiveIdWindow->RootWindow == window)
        return true;
    return false;
}

void combo_arrow_icon(ImDrawList& draw, PopupRect rect, const WidgetVisuals& visuals,
                      IconPainter* icon, bool popup_open) {
    const float e = visuals.expansion;
    rect.min = ImVec2(rect.min.x - e, rect.min.y - e);
    rect.max = ImVec2(rect.max.x + e, rect.max.y + e);
    if (icon && *icon) {
        IconPainter paint = std::move(*icon);
        *icon = nullptr;
        paint(draw, rect, visuals, popup_open);
        return;
    }
    const float w = rect.width() * 0.7f, h = rect.height() * 0.45f;
    const float cx = (rect.min.x + rect.max.x) * 0.5f, cy = (rect.min.y + rect.max.y) * 0.5f;
    const float left = cx - w * 0.5f, right = cx + w * 0.5f;
    const float top = cy - h * 0.5f, bottom = cy + h * 0.5f;
    draw.AddTriangleFilled(ImVec2(left, top), ImVec2(right, top), ImVec2(cx, bottom),
                           visuals.fg_stroke);
}

namespace detail {

ComboResponse combo_box(Combo& combo, ImGuiID box_id, bool open) {
    ComboResponse r;
    r.id = box_id;
    r.tags = open ? (combo.tags | kTagComboBoxOpen) : (combo.tags & ~kTagComboBoxOpen);
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return r;
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 text = ImGui::CalcTextSize(combo.selected_text.c_str(), nullptr, true);
    const float frame_w = text.x + style.FramePadding.x * 2 + style.ItemInnerSpacing.x + kIconWidth;
    const float want = combo.width.value_or(kDefaultComboWidth);
    const float w = std::isnan(frame_w) ? want : std::max(want, frame_w);
    const float h = std::max(ImGui::GetFrameHeight(), 0.0f);
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect bb(pos, ImVec2(pos.x + w, pos.y + h));
    r.box = {bb.Min, bb.Max};
    r.min = bb.Min;
    r.max = bb.Max;
    ImGui::ItemSize(bb, style.FramePadding.y);
    if (ImGui::ItemAdd(bb, box_id)) {
        bool hovered = false, held = false;
        const bool pressed = ImGui::ButtonBehavior(bb, box_id, &hovered, &held);
        r.hovered = hovered;
        r.held = held;
        r.clicked = pressed;
        toggle_combo_popup(box_id, held, pressed, combo_popup_id(box_id));
        const bool disabled = (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0;
        WidgetVisuals visuals;
        const ImGuiCol bg = open || held ? ImGuiCol_FrameBgActive
                            : hovered    ? ImGuiCol_FrameBgHovered
                                         : ImGuiCol_FrameBg;
        visuals.bg_fill = ImGui::GetColorU32(bg);
        visuals.fg_stroke = ImGui::GetColorU32(disabled ? ImGuiCol_TextDisabled : ImGuiCol_Text);
        visuals.expansion = (hovered || held) && !open ? 1.0f : 0.0f;
        visuals.rounding = style.FrameRounding;
        ImGui::RenderFrame(bb.Min, bb.Max, visuals.bg_fill, true, style.FrameRounding);
        const float arrow_x = bb.Max.x - style.FramePadding.x - kIconWidth;
        // Clipped at the frame on the left, not where the text starts: a
        // letter whose foot reaches left of its pen (A, J) keeps it.
        const ImRect text_clip(ImVec2(bb.Min.x + 1, bb.Min.y),
                               ImVec2(arrow_x - style.ItemInnerSpacing.x, bb.Max.y));
        ImGui::RenderTextClipped(
            ImVec2(bb.Min.x + style.FramePadding.x, bb.Min.y + style.FramePadding.y),
            ImVec2(arrow_x - style.ItemInnerSpacing.x, bb.Max.y - style.FramePadding.y),
            combo.selected_text.c_str(), nullptr, &text, ImVec2(0, 0.5f), &text_clip);
        const float top = (bb.Min.y + bb.Max.y - kIconWidth) * 0.5f;
        combo_arrow_icon(*window->DrawList,
                         {ImVec2(arrow_x, top), ImVec2(arrow_x + kIconWidth, top + kIconWidth)},
                         visuals, &combo.icon, open);
    }
    if (combo.label) {
        ImGui::SameLine(0, style.ItemSpacing.x);
        ImGui::TextUnformatted(combo.label->c_str());
        r.max = ImVec2(std::max(r.max.x, ImGui::GetItemRectMax().x),
                       std::max(r.max.y, ImGui::GetItemRectMax().y));
        r.min = ImVec2(std::min(r.min.x, ImGui::GetItemRectMin().x),
                       std::min(r.min.y, ImGui::GetItemRectMin().y));
        r.hovered = r.hovered || ImGui::IsItemHovered();
    }
    return r;
}

bool begin_popup(Memory& memory, ComboPopup& popup, bool with_header, bool with_footer,
                 PopupFrame& frame) {
    ImGuiContext& g = *GImGui;
    frame.popup_id = popup.popup_id;
    frame.close = popup.close_behavior;
    frame.open_flag = popup.open_flag;

    // 1. A caller-owned open flag: focus leaving the field for somewhere
    // other than the popup closes it; a click inside the field never does.
    if (popup.open_flag) {
        const bool focused_now = g.ActiveId == popup.field_id || g.NavId == popup.field_id;
        const bool focused_before =
            memory.exchange(popup_key(popup.popup_id, kFieldFocusKey), focused_now).value_or(false);
        if (focused_before && !focused_now && !pointer_over_area(popup.popup_id))
            *popup.open_flag = false;
        if (pointer_event_this_frame() && popup.field.contains(g.IO.MousePos))
            frame.close = CloseBehavior::IgnoreClicks;
        if (*popup.open_flag)
            open_combo_popup(popup.popup_id);
        else
            close_combo_popup(popup.popup_id);
    }

    // 2.–4. Re-measuring, side, and the count of footer stores.
    const Id remeasure_key = popup_key(popup.popup_id, kRemeasureKey);
    frame.remeasuring = memory.get<bool>(remeasure_key).value_or(false);
    if (frame.remeasuring) memory.remove<bool>(remeasure_key);
    const auto [side, decided] = side_popup_align(memory, popup, frame.remeasuring);
    frame.decided = decided;
    frame.remeasures_key = popup_key(popup.popup_id, kRemeasuresKey);
    if (!popup_seen(popup_window(popup.popup_id)))
        memory.remove<std::uint8_t>(frame.remeasures_key);
    frame.remeasures = memory.get<std::uint8_t>(frame.remeasures_key).value_or(0);

    // 5.–6. The room on the decided side, less the popup frame.
    const PopupRect screen = screen_rect();
    const float room = decided ? popup_room(side, popup.field, screen) : screen.height();
    ImGuiStyle style = g.Style;
    const StyleModifier& look = popup_look_slot();
    const bool restyled = (look && *look) || popup.menu_style || (popup.style && *popup.style);
    if (look && *look) (*look)(style);
    if (popup.menu_style) {
        style.FramePadding = ImVec2(2, 0);
        style.FrameBorderSize = 0;
    }
    if (popup.style && *popup.style) (*popup.style)(style);
    frame.max_height = popup_list_height(room, popup.max_height, style);

    if (!combo_popup_open(popup.popup_id)) return false;

    // 7.–8. Place and show the popup.
    const ImVec2 anchor(popup.field.min.x + popup.field.width() * side.parent_x * 0.5f,
                        popup.field.min.y + popup.field.height() * side.parent_y * 0.5f);
    ImGui::SetNextWindowPos(anchor, ImGuiCond_Always,
                            ImVec2(side.child_x * 0.5f, side.child_y * 0.5f));
    const float frame_h = 2 * std::round(style.WindowPadding.y) + 2 * style.PopupBorderSize;
    ImGui::SetNextWindowSizeConstraints(ImVec2(popup.field.width(), 0),
                                        ImVec2(FLT_MAX, frame.max_height + frame_h));
    if (restyled) {
        frame.saved_style = g.Style;
        g.Style = style;
    }
    if (frame.remeasuring && !decided) {
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha, 0.0f);
        frame.pushed_alpha = true;
    }
    if (!ImGui::BeginPopupEx(popup.popup_id, ImGuiWindowFlags_AlwaysAutoResize |
                                                 ImGuiWindowFlags_NoTitleBar |
                                                 ImGuiWindowFlags_NoSavedSettings)) {
        if (frame.pushed_alpha) ImGui::PopStyleVar();
        if (frame.saved_style) g.Style = *frame.saved_style;
        return false;
    }
    ImGui::PushItemFlag(ImGuiItemFlags_SelectableDontClosePopup, true);
    if (with_footer && !with_header) begin_scroll_after_header(frame, true, memory);
    return true;
}

void begin_scroll_after_header(PopupFrame& frame, bool with_footer, Memory& memory) {
    const ImGuiStyle& style = ImGui::GetStyle();
    float reserve = 0;
    if (with_footer)
        reserve = memory.get<float>(popup_key(frame.popup_id, kFooterHeightKey)).value_or(0) +
                  style.ItemSpacing.y;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const float used = window->DC.CursorPos.y - (window->Pos.y + window->WindowPadding.y);
    const float available = std::max(0.0f, frame.max_height - used - reserve);
    // The list's height as laid out in the previous frame, when known: the
    // area shrinks to its rows.
    const ImGuiID child_id = window->GetID("##combo_list");
    char name[64];
    ImFormatString(name, IM_ARRAYSIZE(name), "%s/%s_%08X", window->Name, "##combo_list", child_id);
    float height = available;
    if (ImGuiWindow* child = ImGui::FindWindowByName(name); child && child->WasActive)
        height = std::min(available, child->ContentSizeIdeal.y);
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    // The toolkit reads a height of 0 as "the rest of the window": an empty
    // list, or no room at all, keeps a scroll area one point high.
    ImGui::BeginChild("##combo_list", ImVec2(width, std::max(height, 1.0f)), false);
    frame.child = true;
}

void end_scroll(PopupFrame& frame, bool with_footer) {
    if (frame.child) ImGui::EndChild();
    if (with_footer) frame.footer_top = ImGui::GetCursorScreenPos().y;
}

void end_popup(Memory& memory, ComboPopup& popup, PopupFrame& frame, bool with_footer) {
    ImGuiContext& g = *GImGui;
    if (with_footer) {
        ImGuiWindow* window = ImGui::GetCurrentWindow();
        const float measured = window->DC.CursorMaxPos.y - frame.footer_top;
        const Id height_key = popup_key(frame.popup_id, kFooterHeightKey);
        const std::optional<float> stored = memory.get<float>(height_key);
        const bool same = stored && std::abs(*stored - measured) <= 0.5f;
        if (!same && frame.remeasures <= 1) {
            memory.insert_together(
                Memory::Entry<float>{height_key, measured},
                Memory::Entry<bool>{popup_key(frame.popup_id, kRemeasureKey), true},
                Memory::Entry<std::uint8_t>{frame.remeasures_key,
                                            static_cast<std::uint8_t>(frame.remeasures + 1)});
            if (popup.request_repaint) popup.request_repaint();
        }
    }
    // The close rules: Escape always; a click inside under close on click;
    // a click outside under the first two (the toolkit closes the popup
    // itself then, a caller's flag follows it here).
    bool close = escape_pressed();
    // Inside: the pointer over the popup as it was shown in the previous
    // frame, where the click's press was as well (the release that opened
    // the popup pressed on the field).
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const PopupRect rect{window->Pos,
                         ImVec2(window->Pos.x + window->Size.x, window->Pos.y + window->Size.y)};
    const bool inside =
        window->WasActive && rect.contains(g.IO.MousePos) && rect.contains(g.IO.MouseClickedPos[0]);
    if (frame.close == CloseBehavior::CloseOnClick && inside &&
        ImGui::IsMouseReleased(ImGuiMouseButton_Left))
        close = true;
    if (frame.open_flag && frame.close != CloseBehavior::IgnoreClicks && !inside &&
        ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !popup.field.contains(g.IO.MousePos))
        close = true;
    if (close) {
        ImGui::CloseCurrentPopup();
        if (frame.open_flag) *frame.open_flag = false;
    }
    ImGui::PopItemFlag();
    ImGui::EndPopup();
    if (frame.pushed_alpha) ImGui::PopStyleVar();
    if (frame.saved_style) g.Style = *frame.saved_style;
}

}  // namespace detail
}  // namespace ostrel::ui
