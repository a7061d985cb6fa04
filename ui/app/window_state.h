// ui/app/window_state.h — the interface state that belongs to one document
// window: the cell being edited, the open dialog, the message box, toast and
// notice, the File view and the small records around them.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/engine.h"

namespace calvix::ui {

using Json = nlohmann::json;

// The edit of one cell's content, in the cell or in the formula bar.
struct CellEditor {
    std::optional<std::uint64_t> window;
    std::uint64_t document = 0;
    std::uint64_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    std::string text;
    // Caret and selection anchor, in characters.
    std::size_t caret = 0;
    std::size_t anchor = 0;
    // The cell's content when the edit started from it (tells an unchanged
    // edit).
    std::optional<std::string> original;
    std::optional<std::string> suggestion;
    bool started_by_typing = false;
    bool in_formula_bar = false;
    bool localized_formulas = false;

    // True when the text is a formula: "=" first, or a sign with more text.
    bool is_formula() const noexcept;
    // Replaces the selection with `text` and puts the caret after it.
    void insert_text(std::string_view text);
    // Deletes the selection, else the character before (or after) the caret.
    void erase(bool forward);
    // Moves the caret by characters (negative: left), dropping the selection.
    void move_caret(long delta, bool to_edge);
};

// True when the edited text is a formula and the caret stands where pointing
// at a cell would insert its reference: after an operator or separator, or
// at the end while pointing.
bool accepts_reference(const CellEditor& editor, bool pointing);

// An open dialog: its name and its fields.
struct Dialog {
    std::string name;
    Json fields = Json::object();
};

struct MessageBox {
    std::string title;
    std::string text;
    friend bool operator==(const MessageBox&, const MessageBox&) = default;
};

// A short-lived status message and when it was posted (UTC milliseconds).
struct Toast {
    std::string text;
    double posted_ms = 0;
};

struct NoticeAction {
    std::string label;
    std::string dialog;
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

struct BackstageState {
    BackstagePage page = BackstagePage::Home;
    std::string export_format = "xlsx";
};

struct TextBoxEdit {
    std::uint64_t document = 0;
    std::uint64_t sheet = 0;
    std::uint32_t shape = 0;
    std::string initial;
    std::string draft;
};

// Where a series of Tab moves began and where the last one ended.
struct TabReturn {
    std::uint64_t document = 0;
    std::uint64_t sheet = 0;
    std::uint32_t start_col = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
};

// Every per-window field of the App, defaults included.
struct WindowUiState {
    std::string border_preset = "bottom";
    std::string fill_color = "#FFFF00";
    std::string font_color = "#C00000";
    std::optional<std::string> window_title;
    double last_autosave_ms = 0;
    std::optional<CellEditor> cell_edit;
    std::optional<Dialog> dialog;
    std::optional<TextBoxEdit> text_box_edit;
    std::optional<BackstageState> backstage;
    std::optional<MessageBox> message_box;
    std::optional<Toast> toast;
    std::optional<Notice> notice;
    std::optional<std::uint32_t> selected_chart;
    bool switch_windows_menu = false;
    std::optional<TabReturn> tab_return;
    bool reveal_active_cell = false;
    engine::InputMode status_mode = engine::InputMode::Ready;
};

}  // namespace calvix::ui
