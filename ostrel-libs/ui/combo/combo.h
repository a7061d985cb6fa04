// ostrel-libs/ui/combo/combo.h — Combo: the program's drop-down box. A
// framed field that shows the current choice and a downward arrow, and a
// popup below the field (or above it, when there is more room there), as
// wide as the field, whose scroll area the caller fills with rows.
//
// The widget never looks at the items: the caller's list content draws the
// rows, marks the current one and acts on a click. It keeps no object
// between frames; what it must remember (the side chosen for an opening,
// a footer's measured height) lives in the typed per-id Memory, each entry
// under the popup id combined with its key text. Dear ImGui 1.86 has no
// alternative popup alignments, so the popup is placed with
// SetNextWindowPos at the alignment's anchor point and pivot, and the side
// is decided here once per opening ("ostrel-side").
//
// UI thread only, inside a frame. Each Memory access takes its lock for
// that access alone; no lock is held while the list content, the footer or
// the icon painter runs, so they may use the Memory themselves.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "ostrel-libs/ui/memory.h"

namespace ostrel::ui {

// The memory keys of an open popup, combined with the popup id.
inline constexpr std::string_view kSideKey = "ostrel-side";
inline constexpr std::string_view kFooterHeightKey = "ostrel-footer-height";
inline constexpr std::string_view kRemeasureKey = "ostrel-remeasure";
inline constexpr std::string_view kRemeasuresKey = "ostrel-remeasures";
inline constexpr std::string_view kFieldFocusKey = "ostrel-field-focus";

// Sizes the style leaves to the widget (points).
inline constexpr float kDefaultComboWidth = 100;
inline constexpr float kDefaultComboHeight = 200;
inline constexpr float kIconWidth = 14;

// How a popup is placed against its field: the parent point on the field,
// the child point on the popup, each coordinate 0 (left or top), 1 (centre)
// or 2 (right or bottom); the two points coincide.
struct Alignment {
    std::uint8_t parent_x = 0, parent_y = 2, child_x = 0, child_y = 0;
    friend bool operator==(const Alignment&, const Alignment&) = default;
};
inline constexpr Alignment kBelowLeft{0, 2, 0, 0};
inline constexpr Alignment kAboveLeft{0, 0, 0, 2};
inline constexpr Alignment kAboveRight{2, 0, 2, 2};

// The same alignment on the other side of the field (x kept).
constexpr Alignment flipped(Alignment a) noexcept {
    return {a.parent_x, static_cast<std::uint8_t>(2 - a.parent_y), a.child_x,
            static_cast<std::uint8_t>(2 - a.child_y)};
}

// When a click closes the popup.
enum class CloseBehavior : std::uint8_t {
    CloseOnClick = 0,         // any click that is not on the field
    CloseOnClickOutside = 1,  // a click outside the popup
    IgnoreClicks = 2,
};

// Class tags the field's frame carries.
enum ComboTag : std::uint32_t {
    kTagComboBox = 1u << 0,
    kTagComboBoxOpen = 1u << 1,
};

struct PopupRect {
    ImVec2 min{0, 0}, max{0, 0};
    float width() const noexcept { return max.x - min.x; }
    float height() const noexcept { return max.y - min.y; }
    bool contains(ImVec2 p) const noexcept {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// The look chosen for the field (and its arrow) in one frame.
struct WidgetVisuals {
    ImU32 bg_fill = 0;
    ImU32 fg_stroke = 0;
    float expansion = 0;
    float rounding = 0;
};

// Paints the arrow's place instead of the default triangle.
using IconPainter =
    std::function<void(ImDrawList&, PopupRect, const WidgetVisuals&, bool popup_open)>;
// Changes a copy of the style for the popup.
using StyleModifier = std::shared_ptr<const std::function<void(ImGuiStyle&)>>;

// The look every popup starts from, before its own style: an application
// puts its theme's popup frame and colours here, so that a popup does not
// take what the place opening it pushed for itself. None by default.
void set_popup_look(StyleModifier look);

// One box for one frame: the caller builds it anew every frame.
struct Combo {
    // A hash of the caller's id source (id_of of a text, id_with for a
    // text and a number); with the window's id stack it gives the box id.
    Id id_source = 0;
    std::string selected_text;
    // Drawn in the same row after the box; no label when empty.
    std::optional<std::string> label;
    std::optional<float> width;   // least width of the box
    std::optional<float> height;  // greatest height of the popup's list
    IconPainter icon;
    StyleModifier popup_style;
    std::uint32_t tags = kTagComboBox;
    std::optional<CloseBehavior> close_behavior;
};

// The box's interaction in this frame (united with the label's when there
// is one).
struct ComboResponse {
    ImVec2 min{0, 0}, max{0, 0};
    ImGuiID id = 0;
    bool hovered = false;
    bool held = false;
    bool clicked = false;
    std::uint32_t tags = 0;
    // The box alone, without its label: the popup's anchor.
    PopupRect box;
};

// The record show_combo_popup works on.
struct ComboPopup {
    Memory* memory = nullptr;
    // Asked for when a footer's new height needs one more frame.
    std::function<void()> request_repaint;
    ImGuiID popup_id = 0;
    ImGuiID field_id = 0;
    // Gives the popup's width and is the anchor it is placed against.
    PopupRect field;
    Alignment align = kBelowLeft;
    // Tried when the popup does not fit at `align` (empty: none).
    std::optional<Alignment> alternative = kAboveLeft;
    // The toolkit's menu look (tight button padding, no outlines on the
    // rows), as a popup built for a field has it; `style` then applies on
    // top. combo_popup_ui replaces both by its box's popup_style.
    bool menu_style = true;
    StyleModifier style;
    // When set, the popup is opened and closed through this flag.
    bool* open_flag = nullptr;
    float max_height = kDefaultComboHeight;
    CloseBehavior close_behavior = CloseBehavior::CloseOnClick;
};

// The record for a field the caller drew: the popup id is the field id
// combined with "popup", placed below the field with the above-left
// alternative.
ComboPopup combo_popup_for(Memory& memory, ImGuiID field_id, PopupRect field);

// The box id: the current id stack combined with the id source's bytes.
ImGuiID combo_box_id(Id id_source);
// The popup's id for a field id (the field id combined with "popup").
ImGuiID combo_popup_id(ImGuiID field_id);
// The memory key of an entry of a popup.
Id popup_key(ImGuiID popup_id, std::string_view key);

// Whether the popup is open (in the toolkit's popup stack).
bool combo_popup_open(ImGuiID popup_id);
// The field's click toggles the popup: opens it when it was closed at the
// press, and leaves it closed when the press closed it (a press outside an
// open popup moves the focus away and the toolkit closes it).
void toggle_combo_popup(ImGuiID field_id, bool held, bool clicked, ImGuiID popup_id);
void open_combo_popup(ImGuiID popup_id);
void close_combo_popup(ImGuiID popup_id);

// The side for the popup: (alignment, decided). See combo.cpp.
std::pair<Alignment, bool> side_popup_align(Memory& memory, const ComboPopup& popup,
                                            bool remeasuring);
// The room for a popup at `side` against `anchor` inside `screen`.
float popup_room(Alignment side, PopupRect anchor, PopupRect screen) noexcept;
// The list's greatest height: the record's max height, limited to the room
// minus the popup frame's margins and strokes, at least 0.
float popup_list_height(float room, float max_height, const ImGuiStyle& style) noexcept;

// Whether the pointer's press or click in this frame lies inside the popup
// with this id, or a widget inside it holds the keyboard.
bool pointer_over_area(ImGuiID area_id);

// Paints the default arrow (or `icon`, moved out so it runs once) into the
// rectangle expanded by the visuals' expansion.
void combo_arrow_icon(ImDrawList& draw, PopupRect rect, const WidgetVisuals& visuals,
                      IconPainter* icon, bool popup_open);

namespace detail {

struct PopupFrame {
    ImGuiID popup_id = 0;
    Id remeasures_key = 0;
    float max_height = 0;
    std::uint8_t remeasures = 0;
    bool remeasuring = false;
    bool decided = false;
    bool pushed_alpha = false;
    bool child = false;
    CloseBehavior close = CloseBehavior::CloseOnClick;
    float footer_top = 0;
    bool* open_flag = nullptr;
    int style_vars = 0;
    std::optional<ImGuiStyle> saved_style;
};

// Everything before the list content: focus tracking, side, room, the
// popup's window and the scroll area. False: the popup is not shown.
bool begin_popup(Memory& memory, ComboPopup& popup, bool with_header, bool with_footer,
                 PopupFrame& frame);
// Opens the scroll area after a header drawn in the popup.
void begin_scroll_after_header(PopupFrame& frame, bool with_footer, Memory& memory);
// Closes the scroll area; with a footer, remembers where it starts.
void end_scroll(PopupFrame& frame, bool with_footer);
// After the footer (when there is one) and the close rules.
void end_popup(Memory& memory, ComboPopup& popup, PopupFrame& frame, bool with_footer);

// The closed box; true when the popup was open at the start of this frame.
ComboResponse combo_box(Combo& combo, ImGuiID box_id, bool open);

struct NoFooter {
    void operator()() const noexcept {}
};

template <class F>
using result_of = std::invoke_result_t<F>;

template <class F>
auto call(F& f) {
    if constexpr (std::is_void_v<result_of<F&>>) {
        f();
        return std::true_type{};
    } else {
        return f();
    }
}

}  // namespace detail

// The list content's result (true_type for a content without one) when the
// popup was shown in this frame, else none.
template <class List, class Footer = detail::NoFooter>
auto show_combo_popup(ComboPopup& popup, List&& list, Footer&& footer = {})
    -> std::optional<decltype(detail::call(list))> {
    constexpr bool with_footer = !std::is_same_v<std::decay_t<Footer>, detail::NoFooter>;
    detail::PopupFrame frame;
    if (!detail::begin_popup(*popup.memory, popup, false, with_footer, frame)) return std::nullopt;
    auto result = detail::call(list);
    detail::end_scroll(frame, with_footer);
    if constexpr (with_footer) footer();
    detail::end_popup(*popup.memory, popup, frame, with_footer);
    return result;
}

// The same with a header drawn above the scroll area (the ribbon's filter
// field); the header's result goes to the list: list(header_result).
template <class Header, class List>
auto show_combo_popup_with_header(ComboPopup& popup, Header&& header, List&& list)
    -> std::optional<std::invoke_result_t<List&, std::invoke_result_t<Header&>>> {
    detail::PopupFrame frame;
    if (!detail::begin_popup(*popup.memory, popup, true, false, frame)) return std::nullopt;
    auto head = header();
    detail::begin_scroll_after_header(frame, false, *popup.memory);
    auto result = list(std::move(head));
    detail::end_scroll(frame, false);
    detail::end_popup(*popup.memory, popup, frame, false);
    return result;
}

// What combo_popup_ui gives back.
template <class R>
struct ComboOutcome {
    ComboResponse response;
    std::optional<R> inner;  // present exactly when the popup was shown
};

// Draws the box and, while open, its popup with `list` inside. Once per
// frame for each box, with the same id_source from frame to frame.
template <class List>
auto combo_popup_ui(Memory& memory, Combo combo, List&& list)
    -> ComboOutcome<decltype(detail::call(list))> {
    const ImGuiID box_id = combo_box_id(combo.id_source);
    const ImGuiID popup_id = combo_popup_id(box_id);
    const bool open = combo_popup_open(popup_id);
    ComboOutcome<decltype(detail::call(list))> out;
    out.response = detail::combo_box(combo, box_id, open);
    ComboPopup popup = combo_popup_for(memory, box_id, out.response.box);
    popup.menu_style = false;
    popup.style = combo.popup_style;
    popup.max_height = combo.height.value_or(kDefaultComboHeight);
    popup.close_behavior = combo.close_behavior.value_or(CloseBehavior::CloseOnClick);
    out.inner = show_combo_popup(popup, list);
    return out;
}

}  // namespace ostrel::ui
