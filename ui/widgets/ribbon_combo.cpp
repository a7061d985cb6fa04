// ui/widgets/ribbon_combo.cpp — the ribbon's combo control: its state, the
// filter field with the keys, and the rows.
//
// Rows out of view are not laid out (a list clipper over the shown rows),
// so a list of a hundred thousand fonts costs what nine rows cost, bar the
// filter's match over the labels.
#include "ui/widgets/ribbon_combo.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>

#include "core/unicode.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {
namespace ou = ostrel::ui;
namespace {

constexpr float kRowHeight = 20;
constexpr std::string_view kFilterHint = "Type to filter\u2026";

// `text` in lower case into `out` (ASCII without the Unicode tables).
void lower_into(std::string_view text, std::string& out) {
    out.clear();
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    if (!ascii) {
        out = lowercase_full(text);
        return;
    }
    out.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        out[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
}

// What the keys did in this frame.
struct KeyPresses {
    int downs = 0, ups = 0;
    bool enter = false;
    bool any() const noexcept { return downs || ups || enter; }
};

// Reads the presses of Down, Up and Enter and removes them all from the
// frame's events when any was pressed, so the filter field never gets them.
KeyPresses take_list_keys(toolkit::Context& context) {
    KeyPresses keys;
    auto& events = context.events();
    const auto is_list_key = [](const toolkit::InputEvent& e) {
        const auto* k = std::get_if<toolkit::KeyEvent>(&e);
        return k && k->pressed &&
               (k->key == toolkit::Key::ArrowDown || k->key == toolkit::Key::ArrowUp ||
                k->key == toolkit::Key::Enter || k->key == toolkit::Key::KeypadEnter);
    };
    for (const auto& e : events) {
        if (!is_list_key(e)) continue;
        const toolkit::Key key = std::get<toolkit::KeyEvent>(e).key;
        if (key == toolkit::Key::ArrowDown) ++keys.downs;
        if (key == toolkit::Key::ArrowUp) ++keys.ups;
        if (key == toolkit::Key::Enter || key == toolkit::Key::KeypadEnter) keys.enter = true;
    }
    if (keys.any()) std::erase_if(events, is_list_key);
    return keys;
}

// The header's result, handed to the rows.
struct FilterResult {
    const std::vector<std::int32_t>* shown = nullptr;
    std::int32_t highlighted = 0;
    KeyPresses keys;
};

// The rows' result.
struct RowsResult {
    std::optional<std::string> picked;
    std::int32_t highlighted = 0;
};

// Puts the caret at the end of the text on the frame the field takes the
// keyboard.
int caret_to_end(ImGuiInputTextCallbackData* data) {
    if (*static_cast<bool*>(data->UserData)) {
        data->CursorPos = data->SelectionStart = data->SelectionEnd = data->BufTextLen;
        *static_cast<bool*>(data->UserData) = false;
    }
    return 0;
}

// The filter step: the text field (when `field_id` is given), the keys and
// the clamped, moved highlight over the matching items.
FilterResult ribbon_combo_filter(toolkit::Context& context, RibbonComboState& state,
                                 std::optional<ImGuiID> field_id, bool open,
                                 std::int32_t highlighted, std::span<const RibbonComboItem> items,
                                 std::vector<std::int32_t>& shown, float width) {
    FilterResult result;
    result.keys = take_list_keys(context);
    if (field_id) {
        ImGui::PushOverrideID(*field_id);
        const ImGuiID input_id = ImGui::GetID("##filter");
        bool place_caret = false;
        // Not while a press is held: taking the active item from the row
        // being pressed would lose its click.
        if (open && ImGui::GetActiveID() != input_id && !ImGui::GetIO().MouseDown[0]) {
            ImGui::SetKeyboardFocusHere();
            place_caret = true;
        }
        ImGui::SetNextItemWidth(width);
        ImGui::InputTextWithHint("##filter", kFilterHint.data(), &state.filter,
                                 ImGuiInputTextFlags_CallbackAlways, caret_to_end, &place_caret);
        ImGui::PopID();
    }
    ribbon_combo_matches(items, field_id ? std::string_view(state.filter) : std::string_view(),
                         shown);
    result.shown = &shown;
    result.highlighted = ribbon_combo_move(highlighted, static_cast<std::int32_t>(shown.size()),
                                           result.keys.downs, result.keys.ups);
    return result;
}

// The rows over the shown items: the highlight follows the pointer, Enter
// picks the highlighted item, a click picks its row; a pick closes the
// popup.
RowsResult ribbon_combo_rows(const FilterResult& filter, std::span<const RibbonComboItem> items,
                             float row_width, ImGuiID popup_id) {
    RowsResult result;
    result.highlighted = filter.highlighted;
    const std::vector<std::int32_t>& shown = *filter.shown;
    const auto n = static_cast<std::int32_t>(shown.size());
    if (filter.keys.enter && n > 0)
        result.picked =
            std::string(items[static_cast<std::size_t>(shown[filter.highlighted])].value);
    const float step = kRowHeight + ImGui::GetStyle().ItemSpacing.y;
    if ((filter.keys.downs || filter.keys.ups) && n > 0) {
        const float top = filter.highlighted * step;
        const float view = ImGui::GetWindowHeight();
        const float scroll = ImGui::GetScrollY();
        const bool inside = top >= scroll && top + kRowHeight <= scroll + view;
        if (!inside) ImGui::SetScrollY(filter.keys.downs ? top + kRowHeight - view : top);
    }
    ImGuiListClipper clipper;
    clipper.Begin(n, step);
    if (n > 0) clipper.ForceDisplayRangeByIndices(filter.highlighted, filter.highlighted + 1);
    while (clipper.Step()) {
        for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
            const RibbonComboItem& item = items[static_cast<std::size_t>(shown[row])];
            ImGui::PushID(row);
            const bool clicked =
                ImGui::Selectable("##row", row == result.highlighted, ImGuiSelectableFlags_None,
                                  ImVec2(row_width, kRowHeight));
            const ImVec2 min = ImGui::GetItemRectMin();
            ImGui::GetWindowDrawList()->AddText(
                ImVec2(min.x + ImGui::GetStyle().FramePadding.x,
                       min.y + (kRowHeight - ImGui::GetTextLineHeight()) * 0.5f),
                ImGui::GetColorU32(ImGuiCol_Text), item.label.data(),
                item.label.data() + item.label.size());
            if (ImGui::IsItemHovered()) result.highlighted = row;
            if (clicked) result.picked = std::string(item.value);
            ImGui::PopID();
        }
    }
    if (result.picked) ou::close_combo_popup(popup_id);
    return result;
}

}  // namespace

ou::Id ribbon_combo_state_id(unsigned field_id, std::string_view salt) {
    return ou::id_with(ou::id_with(field_id, salt), "__combo_state");
}

void ribbon_combo_matches(std::span<const RibbonComboItem> items, std::string_view filter,
                          std::vector<std::int32_t>& out) {
    out.clear();
    out.reserve(items.size());
    if (filter.empty()) {
        for (std::size_t i = 0; i < items.size(); ++i) out.push_back(static_cast<std::int32_t>(i));
        return;
    }
    std::string needle, label;
    lower_into(filter, needle);
    for (std::size_t i = 0; i < items.size(); ++i) {
        lower_into(items[i].label, label);
        if (label.find(needle) != std::string::npos) out.push_back(static_cast<std::int32_t>(i));
    }
}

std::int32_t ribbon_combo_move(std::int32_t position, std::int32_t n, int downs, int ups) {
    if (n <= 0) return position;
    position = std::clamp(position, 0, n - 1);
    position = static_cast<std::int32_t>((position + downs) % n);
    position = static_cast<std::int32_t>(((position - ups) % n + n) % n);
    return position;
}

RibbonComboSizes ribbon_combo_sizes(const std::optional<ou::PopupRect>& anchor, bool with_filter) {
    const ImGuiStyle& style = ImGui::GetStyle();
    RibbonComboSizes sizes;
    sizes.row_width = anchor ? anchor->width() - 12 : 220;
    const float control = ImGui::GetFrameHeight();
    const float list = 9 * std::max(control, kRowHeight) + 8 * style.ItemSpacing.y;
    const float frame = 2 * std::round(style.WindowPadding.y) + 2 * style.PopupBorderSize;
    sizes.max_height = list + frame;
    if (with_filter) sizes.max_height += control + 4 * style.ItemSpacing.y + 1;
    return sizes;
}

std::optional<std::string> ribbon_combo(toolkit::Context& context, const Response& field,
                                        std::string_view salt, std::string_view current,
                                        std::span<const RibbonComboItem> items,
                                        const RibbonComboOptions& options) {
    ou::Memory& memory = context.memory();
    const ImGuiID popup_id = ou::combo_popup_id(field.id);
    const ou::Id state_id = ribbon_combo_state_id(field.id, salt);
    // 1.–3. The state, the opening and what an opening resets.
    RibbonComboState state = memory.get<RibbonComboState>(state_id).value_or(RibbonComboState{});
    ou::toggle_combo_popup(field.id, field.held, field.clicked, popup_id);
    if (options.open_now) ou::open_combo_popup(popup_id);
    const bool open = ou::combo_popup_open(popup_id);
    if (open && !state.was_open) {
        state.filter.clear();
        state.highlighted = 0;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].value == current) {
                state.highlighted = static_cast<std::int32_t>(i);
                break;
            }
        context.repaint().request();
    }
    state.was_open = open;

    // 4. The popup.
    const RibbonComboSizes sizes = ribbon_combo_sizes(options.anchor, options.with_filter);
    ou::ComboPopup popup = ou::combo_popup_for(
        memory, field.id, options.anchor.value_or(ou::PopupRect{field.min, field.max}));
    popup.max_height = sizes.max_height;
    popup.close_behavior = ou::CloseBehavior::CloseOnClick;
    popup.request_repaint = [&context] { context.repaint().request(); };
    std::vector<std::int32_t> shown;
    std::optional<RowsResult> rows;
    if (options.with_filter) {
        const ImGuiID filter_id =
            static_cast<ImGuiID>(ou::id_with(ou::id_with(field.id, salt), "__combo_text"));
        rows = ou::show_combo_popup_with_header(
            popup,
            [&] {
                return ribbon_combo_filter(context, state, filter_id, open, state.highlighted,
                                           items, shown, sizes.row_width);
            },
            [&](const FilterResult& filter) {
                return ribbon_combo_rows(filter, items, sizes.row_width, popup_id);
            });
    } else {
        rows = ou::show_combo_popup(popup, [&] {
            const FilterResult filter = ribbon_combo_filter(context, state, std::nullopt, open,
                                                            state.highlighted, items, shown, 0);
            return ribbon_combo_rows(filter, items, sizes.row_width, popup_id);
        });
    }
    // 5. The highlight after this frame's keys, the state back, the pick.
    std::optional<std::string> picked;
    if (rows) {
        state.highlighted = rows->highlighted;
        picked = std::move(rows->picked);
    }
    memory.insert(state_id, std::move(state));
    return picked;
}

}  // namespace calvix::ui
