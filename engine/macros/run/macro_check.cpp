// engine/macros/run/macro_check.cpp — the pre-run check: the run's
// preparation step by step with each refusal turned into a problem of the
// report, then one dry run judged as the run's output placement would judge
// it, counting the passes the real run will make.
#include "engine/macros/run/macro_check.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/json_format/macro_records.h"
#include "engine/limits.h"
#include "engine/macros/macro_names.h"
#include "engine/macros/recorder/step_templates.h"
#include "engine/macros/run/macro_inputs.h"
#include "engine/macros/run/macro_run_entry.h"
#include "engine/macros/run/macro_run_transaction.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// "errors" holds the problems' display texts, "problems" the same problems
// with the step each names (from the error's data, not its words).
void set_problems(Json& report, const std::vector<CommandError>& problems) {
    // Both arrays are filled in one loop, so entry i of one describes the same problem as entry i
    // of the other.
    Json texts = Json::array();
    Json entries = Json::array();
    for (const CommandError& problem : problems) {
        std::string text = problem.text();
        // The entry copies the text, which has to happen before the text is moved into the other
        // array.
        Json entry = {{"message", text}};
        if (!problem.step().empty()) entry["step"] = problem.step();
        texts.push_back(std::move(text));
        entries.push_back(std::move(entry));
    }
    report["errors"] = std::move(texts);
    report["problems"] = std::move(entries);
}

// Used where preparation stops at its first refusal. The report passes through with "ok" still
// false, as it was created.
Json with_error(Json report, const CommandError& problem) {
    set_problems(report, {problem});
    return report;
}

// How many times the real run plays the macro under `mode`.
std::uint64_t passes(model::OnConflict mode, bool conflicts) {
    switch (mode) {
        case model::OnConflict::Overwrite:
            // Overwrite is counted as the macro playing once, with no checking pass ahead of it.
            return 1;
        case model::OnConflict::Ask:
        case model::OnConflict::Fail:
            // One pass for the check and one for the run itself.
            return 2;
        case model::OnConflict::ShiftDown:
        case model::OnConflict::ShiftRight:
            // With conflicts the macro is counted a third time, for the trial on the shifted data.
            return conflicts ? 3 : 2;
    }
    return 2;
}

// Compares a * b with the limit without being misled by wrap-around: if b is larger than the
// maximum divided by a, the product can't fit in 64 bits and so exceeds any limit. Testing a for
// zero first avoids a division by zero.
bool product_above(std::uint64_t a, std::uint64_t b, std::uint64_t limit) {
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) return true;
    return a * b > limit;
}

}  // namespace

calvix::Expected<std::optional<CommandError>, CommandError> check_shift_makes_room(
    Engine& engine, const DryRunReport& report, const interp::MacroRunRequest& request,
    const interp::MacroRun& run, bool down) {
    // The undo group takes back the workbook changes and the snapshot the other engine state. From
    // here to the cancel below there must be no return, or the shifted data would stay in the
    // workbook.
    auto opened = engine.begin_undo_group("Check Macro");
    if (!opened) return std::unexpected(std::move(opened.error()));
    const EngineSnapshot snapshot(engine, request.document);
    interp::MacroRun copy = run;
    // The second trial starts from the first one's counts, so the limits cover both together:
    // after a first pass of 400 steps the next one is counted as 401.
    copy.step_count = report.step_count;
    copy.parameter_bytes = report.parameter_bytes;
    // Exactly one of these two is set when the group is cancelled: a reason against the shift, or
    // the report of the second trial.
    std::optional<CommandError> answer;
    std::optional<DryRunReport> second;
    // This really moves the data, and the trial in the other branch then runs against the moved
    // cells.
    if (auto refused = shift_existing_data(engine, report, request.inputs, down)) {
        answer = std::move(*refused);
    } else {
        auto tried = macro_dry_run(engine, request, copy);
        if (!tried) {
            // A trial that can't be run counts as a reason against the shift, not as a failure of
            // this function.
            answer = std::move(tried.error());
        } else {
            second = std::move(*tried);
        }
    }
    // The cancel comes first and the restore follows whether or not it succeeded; only then is its
    // error looked at.
    auto cancelled = engine.cancel_undo_group(opened->first);
    snapshot.restore(engine);
    if (!cancelled) return std::unexpected(std::move(cancelled.error()));
    if (answer) return answer;
    // Without an answer the second report is known to be set, so it can be dereferenced here.
    if (second->error) return macro_step_error(*second->error);
    // Cells, sheets or objects still hit after the shift mean that it didn't free enough space.
    if (second->conflict_total() != 0)
        return CommandError::message("Shifting the data doesn't make room (" +
                                     conflict_summary(*second) + ").");
    return std::nullopt;
}

// Prepares the run in order: options, conflict mode, step policies, inputs. The first refusal ends
// it with a report of one problem. Only a macro that gets through all of these and needs no
// approval is tried out, and from there on problems are collected together.
CommandResult check_macro(Engine& engine, std::string_view name, const Json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const std::uint64_t document = (*doc)->id;
    const model::Workbook& book = (*doc)->workbook();
    auto index = macro_index_by_name(book, name);
    if (!index)
        return std::unexpected(
            CommandError::message("There is no macro called '" + std::string(name) + "'."));
    // A copy, so the rest of the check doesn't hold on to an entry in the workbook's macro list.
    const model::Macro macro = (*book.macros)[*index];
    // "ok" starts as false so that the early returns needn't set it. "onConflict" shows the
    // macro's own setting until the parameters have been resolved.
    Json report = {{"macro", macro.name},
                   {"ok", false},
                   {"onConflict", std::string(model::enum_text(macro.output.onConflict))}};
    if (auto problem = check_macro_run_options(macro, params))
        return with_error(std::move(report), *problem);
    auto mode = resolve_on_conflict(params, macro.output.onConflict);
    if (!mode) return with_error(std::move(report), mode.error());
    report["onConflict"] = std::string(model::enum_text(*mode));
    // A macro of a workbook opened from a file needs approval for its steps.
    const bool untrusted = (*doc)->from_file;
    auto reasons = check_macro_step_policies(macro, untrusted);
    if (!reasons) return with_error(std::move(report), reasons.error());
    // Approval is tied to the document and the macro's full JSON text, so a macro whose text has
    // changed since no longer matches its approval.
    const bool needs_approval =
        !reasons->empty() && !engine.approved_macros.contains({document, macro_json_text(macro)});
    if (needs_approval) report["needsApproval"] = *reasons;

    // Needs a name of its own because the reference below may bind to it. It is null, which stands
    // for no inputs given.
    const Json no_inputs;
    // The contains test must come first: on a const json, operator[] with a missing key is
    // undefined behaviour.
    const Json& given =
        params.is_object() && params.contains("inputs") ? params["inputs"] : no_inputs;
    auto bound = bind_macro_inputs(engine, macro, given);
    if (!bound) return with_error(std::move(report), bound.error());
    // The document is looked up again after the binding instead of relying on the reference taken
    // before it.
    auto again = engine.active_document();
    if (!again) return std::unexpected(std::move(again.error()));
    const model::Workbook& now = (*again)->workbook();
    report["inputs"] = bound_inputs_json(now, bound->inputs);
    if (bound->output_anchor) {
        // Only the workbook and its active sheet are filled in, to give the anchor's text a sheet
        // to be relative to.
        StepContext context;
        context.workbook = &now;
        context.context_sheet = static_cast<std::size_t>(now.active_sheet.get());
        report["output"] = sheet_range_text(*bound->output_anchor, context);
    }
    // The report ends here with "needsApproval" and the bound inputs but no "errors", and no step
    // of the macro has been tried.
    if (needs_approval) return report;

    interp::MacroRunRequest request;
    request.output_anchor = bound->output_anchor;
    request.macro = macro;
    request.inputs = bound->inputs;
    request.document = bound->document;
    request.untrusted = bound->untrusted;
    request.on_conflict = *mode;
    request.time_limit_ms = macro_time_limit_ms(params);
    // This run is not stepped here. It carries the clock, the limits and the starting counts,
    // which macro_dry_run copies into a trial of its own.
    interp::MacroRun run(request, false, macro_run_clock());
    run.time_limit_ms = request.time_limit_ms;
    run.step_limit = macro_step_limit();
    auto tried = macro_dry_run(engine, request, run);
    // A trial that couldn't take place fails the command, while a step that failed within the
    // trial becomes a problem of the report.
    if (!tried) return std::unexpected(std::move(tried.error()));
    const DryRunReport& r = *tried;

    std::vector<CommandError> problems;
    if (r.error) problems.push_back(macro_step_error(*r.error));
    // Only a Stop that rolls back is a problem; one that keeps the results just ends the run
    // early.
    if (r.stopped && r.stop_rollback)
        problems.push_back(
            CommandError::message("A Stop step ends the run and rolls it back: " + *r.stopped));
    const std::uint64_t total = r.conflict_total();
    if (total > 0) {
        const std::string summary = conflict_summary(r);
        switch (*mode) {
            case model::OnConflict::Ask:
                // Counted as a problem although the run could go on after the question, so "ok"
                // means that it would go through without asking.
                problems.push_back(
                    CommandError::message("It would write over cells that hold data (" + summary +
                                          "); the run asks first."));
                break;
            case model::OnConflict::Fail:
                problems.push_back(CommandError::message(
                    "It would write over cells that hold data (" + summary + ")."));
                break;
            case model::OnConflict::Overwrite:
                // Overwriting is what was requested, so nothing is added here; the number still
                // appears under "conflicts".
                break;
            case model::OnConflict::ShiftDown:
            case model::OnConflict::ShiftRight: {
                const bool down = *mode == model::OnConflict::ShiftDown;
                // Fetched again because the dry run has activated documents and run steps since
                // the last lookup.
                auto active = engine.active_document();
                if (!active) return std::unexpected(std::move(active.error()));
                // The shift is tried out only if this check raises no objection.
                if (auto refused =
                        check_shift_room((*active)->workbook(), r, request.inputs, down)) {
                    problems.push_back(CommandError::message(*refused));
                } else {
                    auto room = check_shift_makes_room(engine, r, request, run, down);
                    // Two layers come back: the outer error means the trial couldn't be done and
                    // fails the command, the inner optional holds the reason the shift wouldn't
                    // help.
                    if (!room) return std::unexpected(std::move(room.error()));
                    if (*room) problems.push_back(std::move(**room));
                }
                break;
            }
        }
    }
    // With ShiftDown, conflicts and 400 steps in the trial, 3 × 400 = 1200 steps are held against
    // the limit. Reaching the limit exactly is still allowed.
    const std::uint64_t n = passes(*mode, total > 0);
    if (product_above(n, r.step_count, run.step_limit))
        problems.push_back(CommandError::message(
            "The run would execute more than " + std::to_string(run.step_limit) +
            " steps, counting the check before it (" + std::to_string(r.step_count) + " here)."));
    if (product_above(n, r.parameter_bytes, kMaxParameterBytes))
        problems.push_back(CommandError::message(
            "The run would pass more than 256 MB of parameters, counting the check before it."));
    report["ok"] = problems.empty();
    report["conflicts"] = total;
    // "errors" and "problems" are left out of a report whose "ok" is true.
    if (!problems.empty()) set_problems(report, problems);
    report["footprint"] = r.to_json_value();
    return report;
}

}  // namespace calvix::engine
