// engine/undo_groups.cpp — the Engine's undo groups: beginning, taking,
// cancelling (rolling back) and ending them as one undo step.
#include <algorithm>

#include "calc/deps/dependency_index.h"
#include "engine/engine.h"
#include "model/workbook.h"

namespace calvix::engine {

// Keeps the list of open undo groups, each a snapshot of one document's workbook handle,
// selection, redo history and undo length, so that everything since can be rolled back or folded
// into one undo entry. Cancelling and ending both go through take_undo_group first, so a group is
// off the list before its document is touched. When no other group of that document stays open,
// they see to it that group_exit_mark describes the state left behind. group_changes goes up at
// each begin and take, which lets a command notice that groups changed while it ran.
calvix::Expected<std::pair<std::uint64_t, std::uint64_t>, CommandError> Engine::begin_undo_group(
    std::string_view label) {
    auto doc = active_document();
    if (!doc) return std::unexpected(doc.error());
    Document& d = **doc;
    UndoGroup group;
    group.recording = recorder.has_value();
    if (recorder) {
        group.recording_number = recorder->recording_number;
        group.sequence = recorder->next_sequence;
    }
    group.label = std::string(undo_label(label));
    group.selection = d.selection;
    group.redo = d.redo;
    // The shared handle pins this exact version; cancelling and ending compare against it by
    // identity to learn whether the workbook changed.
    group.workbook = d.workbook_ptr();
    group.id = next_group_id;
    next_group_id = saturating_inc(next_group_id);
    group.document = d.id;
    group.undo_length = d.undo.size();
    group_changes = saturating_inc(group_changes);
    undo_groups.push_back(std::move(group));
    return std::pair{undo_groups.back().id, d.id};
}

calvix::Expected<UndoGroup, CommandError> Engine::take_undo_group(std::uint64_t id) {
    auto it = std::find_if(undo_groups.begin(), undo_groups.end(),
                           [&](const UndoGroup& g) { return g.id == id; });
    if (it == undo_groups.end())
        return std::unexpected(CommandError::message("That undo group has already ended."));
    UndoGroup taken = std::move(*it);
    // Later groups of the same document end along with this one, while those of other documents
    // keep their order. With groups 1 (A), 2 (B) and 3 (A), taking 1 leaves only 2.
    std::vector<UndoGroup> later;
    for (auto j = it + 1; j != undo_groups.end(); ++j)
        if (j->document != taken.document) later.push_back(std::move(*j));
    undo_groups.erase(it, undo_groups.end());
    for (UndoGroup& g : later) undo_groups.push_back(std::move(g));
    group_changes = saturating_inc(group_changes);
    return taken;
}

calvix::Expected<void, CommandError> Engine::cancel_undo_group(std::uint64_t id) {
    auto taken = take_undo_group(id);
    if (!taken) return std::unexpected(taken.error());
    UndoGroup& group = *taken;
    Document* doc = document_by_id(group.document);
    // A group whose document is gone has nothing to restore, but it has still been removed, so
    // this counts as success.
    if (!doc) return {};
    // Dependencies are derived from the workbook, so they are rebuilt only when another version is
    // put back.
    if (!doc->workbook_ptr().same(group.workbook)) {
        doc->set_workbook(group.workbook);
        calc::rebuild_dependencies(doc->calc.deps, doc->calc.circular, doc->workbook());
    }
    doc->selection = group.selection;
    doc->undo.truncate(group.undo_length);
    doc->redo = group.redo;
    doc->edit_count = saturating_inc(doc->edit_count);
    if (recorder) {
        recorder_rollback(*recorder, group.recording ? group.recording_number : 0,
                          group.recording ? group.sequence : 0, group.document);
    }
    // A mark that already describes this document, undo length and version is kept, because
    // writing a new one would reset its last field to false.
    const bool same_mark = group_exit_mark && group_exit_mark->document == doc->id &&
                           group_exit_mark->undo_length == group.undo_length &&
                           group_exit_mark->workbook.same(doc->workbook_ptr());
    const bool other_open = std::any_of(undo_groups.begin(), undo_groups.end(),
                                        [&](const UndoGroup& g) { return g.document == doc->id; });
    if (!same_mark && !other_open)
        group_exit_mark =
            GroupExitMark{doc->selection, doc->workbook_ptr(), doc->id, group.undo_length, false};
    return {};
}

calvix::Expected<bool, CommandError> Engine::end_undo_group(std::uint64_t id) {
    auto taken = take_undo_group(id);
    if (!taken) return std::unexpected(taken.error());
    UndoGroup& group = *taken;
    const bool other_open =
        std::any_of(undo_groups.begin(), undo_groups.end(),
                    [&](const UndoGroup& g) { return g.document == group.document; });
    Document* doc = document_by_id(group.document);
    if (!doc) return false;
    // Entries pushed inside the group go first. If the undo length was 5 at the beginning and is 8
    // now, it returns to 5 before the group's single entry is pushed. With another group of the
    // document open, none is pushed, as that group still holds its own earlier version.
    doc->undo.truncate(group.undo_length);
    const bool changed = !doc->workbook_ptr().same(group.workbook);
    if (!other_open) {
        if (!changed) {
            group_exit_mark = GroupExitMark{doc->selection, doc->workbook_ptr(), doc->id,
                                            doc->undo.size(), false};
        } else {
            push_undo_entry(doc->undo, group.label, group.workbook, doc->workbook(),
                            group.selection);
            doc->redo.clear();
            doc->edit_count = saturating_inc(doc->edit_count);
            group_exit_mark =
                GroupExitMark{doc->selection, doc->workbook_ptr(), doc->id, doc->undo.size(), true};
        }
    }
    if (depth == 0) trim_undo_history(*this);
    return changed;
}

}  // namespace calvix::engine
