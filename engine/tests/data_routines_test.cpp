// The small routines the data commands share.
#include "engine/command_families/data/data_routines.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/objects/table.h"
#include "model/sheet.h"

namespace calvix::engine {
namespace {

// Stripping takes every leading equals sign but stops at a space, so " =A1" comes back whole. The
// other check ignores surrounding spaces and accepts empty text.
TEST(DataRoutines, EqualsSigns) {
    EXPECT_EQ(strip_leading_equals("==A1"), "A1");
    EXPECT_EQ(strip_leading_equals(" =A1"), " =A1");
    EXPECT_TRUE(is_only_equals(""));
    EXPECT_TRUE(is_only_equals("  ==  "));
    EXPECT_FALSE(is_only_equals("=A1:A3"));
}

TEST(DataRoutines, TablesWildcardsAndFilterParts) {
    std::vector<model::Table> tables(2);
    tables[0].name = "First";
    tables[0].range = RangeRef{{0, 0}, {5, 3}};
    tables[1].name = "Second";
    tables[1].range = RangeRef{{2, 2}, {9, 9}};
    // Row 3, column 3 lies in both ranges, and the earlier table in the list wins.
    EXPECT_EQ(table_name_at(tables, 3, 3), "First");
    EXPECT_EQ(table_name_at(tables, 8, 8), "Second");
    EXPECT_EQ(table_name_at(tables, 20, 0), std::nullopt);

    EXPECT_TRUE(wildcard_equals_ignore_case("Apple", "a*"));
    // The same letter in upper and lower case, as UTF-8 bytes, so folding has to reach past ASCII.
    EXPECT_TRUE(wildcard_equals_ignore_case("\xC3\x84pfel", "\xC3\xA4*"));
    // The tilde makes the star literal, so the pattern matches just "*".
    EXPECT_FALSE(wildcard_equals_ignore_case("x*", "~*"));
    EXPECT_EQ(no_filter_error(), CommandError::message("no filter"));

    EXPECT_EQ(filter_value2("<", nlohmann::json{{"value2", 5}}),
              (std::pair<std::string, std::optional<std::string>>{"<", "5"}));
    EXPECT_EQ(filter_value2("<", nlohmann::json::object()).second, std::nullopt);

    model::Sheet sheet("S");
    sheet.rows.write()[3].hidden = true;
    sheet.rows.write()[4].size = 10.0f;
    // Row key 4 has a record but is not hidden, so it isn't counted.
    EXPECT_EQ(hidden_row_count(sheet), 1u);
}

}  // namespace
}  // namespace calvix::engine
