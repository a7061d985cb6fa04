// engine/macros/run/macro_run_entry.cpp — preparing a macro run from the
// caller's parameters and running it inside the run frame.
#include "engine/macros/run/macro_run_entry.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "core/name_compare.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/command_row.h"
#include "engine/command_families/macros/macro_runtime.h"
#include "engine/command_kit/command_registry.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/json_format/macro_records.h"
#include "engine/macros/debug/macro_debugger.h"
#include "engine/macros/macro_names.h"
#include "engine/macros/recorder/step_policy.h"
#include "engine/macros/recorder/step_templates.h"
#include "engine/macros/run/macro_check.h"
#include "engine/macros/run/macro_dry_run.h"
#include "engine/macros/run/macro_inputs.h"
#include "engine/macros/run/macro_run_transaction.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// The clock and step limit below are shared by the whole process and copied into a run when
// prepare_run_output builds it, so changing them affects runs prepared later, not one already
// under way.
interp::MonotonicClock macro_clock = interp::steady_now;
std::uint64_t run_step_limit = kMaxMacroSteps;

CommandError macro_message(const model::Macro& macro, std::string_view problem) {
    return CommandError::message("Macro '" + macro.name + "': " + std::string(problem));
}

// Both names go through ascii_lowercase before they are compared, and the first match wins if two
// inputs differ only by case. The pointer points into macro.inputs, so it is good only while that
// macro lives unchanged; null means no such input.
const model::NamedInput* input_named(const model::Macro& macro, std::string_view key) {
    for (const model::NamedInput& input : macro.inputs)
        if (ascii_lowercase(input.name) == ascii_lowercase(key)) return &input;
    return nullptr;
}

// Checks the shape of `inputs` against the macro's declared names without resolving a reference.
// Null and {} both pass, even for a macro that declares inputs, so a missing input isn't noticed
// here; bind_macro_inputs gets the value later.
std::optional<CommandError> check_inputs_option(const model::Macro& macro, const Json& inputs) {
    if (inputs.is_null()) return std::nullopt;
    if (inputs.is_string()) {
        // A bare string names no input, so the only thing to check here is that the macro takes at
        // least one.
        if (macro.inputs.empty()) return macro_message(macro, "it takes no inputs.");
        return std::nullopt;
    }
    if (!inputs.is_object())
        return macro_message(
            macro,
            "give `inputs` as reference text, such as \"B2:D9\", or as {\"Input\": \"B2:D9\"}.");
    if (inputs.empty()) return std::nullopt;
    if (macro.inputs.empty())
        return macro_message(
            macro, "it has no input called '" + inputs.begin().key() + "'; it takes no inputs.");
    // Byte order also decides which error is reported: with {"b": 1, "A": 2}, "A" is examined
    // first and its problem is the one returned.
    for (const auto& [key, value] : inputs.items()) {  // nlohmann keeps keys in byte order
        if (!input_named(macro, key)) {
            std::vector<std::string> names;
            for (const auto& input : macro.inputs) names.push_back(input.name);
            std::string joined;
            for (std::size_t i = 0; i < names.size(); ++i) joined += (i ? ", " : "") + names[i];
            return macro_message(
                macro, "it has no input called '" + key + "' (its inputs: " + joined + ").");
        }
        if (!value.is_string())
            return macro_message(
                macro, "give the input " + key + " as reference text, such as \"B2:D9\".");
    }
    return std::nullopt;
}

// The first step the policies refuse: its path and the sentence saying why.
struct StepRefusal {
    std::string step;
    std::string text;
};

// Walks the step tree depth first, filling two results: `reasons`, what the user has to approve,
// and `refusal`, the first command that can't run. Recursion passes the same two objects down, so
// a refusal found inside a Repeat or If body also holds for the steps after it.
void collect_step_policies(const std::vector<model::Step>& steps, const std::string& prefix,
                           bool untrusted, const model::Macro& macro,
                           std::set<std::string>& reasons, std::optional<StepRefusal>& refusal) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const model::Step& step = steps[i];
        // Skipping a disabled Repeat or If skips its whole body too, so commands inside it neither
        // ask for approval nor block the run.
        if (!step.enabled) continue;
        const std::string path = interp::step_label(prefix, i);
        if (const auto* command = std::get_if<model::StepKind::Command>(&step.kind.data)) {
            // Once a refusal is set, later commands are passed over, which keeps the first one and
            // leaves `reasons` incomplete. That does no harm because check_macro_step_policies
            // drops the reasons when there is a refusal.
            if (refusal) continue;
            const std::string& id = command->id;
            const StepPolicy policy =
                macro_step_policy(id, command_file_use(id), command->params.get(), untrusted);
            const std::string reason(policy.reason);
            switch (policy.kind) {
                case StepPolicy::Kind::Allowed:
                    break;
                case StepPolicy::Kind::NeedsApproval:
                    // A set keeps one copy, so ten steps with the same reason add a single phrase
                    // to the approval question.
                    reasons.insert(reason);
                    break;
                case StepPolicy::Kind::NeedsFilePermission:
                    // The permission list is compared by exact command id. A listed command still
                    // adds a reason, so a permission turns a refusal into something to approve; it
                    // doesn't replace the approval.
                    if (std::find(macro.permissions.begin(), macro.permissions.end(), id) !=
                        macro.permissions.end()) {
                        reasons.insert("runs " + id + ", which " + reason);
                    } else {
                        refusal = StepRefusal{path, "Step " + path + " (" + id + ") " + reason +
                                                        ". Add " + id +
                                                        " to the macro's permissions to allow it."};
                    }
                    break;
                case StepPolicy::Kind::Refused:
                    refusal = StepRefusal{path, "Step " + path + " (" + id +
                                                    ") can't run in a macro: " + reason + "."};
                    break;
            }
        } else if (const auto* repeat = std::get_if<model::StepKind::Repeat>(&step.kind.data)) {
            // The step's own path becomes the prefix for its body, and the If branches add ".then"
            // or ".else", so equal positions in the two branches get different paths.
            collect_step_policies(repeat->body, path, untrusted, macro, reasons, refusal);
        } else if (const auto* test = std::get_if<model::StepKind::If>(&step.kind.data)) {
            collect_step_policies(test->then, path + ".then", untrusted, macro, reasons, refusal);
            collect_step_policies(test->else_, path + ".else", untrusted, macro, reasons, refusal);
        }
    }
}

}  // namespace

// Builds the full error for a failure found by a dry run, when there is no InterpretedRun yet to
// describe it. The files come from the error itself, and `confirm` decides whether the caller gets
// a question or a plain message.
CommandError macro_failure_error(const interp::MacroRunError& error, std::string_view name) {
    const std::string text = "Macro '" + std::string(name) + "' stopped. " +
                             interp::macro_run_error_text(error) + " " +
                             rollback_note(error.wrote_files);
    CommandError out = error.confirm ? CommandError::confirm(text) : CommandError::message(text);
    return std::move(out).with_step(error.step);
}

// Gives the step's text alone, without the macro name or the rollback note, and always as a plain
// message, whatever error.confirm says.
CommandError macro_step_error(const interp::MacroRunError& error) {
    return CommandError::message(interp::macro_run_error_text(error)).with_step(error.step);
}

namespace {

// The prepared run handed to the run frame.
class InterpretedRun : public MacroRunSteps {
  public:
    explicit InterpretedRun(interp::MacroRun run) : run_(std::move(run)) {
        // The prepared run may already carry steps counted by dry runs, so the total starts from
        // there and not from zero.
        step_count = run_.step_count;
    }

    bool has_pending() const override { return !run_.finished(); }

    // Runs one step and copies what the run frame reads (step_count, files_written, stop) out of
    // run_. Call it only while has_pending() is true.
    calvix::Expected<void, MacroStepFailure> run_next(Engine& engine) override {
        auto error = interp::run_step(run_, engine);
        // These copies come before the error check, so a step that fails still reports its count
        // and the files written so far; describe_failure needs files_written for its rollback
        // note.
        step_count = run_.step_count;
        files_written = run_.wrote_files;
        if (run_.stop_message) stop = MacroStop{*run_.stop_message, run_.stop_rollback};
        if (!error) return {};
        // MacroStepFailure carries no step path, so the full error is kept here for
        // describe_failure to read later.
        failure_ = std::move(*error);
        return std::unexpected(MacroStepFailure{0, failure_->command.value_or(""),
                                                failure_->message, failure_->confirm});
    }

    CommandError describe_failure(const MacroStepFailure& failure,
                                  std::string_view macro_name) const override {
        // failure_ is empty when no step reported the failure through run_next. The text then
        // falls back to the message passed in, and no step is attached to the error.
        const std::string step =
            failure_ ? interp::macro_run_error_text(*failure_) : failure.message;
        const std::string text = "Macro '" + std::string(macro_name) + "' stopped. " + step + " " +
                                 rollback_note(files_written);
        CommandError out =
            failure.confirm ? CommandError::confirm(text) : CommandError::message(text);
        return failure_ ? std::move(out).with_step(failure_->step) : out;
    }

  private:
    interp::MacroRun run_;
    // Set by a failing run_next; holds the step path and the details for describe_failure.
    std::optional<interp::MacroRunError> failure_;
};

// Turns the conflicts of a dry run into the caller's answer. Fail gives a final message and the
// other mode a question; prepare_run_output calls this for Ask and Fail only.
CommandError conflict_error(const interp::MacroRunRequest& request, const DryRunReport& report) {
    const std::string& name = request.macro.name;
    const std::string conflicts = conflict_summary(report);
    if (request.on_conflict == model::OnConflict::Fail)
        return CommandError::message("Macro '" + name +
                                     "' would write over cells that hold data (" + conflicts +
                                     "). Nothing was changed.");
    // The dry run may have stopped early, in which case the conflicts listed cover only the steps
    // it reached; the note carries that into the question.
    const std::string note = check_stop_note(report.partial);
    return CommandError::confirm("Macro '" + name + "' would write over cells that hold data (" +
                                 conflicts + ")." + note +
                                 " Overwrite them, or run again with onConflict shiftDown, "
                                 "shiftRight or fail");
}

}  // namespace

// Moves the data in the way by inserting cells over the conflicting bounds of each sheet, through
// the ordinary insert command. The room check runs first for the whole report, so a refusal there
// comes before the first insert. If a later insert fails, this function doesn't undo the earlier
// ones.
std::optional<CommandError> shift_existing_data(Engine& engine, const DryRunReport& report,
                                                const std::vector<ResolvedInput>& inputs,
                                                bool down) {
    auto doc = engine.active_document();
    if (!doc) return CommandError::no_workbook();
    if (auto refused = check_shift_room((*doc)->workbook(), report, inputs, down))
        return CommandError::message(*refused);
    // The range texts are all made before the first insert, because the inserts change the
    // workbook that `book` and `context` point to. After this loop only the strings are used.
    std::vector<std::string> texts;
    const model::Workbook& book = (*doc)->workbook();
    StepContext context;
    context.workbook = &book;
    // The texts are written relative to the active sheet, unlike in check_shift_room, where no
    // sheet is the context.
    context.context_sheet = static_cast<std::size_t>(book.active_sheet.get());
    for (const SheetFootprint& sheet : report.sheets)
        if (sheet.conflict_count && sheet.bounds)
            texts.push_back(sheet_range_text(SheetRange{sheet.index, *sheet.bounds}, context));
    for (const std::string& text : texts) {
        auto inserted = run_command(engine, command_ids::kHomeInsertCells,
                                    Json{{"range", text}, {"shift", down ? "down" : "right"}});
        if (!inserted) return std::move(inserted.error());
    }
    return std::nullopt;
}

// Builds the run and settles what happens to data in its way. Overwrite skips the dry run; Ask and
// Fail do one and stop on a conflict; the shift modes do one, insert cells, then do another to
// prove that the room is there. A dry run that ends in an error ends the preparation.
calvix::Expected<PreparedOutput, CommandError> prepare_run_output(
    Engine& engine, const interp::MacroRunRequest& request) {
    PreparedOutput out{interp::MacroRun(request, false, macro_clock), false};
    interp::MacroRun& run = out.run;
    run.time_limit_ms = request.time_limit_ms;
    run.step_limit = run_step_limit;
    // Returning here leaves run.check empty, so the steps of an overwriting run have no record to
    // be checked against.
    if (request.on_conflict == model::OnConflict::Overwrite) return out;
    // The dry runs count towards the run's limits.
    auto continue_from = [&](const DryRunReport& report) {
        // Assigned, not added: after a shift, the second report's counts replace those of the
        // first.
        run.step_count = report.step_count;
        run.parameter_bytes = report.parameter_bytes;
    };
    // What the run's own steps are checked against once the dry runs are done.
    auto watch = [&](const DryRunReport& last) -> calvix::Expected<PreparedOutput, CommandError> {
        // Looked up only after the dry runs and any shift, so the check record is made from the
        // workbook as the real steps will find it.
        const Document* doc = engine.document_by_id(request.document);
        if (!doc) return std::unexpected(CommandError::no_workbook());
        // With no conflict found, the record still guards the real run, which may write where the
        // dry run didn't look, for example after a step at which the dry run stopped.
        run.check = new_check_record(doc->workbook_ptr());
        if (last.partial)
            run.check->stopped_at =
                "step " + last.partial->step + " (" + last.partial->reason + ")";
        // Ask lets such a late conflict become a question; Fail and the shift modes leave confirm
        // off.
        run.check->confirm = request.on_conflict == model::OnConflict::Ask;
        // This moves `out` away, and `run` refers into it, so watch has to be the last thing done
        // on either path.
        return std::move(out);
    };
    auto report = macro_dry_run(engine, request, run);
    if (!report) return std::unexpected(std::move(report.error()));
    if (report->error)
        return std::unexpected(macro_failure_error(*report->error, request.macro.name));
    continue_from(*report);
    if (report->conflict_total() == 0) return watch(*report);
    if (request.on_conflict == model::OnConflict::Ask ||
        request.on_conflict == model::OnConflict::Fail)
        return std::unexpected(conflict_error(request, *report));
    // Overwrite, Ask and Fail have returned by now, so anything other than ShiftDown here means a
    // shift to the right.
    const bool down = request.on_conflict == model::OnConflict::ShiftDown;
    if (auto refused = shift_existing_data(engine, *report, request.inputs, down))
        return std::unexpected(std::move(*refused));
    // The steps are tried again on the shifted sheet, since moved data can change where they
    // write. A conflict that remains ends the run; there is no second shift.
    auto second = macro_dry_run(engine, request, run);
    if (!second) return std::unexpected(std::move(second.error()));
    if (second->error)
        return std::unexpected(macro_failure_error(*second->error, request.macro.name));
    continue_from(*second);
    if (second->conflict_total() != 0)
        return std::unexpected(CommandError::message(
            "Macro '" + request.macro.name + "': shifting the data didn't make room (" +
            conflict_summary(*second) + "). Nothing was changed."));
    out.shifted = true;
    return watch(*second);
}

namespace {

// Callback for run_macro_transaction. `context` must be the MacroRunRequest that run_named_macro
// passes, because the cast can't check it. The request is only read here, and the prepared run is
// moved into the returned object.
[[nodiscard]] calvix::Expected<std::unique_ptr<MacroRunSteps>, CommandError> prepare_steps(
    Engine& engine, const MacroRunPlan& plan, void* context) {
    const auto& request = *static_cast<const interp::MacroRunRequest*>(context);
    if (!engine.document_by_id(plan.document)) return std::unexpected(CommandError::no_workbook());
    auto prepared = prepare_run_output(engine, request);
    if (!prepared) return std::unexpected(std::move(prepared.error()));
    auto run = std::make_unique<InterpretedRun>(std::move(prepared->run));
    // Passed on separately because PreparedOutput, which held the flag, ends with this function.
    run->shifted = prepared->shifted;
    return run;
}

const MacroRuntime kRuntime{run_named_macro, check_macro, debug_action};

}  // namespace

// Returns the sentence saying why a shift is refused, or nothing when it may go ahead. It only
// reads the workbook and the report, and looks for two things: dry run results that shifting can't
// work with, and inputs that would move with the data after their ranges were already bound.
std::optional<std::string> check_shift_room(const model::Workbook& workbook,
                                            const DryRunReport& report,
                                            const std::vector<ResolvedInput>& inputs, bool down) {
    if (!report.sheets_removed.empty() || report.objects_removed > 0)
        return "Shifting can't make room: the macro deletes sheets or objects.";
    if (report.log_full)
        return "Shifting can't make room: the macro writes more cells than the footprint can "
               "follow.";
    StepContext context;
    context.workbook = &workbook;
    context.context_sheet = workbook.sheets.size();  // no sheet is the context: always named
    for (const SheetFootprint& sheet : report.sheets) {
        // The same sheets are passed over when shift_existing_data picks what to insert; keep the
        // two tests alike, or a sheet could be shifted without being checked.
        if (sheet.conflict_count == 0 || !sheet.bounds) continue;
        const RangeRef& b = *sheet.bounds;
        for (const ResolvedInput& input : inputs) {
            if (input.range.sheet != sheet.index) continue;
            const RangeRef& r = input.range.range;
            // Shifting down moves the cells in the conflict's columns from its top row on. With a
            // conflict in columns 2-4, rows 5-9, an input in columns 4-6, rows 20-25 shares column
            // 4 and ends at or below row 5, so it is in the way; the same input in rows 1-4 lies
            // above and isn't. Shifting right swaps rows and columns.
            const bool in_way = down ? b.end.col >= r.start.col && r.end.col >= b.start.col &&
                                           r.end.row >= b.start.row
                                     : b.end.row >= r.start.row && r.end.row >= b.start.row &&
                                           r.end.col >= b.start.col;
            if (in_way)
                return "Shifting the data would move " + input.name + " (" +
                       sheet_range_text(input.range, context) +
                       "). Run with onConflict overwrite or fail, or make room first.";
        }
    }
    return std::nullopt;
}

// Checks the types of the options before the other steps of prepare_macro_run use them. An unknown
// onConflict word passes here and is refused by resolve_on_conflict. Parameters that aren't an
// object pass unchecked, and the option readers below fall back to their defaults for them.
std::optional<CommandError> check_macro_run_options(const model::Macro& macro, const Json& params) {
    if (!params.is_object() || params.empty()) return std::nullopt;
    if (auto inputs = params.find("inputs"); inputs != params.end())
        if (auto error = check_inputs_option(macro, *inputs)) return error;
    if (auto mode = params.find("onConflict");
        mode != params.end() && !mode->is_null() && !mode->is_string())
        return macro_message(macro,
                             "`onConflict` must be ask, fail, overwrite, shiftDown or shiftRight.");
    for (const char* key : {"overwrite", "approve"}) {
        // This tests whether param_bool gave a result, not what the result is: `false` and a
        // missing key both pass, and only a value it can't read as a strict boolean is refused.
        if (!param_bool(params, key, false, BoolType::Strict))
            return macro_message(macro, "`" + std::string(key) + "` must be true or false.");
    }
    if (auto limit = params.find("timeLimit"); limit != params.end() && !limit->is_null()) {
        // Written as !(x > 0) and not x <= 0 so that NaN, which fails both comparisons, is refused
        // as well.
        if (!limit->is_number() || !(limit->get<double>() > 0))
            return macro_message(macro, "`timeLimit` must be a number of seconds above 0.");
    }
    return std::nullopt;
}

// Returns the approval reasons in sorted order without repeats, or an error naming the first
// refused step. An empty list means there is nothing to approve.
calvix::Expected<std::vector<std::string>, CommandError> check_macro_step_policies(
    const model::Macro& macro, bool untrusted) {
    std::set<std::string> reasons;
    std::optional<StepRefusal> refusal;
    collect_step_policies(macro.steps, "", untrusted, macro, reasons, refusal);
    if (refusal)
        return std::unexpected(
            CommandError::message("Macro '" + macro.name + "' can't run. " + refusal->text)
                .with_step(std::move(refusal->step)));
    return std::vector<std::string>(reasons.begin(), reasons.end());
}

// Returns nothing when the run may go on. An approval is kept on the engine, so later runs of the
// same macro in the same document don't ask again.
std::optional<CommandError> check_macro_approval(Engine& engine, const model::Macro& macro,
                                                 std::uint64_t document,
                                                 const std::vector<std::string>& reasons,
                                                 bool approve) {
    if (reasons.empty()) return std::nullopt;
    // The key holds the macro's whole JSON text, so an edit that changes that text needs a new
    // approval, and so does the same macro in another document.
    std::pair<std::uint64_t, std::string> key{document, macro_json_text(macro)};
    if (engine.approved_macros.contains(key)) return std::nullopt;
    if (approve) {
        engine.approved_macros.insert(std::move(key));
        return std::nullopt;
    }
    return CommandError::approve("Run macro '" + macro.name + "'? It " + join_with_and(reasons) +
                                 ".");
}

// Picks the mode from `onConflict`, then from the macro's own setting. A missing or null value
// counts as not given.
calvix::Expected<model::OnConflict, CommandError> resolve_on_conflict(const Json& params,
                                                                      model::OnConflict fallback) {
    if (!params.is_object()) return fallback;
    model::OnConflict mode = fallback;
    if (auto text = params.find("onConflict"); text != params.end() && text->is_string()) {
        const std::string given = text->get<std::string>();
        auto parsed = model::parse_on_conflict(given);
        if (!parsed)
            return std::unexpected(CommandError::message(
                "onConflict must be ask, fail, overwrite, shiftDown or shiftRight, not '" + given +
                "'."));
        mode = *parsed;
    }
    // `overwrite` only answers the question Ask would put: it turns Ask into Overwrite, but
    // {"onConflict": "fail", "overwrite": true} stays Fail.
    if (mode == model::OnConflict::Ask) {
        if (*param_bool(params, "overwrite", false)) return model::OnConflict::Overwrite;
    }
    return mode;
}

double macro_time_limit_ms(const Json& params) {
    if (!params.is_object()) return interp::kDefaultTimeLimitMs;
    auto limit = params.find("timeLimit");
    if (limit == params.end() || !limit->is_number()) return interp::kDefaultTimeLimitMs;
    // Seconds become milliseconds, held between 1 ms and 10 minutes: 2.5 gives 2500, 0.0002 gives
    // 1 and 900 gives 600000.
    return std::clamp(limit->get<double>() * 1000.0, 1.0, 600'000.0);
}

// Collects what a run needs without running a step. Options, policies and approval come before the
// inputs are bound, so a macro that may not run is refused before its references are looked at.
calvix::Expected<interp::MacroRunRequest, CommandError> prepare_macro_run(Engine& engine,
                                                                          std::string_view name,
                                                                          const Json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& book = (*doc)->workbook();
    auto index = macro_index_by_name(book, name);
    if (!index)
        return std::unexpected(
            CommandError::message("There is no macro called '" + std::string(name) + "'."));
    interp::MacroRunRequest request;
    // The macro is copied, so the request keeps its own steps even if the workbook's macro list
    // changes later; `macro` below refers to that copy.
    request.macro = (*book.macros)[*index];
    const model::Macro& macro = request.macro;
    if (auto error = check_macro_run_options(macro, params)) return std::unexpected(*error);
    // A macro of a workbook opened from a file needs approval for its steps.
    request.untrusted = (*doc)->from_file;
    auto reasons = check_macro_step_policies(macro, request.untrusted);
    if (!reasons) return std::unexpected(reasons.error());
    const bool approve = *param_bool(params, "approve", false);
    if (auto refused = check_macro_approval(engine, macro, (*doc)->id, *reasons, approve))
        return std::unexpected(*refused);
    const Json no_inputs;
    // The contains test matters because nlohmann's const operator[] must not be given a missing
    // key. no_inputs is a named null value so that both branches yield a reference and nothing is
    // copied.
    const Json& given =
        params.is_object() && params.contains("inputs") ? params["inputs"] : no_inputs;
    auto bound = bind_macro_inputs(engine, macro, given);
    if (!bound) return std::unexpected(std::move(bound.error()));
    auto mode = resolve_on_conflict(params, macro.output.onConflict);
    if (!mode) return std::unexpected(mode.error());
    request.on_conflict = *mode;
    request.time_limit_ms = macro_time_limit_ms(params);
    // Binding takes the engine by mutable reference, so the active document is fetched again and
    // the one found at the start isn't relied on.
    auto again = engine.active_document();
    if (!again) return std::unexpected(CommandError::no_workbook());
    request.output_anchor = bound->output_anchor;
    request.inputs = std::move(bound->inputs);
    request.document = bound->document;
    request.untrusted = bound->untrusted;
    // Built from request.inputs, so it has to come after the bound inputs are moved there;
    // bound->inputs is no longer usable.
    request.inputs_object = JsonValue(bound_inputs_json((*again)->workbook(), request.inputs));
    return request;
}

// prepare_steps is handed over and not called here, so the dry runs and any shifting of data
// happen when the transaction calls it.
CommandResult run_named_macro(Engine& engine, std::string_view name, const Json& params) {
    auto request = prepare_macro_run(engine, name, params);
    if (!request) return std::unexpected(std::move(request.error()));
    MacroRunPlan plan{request->macro.name, request->inputs_object, request->on_conflict,
                      request->document};
    // The request is passed as a bare pointer and stays owned by this function, so prepare_steps
    // may use it only until this call returns.
    return run_macro_transaction(engine, "Run Macro: " + request->macro.name, plan, prepare_steps,
                                 &*request);
}

const MacroRuntime& tessary_macro_runtime() {
    return kRuntime;
}

interp::MonotonicClock macro_run_clock() noexcept {
    return macro_clock;
}

// Null puts the real clock back, so a test can undo its own clock without knowing the default.
void set_macro_clock(interp::MonotonicClock clock) noexcept {
    macro_clock = clock ? clock : interp::steady_now;
}

std::uint64_t macro_step_limit() noexcept {
    return run_step_limit;
}

// Zero means the default kMaxMacroSteps, not a limit of no steps.
void set_macro_step_limit(std::uint64_t limit) noexcept {
    run_step_limit = limit == 0 ? kMaxMacroSteps : limit;
}

}  // namespace calvix::engine
