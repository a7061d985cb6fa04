// engine/command_kit/enabled_checks.cpp — the shared enabled checks.
#include "engine/command_kit/enabled_checks.h"

#include <algorithm>

#include "engine/command_families/review/comment_navigation.h"
#include "engine/engine.h"
#include "model/objects/comment.h"

namespace calvix::engine {

namespace {

// Undo and redo share this body, so their refusals come in one order: no workbook, then a running
// group, then an empty stack. The first that applies is the reason given.
std::optional<std::string> history_check(const Engine& engine, bool undo) {
    if (!engine.has_active_document()) return "no workbook open";
    // active_doc picks the element directly, so this line has to stay below the
    // has_active_document test.
    const Document& doc = engine.documents[engine.active_doc];
    // Groups are matched by document id, so a group running on another document does not block
    // this one.
    if (std::any_of(engine.undo_groups.begin(), engine.undo_groups.end(),
                    [&](const UndoGroup& g) { return g.document == doc.id; }))
        return "finish or stop the running action first (automate.stopAction)";
    if ((undo ? doc.undo : doc.redo).empty()) return undo ? "nothing to undo" : "nothing to redo";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> needs_workbook(const Engine& engine) {
    if (!engine.has_active_document()) return "no workbook open";
    return std::nullopt;
}

// The workbook is tested first: with no workbook and an empty clipboard, the reason given is the
// missing workbook.
std::optional<std::string> needs_clipboard(const Engine& engine) {
    if (!engine.has_active_document()) return "no workbook open";
    if (!engine.clipboard) return "the clipboard is empty";
    return std::nullopt;
}

std::optional<std::string> can_undo(const Engine& engine) {
    return history_check(engine, true);
}
std::optional<std::string> can_redo(const Engine& engine) {
    return history_check(engine, false);
}

std::optional<std::string> always_enabled(const Engine&) {
    return std::nullopt;
}

// The workbook test also guards the indexing of engine.documents further down.
std::optional<std::string> needs_comments(const Engine& engine) {
    if (!engine.has_active_document()) return "no workbook open";
    // Only threaded comments on visible sheets are stepped to; notes and
    // hidden sheets do not count.
    if (has_comment_positions(engine.documents[engine.active_doc].workbook())) return std::nullopt;
    return "there are no comments in this workbook";
}

}  // namespace calvix::engine
