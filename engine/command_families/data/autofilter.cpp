// engine/command_families/data/autofilter.cpp — AutoFilter evaluation and the items of a
// column's filter drop-down.
#include "engine/command_families/data/autofilter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "core/cell_input.h"
#include "core/unicode.h"
#include "engine/command_families/data/data_routines.h"
#include "engine/display/cell_text.h"
#include "engine/helpers/line_hiding.h"
#include "model/objects/auto_filter.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"

namespace calvix::engine {

// -- Shown texts --------------------------------------------------------------

struct ShownTexts::Impl {
    // Both are references, so the workbook and the sheet must outlive the ShownTexts object.
    const model::Workbook& workbook;
    const model::Sheet& sheet;
    bool date1904 = false;
    // Compiled formats by style index. Entries are never refreshed, so an object should not be
    // kept across changes to the workbook's styles.
    std::unordered_map<std::uint32_t, numfmt::NumberFormatPtr> formats;
};

ShownTexts::ShownTexts(const model::Workbook& workbook, const model::Sheet& sheet)
    : impl_(new Impl{workbook, sheet, workbook.date_system == model::DateSystem::D1904, {}}) {}

// The object is the sole owner of impl_; the deleted copy operations in the header prevent a
// second delete.
ShownTexts::~ShownTexts() {
    delete impl_;
}

std::string ShownTexts::text(std::uint32_t row, std::uint32_t col, const Value& value) {
    // When the sheet shows formulas, the text comes from the cell itself and the passed value
    // plays no part.
    if (impl_->sheet.show_formulas) return cell_view_text(impl_->workbook, impl_->sheet, row, col);
    const std::uint32_t style = impl_->sheet.style_at(row, col);
    auto it = impl_->formats.find(style);
    if (it == impl_->formats.end())
        it = impl_->formats
                 .emplace(style, numfmt::compile_number_format_cached(
                                     impl_->workbook.styles->get(style).num_fmt.view()))
                 .first;
    // Text under a General format is shown as it stands, so the formatter is skipped for this
    // common case.
    if (it->second->is_general && value.kind() == ValueKind::Text)
        return std::string(value.as_text());
    return format_value_with(*it->second, impl_->date1904, value);
}

namespace {

// A text of length zero counts as blank like an empty cell; a text made of spaces does not.
bool blank(const Value& v) {
    return v.is_empty() || (v.kind() == ValueKind::Text && v.as_text().empty());
}

// Folds only A to Z. Bytes of multi-byte UTF-8 characters lie outside that range and stay intact,
// so É and é remain different. Both sides of a comparison must be folded this way to match.
void fold_ascii(std::string& s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
}

std::string raw_text(const Value& v) {
    if (v.kind() == ValueKind::Error) return std::string(error_literal(v.as_error()));
    auto t = v.to_text();
    return t ? std::move(*t) : std::string();
}

bool has_wildcard(std::string_view operand) {
    return operand.find_first_of("*?") != std::string_view::npos;
}

// Reduces the comparison to exactly -1, 0 or 1, because filter_condition_holds tests for 1 and -1
// by equality.
int text_order(std::string_view a, std::string_view b) {
    const std::string la = lowercase_full(a);
    const std::string lb = lowercase_full(b);
    const int c = la.compare(lb);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The prepared form of one entry.
struct Entry {
    std::uint32_t col = 0;
    const model::FilterCriterion* criterion = nullptr;
    std::unordered_set<std::string> values;  // Values: folded texts
    double average = 0;
    std::optional<double> threshold;
};

// Does once per criterion the work that would otherwise repeat for each row: folding the listed
// texts, or scanning the column for its average and cut-off. The entry keeps a pointer to the
// criterion, so `cc` must outlive it.
Entry prepare(const model::Sheet& sheet, const model::AutoFilter& af,
              const model::ColumnCriterion& cc) {
    Entry e;
    // Criteria count columns from the left edge of the filter range: offset 1 in a range starting
    // at column 2 means column 3.
    e.col = af.range.start.col + cc.first;
    e.criterion = &cc.second;
    using FC = model::FilterCriterion;
    if (const auto* v = std::get_if<FC::Values>(&cc.second.data)) {
        for (std::string text : v->values) {
            fold_ascii(text);
            e.values.insert(std::move(text));
        }
        return e;
    }
    const auto* top = std::get_if<FC::Top10>(&cc.second.data);
    if (!top && !std::holds_alternative<FC::AboveAverage>(cc.second.data)) return e;
    std::vector<double> numbers;
    double sum = 0;
    // Starts below the header row. Only numeric cells are collected, so texts, errors and blanks
    // affect neither the average nor the count that a percentage is taken of.
    for (std::uint32_t r = af.range.start.row + 1; r <= af.range.end.row; ++r) {
        const Value* v = sheet.value_ref_at(r, e.col);
        if (v && v->kind() == ValueKind::Number) {
            numbers.push_back(v->as_number());
            sum += v->as_number();
        }
        // Leaves before the increment, so the row counter cannot wrap even if the range ends at
        // the largest value of its type.
        if (r == af.range.end.row) break;
    }
    e.average = numbers.empty() ? 0 : sum / static_cast<double>(numbers.size());
    if (top && !numbers.empty()) {
        const std::size_t n = numbers.size();
        std::uint64_t k = top->count;
        // A percentage is rounded up to whole items: 10 percent of 25 numbers is 2.5, so k becomes
        // 3.
        if (top->percent)
            k = static_cast<std::uint64_t>(std::ceil(double(top->count) * double(n) / 100.0));
        // Index of the k-th item, kept inside the list. Asking for 10 of 4 numbers gives index 3,
        // the last, so all four pass; a count of zero uses index 0.
        const std::size_t p =
            k == 0 ? 0 : std::min<std::uint64_t>(k, std::max<std::size_t>(n, 1)) - 1;
        // Only the item at position p has to be in its sorted place, so a full sort is not needed.
        if (top->bottom)
            std::nth_element(numbers.begin(), numbers.begin() + p, numbers.end());
        else
            std::nth_element(numbers.begin(), numbers.begin() + p, numbers.end(), std::greater<>());
        // The cut-off is a value, not a row count, so ties pass together: the top 2 of 9, 7, 7, 5
        // has the cut-off 7 and keeps three rows.
        e.threshold = numbers[p];
    }
    return e;
}

// Tests one row against one prepared entry. A cell with no stored value is treated as an empty
// value, so each kind of criterion decides for itself what a blank means.
bool passes(const Entry& e, const model::Sheet& sheet, std::uint32_t row, ShownTexts& shown) {
    using FC = model::FilterCriterion;
    const Value* ref = sheet.value_ref_at(row, e.col);
    static const Value kEmpty;
    const Value& v = ref ? *ref : kEmpty;
    return std::visit(
        [&](const auto& c) -> bool {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, FC::Values>) {
                // Blanks answer to their own flag and are never looked up among the listed texts.
                if (blank(v)) return c.blanks;
                std::string t = shown.text(row, e.col, v);
                fold_ascii(t);
                if (e.values.contains(t)) return true;
                // The second try uses the unformatted value, so a listed text can match either
                // what the cell shows, such as 50%, or the plain text of the number behind it.
                std::string raw = raw_text(v);
                fold_ascii(raw);
                return e.values.contains(raw);
            } else if constexpr (std::is_same_v<T, FC::Custom>) {
                const std::string t = shown.text(row, e.col, v);
                const bool a = filter_condition_holds(c.a.first, c.a.second, v, t);
                if (!c.b) return a;
                const bool b = filter_condition_holds(c.b->first, c.b->second, v, t);
                return c.and_ ? (a && b) : (a || b);
            } else if constexpr (std::is_same_v<T, FC::Top10>) {
                // The threshold is absent when the column held no numbers; non-numeric cells fail
                // in either direction.
                if (v.kind() != ValueKind::Number || !e.threshold) return false;
                return c.bottom ? v.as_number() <= *e.threshold : v.as_number() >= *e.threshold;
            } else if constexpr (std::is_same_v<T, FC::AboveAverage>) {
                if (v.kind() != ValueKind::Number) return false;
                // Both comparisons are strict, so a value equal to the average passes neither:
                // with 2, 4 and 6 the 4 is hidden by "above" and by "below".
                return c.above ? v.as_number() > e.average : v.as_number() < e.average;
            } else if constexpr (std::is_same_v<T, FC::FillColor> ||
                                 std::is_same_v<T, FC::FontColor>) {
                (void)c;
                return false;  // decided by the caller, which holds the styles
            } else {
                // Any other kind of criterion is not evaluated here: the row keeps its present
                // state, and a row without a record counts as visible.
                const auto it = sheet.rows->find(row);
                return it == sheet.rows->end() || !it->second.hidden;
            }
        },
        e.criterion->data);
}

}  // namespace

bool filter_condition_holds(std::string_view op, std::string_view operand, const Value& value,
                            std::string_view shown) {
    // Numbers are compared as numbers only when both the cell and the operand are numeric.
    // Otherwise the shown text is compared, ignoring case.
    const auto number = parse_number_text(trim_white_space(operand), false);
    int o = 0;
    if (value.kind() == ValueKind::Number && number) {
        const double x = value.as_number();
        o = x < number->number ? -1 : (x > number->number ? 1 : 0);
    } else if (number && (op == "<" || op == ">" || op == "<=" || op == ">=")) {
        // A numeric bound never matches a cell that is not a number. Without this, "abc" > "5"
        // would be decided by text order and pass.
        return false;
    } else {
        o = text_order(shown, operand);
    }
    if (op == "=" || op == "<>") {
        bool equal = o == 0;
        // A pattern replaces the result of the plain comparison, and only for equality and its
        // negation; with the ordering operators, * and ? are ordinary characters.
        if (has_wildcard(operand)) equal = wildcard_equals_ignore_case(shown, operand);
        return op == "=" ? equal : !equal;
    }
    if (op == ">") return o == 1;
    if (op == ">=") return o >= 0;
    if (op == "<") return o == -1;
    if (op == "<=") return o <= 0;
    if (op == "beginsWith" || op == "endsWith" || op == "contains" || op == "notContains") {
        const std::string t = lowercase_full(shown);
        const std::string w = lowercase_full(operand);
        if (op == "beginsWith") return t.starts_with(w);
        if (op == "endsWith") return t.ends_with(w);
        const bool found = t.find(w) != std::string::npos;
        return op == "contains" ? found : !found;
    }
    // An unknown operator lets the row through, so it hides nothing.
    return true;
}

void apply_autofilter(model::Workbook& workbook, std::size_t sheet_index) {
    const model::Sheet* sheet = workbook.find_sheet(sheet_index);
    if (!sheet || !sheet->autofilter->has_value()) return;
    // Works on a copy of the filter, which lives to the end of the function because the entries
    // point into its criteria.
    const model::AutoFilter af = **sheet->autofilter;
    const RangeRef range = af.range;
    // A range with only a header has no data rows. The test also keeps the size of `hide` below
    // from wrapping.
    if (range.start.row >= range.end.row) return;
    std::vector<Entry> entries;
    entries.reserve(af.criteria.size());
    for (const model::ColumnCriterion& cc : af.criteria) entries.push_back(prepare(*sheet, af, cc));
    ShownTexts shown(workbook, *sheet);
    using FC = model::FilterCriterion;
    // Colours are compared with the cell's own style from the style table, which `passes` has no
    // access to.
    auto colour_passes = [&](const Entry& e, std::uint32_t row) {
        const model::Style& style = workbook.styles->get(sheet->style_at(row, e.col));
        if (const auto* f = std::get_if<FC::FillColor>(&e.criterion->data))
            return style.fill.fg == f->color;
        return style.font.color == std::get<FC::FontColor>(e.criterion->data).color;
    };
    const std::uint32_t first = range.start.row + 1;
    // One flag per data row, index 0 being the row below the header. Decisions are gathered first
    // and written at the end, so no test reads a hidden flag changed during this run.
    std::vector<bool> hide(std::size_t{range.end.row} - first + 1, false);
    for (std::uint32_t r = first;; ++r) {
        for (const Entry& e : entries) {
            const FC::Kind kind = e.criterion->kind();
            const bool ok = kind == FC::Kind::FillColor || kind == FC::Kind::FontColor
                                ? colour_passes(e, r)
                                : passes(e, *sheet, r, shown);
            if (!ok) {
                hide[r - first] = true;
                // Criteria on different columns combine with AND, so the first failure settles the
                // row. With no criteria every flag stays false.
                break;
            }
        }
        if (r == range.end.row) break;
    }
    set_lines_hidden(workbook.sheet_mut(sheet_index).rows.write(), first, hide, false);
}

// -- Drop-down items ------------------------------------------------------------

namespace {

using ItemKey = std::tuple<int, std::int64_t, std::string, std::string>;

// Whole millionths as a sort key, so 1.23456789 becomes 1234567. Converting NaN or an out-of-range
// double to an integer is undefined in C++, so NaN maps to 0 and values beyond the 64-bit limits
// are clamped.
std::int64_t scaled(double x) {
    if (std::isnan(x)) return 0;
    const double s = std::trunc(x * 1'000'000.0);
    if (s >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (s <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(s);
}

// The leading number ranks the kinds, with 9 putting blanks last. The shown text closes the key,
// so the same number displayed as 1 and as 1.00 gives two entries, and "Apple" and "apple" are
// separate neighbours.
ItemKey item_key(const Value& v, std::string text) {
    if (blank(v)) return {9, 0, std::string(), std::move(text)};
    switch (v.kind()) {
        case ValueKind::Number:
            return {0, scaled(v.as_number()), std::string(), std::move(text)};
        case ValueKind::Text:
            return {1, 0, lowercase_full(v.as_text()), std::move(text)};
        case ValueKind::Bool:
            return {2, v.as_bool() ? 1 : 0, std::string(), std::move(text)};
        case ValueKind::Error:
            return {3, 0, std::string(error_literal(v.as_error())), std::move(text)};
        default:
            return {3, 0, raw_text(v), std::move(text)};
    }
}

}  // namespace

std::vector<AutoFilterItem> autofilter_items(const model::Workbook& workbook,
                                             std::size_t sheet_index, std::uint32_t col) {
    const model::Sheet* sheet = workbook.find_sheet(sheet_index);
    if (!sheet || !sheet->autofilter->has_value()) return {};
    const model::AutoFilter& af = **sheet->autofilter;
    // Turns the absolute column into the offset that criteria use, so column 5 in a range starting
    // at 3 is offset 2. The comparison keeps the unsigned subtraction from wrapping.
    const std::uint32_t offset = col < af.range.start.col ? 0 : col - af.range.start.col;
    const model::FilterCriterion* criterion = nullptr;
    for (const auto& [o, c] : af.criteria) {
        if (o == offset) {
            criterion = &c;
            break;
        }
    }
    // Null when the column has no criterion or one of another kind; every item is then ticked.
    const auto* values =
        criterion ? std::get_if<model::FilterCriterion::Values>(&criterion->data) : nullptr;
    std::unordered_set<std::string> ticked_texts;
    if (values)
        for (std::string t : values->values) {
            fold_ascii(t);
            ticked_texts.insert(std::move(t));
        }
    ShownTexts shown(workbook, *sheet);
    std::map<ItemKey, bool> items;
    // Rows seen before, by kind, raw content and shown text: most rows repeat
    // an earlier one and need neither a lower-cased key nor a map search.
    std::unordered_set<std::string> seen;
    // Lists at most 1,000,000 rows below the header. The sum is made in 64 bits so that it cannot
    // wrap.
    const std::uint64_t last =
        std::min<std::uint64_t>(std::uint64_t{af.range.start.row} + 1'000'000, af.range.end.row);
    static const Value kEmpty;
    std::string fast;
    for (std::uint64_t r64 = std::uint64_t{af.range.start.row} + 1; r64 <= last; ++r64) {
        const auto r = static_cast<std::uint32_t>(r64);
        const Value* ref = sheet->value_ref_at(r, col);
        const Value& v = ref ? *ref : kEmpty;
        std::string text = blank(v) ? std::string(kBlanksItem) : shown.text(r, col, v);
        fast.clear();
        fast.push_back(static_cast<char>(blank(v) ? 9 : static_cast<int>(v.kind())));
        if (!blank(v)) {
            if (v.kind() == ValueKind::Number) {
                // The exact bytes of the double are used, so numbers that differ at all take
                // separate entries here, and the ordered map then decides whether they share an
                // item.
                const double x = v.as_number();
                fast.append(reinterpret_cast<const char*>(&x), sizeof x);
            } else if (v.kind() == ValueKind::Text) {
                fast.append(v.as_text());
            } else {
                fast.append(raw_text(v));
            }
        }
        // Separates the content from the shown text, so "ab" with "c" does not run together into
        // the same key as "a" with "bc".
        fast.push_back('\0');
        fast.append(text);
        if (!seen.insert(fast).second) continue;
        bool tick = true;
        if (values) {
            if (blank(v)) {
                tick = values->blanks;
            } else {
                // Folds a copy, since the item must keep its text as shown.
                std::string folded = text;
                fold_ascii(folded);
                tick = ticked_texts.contains(folded);
            }
        }
        // Does nothing when the key exists, so the first row keeps its tick. For example,
        // 1.0000001 and 1.0000002, both shown as 1.00, share the scaled value 1000000 and become
        // one item.
        items.emplace(item_key(v, std::move(text)), tick);
    }
    std::vector<AutoFilterItem> out;
    out.reserve(items.size());
    for (auto& [key, tick] : items) out.push_back({std::get<3>(key), tick});
    return out;
}

}  // namespace calvix::engine
