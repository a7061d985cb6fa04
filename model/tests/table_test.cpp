// model/tests/table_test.cpp — the totals functions' names, finding a table
// column by name, and a table's data rows.
#include "model/objects/table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/limits.h"
#include "model/tests/enum_names_check.h"

namespace calvix::model {
namespace {

TEST(TableTest, TotalsFunctionNames) {
    testing::expect_enum_names<TotalsFunction>(
        {"None", "Average", "Count", "CountNums", "Max", "Min", "Sum", "StdDev", "Var", "Custom"});
}

Table table_with_columns(std::vector<std::string> names) {
    Table t;
    t.range = RangeRef{{0, 0}, {9, static_cast<std::uint32_t>(names.size()) - 1}};
    for (std::string& name : names) {
        TableColumn column;
        column.name = std::move(name);
        t.columns.push_back(std::move(column));
    }
    return t;
}

TEST(TableTest, ColumnIndexFoldsAsciiLettersOnly) {
    const Table t =
        table_with_columns({"Region", "Amount", "\xC3\x84rger", "\xC3\xA4rger", "Qty 2", "amount",
                            "Stra\xC3\x9F"
                            "e"});
    struct Case {
        std::string_view name;
        std::optional<std::size_t> index;
    };
    const Case cases[] = {
        {"Amount", 1},
        {"AMOUNT", 1},  // the first of two equal-folding names wins
        {"amount", 1},
        {"aMoUnT", 1},
        {"region", 0},
        {"QTY 2", 4},
        {"\xC3\x84rger", 2},        // Ärger exactly
        {"\xC3\xA4rger", 3},        // ärger is its own column: Ä does not fold
        {"\xC3\x84RGER", 2},        // the ASCII tail folds
        {"STRASSE", std::nullopt},  // no Unicode folding: ß is not SS
        {"STRA\xC3\x9F"
         "E",
         6},
        {"Amount ", std::nullopt},
        {"Amoun", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.column_index(c.name), c.index) << c.name;
    }
    const std::string with_nul("Qty\0 2", 6);
    EXPECT_EQ(t.column_index(with_nul), std::nullopt);
    EXPECT_EQ(Table().column_index("Amount"), std::nullopt);
}

TEST(TableTest, DataRowsLeaveOutHeaderAndTotals) {
    struct Case {
        std::uint32_t first;
        std::uint32_t last;
        bool header;
        bool totals;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> rows;
    };
    const Case cases[] = {
        {4, 10, true, false, std::pair{5u, 10u}},
        {4, 10, true, true, std::pair{5u, 9u}},
        {4, 10, false, true, std::pair{4u, 9u}},
        {4, 10, false, false, std::pair{4u, 10u}},
        {4, 5, true, true, std::nullopt},  // header and totals only
        {4, 6, true, true, std::pair{5u, 5u}},
        {4, 4, true, false, std::nullopt},  // a lone header row
        {4, 4, false, false, std::pair{4u, 4u}},
        {0, 0, true, true, std::nullopt},  // no wrap below row 0
        {0, 0, false, true, std::nullopt},
        {kLastRow, kLastRow, true, false, std::nullopt},  // no wrap past the last row
        {0, kLastRow, true, true, std::pair{1u, kLastRow - 1}},
    };
    for (const Case& c : cases) {
        Table t;
        t.range = RangeRef{{c.first, 2}, {c.last, 5}};
        t.header_row = c.header;
        t.totals_row = c.totals;
        EXPECT_EQ(t.data_rows(), c.rows)
            << c.first << ".." << c.last << " header " << c.header << " totals " << c.totals;
    }
}

}  // namespace
}  // namespace calvix::model
