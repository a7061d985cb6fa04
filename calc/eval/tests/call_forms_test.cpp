// calc/eval/tests/call_forms_test.cpp — the evaluator's own functions as the
// catalogue lists them, the counts each form accepts, and the lookup of an
// own row by name.
#include "calc/eval/call_forms.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "functions/catalogue.h"
#include "functions/catalogue_entry.h"

namespace calvix::calc {
namespace {

using functions::FunctionCategory;
using functions::FunctionEntry;
using C = FunctionCategory;

// The listed catalogue row with an own form named exactly `name`, or null.
const FunctionEntry* own_row(std::string_view name) {
    // The name is compared again after the lookup, so a row reached by another spelling still
    // gives null: "if" or "_XLFN.LET" cannot stand for IF or LET here, however lenient the lookup
    // is. The null check has to come first because the other conditions read the row.
    const FunctionEntry* fn = functions::find_function(name);
    if (fn == nullptr || fn->name != name || !fn->listed || !functions::is_own_form(fn->lazy_form))
        return nullptr;
    return fn;
}

// Whether a call of this function with `count` arguments passes the check of its form. The row
// goes along with the form because its bounds alone do not decide: IFS has minimum 2 and no
// maximum, yet 3 arguments are refused.
bool accepts(const FunctionEntry& fn, std::uint64_t count) {
    return form_accepts(call_form(fn.lazy_form), fn, count);
}

// True when the form is marked as judging its argument count in its own code, which leaves the
// dispatch nothing to check for it.
bool checks_own_count(const FunctionEntry& fn) {
    return call_form(fn.lazy_form).count == FormCount::Itself;
}

// The own rows in catalogue order.
std::vector<const FunctionEntry*> own_rows() {
    std::vector<const FunctionEntry*> rows;
    // Comparing addresses, not names, keeps an entry only when the lookup by its name leads back
    // to that very entry; a second entry under the same name would be left out. The pointers refer
    // to the catalogue's entries and own nothing.
    for (const FunctionEntry& fn : functions::function_catalogue_init().entries())
        if (own_row(fn.name) == &fn) rows.push_back(&fn);
    return rows;
}

// The maximum of rows without an upper limit. It says nothing about pairing, which the form checks
// separately.
constexpr std::uint32_t kAny = functions::kUnlimitedArgs;

// What one catalogue row must hold. The texts are compared in full, so a reworded signature or
// description in the catalogue has to be changed here too.
struct Row {
    const char* name;
    FunctionCategory category;
    const char* signature;
    const char* description;
    std::uint32_t min_args;
    std::uint32_t max_args;
};

// The function list's rows (the catalogue's order is its own).
constexpr Row kExpected[] = {
    {"IF", C::Logical, "IF(logical_test, [value_if_true], [value_if_false])",
     "Returns one value if a condition is true and another if it's false.", 1, 3},
    {"IFS", C::Logical, "IFS(test1, value1, ...)", "Returns the value of the first true condition.",
     2, kAny},
    {"IFERROR", C::Logical, "IFERROR(value, value_if_error)",
     "Returns a fallback when a value is an error.", 2, 2},
    {"IFNA", C::Logical, "IFNA(value, value_if_na)", "Returns a fallback when a value is #N/A.", 2,
     2},
    {"CHOOSE", C::Lookup, "CHOOSE(index_num, value1, [value2], ...)",
     "Picks a value from a list by position.", 2, kAny},
    {"SWITCH", C::Logical, "SWITCH(expression, value1, result1, ..., [default])",
     "Matches a value against a list of cases.", 3, kAny},
    {"ROW", C::Lookup, "ROW([reference])", "Row number of a reference.", 0, kAny},
    {"COLUMN", C::Lookup, "COLUMN([reference])", "Column number of a reference.", 0, kAny},
    {"ROWS", C::Lookup, "ROWS(array)", "Number of rows in a reference or array.", 1, 1},
    {"COLUMNS", C::Lookup, "COLUMNS(array)", "Number of columns in a reference or array.", 1, 1},
    {"OFFSET", C::Lookup, "OFFSET(reference, rows, cols, [height], [width])",
     "A reference shifted from a starting point.", 3, 5},
    {"INDIRECT", C::Lookup, "INDIRECT(ref_text, [a1])", "The reference named by a text string.", 1,
     2},
    {"INDEX", C::Lookup, "INDEX(array, row_num, [column_num], [area_num])",
     "The value or reference at a position.", 1, 4},
    {"SUBTOTAL", C::MathTrig, "SUBTOTAL(function_num, ref1, ...)",
     "A subtotal that can skip hidden rows.", 2, kAny},
    {"AGGREGATE", C::MathTrig, "AGGREGATE(function_num, options, ref1, ...)",
     "An aggregate that can skip hidden rows and errors.", 3, kAny},
    {"TEXT", C::Text, "TEXT(value, format_text)", "Formats a number as text.", 2, 2},
    {"LET", C::Logical, "LET(name1, value1, ..., calculation)", "Names intermediate results.", 3,
     kAny},
    {"LAMBDA", C::Logical, "LAMBDA([parameter1, ...], calculation)",
     "Creates a reusable custom function.", 1, kAny},
    {"MAP", C::Logical, "MAP(array1, ..., lambda)", "Applies a LAMBDA to each value.", 2, kAny},
    {"REDUCE", C::Logical, "REDUCE(initial_value, array, lambda)",
     "Accumulates an array into one value.", 3, 3},
    {"SCAN", C::Logical, "SCAN(initial_value, array, lambda)", "Running accumulation of an array.",
     3, 3},
    {"BYROW", C::Logical, "BYROW(array, lambda)", "Applies a LAMBDA to each row.", 2, 2},
    {"BYCOL", C::Logical, "BYCOL(array, lambda)", "Applies a LAMBDA to each column.", 2, 2},
    {"MAKEARRAY", C::Logical, "MAKEARRAY(rows, cols, lambda)", "Builds an array from a LAMBDA.", 3,
     3},
    {"CELL", C::Information, "CELL(info_type, [reference])", "Information about a cell.", 1, kAny},
    {"ISREF", C::Information, "ISREF(value)", "TRUE for references.", 0, kAny},
    {"ISFORMULA", C::Information, "ISFORMULA(reference)", "TRUE when the cell has a formula.", 0,
     kAny},
    {"FORMULATEXT", C::Lookup, "FORMULATEXT(reference)", "The formula of a cell as text.", 0, kAny},
    {"SHEET", C::Information, "SHEET([value])", "Sheet number.", 0, kAny},
    {"SHEETS", C::Information, "SHEETS([reference])", "Number of sheets.", 0, kAny},
    {"AREAS", C::Lookup, "AREAS(reference)", "Number of areas in a reference.", 1, kAny},
    {"TRIMRANGE", C::Lookup, "TRIMRANGE(range, [trim_rows], [trim_cols])",
     "A range or array without its blank outer rows and columns.", 1, 3},
    {"ISOMITTED", C::Information, "ISOMITTED(argument)",
     "TRUE when a LAMBDA argument was left out.", 0, kAny},
};

TEST(OwnFunctionsTest, TableAsTheFunctionListShowsIt) {
    // With equal sizes and every expected name found below, an own row added to the catalogue but
    // not to the table fails here. The assertion stops the test, since row by row results would
    // mean little after a mismatch.
    ASSERT_EQ(own_rows().size(), std::size(kExpected));
    for (std::size_t i = 0; i < std::size(kExpected); ++i) {
        const Row& want = kExpected[i];
        const FunctionEntry* found = own_row(want.name);
        // Has to stop the test, because the pointer is dereferenced next.
        ASSERT_NE(found, nullptr) << want.name;
        const FunctionEntry& got = *found;
        EXPECT_EQ(got.name, want.name) << i;
        EXPECT_EQ(got.category, want.category) << want.name;
        EXPECT_EQ(got.signature, want.signature) << want.name;
        EXPECT_EQ(got.description, want.description) << want.name;
        EXPECT_EQ(got.min_args, want.min_args) << want.name;
        EXPECT_EQ(got.max_args, want.max_args) << want.name;
    }
}

// Samples on both sides of each limit. IFS takes whole pairs, so 4 is two tests with their values
// and 5 leaves a test without one. LET takes pairs and a final calculation, so 5 is two names and
// 4 lacks the calculation. SWITCH takes both parities from 3 up, since a fourth argument is the
// default. ROW refuses no count at this point, not even 7, though its signature shows one
// reference.
TEST(OwnFunctionsTest, AcceptedCounts) {
    struct Counts {
        const char* name;
        std::initializer_list<std::uint64_t> accepted;
        std::initializer_list<std::uint64_t> refused;
    };
    for (const Counts& c : std::initializer_list<Counts>{
             {"IF", {1, 2, 3}, {0, 4}},
             {"IFS", {2, 4, 254}, {0, 1, 3, 5}},
             {"LET", {3, 5, 255}, {0, 1, 2, 4, 6}},
             {"SWITCH", {3, 4, 5, 255}, {0, 1, 2}},
             {"ROW", {0, 1, 7}, {}},
             {"AREAS", {1, 2}, {0}},
             {"TRIMRANGE", {1, 2, 3}, {0, 4}},
         }) {
        const FunctionEntry* fn = own_row(c.name);
        ASSERT_NE(fn, nullptr) << c.name;
        for (std::uint64_t n : c.accepted) EXPECT_TRUE(accepts(*fn, n)) << c.name << " " << n;
        for (std::uint64_t n : c.refused) EXPECT_FALSE(accepts(*fn, n)) << c.name << " " << n;
    }
}

TEST(OwnFunctionsTest, LookupIsExactAndUpperCase) {
    std::set<std::string> names;
    for (const FunctionEntry* fn : own_rows()) {
        // The round trip from a row to its name and back must end at the same entry.
        EXPECT_EQ(own_row(fn->name), fn) << fn->name;
        names.insert(std::string(fn->name));
    }
    EXPECT_EQ(names.size(), own_rows().size()) << "a name appears twice";
    // Near misses: other case, a mere beginning of a name, a name with letters added, a prefixed
    // name, and SUM, which is not among the expected own rows.
    for (const char* other : {"if", "If", "SUM", "I", "", "IFERRORS", "ISOMITTEDX", "_XLFN.LET"})
        EXPECT_EQ(own_row(other), nullptr) << other;
}

// OFFSET, INDIRECT and INDEX check their counts in their own forms (OFFSET
// and INDIRECT note their volatility first); every other built form leaves
// the check to the dispatch.
TEST(OwnFunctionsTest, OnlyTheReferenceFormsCheckTheirOwnCounts) {
    for (const FunctionEntry* fn : own_rows()) {
        // The flag is compared in both directions: a further form that takes over its own count
        // check fails here until it is named, and so does one of these three that gives it up.
        const bool own_check =
            fn->name == "OFFSET" || fn->name == "INDEX" || fn->name == "INDIRECT";
        EXPECT_EQ(checks_own_count(*fn), own_check) << fn->name;
    }
}

}  // namespace
}  // namespace calvix::calc
