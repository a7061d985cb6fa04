// ui/macro_editor/editor_actions.cpp — the guard, Save and Check of the
// macro editor.
#include "ui/macro_editor/editor_actions.h"

#include <utility>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "engine/json_format/macro_records.h"
#include "engine/macros/macro_names.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/window_state.h"
#include "ui/i18n/tr.h"

namespace calvix::ui {

namespace {

// Carries out the macro editor's Save and Check through a MacroEditorHost and turns the outcomes
// into message boxes, a status line and errors per step. Both begin with require_live_document,
// since the commands they run are given no document id. Save keeps saved_name equal to the stored
// name, so that the next save can tell a rename from a plain replacement. Check goes through Save
// first when the macro is modified or has no saved name, because its command names the macro
// instead of carrying it. AppEditorHost connects these actions to the engine, the command path and
// the window.
constexpr std::string_view kSaveTitle = "Save Macro";
constexpr std::string_view kCheckTitle = "Check Macro";

// An object {"step": path, "message": text} of a check's reply: the message
// (the empty text when it has none) goes to `step_errors` under the path, a
// later one for the same path replacing an earlier one. Nothing without a
// "step" text.
void record_step_error(MacroEditorState& state, const nlohmann::json& error) {
    if (!error.is_object()) return;
    const auto step = error.find("step");
    if (step == error.end() || !step->is_string()) return;
    const auto message = error.find("message");
    state.step_errors[step->get<std::string>()] = message != error.end() && message->is_string()
                                                      ? message->get<std::string>()
                                                      : std::string();
}

}  // namespace

std::optional<std::uint64_t> AppEditorHost::active_document() const {
    auto doc = engine::active_document(editor_.engine);
    if (!doc) return std::nullopt;
    return (*doc)->id;
}

std::string AppEditorHost::document_name(std::uint64_t id) const {
    const engine::Document* doc = engine::document_by_id(editor_.engine, id);
    return doc ? doc->display_name() : std::string();
}

const model::Workbook* AppEditorHost::workbook(std::uint64_t id) const {
    const engine::Document* doc = engine::document_by_id(editor_.engine, id);
    return doc ? &doc->workbook() : nullptr;
}

calvix::Expected<nlohmann::json, std::string> AppEditorHost::run(const std::string& id,
                                                                 nlohmann::json params) {
    CommandOutcome outcome = editor_.commands.try_command(id, std::move(params));
    // Only the error's text is passed on; Save and Check strip the command prefix from it before
    // showing it.
    if (!outcome) return std::unexpected(outcome.error().text());
    return std::move(*outcome);
}

void AppEditorHost::message(std::string title, std::string text) {
    editor_.window.message_box = MessageBox{std::move(title), std::move(text)};
}

bool require_live_document(MacroEditorHost& host, const MacroEditorState& state,
                           std::string_view title) {
    // Without an active document the optional is empty and equals no id, so the guard refuses then
    // too.
    if (host.active_document() == state.document) return true;
    host.message(std::string(title), "The macro “" + state.macro.name + "” is in “" +
                                         host.document_name(state.document) +
                                         "”. Switch back to it to save, check or run the macro.");
    return false;
}

nlohmann::json example_inputs(const MacroEditorState& state) {
    nlohmann::json inputs = nlohmann::json::object();
    // Trimming only decides whether the example is blank; the text itself goes in as typed. With a
    // first input named "source" and the example " A1 ", the result is {"source": " A1 "}.
    if (!state.macro.inputs.empty() && !trim_white_space(state.example).empty())
        inputs[state.macro.inputs.front().name] = state.example;
    return inputs;
}

// The first case that applies gives the line: errors, then approval, then the counts. Members that
// are missing or of another type are passed over instead of throwing. Sheets with 3 and 2 changed
// cells and a "conflicts" of 1 give "Check passed: writes 5 cells, 1 of them hold data (red)".
std::string check_summary(const nlohmann::json& reply) {
    const auto member = [&reply](const char* key) -> const nlohmann::json* {
        if (!reply.is_object()) return nullptr;
        const auto it = reply.find(key);
        return it == reply.end() ? nullptr : &*it;
    };
    const auto join = [](const nlohmann::json& texts, std::string_view sep) {
        std::string out;
        bool first = true;
        for (const nlohmann::json& text : texts) {
            // Entries that are not text are skipped before the separator is added, so they leave
            // no doubled or leading separator.
            if (!text.is_string()) continue;
            if (!first) out += sep;
            out += text.get_ref<const std::string&>();
            first = false;
        }
        return out;
    };
    if (const nlohmann::json* errors = member("errors");
        errors && errors->is_array() && !errors->empty())
        return join(*errors, " ");
    if (const nlohmann::json* approval = member("needsApproval"); approval && approval->is_array())
        return "Needs approval before it can run: it " + join(*approval, ", ") + ".";
    const nlohmann::json* footprint = member("footprint");
    // A footprint of another type counts as missing, so the lookups below can rely on an object.
    if (footprint && !footprint->is_object()) footprint = nullptr;
    std::uint64_t changed = 0;
    if (footprint)
        if (const auto sheets = footprint->find("sheets");
            sheets != footprint->end() && sheets->is_array())
            for (const nlohmann::json& sheet : *sheets)
                if (sheet.is_object())
                    if (const auto n = sheet.find("changed");
                        n != sheet.end() && n->is_number_integer() && n->get<std::int64_t>() > 0)
                        changed += n->get<std::uint64_t>();
    std::string summary =
        "Check passed: writes " + std::to_string(changed) + " cell" + (changed == 1 ? "" : "s");
    const nlohmann::json* conflicts = member("conflicts");
    if (conflicts && conflicts->is_number_integer())
        summary += ", " + conflicts->dump() + " of them hold data (red)";
    else
        summary += ", over no data";
    if (footprint)
        if (const auto partial = footprint->find("partial");
            partial != footprint->end() && partial->is_object())
            summary += ". Later steps can't be previewed.";
    return summary;
}

bool editor_save_action(MacroEditorHost& host, MacroEditorState& state) {
    if (!require_live_document(host, state, kSaveTitle)) return false;
    // Trimmed in the state before anything else looks at it, so the size check, the comparison
    // with the saved name and the stored macro all use the same text.
    state.macro.name = std::string(trim_white_space(state.macro.name));
    // The rules and the size limit that reading a stored macro applies: a
    // macro they refuse would be stored but could not be read back.
    if (auto fits = engine::check_macro_size(state.macro); !fits) {
        host.message(std::string(kSaveTitle), fits.error());
        return false;
    }
    // Stays false for a macro without a saved name, so the save command is not told to replace
    // anything.
    bool replace = false;
    if (state.saved_name) {
        // A change of letter case alone is no rename: from "Sum" to "SUM" the replacing save below
        // carries the new spelling by itself.
        if (!eq_ignore_ascii_case(*state.saved_name, state.macro.name)) {
            auto renamed = host.run(engine::command_ids::kMacroRename,
                                    {{"name", *state.saved_name}, {"to", state.macro.name}});
            if (!renamed) {
                host.message(std::string(kSaveTitle), strip_command_prefix(renamed.error()));
                return false;
            }
            // Recorded at once and not only after the save: if the save fails, the stored macro
            // already has the new name, and the next attempt must not rename from the old one.
            state.saved_name = state.macro.name;
        }
        replace = true;
    } else {
        // Checks a new name before any command runs. When the host has no such workbook this check
        // is skipped and the save command decides alone.
        const model::Workbook* workbook = host.workbook(state.document);
        if (workbook)
            if (auto free = engine::validate_new_macro_name(*workbook, state.macro.name); !free) {
                host.message(std::string(kSaveTitle), free.error());
                return false;
            }
    }
    auto saved = host.run(engine::command_ids::kMacroSave,
                          {{"macro", engine::to_json_value(state.macro)}, {"replace", replace}});
    if (!saved) {
        host.message(std::string(kSaveTitle), strip_command_prefix(saved.error()));
        return false;
    }
    // Reached only when the macro was stored. Every refusal above leaves `modified` as it was, so
    // a changed macro still counts as unsaved.
    state.saved_name = state.macro.name;
    state.modified = false;
    return true;
}

void editor_check_action(MacroEditorHost& host, MacroEditorState& state) {
    state.ref_boxes.active.reset();
    if (!require_live_document(host, state, kCheckTitle)) return;
    // A macro without a saved name is saved even when unmodified, as the check looks it up by
    // name. A refused save has already put up its message, so the check stops here and leaves the
    // earlier errors, status and result in place.
    if ((state.modified || !state.saved_name) && !editor_save_action(host, state)) return;
    state.step_errors.clear();
    auto reply = host.run(engine::command_ids::kMacroCheck,
                          {{"name", state.macro.name}, {"inputs", example_inputs(state)}});
    if (!reply) {
        // The result of an earlier check is dropped, so it does not stay beside the text of this
        // failure.
        state.check_result.reset();
        state.status = strip_command_prefix(reply.error());
        return;
    }
    const nlohmann::json& r = *reply;
    if (r.is_object()) {
        // The problems are recorded before the footprint's error, so for a step named by both, the
        // footprint's message is the one that stays.
        if (const auto problems = r.find("problems"); problems != r.end() && problems->is_array())
            for (const nlohmann::json& problem : *problems) record_step_error(state, problem);
        if (const auto footprint = r.find("footprint");
            footprint != r.end() && footprint->is_object())
            if (const auto error = footprint->find("error"); error != footprint->end())
                record_step_error(state, *error);
    }
    // The summary must come before the move: `r` refers to the reply, whose content the next line
    // moves into check_result.
    state.status = check_summary(r);
    state.check_result = JsonValue(std::move(*reply));
}

}  // namespace calvix::ui
