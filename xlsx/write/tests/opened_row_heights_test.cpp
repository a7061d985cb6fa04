// xlsx/write/tests/opened_row_heights_test.cpp — the row heights a workbook
// file lays out hold when it is opened and saved again: a stated height
// stays, and a row without one keeps the default height, wrapped text or
// not, so the saved copy prints on the pages the file was laid out for.
#include <gtest/gtest.h>

#include <string>

#include "engine/files/workbook_encoding.h"
#include "engine/files/workbook_loading.h"
#include "model/workbook.h"
#include "xlsx/read_package.h"
#include "xlsx/tests/package_builder.h"
#include "xlsx/write/tests/files_registered.h"

namespace calvix::xlsx {
namespace {

// Heights in pixels (a point is 4/3 of a pixel).
struct RowCase {
    const char* what;
    std::optional<float> stored;  // the height the file states, if any
    bool custom;                  // stated with customHeight="1"
};

model::Workbook opened(std::string bytes, const char* name) {
    auto book = engine::open_workbook_file(name, std::move(bytes), std::nullopt, false);
    EXPECT_TRUE(book) << book.error();
    return book ? std::move(book->workbook) : model::Workbook();
}

TEST(OpenedRowHeights, StatedHeightsHoldAndRowsWithoutOneKeepTheDefault) {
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
    const model::Workbook back = opened(std::move(*file).joined(), "rows.xlsx");
    const model::Sheet& got = back.sheet(0);
    for (std::uint32_t r = 0; r < std::size(cases); ++r) {
        const RowCase& c = cases[r];
        EXPECT_NEAR(got.row_height(r), c.stored.value_or(got.default_row_height), 0.01f) << c.what;
    }
}

// A sheet of long links wrapped in a narrow column, as a writer lays it out
// at the default height, with heights stated for a few rows only.
std::string links_package() {
    std::string rows;
    for (int r = 1; r <= 40; ++r) {
        std::string attrs;
        if (r == 1 || r == 20) attrs = " ht=\"30\" customHeight=\"1\"";
        if (r == 10 || r == 30) attrs = " ht=\"22.5\"";
        std::string link = "https://example.org/archive/";
        while (link.size() < 153) link += "segment-" + std::to_string(r) + "/";
        const std::string n = std::to_string(r);
        rows += "<row r=\"" + n + "\"" + attrs + "><c r=\"A" + n +
                "\" t=\"inlineStr\" s=\"1\"><is><t>" + link + "</t></is></c><c r=\"B" + n +
                "\"><v>" + n + "</v></c></row>";
    }
    testing::PackageParts parts;
    parts.sheets.emplace_back(
        "Links", "<worksheet xmlns=\"" + testing::kMainNs +
                     "\"><cols><col min=\"1\" max=\"1\" width=\"27.8\" customWidth=\"1\"/></cols>"
                     "<sheetData>" +
                     rows + "</sheetData></worksheet>");
    parts.styles = "<styleSheet xmlns=\"" + testing::kMainNs +
                   "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
                   "</fonts><fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill>"
                   "</fills><borders count=\"1\"><border/></borders><cellXfs count=\"2\"><xf/>"
                   "<xf applyAlignment=\"1\"><alignment wrapText=\"1\"/></xf></cellXfs>"
                   "</styleSheet>";
    return testing::build_package(parts);
}

TEST(OpenedRowHeights, WrappedLinksWithoutAStatedHeightKeepTheDefaultThroughASave) {
    testing::XlsxFilesRegistered registered;
    const std::string original = links_package();
    const model::Workbook book = opened(original, "links.xlsx");
    const model::Sheet& sheet = book.sheet(0);
    ASSERT_GT(sheet.cells().get(0, 0)->style, 0u) << "the links wrap";
    for (std::uint32_t r = 0; r < 40; ++r) {
        const float expected = r == 0 || r == 19   ? 40.0f
                               : r == 9 || r == 29 ? 30.0f
                                                   : sheet.default_row_height;
        EXPECT_NEAR(sheet.row_height(r), expected, 0.01f) << "row " << r + 1;
    }
    // The saved copy states the same heights and no others.
    auto saved = engine::encode_workbook_for_path(book, "links.xlsx");
    ASSERT_TRUE(saved) << saved.error();
    const std::string saved_bytes = std::move(*saved).joined();
    auto first = read_xlsx_package(original);
    auto again = read_xlsx_package(saved_bytes);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(*again->workbook.sheet(0).rows, *first->workbook.sheet(0).rows);
    EXPECT_EQ(again->workbook.sheet(0).rows->size(), 4u);
}

}  // namespace
}  // namespace calvix::xlsx
