// ui/app_state/documents_state.h — DocumentsState: what the App keeps about its
// documents and their windows between frames: whose interface state the
// App holds and the saved states of the other windows, which window the
// last frame drew as the main one and which one the user left active, the
// window arrangement still to lay out, the grid's scroll offsets per
// document and sheet, the sheet tab bar's in-place rename and share of its
// row, and the texts the last copy or cut put on the clipboard.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>

#include "ui/app_state/held_optional.h"
#include "ui/app_state/window_state.h"

namespace calvix::engine {
class Engine;
}  // namespace calvix::engine

namespace calvix::ui {

// Making, moving or dropping one needs the held arrangement's JSON
// definition, so those live in documents_state.cpp.
struct DocumentsState {
    DocumentsState();
    DocumentsState(DocumentsState&&) noexcept;
    DocumentsState& operator=(DocumentsState&&) noexcept;
    ~DocumentsState();

    // The App's own per-window fields belong to `window_state_owner` once
    // bound; every other window's are kept here by window id.
    bool window_state_bound = false;
    std::uint64_t window_state_owner = 0;
    std::map<std::uint64_t, WindowUiState> saved_window_states;

    // The window the last frame of the window list drew into the root
    // viewport (screenshots capture it); none before such a frame.
    std::optional<std::uint64_t> main_window;
    // The active window as the user left it when the window list began to
    // draw, before each window's frame made its own window active; none
    // outside the drawing of the list.
    std::optional<std::uint64_t> drawn_active_window;
    // The last "view.arrangeAll" result ({arrange, windows}) not yet laid
    // out by the window list.
    HeldOptional<nlohmann::json> pending_arrangement;

    // The grid's scroll offset by (document, sheet).
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::pair<float, float>> scroll_offsets;

    // The sheet tab being renamed in place (its sheet index) with the text
    // typed so far, and the per-document share of the sheet tab bar given
    // to the tabs.
    std::optional<std::uint64_t> sheet_rename;
    std::string sheet_rename_text;
    std::map<std::uint64_t, float> tab_split_ratios;

    // The text the last copy or cut put on the system clipboard (a paste
    // of that same text takes the program's own copy), and the cut's.
    std::optional<std::string> copy_mark;
    std::optional<std::string> cut_mark;
};

// The scroll offset the active sheet's saved view gives (its top-left cell
// past the frozen panes); none outside the normal view.
std::pair<float, float> default_scroll_offset(const engine::Engine& engine);
// The active window's scroll offset on its active sheet: the one stored,
// else the sheet's default.
std::pair<float, float> scroll_offset(const engine::Engine& engine,
                                      const DocumentsState& documents);
// The stored scroll offset of the active window's active sheet, made from
// the default when there is none yet; none without an active window or
// document.
std::pair<float, float>* scroll_offset_mut(const engine::Engine& engine, DocumentsState& documents);

}  // namespace calvix::ui
