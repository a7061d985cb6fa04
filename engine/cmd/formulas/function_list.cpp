// engine/cmd/formulas/function_list.cpp — the function list, "formulas.functions",
// "formulas.insertFunction" and the function-library buttons.
#include "engine/cmd/formulas/function_list.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/cmd/formulas/formulas_handlers.h"
#include "engine/commands/run_command.h"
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
// The array takes its size from its rows, so adding or dropping one stops the build until this
// number is changed too.
static_assert(std::size(kEvaluatorFunctions) == 33);

// Only A to Z move, by 32: 'A' (65) becomes 'a' (97). Other bytes, including those of non-ASCII
// letters, pass unchanged whatever the locale.
char lower_ascii(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Folds only `text`, so `lowered` must already be lower case: "Text" equals "text" here, but not
// "Text". The size test comes first because std::equal is given no end for the second string.
bool equals_lowered(std::string_view text, std::string_view lowered) {
    return text.size() == lowered.size() &&
           std::equal(text.begin(), text.end(), lowered.begin(),
                      [](char a, char b) { return lower_ascii(a) == b; });
}

// Whether `text`, lowered, holds `needle` (already lowered).
bool contains_lowered(std::string_view text, std::string_view needle) {
    const std::size_t m = needle.size();
    // An empty needle is found in every text, and this must return before needle[0] is read.
    if (m == 0) return true;
    if (m > text.size()) return false;
    // The last start is text.size() - m, which keeps text[i + j] in bounds. For "SUMIF" and "mi",
    // starts 0 and 1 fail on the first letter, and start 2 matches both.
    for (std::size_t i = 0; i + m <= text.size(); ++i) {
        if (lower_ascii(text[i]) != needle[0]) continue;
        // Counting starts at 1 because the first letter has just been matched; j reaches m only on
        // a full match.
        std::size_t j = 1;
        while (j < m && lower_ascii(text[i + j]) == needle[j]) ++j;
        if (j == m) return true;
    }
    return false;
}

// A missing key, a value that is not a string and parameters that are not an object all give
// nullopt, which the filter takes as no condition. An empty string is still a condition: as a
// search it matches everything, as a category only an empty category.
std::optional<std::string> lowered_text(const Json& params, const char* key) {
    if (!params.is_object()) return std::nullopt;
    const auto it = params.find(key);
    if (it == params.end() || !it->is_string()) return std::nullopt;
    std::string text = it->get<std::string>();
    for (char& c : text) c = lower_ascii(c);
    return text;
}

// The one place that sets an entry's JSON shape, shared by function_list_json() and
// list_functions().
Json entry_json(const FunctionListEntry& e) {
    return Json{{"name", e.name},
                {"category", e.category},
                {"signature", e.signature},
                {"description", e.description}};
}

// An entry with the first eight bytes of its name as a number that orders
// as those bytes do (names hold no NUL), so most comparisons of the sort
// are one integer comparison.
struct Keyed {
    std::uint64_t prefix = 0;
    FunctionListEntry entry;
};

// The first byte lands in the highest position and short names are padded with zero bytes. "IF"
// gives 0x4946000000000000, which sorts before "IFS" at 0x4946530000000000. Without the padding
// "B" (0x42) would sort before "AB" (0x4142). The cast to unsigned char stops a byte above 127
// from being sign-extended over the bytes already placed.
Keyed keyed(const FunctionListEntry& entry) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix =
            prefix << 8 | (i < entry.name.size() ? static_cast<unsigned char>(entry.name[i]) : 0u);
    return Keyed{prefix, entry};
}

// Equal prefixes mean equal names or names of at least eight bytes, so only then are the full
// names compared. That comparison also treats bytes as unsigned, so both tests give one order.
bool keyed_less(const Keyed& a, const Keyed& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return a.entry.name < b.entry.name;
}

// Runs the command by its id, so a button answers just what "formulas.functions" answers for that
// category.
CommandResult library_button(Engine& engine, std::string_view category) {
    return run_command(engine, "formulas.functions", Json{{"category", category}});
}

}  // namespace

std::vector<FunctionListEntry> function_list() {
    const auto entries = functions::function_catalogue_init().entries();
    std::vector<Keyed> list;
    list.reserve(entries.size() + std::size(kEvaluatorFunctions));
    for (const functions::FunctionEntry& e : entries)
        list.push_back(
            keyed({e.name, functions::category_name(e.category), e.signature, e.description}));
    // Catalogue names are unique (the catalogue checks it when it is built),
    // so a plain sort orders them as a stable one would.
    std::ranges::sort(list, keyed_less);
    // Marks where the sorted catalogue part ends. The rows appended next are not yet in order with
    // it, so the binary search must stop here.
    const auto catalogue_end = static_cast<std::ptrdiff_t>(list.size());
    for (const FunctionListEntry& row : kEvaluatorFunctions)
        if (const Keyed k = keyed(row);
            !std::binary_search(list.begin(), list.begin() + catalogue_end, k, keyed_less))
            list.push_back(k);
    // The evaluator's rows after the catalogue's: a stable merge keeps a
    // catalogue entry first where names are equal.
    const auto middle = list.begin() + catalogue_end;
    std::stable_sort(middle, list.end(), keyed_less);
    // Needs both halves sorted by keyed_less, which the two sorts above ensure.
    std::inplace_merge(list.begin(), middle, list.end(), keyed_less);
    std::vector<FunctionListEntry> out;
    out.reserve(list.size());
    for (const Keyed& k : list) out.push_back(k.entry);
    return out;
}

std::vector<nlohmann::json> function_list_json() {
    std::vector<Json> out;
    for (const FunctionListEntry& e : function_list()) out.push_back(entry_json(e));
    return out;
}

// Both conditions must already be lower case. The category has to match whole, while the search
// may occur in the name or the description, and an entry stays only if it meets each condition
// given. With "logical" and "lambda", the MAP row above stays because of its description, though
// its name lacks the word.
std::vector<FunctionListEntry> filtered_function_list(const std::optional<std::string>& category,
                                                      const std::optional<std::string>& search) {
    std::vector<FunctionListEntry> list = function_list();
    std::erase_if(list, [&](const FunctionListEntry& e) {
        if (category && !equals_lowered(e.category, *category)) return true;
        return search && !contains_lowered(e.name, *search) &&
               !contains_lowered(e.description, *search);
    });
    return list;
}

// No match gives an empty array, not an error.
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
            // The parenthesis is left open for the arguments: "sum" becomes "=SUM(" after the loop
            // below, which changes only a to z.
            std::string text = "=" + it->get<std::string>() + "(";
            for (char& c : text)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            start_formula(engine, text);
            return Json();
        }
    // Reached without a string `name`: the request asks the interface for its dialog, and the
    // command answers null as it does above.
    engine.ui_requests.push_back(UiRequest{"insertFunction", JsonValue(Json::object())});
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
// The category is spelled as in the table's rows, "MathTrig", since the match ignores case but not
// spaces or signs.
CommandResult math_trig_functions(Engine& engine, const Json&) {
    return library_button(engine, "MathTrig");
}
// Unlike the other buttons it reads its parameters: a string `category` picks the list, and
// anything else falls back to Statistical.
CommandResult more_functions(Engine& engine, const Json& params) {
    if (params.is_object())
        if (const auto it = params.find("category"); it != params.end() && it->is_string())
            return library_button(engine, it->get_ref<const std::string&>());
    return library_button(engine, "Statistical");
}

}  // namespace calvix::engine
