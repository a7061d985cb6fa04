// functions/tests/information_catalogue_test.cpp — the rows of the
// information, logical, web and cube section: names, texts, arity, kinds,
// categories, and where they sit in the built catalogue.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "functions/catalogue.h"
#include "functions/information/catalogue.h"
#include "functions/limits.h"
#include "functions/tests/section_rows.h"

namespace calvix::functions {
namespace {

// Checks the section's rows twice against one hand-written table: first as information_section()
// returns them, then as find_function() gives them out of the built catalogue. The first pass
// pairs row i with table entry i, so the order of the table is part of what is tested. The second
// pass looks rows up by name and cares only about the single-cell flags, which are empty in the
// section and filled in later. A separate tally of categories does not use the table at all.
constexpr std::uint32_t kAny = kUnlimitedArgs;
// Scalar marks arguments that take one value at a time, so an array is answered element by
// element; ISERR over a two-element array gives two answers.
constexpr ArgKind S = ArgKind::Scalar;
// Whole marks arguments handed over as they stand, arrays included. TYPE depends on it: a written
// 1 x 1 array answers 64, which a function fed one element at a time could not tell.
constexpr ArgKind W = ArgKind::Whole;
using C = FunctionCategory;

// One expected row, filled by position in the table below. The first three fields share a type, so
// swapping two texts still compiles and shows up only as a failed comparison. The views point at
// string literals, which live as long as the program.
struct InformationCatalogueRow {
    std::string_view name, signature, description;
    // Both bounds are inclusive: NA is 0 and 0, IF is 1 and 3. A maximum of kAny means that there
    // is no fixed upper limit, as for AND.
    std::uint32_t min_args, max_args;
    // A single kind per row is enough, because no function in this section mixes kinds between its
    // arguments.
    ArgKind kind;
    FunctionCategory category;
};

// clang-format off
const InformationCatalogueRow kInformationCatalogueRows[] = {
    {"ISBLANK", "ISBLANK(value)", "TRUE when the value refers to an empty cell.", 1, 1, S, C::Information},
    {"ISERR", "ISERR(value)", "TRUE when the value is any error other than #N/A.", 1, 1, S, C::Information},
    {"ISERROR", "ISERROR(value)", "TRUE when the value is any error.", 1, 1, S, C::Information},
    {"ISNA", "ISNA(value)", "TRUE when the value is the #N/A error.", 1, 1, S, C::Information},
    {"ISNUMBER", "ISNUMBER(value)", "TRUE when the value is a number.", 1, 1, S, C::Information},
    {"ISTEXT", "ISTEXT(value)", "TRUE when the value is text.", 1, 1, S, C::Information},
    {"ISNONTEXT", "ISNONTEXT(value)", "TRUE when the value is anything other than text.", 1, 1, S, C::Information},
    {"ISLOGICAL", "ISLOGICAL(value)", "TRUE when the value is TRUE or FALSE.", 1, 1, S, C::Information},
    {"ISEVEN", "ISEVEN(number)", "TRUE when the integer part of a number is even.", 1, 1, S, C::Information},
    {"ISODD", "ISODD(number)", "TRUE when the integer part of a number is odd.", 1, 1, S, C::Information},
    {"TYPE", "TYPE(value)", "Returns a code for the kind of value: 1 number, 2 text, 4 logical, 16 error, 64 array.", 1, 1, W, C::Information},
    {"ERROR.TYPE", "ERROR.TYPE(error_val)", "Returns the number identifying an error value, or #N/A if it is not an error.", 1, 1, S, C::Information},
    {"NA", "NA()", "Returns the #N/A error value.", 0, 0, S, C::Information},
    {"N", "N(value)", "Converts a value to a number: numbers stay, TRUE is 1, everything else is 0.", 1, 1, W, C::Information},
    {"INFO", "INFO(type_text)", "Returns information about the operating environment.", 1, 1, S, C::Information},
    {"AND", "AND(logical1, [logical2], ...)", "TRUE when every argument is TRUE.", 1, kAny, W, C::Logical},
    {"OR", "OR(logical1, [logical2], ...)", "TRUE when at least one argument is TRUE.", 1, kAny, W, C::Logical},
    {"XOR", "XOR(logical1, [logical2], ...)", "TRUE when an odd number of arguments are TRUE.", 1, kAny, W, C::Logical},
    {"NOT", "NOT(logical)", "Reverses a logical value.", 1, 1, S, C::Logical},
    {"TRUE", "TRUE()", "Returns the logical value TRUE.", 0, 0, S, C::Logical},
    {"FALSE", "FALSE()", "Returns the logical value FALSE.", 0, 0, S, C::Logical},
    {"IF", "IF(logical_test, [value_if_true], [value_if_false])", "Returns one value if a condition is true and another if it's false.", 1, 3, W, C::Logical},
    {"IFS", "IFS(test1, value1, ...)", "Returns the value of the first true condition.", 2, kAny, W, C::Logical},
    {"IFERROR", "IFERROR(value, value_if_error)", "Returns a fallback when a value is an error.", 2, 2, W, C::Logical},
    {"IFNA", "IFNA(value, value_if_na)", "Returns a fallback when a value is #N/A.", 2, 2, W, C::Logical},
    {"SWITCH", "SWITCH(expression, value1, result1, ..., [default])", "Matches a value against a list of cases.", 3, kAny, W, C::Logical},
    {"CHOOSE", "CHOOSE(index_num, value1, [value2], ...)", "Picks a value from a list by position.", 2, kAny, W, C::Lookup},
    {"HYPERLINK", "HYPERLINK(link_location, [friendly_name])", "Creates a link; the cell shows the friendly name, or the link itself.", 1, 2, S, C::Information},
    {"ENCODEURL", "ENCODEURL(text)", "Percent-encodes text for use in a URL.", 1, 1, S, C::Web},
    {"WEBSERVICE", "WEBSERVICE(url)", "Fetches data from a web service (not available; returns #VALUE!).", 1, 1, S, C::Web},
    {"FILTERXML", "FILTERXML(xml, xpath)", "Extracts data from XML with an XPath (not available; returns #VALUE!).", 2, 2, S, C::Web},
    {"CUBEKPIMEMBER", "CUBEKPIMEMBER(connection, kpi_name, kpi_property, [caption])", "Returns a key performance indicator property from a cube (no cube connections; #N/A).", 3, 4, W, C::Cube},
    {"CUBEMEMBER", "CUBEMEMBER(connection, member_expression, [caption])", "Returns a member or tuple from a cube (no cube connections; #N/A).", 2, 3, W, C::Cube},
    {"CUBEMEMBERPROPERTY", "CUBEMEMBERPROPERTY(connection, member_expression, property)", "Returns a property of a cube member (no cube connections; #N/A).", 3, 3, W, C::Cube},
    {"CUBERANKEDMEMBER", "CUBERANKEDMEMBER(connection, set_expression, rank, [caption])", "Returns the nth member of a cube set (no cube connections; #N/A).", 3, 4, W, C::Cube},
    {"CUBESET", "CUBESET(connection, set_expression, [caption], [sort_order], [sort_by])", "Defines a set of cube members (no cube connections; #N/A).", 2, 5, W, C::Cube},
    {"CUBESETCOUNT", "CUBESETCOUNT(set)", "Counts the items in a cube set (no cube connections; #N/A).", 1, 1, W, C::Cube},
    {"CUBEVALUE", "CUBEVALUE(connection, [member_expression1], ...)", "Returns an aggregated value from a cube (no cube connections; #N/A).", 1, kAny, W, C::Cube},
};
// clang-format on

TEST(InformationSection, RowsInOrder) {
    // Held in a local so that the size check, the loop and the final check all look at the same
    // rows.
    const std::vector<FunctionEntry> section = information_section();
    // This has to stop the test rather than just record a failure: the loop is bounded by the
    // section's size but also indexes the table, and a section with more rows would read past the
    // table's end.
    ASSERT_EQ(section.size(), std::size(kInformationCatalogueRows));
    for (std::size_t i = 0; i < section.size(); ++i) {
        const FunctionEntry& got = section[i];
        const InformationCatalogueRow& want = kInformationCatalogueRows[i];
        // Names the function in every failure reported inside this pass, including those raised
        // within expect_row_texts, where the loop index would otherwise be unknown.
        SCOPED_TRACE(std::string(want.name));
        expect_row_texts(got, want);
        // Vector equality also compares length, so a function with several arguments still has
        // exactly one entry: IF takes up to three arguments and lists {Whole}, not three copies.
        EXPECT_EQ(got.arg_kinds, std::vector<ArgKind>{want.kind});
        EXPECT_EQ(got.category, want.category);
        EXPECT_FALSE(got.is_volatile);
        // The section itself must leave these empty, even for ISEVEN and ISODD; the flags appear
        // only in the built catalogue, which the last test reads.
        EXPECT_TRUE(got.single_cell_flags.empty());
        EXPECT_NE(got.implementation, nullptr);
    }
    // Looks at the section as a whole once the rows have been compared one by one; an empty result
    // means that no problem was reported.
    EXPECT_TRUE(catalogue_problems(section).empty());
}

// Adding a function to the section means changing a number here as well as adding a table row. The
// counts sum to 38, the number of table rows. CHOOSE is the single Lookup row, although it stands
// among the logical functions.
TEST(InformationSection, CategoryCounts) {
    std::map<FunctionCategory, int> counts;
    // Indexing the map creates a missing category at 0 before the increment, so only categories
    // that occur get an entry. The comparison therefore also fails on a category that is not
    // expected.
    for (const FunctionEntry& f : information_section()) ++counts[f.category];
    // The expected map is wrapped in parentheses because the macro would otherwise split it into
    // several arguments at its commas.
    EXPECT_EQ(
        counts,
        (std::map<FunctionCategory, int>{
            {C::Information, 16}, {C::Logical, 11}, {C::Web, 3}, {C::Cube, 7}, {C::Lookup, 1}}));
}

TEST(InformationSection, FoundInTheBuiltCatalogueWithFlags) {
    // The catalogue adds the single-cell flags: ISEVEN and ISODD refuse a
    // multi-cell range; no other row of the section has any.
    for (const InformationCatalogueRow& row : kInformationCatalogueRows) {
        // Goes through the public lookup by name, so this also proves that each row of the section
        // reached the built catalogue.
        const FunctionEntry* fn = find_function(row.name);
        // Stops the test on a missing name, since the pointer is dereferenced just below.
        ASSERT_NE(fn, nullptr) << row.name;
        // Both flagged functions take one argument, so their expected list holds a single 1.
        const bool flagged = row.name == "ISEVEN" || row.name == "ISODD";
        EXPECT_EQ(fn->single_cell_flags,
                  flagged ? std::vector<std::uint8_t>{1} : std::vector<std::uint8_t>{})
            << row.name;
    }
    // The lookup ignores surrounding spaces, letter case and the _xlfn. prefix, and the entry
    // found carries the plain upper-case name.
    EXPECT_EQ(find_function(" _xlfn.iferror ")->name, "IFERROR");
    EXPECT_EQ(find_function("error.type")->name, "ERROR.TYPE");
}

}  // namespace
}  // namespace calvix::functions
