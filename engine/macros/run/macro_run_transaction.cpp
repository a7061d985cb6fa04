// engine/macros/run/macro_run_transaction.cpp — the undo group around a
// macro run: opened first, then either ended as one entry or cancelled,
// exactly once, on every way out (a panic included).
#include "engine/macros/run/macro_run_transaction.h"

#include <new>
#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// The group closes exactly once: a cancel on any way out that did not end
// it, so an exception thrown by a step leaves the workbook as it was.
class GroupGuard {
  public:
    GroupGuard(Engine& engine, std::uint64_t id) : engine_(engine), id_(id) {}
    GroupGuard(const GroupGuard&) = delete;
    GroupGuard& operator=(const GroupGuard&) = delete;
    ~GroupGuard() {
        // An error of the cancel itself is dropped: the run's own error (or
        // the panic) is what the caller needs to see. A cancel that runs out
        // of memory leaves the group to the command's own clean-up, which
        // drops the groups a failed command opened: a destructor must not
        // throw.
        if (!open_) return;
        try {
            (void)engine_.cancel_undo_group(id_);
        } catch (const std::bad_alloc&) {
        }
    }

    [[nodiscard]] calvix::Expected<bool, CommandError> end() {
        open_ = false;
        return engine_.end_undo_group(id_);
    }
    CommandError cancel(CommandError error) {
        open_ = false;
        (void)engine_.cancel_undo_group(id_);
        return error;
    }

  private:
    Engine& engine_;
    std::uint64_t id_;
    bool open_ = true;
};

}  // namespace

std::string join_with_and(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += i + 1 == items.size() ? " and " : ", ";
        out += items[i];
    }
    return out;
}

std::string rollback_note(const std::vector<std::string>& files_written) {
    if (files_written.empty()) return "Nothing was changed.";
    if (files_written.size() == 1)
        return "The workbook was put back; the file " + files_written.front() + " wrote stays.";
    return "The workbook was put back; the files " + join_with_and(files_written) + " wrote stay.";
}

namespace {

// Prepares and carries out the run; the run's state ends with this call, so
// it is gone before the group is ended or cancelled.
CommandResult run_prepared(Engine& engine, const MacroRunPlan& plan, PrepareMacroRun prepare,
                           void* context) {
    auto prepared = prepare(engine, plan, context);
    if (!prepared) return std::unexpected(std::move(prepared.error()));
    const std::unique_ptr<MacroRunSteps> run = std::move(*prepared);
    const std::uint64_t first_count = run->step_count;
    // A Stop step ends the run even if the runtime left steps pending.
    while (run->has_pending() && !run->stop) {
        auto step = run->run_next(engine);
        if (!step) return std::unexpected(run->describe_failure(step.error(), plan.macro_name));
    }
    if (run->stop && run->stop->rollback) {
        return std::unexpected(CommandError::message("Macro '" + plan.macro_name +
                                                     "' stopped: " + run->stop->message + " " +
                                                     rollback_note(run->files_written)));
    }
    Json result;
    result["inputs"] = plan.inputs.get();
    result["macro"] = plan.macro_name;
    result["ran"] = run->step_count > first_count ? run->step_count - first_count : 0;
    if (run->shifted)
        result["shifted"] =
            plan.on_conflict == model::OnConflict::ShiftRight ? "shiftRight" : "shiftDown";
    if (run->stop) result["stopped"] = run->stop->message;
    return result;
}

}  // namespace

CommandResult run_macro_transaction(Engine& engine, std::string_view label,
                                    const MacroRunPlan& plan, PrepareMacroRun prepare,
                                    void* context) {
    auto opened = engine.begin_undo_group(label);
    if (!opened) return std::unexpected(std::move(opened.error()));
    const auto [group, document] = *opened;
    GroupGuard guard(engine, group);
    const std::size_t journal = engine.journal.entries.size();

    CommandResult result = run_prepared(engine, plan, prepare, context);
    if (!result) {
        // The steps' own entries describe work that is now taken back.
        engine.truncate_journal(journal);
        return std::unexpected(guard.cancel(std::move(result.error())));
    }
    auto ended = guard.end();
    // A step may have closed the run's document: then there is nothing left
    // to report but the run's own result.
    if (!ended && engine.document_by_id(document)) return std::unexpected(std::move(ended.error()));
    return result;
}

}  // namespace calvix::engine
