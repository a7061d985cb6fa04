// engine/command_families/whatif/advanced_filter/advanced_filter.cpp — the advanced
// filter: criteria read from a range, each data row decided, then hidden or
// copied.
#include "engine/command_families/whatif/advanced_filter/advanced_filter.h"

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_set>
#include <variant>

#include "calc/pass/eval_formula.h"
#include "core/cell_input.h"
#include "core/limits.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/data/autofilter.h"
#include "engine/command_families/edit/text_match.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/display/cell_text.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "engine/helpers/line_hiding.h"
#include "engine/helpers/sheet_regions.h"
#include "engine/limits.h"
#include "formula/parser.h"
#include "formula/rewrite.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

constexpr auto& kAdvancedFilterId = command_ids::kDataAdvancedFilter;

// One criteria cell under a label that matches a list column. `offset` counts columns from the
// list's first one, and `text` is set exactly when `criterion` is a text, which `value_holds`
// relies on when it dereferences it.
struct ValueCondition {
    std::uint32_t offset = 0;
    Value criterion;
    std::shared_ptr<const struct TextCriterion> text;  // a text criterion, read once
};
// A criteria formula whose label matches no list column. `tree` is kept as written, which is how
// it applies to the first data row; `at` is the criteria cell it is evaluated from.
struct FormulaCondition {
    formula::Expr tree;
    CellRef at;
};
using CriteriaCondition = std::variant<ValueCondition, FormulaCondition>;

// Both the list headings and the criteria labels go through here, so " Price " and "price" compare
// equal.
std::string label_of(const model::Workbook& book, const model::Sheet& sheet, std::uint32_t row,
                     std::uint32_t col) {
    return lowercase_full(trim_white_space(cell_view_text(book, sheet, row, col)));
}

bool criterion_near(double v, double x) {
    // The tolerance is relative for large criteria and absolute near zero: 2000 allows a
    // difference of 2e-9, while 0.5 still allows 1e-12. A NaN on either side never matches.
    return std::fabs(v - x) <= std::max(std::fabs(x), 1.0) * 1e-12;
}

std::optional<double> operand_number(std::string_view operand) {
    const auto n = parse_number_text(trim_white_space(operand), false);
    return n ? std::optional(n->number) : std::nullopt;
}

bool criterion_has_wildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

enum class Op { None, Less, Equal, Greater, NotEqual, GreaterEqual, LessEqual };

// A criterion text read once: its operator, the operand lower-cased and as a
// number, and the pattern a plain text matches by.
struct TextCriterion {
    // The defaults describe an empty criterion, which `text_criterion_holds` accepts for any cell;
    // the other fields aren't read then.
    bool empty = true;
    Op op = Op::None;
    bool empty_operand = true;
    // Unset when the operand doesn't read as a number; this decides whether the comparison is
    // numeric or by text.
    std::optional<double> number;
    std::string lowered;  // the operand, or the whole text without operator
    bool wildcard = false;
    std::string begins_with;  // without operator: the text lower-cased and "*"
};

// Splits a leading operator from its operand. ">=10" becomes GreaterEqual with number 10 and
// lowered "10"; "App" has no operator and gets the pattern "app*", so it matches "Apple pie".
TextCriterion read_text_criterion(std::string_view t) {
    TextCriterion c;
    c.empty = t.empty();
    if (c.empty) return c;
    std::string_view o = t;
    // The two-character operators must be tested before the single ones, or ">=10" would be read
    // as ">" with the operand "=10".
    if (t.starts_with("<>"))
        c.op = Op::NotEqual, o = t.substr(2);
    else if (t.starts_with(">="))
        c.op = Op::GreaterEqual, o = t.substr(2);
    else if (t.starts_with("<="))
        c.op = Op::LessEqual, o = t.substr(2);
    else if (t[0] == '<')
        c.op = Op::Less, o = t.substr(1);
    else if (t[0] == '=')
        c.op = Op::Equal, o = t.substr(1);
    else if (t[0] == '>')
        c.op = Op::Greater, o = t.substr(1);
    c.empty_operand = o.empty();
    c.number = operand_number(o);
    c.lowered = lowercase_full(o);
    c.wildcard = criterion_has_wildcard(c.lowered);
    if (c.op == Op::None) c.begins_with = c.lowered + "*";
    return c;
}

std::string lower_shown(ShownTexts& shown, std::uint32_t row, std::uint32_t col, const Value& v) {
    std::string s = shown.text(row, col, v);
    // Plain ASCII text is lowered in place by adding 32 to the capitals; other text needs the full
    // Unicode lowering.
    if (!is_ascii(s)) return lowercase_full(s);
    for (char& ch : s)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    return s;
}

// A cell's shown text lower-cased, made when a criterion first asks for it
// (a number against a number criterion never needs it).
class LowerShown {
  public:
    // Keeps references to the value and the text source, so both must outlive this object;
    // `value_holds` makes one per test on its own stack.
    LowerShown(ShownTexts& shown, std::uint32_t row, std::uint32_t col, const Value& v)
        : shown_(shown), row_(row), col_(col), value_(v) {}
    const std::string& get() {
        if (!text_) text_ = lower_shown(shown_, row_, col_, value_);
        return *text_;
    }

  private:
    ShownTexts& shown_;
    std::uint32_t row_, col_;
    const Value& value_;
    std::optional<std::string> text_;
};

// The criterion against a cell's value and its lower-cased shown text.
bool text_criterion_holds(const TextCriterion& t, const Value& v, LowerShown& shown) {
    if (t.empty) return true;
    const auto& n = t.number;
    if (t.op == Op::None) {
        // A criterion without operator never matches an empty cell, not even "*".
        if (v.is_empty()) return false;
        // A number cell is compared by value, so the criterion "5" doesn't match 50, though a text
        // cell "50" does match by its beginning.
        if (v.kind() == ValueKind::Number && n) return criterion_near(v.as_number(), *n);
        return wildcard_pattern(shown.get(), t.begins_with);
    }
    // An operator on its own asks about blankness: "=" takes blank cells, "<>" the others, and a
    // lone "<" or ">" takes everything. A cell whose shown text is empty counts as blank too.
    if (t.empty_operand) {
        const bool blank = v.is_empty() || shown.get().empty();
        if (t.op == Op::Equal) return blank;
        if (t.op == Op::NotEqual) return !blank;
        return true;
    }
    // Stays unset when cell and operand can't be ordered: an empty cell, a NaN, a number against a
    // text operand, or a text against a numeric one. All four ordering operators then fail.
    std::optional<int> c;
    if (v.is_empty()) {
    } else if (v.kind() == ValueKind::Number) {
        if (n && !std::isnan(v.as_number()))
            c = v.as_number() < *n ? -1 : (v.as_number() > *n ? 1 : 0);
    } else if (!n) {
        const int k = shown.get().compare(t.lowered);
        c = k < 0 ? -1 : (k > 0 ? 1 : 0);
    }
    auto equal = [&] {
        // With a numeric operand an unset order counts as unequal, so "<>5" holds for an empty
        // cell and for the text "5". The comparison is exact here, unlike the tolerance used
        // without an operator.
        if (n) return c == 0;
        const std::string& s = shown.get();
        // Wildcards have to cover the whole text here: "=a*e" matches "apple" but not "apples".
        return s == t.lowered || (t.wildcard && wildcard_pattern(s, t.lowered));
    };
    switch (t.op) {
        case Op::Less:
            return c == -1;
        case Op::Greater:
            return c == 1;
        case Op::LessEqual:
            return c && *c <= 0;
        case Op::GreaterEqual:
            return c && *c >= 0;
        case Op::Equal:
            return equal();
        case Op::NotEqual:
            return !equal();
        case Op::None:
            break;
    }
    return false;
}

// The state shared by the row tests. It holds references into the workbook version being read.
// `shown` must be set before a text criterion is tested, and `criteria_sheet` before a formula is.
struct ListRun {
    const model::Workbook& book;
    std::size_t sheet_index;
    const model::Sheet& sheet;
    RangeRef list;
    ShownTexts* shown = nullptr;
    std::size_t criteria_sheet = 0;

    bool value_holds(const ValueCondition& c, std::uint32_t row) const {
        const std::uint32_t col = list.start.col + c.offset;
        const Value v = sheet.value_at(row, col);
        switch (c.criterion.kind()) {
            case ValueKind::Empty:
                return true;
            case ValueKind::Number:
                return v.kind() == ValueKind::Number &&
                       criterion_near(v.as_number(), c.criterion.as_number());
            case ValueKind::Bool:
                return v.kind() == ValueKind::Bool && v.as_bool() == c.criterion.as_bool();
            case ValueKind::Error:
                return v.kind() == ValueKind::Error && v.as_error() == c.criterion.as_error();
            case ValueKind::Text: {
                // The lower-cased text is made at most once for this cell and criterion, and not
                // at all when a numeric comparison settles the test.
                LowerShown text(*shown, row, col, v);
                return text_criterion_holds(*c.text, v, text);
            }
            default:
                return false;
        }
    }

    bool formula_holds(const FormulaCondition& c, std::uint32_t row) const {
        // The formula is written for the first data row, so that row has distance 0 and uses the
        // tree unchanged. With the headings in row 1, testing row 5 moves the references down by
        // 3.
        const std::int64_t dr = std::int64_t{row} - (list.start.row + 1);
        const formula::Expr moved = dr == 0 ? c.tree : formula::offset_refs(c.tree, dr, 0);
        Value v = calc::eval_formula(book, criteria_sheet, c.at.row, c.at.col, moved);
        // An array result is judged by its top left element alone.
        if (v.kind() == ValueKind::Array) v = Value(v.as_array().at(0, 0));
        // A result that can't be turned into a boolean fails the row instead of stopping the
        // command.
        const auto b = v.to_bool();
        return b && *b;
    }

    bool holds(const CriteriaCondition& c, std::uint32_t row) const {
        if (const auto* v = std::get_if<ValueCondition>(&c)) return value_holds(*v, row);
        return formula_holds(std::get<FormulaCondition>(c), row);
    }
};

calvix::Expected<std::optional<std::pair<std::size_t, RangeRef>>, CommandError> range_param(
    const model::Workbook& book, const nlohmann::json& params, std::string_view key) {
    const auto text = param_str(params, key);
    if (!text) return std::nullopt;
    // A blank `criteria` text means no criteria, which lets every row through. For the other keys
    // a blank text goes on to the range parser.
    if (key == "criteria" && trim_white_space(*text).empty()) return std::nullopt;
    auto r = parse_range_param(book, *text, kAdvancedFilterId);
    if (!r) return std::unexpected(r.error());
    return *r;
}

}  // namespace

CommandResult advanced_filter_hide_edit(Transaction& tx, std::size_t sheet,
                                        const std::vector<RowDecision>& rows) {
    if (!tx.workbook.find_sheet(sheet))
        return std::unexpected(CommandError::message("no such sheet"));
    auto s = tx.sheet_mut(sheet);
    if (!s) return std::unexpected(s.error());
    // A row that passed is also set to not hidden, so rows hidden by an earlier filter of the same
    // list come back. Rows 1, 2, 3 and 7 make two stretches, 1 to 3 and 7.
    model::LineMap& lines = (*s)->rows.write();
    // The decisions come row after row; each stretch of consecutive rows is
    // set run by run.
    std::vector<bool> hidden;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i + 1;
        while (j < rows.size() && rows[j].first == rows[j - 1].first + 1) ++j;
        hidden.clear();
        for (std::size_t k = i; k < j; ++k) hidden.push_back(!rows[k].second);
        set_lines_hidden(lines, rows[i].first, hidden, true);
        i = j;
    }
    tx.structural = true;
    return nlohmann::json();
}

CommandResult advanced_filter_copy_edit(Transaction& tx, std::size_t sheet, const RangeRef& block,
                                        std::vector<std::pair<CellRef, model::Cell>> cells) {
    if (!tx.workbook.find_sheet(sheet))
        return std::unexpected(CommandError::message("no such sheet"));
    auto taken = tx.take_range(sheet, block);
    if (!taken) return std::unexpected(taken.error());
    for (auto& [pos, cell] : cells)
        if (auto w = tx.set_cell(sheet, pos.row, pos.col, std::move(cell)); !w)
            return std::unexpected(w.error());
    // The whole block is recorded, including positions for which no cell was written because the
    // source was blank. Leaving each loop by `break` at the end position avoids stepping the index
    // past it.
    for (std::uint32_t r = block.start.row;; ++r) {
        for (std::uint32_t c = block.start.col;; ++c) {
            tx.record(sheet, r, c);
            if (c == block.end.col) break;
        }
        if (r == block.end.row) break;
    }
    return nlohmann::json();
}

// Decides all rows from the current version first, then makes one commit that hides or copies.
// Every parameter error therefore returns before anything has changed.
CommandResult advanced_filter(Engine& engine, const nlohmann::json& params) {
    auto doc = active_document(engine);
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& book = (*doc)->workbook();
    auto given = range_param(book, params, "range");
    if (!given) return std::unexpected(given.error());
    std::size_t sheet_index = (*doc)->active_sheet();
    RangeRef list;
    if (*given) {
        std::tie(sheet_index, list) = **given;
    } else {
        const CellRef a = (*doc)->selection.active;
        if (!book.find_sheet(sheet_index)) return std::unexpected(CommandError::no_workbook());
        // Without `range` the list is the region around the active cell.
        list = current_region(book.sheet(sheet_index), a.row, a.col);
    }
    const model::Sheet* sheet = book.find_sheet(sheet_index);
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    auto criteria_range = range_param(book, params, "criteria");
    if (!criteria_range) return std::unexpected(criteria_range.error());
    const std::uint32_t cols = list.end.col - list.start.col + 1;
    // The product is taken in 64 bits, so a huge range can't wrap around to a small count and slip
    // under the limit.
    if (std::uint64_t{list.end.row - list.start.row + 1} * cols > kAdvancedFilterCellsMax)
        return std::unexpected(
            CommandError::invalid(kAdvancedFilterId, "the list range is too large"));
    ShownTexts shown(book, *sheet);
    ListRun run{book, sheet_index, *sheet, list, &shown};
    std::vector<std::vector<CriteriaCondition>> criteria;
    if (*criteria_range) {
        const auto [cs, cr] = **criteria_range;
        if (cr.end.row - cr.start.row + 1 > kAdvancedFilterCriteriaRowsMax ||
            cr.end.col - cr.start.col + 1 > kAdvancedFilterCriteriaColsMax)
            return std::unexpected(
                CommandError::invalid(kAdvancedFilterId, "the criteria range is too large"));
        const model::Sheet* csheet = book.find_sheet(cs);
        if (!csheet) return std::unexpected(CommandError::no_workbook());
        run.criteria_sheet = cs;
        std::vector<std::string> labels;
        for (std::uint32_t c = list.start.col;; ++c) {
            labels.push_back(label_of(book, *sheet, list.start.row, c));
            if (c == list.end.col) break;
        }
        // The first criteria row holds the labels. A range of that row alone leaves `criteria`
        // empty, and every data row passes. The second test ends the loop if the start index
        // wrapped around.
        for (std::uint32_t r = cr.start.row + 1; r <= cr.end.row && r > cr.start.row; ++r) {
            std::vector<CriteriaCondition> row;
            for (std::uint32_t c = cr.start.col;; ++c) {
                model::CellPtr cell = csheet->cells().get(r, c);
                const bool formula = cell && cell->has_formula();
                Value v = csheet->value_at(r, c);
                // A formula counts as a condition even when its current value is empty; other
                // empty cells add nothing.
                if (formula || !v.is_empty()) {
                    const std::string label = label_of(book, *csheet, cr.start.row, c);
                    // With repeated headings the first matching column is used. A blank label
                    // matches no column, which leaves its cell to be read as a formula.
                    const auto it = label.empty() ? labels.end() : std::ranges::find(labels, label);
                    std::optional<formula::Expr> tree;
                    // Under a matching label even a formula cell is used by its computed value.
                    // Only under another label does the formula itself become the test, and a
                    // constant there is an error.
                    if (it != labels.end()) {
                        std::shared_ptr<const TextCriterion> text;
                        if (v.kind() == ValueKind::Text)
                            text = std::make_shared<const TextCriterion>(
                                read_text_criterion(v.as_text()));
                        row.emplace_back(
                            ValueCondition{static_cast<std::uint32_t>(it - labels.begin()),
                                           std::move(v), std::move(text)});
                    } else if (formula && (tree = cell->formula->tree())) {
                        row.emplace_back(FormulaCondition{std::move(*tree), CellRef{r, c}});
                    } else {
                        return std::unexpected(
                            CommandError::message("The criteria label `" + label +
                                                  "` doesn't match a column of the list."));
                    }
                }
                if (c == cr.end.col) break;
            }
            // A blank criteria row is added as an empty list of conditions, which every data row
            // satisfies.
            criteria.push_back(std::move(row));
            if (r == kLastRow) break;
        }
    }
    const bool unique = param_bool(params, "unique") == std::optional(true);
    std::unordered_set<std::string> seen;
    std::vector<RowDecision> outcome;
    std::uint64_t matched = 0;
    // Starts below the headings; the 64-bit counter can still pass `list.end.row` when that is the
    // largest 32-bit value.
    for (std::uint64_t r64 = std::uint64_t{list.start.row} + 1; r64 <= list.end.row; ++r64) {
        const auto r = static_cast<std::uint32_t>(r64);
        bool passed = criteria.empty();
        // The cells of one criteria row must all hold, while one holding row out of several is
        // enough.
        for (const auto& alternative : criteria) {
            if (std::ranges::all_of(alternative,
                                    [&](const CriteriaCondition& c) { return run.holds(c, r); })) {
                passed = true;
                break;
            }
        }
        if (passed && unique) {
            // Rows are duplicates when their shown texts agree apart from case. The zero byte
            // after each cell keeps "ab", "c" apart from "a", "bc". Only rows that met the
            // criteria get here, so the first of those is the one kept.
            std::string key;
            for (std::uint32_t c = list.start.col;; ++c) {
                key += lowercase_full(cell_view_text(book, *sheet, r, c));
                key.push_back('\0');
                if (c == list.end.col) break;
            }
            passed = seen.insert(std::move(key)).second;
        }
        matched += passed;
        outcome.emplace_back(r, passed);
    }
    auto copy_to = range_param(book, params, "copyTo");
    if (!copy_to) return std::unexpected(copy_to.error());
    if (!*copy_to) {
        // Counts rows that failed the criteria as well as dropped duplicates.
        const std::uint64_t hidden = outcome.size() - matched;
        auto done = commit(engine, [&](Transaction& tx) {
            return advanced_filter_hide_edit(tx, sheet_index, outcome);
        });
        if (!done) return std::unexpected(done.error());
        return nlohmann::json{{"hiddenRows", hidden}, {"matched", matched}};
    }
    const auto [out_sheet, out_range] = **copy_to;
    const CellRef at = out_range.start;
    // The heading row comes on top of the matches: an extract at row index 4 with 3 matches covers
    // rows 4 to 7. The sums stay in 64 bits until checked against the sheet's edges.
    const std::uint64_t last_row = std::uint64_t{at.row} + matched;
    const std::uint64_t last_col = std::uint64_t{at.col} + cols - 1;
    if (last_row > kLastRow || last_col > kLastCol)
        return std::unexpected(
            CommandError::invalid(kAdvancedFilterId, "the extract range exceeds the worksheet"));
    const RangeRef block{
        at, {static_cast<std::uint32_t>(last_row), static_cast<std::uint32_t>(last_col)}};
    if (out_sheet == sheet_index && block.intersects(list))
        return std::unexpected(
            CommandError::message("The extract range can't overlap the list range."));
    std::vector<std::pair<CellRef, model::Cell>> cells;
    // The next output row, counted from the heading row; it moves on even when a source row is
    // entirely blank, so the extract keeps its shape.
    std::uint32_t k = 0;
    auto copy_row = [&](std::uint32_t row) {
        for (std::uint32_t j = 0; j < cols; ++j) {
            model::Cell cell;
            // The computed value and the style are copied, not the formula.
            cell.value = sheet->value_at(row, list.start.col + j);
            cell.style = sheet->style_at(row, list.start.col + j);
            if (cell.is_blank()) continue;
            cells.emplace_back(CellRef{at.row + k, at.col + j}, std::move(cell));
        }
        ++k;
    };
    copy_row(list.start.row);
    for (const auto& [row, passed] : outcome)
        if (passed) copy_row(row);
    auto done = commit(engine, [&](Transaction& tx) {
        return advanced_filter_copy_edit(tx, out_sheet, block, std::move(cells));
    });
    if (!done) return std::unexpected(done.error());
    return nlohmann::json{{"matched", matched}, {"range", block.to_a1()}};
}

}  // namespace calvix::engine
