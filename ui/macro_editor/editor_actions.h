// ui/macro_editor/editor_actions.h — the macro editor's actions that talk to
// the workbook: the guard that the macro's workbook is the active one, Save
// (with a rename when the name changed) and Check, with the check's summary
// line. They reach the application through MacroEditorHost so that tests
// can answer the commands themselves.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "ui/app_state/macro_editor_context.h"
#include "ui/panes/macro_editor_state.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::ui {

// What the editor's actions need of the application.
class MacroEditorHost {
  public:
    virtual ~MacroEditorHost() = default;
    // The id of the active document, none without one.
    virtual std::optional<std::uint64_t> active_document() const = 0;
    // The display name of an open document; empty when it is not open.
    virtual std::string document_name(std::uint64_t id) const = 0;
    // The workbook of an open document, or nullptr.
    virtual const model::Workbook* workbook(std::uint64_t id) const = 0;
    // Runs a command through the application's command path.
    virtual calvix::Expected<nlohmann::json, std::string> run(const std::string& id,
                                                              nlohmann::json params) = 0;
    // Puts up the application's message box, replacing any before.
    virtual void message(std::string title, std::string text) = 0;
};

// The host over the application's parts.
class AppEditorHost final : public MacroEditorHost {
  public:
    explicit AppEditorHost(const MacroEditorContext& editor) : editor_(editor) {}
    std::optional<std::uint64_t> active_document() const override;
    std::string document_name(std::uint64_t id) const override;
    const model::Workbook* workbook(std::uint64_t id) const override;
    calvix::Expected<nlohmann::json, std::string> run(const std::string& id,
                                                      nlohmann::json params) override;
    void message(std::string title, std::string text) override;

  private:
    MacroEditorContext editor_;
};

// True when the editor's workbook is the active document; otherwise puts
// up a message box titled `title` naming the workbook to switch back to.
bool require_live_document(MacroEditorHost& host, const MacroEditorState& state,
                           std::string_view title);

// The value of the "inputs" parameter of Check, Run and Debug: the first
// declared input with the example text, when there is one and the example
// is not blank; else the empty object.
nlohmann::json example_inputs(const MacroEditorState& state);

// The status line of a check's reply: its errors, what needs approval, or
// how many cells it writes and over how much data.
std::string check_summary(const nlohmann::json& reply);

// Save: trims the name, refuses a macro its rules or the size limit refuse
// (so that what is stored always reads back), renames the stored macro when
// the name changed, then stores it. Every refusal is a "Save Macro" message
// box; true when the macro was stored.
bool editor_save_action(MacroEditorHost& host, MacroEditorState& state);

// Check: saves first when there is something to save, then asks for a dry
// run; the summary goes to the status line and the per-step errors to
// `step_errors`: each problem of the reply's "problems" that names a step,
// then the footprint's error, each under the step its "step" names.
void editor_check_action(MacroEditorHost& host, MacroEditorState& state);

}  // namespace calvix::ui
