// engine/command_families/insert/table_mentions.cpp — rewriting every formula text that
// names a table.
#include "engine/command_families/insert/table_mentions.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/helpers/object_sources.h"
#include "engine/helpers/sheet_walks.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "model/cells/formula.h"
#include "model/defined_name.h"
#include "model/objects/chart.h"
#include "model/objects/pivot_table.h"
#include "model/objects/sparkline.h"
#include "model/rules/conditional_format.h"
#include "model/rules/data_validation.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Carries a change of a table into the formula texts of a workbook. Each text first meets a cheap
// mention test, and one that passes is parsed, given to the caller's rule as a tree and printed
// again; a text that does not parse or comes out the same is left alone. The public entry point
// takes the sheets one by one, cells first, then rules and validations, then objects, and ends
// with the defined names. Each pass reads through const access and collects its changes with their
// positions, and asks for a writable sheet or list only once it has something to store.
char fold(char c) noexcept {
    // Only A to Z move, so 'T' becomes 't', while digits, '_' and the bytes of multi-byte UTF-8
    // characters compare exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text through the rule, or none when it does not mention the table,
// does not parse or comes out the same. A leading "=" is kept.
std::optional<std::string> rewritten(std::string_view text, Mention table, HostRule rule,
                                     const FormulaHost& host, bool union_at_top) {
    // The test comes before the parse because parsing is the costly step; the test sees the text
    // with its "=" still on.
    if (!table(text, host)) return std::nullopt;
    const bool equals = text.starts_with('=');
    const std::string_view body = equals ? text.substr(1) : text;
    auto tree = formula::parse_formula(body, false, union_at_top);
    if (!tree) return std::nullopt;
    formula::Expr out = rule(*tree, host);
    // Compares trees before printing. Without this, a text the rule left alone could still be
    // stored in the printer's own spacing or letter case.
    if (out.same_tree(*tree)) return std::nullopt;
    std::string printed = formula::formula_text(out);
    // A changed tree can still print as the old text. The comparison is with `body`, since the
    // printed text has no leading "=".
    if (printed == body) return std::nullopt;
    return equals ? "=" + printed : printed;
}

// Returns whether `text` was replaced; on false it is untouched. Callers add these results up to
// decide whether the object that holds the text must be stored.
bool in_place(std::string& text, Mention table, HostRule rule, const FormulaHost& host,
              bool union_at_top = true) {
    auto next = rewritten(text, table, rule, host, union_at_top);
    if (!next) return false;
    text = std::move(*next);
    return true;
}

// An absent text counts as unchanged and stays absent.
bool in_place(std::optional<std::string>& text, Mention table, HostRule rule,
              const FormulaHost& host) {
    return text && in_place(*text, table, rule, host);
}

// Only the Formula alternative holds a text to rewrite; for the other kinds of value the result is
// false and nothing is touched.
bool in_place(model::CfValueKind& value, Mention table, HostRule rule, const FormulaHost& host) {
    auto* f = std::get_if<model::CfValueKind::Formula>(&value.data);
    return f && in_place(f->text, table, rule, host, false);
}

// Rewrites the formulas inside `rule` itself, so callers pass a copy. `|=` on bools evaluates its
// right side each time, so a second formula is still rewritten after the first has changed; `||`
// would skip it. Rule kinds outside these branches give false.
bool rule_formulas(model::CfRule& rule, Mention table, HostRule fn, const FormulaHost& host) {
    bool changed = false;
    if (auto* r = std::get_if<model::CfRule::CellIs>(&rule.data)) {
        changed |= in_place(r->a, table, fn, host, false);
        if (r->b) changed |= in_place(*r->b, table, fn, host, false);
    } else if (auto* e = std::get_if<model::CfRule::Expression>(&rule.data)) {
        changed |= in_place(e->formula, table, fn, host, false);
    } else if (auto* s = std::get_if<model::CfRule::ColorScale>(&rule.data)) {
        // `stop.first` is the value of the stop, the only part that can hold a formula here; the
        // rest of the stop is kept.
        for (auto& stop : s->stops) changed |= in_place(stop.first, table, fn, host);
    } else if (auto* d = std::get_if<model::CfRule::DataBar>(&rule.data)) {
        changed |= in_place(d->min, table, fn, host);
        changed |= in_place(d->max, table, fn, host);
    } else if (auto* i = std::get_if<model::CfRule::IconSet>(&rule.data)) {
        for (auto& t : i->thresholds) changed |= in_place(t, table, fn, host);
    }
    return changed;
}

// Takes the top left corner of the first range only. The minimum handles a range stored from its
// far corner: for D9:B2 the rows 8 and 1 give 1 and the columns 3 and 1 give 1, which is B2. With
// no ranges the host stays at A1.
FormulaHost first_cell_host(std::size_t sheet, const std::vector<RangeRef>& ranges) {
    FormulaHost host{sheet, 0, 0, false};
    if (!ranges.empty()) {
        host.row = std::min(ranges.front().start.row, ranges.front().end.row);
        host.col = std::min(ranges.front().start.col, ranges.front().end.col);
    }
    return host;
}

// Builds the new formulas aside and stores them after the walk, so a sheet where nothing changes
// is never asked for write access.
void rewrite_cells(model::Workbook& book, std::size_t s, Mention table, HostRule rule) {
    std::vector<std::pair<CellRef, model::FormulaPtr>> changed;
    for (auto& [at, formula] : formula_cells(book.sheet(s))) {
        const FormulaHost host{s, at.row, at.col, false};
        // One part that mentions the table is enough; a formula with none is skipped before its
        // tree is built.
        if (!formula->any_text_part([&](std::string_view part) { return table(part, host); }))
            continue;
        std::optional<formula::Expr> tree = formula->tree();
        if (!tree) continue;
        formula::Expr out = rule(*tree, host);
        if (out.same_tree(*tree)) continue;
        if (formula->prints_as(out)) continue;
        model::Formula next = model::Formula::from_tree(std::move(out));
        // The new formula is made from the tree alone, so the array block and the dynamic flag
        // have to be carried over by hand; otherwise a rewritten array formula would lose its
        // block.
        next.set_array(formula->array());
        next.set_dynamic(formula->dynamic());
        changed.emplace_back(at, model::FormulaPtr::make(std::move(next)));
    }
    if (changed.empty()) return;
    model::Sheet& sheet = book.sheet_mut(s);
    for (auto& [at, formula] : changed) sheet.set_formula(at.row, at.col, std::move(formula));
}

void rewrite_rules(model::Workbook& book, std::size_t s, Mention table, HostRule rule) {
    const model::Sheet& read = book.sheet(s);
    std::vector<std::pair<std::size_t, model::CfRule>> formats;
    // The position is kept beside each changed rule. It stays valid until the write below, because
    // nothing is added to or removed from the list in between.
    for (std::size_t i = 0; i < read.cond_formats->size(); ++i) {
        const model::CondFormat& cf = (*read.cond_formats)[i];
        // The rewriting edits in place, so it works on a copy and the list being read stays as it
        // was.
        model::CfRule copy = cf.rule;
        if (rule_formulas(copy, table, rule, first_cell_host(s, cf.ranges)))
            formats.emplace_back(i, std::move(copy));
    }
    std::vector<std::pair<std::size_t, model::Validation>> validations;
    for (std::size_t i = 0; i < read.validations->size(); ++i) {
        model::Validation v = (*read.validations)[i];
        const FormulaHost host = first_cell_host(s, v.ranges);
        bool changed = in_place(v.f1, table, rule, host, false);
        if (v.f2) changed |= in_place(*v.f2, table, rule, host, false);
        if (changed) validations.emplace_back(i, std::move(v));
    }
    // Must come before `sheet_mut`, which would otherwise be called for sheets with no change.
    if (formats.empty() && validations.empty()) return;
    model::Sheet& sheet = book.sheet_mut(s);
    if (!formats.empty()) {
        auto& list = sheet.cond_formats.write();
        // Only the rule is replaced; the ranges and other fields of the format stay. A changed
        // validation below is replaced whole, from a full copy.
        for (auto& [i, r] : formats) list[i].rule = std::move(r);
    }
    if (!validations.empty()) {
        auto& list = sheet.validations.write();
        for (auto& [i, v] : validations) list[i] = std::move(v);
    }
}

void rewrite_objects(model::Workbook& book, std::size_t s, Mention table, HostRule rule) {
    const model::Sheet& read = book.sheet(s);
    // Object sources are read as from A1 of their own sheet, and `qualified` tells the rule that a
    // reference it writes here must carry its sheet.
    const FormulaHost host{s, 0, 0, true};
    std::vector<std::pair<std::size_t, model::Chart>> charts;
    for (std::size_t i = 0; i < read.charts->size(); ++i) {
        // A chart has several texts that can change, so the whole chart is copied and edited.
        // Sparklines and pivots have one source each, so only their new text is kept.
        model::Chart chart = (*read.charts)[i];
        bool changed = in_place(chart.source, table, rule, host);
        for (model::Series& series : chart.series) {
            changed |= in_place(series.values, table, rule, host);
            changed |= in_place(series.name, table, rule, host);
            changed |= in_place(series.categories, table, rule, host);
        }
        if (changed) charts.emplace_back(i, std::move(chart));
    }
    std::vector<std::pair<std::size_t, std::string>> sparks;
    for (std::size_t i = 0; i < read.sparklines->size(); ++i) {
        if (auto t = rewritten((*read.sparklines)[i].source, table, rule, host, true))
            sparks.emplace_back(i, std::move(*t));
    }
    std::vector<std::pair<std::size_t, std::string>> pivots;
    for (std::size_t i = 0; i < read.pivots->size(); ++i) {
        if (auto t = rewritten((*read.pivots)[i].source, table, rule, host, true))
            pivots.emplace_back(i, std::move(*t));
    }
    write_object_sources(book, s, {std::move(charts), std::move(sparks), std::move(pivots)});
}

}  // namespace

// A plain substring test that may say yes too often but must not miss an ASCII spelling: "Sales"
// is also found in "Sales2024". A needless yes costs one parse, and the rule then leaves the tree
// alone; a wrong no would leave the old name in the formula. An empty table name matches nothing.
bool mentions(std::string_view text, std::string_view table) noexcept {
    if (table.empty() || text.size() < table.size()) return false;
    // Tries each start that leaves room for the whole name. In "SUM(SALES[q])" with "Sales", start
    // 0 matches only the S and fails at U; start 4 matches all five letters and returns true.
    for (std::size_t i = 0; i + table.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < table.size() && fold(text[i + k]) == fold(table[k])) ++k;
        if (k == table.size()) return true;
    }
    return false;
}

// Names belong to the workbook and not to a sheet, so they are handled once, after the loop over
// the sheets.
void rewrite_table_mentions(model::Workbook& book, Mention table, HostRule rule) {
    for (std::size_t s = 0; s < book.sheets.size(); ++s) {
        rewrite_cells(book, s, table, rule);
        rewrite_rules(book, s, table, rule);
        rewrite_objects(book, s, table, rule);
    }
    std::vector<std::pair<std::size_t, std::string>> names;
    for (std::size_t i = 0; i < book.names->size(); ++i) {
        const model::DefinedName& n = (*book.names)[i];
        const FormulaHost host{static_cast<std::size_t>(n.scope.value_or(0)), 0, 0, true};
        if (auto text = rewritten(n.formula, table, rule, host, true))
            names.emplace_back(i, std::move(*text));
    }
    // Without a changed name the shared list is not opened for writing.
    if (names.empty()) return;
    auto& list = book.names.write();
    for (auto& [i, text] : names) list[i].set_formula(std::move(text));
}

}  // namespace calvix::engine
