// xlsx/write/tests/opened_row_heights_test.cpp — the row heights a workbook
// file states hold when it is opened: the open-time pass fits only the rows
// the file gave no height.
#include <gtest/gtest.h>

#include <string>

#include "engine/files/workbook_encoding.h"
#include "engine/files/workbook_loading.h"
#include "model/workbook.h"
#include "xlsx/write/tests/files_registered.h"

namespace calvix::xlsx {
namespace {

// Heights in pixels (a point is 4/3 of a pixel).
struct RowCase {
    const char* what;
    std::optional<float> stored;  // the height the file states, if any
    bool custom;                  // stated with customHeight="1"
};

TEST(OpenedRowHeights, StatedHeightsHoldAndOnlyRowsWithoutOneAreFitted) {
    testing::XlsxFilesRegistered registered;
    const RowCase cases[] = {
        {"a height lower than the wrapped text needs", 40.0f, false},
        {"a custom height lower than the text needs", 26.0f, true},
        {"a height above what the text needs", 200.0f, false},
        {"no height", std::nullopt, false},
    };
    model::Workbook book;
    model::Style wrapped;
    wrapped.align.wrap = true;
    const std::uint32_t style = book.styles.write().intern(wrapped);
    model::Sheet& sheet = book.sheet_mut(0);
    // Twelve words at 11 points wrap onto several lines in a 64-pixel column.
    const std::string text = "one two three four five six seven eight nine ten eleven twelve";
    for (std::uint32_t r = 0; r < std::size(cases); ++r) {
        ASSERT_TRUE(sheet.set_value(r, 0, Value::text_from_str(text)));
        ASSERT_TRUE(sheet.set_cell_style(r, 0, style));
        if (!cases[r].stored) continue;
        model::LineInfo& line = sheet.rows.write()[r];
        line.size = cases[r].stored;
        line.custom = cases[r].custom;
    }
    auto file = engine::encode_workbook_for_path(book, "rows.xlsx");
    ASSERT_TRUE(file) << file.error();
    auto opened = engine::open_workbook_file(
        "rows.xlsx", engine::SniffedBytes(std::move(*file).joined()), std::nullopt, false);
    ASSERT_TRUE(opened) << opened.error().text;
    const model::Sheet& got = opened->workbook.sheet(0);
    for (std::uint32_t r = 0; r < std::size(cases); ++r) {
        const RowCase& c = cases[r];
        if (c.stored)
            EXPECT_NEAR(got.row_height(r), *c.stored, 0.01f) << c.what;
        else
            EXPECT_GT(got.row_height(r), 60.0f) << c.what << ": fitted to its lines";
    }
}

}  // namespace
}  // namespace calvix::xlsx
