// engine/command_families/formulas/function_list.cpp — the function list, "formulas.functions",
// "formulas.insertFunction" and the function-library buttons.
#include "engine/command_families/formulas/function_list.h"

#include <algorithm>
#include <bit>
#include <nlohmann/json.hpp>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/command_families/command_ids.h"
#include "engine/command_families/formulas/formulas_handlers.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "functions/catalogue.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// The forms the evaluator runs itself, which the catalogue need not hold;
// a catalogue entry of the same name wins.
constexpr FunctionListEntry kEvaluatorFunctions[] = {
    {"IF", "Logical", "IF(logical_test, [value_if_true], [value_if_false])",
     "Returns one value if a condition is true and another if it's false."},
    {"IFS", "Logical", "IFS(test1, value1, ...)", "Returns the value of the first true condition."},
    {"IFERROR", "Logical", "IFERROR(value, value_if_error)",
     "Returns a fallback when a value is an error."},
    {"IFNA", "Logical", "IFNA(value, value_if_na)", "Returns a fallback when a value is #N/A."},
    {"CHOOSE", "Lookup", "CHOOSE(index_num, value1, [value2], ...)",
     "Picks a value from a list by position."},
    {"SWITCH", "Logical", "SWITCH(expression, value1, result1, ..., [default])",
     "Matches a value against a list of cases."},
    {"ROW", "Lookup", "ROW([reference])", "Row number of a reference."},
    {"COLUMN", "Lookup", "COLUMN([reference])", "Column number of a reference."},
    {"ROWS", "Lookup", "ROWS(array)", "Number of rows in a reference or array."},
    {"COLUMNS", "Lookup", "COLUMNS(array)", "Number of columns in a reference or array."},
    {"OFFSET", "Lookup", "OFFSET(reference, rows, cols, [height], [width])",
     "A reference shifted from a starting point."},
    {"INDIRECT", "Lookup", "INDIRECT(ref_text, [a1])", "The reference named by a text string."},
    {"INDEX", "Lookup", "INDEX(array, row_num, [column_num], [area_num])",
     "The value or reference at a position."},
    {"SUBTOTAL", "MathTrig", "SUBTOTAL(function_num, ref1, ...)",
     "A subtotal that can skip hidden rows."},
    {"AGGREGATE", "MathTrig", "AGGREGATE(function_num, options, ref1, ...)",
     "An aggregate that can skip hidden rows and errors."},
    {"TEXT", "Text", "TEXT(value, format_text)", "Formats a number as text."},
    {"LET", "Logical", "LET(name1, value1, ..., calculation)", "Names intermediate results."},
    {"LAMBDA", "Logical", "LAMBDA([parameter1, ...], calculation)",
     "Creates a reusable custom function."},
    {"MAP", "Logical", "MAP(array1, ..., lambda)", "Applies a LAMBDA to each value."},
    {"REDUCE", "Logical", "REDUCE(initial_value, array, lambda)",
     "Accumulates an array into one value."},
    {"SCAN", "Logical", "SCAN(initial_value, array, lambda)", "Running accumulation of an array."},
    {"BYROW", "Logical", "BYROW(array, lambda)", "Applies a LAMBDA to each row."},
    {"BYCOL", "Logical", "BYCOL(array, lambda)", "Applies a LAMBDA to each column."},
    {"MAKEARRAY", "Logical", "MAKEARRAY(rows, cols, lambda)", "Builds an array from a LAMBDA."},
    {"CELL", "Information", "CELL(info_type, [reference])", "Information about a cell."},
    {"ISREF", "Information", "ISREF(value)", "TRUE for references."},
    {"ISFORMULA", "Information", "ISFORMULA(reference)", "TRUE when the cell has a formula."},
    {"FORMULATEXT", "Lookup", "FORMULATEXT(reference)", "The formula of a cell as text."},
    {"SHEET", "Information", "SHEET([value])", "Sheet number."},
    {"SHEETS", "Information", "SHEETS([reference])", "Number of sheets."},
    {"AREAS", "Lookup", "AREAS(reference)", "Number of areas in a reference."},
    {"TRIMRANGE", "Lookup", "TRIMRANGE(range, [trim_rows], [trim_cols])",
     "A range or array without its blank outer rows and columns."},
    {"ISOMITTED", "Information", "ISOMITTED(argument)",
     "TRUE when a LAMBDA argument was left out."},
};
static_assert(std::size(kEvaluatorFunctions) == 33);

char lower_ascii(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool equals_lowered(std::string_view text, std::string_view lowered) {
    return text.size() == lowered.size() &&
           std::equal(text.begin(), text.end(), lowered.begin(),
                      [](char a, char b) { return lower_ascii(a) == b; });
}

// Whether `text`, lowered, holds `needle` (already lowered) at `at`.
bool matches_lowered_at(std::string_view text, std::size_t at, std::string_view needle) {
    for (std::size_t j = 0; j < needle.size(); ++j)
        if (lower_ascii(text[at + j]) != needle[j]) return false;
    return true;
}

#ifdef __SSE2__
// Of the sixteen starts from `from`, those whose first byte and last byte
// (at `span` - 1 from it), each with bit 0x20 set, equal `first` and `last`,
// one bit each. `text` holds `from` + 15 + `span` bytes at least.
unsigned candidate_starts(std::string_view text, std::size_t from, std::size_t span, __m128i first,
                          __m128i last) {
    const __m128i fold = _mm_set1_epi8(0x20);
    const auto* at = text.data() + from;
    const __m128i heads = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), fold);
    const __m128i tails =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + span - 1)), fold);
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(heads, first), _mm_cmpeq_epi8(tails, last))));
}
#endif

// Whether `text`, lowered, holds `needle` (already lowered). Every call of
// the list searches every name and description, so this is its hot loop.
bool contains_lowered(std::string_view text, std::string_view needle) {
    const std::size_t m = needle.size();
    if (m == 0) return true;
    if (m > text.size()) return false;
    const std::size_t starts = text.size() - m + 1;
    std::size_t i = 0;
#ifdef __SSE2__
    // Sixteen starts at a time where the text is long enough (names are
    // not): a start is a candidate when its first and last bytes, with bit
    // 0x20 set, equal the needle's so set. A letter matches its two cases
    // that way; the few other bytes that do are turned down by the full
    // comparison. The last, partial block is read as the sixteen starts
    // ending at the last one, those already looked at masked off.
    if (starts >= 16) {
        const __m128i first = _mm_set1_epi8(static_cast<char>(needle.front() | 0x20));
        const __m128i last = _mm_set1_epi8(static_cast<char>(needle.back() | 0x20));
        while (i < starts) {
            const std::size_t from = std::min(i, starts - 16);
            const std::size_t seen = i - from;
            auto candidates = candidate_starts(text, from, m, first, last) >> seen << seen;
            for (; candidates != 0; candidates &= candidates - 1)
                if (matches_lowered_at(
                        text, from + static_cast<std::size_t>(std::countr_zero(candidates)),
                        needle))
                    return true;
            i = from + 16;
        }
        return false;
    }
#endif
    for (; i < starts; ++i)
        if (matches_lowered_at(text, i, needle)) return true;
    return false;
}

std::optional<std::string> lowered_text(const Json& params, const char* key) {
    const std::optional<std::string_view> given = param_str(params, key);
    if (!given) return std::nullopt;
    std::string text(*given);
    for (char& c : text) c = lower_ascii(c);
    return text;
}

Json entry_json(const FunctionListEntry& e) {
    Json out(Json::value_t::object);
    auto& fields = out.get_ref<Json::object_t&>();
    fields.emplace("name", e.name);
    fields.emplace("category", e.category);
    fields.emplace("signature", e.signature);
    fields.emplace("description", e.description);
    return out;
}

// An entry with the first eight bytes of its name as a number that orders
// as those bytes do (names hold no NUL), so most comparisons of the sort
// are one integer comparison.
struct Keyed {
    std::uint64_t prefix = 0;
    FunctionListEntry entry;
};

Keyed keyed(const FunctionListEntry& entry) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix =
            prefix << 8 | (i < entry.name.size() ? static_cast<unsigned char>(entry.name[i]) : 0u);
    return Keyed{prefix, entry};
}

bool keyed_less(const Keyed& a, const Keyed& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return a.entry.name < b.entry.name;
}

CommandResult library_button(Engine& engine, std::string_view category) {
    return run_command(engine, command_ids::kFormulasFunctions, Json{{"category", category}});
}

}  // namespace

std::vector<FunctionListEntry> function_list() {
    return filtered_function_list(std::nullopt, std::nullopt);
}

std::vector<nlohmann::json> function_list_json() {
    std::vector<Json> out;
    for (const FunctionListEntry& e : function_list()) out.push_back(entry_json(e));
    return out;
}

std::vector<FunctionListEntry> filtered_function_list(const std::optional<std::string>& category,
                                                      const std::optional<std::string>& search) {
    const functions::FunctionCatalogue& catalogue = functions::function_catalogue_init();
    const auto passes = [&](const FunctionListEntry& e) {
        if (category && !equals_lowered(e.category, *category)) return false;
        return !search || contains_lowered(e.name, *search) ||
               contains_lowered(e.description, *search);
    };
    // Filtering comes first, so only the entries shown are sorted.
    std::vector<Keyed> list;
    for (const functions::FunctionEntry& e : catalogue.entries())
        if (const FunctionListEntry row{e.name, functions::category_name(e.category), e.signature,
                                        e.description};
            passes(row))
            list.push_back(keyed(row));
    // An evaluator form the catalogue names gives way to the catalogue's
    // entry, whether or not that entry passes the filters.
    for (const FunctionListEntry& row : kEvaluatorFunctions)
        if (passes(row))
            if (const functions::FunctionEntry* e = catalogue.find(row.name);
                !e || e->name != row.name)
                list.push_back(keyed(row));
    // Names are unique now (the catalogue checks its own when it is built),
    // so a plain sort gives the one byte order.
    std::ranges::sort(list, keyed_less);
    std::vector<FunctionListEntry> out;
    out.reserve(list.size());
    for (const Keyed& k : list) out.push_back(k.entry);
    return out;
}

CommandResult list_functions(Engine&, const Json& params) {
    Json out = Json::array();
    for (const FunctionListEntry& e :
         filtered_function_list(lowered_text(params, "category"), lowered_text(params, "search")))
        out.push_back(entry_json(e));
    return out;
}

CommandResult insert_function(Engine& engine, const Json& params) {
    if (params.is_object())
        if (const auto it = params.find("name"); it != params.end() && it->is_string()) {
            std::string text = "=" + it->get<std::string>() + "(";
            for (char& c : text)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            start_formula(engine, text);
            return Json();
        }
    engine.ui_requests.push_back(
        UiRequest::open_dialog(RequestedDialog::InsertFunction, JsonValue(Json::object())));
    return Json();
}

CommandResult financial_functions(Engine& engine, const Json&) {
    return library_button(engine, "Financial");
}
CommandResult logical_functions(Engine& engine, const Json&) {
    return library_button(engine, "Logical");
}
CommandResult text_functions(Engine& engine, const Json&) {
    return library_button(engine, "Text");
}
CommandResult date_time_functions(Engine& engine, const Json&) {
    return library_button(engine, "DateTime");
}
CommandResult lookup_functions(Engine& engine, const Json&) {
    return library_button(engine, "Lookup");
}
CommandResult math_trig_functions(Engine& engine, const Json&) {
    return library_button(engine, "MathTrig");
}
CommandResult more_functions(Engine& engine, const Json& params) {
    if (params.is_object())
        if (const auto it = params.find("category"); it != params.end() && it->is_string())
            return library_button(engine, it->get_ref<const std::string&>());
    return library_button(engine, "Statistical");
}

}  // namespace calvix::engine
