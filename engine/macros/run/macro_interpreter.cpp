// engine/macros/run/macro_interpreter.cpp — the frame stack, the Repeat, If
// and Stop steps, the limits and the command step.
#include "engine/macros/run/macro_interpreter.h"

#include <cmath>
#include <limits>
#include <new>
#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/command_registry.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/file_access_block.h"
#include "engine/macros/recorder/step_policy.h"
#include "engine/macros/recorder/step_templates.h"
#include "engine/macros/run/if_condition.h"
#include "engine/macros/run/tracked_ranges.h"
#include "model/workbook.h"

namespace calvix::engine::interp {

namespace {

using Json = nlohmann::json;

// Stays at the largest value instead of wrapping round to a small one. Comparing a with max - b
// tests for overflow without causing it.
std::uint32_t add_saturating32(std::uint32_t a, std::uint32_t b) {
    return a > std::numeric_limits<std::uint32_t>::max() - b
               ? std::numeric_limits<std::uint32_t>::max()
               : a + b;
}
std::uint64_t add_saturating(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

// Looks at this list only, not inside nested steps. Repeat and If use it to avoid pushing a frame
// that would have nothing to run.
bool has_enabled(const std::vector<model::Step>& steps) {
    for (const model::Step& step : steps)
        if (step.enabled) return true;
    return false;
}

// For errors that belong to no command: Repeat, If and the limits. The step label and the list of
// written files are filled in by run_step, so they are left empty here.
MacroRunError without_command(std::string message) {
    MacroRunError out;
    out.message = std::move(message);
    return out;
}
MacroRunError with_command(std::string_view command, std::string message) {
    MacroRunError out;
    out.command = std::string(command);
    out.message = std::move(message);
    return out;
}
// Carries the resolver's at_edge mark over into edge, since the message text alone would lose it.
MacroRunError from_reference_error(std::optional<std::string_view> command,
                                   const ResolveError& error) {
    MacroRunError out;
    if (command) out.command = std::string(*command);
    out.message = error.message;
    out.edge = error.at_edge;
    return out;
}

// Rounds to whole seconds, halves upward: 1499 ms reads as 1 and 1500 ms as 2.
std::string seconds_text(double ms) {
    return std::to_string(static_cast<long long>(std::round(ms / 1000.0)));
}

// Collects the structural edits one step makes on the run's document, and
// hands them on to a log that was already on (an enclosing trial's), on
// every way out.
class StructureLogScope {
  public:
    // Starts an empty log and keeps the document's earlier one aside; an empty outer_ means that
    // no log was on. The edits vector belongs to the caller, must outlive this object and is
    // filled only by the destructor.
    StructureLogScope(Engine& engine, std::uint64_t document, std::vector<StructureEdit>& edits)
        : engine_(engine), document_(document), edits_(edits) {
        if (Document* doc = engine.document_by_id(document)) {
            outer_ = std::exchange(doc->structure_log, std::vector<StructureEdit>{});
        }
    }
    StructureLogScope(const StructureLogScope&) = delete;
    StructureLogScope& operator=(const StructureLogScope&) = delete;
    ~StructureLogScope() {
        // Looked up again by id because the step may have closed the document, which would leave a
        // stored pointer dangling. In that case edits_ stays as it was.
        Document* doc = engine_.document_by_id(document_);
        if (!doc) return;
        // The step's edits are moved out before the earlier log is put back over them. They are
        // then appended to that log, if there was one, which keeps the edits in the order they
        // happened.
        if (doc->structure_log) edits_ = std::move(*doc->structure_log);
        doc->structure_log = std::move(outer_);
        // Without memory to hand them on, the enclosing log goes without
        // this step's edits: a destructor must not throw.
        try {
            if (doc->structure_log)
                doc->structure_log->insert(doc->structure_log->end(), edits_.begin(), edits_.end());
        } catch (const std::bad_alloc&) {
        }
    }

  private:
    Engine& engine_;
    std::uint64_t document_;
    std::vector<StructureEdit>& edits_;
    std::optional<std::vector<StructureEdit>> outer_;
};

// Runs none of the body itself: it checks the range and pushes a frame. Later run_step calls take
// the body's steps one at a time, and MacroRun::advance moves the frame from one row or column to
// the next.
std::optional<MacroRunError> repeat_step(MacroRun& run, Engine& engine, const std::string& label,
                                         const model::StepKind::Repeat& repeat) {
    auto doc = engine.active_document();
    if (!doc) return without_command(doc.error().text());
    const model::Workbook& book = (*doc)->workbook();
    auto over = resolve_step_reference(repeat.over, macro_ref_context(run, book));
    if (!over) return from_reference_error(std::nullopt, over.error());
    // Clipping lets a Repeat over A:A on a sheet used down to row 20 make 20 turns, where the
    // whole column would run into the limit.
    SheetRange range{over->sheet, clip_to_used_range(book, over->sheet, over->range)};
    const bool columns = repeat.of == model::RepeatOf::Columns;
    const std::uint64_t n = columns
                                ? std::uint64_t(range.range.end.col) - range.range.start.col + 1
                                : std::uint64_t(range.range.end.row) - range.range.start.row + 1;
    // The step's own max can lower the limit but not raise it above kMaxRepeat. A range over the
    // limit is an error before the first turn; it is not cut short.
    const std::uint32_t limit = std::min(repeat.max, kMaxRepeat);
    if (n > limit) {
        return without_command("Repeat over " + range.range.to_a1() + " has " + std::to_string(n) +
                               " " + (columns ? "columns" : "rows") + ", more than its limit of " +
                               std::to_string(limit) + ".");
    }
    // This follows the limit test, so an oversized range is reported even when its body has no
    // enabled step.
    if (n == 0 || !has_enabled(repeat.body)) return std::nullopt;
    RunFrame frame;
    frame.prefix = label;
    frame.range = range;
    frame.count = static_cast<std::uint32_t>(n);
    frame.kind = columns ? RunFrame::Kind::Columns : RunFrame::Kind::Rows;
    frame.steps = run.shared_step_list(label, repeat.body);
    run.frames.push_back(std::move(frame));
    return std::nullopt;
}

// Decides the branch once and pushes it as a frame; the branch's steps are run by later run_step
// calls.
std::optional<MacroRunError> if_step(MacroRun& run, Engine& engine, const std::string& label,
                                     const model::StepKind::If& test) {
    auto doc = engine.active_document();
    if (!doc) return without_command(doc.error().text());
    const model::Workbook& book = (*doc)->workbook();
    auto cell = resolve_step_reference(test.cell, macro_ref_context(run, book));
    if (!cell) return from_reference_error(std::nullopt, cell.error());
    const RangeRef& r = cell->range;
    const std::uint64_t rows = std::uint64_t(r.end.row) - r.start.row + 1;
    const std::uint64_t cols = std::uint64_t(r.end.col) - r.start.col + 1;
    if (rows * cols != 1) {
        return without_command("If looks at one cell; " + r.to_a1() + " is " +
                               std::to_string(rows * cols) + " cells.");
    }
    // A sheet index outside the workbook is treated as an empty cell, and the condition is tested
    // on that.
    const Value value = cell->sheet < book.sheets.size()
                            ? book.sheet(cell->sheet).value_at(r.start.row, r.start.col)
                            : Value::empty();
    const bool holds = if_condition_holds(value, test.op, test.value.get());
    const auto& chosen = holds ? test.then : test.else_;
    // A branch that is missing or wholly disabled is no error; the run goes on with the step after
    // the If.
    if (!has_enabled(chosen)) return std::nullopt;
    RunFrame frame;
    // The branch name becomes part of the label, so the first step in the then branch of step 3 is
    // "3.then.1". It also keeps the two branches apart in shared_step_list.
    frame.prefix = label + "." + (holds ? "then" : "else");
    frame.steps = run.shared_step_list(frame.prefix, chosen);
    run.frames.push_back(std::move(frame));
    return std::nullopt;
}

// Fills in the parameters, decides whether the command may run, runs it, and then inspects what it
// did to the interface queue and the workbook. An empty result means success, but also a preview
// that ended here; preview_stop tells the two apart.
std::optional<MacroRunError> command_step(MacroRun& run, Engine& engine, const std::string& label,
                                          const model::StepKind::Command& command) {
    const std::string& id = command.id;
    auto doc = engine.active_document();
    if (!doc) return with_command(id, doc.error().text());
    auto resolved =
        resolve_step_params(command.params.get(), macro_ref_context(run, (*doc)->workbook()));
    if (!resolved) return from_reference_error(id, resolved.error());

    const FileUse files = command_file_use(id);
    // The policy is judged twice, on the parameters as written in the macro and as filled in for
    // this turn, because a reference may turn into a value that changes the verdict. A refusal of
    // either one stops the step.
    const StepPolicy written = macro_step_policy(id, files, command.params.get(), run.untrusted);
    const StepPolicy filled = macro_step_policy(id, files, *resolved, run.untrusted);
    using Kind = StepPolicy::Kind;
    if (filled.kind == Kind::Refused)
        return with_command(id, id + " can't run in a macro: " + std::string(filled.reason) + ".");
    if (written.kind == Kind::Refused)
        return with_command(id, id + " can't run in a macro: " + std::string(written.reason) + ".");
    const bool needs_permission = filled.kind == Kind::NeedsFilePermission;
    // Two conditions must hold for file access: the command's id is in the macro's permissions,
    // and the parameters as written already showed the need. A need that appears only once
    // references are filled in is turned down.
    if (needs_permission) {
        const std::string what(filled.reason);
        if (std::find(run.permissions.begin(), run.permissions.end(), id) == run.permissions.end())
            return with_command(
                id, id + " " + what + ". Add it to the macro's permissions to allow it.");
        if (written.kind != Kind::NeedsFilePermission)
            return with_command(id, id + " " + what +
                                        " only once its parameters are filled in, so it wasn't "
                                        "approved.");
        // A preview ends before a step that would use files. Clearing the frames finishes the run
        // without an error, and the label in preview_stop tells how far the check got.
        if (run.preview) {
            run.preview_stop = PreviewStop{label, id + " " + what};
            run.frames.clear();
            return std::nullopt;
        }
    }
    if (run.preview && id == command_ids::kDataSolver) {
        run.preview_stop = PreviewStop{label, id + " can't be previewed"};
        run.frames.clear();
        return std::nullopt;
    }
    // The total runs over the whole macro, not one step, so a Repeat passing about 1 MB each turn
    // is stopped after roughly 256 turns. The test comes before the command runs.
    run.parameter_bytes = add_saturating(run.parameter_bytes, json_size_estimate(*resolved));
    if (run.parameter_bytes > kMaxParameterBytes)
        return with_command(
            id, "The macro passed more than 256 MB of parameters to its steps and was stopped.");
    const bool writes = step_writes_file(files, *resolved);
    // Stored before the run, so after a failure it holds the parameters of the step that failed.
    run.last_params = JsonValue(*resolved);

    // Marks the end of the queue, so that only requests added by this step are taken off it below.
    const std::size_t queued = engine.ui_requests.size();
    const WorkbookPtr before = (*doc)->workbook_ptr();
    std::vector<StructureEdit> edits;
    // The lambda bounds the life of the log and the file block. The log's destructor fills edits
    // as the lambda returns, so edits must not be read inside it. A step granted file access runs
    // without the FileAccessBlock; any other step runs under it.
    CommandResult result = [&] {
        StructureLogScope log(engine, run.document, edits);
        if (needs_permission) return run_command(engine, id, *resolved);
        FileAccessBlock block;
        return run_command(engine, id, *resolved);
    }();

    std::optional<std::string> interface_message;
    // Requests made by the step are taken out of the queue whatever their kind. A dialog or a link
    // also fails the step, while other kinds are dropped silently; with several, the last message
    // is the one reported.
    if (engine.ui_requests.size() > queued) {
        std::vector<UiRequest> taken(std::make_move_iterator(engine.ui_requests.begin() + queued),
                                     std::make_move_iterator(engine.ui_requests.end()));
        engine.ui_requests.resize(queued);
        for (UiRequest& request : taken) {
            if (request.kind == UiRequest::Kind::Dialog) {
                interface_message = id + " would open the " + *request.dialog +
                                    " dialog; give the step the parameters it needs.";
            } else if (request.kind == UiRequest::Kind::Link) {
                interface_message = id + " would open a web page, which macros don't do.";
            }
        }
    }
    // The command's own error comes before the interface message, as it says more directly what
    // went wrong.
    if (!result) return with_command(id, result.error().text());
    // Noted before the checks below, which may still fail the step: the file has been written by
    // then, and the error has to list it.
    if (writes) run.wrote_files.push_back("step " + label + " (" + id + ")");
    if (interface_message) return with_command(id, *interface_message);
    // Found afresh by id, since the command may have closed the document or switched to another;
    // doc from above is not used past this point.
    const Document* after = engine.document_by_id(run.document);
    if (!after) return with_command(id, "The workbook was closed.");
    // A step that inserts or deletes cells can shift the ranges the run holds, so they are brought
    // up to date before the next step resolves a reference. A returned message ends the run.
    if (auto moved = track_ranges_after_step(run, *before, after->workbook(), edits))
        return with_command(id, *moved);
    // The comparison needs the workbook as it is after the step, so the error is raised once the
    // write has been made. Its wording depends on whether the earlier check stopped part way, and
    // confirm is passed on from that check.
    if (run.check) {
        const std::string over =
            unforeseen_overwrites(*run.check, *before, after->workbook(), run.inputs);
        if (!over.empty()) {
            MacroRunError error =
                with_command(id, run.check->stopped_at
                                     ? "It would write over data (" + over +
                                           "); the check before the run "
                                           "stopped at " +
                                           *run.check->stopped_at + " and couldn't see this."
                                     : "It would write over data (" + over +
                                           "); the check before the run didn't see this write.");
            error.confirm = run.check->confirm;
            return error;
        }
    }
    return std::nullopt;
}

}  // namespace

// A steady clock doesn't jump when the system time is changed, so the time limit measures real
// running time.
std::chrono::steady_clock::time_point steady_now() {
    return std::chrono::steady_clock::now();
}

// Built anew for each step, because the active sheet, the tracked ranges and the current turn can
// change between steps. It holds a pointer to the workbook and must not outlive it.
StepContext macro_ref_context(const MacroRun& run, const model::Workbook& workbook) {
    StepContext context;
    context.output_anchor = run.output_anchor;
    context.inputs = run.inputs;
    context.workbook = &workbook;
    context.context_sheet = static_cast<std::size_t>(workbook.active_sheet.get());
    // Searched from the innermost frame outward, passing over plain blocks. A step in an If inside
    // a Repeat thus still sees the Repeat's row, and an inner Repeat hides the outer one.
    for (auto frame = run.frames.rbegin(); frame != run.frames.rend(); ++frame) {
        if (frame->kind == RunFrame::Kind::Block) continue;
        SheetRange slice = frame->range;
        const RangeRef& r = frame->range.range;
        if (frame->kind == RunFrame::Kind::Rows) {
            // Iterations count from 0: over B2:D10, iteration 3 gives B5:D5.
            const std::uint32_t row = add_saturating32(r.start.row, frame->iteration);
            slice.range = RangeRef{{row, r.start.col}, {row, r.end.col}};
        } else {
            const std::uint32_t col = add_saturating32(r.start.col, frame->iteration);
            slice.range = RangeRef{{r.start.row, col}, {r.end.row, col}};
        }
        context.repeat_item = slice;
        break;
    }
    return context;
}

std::string macro_run_error_text(const MacroRunError& error) {
    if (!error.command) return "Step " + error.step + ": " + error.message;
    return "Step " + error.step + " (" + *error.command + "): " + error.message;
}

// Positions count from 0 and labels from 1, so position 0 under prefix "2" is "2.1". The turn of a
// Repeat is not part of the label, so all its turns share one.
std::string step_label(std::string_view prefix, std::size_t position) {
    std::string number = std::to_string(position + 1);
    if (prefix.empty()) return number;
    return std::string(prefix) + "." + number;
}

// The clock is read here, so the time limit counts from construction and not from the first step.
MacroRun::MacroRun(const MacroRunRequest& request, bool preview_run, MonotonicClock clock_fn)
    : output_anchor(request.output_anchor),
      macro_name(request.macro.name),
      inputs(request.inputs),
      permissions(request.macro.permissions),
      clock(clock_fn),
      start_time(clock_fn()),
      document(request.document),
      untrusted(request.untrusted),
      preview(preview_run) {
    RunFrame top;
    top.steps = shared_step_list("", request.macro.steps);
    frames.push_back(std::move(top));
    // Moves past disabled steps at the start. A macro with no enabled step ends up without frames,
    // which run_step takes as finished.
    advance();
}

// Copies a list once for each prefix and shares it afterwards, so an inner Repeat doesn't copy its
// body on every outer turn. This relies on a prefix standing for the same list throughout the run.
StepList MacroRun::shared_step_list(const std::string& prefix,
                                    const std::vector<model::Step>& steps) {
    auto [at, inserted] = shared_lists.try_emplace(prefix);
    if (inserted) at->second = std::make_shared<const std::vector<model::Step>>(steps);
    return at->second;
}

// Leaves the run in one of two states: no frames, meaning finished, or a top frame whose position
// is at an enabled step. The constructor and run_step both end with it to keep this true.
void MacroRun::advance() {
    while (!frames.empty()) {
        RunFrame& top = frames.back();
        const auto& steps = *top.steps;
        while (top.position < steps.size() && !steps[top.position].enabled) ++top.position;
        if (top.position < steps.size()) return;
        if (top.kind != RunFrame::Kind::Block) {
            // With a count of 3 the turns are 0, 1 and 2; the next value, 3, fails the test and
            // the frame is popped. Saturating keeps the counter from wrapping to 0 and starting
            // over.
            const std::uint32_t next = add_saturating32(top.iteration, 1u);
            if (next < top.count) {
                top.iteration = next;
                top.position = 0;
                continue;
            }
        }
        // The loop goes on with the frame below, whose position run_step had already moved past
        // the step that pushed this one.
        frames.pop_back();
    }
}

// Touches only ranges that span whole rows or columns; a range such as A1:B5 comes back unchanged
// even where it is empty. With B3:F20 in use, A:C becomes B3:C20.
RangeRef clip_to_used_range(const model::Workbook& workbook, std::size_t sheet, RangeRef range) {
    const bool whole_columns = range.start.row == 0 && range.end.row == kLastRow;
    const bool whole_rows = range.start.col == 0 && range.end.col == kLastCol;
    if ((!whole_columns && !whole_rows) || sheet >= workbook.sheets.size()) return range;
    const auto used = workbook.sheet(sheet).used_range();
    // Without an overlap there is nothing to cut to, so the range stays whole and callers must be
    // ready for its full size.
    if (!used || !used->intersects(range)) return range;
    return RangeRef{
        {std::max(range.start.row, used->start.row), std::max(range.start.col, used->start.col)},
        {std::min(range.end.row, used->end.row), std::min(range.end.col, used->end.col)}};
}

// Approximates the length of the JSON text without building it: 2 for quotes or brackets, 3 more
// for each key, and a flat 8 for numbers, booleans and null. {"a":"xy"} gives 2 + 4 + 4 = 10.
// Commas and escapes are not counted.
std::uint64_t json_size_estimate(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return add_saturating(std::uint64_t{value.get_ref<const std::string&>().size()}, 2);
        case Json::value_t::array: {
            std::uint64_t total = 2;
            for (const Json& item : value) total = add_saturating(total, json_size_estimate(item));
            return total;
        }
        case Json::value_t::object: {
            std::uint64_t total = 2;
            for (const auto& [key, item] : value.items())
                total = add_saturating(
                    total, add_saturating(std::uint64_t{key.size()} + 3, json_size_estimate(item)));
            return total;
        }
        default:
            return 8;
    }
}

// Runs one step per call, so the caller drives the loop and can look at the run in between. An
// empty result alone doesn't mean there is more to do; empty frames mark the end.
std::optional<MacroRunError> run_step(MacroRun& run, Engine& engine) {
    if (run.frames.empty()) return std::nullopt;
    RunFrame& top = run.frames.back();
    const std::string label = step_label(top.prefix, top.position);
    if (top.position >= top.steps->size()) return std::nullopt;
    const StepList steps = top.steps;  // kept alive while the step pushes frames
    const model::Step& step = (*steps)[top.position];
    // Must come before the step runs: Repeat and If push onto the frames vector, which can move
    // its elements and leave top dangling. It also makes the run resume after this step when the
    // pushed frame ends.
    ++top.position;

    std::optional<MacroRunError> error;
    ++run.step_count;
    // Clamped at zero in case the supplied clock reports a time before the start.
    const auto elapsed =
        std::max(run.clock() - run.start_time, std::chrono::steady_clock::duration::zero());
    const double ms = std::chrono::duration<double, std::milli>(elapsed).count();
    std::size_t index = 0;
    // Each Command, Repeat, If and Stop counts as one step, so a limit of 100 allows 100 steps and
    // fails on the 101st. These tests come before the step does anything.
    if (run.step_count > run.step_limit) {
        error = without_command("The macro ran more than " + std::to_string(run.step_limit) +
                                " steps and was stopped.");
    } else if (ms > run.time_limit_ms) {
        error = without_command("The macro ran longer than " + seconds_text(run.time_limit_ms) +
                                " seconds and was stopped.");
    } else if (engine.between_macro_steps && engine.between_macro_steps()) {
        error = without_command(std::string(kStoppedByUser));
    } else if (!engine.document_by_id(run.document, &index)) {
        error = without_command("The workbook was closed.");
    } else {
        // The step functions work on the active document, and an earlier step may have made
        // another one active.
        engine.activate_document(index);
        std::visit(
            [&](const auto& kind) {
                using K = std::decay_t<decltype(kind)>;
                if constexpr (std::is_same_v<K, model::StepKind::Command>) {
                    error = command_step(run, engine, label, kind);
                } else if constexpr (std::is_same_v<K, model::StepKind::Repeat>) {
                    error = repeat_step(run, engine, label, kind);
                } else if constexpr (std::is_same_v<K, model::StepKind::If>) {
                    error = if_step(run, engine, label, kind);
                } else {
                    // A Stop step is a normal ending: it records its message and rollback wish,
                    // then clears the frames, and no error is returned.
                    run.stop_message = kind.message;
                    run.stop_rollback = kind.rollback;
                    run.frames.clear();
                }
            },
            step.kind.data);
    }
    // The one place where errors of all kinds get their label and the files written so far.
    // Clearing the frames makes the failure final, as a further call finds nothing to run.
    if (error) {
        error->step = label;
        error->wrote_files = run.wrote_files;
        run.frames.clear();
    }
    run.advance();
    return error;
}

}  // namespace calvix::engine::interp
