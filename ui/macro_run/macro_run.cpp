// ui/macro_run/macro_run.cpp — the command path of macros and scripts run
// from the interface, the macro question and the recording's stop.
#include "ui/macro_run/macro_run.h"

#include <imgui.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "engine/macros/macro_definition.h"
#include "model/workbook.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/app_macro_run_services.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/editors_state.h"
#include "ui/app_state/macro_question.h"
#include "ui/app_state/main_panels.h"
#include "ui/app_state/window_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/bar_layout.h"
#include "ui/widgets/frame_keys.h"
#include "ui/widgets/prompts.h"

namespace calvix::ui {

namespace {

// Runs macros and scripts for the interface and turns each command outcome into something the user
// sees. A success becomes a toast, an entry in the recent list or a stored debugger reply; a
// failure becomes a message box, or a question if the error asks for approval or confirmation. The
// question waits in the editors' state while show_macro_question draws it frame by frame. Its
// answer merges the chosen button's patch into the original parameters and sends the same command
// through run_with_confirmation again, which may ask once more. Shortcut lookup and stopping a
// recording use the same state.
constexpr std::size_t kRecentMacros = 8;
// A minimum width: a longer label widens its button. Cancel passes 0 and is only as wide as its
// text.
constexpr float kQuestionButtonWidth = 72;
// Ctrl+Shift with these letters belongs to the program's own shortcuts.
constexpr std::string_view kReservedLetters = "FGHJKLRSTZ";

// Folds only A to Z, so "Sum" equals "SUM", while bytes of non-ASCII letters must match exactly.
bool same_ascii_case_blind(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) {
               const auto low = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return low(x) == low(y);
           });
}

// Two empty results compare equal, so a question asked with no workbook active can still be
// answered while none is active.
std::optional<std::uint64_t> active_document_id(const engine::Engine& engine) {
    auto doc = engine.active_document();
    if (!doc) return std::nullopt;
    return (*doc)->id;
}

// The pointer refers into the object passed in, so it is valid only while that object lives and is
// not changed. Anything but an object yields null, as does a missing key.
const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A value of another type counts as missing, so callers need only one check.
std::optional<std::string> string_member(const Json& object, const char* key) {
    const Json* v = member(object, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

// A count written as a non-negative integer, else 0.
std::uint64_t count_member(const Json& object, const char* key) {
    const Json* v = member(object, key);
    if (!v) return 0;
    // Tested first because is_number_integer is also true for unsigned values, and one above the
    // int64 range would read as negative there and be counted as 0.
    if (v->is_number_unsigned()) return v->get<std::uint64_t>();
    if (v->is_number_integer() && v->get<std::int64_t>() >= 0) return v->get<std::uint64_t>();
    return 0;
}

// "1 step", "3 steps".
std::string steps_text(std::uint64_t n) {
    return std::to_string(n) + (n == 1 ? " step" : " steps");
}

std::string conflict_message(std::string_view text) {
    // Cuts off the question already in the text so it is not asked twice: "B2:B4 has data.
    // Overwrite them?" becomes "B2:B4 has data" once the trailing period is stripped, and the
    // longer question follows. If the phrase is absent, find returns npos and the whole text is
    // kept.
    std::string_view head = text.substr(0, text.find(" Overwrite them"));
    while (!head.empty() && (head.back() == '.' || head.back() == ' ')) head.remove_suffix(1);
    return std::string(head) + ". Overwrite them, or move the data out of the way?";
}

// Requires a waiting question and a choice that indexes its buttons.
void answer_question(const MacroRunContext& macros, std::size_t choice) {
    HeldOptional<MacroQuestion>& waiting = macros.editors.macro_question;
    // The question is taken out and the slot cleared before anything runs, because the rerun may
    // store a new question there; clearing afterwards would discard it.
    MacroQuestion question = std::move(*waiting);
    waiting.reset();
    // The active workbook can change while the question is up, and the command would then act on
    // the wrong one.
    if (active_document_id(macros.engine) != question.document) {
        std::string name;
        if (question.document)
            if (const engine::Document* doc = macros.engine.document_by_id(*question.document))
                name = doc->display_name();
        macros.window.message_box =
            MessageBox{question.title, "The question was about \u201C" + name +
                                           "\u201D, which is no longer the active "
                                           "workbook, so nothing was done."};
        return;
    }
    Json params = *question.params;
    const Json& patch = *question.buttons[choice].patch;
    // Patch keys replace equal ones and leave the rest: {"name":"Sum"} with {"approve":true}
    // becomes {"name":"Sum","approve":true}.
    if (params.is_object() && patch.is_object())
        for (const auto& [key, value] : patch.items()) params[key] = value;
    run_with_confirmation(macros, question.title, question.command, std::move(params));
}

}  // namespace

CommandOutcome run_macro_command(const MacroRunContext& macros, const std::string& id, Json params,
                                 bool trying) {
    // An installed runner answers the command on its own, and trying then has no effect.
    if (const auto& runner = macros.editors.macro_command_runner)
        return runner(id, std::move(params));
    return trying ? macros.commands.try_command(id, std::move(params))
                  : macros.commands.execute_command(id, std::move(params));
}

namespace {

// Deals with the outcome as run_with_confirmation says, `then` following it.
std::optional<Json> settle_outcome(const MacroRunContext& macros, std::string_view title,
                                   const std::string& command, const Json& params,
                                   CommandOutcome result, const RunFollowUp& then) {
    if (result) {
        // Has to come before the reply is moved out of result on the next line.
        note_macro_command_result(macros, command, params, *result);
        std::optional<Json> reply = std::move(*result);
        if (then) then(reply, nullptr);
        return reply;
    }
    const engine::CommandError& error = result.error();
    const bool asked = ask_macro_question(macros, title, command, params, error);
    if (!asked)
        macros.window.message_box =
            MessageBox{std::string(title), strip_command_prefix(error.text())};
    // The follow-up can tell three cases apart: a reply means success, no reply with an error
    // means failure, and neither means a question is now waiting. The error lives in the local
    // result, so the pointer is good only during the call.
    if (then) then(std::nullopt, asked ? nullptr : &error);
    return std::nullopt;
}

}  // namespace

// The return value holds a reply only if the command succeeded before this call returned. It is
// empty after a failure, when a question was asked, and while a sliced run is still going, so work
// that needs the outcome in every case belongs in the follow-up.
std::optional<Json> run_with_confirmation(const MacroRunContext& macros, std::string_view title,
                                          const std::string& command, Json params,
                                          RunFollowUp then) {
    // A macro run, and a debugger action that runs steps, may take minutes:
    // they go on over frames, so the window keeps drawing and Esc stops
    // them. Tests answering the commands themselves keep them whole.
    if ((command == engine::command_ids::kMacroRun ||
         command == engine::command_ids::kMacroDebug) &&
        !macros.editors.macro_command_runner) {
        // Both flags are shared with the callback because it may run after this function's locals
        // are gone.
        auto now = std::make_shared<std::optional<Json>>();
        auto later = std::make_shared<bool>(false);
        // The callback owns copies of the title, command and parameters, and works with the
        // context handed to it at the end, not with macros, which is a reference that may no
        // longer be valid by then.
        macros.services.execute_command_in_slices(
            command, params,
            [title = std::string(title), command, params, then, now, later](
                const MacroRunContext& ended, CommandOutcome result) {
                std::optional<Json> reply =
                    settle_outcome(ended, title, command, params, std::move(result), then);
                // Only a run that ends inside this call fills the return value; one that ends in a
                // later frame delivers its reply through the follow-up alone.
                if (!*later) *now = std::move(reply);
            });
        *later = true;
        return std::move(*now);
    }
    return settle_outcome(macros, title, command, params,
                          run_macro_command(macros, command, params, true), then);
}

// Returns false, storing nothing, for an error that is neither an approval nor a confirmation, and
// the caller then reports it. Otherwise the new question replaces any that was waiting.
bool ask_macro_question(const MacroRunContext& macros, std::string_view title,
                        const std::string& command, const Json& params,
                        const engine::CommandError& error) {
    MacroQuestion question;
    question.title = std::string(title);
    question.command = command;
    question.params = params;
    if (error.kind() == engine::CommandError::Kind::Approve) {
        question.message = error.arg();
        question.buttons = {{"Run", Json{{"approve", true}}}};
    } else if (error.kind() == engine::CommandError::Kind::Confirm) {
        // Commands with this prefix offer three ways to settle a conflict through onConflict;
        // others get a plain OK that sets overwrite. The order of the buttons matters, since Enter
        // picks the first.
        if (command.starts_with("macro.")) {
            question.message = conflict_message(error.arg());
            question.buttons = {{"Overwrite", Json{{"onConflict", "overwrite"}}},
                                {"Shift Down", Json{{"onConflict", "shiftDown"}}},
                                {"Shift Right", Json{{"onConflict", "shiftRight"}}}};
        } else {
            question.message = error.arg();
            question.buttons = {{"OK", Json{{"overwrite", true}}}};
        }
    } else {
        return false;
    }
    // Remembered so that answer_question can refuse if another workbook is active by then.
    question.document = active_document_id(macros.engine);
    macros.editors.macro_question = std::move(question);
    return true;
}

void run_macro_by_name(const MacroRunContext& macros, std::string_view name) {
    run_with_confirmation(macros, "Run Macro", engine::command_ids::kMacroRun,
                          Json{{"name", std::string(name)}});
}

// Only the macro branch runs in slices and reaches the recent list and the toast; a script runs to
// its end within the call.
void run_macro_or_script(const MacroRunContext& macros, std::string_view name, bool script) {
    if (!script) {
        run_macro_by_name(macros, name);
        return;
    }
    run_with_confirmation(macros, "Run Script", engine::command_ids::kAutomateRunScript,
                          Json{{"name", std::string(name)}});
}

void remember_recent_macro(const MacroRunContext& macros, std::string_view name) {
    std::vector<std::string>& recent = macros.editors.recent_macros;
    // Removing the old entry first keeps one entry per name with its latest spelling: Sum, Tax
    // followed by "TAX" gives TAX, Sum. The name must not be a view into this list, since it is
    // copied only after the erase.
    std::erase_if(recent,
                  [&](const std::string& kept) { return same_ascii_case_blind(kept, name); });
    recent.insert(recent.begin(), std::string(name));
    if (recent.size() > kRecentMacros) recent.resize(kRecentMacros);
}

void note_macro_command_result(const MacroRunContext& macros, std::string_view command,
                               const Json& params, const Json& result) {
    if (command == engine::command_ids::kMacroDebug) {
        // Kept for the debugger to pick up, replacing a reply not yet taken; no toast is shown.
        macros.editors.pending_debug_reply.emplace(result);
        return;
    }
    if (command != engine::command_ids::kMacroRun) return;
    // The name in the reply wins over the requested one. With neither, nothing is remembered or
    // shown.
    std::optional<std::string> name = string_member(result, "macro");
    if (!name) name = string_member(params, "name");
    if (!name) return;
    remember_recent_macro(macros, *name);
    std::string text;
    // A stopped run has already entered the recent list above; only the text differs. A finished
    // one reads, with ran at 3, "(3 steps)", and a missing count reads as 0 steps.
    if (auto stopped = string_member(result, "stopped"))
        text = "Macro \u201C" + *name + "\u201D stopped: " + *stopped;
    else {
        const std::uint64_t ran = count_member(result, "ran");
        text = "Ran macro \u201C" + *name + "\u201D (" + steps_text(ran) + ")";
    }
    macros.window.toast = Toast{std::move(text), macros.services.now_ms()};
}

std::vector<WorkbookMacroEntry> workbook_macro_entries(const engine::Engine& engine) {
    std::vector<WorkbookMacroEntry> entries;
    auto doc = engine.active_document();
    if (!doc) return entries;
    for (const model::Macro& macro : *(*doc)->workbook().macros)
        entries.push_back({macro.name, macro.description, macro.shortcut});
    return entries;
}

std::optional<std::string> macro_for_shortcut_key(const engine::Engine& engine,
                                                  std::string_view key) {
    const std::optional<char> letter = engine::parse_macro_shortcut(key);
    if (!letter || kReservedLetters.find(*letter) != std::string_view::npos) return std::nullopt;
    for (WorkbookMacroEntry& entry : workbook_macro_entries(engine))
        if (entry.shortcut && engine::parse_macro_shortcut(*entry.shortcut) == letter)
            return std::move(entry.name);
    return std::nullopt;
}

// True means that a macro claimed the key, not that it succeeded: the run may have failed, asked a
// question or still be going.
bool run_macro_for_shortcut_key(const MacroRunContext& macros, std::string_view key) {
    const std::optional<std::string> name = macro_for_shortcut_key(macros.engine, key);
    if (!name) return false;
    run_macro_by_name(macros, *name);
    return true;
}

void question_button_row(toolkit::Context& context, RightToLeft& layout,
                         std::span<const QuestionButton> buttons,
                         std::optional<QuestionAnswer>& answer) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const auto button = [&](const std::string& label, float min_width) {
        const float width =
            std::max(ImGui::CalcTextSize(label.c_str()).x + style.FramePadding.x * 2, min_width);
        layout.place(width, ImGui::GetFrameHeight());
        return ImGui::Button(label.c_str(), ImVec2(width, ImGui::GetFrameHeight()));
    };
    if (button("Cancel", 0)) answer = QuestionAnswer{.cancelled = true};
    if (escape_pressed(context)) answer = QuestionAnswer{.cancelled = true};
    bool first_clicked = false;
    // Goes backwards because the row fills from the right, so the buttons read in their stored
    // order. The test before the decrement keeps the unsigned index from wrapping: three buttons
    // give 2, 1, 0, and none gives no pass.
    for (std::size_t i = buttons.size(); i-- > 0;) {
        layout.space(style.ItemSpacing.x);
        // The index goes into the ImGui ID so that buttons with equal labels stay distinct.
        ImGui::PushID(static_cast<int>(i));
        const bool clicked = button(buttons[i].label, kQuestionButtonWidth);
        ImGui::PopID();
        if (clicked) {
            answer = QuestionAnswer{.choice = i};
            first_clicked = i == 0;
        }
    }
    // Checked last, so Enter replaces an answer set earlier in the same frame. Without buttons it
    // does nothing.
    if (!buttons.empty() && enter_pressed(context) && !first_clicked)
        answer = QuestionAnswer{.choice = 0};
}

void show_macro_question(const MacroRunContext& macros, toolkit::Context& context) {
    // A message box goes first; the question stays stored and appears once the box is closed.
    if (macros.window.message_box || !macros.editors.macro_question) return;
    const MacroQuestion& question = *macros.editors.macro_question;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowFocus();
    // ImGui takes the window's ID only from the part starting at ###, so the window keeps its
    // identity whatever the title says.
    const std::string label = question.title + "###calvix.macro_question";
    std::optional<QuestionAnswer> answer;
    if (ImGui::Begin(label.c_str(), nullptr,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoSavedSettings))
        macro_question_body(question.title, question.message, [&](RightToLeft& row) {
            question_button_row(context, row, question.buttons, answer);
        });
    // ImGui requires End after every Begin, even one that returned false, so it stands outside the
    // if.
    ImGui::End();
    // Acted on only after the window is finished, because both paths below clear the state that
    // the question reference points into.
    if (!answer) return;
    if (answer->cancelled) {
        macros.editors.macro_question.reset();
        return;
    }
    answer_question(macros, answer->choice);
}

std::optional<std::string> debugged_macro(const engine::Engine& engine) {
    const auto& run = engine.macro_run;
    // A finished run may still be stored, but it no longer counts as being debugged.
    if (!run || run->finished) return std::nullopt;
    return run->name;
}

// No value means nothing is being recorded, while 0 means a recording is on with no steps so far
// or no recorder yet.
std::optional<std::uint64_t> recording_steps(const engine::Engine& engine) {
    if (!engine.recording_start) return std::nullopt;
    return engine.recorder ? engine.recorder->steps.size() : 0;
}

void stop_macro_recording(const MacroRunContext& macros) {
    // Bypasses run_with_confirmation, so every error here ends in a message box and none becomes a
    // question.
    CommandOutcome result =
        run_macro_command(macros, engine::command_ids::kMacroRecord, Json{{"stop", true}}, false);
    if (!result) {
        macros.window.message_box =
            MessageBox{"Record Macro", strip_command_prefix(result.error().text())};
        return;
    }
    std::string text = "Recording stopped";
    // Without a saved name the toast says only that recording stopped, and the recent list stays
    // as it was.
    if (auto saved = string_member(*result, "saved")) {
        remember_recent_macro(macros, *saved);
        const std::uint64_t steps = count_member(*result, "steps");
        text = "Saved macro \u201C" + *saved + "\u201D (" + steps_text(steps) + ")";
        if (auto dropped = string_member(*result, "shortcutDropped"))
            text += " without " + *dropped + ": another macro took it while recording";
    }
    macros.window.toast = Toast{std::move(text), macros.services.now_ms()};
}

void install_macro_run(AppAccess& app) {
    // The hook captures nothing and builds its context from the app on each call. The services
    // object is a temporary that lives only until the call returns, so nothing may keep this
    // context for a later frame.
    panels_of(app).macro_question = [](AppAccess& a, toolkit::Context& context) {
        show_macro_question(macro_run_context(a, AppMacroRunServices(a)), context);
    };
}

}  // namespace calvix::ui
