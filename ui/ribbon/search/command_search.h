// ui/ribbon/search/command_search.h — the command search opened from the
// title bar: a query field over the catalogue of the registry's commands
// that can run now, the hits in registry order, keys that move the
// selection without moving the text cursor, and the run of the chosen
// command after the dialog has closed.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command_kit/command_infos.h"
#include "ui/app_state/command_search_rows.h"

namespace calvix::ui {

struct RibbonContext;
namespace toolkit {
class Context;
}

inline constexpr std::size_t kCommandSearchLimit = 40;

// 'A'–'Z' to 'a'–'z'; every other byte as it is.
std::string fold_ascii(std::string_view text);

// At most `limit` enabled commands whose folded label or id holds the
// folded query (every enabled one for an empty query), in registry order.
std::vector<CommandSearchResult> search_commands(std::span<const engine::CommandInfo> infos,
                                                 std::string_view folded_query, std::size_t limit);

// The six list keys taken out of this frame's input.
struct ListNavigation {
    bool down = false, up = false, home = false, end = false, page_up = false, page_down = false;
    bool any() const noexcept { return down || up || home || end || page_up || page_down; }
};
ListNavigation take_list_navigation_keys(toolkit::Context& context);

// The selection after the keys: no wrap at either end, clamped to the hits.
std::size_t moved_selection(std::size_t selected, std::size_t hits, std::size_t page,
                            const ListNavigation& keys);

// The dialog's body, each frame while "commandSearch" is open.
void command_search_dialog(const RibbonContext& ribbon, toolkit::Context& context);
// The dialog window around it.
void command_search_window(const RibbonContext& ribbon, toolkit::Context& context);

}  // namespace calvix::ui
