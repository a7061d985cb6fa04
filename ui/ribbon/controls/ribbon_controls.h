// ui/ribbon/controls/ribbon_controls.h — what every ribbon tab draws with
// besides the shared buttons: the active cell's effective style, the group
// separator, the drop-down popups of the buttons with the command menus
// most of them hold, and the record of the controls drawn in a frame that
// tests and the keytips read.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/styles/style.h"
#include "ui/command_rows/dialog_id.h"
#include "ui/widgets/widget_response.h"

namespace calvix::engine {
class Engine;
}  // namespace calvix::engine

namespace calvix::ui {

struct RibbonContext;
struct RibbonState;
namespace toolkit {
class Context;
}
using Json = nlohmann::json;

// The controls a tab drew in this frame, by name, in drawing order, and
// the command ids of the command menu entries drawn.
struct RibbonControls {
    std::vector<std::pair<std::string, Response>> drawn;
    std::vector<std::string> commands;
    void note(std::string_view name, const Response& r) { drawn.emplace_back(name, r); }
    const Response* find(std::string_view name) const {
        for (const auto& [n, r] : drawn)
            if (n == name) return &r;
        return nullptr;
    }
};

// A copy of the style in effect at the active cell of the active window;
// the default style (Calibri 11, General) without a window or a sheet.
model::Style active_cell_style(const engine::Engine& engine);

// The space between two groups: 13 × 72 points with a thin line down its
// middle, 6 points short of either end, in the palette's separator colour.
// It senses hovering only.
void ribbon_separator(toolkit::Context& context);
// The name under which each separator notes where its group ends.
inline constexpr std::string_view kRibbonGroupEnd = "ribbon-group-end";
// The same for callers without the toolkit at hand (the current context).
void ribbon_separator();

// How a drop-down closes besides a click outside it and Escape: on any
// click inside too (the list menus), or only when its body closes it (the
// colour palettes, the galleries, the menus with submenus or a scrolling
// list).
enum class DropdownCloses : unsigned char { OnAnyClick, ByBody };

// A button's drop-down below `anchor`: toggled by a click on the anchor,
// opened regardless when `force_open`; `body`, when given, draws the
// content every frame while it is open. Returns whether it is open.
bool ribbon_dropdown(std::string_view popup, const Response& anchor, bool force_open = false);
bool ribbon_dropdown(std::string_view popup, const Response& anchor, bool force_open,
                     const std::function<void()>& body,
                     DropdownCloses closes = DropdownCloses::OnAnyClick);

// A drop-down whose body the menu layer draws, found by the popup id: the
// menu's name ("borders_menu", "margins_menu", "insert.chart.column" …),
// with ":" and an argument for the menus that take one
// ("function_category_menu:Financial", "table_style_gallery:table.style").
// The body decides its width and how it closes; an id without a body opens
// an empty drop-down. Returns whether it is open.
bool ribbon_dropdown(const RibbonContext& ribbon, toolkit::Context& context, std::string_view popup,
                     const Response& anchor, bool force_open = false);

// Closes the drop-down `popup` of the current window when it is open.
void close_ribbon_dropdown(std::string_view popup);

// Takes the ribbon's pending control request when it names `command`.
bool take_pending_control(RibbonState& ribbon, std::string_view command);

// One entry of a command menu: an English label ("-" alone: a separator),
// a command id, and the parameters sent; or the dialog it opens with them,
// whose keytips its command id ("dialog:" and the dialog's name) finds.
struct MenuItem {
    std::string_view label;
    std::string_view command;
    Json params = Json::object();
    std::optional<DialogId> dialog = std::nullopt;
};

// The entry that opens `dialog` with `params`.
MenuItem dialog_item(std::string_view label, DialogId dialog, Json params = Json::object());

// Draws the entries top to bottom and runs the one clicked: a dialog's
// entry opens it with a copy of the parameters, "edit.paste" pastes, any
// other id is dispatched with a copy. Labels go through `tr`; in keytip mode
// an entry shows the badge of its command's first sequence one key longer
// than the keys typed. No entry is disabled or checked, and the menu does
// not close itself (its drop-down does).
void menu_command_item(const RibbonContext& ribbon, toolkit::Context& context,
                       std::span<const MenuItem> items);

// The badge key sequence a menu entry of `command` shows with `typed` keys:
// the first of the command's sequences, in table order, exactly one key
// longer than `typed` and beginning with it.
std::optional<std::string_view> menu_keytip(std::string_view typed, std::string_view command);

// A frameless menu button at least `min_width` × `height` points whose
// frame shows while hovered or held, with `label` shown as given.
Response menu_entry_button(toolkit::Context& context, std::string_view label, float min_width = 220,
                           float height = 22, bool selected = false);
// The toolkit's ordinary button with `label` shown as given.
Response plain_menu_button(std::string_view label);

// While one is alive, every menu entry drawn is noted in `controls` under
// its shown label (tests find and click entries by it).
class MenuRecording {
  public:
    explicit MenuRecording(RibbonControls& controls);
    ~MenuRecording();
    MenuRecording(const MenuRecording&) = delete;
    MenuRecording& operator=(const MenuRecording&) = delete;

  private:
    RibbonControls* previous_;
};
// Notes an entry in the live recording, if any.
void note_menu_entry(std::string_view label, const Response& r);
// Puts a ribbon control drawn this frame in the toolkit's widget map, as
// "ribbon:NAME", for agents that aim the pointer at it.
void note_ribbon_control(toolkit::Context& context, std::string_view name, const Response& r);

}  // namespace calvix::ui
