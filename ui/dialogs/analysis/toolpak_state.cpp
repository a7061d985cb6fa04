// ui/dialogs/analysis/toolpak_state.cpp — the ToolPak dialog's typed state:
// taking agents' values, showing the state's, and making the tool's form.
#include "ui/dialogs/analysis/toolpak_state.h"

#include "ui/dialogs/typed_state.h"

namespace calvix::ui::dialogs {

namespace {

// Keeps the dialog's texts, its two flags and the chosen tool's form together, and passes reads
// and writes of the values on to them. This array is indexed by ToolpakState::Text, so its order
// must follow that enum: OutputTo is 2 and so is "outputTo". A form stays from make_form until
// another replaces it or reopen drops it.
constexpr KeptTexts<5>::Names kTextKeys{"tool", "pick", "outputTo", "output", "newSheet"};
constexpr const char* kAskKey = "askOverwrite";
constexpr const char* kOverwriteKey = "overwrite";

}  // namespace

ToolpakState::ToolpakState(const Json& values)
    : KeptTexts<5>(kTextKeys, values), ask_(values, kAskKey), overwrite_(values, kOverwriteKey) {}

void ToolpakState::reopen(const Json& values) {
    for (std::size_t i = 0; i < kTextKeys.size(); ++i) field(i) = KeptText(values, kTextKeys[i]);
    ask_ = KeptFlag(values, kAskKey);
    overwrite_ = KeptFlag(values, kOverwriteKey);
    form_tool_.clear();
    // Without a form, form_of returns null for any tool, which makes the body build one from the
    // new values.
    form_.reset();
}

FormState* ToolpakState::form_of(std::string_view tool) noexcept {
    return form_ && form_tool_ == tool ? form_.get() : nullptr;
}

FormState& ToolpakState::make_form(std::string_view tool, const std::vector<DialogField>& form,
                                   const Json& values) {
    // This destroys the former form, so references to it from form_of or make_form must not be
    // used afterwards.
    form_ = std::make_unique<FormState>(form, values);
    form_tool_.assign(tool);
    return *form_;
}

void ToolpakState::show(Json& shown) const {
    if (!shown.is_object()) return;
    KeptTexts<5>::show(shown);
    ask_.show(shown, kAskKey);
    overwrite_.show(shown, kOverwriteKey);
    if (form_) form_->show(shown);
}

void ToolpakState::take(const std::string& key, const Json& value) {
    KeptTexts<5>::take(key, value);
    if (key == kAskKey) ask_.take(value);
    if (key == kOverwriteKey) overwrite_.take(value);
    // The form gets every key, since it keeps its own copy of the values its rows edit.
    if (form_) form_->take(key, value);
}

ToolpakState& toolpak_state(Dialog& dialog) {
    return typed_state_of<ToolpakState>(dialog, *dialog.values);
}

}  // namespace calvix::ui::dialogs
