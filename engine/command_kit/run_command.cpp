// engine/command_kit/run_command.cpp — run_command: lookup, gates, the handler
// under a panic guard, and what follows a result, an error or a panic.
#include "engine/command_kit/run_command.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "calc/deps/dependency_follow.h"
#include "calc/deps/dependency_index.h"
#include "core/out_of_memory.h"
#include "engine/command_kit/flat_reply.h"
#include "engine/engine.h"
#include "engine/macro_hooks.h"
#include "engine/undo_bookkeeping.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Everything noted before the handler runs, to restore after a panic.
struct RunRecord {
    CommandStart start;
    // Copies (shared, O(1)) of the document's lists, for commands that are
    // not queries.
    std::optional<UndoList> undo, redo;
    std::vector<UndoGroup> groups;
    std::optional<GroupExitMark> exit_mark;
    std::uint32_t trial_depth = 0;
    std::size_t ui_length = 0;
    std::size_t journal_length = 0;
    std::uint64_t edit_count = 0;
    std::optional<RecordedCommand> context;
};

RecordedCommand capture_context(const Engine& engine) {
    RecordedCommand step;
    if (engine.has_active_document()) {
        const Document& doc = engine.documents[engine.active_doc];
        step.doc = doc.id;
        step.sheet = doc.active_sheet();
        if (const model::Sheet* sheet = doc.workbook().find_sheet(step.sheet))
            step.sheet_name = sheet->name;
        step.selection = doc.selection;
    } else {
        step.selection = Selection::fresh();
    }
    return step;
}

void after_panic(Engine& engine, RunRecord& run, bool query) {
    // The groups, the mark and the document go back to how they were; the
    // groups the command opened are dropped without rollback.
    engine.undo_groups = std::move(run.groups);
    engine.group_changes = run.start.group_changes;
    engine.group_exit_mark = std::move(run.exit_mark);
    if (run.start.document) {
        if (Document* doc = engine.document_by_id(*run.start.document)) {
            doc->set_workbook(run.start.workbook);
            doc->selection = run.start.selection;
            doc->edit_count = run.edit_count;
            if (!query) {
                if (run.undo) doc->undo = std::move(*run.undo);
                if (run.redo) doc->redo = std::move(*run.redo);
            }
            calc::rebuild_dependencies(doc->calc.deps, doc->calc.circular, doc->workbook());
        }
    }
    // Commands the failed one ran left journal entries for work now undone.
    if (engine.journal.entries.size() > run.journal_length)
        engine.journal.truncate(run.journal_length);
    engine.pending_sub_recording.reset();
    if (engine.trial_depth != run.trial_depth) {
        engine.trial_depth = run.trial_depth;
        for (Document& doc : engine.documents) doc.change_log.reset();
    }
    if (engine.depth == 0) {
        if (engine.macro_run && engine.macro_run->executing) {
            const std::optional<std::uint64_t> group = engine.macro_run->undo_group;
            engine.macro_run.reset();
            if (group) (void)engine.cancel_undo_group(*group);
        }
        trim_undo_history(engine);
        engine.group_exit_mark.reset();
    }
}

// Memory ran out in the bookkeeping after the command itself succeeded (its
// journal entry, its recorded step, its undo step): the change is taken back
// as a command that runs out of memory leaves nothing, so that no change
// stays without the undo step that would take it back. The undo list loses
// what this command added; the undo groups are left as they are.
void take_back_after_memory(Engine& engine, const RunRecord& run) {
    if (engine.journal.entries.size() > run.journal_length)
        engine.journal.truncate(run.journal_length);
    engine.pending_sub_recording.reset();
    if (!run.start.document) return;
    Document* doc = engine.document_by_id(*run.start.document);
    if (!doc) return;
    if (doc->undo.size() > run.start.undo_length) doc->undo.truncate(run.start.undo_length);
    if (!doc->workbook_ptr().same(run.start.workbook)) {
        const WorkbookPtr changed = doc->workbook_ptr();
        doc->set_workbook(run.start.workbook);
        calc::follow_version(doc->calc, *changed, doc->workbook());
    }
    doc->selection = run.start.selection;
    doc->edit_count = run.edit_count;
}

void feed_recorder(Engine& engine, RunRecord& run, const CommandDef& def, const JsonValue& redacted,
                   const Json& result) {
    const std::string_view id = def.id;
    if (!run.context || !engine.recorder) {
        engine.pending_sub_recording.reset();
        return;
    }
    bool changed = false;
    if (run.start.document)
        if (const Document* doc = engine.document_by_id(*run.start.document))
            changed = !doc->workbook_ptr().same(run.start.workbook);
    bool asked_dialog = false;
    for (std::size_t i = std::min(run.ui_length, engine.ui_requests.size());
         i < engine.ui_requests.size(); ++i)
        asked_dialog = asked_dialog || engine.ui_requests[i].dialog.has_value();
    bool accepted = false;
    if ((changed || !asked_dialog) && !def.skips_recorder) {
        RecordedCommand step = std::move(*run.context);
        step.id = std::string(id);
        step.params = def.records_toggle_state ? record_toggle_state(redacted, result) : redacted;
        accepted = recorder_push(*engine.recorder, std::move(step));
    }
    std::optional<AttachedCommands> sub = std::exchange(engine.pending_sub_recording, std::nullopt);
    if (accepted && sub && def.carries_sub_steps)
        recorder_attach(*engine.recorder, std::move(*sub));
}

}  // namespace

bool command_allowed_while_held(const CommandDef& def) noexcept {
    switch (def.held) {
        case WhileHeld::Allowed:
            return true;
        case WhileHeld::Refused:
            return false;
        case WhileHeld::ByKind:
            break;
    }
    return def.is_query();
}

namespace {

// The flat reply given to `taker`; what the command answers in its place.
CommandResult hand_over(FlatReplyResult reply, TakeFlatReply& taker) {
    if (!reply) return std::unexpected(std::move(reply.error()));
    taker.reply() = std::move(*reply);
    return Json();
}

// `body` null runs the command's own handler.
CommandResult run_with(Engine& engine, std::string_view id, Json params,
                       const CommandRegistry& registry, const CommandHandler* body) {
    const CommandDef* def = registry.find(id);
    if (!def) return std::unexpected(CommandError::unknown_command(id));
    // Another command is half done: it waits for its next slice.
    if (engine.command_parked)
        return std::unexpected(CommandError::not_available(id, "Finish or stop the macro first"));
    if (def->enabled) {
        if (std::optional<std::string> reason = def->enabled(engine))
            return std::unexpected(CommandError::not_available(id, *reason));
    }
    if (!def->keeps_finished_run) discard_finished_macro_run(engine);
    if (macro_holds_active_document(engine) && !command_allowed_while_held(*def))
        return std::unexpected(CommandError::not_available(id, "Finish or stop the macro first"));

    const bool query = def->is_query();
    RunRecord run;
    if (engine.has_active_document()) {
        const Document& doc = engine.documents[engine.active_doc];
        run.start.document = doc.id;
        run.start.workbook = doc.workbook_ptr();
        run.start.selection = doc.selection;
        run.start.group_open =
            std::any_of(engine.undo_groups.begin(), engine.undo_groups.end(),
                        [&](const UndoGroup& g) { return g.document == doc.id; });
        run.start.undo_length = doc.undo.size();
        run.edit_count = doc.edit_count;
        if (!query) {
            run.undo = doc.undo;
            run.redo = doc.redo;
        }
    }
    if (params.is_null()) params = Json::object();
    run.start.next_group_id = engine.next_group_id;
    run.start.group_changes = engine.group_changes;
    run.trial_depth = engine.trial_depth;
    run.groups = engine.undo_groups;
    run.exit_mark = engine.group_exit_mark;
    if (engine.depth == 0 && engine.recorder) run.context = capture_context(engine);
    run.ui_length = engine.ui_requests.size();
    run.journal_length = engine.journal.entries.size();

    const std::size_t stack_size = engine.command_stack.size();
    const std::uint32_t depth = engine.depth;
    if (run.start.document)
        engine.command_stack.push_back({*run.start.document, run.start.undo_length});
    engine.depth = depth == UINT32_MAX ? depth : depth + 1;

    // A caller waiting for this command's flat reply takes it, unless the
    // command runs inside another.
    TakeFlatReply* taker = nullptr;
    if (def->reply && !body && depth == 0 && engine.flat_reply_taker &&
        engine.flat_reply_taker->id() == def->id)
        taker = std::exchange(engine.flat_reply_taker, nullptr);

    std::optional<CommandResult> outcome;
    std::string panic;
    // Memory running out is no fault of the program: the command fails with
    // the memory message instead of an internal error, the workbook kept
    // as it was all the same.
    bool out_of_memory = false;
    try {
        if (body)
            outcome = (*body)(engine, params);
        else if (taker)
            outcome = hand_over(def->reply(engine, params), *taker);
        else
            outcome = def->run(engine, params);
    } catch (const std::exception& e) {
        out_of_memory = out_of_memory_in_flight();
        if (!out_of_memory) panic = e.what();
    } catch (...) {
        panic = "panic";
    }
    engine.depth = depth;
    engine.command_stack.resize(std::min(stack_size, engine.command_stack.size()));
    // A run that failed handed nothing over: the wait stays open.
    if (taker && !taker->reply()) engine.flat_reply_taker = taker;

    if (!outcome) {
        after_panic(engine, run, query);
        if (out_of_memory) return std::unexpected(CommandError::out_of_memory(id));
        return std::unexpected(CommandError::internal(id, panic));
    }
    // The copies of the lists are released before the lists are written, so
    // the writes happen in place.
    run.undo.reset();
    run.redo.reset();
    run.groups.clear();

    CommandResult& result = *outcome;
    if (!result) {
        for (const auto& [group, doc] :
             groups_opened_since(engine.undo_groups, run.start.next_group_id))
            (void)engine.cancel_undo_group(group);
        trim_after_command(engine, run.start);
        return std::move(result);
    }
    try {
        if (def->recordable) {
            const JsonValue redacted(redact_passwords(std::move(params)));
            feed_recorder(engine, run, *def, redacted, *result);
            if (engine.trial_depth == 0) engine.journal.add(std::string(id), redacted, depth);
        }
        finish_undo(engine, run.start, def->label, def->undoable);
    } catch (...) {
        if (!out_of_memory_in_flight()) throw;
        take_back_after_memory(engine, run);
        return std::unexpected(CommandError::out_of_memory(id));
    }
    // Moved, not copied: a query's result can be a large tree.
    return std::move(result);
}

}  // namespace

CommandResult run_command(Engine& engine, std::string_view id, Json params,
                          const CommandRegistry& registry) {
    return run_with(engine, id, std::move(params), registry, nullptr);
}

CommandResult run_command_with(Engine& engine, std::string_view id, Json params,
                               const CommandHandler& body, const CommandRegistry& registry) {
    return run_with(engine, id, std::move(params), registry, &body);
}

calvix::Expected<Json, std::string> run_command_text(Engine& engine, std::string_view id,
                                                     Json params, const CommandRegistry& registry) {
    auto result = run_command(engine, id, std::move(params), registry);
    if (!result) return std::unexpected(result.error().text());
    return std::move(*result);
}

}  // namespace calvix::engine
