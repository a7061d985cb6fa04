// engine/macros/recorder/step_templates.cpp — resolving step parameters,
// text templates and reference texts.
#include "engine/macros/recorder/step_templates.h"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "engine/macros/recorder/macro_tokens.h"
#include "model/defined_name.h"
#include "model/objects/table.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Whole keys, matched by `listed` without case. The count must equal the number of entries: too
// small a count doesn't compile, and too large a one leaves empty entries that match an empty key.
constexpr std::array<std::string_view, 24> kReferenceKeys{
    "active",      "anchor",    "area",    "areas",       "at",     "cell",
    "cells",       "changing",  "copyTo",  "destination", "from",   "fromCell",
    "location",    "objective", "over",    "range",       "ranges", "reference",
    "resultCells", "source",    "sources", "target",      "to",     "variables"};

// Tails that mark a key missing from the list above, so "sourceRange" matches through "range" and
// "outputRef" through "ref".
constexpr std::array<std::string_view, 5> kReferenceEndings{"cell", "cells", "range", "ranges",
                                                            "ref"};

// Reference keys under which a bare "row" or "column" is an ordinary word rather than the repeat
// token. Under other reference keys, such as "range", the same word is still tried as a token.
constexpr std::array<std::string_view, 10> kWordKeys{
    "to", "at", "from", "area", "areas", "target", "source", "sources", "location", "destination"};

// The size test comes first because the subtraction would wrap for a text shorter than the tail.
bool ends_with_ignore_case(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() &&
           eq_ignore_ascii_case(text.substr(text.size() - tail.size()), tail);
}

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& keys, std::string_view key) {
    for (std::string_view k : keys) {
        if (eq_ignore_ascii_case(k, key)) return true;
    }
    return false;
}

[[nodiscard]] calvix::Expected<Json, ResolveError> resolve_value(
    const Json& value, std::optional<std::string_view> key, std::size_t depth,
    const StepContext& context);

// A string that is a whole token under a reference key is replaced by its range text; any other
// string goes through the "{{…}}" templates. With Input at B2:D10, "Input.col(2)" under "range"
// becomes "C2:C10", but under "label" it stays as written.
[[nodiscard]] calvix::Expected<Json, ResolveError> resolve_string(
    const std::string& text, std::optional<std::string_view> key, const StepContext& context) {
    if (key && is_reference_param(*key)) {
        const std::string_view trimmed = trim_white_space(text);
        const bool word = listed(kWordKeys, *key) && (eq_ignore_ascii_case(trimmed, "row") ||
                                                      eq_ignore_ascii_case(trimmed, "column"));
        if (!word && is_macro_token(text, context)) {
            auto range = eval_macro_token(text, context);
            if (!range) return std::unexpected(std::move(range.error()));
            return Json(sheet_range_text(*range, context));
        }
    }
    auto filled = fill_text_template(text, context);
    if (!filled) return std::unexpected(std::move(filled.error()));
    return Json(std::move(*filled));
}

// Rebuilds the value recursively and leaves the argument unchanged. `key` is the nearest enclosing
// member name and decides whether a string may be a token. The first error ends the walk, so no
// partly resolved parameters are returned.
[[nodiscard]] calvix::Expected<Json, ResolveError> resolve_value(
    const Json& value, std::optional<std::string_view> key, std::size_t depth,
    const StepContext& context) {
    // Bounds the recursion; the root is depth 0, so a value at exactly kStepParamsDepth is still
    // accepted.
    if (depth > kStepParamsDepth)
        return std::unexpected(ResolveError{"The step's parameters nest too deeply."});
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& element : value) {
            // Elements inherit the array's key, so the strings in {"ranges": ["Input.col(1)",
            // "Input.col(2)"]} are both tried as tokens.
            auto resolved = resolve_value(element, key, depth + 1, context);
            if (!resolved) return resolved;
            out.push_back(std::move(*resolved));
        }
        return out;
    }
    if (value.is_object()) {
        // The special objects have exactly one member; with a second member, "$ref" or "$text" is
        // treated as ordinary data.
        if (value.size() == 1) {
            const auto only = value.begin();
            const std::string& member = only.key();
            const Json& inner = only.value();
            // Works under any key and, unlike a bare string, also accepts defined names and
            // tables.
            if (member == "$ref" && inner.is_string()) {
                auto range = resolve_step_reference(inner.get_ref<const std::string&>(), context);
                if (!range) return std::unexpected(std::move(range.error()));
                return Json(sheet_range_text(*range, context));
            }
            // Returned without token or template handling, so a literal "Input.col(1)" or "{{x}}"
            // survives even under a reference key.
            if (member == "$text" && inner.is_string()) return inner;
        }
        Json out = Json::object();
        for (const auto& [member, inner] : value.items()) {
            // The member's own name replaces the inherited key, so a "label" nested inside "range"
            // isn't treated as a reference.
            auto resolved = resolve_value(inner, member, depth + 1, context);
            if (!resolved) return resolved;
            out[member] = std::move(*resolved);
        }
        return out;
    }
    if (value.is_string()) return resolve_string(value.get_ref<const std::string&>(), key, context);
    return value;
}

}  // namespace

bool is_reference_param(std::string_view key) {
    if (listed(kReferenceKeys, key)) return true;
    for (std::string_view tail : kReferenceEndings) {
        if (ends_with_ignore_case(key, tail)) return true;
    }
    return false;
}

// The root has no key, so a bare string passed as the parameters can have templates filled but
// can't be read as a token.
calvix::Expected<Json, ResolveError> resolve_step_params(const Json& params,
                                                         const StepContext& context) {
    return resolve_value(params, std::nullopt, 0, context);
}

calvix::Expected<std::string, ResolveError> fill_text_template(std::string_view text,
                                                               const StepContext& context) {
    if (text.find("{{") == std::string_view::npos) return std::string(text);
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find("{{", pos);
        if (open == std::string_view::npos) {
            out += text.substr(pos);
            break;
        }
        out += text.substr(pos, open - pos);
        // Tested before looking for a close, or an escape would be read as a template. In "a
        // {{{{b}}" the four braces give "{{" and scanning resumes at "b"; the remaining "}}" has
        // no opening and is copied, giving "a {{b}}".
        if (text.substr(open, 4) == "{{{{") {
            out += "{{";
            pos = open + 4;
            continue;
        }
        const std::size_t close = text.find("}}", open + 2);
        // An opening without a close is plain text, not an error.
        if (close == std::string_view::npos) {
            out += text.substr(open);
            break;
        }
        // The first "}}" ends the template. With Input at B2:D10 on the context sheet,
        // "=SUM({{Input.col(2)}})" becomes "=SUM(C2:C10)".
        auto range = resolve_step_reference(text.substr(open + 2, close - open - 2), context);
        if (!range) return std::unexpected(std::move(range.error()));
        out += sheet_range_text(*range, context);
        pos = close + 2;
    }
    return out;
}

// Forms are tried in a fixed order: token, sheet-qualified range, plain range, then name or table.
// An input therefore hides a defined name spelled the same way.
calvix::Expected<SheetRange, ResolveError> resolve_step_reference(std::string_view text,
                                                                  const StepContext& context) {
    const std::string_view t = trim_white_space(text);
    if (is_macro_token(t, context)) return eval_macro_token(t, context);
    // From here on the context must hold a workbook, since the pointer is dereferenced for every
    // text that isn't a token.
    const model::Workbook& book = *context.workbook;
    // Splitting at the last "!" keeps one inside a quoted sheet name: "'A!B'!C2" gives the sheet
    // "'A!B'" and the range "C2".
    if (const std::size_t bang = t.rfind('!'); bang != std::string_view::npos) {
        const std::string sheet_name = unquote_sheet_name(t.substr(0, bang));
        const std::optional<std::size_t> sheet = book.sheet_index(sheet_name);
        if (!sheet)
            return std::unexpected(ResolveError{"There is no sheet named '" + sheet_name + "'."});
        const std::optional<RangeRef> range = parse_range_ref(t.substr(bang + 1));
        if (!range)
            return std::unexpected(ResolveError{"'" + std::string(t) + "' isn't a reference."});
        return SheetRange{*sheet, *range};
    }
    if (const std::optional<RangeRef> range = parse_range_ref(t))
        return SheetRange{context.context_sheet, *range};
    return resolve_name_or_table(t, book, context.context_sheet);
}

// Without a workbook, or when the sheet index finds no sheet, the result is the plain A1 text.
std::string sheet_range_text(const SheetRange& range, const StepContext& context) {
    if (range.sheet == context.context_sheet || !context.workbook) return range.range.to_a1();
    const model::Sheet* sheet = context.workbook->find_sheet(range.sheet);
    if (!sheet) return range.range.to_a1();
    return quote_sheet_name(sheet->name) + "!" + range.range.to_a1();
}

}  // namespace calvix::engine
