// engine/command_families/review/comment_commands.cpp — notes and threaded comments: new,
// reply, resolve, show or hide, delete. None changes a cell; an edit that
// finds nothing to change publishes nothing and adds no undo step.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/command_families/review/review_handlers.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "model/objects/comment.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

struct CommentTarget {
    std::size_t sheet = 0;
    CellRef cell;
};

// Resolves `sheet` first, because the `cell` text is read relative to that sheet. An absent cell
// falls back to the active cell of the active document, even when `sheet` names another sheet: the
// address is then the active one, applied to the named sheet. Without an active document this
// fails even if a cell was given.
[[nodiscard]] calvix::Expected<CommentTarget, CommandError> comment_target(Engine& engine,
                                                                           const Json& params) {
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    auto cell = cell_arg(engine, params, "cell", *sheet);
    if (!cell) return std::unexpected(cell.error());
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    return CommentTarget{*sheet, cell->value_or((*active)->selection.active)};
}

// An `author` parameter wins over the user name in the preferences. The text is copied, so the
// result does not depend on the lifetime of `params`.
std::string author_of(const Engine& engine, const Json& params) {
    const auto given = param_str(params, "author");
    return given ? std::string(*given) : engine.prefs.user_name;
}

using Outcome = calvix::Expected<std::pair<bool, Json>, CommandError>;

// Runs `change` on the target cell's comment (empty when the cell has none)
// inside a commit; `change` answers whether it changed anything, and the
// result. The comment left in the slot is stored, an emptied slot removed.
template <class Change>
CommandResult edit_comment(Engine& engine, const CommentTarget& at, Change change) {
    // All of the work happens inside the commit, so the comment that `change` sees is the one in
    // the transaction's workbook, not one read earlier.
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        const model::Sheet* sheet = tx.workbook.find_sheet(at.sheet);
        if (!sheet) return std::unexpected(CommandError::message("no such sheet"));
        const model::CommentMap& comments = *sheet->comments;
        std::optional<model::Comment> slot;
        // The slot holds a copy. Whatever `change` does to it reaches the sheet only through the
        // store below, so an error or a "nothing changed" answer leaves the map as it was, even if
        // the copy was already altered.
        if (const auto it = comments.find(at.cell); it != comments.end()) slot = it->second;
        Outcome outcome = change(slot);
        if (!outcome) return std::unexpected(outcome.error());
        // Leaves before sheet_mut is called: a run without effect asks for no writable sheet. The
        // result is still handed to the caller.
        if (!outcome->first) {
            tx.nothing_changed = true;
            return std::move(outcome->second);
        }
        // From here on the write goes through the sheet that sheet_mut hands out; `sheet` and
        // `comments` above were for reading only and are not used again.
        auto writable = tx.sheet_mut(at.sheet);
        if (!writable) return std::unexpected(writable.error());
        model::CommentMap& map = (*writable)->comments.write();
        // A filled slot overwrites or inserts the entry under the cell. An empty slot erases it,
        // which does nothing when there was no entry.
        if (slot)
            map[at.cell] = std::move(*slot);
        else
            map.erase(at.cell);
        return std::move(outcome->second);
    });
}

// Shared by notes and threaded comments, which differ here only in `threaded`. A cell holds at
// most one of the two, since both live under the same key of one map. An absent `text` is stored
// as an empty text rather than refused.
CommandResult new_comment_or_note(Engine& engine, const Json& params, bool threaded) {
    auto at = comment_target(engine, params);
    if (!at) return std::unexpected(at.error());
    const auto text = param_str(params, "text");
    // Kept apart from the resolved author: the branch that keeps an existing comment must know
    // whether a name was actually passed.
    const auto author = param_str(params, "author");
    const std::string resolved_author = author_of(engine, params);
    // Rows count from zero inside the engine and from one in the answer, so row 4 is written as 5.
    const Json result{{"cell", column_letters(at->cell.col) + std::to_string(at->cell.row + 1)}};
    return edit_comment(engine, *at, [&](std::optional<model::Comment>& slot) -> Outcome {
        const model::SharedText new_text(text ? std::string_view(*text) : std::string_view());
        if (slot && slot->threaded == threaded) {
            // The same kind: a new text, the rest of the thread kept.
            slot->text = new_text;
            // Without an `author` parameter the existing author stays, so changing the text of
            // someone else's comment does not put the current user's name on it.
            if (author) slot->author = *author;
        } else {
            // None, or the other kind, which goes as a whole.
            model::Comment fresh;
            // A new comment always needs an author, hence the resolved name with its fallback to
            // the preferences.
            fresh.author = resolved_author;
            fresh.text = new_text;
            fresh.threaded = threaded;
            slot = std::move(fresh);
        }
        return std::pair{true, result};
    });
}

}  // namespace

CommandResult new_note(Engine& engine, const Json& params) {
    return new_comment_or_note(engine, params, false);
}

CommandResult new_comment(Engine& engine, const Json& params) {
    return new_comment_or_note(engine, params, true);
}

// Needs a comment in the cell: an empty slot is an error here, whereas resolving or showing treats
// it as nothing to do.
CommandResult reply_comment(Engine& engine, const Json& params) {
    auto at = comment_target(engine, params);
    if (!at) return std::unexpected(at.error());
    const auto text = param_str(params, "text");
    const std::string author = author_of(engine, params);
    return edit_comment(engine, *at, [&](std::optional<model::Comment>& slot) -> Outcome {
        if (!slot)
            return std::unexpected(CommandError::message("There's no comment in this cell."));
        // Replies are kept in the order they were added. The new one goes onto the copy in the
        // slot, and edit_comment then stores the whole comment back under the cell.
        slot->replies.emplace_back(
            author, model::SharedText(text ? std::string_view(*text) : std::string_view()));
        return std::pair{true, Json()};
    });
}

// Sets a state rather than toggling it. `resolved` defaults to true, so reopening a comment takes
// an explicit false.
CommandResult resolve_comment(Engine& engine, const Json& params) {
    auto at = comment_target(engine, params);
    if (!at) return std::unexpected(at.error());
    const bool resolved = *param_bool(params, "resolved", true);
    return edit_comment(engine, *at, [&](std::optional<model::Comment>& slot) -> Outcome {
        // An empty cell and a comment already in the wanted state both count as no change, so
        // repeating the command adds no second undo step.
        if (!slot || slot->resolved == resolved) return std::pair{false, Json()};
        slot->resolved = resolved;
        return std::pair{true, Json()};
    });
}

// Flips the stored state and takes no target value, so two calls in a row bring back the first
// state. An empty cell is no error, just no change.
CommandResult show_note(Engine& engine, const Json& params) {
    auto at = comment_target(engine, params);
    if (!at) return std::unexpected(at.error());
    return edit_comment(engine, *at, [&](std::optional<model::Comment>& slot) -> Outcome {
        if (!slot) return std::pair{false, Json()};
        slot->visible = !slot->visible;
        return std::pair{true, Json()};
    });
}

// Works on ranges, so it goes through the comment map itself instead of edit_comment, which
// handles a single cell. The sheet index and the ranges are resolved before the commit starts, so
// bad parameters fail without opening a transaction.
CommandResult delete_comment(Engine& engine, const Json& params) {
    auto sheet_index = sheet_arg(engine, params);
    if (!sheet_index) return std::unexpected(sheet_index.error());
    auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        const model::Sheet* sheet = tx.workbook.find_sheet(*sheet_index);
        if (!sheet) return std::unexpected(CommandError::message("no such sheet"));
        // The corners of a range may come in either order, so the smaller and larger row and
        // column are taken first. A range from row 5 to row 2 covers rows 2 to 5, both ends
        // included. Overlapping ranges do no harm, as one hit is enough.
        const auto inside = [&](const CellRef& at) {
            return std::ranges::any_of(*ranges, [&](const RangeRef& r) {
                return std::min(r.start.row, r.end.row) <= at.row &&
                       at.row <= std::max(r.start.row, r.end.row) &&
                       std::min(r.start.col, r.end.col) <= at.col &&
                       at.col <= std::max(r.start.col, r.end.col);
            });
        };
        // Looks before asking for a writable sheet: if no comment lies inside, the sheet is left
        // alone and the transaction is marked as unchanged.
        if (std::ranges::none_of(*sheet->comments,
                                 [&](const auto& e) { return inside(e.first); })) {
            tx.nothing_changed = true;
            return Json();
        }
        auto writable = tx.sheet_mut(*sheet_index);
        if (!writable) return std::unexpected(writable.error());
        // erase_if takes care of the iterators while entries are removed; a hand-written loop
        // would have to step past each erased entry itself.
        std::erase_if((*writable)->comments.write(),
                      [&](const auto& e) { return inside(e.first); });
        return Json();
    });
}

}  // namespace calvix::engine
