// engine/macros/debug/macro_debugger.cpp — the debugger's actions. A session
// is prepared exactly as a run is (options, approval, inputs, the output
// check and shifting), inside one undo group that stop or the end of the run
// commits or rolls back; between actions the paused run waits in
// Engine::macro_run, and while an action executes steps it is taken out, the
// mark the held-document gate and the stale check read.
#include "engine/macros/debug/macro_debugger.h"

#include <nlohmann/json.hpp>

#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "engine/limits.h"
#include "engine/macro_hooks.h"
#include "engine/macros/debug/debug_change_summary.h"
#include "engine/macros/debug/step_preview.h"
#include "engine/macros/run/macro_dry_run.h"
#include "engine/macros/run/macro_interpreter.h"
#include "engine/macros/run/macro_run_entry.h"
#include "engine/macros/run/macro_run_transaction.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Runs a macro step by step under one open undo group. debug_action checks the request and hands
// it to start, advance, stop or state; start and advance either leave a paused session in
// Engine::macro_run or go on to debug_finish when the run has ended. Finishing and stopping take
// the session out of the engine before they close the group, by keeping it or rolling it back.
// Results share one set of JSON fields, and the change summary is always made while the macro's
// edits are still in place.
constexpr std::string_view kActionProblem =
    "`action` must be start, step, continue, runTo, stop or state";

// The modes differ only in when the loop of debug_advance stops: Step after one step, Continue at
// a breakpoint or the end, RunTo also at its target. A breakpoint met on the way stops RunTo
// early.
enum class Advance : std::uint8_t { Step, Continue, RunTo };

CommandError debugger_invalid(std::string_view text) {
    return CommandError::invalid(command_ids::kMacroDebug, text);
}

CommandError no_session() {
    return CommandError::message("No macro is being debugged. Start one with action: start.");
}

std::string stale_text(std::string_view name) {
    return "Macro '" + std::string(name) +
           "' was no longer being debugged: its undo group had been closed outside the debugger, "
           "so nothing was kept or rolled back.";
}

// Walks nested steps depth first. The body of a Repeat at path "3" is labelled with the prefix
// "3", while the branches of an If there get "3.then" and "3.else", so equal positions in the two
// branches stay apart. The labels have to come from step_label, because debug_advance compares
// them with the labels it builds while running.
void collect(const std::vector<model::Step>& steps, const std::string& prefix,
             std::set<std::string>& out) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string path = interp::step_label(prefix, i);
        out.insert(path);
        if (const auto* repeat = std::get_if<model::StepKind::Repeat>(&steps[i].kind.data)) {
            collect(repeat->body, path, out);
        } else if (const auto* test = std::get_if<model::StepKind::If>(&steps[i].kind.data)) {
            collect(test->then, path + ".then", out);
            collect(test->else_, path + ".else", out);
        }
    }
}

// Accepts the list as a whole or not at all: the first bad item ends with an error and the
// caller's set is untouched. The size limit counts the items as given, before the set merges
// duplicates.
calvix::Expected<std::set<std::string>, CommandError> parse_breakpoints(
    const Json& value, const std::set<std::string>& paths, const std::string& name) {
    if (!value.is_array())
        return std::unexpected(debugger_invalid("`breakpoints` must be a list of step paths"));
    if (value.size() > kMaxBreakpoints)
        return std::unexpected(debugger_invalid("`breakpoints` lists " +
                                                std::to_string(value.size()) +
                                                " steps; at most 10000 can be set"));
    std::set<std::string> out;
    for (const Json& item : value) {
        auto path = parse_step_path(item);
        if (!path)
            return std::unexpected(
                debugger_invalid("a breakpoint is a step path such as \"3\" or \"2.1\""));
        if (!paths.contains(*path))
            return std::unexpected(debugger_invalid("macro '" + name + "' has no step " + *path +
                                                    " for a breakpoint"));
        out.insert(std::move(*path));
    }
    return out;
}

// A run that began at count 4 and stands at 9 has executed 5 steps. A count at or below the start
// gives 0, so the unsigned subtraction can't wrap.
std::uint64_t executed(const MacroDebugSession& session, const interp::MacroRun* run) {
    if (!run) return 0;
    return run->step_count > session.start_count ? run->step_count - session.start_count : 0;
}

// Creates the cache on first use and keeps it in the session, so the next pause can build on this
// one. It reads the document as it is now, so call it before a rollback.
void add_changes(Json& out, const Engine& engine, MacroDebugSession& session) {
    if (!session.summary_cache) session.summary_cache = std::make_shared<DebugSummaryCache>();
    DebugChangeSummary summary = debug_change_summary(
        engine.documents, session.snapshot, session.document, session.summary_cache.get());
    out["changed"] = std::move(summary.entries);
    out["changedCells"] = summary.cells;
}

void add_tail(Json& out, const MacroDebugSession& session, const std::vector<std::string>& files) {
    if (session.shifted) out["shifted"] = *session.shifted;
    if (!files.empty()) out["wroteFiles"] = files;
}

// Called at each pause. When the document is no longer open the old view is cleared, which turns
// the next restore into a no-op.
void save_debug_view(Engine& engine) {
    MacroDebugSession& session = *engine.macro_run;
    const Document* doc = engine.document_by_id(session.document);
    if (!doc) {
        session.saved_view.reset();
        return;
    }
    session.saved_view = DebugView{doc->selection, doc->sheet_selections, doc->active_sheet()};
}

// Undoes selection and sheet changes made during the pause, so the next step starts from the view
// the macro left.
void restore_debug_view(Engine& engine) {
    const MacroDebugSession& session = *engine.macro_run;
    Document* doc = engine.document_by_id(session.document);
    if (!doc || !session.saved_view) return;
    const DebugView& view = *session.saved_view;
    // The sheet index may be out of range if sheets went away; the active sheet then stays as it
    // is. The selections are written after the switch, so they override whatever it did to them.
    if (view.active_sheet < doc->workbook().sheets.size()) doc->set_active_sheet(view.active_sheet);
    doc->selection = view.selection;
    doc->sheet_selections = view.sheet_selections;
}

// Needs a session whose `run` is set, since it is dereferenced unchecked: start and advance put
// the run back first, and debug_state tests for it. If the document is gone the session stays in
// place and only an error is returned.
CommandResult paused_result(Engine& engine, std::optional<bool> at_breakpoint) {
    MacroDebugSession& session = *engine.macro_run;
    const Document* doc = engine.document_by_id(session.document);
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const interp::MacroRun& run = *session.run;
    Json out = {{"state", "paused"},
                {"macro", session.name},
                {"current", step_preview(run, doc->workbook())},
                {"lastParams", run.last_params ? run.last_params->get() : Json()},
                {"executed", executed(session, &run)},
                {"breakpoints", session.breakpoints}};
    add_changes(out, engine, session);
    add_tail(out, session, run.wrote_files);
    // Present only after an advance; start and state pass nothing, as they have no stop to
    // explain.
    if (at_breakpoint) out["atBreakpoint"] = *at_breakpoint;
    return out;
}

// A failed step is reported as an ordinary result with state "failed", not as a CommandError, so
// the caller still gets the step count and the files written before the failure.
Json failed_result(const std::string& name, std::uint64_t count,
                   const interp::MacroRunError& error) {
    Json out = {
        {"macro", name},
        {"executed", count},
        {"state", "failed"},
        {"error", macro_run_error_json(error)},
        {"message", interp::macro_run_error_text(error) + " " + rollback_note(error.wrote_files)}};
    if (!error.wrote_files.empty()) out["wroteFiles"] = error.wrote_files;
    return out;
}

// Ends the session after its run ended: rolled back when a step failed or a
// Stop step asked for it, else kept as one undo step.
CommandResult debug_finish(Engine& engine, const std::optional<interp::MacroRunError>& failure) {
    if (!engine.macro_run) return std::unexpected(no_session());
    // The session leaves the engine before the group is closed, so even a close that fails leaves
    // nothing to resume. The local `session` keeps the run alive for the raw pointer below.
    MacroDebugSession session = std::move(*engine.macro_run);
    engine.macro_run.reset();
    const interp::MacroRun* run = session.run.get();
    const std::uint64_t count = executed(session, run);
    const std::uint64_t group = session.undo_group.value_or(0);
    if (failure) {
        // When the group was already closed there is nothing to cancel, so the macro's own error
        // is returned together with the stale notice and the number of the failed step.
        if (!engine.cancel_undo_group(group))
            return std::unexpected(CommandError::message(interp::macro_run_error_text(*failure) +
                                                         " " + stale_text(session.name))
                                       .with_step(failure->step));
        return failed_result(session.name, count, *failure);
    }
    const std::vector<std::string> files = run ? run->wrote_files : std::vector<std::string>{};
    Json out = {{"macro", session.name}, {"executed", count}};
    const bool stopped = run && run->stop_message;
    const bool rollback = stopped && run->stop_rollback;
    // The summary has to come before the group is closed, and is skipped for a rollback because
    // none of those changes remain.
    if (!rollback) add_changes(out, engine, session);
    // A Stop step with rollback cancels the group; a Stop step without it, or a normal end, closes
    // the group as one undo step. A missing group turns either case into an error.
    const bool closed = rollback ? engine.cancel_undo_group(group).has_value()
                                 : engine.end_undo_group(group).has_value();
    if (!closed) return std::unexpected(CommandError::message(stale_text(session.name)));
    if (stopped) {
        out["state"] = "stopped";
        out["stopped"] = *run->stop_message;
        out["kept"] = !rollback;
        if (rollback) {
            out.erase("changed");
            out["message"] = rollback_note(files);
        }
    } else {
        out["state"] = "finished";
    }
    add_tail(out, session, files);
    return out;
}

// Everything that can be refused without touching the workbook is checked before the undo group is
// opened. After that, a failure has to cancel the group before returning.
CommandResult debug_start(Engine& engine, const Json& params, bool breakpoints_only) {
    if (engine.macro_run)
        return std::unexpected(CommandError::message("Macro '" + engine.macro_run->name +
                                                     "' is being debugged. Stop it first."));
    auto given = params.find("name");
    if (given == params.end() || !given->is_string() ||
        trim_white_space(given->get_ref<const std::string&>()).empty())
        return std::unexpected(debugger_invalid("missing `name`"));
    auto request = prepare_macro_run(engine, given->get<std::string>(), params);
    if (!request) return std::unexpected(std::move(request.error()));
    const std::string name = request->macro.name;
    std::set<std::string> paths = collect_step_paths(request->macro.steps);
    std::set<std::string> breakpoints;
    if (auto listed = params.find("breakpoints"); listed != params.end() && !listed->is_null()) {
        auto parsed = parse_breakpoints(*listed, paths, name);
        if (!parsed) return std::unexpected(std::move(parsed.error()));
        breakpoints = std::move(*parsed);
    }
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    // Taken before prepare_run_output, which may shift cells to make room, so that shift counts
    // among the macro's changes.
    WorkbookPtr snapshot = (*doc)->workbook_ptr();
    auto opened = engine.begin_undo_group("Run Macro: " + name);
    if (!opened) return std::unexpected(std::move(opened.error()));
    auto prepared = prepare_run_output(engine, *request);
    // The group is already open here; returning without cancelling it would leave it open with no
    // session to close it.
    if (!prepared) {
        (void)engine.cancel_undo_group(opened->first);
        return std::unexpected(std::move(prepared.error()));
    }
    auto run = std::make_shared<interp::MacroRun>(std::move(prepared->run));
    run->start_time = run->clock();
    MacroDebugSession session;
    session.document = request->document;
    session.held_documents = {request->document};
    session.undo_group = opened->first;
    session.name = name;
    session.snapshot = std::move(snapshot);
    session.breakpoints = std::move(breakpoints);
    session.step_paths = std::move(paths);
    // Steps already counted before the first action are left out of the reported number.
    session.start_count = run->step_count;
    if (prepared->shifted)
        session.shifted =
            request->on_conflict == model::OnConflict::ShiftRight ? "shiftRight" : "shiftDown";
    session.breakpoints_only = breakpoints_only;
    // Read before `run` is moved into the session. A macro with nothing to run is already
    // finished, so it goes straight to debug_finish and never pauses.
    const bool pending = !run->finished();
    session.run = std::move(run);
    engine.macro_run = std::move(session);
    if (!pending) return debug_finish(engine, std::nullopt);
    save_debug_view(engine);
    return paused_result(engine, std::nullopt);
}

// Takes the run out of the session, executes steps until the mode says stop, then puts it back and
// either pauses again or finishes. The session may disappear while a step runs, so it is looked up
// afresh after the loop.
CommandResult debug_advance(Engine& engine, Advance mode, const std::string& target) {
    if (!engine.macro_run) return std::unexpected(no_session());
    restore_debug_view(engine);
    // Moving the run out leaves the session's pointer empty, which makes drop_stale_debug_session
    // and take_debug_session leave the session alone during the steps. The `executing` flag set
    // below likewise makes macro_holds_active_document answer false, so the macro's own commands
    // are not held up.
    std::shared_ptr<interp::MacroRun> run = std::move(engine.macro_run->run);
    if (!run) return std::unexpected(no_session());
    engine.macro_run->executing = true;
    // These values are copied because a step can reset engine.macro_run, and the loop and the
    // failure result below still need them.
    const std::string name = engine.macro_run->name;
    const std::set<std::string> breakpoints = engine.macro_run->breakpoints;
    const bool breakpoints_only = engine.macro_run->breakpoints_only;
    const std::uint64_t start_count = engine.macro_run->start_count;
    // The clock starts again with each action, so time spent paused is not counted from the
    // previous start.
    run->start_time = run->clock();
    // Remembers each open document's workbook version, so that the documents changed by this
    // action can be found afterwards.
    std::vector<std::pair<std::uint64_t, WorkbookPtr>> versions;
    for (const Document& doc : engine.documents) versions.emplace_back(doc.id, doc.workbook_ptr());

    bool at_breakpoint = false;
    std::optional<interp::MacroRunError> failure;
    // The first step runs without any stop test. Otherwise Continue from a step with a breakpoint
    // would stop on it again at once and never move on. For the same reason RunTo aimed at the
    // current step runs it, and stops only if that path comes up again.
    for (bool first = true; !run->finished(); first = false) {
        if (!first) {
            // After a step, the last frame points at the step that would run next, so a stop here
            // is before that step and not after it.
            const interp::RunFrame& top = run->frames.back();
            const model::Step& step = (*top.steps)[top.position];
            if (mode == Advance::Step) break;
            // `breakpoints_only` silences the marks stored in the macro's steps; the session's own
            // list counts either way.
            if ((!breakpoints_only && step.breakpoint) ||
                breakpoints.contains(interp::step_label(top.prefix, top.position))) {
                at_breakpoint = true;
                break;
            }
            if (mode == Advance::RunTo && interp::step_label(top.prefix, top.position) == target)
                break;
        }
        failure = interp::run_step(*run, engine);
        if (failure) break;
    }

    // The session was dropped while a step ran. A failure can still be reported from the copies,
    // but there is no group to close from here, and without a failure the answer is that nothing
    // is being debugged.
    if (!engine.macro_run) {
        if (!failure) return std::unexpected(no_session());
        const std::uint64_t count =
            run->step_count > start_count ? run->step_count - start_count : 0;
        return failed_result(name, count, *failure);
    }
    MacroDebugSession& session = *engine.macro_run;
    session.run = run;
    session.executing = false;
    // A document whose workbook changed during this action is held from now on. If the macro runs
    // on document 1 and a step edits document 2, both are held at the next pause. The list only
    // grows, and documents opened during the action have no earlier version to compare with.
    for (const auto& [id, version] : versions) {
        const Document* doc = engine.document_by_id(id);
        if (doc && !doc->workbook_ptr().same(version) && !session.holds_document(id))
            session.held_documents.push_back(id);
    }
    // The run is back in the session by now, which debug_finish needs for the step count, the
    // files and the stop message.
    if (failure) return debug_finish(engine, failure);
    if (run->finished()) return debug_finish(engine, std::nullopt);
    save_debug_view(engine);
    return paused_result(engine, at_breakpoint);
}

// Ends a paused session at the user's request. `keep` closes the group with the edits so far;
// otherwise they are rolled back. The session is removed first, so it is gone even when the group
// turns out to be closed already.
CommandResult debug_stop(Engine& engine, bool keep) {
    if (!engine.macro_run) return std::unexpected(no_session());
    MacroDebugSession session = std::move(*engine.macro_run);
    engine.macro_run.reset();
    Json out = {{"state", "stopped"},
                {"macro", session.name},
                {"kept", keep},
                {"executed", executed(session, session.run.get())}};
    // Made while the edits are still there; a rollback reports no changes.
    if (keep) add_changes(out, engine, session);
    const std::uint64_t group = session.undo_group.value_or(0);
    const bool closed = keep ? engine.end_undo_group(group).has_value()
                             : engine.cancel_undo_group(group).has_value();
    if (!closed) return std::unexpected(CommandError::message(stale_text(session.name)));
    const std::vector<std::string> files =
        session.run ? session.run->wrote_files : std::vector<std::string>{};
    if (!keep) out["message"] = rollback_note(files);
    add_tail(out, session, files);
    return out;
}

// Changes nothing in the workbook, but refreshes the summary cache through paused_result.
CommandResult debug_state(Engine& engine) {
    if (!engine.macro_run || !engine.macro_run->run) return std::unexpected(no_session());
    if (!engine.document_by_id(engine.macro_run->document))
        return std::unexpected(CommandError::no_workbook());
    return paused_result(engine, std::nullopt);
}

}  // namespace

std::set<std::string> collect_step_paths(const std::vector<model::Step>& steps) {
    std::set<std::string> out;
    collect(steps, "", out);
    return out;
}

// Lets a top-level step be given as a number, so 3 and "3" both give "3". The number 2.1 is
// refused while the string "2.1" is accepted, as are strings with blanks around them. Whether the
// step exists is not checked here; callers look the path up in the macro's step paths.
std::optional<std::string> parse_step_path(const Json& value) {
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) {
        const std::int64_t n = value.get<std::int64_t>();
        if (n < 0) return std::nullopt;
        return std::to_string(n);
    }
    if (!value.is_string()) return std::nullopt;
    const std::string_view text = trim_white_space(value.get_ref<const std::string&>());
    if (text.empty()) return std::nullopt;
    return std::string(text);
}

// Ends the paused session of the given document and hands back what is needed to report it. The
// undo group is not closed here, so that is left to the caller. A session on another document, or
// one executing a step, is left alone.
std::optional<TakenDebugSession> take_debug_session(Engine& engine, std::uint64_t document) {
    if (!engine.macro_run || engine.macro_run->document != document || !engine.macro_run->run)
        return std::nullopt;
    // Both values are taken before the reset, which destroys the session holding them.
    TakenDebugSession out{std::move(engine.macro_run->name), engine.macro_run->run->wrote_files};
    engine.macro_run.reset();
    return out;
}

CommandResult debug_action(Engine& engine, const Json& given) {
    if (engine.depth >= 2)
        return std::unexpected(CommandError::not_available(
            command_ids::kMacroDebug,
            "The macro debugger runs on its own, not as a step of a script or macro."));
    const Json params = given.is_object() ? given : Json::object();
    // Has to come first: the default action and the checks below depend on whether a live session
    // remains.
    const std::optional<std::string> stale = drop_stale_debug_session(engine);

    std::string action;
    const auto named = params.find("action");
    if (named == params.end() || named->is_null()) {
        // Without an action, a request starts a macro when nothing is being debugged and otherwise
        // asks for the state. If a stale session was just dropped, "state" is chosen so that the
        // user hears about it below instead of starting a new run unawares.
        action = !engine.macro_run && !stale ? "start" : "state";
    } else if (named->is_string()) {
        action = named->get<std::string>();
    } else if (named->is_object() && named->size() == 1) {
        // The object form carries the action as its single key, as in {"runTo": {"step": "3"}},
        // which gives "runTo"; its step is read further down by JSON pointer.
        action = named->begin().key();
    } else {
        return std::unexpected(debugger_invalid(kActionProblem));
    }
    static const std::set<std::string> kActions = {"start", "step", "continue",
                                                   "runTo", "stop", "state"};
    if (!kActions.contains(action))
        return std::unexpected(
            debugger_invalid(std::string(kActionProblem) + ", not '" + action + "'"));
    // A start goes ahead, since the dropped session no longer stands in its way; the other actions
    // were meant for that session and report its end.
    if (stale && action != "start")
        return std::unexpected(CommandError::message(stale_text(*stale)));
    const std::optional<bool> only =
        param_bool(params, "breakpointsOnly", std::nullopt, BoolType::Strict);
    // An empty `only` can mean that the option is absent or that it is not a boolean. Looking for
    // the member tells the two apart, and absent has to stay distinct from false for the update
    // below.
    if (!only && param_member(params, "breakpointsOnly", NullIs::Absent))
        return std::unexpected(debugger_invalid("`breakpointsOnly` must be true or false"));
    if (action == "start") return debug_start(engine, params, only.value_or(false));

    const std::optional<bool> keep = param_bool(params, "keep", false, BoolType::Strict);
    if (!keep) return std::unexpected(debugger_invalid("`keep` must be true or false"));
    if (!engine.macro_run) return std::unexpected(no_session());
    MacroDebugSession& session = *engine.macro_run;
    std::string target;
    if (action == "runTo") {
        const Json* step = nullptr;
        // A `step` beside the action wins over one nested inside the action object.
        if (auto at = params.find("step"); at != params.end()) {
            step = &*at;
        } else if (const Json::json_pointer pointer("/action/runTo/step");
                   params.contains(pointer)) {
            step = &params.at(pointer);
        }
        auto path = step ? parse_step_path(*step) : std::nullopt;
        if (!path)
            return std::unexpected(
                debugger_invalid("`runTo` needs `step`: the path of the step to stop at"));
        if (!session.step_paths.contains(*path))
            return std::unexpected(
                debugger_invalid("macro '" + session.name + "' has no step " + *path));
        target = std::move(*path);
    }
    // A given list replaces the session's breakpoints: an empty list clears them, while null or no
    // list keeps them. The target and the list are checked before the session is changed, so a
    // refused request leaves it as it was.
    if (auto listed = params.find("breakpoints"); listed != params.end() && !listed->is_null()) {
        auto parsed = parse_breakpoints(*listed, session.step_paths, session.name);
        if (!parsed) return std::unexpected(std::move(parsed.error()));
        session.breakpoints = std::move(*parsed);
    }
    // The setting carries over from action to action and changes only when the request names it.
    if (only) session.breakpoints_only = *only;
    if (action == "step") return debug_advance(engine, Advance::Step, target);
    if (action == "continue") return debug_advance(engine, Advance::Continue, target);
    if (action == "runTo") return debug_advance(engine, Advance::RunTo, target);
    if (action == "stop") return debug_stop(engine, *keep);
    return debug_state(engine);
}

}  // namespace calvix::engine
