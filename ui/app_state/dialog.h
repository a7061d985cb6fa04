// ui/app_state/dialog.h — Dialog: the record of an open dialog, with the rows of
// its generic form and the masking of its password values; the typed state
// a body keeps between frames; and dialog_is, which asks by DialogId which
// dialog a record or a dialog slot holds.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json_box.h"
#include "ui/command_rows/dialog_id.h"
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

// The state a dialog's body or form edits in a type of its own rather than
// in `values` (Format Cells edits a Style, a generic form one value per
// field): agents still see it among the values and set it through
// `set_field`, and no JSON is made while nobody looks.
class TypedDialogState {
  public:
    virtual ~TypedDialogState() = default;
    // Writes the state's current values over `shown`, a copy of `values`.
    virtual void show(Json& shown) const = 0;
    // Takes `value`, which `set_field` has just stored under `key`.
    virtual void take(const std::string& key, const Json& value) = 0;
};

// What a body keeps between frames in a type of its own (the names it read,
// the tab it shows): each body's state derives from this, so a body finds its
// own by its type, never by a cast of untyped memory.
class DialogBodyState {
  public:
    virtual ~DialogBodyState() = default;
};

// An open dialog. `name`, the wire name of its DialogId, chooses its
// behaviour (body, confirming rules, couplings); `values` holds the current
// value of every field by key, a JSON object. Both JSON members are boxed, so
// the record's header needs only the JSON library's forward declarations.
struct Dialog {
    std::string name;
    JsonBox values = JsonBox::object();
    // What the dialog carries for its body: the result of the command run
    // when it opened (nothing when that failed or it runs none), or a list.
    JsonBox payload = {};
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
    std::shared_ptr<DialogBodyState> body_state = nullptr;
    // The typed state the body or the generic form's rows edit, which agents
    // read and write as values; none for a dialog whose values are its state.
    std::shared_ptr<TypedDialogState> typed_state = nullptr;
    // The dialog that opened this one and comes back when the window closes
    // it (the Name Manager behind Define Name); none for one opened alone.
    std::shared_ptr<Dialog> parent = nullptr;
    // The first text or number box asks for the focus until it has it,
    // then selects its whole text so typing replaces it.
    bool select_all_pending = false;
    // Where an asynchronous picture picker leaves the picked file; the
    // dialog reads only the slot it holds now.
    std::shared_ptr<PictureSlot> picture_slot = nullptr;

    // The dialog `id` with a body of its own: a non-empty object becomes
    // `values`, anything else leaves them empty.
    static Dialog make(DialogId id, std::string title, Json values);
    // A generic form: as `make`, with its OK command and rows. Opened
    // through its catalogue row, its rows edit a typed state the dialogs
    // layer gives it.
    static Dialog form_dialog(DialogId id, std::string title, std::string ok_command,
                              std::vector<DialogField> form, Json values);
    // Sets one value; the zoom dialog couples its preset, percentage and
    // OK command, and a typed state takes it. Never fails: the confirming
    // rules judge the value.
    void set_field(const std::string& key, Json value);
    // `values` with the typed state's values over them, passwords as typed.
    Json current_values() const;
    // `values` as agents may see them, with the typed state's values: every
    // non-empty password (a `Password` row or the key "password") reads
    // "********".
    Json shown_values() const;
    // Overwrites the texts of the password values before they are dropped.
    void wipe_passwords() noexcept;
};

// The dialog's body state of type T, made on first use (and made anew over a
// state of another type, which no body of this dialog reads).
template <class T>
requires std::derived_from<T, DialogBodyState> T& body_state(Dialog& dialog) {
    if (auto* state = dynamic_cast<T*>(dialog.body_state.get())) return *state;
    auto state = std::make_shared<T>();
    T& held = *state;
    dialog.body_state = std::move(state);
    return held;
}

// True when `dialog` is the dialog `id`.
inline bool dialog_is(const Dialog& dialog, DialogId id) noexcept {
    return dialog.name == dialog_wire_name(id);
}

// True when the dialog slot `slot` (an optional Dialog) holds the dialog `id`;
// false when it is empty.
template <class Slot>
requires requires(const Slot& s) {
    static_cast<bool>(s);
    { *s } -> std::convertible_to<const Dialog&>;
}
bool dialog_is(const Slot& slot, DialogId id) noexcept {
    return slot && dialog_is(*slot, id);
}

// The zoom dialog's preset for a percentage: "200", "100", "75", "50" or
// "25" when it equals one exactly, else "custom" (also for NaN).
std::string zoom_preset_for_percent(double percent);

inline constexpr std::string_view kMaskedPassword = "********";

}  // namespace calvix::ui
