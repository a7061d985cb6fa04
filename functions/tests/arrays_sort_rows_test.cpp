// functions/tests/arrays_sort_rows_test.cpp — the catalogue rows of FILTER,
// SORT, SORTBY, UNIQUE, GROUPBY and PIVOTBY: texts, arity, kinds, the LAMBDA
// position of the grouping functions, and their place in the catalogue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/arrays/sort_rows.h"
#include "functions/catalogue.h"
#include "functions/tests/section_rows.h"

namespace calvix::functions {
namespace {

// Pins the sort, filter and grouping entries twice: as the lists their two builder functions
// return, and as they sit in the assembled catalogue. The first test joins the lists and pairs
// them by index with a table of expected values, so a reordered entry fails as surely as a changed
// one. The second compares positions by name, and so tolerates entries added between the named
// ones.
struct Row {
    std::string_view name, signature, description;
    std::uint32_t min_args, max_args;
    // Zero-based: GROUPBY's function is its third argument, hence 2, and PIVOTBY's its fourth,
    // hence 3.
    std::uint8_t lambda_at;
};

// clang-format off
const Row kRows[] = {
    {"FILTER", "FILTER(array, include, [if_empty])", "Keeps the rows or columns of an array whose include flag is TRUE.", 2, 3, kNoArgPosition},
    {"SORT", "SORT(array, [sort_index], [sort_order], [by_col])", "Sorts the rows (or columns) of an array by one or more of its columns.", 1, 4, kNoArgPosition},
    {"SORTBY", "SORTBY(array, by_array1, [sort_order1], ...)", "Sorts an array by the values of other arrays of matching size.", 2, kUnlimitedArgs, kNoArgPosition},
    {"UNIQUE", "UNIQUE(array, [by_col], [exactly_once])", "Returns the distinct rows or columns of an array.", 1, 3, kNoArgPosition},
    {"GROUPBY", "GROUPBY(row_fields, values, function, [field_headers], [total_depth], [sort_order], [filter_array], [field_relationship])", "Groups rows by key fields and aggregates the values of each group.", 3, 8, 2},
    {"PIVOTBY", "PIVOTBY(row_fields, col_fields, values, function, [field_headers], [row_total_depth], [row_sort_order], [col_total_depth], [col_sort_order], [filter_array], [relative_to])", "Builds a summary table grouping values by row and column fields.", 4, 11, 3},
};
// clang-format on

TEST(ArraysSortRows, RowsInOrder) {
    // The grouping rows must be appended last, since the expected table lists FILTER to UNIQUE
    // before GROUPBY and PIVOTBY.
    std::vector<FunctionEntry> rows = sort_filter_rows();
    for (FunctionEntry& row : groupby_rows()) rows.push_back(std::move(row));
    // Fatal on a mismatch, because the loop below indexes kRows by positions in rows.
    ASSERT_EQ(rows.size(), std::size(kRows));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FunctionEntry& got = rows[i];
        const Row& want = kRows[i];
        SCOPED_TRACE(std::string(want.name));
        expect_row_texts(got, want);
        // A single kind is expected whatever the arity, even for SORTBY with its unlimited
        // arguments.
        EXPECT_EQ(got.arg_kinds, std::vector<ArgKind>{ArgKind::Whole});
        EXPECT_EQ(got.category, FunctionCategory::Lookup);
        EXPECT_FALSE(got.is_volatile);
        EXPECT_EQ(got.lazy_form, LazyForm::None);
        EXPECT_EQ(got.lambda_at, want.lambda_at);
        EXPECT_NE(got.implementation, nullptr);
    }
    EXPECT_TRUE(catalogue_problems(rows).empty());
}

TEST(ArraysSortRows, InTheDynamicArraySectionAfterTheLookups) {
    const FunctionCatalogue& catalogue = function_catalogue_init();
    const auto position = [&](std::string_view name) {
        const std::span<const FunctionEntry> all = catalogue.entries();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].name == name) return i;
        // An absent name gets the entry count, past every real index, so it fails as the left side
        // of EXPECT_LT.
        return all.size();
    };
    EXPECT_LT(position("ADDRESS"), position("FILTER"));
    EXPECT_LT(position("FILTER"), position("SORT"));
    EXPECT_LT(position("UNIQUE"), position("GROUPBY"));
    EXPECT_LT(position("PIVOTBY"), position("PMT"));
    // Lookup must accept the prefixed, lowercase spelling and still give the plain uppercase name.
    EXPECT_EQ(find_function("_xlfn.groupby")->name, "GROUPBY");
}

}  // namespace
}  // namespace calvix::functions
