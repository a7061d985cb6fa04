// ui/app_state/command_search_rows.h — the result rows of the command search box:
// one full-width row per matching command (its label and menu path), the
// current one highlighted and kept in view after a navigation key, a click
// making a row current and accepting it, and the command id as the tip.
// The search itself and the box around the rows are the search box's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace calvix::ui {

struct CommandSearchResult {
    std::string id;
    std::string label;
    std::string path;  // the menu path, such as "Home › Font"
};

// The navigation key of this frame that moved the current result.
enum class SearchNavigation : std::uint8_t { None, Down, Up, Home, End, PageUp, PageDown };

// Draws the rows in the current (scrolling) window.
void command_search_rows(const std::vector<CommandSearchResult>& results, std::size_t& current,
                         bool& accept, SearchNavigation navigation);

}  // namespace calvix::ui
