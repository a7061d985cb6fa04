// ui/dialogs/analysis/toolpak_state.h — ToolpakState: the Analysis ToolPak
// dialog's typed state: the chosen tool, the tool highlighted in the list,
// the output option and its two boxes, the overwrite question and its
// answer, and the chosen tool's form.
//
// Each value shows to agents as they set it, or as the body last changed
// it. The form is made once each time the chosen tool changes, from the
// values as they then stand, so the rows edit it in place from frame to
// frame; a value set for one of its fields goes to it at once.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/app_state/dialog.h"
#include "ui/app_state/kept_flag.h"
#include "ui/app_state/kept_texts.h"
#include "ui/dialogs/form_state.h"

namespace calvix::ui::dialogs {

class ToolpakState final : public KeptTexts<5> {
  public:
    enum Text : std::size_t { Tool, Pick, OutputTo, Output, NewSheet };

    // The values `values` hold; no form is made yet.
    explicit ToolpakState(const Json& values);

    // Starts again from `values`, as if the dialog opened with them.
    void reopen(const Json& values);

    KeptText& text(Text which) noexcept { return field(which); }
    const KeptText& text(Text which) const noexcept { return field(which); }

    // "askOverwrite": the output range holds data and the question shows.
    KeptFlag& asking() noexcept { return ask_; }
    // "overwrite": the person's leave to write over that data.
    KeptFlag& overwrite() noexcept { return overwrite_; }

    // The form of `tool` when it is the one made last; null otherwise.
    FormState* form_of(std::string_view tool) noexcept;
    // Makes the form of `tool` with the rows `form` from `values`.
    FormState& make_form(std::string_view tool, const std::vector<DialogField>& form,
                         const Json& values);

    void show(Json& shown) const override;
    void take(const std::string& key, const Json& value) override;

  private:
    KeptFlag ask_;
    KeptFlag overwrite_;
    std::string form_tool_;
    std::unique_ptr<FormState> form_;
};

// The dialog's ToolPak state, made from its values when it holds none.
ToolpakState& toolpak_state(Dialog& dialog);

}  // namespace calvix::ui::dialogs
