// engine/undo_bookkeeping.cpp — the undo entry after a command and the
// trimming that respects enclosing commands and open groups.
#include "engine/undo_bookkeeping.h"

#include <algorithm>
#include <cstdint>

#include "core/background_release.h"
#include "engine/commit/unchanged_content.h"
#include "engine/engine.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// The part of the document's list that someone may still cut back to.
std::size_t protected_length(const Engine& engine, const Document& doc) {
    std::size_t p = 0;
    for (const CommandFrame& f : engine.command_stack)
        if (f.document == doc.id) p = std::max(p, f.undo_length);
    for (const UndoGroup& g : engine.undo_groups)
        if (g.document == doc.id) p = std::max(p, g.undo_length);
    if (engine.group_exit_mark && engine.group_exit_mark->document == doc.id)
        p = std::max(p, engine.group_exit_mark->undo_length);
    return std::min(p, doc.undo.size());
}

void push_entry(Document& doc, std::string_view label, const WorkbookPtr& kept,
                const Selection& selection) {
    push_undo_entry(doc.undo, label, kept, doc.workbook(), selection);
    // An edit after an undo of a large change drops the version that undo
    // left for redo: millions of small blocks, freed on the release thread
    // so that the edit does not wait for them.
    if (doc.redo.cost_from(0) >= kReleaseBesideBytes) {
        UndoList dropped = doc.redo;
        doc.redo.clear();
        release_value_in_background(std::move(dropped));
        return;
    }
    doc.redo.clear();
}

// A command that published a new version holding just what the old one
// held, and that neither pushed entries through the commands it ran nor
// touched an undo group: it changed nothing, and leaves no step (a step that
// undoes nothing would make the person press Ctrl+Z once more for their
// last real change).
bool changed_nothing(const Engine& engine, const Document& doc, const CommandStart& start) {
    if (doc.undo.size() != start.undo_length || engine.group_changes != start.group_changes)
        return false;
    if (std::any_of(engine.undo_groups.begin(), engine.undo_groups.end(),
                    [&](const UndoGroup& g) { return g.document == doc.id; }))
        return false;
    return same_workbook_content(*start.workbook, doc.workbook());
}

}  // namespace

void finish_undo(Engine& engine, const CommandStart& start, std::string_view title, bool undoable) {
    if (undoable && start.document) {
        Document* doc = engine.document_by_id(*start.document);
        if (doc && !doc->workbook_ptr().same(start.workbook) &&
            !changed_nothing(engine, *doc, start)) {
            const std::string_view label = undo_label(title);
            const bool open_now =
                std::any_of(engine.undo_groups.begin(), engine.undo_groups.end(),
                            [&](const UndoGroup& g) { return g.document == doc->id; });
            const bool groups_changed = engine.group_changes != start.group_changes;
            const auto& mark = engine.group_exit_mark;
            const bool mark_here = mark && mark->document == doc->id;
            if (!open_now && !groups_changed) {
                // Entries pushed by the commands this one ran are folded into
                // its own single step.
                doc->undo.truncate(start.undo_length);
                push_entry(*doc, label, start.workbook, start.selection);
            } else if (!open_now && start.group_open) {
                if (mark_here && !(mark->undo_length >= doc->undo.size() &&
                                   mark->workbook.same(doc->workbook_ptr()))) {
                    doc->undo.truncate(mark->undo_length);
                    const GroupExitMark m = *mark;
                    push_entry(*doc, label, m.workbook, m.selection);
                }
            } else if (!open_now) {
                std::string chosen(label);
                if (doc->undo.size() == start.undo_length + 1 &&
                    doc->undo[start.undo_length].workbook.same(start.workbook) && mark_here &&
                    mark->changed && mark->workbook.same(doc->workbook_ptr()))
                    chosen = doc->undo[start.undo_length].label;
                doc->undo.truncate(start.undo_length);
                push_entry(*doc, chosen, start.workbook, start.selection);
            } else if (!start.group_open) {
                UndoGroup* first = nullptr;
                for (UndoGroup& g : engine.undo_groups)
                    if (g.document == doc->id && g.id >= start.next_group_id &&
                        (!first || g.id < first->id))
                        first = &g;
                if (first) {
                    first->undo_length = start.undo_length;
                    first->workbook = start.workbook;
                    first->selection = start.selection;
                }
            }
            doc->edit_count = saturating_inc(doc->edit_count);
        }
    }
    trim_after_command(engine, start);
}

void trim_after_command(Engine& engine, const CommandStart& start) {
    if (engine.depth == 0) {
        trim_undo_history(engine);
        engine.group_exit_mark.reset();
        return;
    }
    if (!start.document) return;
    Document* doc = engine.document_by_id(*start.document);
    if (!doc) return;
    const std::size_t p = protected_length(engine, *doc);
    std::size_t len = doc->undo.size();
    std::uint64_t cost = doc->undo.cost_from(p);
    std::size_t drop = 0;
    while ((len - p > kMaxUndoEntries || cost > kMaxUndoBytes) && p + 1 < len) {
        const std::uint64_t c = doc->undo[p + drop].cost;
        cost = cost > c ? cost - c : 0;
        ++drop;
        --len;
    }
    for (; drop > 0; --drop) doc->undo.erase(p);
}

}  // namespace calvix::engine
