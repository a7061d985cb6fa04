// ui/app_state/window_state.h — the interface state that belongs to one document
// window: the cell being edited, the open dialog, the message box, toast and
// notice, the File view and the small records around them. It reaches no
// JSON library: the records that hold JSON documents are held by name.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input_mode.h"
#include "ui/app_state/held_optional.h"
#include "ui/app_state/keytip_state.h"
#include "ui/command_rows/dialog_id.h"
#include "ui/editor/cell_editor.h"
#include "ui/editor/reference_pick.h"
#include "ui/grid_selection/grid_drag.h"
#include "ui/grid_selection/selection_glide.h"

namespace calvix::ui {

using Json = nlohmann::json;

// Held by name: each carries JSON documents (ui/app_state/dialog.h,
// ui/app_state/backstage_state.h, ui/app_state/trace_result.h).
struct Dialog;
struct BackstageState;
struct TraceResult;

struct MessageBox {
    std::string title;
    std::string text;
    friend bool operator==(const MessageBox&, const MessageBox&) = default;
};

// A short-lived status message and when it was posted (milliseconds on the
// App's monotonic clock, `App::now_ms`).
struct Toast {
    std::string text;
    double posted_ms = 0;
};

struct NoticeAction {
    std::string label;
    DialogId dialog{};
};

struct Notice {
    std::string text;
    std::optional<NoticeAction> action;
    bool warning = false;
};

// The pages of the File view.
enum class BackstagePage : std::uint8_t {
    Home,
    New,
    Open,
    Info,
    SaveAs,
    Print,
    Export,
    Options,
    Account
};

// The text of a text box shape being edited in place.
struct TextBoxEdit {
    std::string text;
    std::string initial_text;
    std::uint64_t document = 0;
    std::uint64_t sheet = 0;
    // Where the editor lay when it was last drawn; none before that and
    // while the shape is out of view.
    std::optional<grid::ScreenRect> editor_rect;
    std::uint32_t shape_id = 0;
    // The editor takes the keyboard focus the next time it is drawn.
    bool focus_requested = false;
};

// Where a series of Tab moves began and where the last one ended.
struct TabReturn {
    std::uint64_t document = 0;
    std::uint64_t sheet = 0;
    std::uint32_t start_col = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
};

// Every per-window field of the App, defaults included. Making, copying or
// dropping one needs the held records, so those live in window_state.cpp.
struct WindowUiState {
    WindowUiState();
    WindowUiState(const WindowUiState&);
    WindowUiState(WindowUiState&&) noexcept;
    WindowUiState& operator=(const WindowUiState&);
    WindowUiState& operator=(WindowUiState&&) noexcept;
    ~WindowUiState();

    std::string border_preset = "bottom";
    std::string fill_color = "#FFFF00";
    std::string font_color = "#C00000";
    std::optional<std::string> window_title;
    double last_autosave_ms = 0;
    std::optional<CellEditor> cell_edit;
    HeldOptional<Dialog> dialog;
    // A field of the open dialog collecting a range by pointing at cells.
    std::optional<ReferencePick> reference_pick;
    std::optional<TextBoxEdit> text_box_edit;
    HeldOptional<BackstageState> backstage;
    std::optional<MessageBox> message_box;
    std::optional<Toast> toast;
    std::optional<Notice> notice;
    // The selected object's id when it is one of the active sheet's charts.
    std::optional<std::uint32_t> selected_chart;
    // The selected sheet object by id (all kinds share one id space). Both
    // are set through ui/app_state/object_selection.h.
    std::optional<std::uint32_t> selected_object;
    std::optional<grid::ObjectMenuRequest> object_menu;
    // The pen stroke being drawn, in sheet units from the sheet's corner.
    std::vector<std::pair<float, float>> ink_points;
    bool switch_windows_menu = false;
    std::optional<TabReturn> tab_return;
    bool reveal_active_cell = false;
    engine::InputMode status_mode = engine::InputMode::Ready;
    // The grid's pointer: the gesture in progress (set while a cell
    // selection is dragged: `cell_drag_active`), the requests it leaves for
    // the grid's popups, the last plain press on a cell, the last dragged
    // fill, and the glide of the selection rectangle.
    grid::GridDrag grid_drag;
    bool cell_drag_active = false;
    std::optional<grid::CellMenuRequest> cell_menu;
    std::optional<grid::HeaderMenuRequest> header_menu;
    std::optional<grid::FillMenuRequest> fill_menu;
    std::optional<grid::FilterDropdownRequest> filter_dropdown;
    // The cell whose validation list is open.
    std::optional<CellRef> validation_list;
    std::optional<grid::LastClick> last_click;
    std::optional<grid::LastFill> last_fill;
    grid::SelectionGlide selection_glide;
    HeldOptional<TraceResult> trace;
    // Keytip mode (the keys typed so far while it is on): each window's own,
    // as the keyboard focus is, so a window that is drawn without the focus
    // leaves the mode of the one that has it alone.
    KeytipState keytips;
};

// The state a window starts with the first time it is drawn: every request,
// editor and transient choice at its default, except the last choices of
// the Borders, Fill Color and Font Color buttons, taken from `current`.
WindowUiState fresh_window_ui_state(const WindowUiState& current);

}  // namespace calvix::ui
