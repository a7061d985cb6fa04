// chart/series_text.cpp — series texts through the evaluate-only entry.
#include "chart/series_text.h"

#include "calc/pass/eval_formula.h"
#include "core/general_format.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "model/workbook.h"

namespace calvix::chart {

namespace {

// The parts of "a,b,c" split at commas outside apostrophe quotes and nested
// parentheses; none when the nesting drops below zero or fewer than two
// parts result.
std::optional<std::vector<std::string_view>> split_union(std::string_view inner) {
    // The parts are views into the caller's text and must not outlive it.
    std::vector<std::string_view> parts;
    bool quoted = false;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (c == '\'') {
            // A doubled apostrophe inside a quoted sheet name flips the flag twice, so the quoting
            // carries on unchanged.
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // "(A1),(B1)" arrives here as "A1),(B1" once its outer characters are stripped. The
            // depth falls to -1, which shows that those parentheses were not a pair, and the whole
            // text is evaluated as one formula.
            if (--depth < 0) return std::nullopt;
        } else if (c == ',' && depth == 0) {
            parts.push_back(inner.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(inner.substr(start));
    // A single part, as in "(A1:A3)", is just a parenthesised expression and is left to the
    // formula evaluator.
    if (parts.size() < 2) return std::nullopt;
    return parts;
}

void append_capped(std::vector<Value>& out, const Value& v) {
    if (out.size() < kMaxSeriesValues) out.push_back(v);
}

// Appends to out rather than returning a list, so nested unions share one value cap and keep their
// parts in order.
void eval_into(const model::Workbook& workbook, std::uint64_t sheet, std::string_view text,
               int depth, std::vector<Value>& out) {
    text = trim_white_space(text);
    if (text.empty()) return;
    if (depth < kMaxUnionDepth && text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        if (auto parts = split_union(text.substr(1, text.size() - 2))) {
            for (std::string_view part : *parts) {
                // Once the cap is reached, the remaining parts are not even evaluated.
                if (out.size() >= kMaxSeriesValues) break;
                eval_into(workbook, sheet, part, depth + 1, out);
            }
            return;
        }
    }
    const Value v = calc::eval_formula_text(workbook, sheet, 0, 0, text);
    if (!v.is_array()) {
        append_capped(out, v);
        return;
    }
    const Array& a = v.as_array();
    // The subtraction cannot wrap: append_capped and this minimum both keep out at or below the
    // cap. An array that would overflow it is cut, keeping its leading elements.
    const std::size_t n = std::min(a.data.size(), kMaxSeriesValues - out.size());
    out.insert(out.end(), a.data.begin(), a.data.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

std::vector<Value> eval_series_text(const model::Workbook& workbook, std::uint64_t sheet,
                                    std::string_view text) {
    std::vector<Value> out;
    eval_into(workbook, sheet, text, 0, out);
    return out;
}

std::string value_display_text(const Value& value) {
    switch (value.kind()) {
        case ValueKind::Empty:
            return {};
        case ValueKind::Number:
            return format_general(value.as_number());
        case ValueKind::Text:
            return std::string(value.as_text());
        case ValueKind::Bool:
            return value.as_bool() ? "TRUE" : "FALSE";
        case ValueKind::Error:
            return std::string(error_literal(value.as_error()));
        case ValueKind::Array: {
            const Array& a = value.as_array();
            // The recursion gives the first element the same display rules as a lone value.
            if (a.rows >= 1 && a.cols >= 1 && !a.data.empty()) return value_display_text(a.data[0]);
            return {};
        }
    }
    return {};
}

std::optional<std::pair<std::uint64_t, RangeRef>> parse_sheet_range(const model::Workbook& workbook,
                                                                    std::uint64_t sheet,
                                                                    std::string_view text) {
    text = trim_white_space(text);
    while (!text.empty() && text.front() == '=') text.remove_prefix(1);
    // Trimmed a second time because spaces may follow the '=', as in "= Sheet1!A1".
    text = trim_white_space(text);
    const SheetPrefix split = split_sheet_prefix(text);
    // The passed-in id is used without checking that such a sheet exists; existing_range adds that
    // check.
    std::uint64_t target = sheet;
    if (split.sheet) {
        const auto found = workbook.sheet_index(*split.sheet);
        // An unknown sheet name gives no range instead of falling back to the chart's own sheet.
        if (!found) return std::nullopt;
        target = *found;
    }
    const auto range = parse_range_ref(split.rest);
    if (!range) return std::nullopt;
    return std::pair{target, *range};
}

}  // namespace calvix::chart
