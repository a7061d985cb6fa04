// ui/dialogs/window.h — the dialog window: one toolkit window for every
// dialog, its placement and width, the generic form's rows, the OK and
// Cancel row, and what OK and Cancel do.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "ui/app_state/dialog.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/window_state.h"

namespace calvix::ui {
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::dialogs {

class FormRowState;

inline constexpr float kDialogWidth = 380;
// How far above the main window's centre a dialog's centre opens.
inline constexpr float kDialogLift = 40;

// The window's width in points for a dialog; in `language`, as wide as its
// rows need there when that is more (in the current font).
float dialog_width(DialogId id) noexcept;
float dialog_width(DialogId id, std::uint8_t language);
// Where a dialog's window centre opens for a main window centred at `centre`.
ImVec2 dialog_centre(ImVec2 centre) noexcept;
// The toolkit label of a dialog window: its shown title and one fixed id,
// so a changing title keeps its window.
std::string dialog_window_label(std::string_view shown_title);

// What the rows of one frame asked for.
struct FormOutcome {
    bool confirm = false;
    bool keep_open = true;
};

// One frame of a dialog drawn by a body of its own inside the dialog
// window: the body draws its widgets and sets `outcome` as the OK and
// Cancel row does. A body that put another dialog in the App's slot sets
// `replaced`, and the window then leaves the new dialog alone this frame.
struct BodyFrame {
    // What the body reaches of the program (ui/app_state/dialogs_context.h).
    const DialogsContext& host;
    toolkit::Context& context;
    Dialog& dialog;
    FormOutcome& outcome;
    // False while a message box over the dialog takes the keys.
    bool take_keys = true;
    bool replaced = false;
};
using DialogBody = void (*)(BodyFrame&);

// The body drawn for `id` inside the dialog window, or none: a generic
// form, or a dialog the App draws itself (dialog_rows.cpp lists them).
DialogBody dialog_body(DialogId id) noexcept;

// The generic form's rows for `dialog`, one per field in order; the first
// text or number box takes the focus with its text selected. A choice is a
// drop-down in the Data Validation dialog and for the paper of Page Setup,
// and one radio button per option elsewhere. `pick`, when given, is the range pick whose field
// keeps its caret between frames.
void form_rows(Dialog& dialog, std::uint8_t language, ReferencePick* pick = nullptr);
// The same rows editing `state`, a body's own form state kept inside its
// typed state (the ToolPak's tool form).
void form_rows(Dialog& dialog, FormRowState& state, std::uint8_t language,
               ReferencePick* pick = nullptr);
// The OK and Cancel row: OK, or Enter anywhere in the dialog while
// `take_keys`, confirms.
void dialog_button_row(toolkit::Context& context, std::uint8_t language, FormOutcome& outcome,
                       bool take_keys);

// The OK and Cancel pair alone, on the current line, and its width.
void dialog_ok_cancel(toolkit::Context& context, std::uint8_t language, FormOutcome& outcome,
                      bool take_keys);
float ok_cancel_width(std::uint8_t language);

// Closes the window's open dialog: its passwords are wiped and the dialog
// that opened it, if any, comes back.
void close_dialog(WindowUiState& window);

// The frame of a body that may open another dialog, for the whole time the
// body draws (the App's slot holds the body's own dialog when it starts).
// A dialog opened meanwhile through the App (by id or by name) suspends the
// body's dialog with its entries; `finish` then settles the slot: a body
// that stays open becomes the new dialog's parent ("goTo" never does, and
// the new dialog then takes its parent); when the name opened nothing, the
// body's dialog comes back as it was, or its parent when it closes. One
// frame at a time on the UI thread; frames of bodies nest.
class BodyOpening {
  public:
    explicit BodyOpening(WindowUiState& window);
    ~BodyOpening();
    BodyOpening(const BodyOpening&) = delete;
    BodyOpening& operator=(const BodyOpening&) = delete;

    // Whether a dialog was opened while the body drew (the slot was settled
    // then); `keep_open` is the body's outcome for its own dialog.
    bool finish(bool keep_open);

    // The opening path calls this just before the new dialog takes the
    // slot: the body's own dialog, still there, is moved aside.
    static void suspend_for_opening(WindowUiState& window);

  private:
    friend void close_dialog(WindowUiState& window);

    WindowUiState& window_;
    std::string name_;
    bool own_in_slot_ = true;
    std::shared_ptr<Dialog> suspended_;
    BodyOpening* outer_;
};

// OK for the open dialog: a dialog without an OK command closes; otherwise
// its command runs and the dialog closes on success, or stays with its
// values and a message box titled like it on failure.
void confirm_in_window(const DialogsContext& host);

// The open dialog's window, each frame: the installed drawing step builds
// the context.
void dialog_window(const DialogsContext& host, toolkit::Context& context);

}  // namespace calvix::ui::dialogs
