// engine/cmd/sheet/tabs/tab_rules.cpp — the sheet tab commands' checks and
// the workbook passes of a sheet's deletion and renaming.
#include "engine/cmd/sheet/tabs/tab_rules.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "core/function_ref.h"
#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "engine/commands/param_readers.h"
#include "engine/engine.h"
#include "engine/helpers/object_sources.h"
#include "engine/helpers/sheet_walks.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/rewrite.h"
#include "model/defined_name.h"
#include "model/objects/chart.h"
#include "model/objects/pivot_table.h"
#include "model/objects/sparkline.h"

namespace calvix::engine {

namespace {

using Rule = FunctionRef<formula::Expr(formula::Expr)>;

// Folds ASCII letters only, whatever the locale: 'Q' becomes 'q', while digits, punctuation and
// the bytes of multi-byte UTF-8 characters pass through unchanged.
char fold(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A cheap test that `text` cannot name the sheet `name`: a reference to a
// sheet carries "!" and the sheet's name, quoted or not (a quoted name
// doubles its apostrophes), in some ASCII letter case.
class SheetMention {
  public:
    // Builds the needle in the form a quoted reference has: Bob's is stored as bob''s, which is
    // found in 'Bob''s'!A1.
    explicit SheetMention(std::string_view name) {
        for (char c : name) {
            needle_.push_back(fold(c));
            if (c == '\'') needle_.push_back('\'');
        }
    }
    // True means only that the text is worth parsing. For the sheet Data, "SUM(data!A1)" passes,
    // and so does "MyData!A1", which the rule must then leave alone; "Data+1" fails because it has
    // no "!".
    bool maybe_in(std::string_view text) const noexcept {
        if (text.find('!') == std::string_view::npos || text.size() < needle_.size()) return false;
        // The bound keeps text[i + k] inside the text for every k below the needle's size.
        for (std::size_t i = 0; i + needle_.size() <= text.size(); ++i) {
            std::size_t k = 0;
            while (k < needle_.size() && fold(text[i + k]) == needle_[k]) ++k;
            if (k == needle_.size()) return true;
        }
        return false;
    }

  private:
    std::string needle_;
};

// `text` through `rule`, or none when it does not parse or nothing changed.
// `union_at_top` for texts that may be unions (names, chart ranges).
std::optional<std::string> rewritten_text(std::string_view text, const SheetMention& mention,
                                          Rule rule, bool union_at_top) {
    // Runs before the parser because most of the cost lies in parsing, and a text that cannot name
    // the sheet needs none.
    if (!mention.maybe_in(text)) return std::nullopt;
    auto tree = formula::parse_formula(text, false, union_at_top);
    if (!tree) return std::nullopt;
    formula::Expr out = rule(*tree);
    // Trees are compared before anything is printed, so a text whose references stay the same
    // keeps its own spacing and spelling instead of taking the printer's.
    if (out.same_tree(*tree)) return std::nullopt;
    std::string printed = formula::formula_text(out);
    if (printed == text) return std::nullopt;
    return printed;
}

// Rewrites `text` in place; true when it changed.
bool rewrite_in_place(std::string& text, const SheetMention& mention, Rule rule) {
    // Passes union_at_top as true, since the fields rewritten this way may hold several areas.
    auto next = rewritten_text(text, mention, rule, true);
    if (!next) return false;
    text = std::move(*next);
    return true;
}
// An absent text stays absent and counts as unchanged.
bool rewrite_in_place(std::optional<std::string>& text, const SheetMention& mention, Rule rule) {
    return text && rewrite_in_place(*text, mention, rule);
}

// Works in two passes per sheet: new formulas are collected while the cells are read, then written
// once the walk is over, so the sheet is not modified while it is being iterated.
void rewrite_cells(model::Workbook& book, const SheetMention& mention, Rule rule) {
    for (std::size_t s = 0; s < book.sheets.size(); ++s) {
        std::vector<std::pair<CellRef, model::FormulaPtr>> changed;
        for (auto& [at, formula] : formula_cells(book.sheet(s))) {
            if (!mention.maybe_in(formula->text.view())) continue;
            // A formula that yields no tree keeps its text as it is.
            std::optional<formula::Expr> tree = formula->tree();
            if (!tree) continue;
            formula::Expr out = rule(*tree);
            if (out.same_tree(*tree)) continue;
            model::Formula next = model::Formula::from_tree(std::move(out));
            if (next.text.view() == formula->text.view()) continue;
            // The new formula is built from the tree alone, so its array and dynamic settings must
            // be carried over by hand; without this an array formula would lose them in a rename.
            next.array = formula->array;
            next.dynamic = formula->dynamic;
            changed.emplace_back(at, model::FormulaPtr::make(std::move(next)));
        }
        // Leaves before sheet_mut(), so write access is requested only for sheets that have
        // something to write.
        if (changed.empty()) continue;
        model::Sheet& sheet = book.sheet_mut(s);
        for (auto& [at, formula] : changed) sheet.set_formula(at.row, at.col, std::move(formula));
    }
}

// Collects index and text pairs first and calls write() only when there is at least one. The
// indices stay right because names are neither added nor removed in between.
void rewrite_names(model::Workbook& book, const SheetMention& mention, Rule rule) {
    std::vector<std::pair<std::size_t, std::string>> renamed;
    for (std::size_t i = 0; i < book.names->size(); ++i) {
        if (auto text = rewritten_text((*book.names)[i].formula, mention, rule, true))
            renamed.emplace_back(i, std::move(*text));
    }
    if (renamed.empty()) return;
    auto& names = book.names.write();
    for (auto& [i, text] : renamed) names[i].set_formula(std::move(text));
}

// Chart series and sources, sparkline and pivot sources; `pivot_text` also
// rewrites a chart's pivot text (a rename).
void rewrite_objects(model::Workbook& book, const SheetMention& mention, Rule rule,
                     FunctionRef<bool(std::optional<std::string>&)> pivot_text) {
    for (std::size_t s = 0; s < book.sheets.size(); ++s) {
        const model::Sheet& read = book.sheet(s);
        // Dry runs on copies tell whether the sheet must be written at all.
        const auto chart_changes = [&](model::Chart chart) {
            // The chart arrives by value, so these edits touch a copy and the workbook's own chart
            // stays as it was.
            bool changed = rewrite_in_place(chart.source, mention, rule);
            for (model::Series& series : chart.series) {
                // The |= matters: it runs each rewrite even when an earlier one has changed
                // something. With || the first change would leave the remaining fields on the old
                // sheet name.
                changed |= rewrite_in_place(series.values, mention, rule);
                changed |= rewrite_in_place(series.name, mention, rule);
                changed |= rewrite_in_place(series.categories, mention, rule);
            }
            changed |= pivot_text(chart.pivot);
            return std::make_pair(changed, std::move(chart));
        };
        std::vector<std::pair<std::size_t, model::Chart>> charts;
        for (std::size_t i = 0; i < read.charts->size(); ++i) {
            // Pairs the chart's index with its edited copy, and unchanged charts are dropped from
            // the list.
            auto [changed, chart] = chart_changes((*read.charts)[i]);
            if (changed) charts.emplace_back(i, std::move(chart));
        }
        std::vector<std::pair<std::size_t, std::string>> sparks;
        for (std::size_t i = 0; i < read.sparklines->size(); ++i) {
            if (auto t = rewritten_text((*read.sparklines)[i].source, mention, rule, true))
                sparks.emplace_back(i, std::move(*t));
        }
        std::vector<std::pair<std::size_t, std::string>> pivots;
        for (std::size_t i = 0; i < read.pivots->size(); ++i) {
            if (auto t = rewritten_text((*read.pivots)[i].source, mention, rule, true))
                pivots.emplace_back(i, std::move(*t));
        }
        write_object_sources(book, s, {std::move(charts), std::move(sparks), std::move(pivots)});
    }
}

}  // namespace

// Success is an empty expected; a protected structure gives the kStructureProtected message.
std::expected<void, CommandError> structure_unprotected(const model::Workbook& book) {
    if (book.protected_structure)
        return std::unexpected(CommandError::message(kStructureProtected));
    return {};
}

// Checks in a fixed order: an open document, then structure protection, then the sheet argument.
// In a protected workbook the caller therefore gets the protection error even when the sheet
// argument is bad as well.
std::expected<TabTarget, CommandError> unprotected_sheet_arg(Engine& engine,
                                                             const nlohmann::json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    if (auto open = structure_unprotected((*doc)->workbook()); !open)
        return std::unexpected(open.error());
    auto index = sheet_arg(engine, params);
    if (!index) return std::unexpected(index.error());
    return TabTarget{*doc, *index};
}

// Accepts JSON integers from 0 up, whether stored signed or unsigned. The unsigned case comes
// first so that values above the int64 range are not read through a signed type. 3 is accepted;
// -1, 3.0 and "3" give none.
std::optional<std::size_t> whole_number_param(const nlohmann::json& value) {
    if (value.is_number_unsigned()) return value.get<std::size_t>();
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
        return static_cast<std::size_t>(value.get<std::int64_t>());
    return std::nullopt;
}

// Counts visible sheets other than the one at `except`. With three sheets, the second hidden, and
// `except` 0, the result is 1. An index past the end excludes nothing.
std::size_t visible_sheets(const model::Workbook& book, std::size_t except) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        if (i != except && book.sheets[i]->visibility == model::SheetVisibility::Visible) ++count;
    }
    return count;
}

// Rewrites cells, names and objects with one shared rule, so they all treat the deleted sheet
// alike.
void drop_sheet_from_workbook(model::Workbook& book, std::string_view gone,
                              std::span<const std::string> before) {
    const SheetMention mention(gone);
    const auto rule = [&](formula::Expr tree) {
        return formula::delete_sheet_refs(std::move(tree), gone, before);
    };
    rewrite_cells(book, mention, rule);
    rewrite_names(book, mention, rule);
    // The callback returns false without touching its argument, so a chart's pivot text stays as
    // it is and does not mark the chart as changed.
    rewrite_objects(book, mention, rule, [](std::optional<std::string>&) { return false; });
}

// Follows the same three passes as a deletion, but here the charts' pivot texts are rewritten too.
void rename_sheet_in_workbook(model::Workbook& book, std::string_view old_name,
                              std::string_view new_name) {
    const SheetMention mention(old_name);
    const auto rule = [&](formula::Expr tree) {
        return formula::rename_sheet_refs(std::move(tree), old_name, new_name);
    };
    rewrite_cells(book, mention, rule);
    rewrite_names(book, mention, rule);
    rewrite_objects(book, mention, rule, [&](std::optional<std::string>& pivot) {
        if (!pivot) return false;
        // Pivot text is not run through the formula parser; only its sheet prefix is split off.
        // When that prefix equals the old name in any ASCII case, the new quoted name, "!" and the
        // untouched rest are joined. Text without a prefix, or with another sheet's, is left
        // alone.
        const SheetPrefix split = split_sheet_prefix(*pivot);
        if (!split.sheet || !eq_ignore_ascii_case(*split.sheet, old_name)) return false;
        *pivot = quote_sheet_name(new_name) + "!" + std::string(split.rest);
        return true;
    });
}

}  // namespace calvix::engine
