// functions/tests/lookup_catalogue_test.cpp — the rows of the lookup and
// reference section: names, texts, arity, kinds, and the evaluator's forms
// that XLOOKUP, INDEX, ROWS and COLUMNS carry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/catalogue.h"
#include "functions/lookup/catalogue.h"
#include "functions/tests/section_rows.h"

namespace calvix::functions {
namespace {

// Holds the expected lookup section as a table and compares the real one with it twice: once as
// the list that lookup_section returns, position by position, and once through find_function by
// name. The order of the table therefore matters as much as its contents. Argument kinds are
// written as digits and expanded by kinds_of before the comparison, while the lazy form is worked
// out from the name inside the test.
struct LookupCatalogueRow {
    std::string_view name, signature, description;
    std::uint32_t min_args, max_args;
    std::string_view kinds;  // one digit per position: 0 whole, 1 scalar
};

// clang-format off
const LookupCatalogueRow kLookupCatalogueRows[] = {
    {"VLOOKUP", "VLOOKUP(lookup_value, table_array, col_index_num, [range_lookup])", "Finds a value in the first column of a table and returns the value in the same row of another column.", 3, 4, "1011"},
    {"HLOOKUP", "HLOOKUP(lookup_value, table_array, row_index_num, [range_lookup])", "Finds a value in the first row of a table and returns the value in the same column of another row.", 3, 4, "1011"},
    {"LOOKUP", "LOOKUP(lookup_value, lookup_vector, [result_vector])", "Approximate lookup in a sorted vector or the first row/column of an array.", 2, 3, "100"},
    {"MATCH", "MATCH(lookup_value, lookup_array, [match_type])", "Returns the 1-based position of a value in a row or column.", 2, 3, "101"},
    {"XLOOKUP", "XLOOKUP(lookup_value, lookup_array, return_array, [if_not_found], [match_mode], [search_mode])", "Searches a row or column and returns the matching item, row or column from another array.", 3, 6, "100000"},
    {"XMATCH", "XMATCH(lookup_value, lookup_array, [match_mode], [search_mode])", "Returns the position of a value in a row or column with flexible match and search modes.", 2, 4, "1011"},
    // The evaluator runs these three itself; the row carries the texts and
    // counts of its own form and the implementation for calls with values.
    {"INDEX", "INDEX(array, row_num, [column_num], [area_num])", "The value or reference at a position.", 1, 4, "0111"},
    {"ROWS", "ROWS(array)", "Number of rows in a reference or array.", 1, 1, "0"},
    {"COLUMNS", "COLUMNS(array)", "Number of columns in a reference or array.", 1, 1, "0"},
    {"TRANSPOSE", "TRANSPOSE(array)", "Swaps the rows and columns of an array.", 1, 1, "0"},
    {"ADDRESS", "ADDRESS(row_num, column_num, [abs_num], [a1], [sheet_text])", "Builds a cell address as text from row and column numbers.", 2, 5, "1"},
};
// clang-format on

std::vector<ArgKind> kinds_of(std::string_view digits) {
    // Any digit but 1 becomes Whole, so "1011" gives Scalar, Whole, Scalar, Scalar.
    std::vector<ArgKind> kinds;
    for (char d : digits) kinds.push_back(d == '1' ? ArgKind::Scalar : ArgKind::Whole);
    return kinds;
}

TEST(LookupSection, RowsInOrder) {
    const std::vector<FunctionEntry> section = lookup_section();
    // This must stop the test on a mismatch: the loop indexes the table by the section's
    // positions, and a longer section would read past its end.
    ASSERT_EQ(section.size(), std::size(kLookupCatalogueRows));
    for (std::size_t i = 0; i < section.size(); ++i) {
        const FunctionEntry& got = section[i];
        const LookupCatalogueRow& want = kLookupCatalogueRows[i];
        SCOPED_TRACE(std::string(want.name));
        expect_row_texts(got, want);
        // The lists are compared as they stand, without padding to max_args. ADDRESS takes up to
        // five arguments but is expected to hold a single kind.
        EXPECT_EQ(got.arg_kinds, kinds_of(want.kinds));
        EXPECT_EQ(got.category, FunctionCategory::Lookup);
        EXPECT_FALSE(got.is_volatile);
        EXPECT_FALSE(got.volatile_when_collected);
        EXPECT_NE(got.implementation, nullptr);
        // Four names carry a form of their own and the rest must be None, so a new row with a lazy
        // form needs a branch here too.
        const LazyForm form = want.name == "XLOOKUP"   ? LazyForm::XLookupReference
                              : want.name == "INDEX"   ? LazyForm::Index
                              : want.name == "ROWS"    ? LazyForm::Rows
                              : want.name == "COLUMNS" ? LazyForm::Columns
                                                       : LazyForm::None;
        EXPECT_EQ(got.lazy_form, form);
    }
    EXPECT_TRUE(catalogue_problems(section).empty());
}

TEST(LookupSection, InTheBuiltCatalogue) {
    for (const LookupCatalogueRow& row : kLookupCatalogueRows) {
        const FunctionEntry* fn = find_function(row.name);
        // Stops before the null pointer would be dereferenced on the next line.
        ASSERT_NE(fn, nullptr) << row.name;
        EXPECT_EQ(fn->signature, row.signature);
    }
    // A name with the _xlfn. prefix and in lower case reaches the same entry, whose own name stays
    // plain and in upper case.
    EXPECT_EQ(find_function("_xlfn.xlookup")->name, "XLOOKUP");
}

}  // namespace
}  // namespace calvix::functions
