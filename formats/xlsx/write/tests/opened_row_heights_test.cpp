// formats/xlsx/write/tests/opened_row_heights_test.cpp — the row heights a workbook
// file states hold when it is opened: the open-time pass fits only the rows
// the file gave no height.
#include <gtest/gtest.h>

#include <string>

#include "engine/files/workbook_encoding.h"
#include "engine/files/workbook_loading.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/write/tests/files_registered.h"
#include "model/workbook.h"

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

// A package of one sheet whose format states `default_pt` and whose row 1
// states `row_pt` without customHeight; `font_pt` is the size of the
// workbook's normal font.
std::string stated_heights_package(const char* default_pt, const char* row_pt,
                                   const char* font_pt) {
    testing::PackageParts parts;
    parts.styles = "<styleSheet xmlns=\"" + testing::kMainNs +
                   "\"><fonts count=\"1\"><font><sz val=\"" + font_pt +
                   "\"/><name val=\"Calibri\"/></font></fonts><fills count=\"1\"><fill/></fills>"
                   "<borders count=\"1\"><border/></borders><cellXfs count=\"1\"><xf/></cellXfs>"
                   "</styleSheet>";
    parts.sheets.emplace_back(
        "S", "<worksheet xmlns=\"" + testing::kMainNs + "\"><sheetFormatPr defaultRowHeight=\"" +
                 default_pt + "\"/><sheetData><row r=\"1\" ht=\"" + row_pt +
                 "\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\" ht=\"" + default_pt +
                 "\"><c r=\"A2\"><v>2</v></c></row></sheetData></worksheet>");
    return testing::build_package(parts);
}

// A row's stated height is measured against the sheet's own default, which
// the format element gives before the rows: one that differs from it holds
// through opening and saving, one equal to it stays the default.
TEST(OpenedRowHeights, StatedHeightsAreMeasuredAgainstTheSheetsDefault) {
    testing::XlsxFilesRegistered registered;
    const struct {
        const char* what;
        const char* default_pt;
        const char* row_pt;
        const char* font_pt;
    } cases[] = {
        {"15 pt rows on a 12.75 pt sheet", "12.75", "15", "10"},
        {"15 pt rows on a larger font's 21 pt sheet", "21", "15", "16"},
        {"the initial default stated on a taller sheet", "18", "15", "11"},
    };
    for (const auto& c : cases) {
        std::string bytes = stated_heights_package(c.default_pt, c.row_pt, c.font_pt);
        const float stated = std::stof(c.row_pt) * 4 / 3;
        const float standard = std::stof(c.default_pt) * 4 / 3;
        for (int round = 0; round < 2; ++round) {
            auto opened = engine::open_workbook_file(
                "rows.xlsx", engine::SniffedBytes(std::move(bytes)), std::nullopt, false);
            ASSERT_TRUE(opened) << c.what << ": " << opened.error().text;
            const model::Sheet& sheet = opened->workbook.sheet(0);
            EXPECT_NEAR(sheet.default_row_height, standard, 0.01f) << c.what;
            EXPECT_NEAR(sheet.row_height(0), stated, 0.01f) << c.what << ", round " << round;
            // (A larger font's rows without a height of their own are fitted.)
            if (std::stof(c.font_pt) <= 11)
                EXPECT_FALSE(sheet.rows->contains(1)) << c.what << ": the default is no record";
            auto file = engine::encode_workbook_for_path(opened->workbook, "rows.xlsx");
            ASSERT_TRUE(file) << file.error();
            bytes = std::move(*file).joined();
        }
    }
}

}  // namespace
}  // namespace calvix::xlsx
