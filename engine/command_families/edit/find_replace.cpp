// engine/command_families/edit/find_replace.cpp — "edit.find" (find next, find all) and
// "edit.replace" (one cell or all, in one commit). Find searches what the
// grid shows, or the formula text; replace always works on the input text
// and enters the result as typed input.
#include "engine/command_families/edit/find_replace.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/edit/cell_entry.h"
#include "engine/command_families/edit/text_match.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/display/cell_text.h"
#include "engine/engine.h"
#include "model/workbook.h"

namespace calvix::engine::edit {

namespace {

// Finds or replaces text across the stored cells of the active sheet or the whole workbook. Both
// handlers parse their parameters into FindOptions and walk the sheets from find_scope, testing
// each text with match_find_text. Find collects all matches first, then either lists them or moves
// the selection to the next one after the active cell. Replace gathers the matching cells of a
// sheet, then rewrites them inside a single commit.
struct FindOptions {
    std::string what;
    std::string with;
    bool match_case = false;
    bool whole_cell = false;
    bool values = false;
    bool by_columns = false;
    bool all = false;
    bool workbook = false;
};

// One hit, with zero-based coordinates. `text` is the string that was searched, and find returns
// it as the value, so it may be formula text instead of the displayed result.
struct FindMatch {
    std::size_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    std::string text;
};

// `all_default` is what separates the two commands here: find passes false and steps to one match,
// replace passes true and changes every match unless `all` says otherwise.
[[nodiscard]] calvix::Expected<FindOptions, CommandError> read_options(const Json& params,
                                                                       std::string_view id,
                                                                       bool all_default) {
    // An empty `what` is refused like a missing one, so the matching and replacing code does not
    // get an empty pattern.
    const std::optional<std::string_view> what = param_str(params, "what", TextForm::NonEmpty);
    if (!what) return std::unexpected(CommandError::invalid(id, "missing `what`"));
    FindOptions o;
    o.what = std::string(*what);
    // A missing `with` leaves the string empty, which makes replace delete the matched text.
    if (const auto it = param_str(params, "with")) o.with = std::string(*it);
    o.match_case = param_bool(params, "matchCase").value_or(false);
    o.whole_cell = param_bool(params, "wholeCell").value_or(false);
    o.values = (param_str(params, "lookIn") == "values");
    o.by_columns = param_bool(params, "byColumns").value_or(false);
    o.all = param_bool(params, "all").value_or(all_default);
    o.workbook = (param_str(params, "within") == "workbook");
    return o;
}

// Sheet indexes come out in ascending order. Find relies on this when it looks for the first match
// after the active cell.
std::vector<std::size_t> find_scope(const model::Workbook& wb, const FindOptions& o) {
    std::vector<std::size_t> sheets;
    if (o.workbook) {
        for (std::size_t i = 0; i < wb.sheets.size(); ++i) sheets.push_back(i);
    } else {
        sheets.push_back(static_cast<std::size_t>(wb.active_sheet.get()));
    }
    return sheets;
}

// The text find searches in a stored cell.
std::string searched_text(const model::Workbook& wb, const model::Sheet& sheet, std::uint32_t row,
                          std::uint32_t col, model::CellView cell, bool values) {
    // A formula hidden by protection counts as not shown, so both search modes fall through to the
    // displayed text and a search cannot reveal it. Constants also use the displayed text, even
    // when looking in formulas.
    const bool shows_formula = cell.has_formula() && !formula_hidden(wb, sheet, row, col);
    if (!values && shows_formula) return cell.input_text();
    if (sheet.show_formulas && shows_formula) return "=" + std::string(cell.formula->text());
    return cell_display_text(wb, sheet, row, col);
}

std::vector<FindMatch> find_matches(const model::Workbook& wb, const FindOptions& o) {
    std::vector<FindMatch> matches;
    for (const std::size_t s : find_scope(wb, o)) {
        const model::Sheet* sheet = wb.find_sheet(s);
        if (!sheet) continue;
        // Marks where this sheet's matches begin, so that the column sort below reorders this
        // sheet's part alone and leaves earlier sheets in place.
        const std::size_t first = matches.size();
        const std::optional<RangeRef> extent = sheet->cells().extent();
        if (!extent) continue;
        for (const model::StoredCell sc : sheet->cells().range_iter(*extent)) {
            std::string text = searched_text(wb, *sheet, sc.row, sc.col, sc.cell, o.values);
            if (match_find_text(text, o.what, o.match_case, o.whole_cell))
                matches.push_back(FindMatch{s, sc.row, sc.col, std::move(text)});
        }
        if (o.by_columns)
            std::stable_sort(matches.begin() + static_cast<std::ptrdiff_t>(first), matches.end(),
                             [](const FindMatch& a, const FindMatch& b) {
                                 return a.col != b.col ? a.col < b.col : a.row < b.row;
                             });
    }
    return matches;
}

}  // namespace

CommandResult find(Engine& engine, const Json& params) {
    auto options = read_options(params, command_ids::kEditFind, false);
    if (!options) return std::unexpected(options.error());
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    Document& doc = **active;
    const model::Workbook& wb = doc.workbook();
    const std::vector<FindMatch> matches = find_matches(wb, *options);
    // Beyond this check the list has at least one match, which the wrap-around below needs before
    // it dereferences begin().
    if (matches.empty())
        return std::unexpected(
            CommandError::message("We couldn't find what you were looking for: " + options->what));
    // Listing returns before the selection code, so find all leaves the active sheet and cell
    // where they were.
    if (options->all) {
        Json results = Json::array();
        for (const FindMatch& m : matches)
            results.push_back(Json{{"sheet", wb.sheet(m.sheet).name},
                                   {"cell", CellRef{m.row, m.col}.to_a1()},
                                   {"value", m.text}});
        return Json{{"count", matches.size()}, {"results", std::move(results)}};
    }
    const std::size_t f = doc.active_sheet();
    const CellRef a = doc.selection.active;
    // Tests whether a match lies strictly after the active cell in search order: sheet first, then
    // row and column, or column and row when searching by columns. The active cell itself does not
    // qualify, so repeated calls move on.
    const auto after = [&](const FindMatch& m) {
        if (m.sheet != f) return m.sheet > f;
        if (options->by_columns) return m.col > a.col || (m.col == a.col && m.row > a.row);
        return m.row > a.row || (m.row == a.row && m.col > a.col);
    };
    // With matches in A1, B2 and C2 and B2 active, a search by rows picks C2. The next call finds
    // nothing later and wraps to A1. A sole match on the active cell wraps to itself.
    auto chosen = std::find_if(matches.begin(), matches.end(), after);
    if (chosen == matches.end()) chosen = matches.begin();
    doc.set_active_sheet(chosen->sheet);
    doc.selection = Selection::at(CellRef{chosen->row, chosen->col});
    return Json{{"cell", CellRef{chosen->row, chosen->col}.to_a1()},
                {"sheet", chosen->sheet},
                {"value", chosen->text},
                {"count", matches.size()}};
}

CommandResult replace(Engine& engine, const Json& params) {
    auto options = read_options(params, command_ids::kEditReplace, true);
    if (!options) return std::unexpected(options.error());
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    // Taken before the commit, this is the one position that is tested when `all` is false.
    const CellRef at = (*active)->selection.active;
    const FindOptions& o = *options;
    std::uint64_t count = 0;
    auto done = commit(engine, [&](Transaction& tx) -> CommandResult {
        for (const std::size_t s : find_scope(tx.workbook, o)) {
            const model::Sheet* sheet = tx.workbook.find_sheet(s);
            if (!sheet) continue;
            // The texts as they were before this replace changed any cell.
            std::vector<std::pair<CellRef, std::string>> entries;
            // Matches are copied out before any write, so the loop over the cell store has ended
            // by the time set_cell or remove_cell changes that store.
            if (const std::optional<RangeRef> extent = sheet->cells().extent()) {
                for (const model::StoredCell sc : sheet->cells().range_iter(*extent)) {
                    if (!o.all && (sc.row != at.row || sc.col != at.col)) continue;
                    // A cell holding a picture is tested as empty text, so its input text takes no
                    // part in the match.
                    std::string text = sheet->cell_pictures->contains(CellRef{sc.row, sc.col})
                                           ? std::string()
                                           : sc.cell.input_text();
                    if (match_find_text(text, o.what, o.match_case, o.whole_cell))
                        entries.emplace_back(CellRef{sc.row, sc.col}, std::move(text));
                }
            }
            for (auto& [cell, text] : entries) {
                // A whole-cell match swaps the complete text for `with`; otherwise the parts equal
                // to `what` are replaced inside the text.
                const std::string next = o.whole_cell   ? o.with
                                         : o.match_case ? replace_all(text, o.what, o.with)
                                                        : replace_ignore_case(text, o.what, o.with);
                // The outcome has three cases: an error keeps the new text as a text value, an
                // empty optional removes the cell, and a cell is stored as interpreted.
                auto content = interpret_cell_entry(next, s, cell.row, cell.col, tx.workbook);
                // Text the cell entry refuses (a formula that does not parse)
                // stays as plain text.
                auto w = !content    ? tx.set_cell(s, cell.row, cell.col,
                                                   model::Cell{Value::text_from_str(next), {}, 0})
                         : !*content ? tx.remove_cell(s, cell.row, cell.col)
                                     : tx.set_cell(s, cell.row, cell.col, std::move(**content));
                if (!w) return std::unexpected(w.error());
                // Counts cells, not occurrences: a cell where the text occurs twice adds 1.
                ++count;
            }
        }
        // Nothing matched: no new version, so no undo step.
        if (count == 0) tx.nothing_changed = true;
        return Json();
    });
    if (!done) return done;
    return Json{{"replaced", count}};
}

}  // namespace calvix::engine::edit
