// ui/widgets/ribbon_combo.h — the ribbon's combo control: a field the
// caller drew, and under it the combo popup with the item list, driven by
// the keyboard (Down and Up move a highlighted row with wrap-around, Enter
// picks it) and the pointer. With a filter field ("Type to filter…") the
// list holds only the items whose label contains the typed text, in any
// letter case. The font name, font size and number-format boxes of the Home
// tab and the sheet tab bar's navigator are its instances.
//
// Any click closes the popup, one into the filter field included, as a
// pick (Enter, a click on a row) does: typing needs no click, since the
// field takes the keyboard as the popup opens.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-libs/ui/combo/combo.h"
#include "ui/widgets/widget_response.h"

namespace calvix::ui {

namespace toolkit {
class Context;
}

// One entry of a list, owned by the caller for the frame.
struct RibbonComboItem {
    std::string_view value;   // what a pick returns; compared with the current text
    std::uint64_t extra = 0;  // not read by the combo
    std::string_view label;   // what the row shows and the filter matches
};

// Kept in the toolkit's memory under the field's state id.
struct RibbonComboState {
    std::string filter;
    std::int32_t highlighted = 0;
    bool was_open = false;
    friend bool operator==(const RibbonComboState&, const RibbonComboState&) = default;
};

struct RibbonComboOptions {
    // Replaces the field's rectangle as the popup's anchor and width.
    std::optional<ostrel::ui::PopupRect> anchor;
    // Opens the popup in this frame (a pending request taken by the caller).
    bool open_now = false;
    bool with_filter = true;
};

// The picked item's value, or none. Once per frame, after the field.
std::optional<std::string> ribbon_combo(toolkit::Context& context, const Response& field,
                                        std::string_view salt, std::string_view current,
                                        std::span<const RibbonComboItem> items,
                                        const RibbonComboOptions& options);

// The memory id of the control's state.
ostrel::ui::Id ribbon_combo_state_id(unsigned field_id, std::string_view salt);

// The positions of the items whose label, in lower case, holds `filter` in
// lower case anywhere (all items for an empty filter), in list order.
void ribbon_combo_matches(std::span<const RibbonComboItem> items, std::string_view filter,
                          std::vector<std::int32_t>& out);

// The highlighted position clamped into n shown rows and moved by the
// presses in order (Down +1, Up −1, both wrapping); unchanged when n is 0.
std::int32_t ribbon_combo_move(std::int32_t position, std::int32_t n, int downs, int ups);

// The sizes the popup is built with (points), from the current style.
struct RibbonComboSizes {
    float row_width = 220;
    float max_height = 0;
};
RibbonComboSizes ribbon_combo_sizes(const std::optional<ostrel::ui::PopupRect>& anchor,
                                    bool with_filter);

}  // namespace calvix::ui
