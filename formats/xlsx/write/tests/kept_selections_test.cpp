// formats/xlsx/write/tests/kept_selections_test.cpp — what a save writes back of the
// kept content: the selections, the sheet names in chart formulas, the
// chart-sheet check with its one parse per chart part, and the kept-part
// step leaving a clashing chart sheet out with what only it reaches.
#include "formats/xlsx/write/kept_selections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "formats/shared/part_name.h"
#include "formats/xlsx/write/kept_parts_writer.h"
#include "formats/xlsx/write/package_parts.h"
#include "model/workbook.h"

namespace calvix::xlsx {
namespace {

constexpr std::string_view kChartType =
    "application/vnd.openxmlformats-officedocument.drawingml.chart+xml";

KeptPart part(std::string name, std::string type, std::string bytes,
              std::vector<Relationship> rels = {}) {
    KeptPart p;
    p.name = std::move(name);
    p.content_type = std::move(type);
    p.data = std::make_shared<const std::string>(std::move(bytes));
    p.relationships = std::move(rels);
    return p;
}

Relationship rel(std::string id, std::string target, std::string kind = "chartsheet") {
    return {std::move(id),
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + kind,
            std::move(target), false};
}

// A chart whose series names `formula`, its cached points filling it to at
// least `size` bytes.
std::string chart_with(const std::string& formula, std::size_t size = 0) {
    std::string chart = "<chartSpace><chart><ser><val><numRef><f>" + formula + "</f><numCache>";
    for (std::size_t i = 0; chart.size() < size; ++i)
        chart += "<pt idx=\"" + std::to_string(i) + "\"><v>" + std::to_string(i * 7) + "</v></pt>";
    return chart + "</numCache></numRef></val></ser></chart></chartSpace>";
}

TEST(KeptSelections, FormulaSheetNames) {
    using V = std::vector<std::string>;
    const struct {
        const char* text;
        V names;
    } cases[] = {
        {"'Old Data'!$A$1:$A$3", {"Old Data"}},
        {"[1]Sheet1!A1", {}},
        {"'[2]Far'!A1", {}},
        {"'It''s'!B2", {"It's"}},
        {"SUM(Alpha!A1,Beta!B2)", {"Alpha", "Beta"}},
        {"(Sheet1!$B$1:$B$4,Sheet1!$C$1)", {"Sheet1", "Sheet1"}},
        {"Sheet1", {}},
        {"'unclosed!A1", {}},
        {"''!A1", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(formula_sheet_names(c.text), c.names) << c.text;
}

TEST(KeptSelections, CopiesAndSelections) {
    const std::vector<Relationship> rels{rel("rId1", "a.xml"), rel("RID2", "b.xml")};
    EXPECT_EQ(relationships_without_ids(rels, {}), rels);
    EXPECT_EQ(relationships_without_ids(rels, {"rId2"}), rels);  // Ids compare exactly
    EXPECT_EQ(relationships_without_ids(rels, {"rId1"}).size(), 1u);
    const std::vector<KeptPart> parts{part("xl/Foo.bin", "", "x"), part("xl/bar.bin", "", "y")};
    EXPECT_EQ(kept_parts_not_present(parts, {}).size(), 2u);
    const auto left = kept_parts_not_present(parts, {part_key("xl/foo.bin")});
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, "xl/bar.bin");
    const std::vector<KeptSheet> sheets{{"A", "rId1", 0, 0, model::SheetVisibility::Visible},
                                        {"B", "rId7", 0, 0, model::SheetVisibility::Visible}};
    const auto moved = kept_sheets_with_new_ids(sheets, {{"rId1", "rId9"}});
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].relationship_id, "rId9");
}

// Chart sheets chart1 .. chartN, each with a drawing that reaches one
// shared chart part whose series names `formula` (of at least `chart_size`
// bytes).
KeptContent chart_sheets(std::size_t count, const std::string& formula,
                         std::size_t chart_size = 0) {
    KeptContent kept;
    kept.parts.push_back(
        part("xl/charts/chart1.xml", std::string(kChartType), chart_with(formula, chart_size)));
    for (std::size_t i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        kept.parts.push_back(part("xl/chartsheets/sheet" + n + ".xml",
                                  "application/vnd.openxmlformats-officedocument.spreadsheetml."
                                  "chartsheet+xml",
                                  "<chartsheet/>",
                                  {rel("rId1", "xl/drawings/drawing" + n + ".xml", "drawing")}));
        kept.parts.push_back(part("xl/drawings/drawing" + n + ".xml", "drawing", "<wsDr/>",
                                  {rel("rId1", "xl/charts/chart1.xml", "chart")}));
        kept.relationships.push_back(rel("rIdC" + n, "xl/chartsheets/sheet" + n + ".xml"));
        kept.sheets.push_back({"Chart " + n, "rIdC" + n, 1, 0, model::SheetVisibility::Visible});
    }
    return kept;
}

TEST(KeptChartSheets, OneParsePerChartPartWhateverTheSheets) {
    model::Workbook book;
    const KeptContent kept = chart_sheets(4096, "Sheet1!$A$1:$A$3");
    KeptChartSheets check(book, kept);
    for (const KeptSheet& s : kept.sheets) EXPECT_TRUE(check.writable(s));
    // Each chart-typed part once: the 4,096 chart sheets and the one chart
    // they share (not once per sheet that reaches it).
    EXPECT_EQ(check.parses(), 4097u);
}

TEST(KeptChartSheets, ALargeSharedChartIsParsedOnce) {
    // 4,096 chart sheets reaching one 24 MiB chart of 1.4 million elements,
    // more than a part's tree may hold: parsed (and refused) once, not once
    // a sheet (which would parse 96 GiB of markup).
    model::Workbook book;
    const KeptContent kept = chart_sheets(4096, "Sheet1!$A$1:$A$3", std::size_t{24} << 20);
    ASSERT_GE(kept.parts.front().bytes().size(), std::size_t{24} << 20);
    KeptChartSheets check(book, kept);
    for (const KeptSheet& s : kept.sheets) ASSERT_TRUE(check.writable(s));
    EXPECT_EQ(check.parses(), 4097u);
}

TEST(KeptChartSheets, NameClashesAndMissingSheets) {
    model::Workbook book;
    book.sheet_mut(0).name = "Sales";
    KeptContent kept = chart_sheets(1, "'Old Data'!$B$1:$B$4");
    kept.sheets[0].name = "SALES";
    KeptChartSheets clash(book, kept);
    EXPECT_FALSE(clash.writable(kept.sheets[0]));
    kept.sheets[0].name = "Chart";
    KeptChartSheets missing(book, kept);
    EXPECT_FALSE(missing.writable(kept.sheets[0]));
    ASSERT_TRUE(book.add_sheet("Old Data"));
    KeptChartSheets present(book, kept);
    EXPECT_TRUE(present.writable(kept.sheets[0]));
    // A sheet whose relationship was not kept cannot be written.
    kept.sheets[0].relationship_id = "rIdGone";
    KeptChartSheets unlinked(book, kept);
    EXPECT_FALSE(unlinked.writable(kept.sheets[0]));
}

TEST(KeptChartSheets, ALeftOutSheetTakesOnlyWhatItAloneReaches) {
    model::Workbook book;
    book.sheet_mut(0).name = "Chart 1";
    auto kept = std::make_shared<KeptContent>(chart_sheets(2, "'Chart 1'!$A$1"));
    kept->parts.push_back(part("customXml/item1.xml", "", "<data/>"));
    kept->relationships.push_back(rel("rIdX", "customXml/item1.xml", "customXml"));
    book.kept_parts = kept;
    PackageParts package(1);
    RelationshipList workbook_rels;
    const KeptWorkbookParts written = write_kept_parts(book, workbook_rels, package);
    ASSERT_EQ(written.sheets.size(), 1u);
    EXPECT_EQ(written.sheets[0].name, "Chart 2");
    std::vector<std::string> names;
    for (const StoredPart& p : package.parts()) names.push_back(p.name);
    const auto has = [&](std::string_view n) { return std::ranges::find(names, n) != names.end(); };
    EXPECT_TRUE(has("customXml/item1.xml"));
    // The shared chart stays (the second sheet reaches it); the first
    // sheet's own part and drawing go.
    EXPECT_EQ(std::ranges::count_if(names,
                                    [](const std::string& n) {
                                        return n.find("_rels") == std::string::npos &&
                                               n.find("kept") != std::string::npos;
                                    }),
              3);
    EXPECT_EQ(workbook_rels.size(), 2u);
}

}  // namespace
}  // namespace calvix::xlsx

namespace calvix::xlsx {
namespace {

TEST(KeptVmlBlock, LargestBlockOfTheSheetsKeptDrawings) {
    model::Workbook book;
    PartNames names;
    EXPECT_EQ(max_kept_vml_shape_block(book, names), 0u);
    auto kept = std::make_shared<KeptContent>();
    kept->parts.push_back(part("xl/drawings/vmlDrawing1.vml",
                               "Application/VND.openxmlformats-officedocument.vmlDrawing",
                               "<xml><v:shape id=\"_x0000_s2049\"/></xml>"));
    book.sheet_mut(0).kept_parts = kept;
    EXPECT_EQ(max_kept_vml_shape_block(book, names), 2u);
    EXPECT_EQ(names.max_vml_block, 2u);
}

}  // namespace
}  // namespace calvix::xlsx
