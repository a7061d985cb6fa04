// functions/tests/arrays_catalogue_test.cpp — the rows of the dynamic-array
// section: names, texts, arity, kinds taken whole, categories and the one
// volatile row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/arrays/catalogue.h"
#include "functions/catalogue.h"
#include "functions/tests/section_rows.h"

namespace calvix::functions {
namespace {

// Checks the dynamic-array rows twice against one table of expected values: first as the section
// list hands them out, by position, then by name through the built catalogue. The first test fixes
// order and per-row settings, so inserting, removing or moving a row in the section means changing
// the table in the same place. The second test compares only signatures, since the other fields
// are covered by the first.
constexpr std::uint32_t kAny = kUnlimitedArgs;

// Expected values for one row. The fields are filled by position in the table, so their order here
// must match the initialisers.
struct Row {
    std::string_view name, signature, description;
    std::uint32_t min_args, max_args;
    FunctionCategory category;
    bool is_volatile;
};

constexpr FunctionCategory L = FunctionCategory::Lookup;
constexpr FunctionCategory M = FunctionCategory::MathTrig;

// clang-format off
const Row kRows[] = {
    {"SEQUENCE", "SEQUENCE(rows, [columns], [start], [step])", "Builds an array of evenly stepped numbers.", 1, 4, M, false},
    {"RANDARRAY", "RANDARRAY([rows], [columns], [min], [max], [whole_number])", "Builds an array of random numbers in a range.", 0, 5, M, true},
    {"VSTACK", "VSTACK(array1, [array2], ...)", "Stacks arrays on top of each other.", 1, kAny, L, false},
    {"HSTACK", "HSTACK(array1, [array2], ...)", "Places arrays side by side.", 1, kAny, L, false},
    {"TOROW", "TOROW(array, [ignore], [scan_by_column])", "Flattens an array into a single row, optionally skipping blanks or errors.", 1, 3, L, false},
    {"TOCOL", "TOCOL(array, [ignore], [scan_by_column])", "Flattens an array into a single column, optionally skipping blanks or errors.", 1, 3, L, false},
    {"WRAPROWS", "WRAPROWS(vector, wrap_count, [pad_with])", "Breaks a row or column into rows of the given length.", 2, 3, L, false},
    {"WRAPCOLS", "WRAPCOLS(vector, wrap_count, [pad_with])", "Breaks a row or column into columns of the given length.", 2, 3, L, false},
    {"TAKE", "TAKE(array, rows, [columns])", "Keeps rows or columns from the start (or end) of an array.", 2, 3, L, false},
    {"DROP", "DROP(array, rows, [columns])", "Removes rows or columns from the start (or end) of an array.", 2, 3, L, false},
    {"CHOOSEROWS", "CHOOSEROWS(array, row_num1, [row_num2], ...)", "Picks rows of an array by position (negative counts from the end).", 2, kAny, L, false},
    {"CHOOSECOLS", "CHOOSECOLS(array, col_num1, [col_num2], ...)", "Picks columns of an array by position (negative counts from the end).", 2, kAny, L, false},
    {"EXPAND", "EXPAND(array, rows, [columns], [pad_with])", "Grows an array to the given size, filling new cells with a pad value.", 2, 4, L, false},
};
// clang-format on

TEST(ArraysSection, RowsInOrder) {
    // FILTER, SORT, SORTBY and UNIQUE stand before these rows, GROUPBY and
    // PIVOTBY after them (their rows are checked with their family).
    const std::vector<FunctionEntry> section = arrays_section();
    // The 13 rows here plus four before and two after make 19. This is an assertion because the
    // fixed indexes below would run past the end of a shorter section.
    ASSERT_EQ(section.size(), std::size(kRows) + 6);
    EXPECT_EQ(section[3].name, "UNIQUE");
    // With 13 rows this is index 17, directly after EXPAND at index 16.
    EXPECT_EQ(section[std::size(kRows) + 4].name, "GROUPBY");
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        // The offset skips the four leading rows, so SEQUENCE is compared at index 4.
        const FunctionEntry& got = section[i + 4];
        const Row& want = kRows[i];
        SCOPED_TRACE(std::string(want.name));
        expect_row_texts(got, want);
        // One kind is expected whatever the arity: SEQUENCE takes up to four arguments and still
        // lists a single Whole.
        EXPECT_EQ(got.arg_kinds, std::vector<ArgKind>{ArgKind::Whole});
        EXPECT_EQ(got.category, want.category);
        EXPECT_EQ(got.is_volatile, want.is_volatile);
        // Holds for RANDARRAY too, which is volatile through is_volatile alone.
        EXPECT_FALSE(got.volatile_when_collected);
        EXPECT_TRUE(got.listed);
        EXPECT_NE(got.implementation, nullptr);
        EXPECT_EQ(got.lazy_form, LazyForm::None);
    }
    // Runs over the whole section, including the six rows not compared above.
    EXPECT_TRUE(catalogue_problems(section).empty());
}

TEST(ArraysSection, InTheBuiltCatalogue) {
    for (const Row& row : kRows) {
        const FunctionEntry* fn = find_function(row.name);
        // Ends the test on a missing name, before the pointer is dereferenced below.
        ASSERT_NE(fn, nullptr) << row.name;
        EXPECT_EQ(fn->signature, row.signature);
    }
    // A lowercase name with the _xlfn. prefix must reach the same entry, which reports its plain
    // uppercase name.
    EXPECT_EQ(find_function("_xlfn.randarray")->name, "RANDARRAY");
    EXPECT_EQ(find_function("_xlfn.vstack")->name, "VSTACK");
}

}  // namespace
}  // namespace calvix::functions
