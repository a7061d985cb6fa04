// engine/command_families/sheet/tabs/tab_rules.cpp — the sheet tab commands' checks and
// the workbook passes of a sheet's deletion and renaming.
#include "engine/command_families/sheet/tabs/tab_rules.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "core/function_ref.h"
#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "engine/helpers/object_sources.h"
#include "engine/helpers/sheet_walks.h"
#include "engine/pivot/pivot_chart_series.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/rewrite.h"
#include "model/defined_name.h"
#include "model/objects/chart.h"
#include "model/objects/pivot_table.h"
#include "model/objects/sparkline.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Rule = FunctionRef<formula::Expr(formula::Expr)>;

char fold(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A cheap test that `text` cannot name the sheet `name`: a reference to a
// sheet carries "!" and the sheet's name, quoted or not (a quoted name
// doubles its apostrophes), in some ASCII letter case.
class SheetMention {
  public:
    explicit SheetMention(std::string_view name) {
        for (char c : name) {
            needle_.push_back(fold(c));
            if (c == '\'') needle_.push_back('\'');
        }
    }
    bool maybe_in(std::string_view text) const noexcept {
        if (text.find('!') == std::string_view::npos || text.size() < needle_.size()) return false;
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
    if (!mention.maybe_in(text)) return std::nullopt;
    auto tree = formula::parse_formula(text, false, union_at_top);
    if (!tree) return std::nullopt;
    formula::Expr out = rule(*tree);
    if (out.same_tree(*tree)) return std::nullopt;
    std::string printed = formula::formula_text(out);
    if (printed == text) return std::nullopt;
    return printed;
}

// Rewrites `text` in place; true when it changed.
bool rewrite_in_place(std::string& text, const SheetMention& mention, Rule rule) {
    auto next = rewritten_text(text, mention, rule, true);
    if (!next) return false;
    text = std::move(*next);
    return true;
}
bool rewrite_in_place(std::optional<std::string>& text, const SheetMention& mention, Rule rule) {
    return text && rewrite_in_place(*text, mention, rule);
}

// Calls fn(position, formula) for every formula cell of `sheet`, row-major,
// reading the cells in place (no handle copied). The formula records lie
// all over the heap: those a few cells ahead are fetched while one is read.
template <class F>
void for_each_formula(const model::Sheet& sheet, F&& fn) {
    constexpr std::uint32_t kAhead = 48;
    sheet.cells().for_each_run({{0, 0}, {UINT32_MAX, UINT32_MAX}}, [&](const model::CellRun& run) {
        for (std::uint32_t i = 0; i < std::min(kAhead, run.size()); ++i)
            if (run.cell(i).formula) __builtin_prefetch(run.cell(i).formula.get());
        for (std::uint32_t i = 0; i < run.size(); ++i) {
            if (i + kAhead < run.size() && run.cell(i + kAhead).formula)
                __builtin_prefetch(run.cell(i + kAhead).formula.get());
            const model::CellView cell = run.cell(i);
            if (cell.formula) fn(CellRef{run.row(i), run.col(i)}, cell.formula);
        }
    });
}

// Rewrites the cell formulas through `rule`; `only`, when given, holds
// every cell whose formula may name the sheet (in sheet order), and no other
// cell is looked at.
void rewrite_cells(model::Workbook& book, const SheetMention& mention, Rule rule,
                   const std::vector<SheetCell>* only = nullptr) {
    std::size_t next = 0;
    for (std::size_t s = 0; s < book.sheets.size(); ++s) {
        // Only the formulas that may name the sheet are looked at further.
        std::vector<std::pair<CellRef, model::FormulaPtr>> named;
        const auto consider = [&](CellRef at, const model::FormulaPtr& formula) {
            if (formula->any_text_part(
                    [&](std::string_view part) { return mention.maybe_in(part); }))
                named.emplace_back(at, formula);
        };
        if (only) {
            for (; next < only->size() && (*only)[next].sheet == s; ++next) {
                const CellRef at = (*only)[next].cell;
                model::CellPtr cell = book.sheet(s).cells().get(at.row, at.col);
                if (cell && cell->formula) consider(at, cell->formula);
            }
        } else {
            for_each_formula(book.sheet(s), consider);
        }
        std::vector<std::pair<CellRef, model::FormulaPtr>> changed;
        for (auto& [at, formula] : named) {
            std::optional<formula::Expr> tree = formula->tree();
            if (!tree) continue;
            formula::Expr out = rule(*tree);
            if (out.same_tree(*tree)) continue;
            if (formula->prints_as(out)) continue;
            model::Formula next = model::Formula::from_tree(std::move(out));
            next.set_array(formula->array());
            next.set_dynamic(formula->dynamic());
            changed.emplace_back(at, model::FormulaPtr::make(std::move(next)));
        }
        if (changed.empty()) continue;
        model::Sheet& sheet = book.sheet_mut(s);
        for (auto& [at, formula] : changed) sheet.set_formula(at.row, at.col, std::move(formula));
    }
}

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
            bool changed = rewrite_in_place(chart.source, mention, rule);
            for (model::Series& series : chart.series) {
                changed |= rewrite_in_place(series.values, mention, rule);
                changed |= rewrite_in_place(series.name, mention, rule);
                changed |= rewrite_in_place(series.categories, mention, rule);
            }
            changed |= pivot_text(chart.pivot);
            return std::make_pair(changed, std::move(chart));
        };
        std::vector<std::pair<std::size_t, model::Chart>> charts;
        for (std::size_t i = 0; i < read.charts->size(); ++i) {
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

// True when `text` holds `needle` (lower case) in some ASCII letter case.
bool holds_folded(std::string_view text, std::string_view needle) noexcept {
    if (needle.empty() || text.size() < needle.size()) return false;
    const char first = needle.front();
    for (std::size_t i = 0; i + needle.size() <= text.size(); ++i) {
        if (fold(text[i]) != first) continue;
        std::size_t k = 1;
        while (k < needle.size() && fold(text[i + k]) == needle[k]) ++k;
        if (k == needle.size()) return true;
    }
    return false;
}

std::string folded(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = fold(c);
    return out;
}

}  // namespace

std::optional<std::vector<SheetCell>> cells_to_recalc_after_rename(const model::Workbook& book,
                                                                   std::string_view old_name,
                                                                   std::string_view new_name) {
    // SHEET covers SHEETS.
    const std::string needles[] = {folded(old_name), folded(new_name), "sheet", "cell", "indirect"};
    // Each text is passed once: only a character that may start a needle
    // (in either case) is looked at further.
    std::array<bool, 256> starts{};
    std::size_t shortest = SIZE_MAX;
    for (const std::string& n : needles) {
        if (n.empty()) continue;
        const auto c = static_cast<unsigned char>(n.front());
        starts[c] = true;
        if (c >= 'a' && c <= 'z') starts[c - 'a' + 'A'] = true;
        shortest = std::min(shortest, n.size());
    }
    const auto reads_names = [&](std::string_view text) {
        if (text.size() < shortest) return false;
        for (std::size_t i = 0; i + shortest <= text.size(); ++i) {
            if (!starts[static_cast<unsigned char>(text[i])]) continue;
            for (const std::string& n : needles)
                if (holds_folded(text.substr(i, n.size()), n)) return true;
        }
        return false;
    };
    for (const model::DefinedName& name : *book.names)
        if (reads_names(name.formula)) return std::nullopt;
    std::vector<SheetCell> cells;
    for (std::size_t s = 0; s < book.sheets.size(); ++s) {
        for_each_formula(book.sheet(s), [&](CellRef at, const model::FormulaPtr& formula) {
            if (formula->any_text_part(reads_names)) cells.push_back({s, at});
        });
    }
    return cells;
}

calvix::Expected<void, CommandError> structure_unprotected(const model::Workbook& book) {
    if (book.protected_structure)
        return std::unexpected(CommandError::protection(kStructureProtected));
    return {};
}

calvix::Expected<TabTarget, CommandError> unprotected_sheet_arg(Engine& engine,
                                                                const nlohmann::json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    if (auto open = structure_unprotected((*doc)->workbook()); !open)
        return std::unexpected(open.error());
    auto index = sheet_arg(engine, params);
    if (!index) return std::unexpected(index.error());
    return TabTarget{*doc, *index};
}

std::size_t visible_sheets(const model::Workbook& book, std::size_t except) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        if (i != except && book.sheets[i]->visibility == model::SheetVisibility::Visible) ++count;
    }
    return count;
}

void drop_sheet_from_workbook(model::Workbook& book, std::string_view gone,
                              std::span<const std::string> before) {
    const SheetMention mention(gone);
    const auto rule = [&](formula::Expr tree) {
        return formula::delete_sheet_refs(std::move(tree), gone, before);
    };
    rewrite_cells(book, mention, rule);
    rewrite_names(book, mention, rule);
    rewrite_objects(book, mention, rule, [](std::optional<std::string>&) { return false; });
}

void rename_sheet_in_workbook(model::Workbook& book, std::string_view old_name,
                              std::string_view new_name, const std::vector<SheetCell>* only) {
    const SheetMention mention(old_name);
    const auto rule = [&](formula::Expr tree) {
        return formula::rename_sheet_refs(std::move(tree), old_name, new_name);
    };
    rewrite_cells(book, mention, rule, only);
    rewrite_names(book, mention, rule);
    // A pivot chart's source is read the way the chart reads it, so a
    // source written as "[Book]Sales!PT" or with blanks around its parts is
    // renamed too.
    rewrite_objects(book, mention, rule, [&](std::optional<std::string>& pivot) {
        if (!pivot) return false;
        const auto source = parse_pivot_source(*pivot);
        if (!source || !eq_ignore_ascii_case(source->first, old_name)) return false;
        *pivot = pivot_source_text(new_name, source->second);
        return true;
    });
}

}  // namespace calvix::engine
