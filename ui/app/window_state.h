// ui/app/window_state.h — the interface state that belongs to one document
// window: the cell being edited, the open dialog, the message box, toast and
// notice, the File view and the small records around them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input_mode.h"
#include "ui/editor/cell_editor.h"
#include "ui/editor/reference_pick.h"
#include "ui/grid/selection/grid_drag.h"
#include "ui/grid/selection/selection_glide.h"
#include "ui/host/picture_slot.h"

namespace calvix::ui {

using Json = nlohmann::json;

// One row of a dialog's generic form. A note carries its text in `label`
// and has no key; a choice carries its (value, label) options.
struct DialogField {
    enum class Kind : std::uint8_t { Text, Password, Number, Choice, Check, Note };
    Kind kind = Kind::Text;
    std::string key;
    std::string label;
    std::vector<std::pair<std::string, std::string>> options = {};
};

// An open dialog. `name` chooses its behaviour (body, confirming rules,
// couplings); `values` holds the current value of every field by key.
struct Dialog {
    std::string name;
    Json values = Json::object();
    // What the dialog carries for its body: the result of the command run
    // when it opened (none when that failed or it runs none), or a list.
    std::optional<Json> payload = std::nullopt;
    std::string title = {};
    std::vector<DialogField> form = {};
    // The command OK runs with the confirmed values; none for dialogs whose
    // body runs its own commands.
    std::optional<std::string> ok_command = std::nullopt;
    std::string tab = {};
    std::string search = {};
    std::size_t selected = 0;
    // The `selected` index whose one-time effects the body has run (the
    // spelling word whose cell it selected); none before the first.
    std::optional<std::size_t> selected_shown = std::nullopt;
    bool show_password = false;
    // What a body keeps between frames and agents do not see: what it read
    // from the workbook, to be read again only after a change. It goes with
    // the dialog, so no other dialog, document or engine ever reads it.
    std::shared_ptr<void> body_state = nullptr;
    // The dialog that opened this one and comes back when the window closes
    // it (the Name Manager behind Define Name); none for one opened alone.
    std::shared_ptr<Dialog> parent = nullptr;
    // The first text or number box asks for the focus until it has it,
    // then selects its whole text so typing replaces it.
    bool select_all_pending = false;
    // Where an asynchronous picture picker leaves the picked file; the
    // dialog reads only the slot it holds now.
    std::shared_ptr<PictureSlot> picture_slot = nullptr;

    // A dialog with a body of its own: a non-empty object becomes `values`,
    // anything else leaves them empty.
    static Dialog make(std::string name, std::string title, Json values);
    // A generic form: as `make`, with its OK command and rows.
    static Dialog form_dialog(std::string name, std::string title, std::string ok_command,
                              std::vector<DialogField> form, Json values);
    // Sets one value; the zoom dialog couples its preset, percentage and
    // OK command. Never fails: the confirming rules judge the value.
    void set_field(const std::string& key, Json value);
    // `values` as agents may see them: every non-empty password (a
    // `Password` row or the key "password") reads "********".
    Json shown_values() const;
    // Overwrites the texts of the password values before they are dropped.
    void wipe_passwords() noexcept;
};

// The zoom dialog's preset for a percentage: "200", "100", "75", "50" or
// "25" when it equals one exactly, else "custom" (also for NaN).
std::string zoom_preset_for_percent(double percent);

inline constexpr std::string_view kMaskedPassword = "********";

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

// The results of the recent-workbook check, shared with its worker thread
// (the File view's library defines it; the state only holds it).
struct RecentInfoTable;
namespace backstage {
struct PreviewPicture;
}

// What the Print page keeps between frames: the preview's cache keys and
// result, the page shown and the two choices. Scope 2 means nothing cached,
// so the page's first frame composes a preview.
struct PrintPageState {
    std::uint64_t preview_doc = 0;
    std::uint64_t preview_edit = 0;
    std::uint8_t preview_scope = 2;
    bool preview_fit = false;
    Json preview_result;
    std::uint64_t page_index = 0;
    bool entire_workbook = false;
    bool fit_to_page = false;
    // How often the preview was composed while the page was open.
    std::uint64_t preview_runs = 0;
    // The shown page as the print job draws it, kept until a key changes.
    std::shared_ptr<backstage::PreviewPicture> preview_picture;
};

// The File view while it is open; it starts afresh each time it opens.
struct BackstageState {
    explicit BackstageState(BackstagePage shown = BackstagePage::Home) : page(shown) {}

    BackstagePage page = BackstagePage::Home;
    // "xlsx", "csv", "html" or "pdf".
    std::string save_as_type = "xlsx";
    // The Info page's property fields while one is edited: title, subject,
    // author, company, keywords, description.
    std::array<std::string, 6> property_edits;
    // The recent paths the last check was started for, and its results.
    std::vector<std::string> recent_checked;
    std::shared_ptr<RecentInfoTable> recent_info;
    PrintPageState print_page_state;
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

// The answer of the last successful trace command and where it was asked:
// its document, that document's edit count then, the active sheet and the
// active cell. The grid draws its arrows only while all four still hold.
struct TraceResult {
    Json elements;
    std::uint64_t document = 0;
    std::uint64_t edit_count = 0;
    std::size_t sheet = 0;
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
    // A field of the open dialog collecting a range by pointing at cells.
    std::optional<ReferencePick> reference_pick;
    std::optional<TextBoxEdit> text_box_edit;
    std::optional<BackstageState> backstage;
    std::optional<MessageBox> message_box;
    std::optional<Toast> toast;
    std::optional<Notice> notice;
    // The selected object's id when it is one of the active sheet's charts.
    std::optional<std::uint32_t> selected_chart;
    // The selected sheet object by id (all kinds share one id space). Both
    // are set through ui/app/object_selection.h.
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
    std::optional<TraceResult> trace;
};

// The state a window starts with the first time it is drawn: every request,
// editor and transient choice at its default, except the last choices of
// the Borders, Fill Color and Font Color buttons, taken from `current`.
WindowUiState fresh_window_ui_state(const WindowUiState& current);

}  // namespace calvix::ui
