// engine/command_families/sheet/structure_edits.cpp — the workbook pass of a structural
// edit: formula texts, chart, sparkline and pivot sources, and the formulas
// of validations and conditional formats.
#include "engine/command_families/sheet/structure_edits.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/name_compare.h"
#include "engine/commit/transaction.h"
#include "engine/helpers/object_sources.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "model/objects/chart.h"
#include "model/objects/pivot_table.h"
#include "model/objects/sparkline.h"
#include "model/rules/conditional_format.h"
#include "model/rules/data_validation.h"

namespace calvix::engine {

namespace {

// The carried text, or none when it does not parse or nothing changed.
std::optional<std::string> carried_text(std::string_view text, std::string_view host,
                                        std::string_view edited, const formula::SheetEdit& edit) {
    // Text the parser refuses gives none, so callers leave it exactly as stored.
    auto tree = formula::parse_formula(text);
    if (!tree) return std::nullopt;
    formula::Expr out = formula::adjust_refs_for_edit(*tree, host, edited, edit);
    // Trees are compared, not texts, so a formula the edit does not touch keeps its stored
    // spelling instead of being printed afresh. With a row inserted above row 3 of the edited
    // sheet, a reference to its A5 prints as A6, while one to A1 gives none.
    if (out.same_tree(*tree)) return std::nullopt;
    return formula::formula_text(out);
}

// A rule formula (a leading "=" kept) carried, or none when unchanged.
std::optional<std::string> carried_rule_text(std::string_view text, std::string_view host,
                                             std::string_view edited,
                                             const formula::SheetEdit& edit, RuleShift shift) {
    auto tree = formula::parse_formula(text);
    if (!tree) return std::nullopt;
    // The shift is how far the rule's first cell moved. When that cell goes from B2 to B3, dr is
    // 1, and an A1 written without "$" becomes A2, still one row up and one column left of it.
    formula::Expr out =
        formula::adjust_rule_refs_for_edit(*tree, host, edited, edit, shift.dr, shift.dc);
    if (out.same_tree(*tree)) return std::nullopt;
    std::string printed = formula::formula_text(out);
    // The sign is put back only where the stored text had one, so both ways of storing a rule
    // formula survive. The empty test must come first, as front() needs a character.
    if (!text.empty() && text.front() == '=') printed.insert(printed.begin(), '=');
    return printed;
}

// Overwrites the text only when it changed and tells the caller so; on false the string is
// untouched.
bool carry_in_place(std::string& text, std::string_view host, std::string_view edited,
                    const formula::SheetEdit& edit) {
    auto next = carried_text(text, host, edited, edit);
    if (!next) return false;
    text = std::move(*next);
    return true;
}
// An absent text stays absent and counts as unchanged.
bool carry_in_place(std::optional<std::string>& text, std::string_view host,
                    std::string_view edited, const formula::SheetEdit& edit) {
    return text && carry_in_place(*text, host, edited, edit);
}

// A chart carried through the edit; none when nothing of it changed.
std::optional<model::Chart> carried_chart(const model::Chart& chart, std::string_view host,
                                          std::string_view edited, const formula::SheetEdit& edit) {
    // Works on a copy, so the chart in the workbook is not touched; the copy is thrown away when
    // nothing changed.
    model::Chart next = chart;
    bool changed = false;
    if (next.source) {
        if (auto text = carried_text(*next.source, host, edited, edit)) {
            // A source that lost any of its cells is dropped whole.
            if (text->find("#REF!") != std::string::npos)
                next.source.reset();
            else
                next.source = std::move(*text);
            // Set for a dropped source as well, otherwise the chart would count as unchanged and
            // keep its old source.
            changed = true;
        }
    }
    for (model::Series& series : next.series) {
        // `|=` runs every call even once `changed` is true; a short-circuiting `||` would skip the
        // texts after the first change. Unlike the chart's source, a series text that now holds
        // #REF! is kept.
        changed |= carry_in_place(series.values, host, edited, edit);
        changed |= carry_in_place(series.categories, host, edited, edit);
        changed |= carry_in_place(series.name, host, edited, edit);
    }
    if (!changed) return std::nullopt;
    return next;
}

// A pivot source carried: trimmed and without leading "=" for reading, kept
// as stored unless its references changed.
std::optional<std::string> carried_pivot_source(std::string_view source, std::string_view host,
                                                std::string_view edited,
                                                const formula::SheetEdit& edit) {
    // Narrows [b, e) past blanks and tabs at both ends. For "  =A1:B5 " (9 characters) b ends at 2
    // and e at 8, leaving "=A1:B5", and the sign is then stripped. A source of blanks alone ends
    // with b equal to e and an empty text.
    std::size_t b = 0;
    std::size_t e = source.size();
    while (b < e && (source[b] == ' ' || source[b] == '\t')) ++b;
    while (e > b && (source[e - 1] == ' ' || source[e - 1] == '\t')) --e;
    std::string_view text = source.substr(b, e - b);
    while (!text.empty() && text.front() == '=') text.remove_prefix(1);
    // A changed source comes back without the outer blanks and the "="; an unchanged one gives
    // none, so the stored text keeps them.
    return carried_text(text, host, edited, edit);
}

}  // namespace

std::string rewrite_text_for_edit(std::string_view text, std::string_view host,
                                  std::string_view edited, const formula::SheetEdit& edit) {
    auto next = carried_text(text, host, edited, edit);
    return next ? std::move(*next) : std::string(text);
}

// Runs in two phases: every changed rule is first collected with its index while `sheet` is only
// read, then all are written at once. This lets `write` be called at most once, and not at all
// when no formula changes.
void carry_rule_formulas(const model::Sheet& sheet, FunctionRef<model::Sheet&()> write,
                         std::string_view edited, const formula::SheetEdit& edit,
                         FunctionRef<RuleShift(bool validation, std::size_t index)> moved_first) {
    const std::string host = sheet.name;
    // Validations.
    std::vector<std::pair<std::size_t, model::Validation>> rules;
    for (std::size_t i = 0; i < sheet.validations->size(); ++i) {
        const model::Validation& v = (*sheet.validations)[i];
        // Asked once per rule, since both formulas of a validation hang on the same first cell.
        // The index restarts at 0 for the formats below; the flag tells the two lists apart.
        const RuleShift shift = moved_first(true, i);
        auto f1 = carried_rule_text(v.f1, host, edited, edit, shift);
        auto f2 = v.f2 ? carried_rule_text(*v.f2, host, edited, edit, shift) : std::nullopt;
        // Either formula may change alone; the other then keeps its stored text in the copy.
        if (!f1 && !f2) continue;
        model::Validation next = v;
        if (f1) next.f1 = std::move(*f1);
        if (f2) next.f2 = std::move(*f2);
        rules.emplace_back(i, std::move(next));
    }

    // Conditional formats: the formulas of cell-value and formula rules and
    // the formula thresholds of scales, bars and icon sets.
    std::vector<std::pair<std::size_t, model::CondFormat>> formats;
    for (std::size_t i = 0; i < sheet.cond_formats->size(); ++i) {
        // Copied before it is known to change, because the visitor below edits the rule in place;
        // an unchanged copy is dropped at the end of the round.
        model::CondFormat next = (*sheet.cond_formats)[i];
        const RuleShift shift = moved_first(false, i);
        bool changed = false;
        const auto carry = [&](std::string& text) {
            if (auto t = carried_rule_text(text, host, edited, edit, shift)) {
                text = std::move(*t);
                changed = true;
            }
        };
        // Only a threshold given as a formula holds references; other kinds of value pass through
        // as they are.
        const auto carry_value = [&](model::CfValueKind& value) {
            if (auto* f = std::get_if<model::CfValueKind::Formula>(&value.data)) carry(f->text);
        };
        std::visit(
            [&](auto& rule) {
                using R = std::decay_t<decltype(rule)>;
                // `if constexpr` is required here: each branch names members that other rule types
                // need not have, so a plain `if` might not compile. A rule type matching no branch
                // is left unchanged, so a new type that holds formulas needs its own branch.
                if constexpr (std::is_same_v<R, model::CfRule::CellIs>) {
                    carry(rule.a);
                    if (rule.b) carry(*rule.b);
                } else if constexpr (std::is_same_v<R, model::CfRule::Expression>) {
                    carry(rule.formula);
                } else if constexpr (std::is_same_v<R, model::CfRule::ColorScale>) {
                    for (auto& [value, color] : rule.stops) carry_value(value);
                } else if constexpr (std::is_same_v<R, model::CfRule::DataBar>) {
                    carry_value(rule.min);
                    carry_value(rule.max);
                } else if constexpr (std::is_same_v<R, model::CfRule::IconSet>) {
                    for (auto& value : rule.thresholds) carry_value(value);
                }
            },
            next.rule.data);
        if (changed) formats.emplace_back(i, std::move(next));
    }
    // Must stay ahead of write(), which may copy the sheet.
    if (rules.empty() && formats.empty()) return;
    // From here on `sheet` is not read again, as writing may replace what it refers to; the
    // collected rules own their contents.
    model::Sheet& out = write();
    if (!rules.empty()) {
        auto& list = out.validations.write();
        // The indexes still fit because rules are replaced in place, never added or removed, so
        // their order is kept too.
        for (auto& [i, rule] : rules) list[i] = std::move(rule);
    }
    if (!formats.empty()) {
        auto& list = out.cond_formats.write();
        for (auto& [i, format] : formats) list[i] = std::move(format);
    }
}

void adjust_workbook_for_edit(Transaction& tx, std::string_view edited,
                              const formula::SheetEdit& edit) {
    // Recorded even if no formula turns out to change. The name and the edit are copied because
    // the record outlives this call's arguments.
    tx.structure_edits.push_back(
        StructureEdit{std::string(edited), std::make_shared<const formula::SheetEdit>(edit)});
    model::Workbook& book = tx.workbook;
    // Comes before the loop, so each sheet reference below is taken after the formulas were
    // rewritten.
    rewrite_formulas_for_edit(book, edited, edit);
    for (std::size_t s = 0; s < book.sheets.size(); ++s) {
        const model::Sheet& read = book.sheet(s);
        const std::string host = read.name;
        // Charts, sparklines and pivots are gathered as pairs of list position and new value, so
        // the sheet is only read until something has to be written.
        std::vector<std::pair<std::size_t, model::Chart>> charts;
        for (std::size_t i = 0; i < read.charts->size(); ++i) {
            if (auto c = carried_chart((*read.charts)[i], host, edited, edit))
                charts.emplace_back(i, std::move(*c));
        }
        std::vector<std::pair<std::size_t, std::string>> sparks;
        for (std::size_t i = 0; i < read.sparklines->size(); ++i) {
            if (auto t = carried_text((*read.sparklines)[i].source, host, edited, edit))
                sparks.emplace_back(i, std::move(*t));
        }
        std::vector<std::pair<std::size_t, std::string>> pivots;
        for (std::size_t i = 0; i < read.pivots->size(); ++i) {
            if (auto t = carried_pivot_source((*read.pivots)[i].source, host, edited, edit))
                pivots.emplace_back(i, std::move(*t));
        }
        // The edited sheet carries its own rules with their moved cells; on
        // the others only references naming the edited sheet can change.
        if (!eq_ignore_ascii_case(host, edited)) {
            // No cell of these sheets moved, so each rule's shift is zero and its own relative
            // references stay put.
            carry_rule_formulas(
                read, [&]() -> model::Sheet& { return book.sheet_mut(s); }, edited, edit,
                [](bool, std::size_t) { return RuleShift{}; });
        }
        // Outside the condition above because the edited sheet's charts, sparklines and pivots
        // need their sources carried as well; only its rules are handled elsewhere.
        write_object_sources(book, s, {std::move(charts), std::move(sparks), std::move(pivots)});
    }
}

}  // namespace calvix::engine
