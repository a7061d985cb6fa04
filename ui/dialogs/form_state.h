// ui/dialogs/form_state.h — FormState: a generic form's state, typed: one
// value per field of the form, by the field's kind (a text for text,
// password and choice rows, a number, a flag), which the rows draw and edit
// in place; JSON is made only when agents look at the values or OK sends
// them.
//
// A field holds its key's value while that value has the field's kind as
// the rows write it (a string, a floating number, a boolean). Any other
// value, an agent's of another type, a null, or a whole number the form
// opened with, is kept as it came and sent so until the row is edited; the
// row meanwhile shows it as it would show the JSON: a text box its JSON
// text, a number box the number (zero for no number), a choice no option,
// a check box off.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/app_state/dialog.h"
#include "ui/dialogs/form_row_state.h"

namespace calvix::ui::dialogs {

class FormState final : public TypedDialogState, public FormRowState {
  public:
    // One value per keyed field of `form`, each taking what `values` holds
    // for its key; a key the values lack stays out of them until edited.
    FormState(const std::vector<DialogField>& form, const Json& values);
    // Overwrites the password texts before they are dropped.
    ~FormState() override;
    FormState(const FormState&) = delete;
    FormState& operator=(const FormState&) = delete;

    // Whether the values hold `key` (a field opened with it, set or edited).
    bool holds(std::string_view key) const noexcept;
    // The value of `key` as the values hold it; null for none.
    Json json(std::string_view key) const;

    void show(Json& shown) const override;
    void take(const std::string& key, const Json& value) override;

    // An edit makes the value the field's own, of the row's type; a number
    // that is not finite becomes null, as a number with no JSON form.
    std::string* text(std::string_view key) override;
    bool* flag(std::string_view key) override;
    void edited(std::string_view key) override;
    std::optional<double> number(std::string_view key) const override;
    void set_number(std::string_view key, double number) override;
    std::string_view choice(std::string_view key) const override;
    void set_choice(std::string_view key, std::string_view option) override;

  private:
    enum class Held : std::uint8_t { None, Typed, Kept };
    // What a row draws of one field.
    struct Value {
        std::string text;  // text, password and choice rows
        double number = 0;
        bool on = false;
    };
    struct Slot {
        DialogField::Kind kind;
        std::string key;
        Held held = Held::None;
        Value value;
        Json kept;  // the value as it came, while held is Kept
    };
    const Slot* slot(std::string_view key) const noexcept;
    Slot* slot(std::string_view key) noexcept;
    static Json json_of(const Slot& s);

    std::vector<Slot> slots_;
};

// The dialog's form state; null for a dialog whose rows read its values.
FormState* form_state_of(Dialog& dialog) noexcept;

// A generic form's record with its form state, made from its form and the
// values it opens with. Opening by name gives it to every catalogue form and
// to every form an opener builds that has no body of its own; a body that
// draws the rows (Advanced Filter, Paste Special) gives it in its record.
Dialog with_form_state(Dialog dialog);

}  // namespace calvix::ui::dialogs
