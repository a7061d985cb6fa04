// engine/command_families/review/comment_navigation.cpp — stepping through the threaded
// comments, the Comments pane and Show All Notes switches, and turning every
// note of the workbook into a threaded comment.
#include "engine/command_families/review/comment_navigation.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/command_families/review/review_handlers.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/helpers/sheet_regions.h"
#include "model/objects/comment.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
using Position = std::pair<std::size_t, CellRef>;

// The one test for which sheets take part in stepping. Any state other than Visible keeps a
// sheet's comments out.
bool on_visible_sheet(const model::Sheet& sheet) {
    return sheet.visibility == model::SheetVisibility::Visible;
}

// Moves the active sheet and selection directly on the document, without a commit, since no cell
// or comment changes. The active cell need not hold a comment: the search starts from its place in
// the sorted list.
CommandResult step_comment(Engine& engine, bool forwards) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    Document& d = **doc;
    const std::vector<Position> positions = comment_positions(d.workbook());
    if (positions.empty())
        return std::unexpected(CommandError::message("There are no comments in this workbook."));
    // The pair compares by sheet first, then by cell, which is the order of the list. The two
    // binary searches below depend on that match.
    const Position here{d.active_sheet(), d.selection.active};
    // upper_bound passes over a comment in the active cell itself, and lower_bound stops at it, so
    // neither direction gets stuck there. With comments at A1 and C3 of one sheet and C3 active,
    // `after` is the end and going forwards wraps to A1; `before` is C3 and going backwards takes
    // the entry in front of it, A1. A lone comment in the active cell leads back to itself.
    const auto after = std::ranges::upper_bound(positions, here);
    const auto before = std::ranges::lower_bound(positions, here);
    const Position to = forwards ? (after == positions.end() ? positions.front() : *after)
                                 : (before == positions.begin() ? positions.back() : *(before - 1));
    // The sheet is switched before the selection is set, so the selection assigned below is the
    // one that remains.
    d.set_active_sheet(to.first);
    const model::Sheet& sheet = d.workbook().sheet(to.first);
    Selection selection = Selection::at(to.second);
    // Uses the merges of the sheet stepped to, not of the one just left.
    expand_ranges_to_merges(selection.ranges, sheet);
    d.selection = std::move(selection);
    return Json{{"sheet", sheet.name}, {"cell", to.second.to_a1()}};
}

// Without `on` the default is the opposite of the current value, so the command toggles. The flag
// belongs to the engine rather than to a document, so there is no commit and no undo step.
CommandResult switch_flag(bool& flag, const Json& params) {
    flag = *param_bool(params, "on", !flag);
    return Json{{"on", flag}};
}

}  // namespace

std::vector<Position> comment_positions(const model::Workbook& workbook) {
    std::vector<Position> out;
    // Walking the sheets by rising index, and each map in its own order, yields a list that is
    // already sorted. step_comment searches it without sorting, so another order here would break
    // the stepping.
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
        const model::Sheet& sheet = workbook.sheet(s);
        if (!on_visible_sheet(sheet)) continue;
        for (const auto& [cell, comment] : *sheet.comments)
            if (comment.threaded) out.emplace_back(s, cell);
    }
    return out;
}

// Must keep the same two tests as comment_positions, visible sheet and threaded comment. Otherwise
// this could answer yes while next_comment reports that there is nothing to step to. It stops at
// the first hit.
bool has_comment_positions(const model::Workbook& workbook) {
    return std::ranges::any_of(workbook.sheets, [](const model::SheetPtr& sheet) {
        return on_visible_sheet(*sheet) && std::ranges::any_of(*sheet->comments, [](const auto& e) {
                   return e.second.threaded;
               });
    });
}

CommandResult previous_comment(Engine& engine, const Json&) {
    return step_comment(engine, false);
}

CommandResult next_comment(Engine& engine, const Json&) {
    return step_comment(engine, true);
}

CommandResult show_comments(Engine& engine, const Json& params) {
    return switch_flag(engine.comments_pane_shown, params);
}

CommandResult show_all_notes(Engine& engine, const Json& params) {
    return switch_flag(engine.all_notes_shown, params);
}

// First collects the sheets that hold at least one note, then opens the commit for those alone.
// Unlike the stepping, it includes hidden sheets.
CommandResult convert_to_comments(Engine& engine, const Json&) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    std::vector<std::size_t> sheets;
    const model::Workbook& wb = (*doc)->workbook();
    for (std::size_t s = 0; s < wb.sheets.size(); ++s)
        if (std::ranges::any_of(*wb.sheet(s).comments,
                                [](const auto& e) { return !e.second.threaded; }))
            sheets.push_back(s);
    // Returns before any commit, so a workbook without notes gets no undo step.
    if (sheets.empty()) return Json{{"converted", 0}};
    std::uint64_t converted = 0;
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        for (const std::size_t s : sheets) {
            auto sheet = tx.sheet_mut(s);
            if (!sheet) return std::unexpected(sheet.error());
            // Sheets listed here may mix both kinds, so threaded comments are skipped and keep
            // their state. A sheet with two notes and one threaded comment adds 2 to the count.
            for (auto& [cell, comment] : (*sheet)->comments.write()) {
                if (comment.threaded) continue;
                comment.threaded = true;
                // Clears the state that show_note toggles, so a note that was shown all the time
                // does not carry it into its new kind.
                comment.visible = false;
                ++converted;
            }
        }
        return Json{{"converted", converted}};
    });
}

}  // namespace calvix::engine
