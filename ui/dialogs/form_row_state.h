// ui/dialogs/form_row_state.h — FormRowState: what the generic form's rows
// draw and edit, by the field's key, in a dialog's typed state: the text of
// a text or password box and a check box's flag edited in place, a number
// and a choice's option read and set.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calvix::ui::dialogs {

class FormRowState {
  public:
    virtual ~FormRowState() = default;

    // The text a text or password box edits in place; null for a key with
    // no such field.
    virtual std::string* text(std::string_view key) = 0;
    // The flag a check box edits in place; null for a key with no check.
    virtual bool* flag(std::string_view key) = 0;
    // The row of `key` changed its text or flag in place.
    virtual void edited(std::string_view key) = 0;

    // The number a number box shows; none for a value that is no number.
    virtual std::optional<double> number(std::string_view key) const = 0;
    // A number box's new number; one that is not finite stands for none.
    virtual void set_number(std::string_view key, double number) = 0;

    // The option a choice shows chosen; empty for none.
    virtual std::string_view choice(std::string_view key) const = 0;
    // The option picked from the field's own.
    virtual void set_choice(std::string_view key, std::string_view option) = 0;
};

}  // namespace calvix::ui::dialogs
