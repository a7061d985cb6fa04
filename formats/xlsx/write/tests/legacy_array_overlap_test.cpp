// formats/xlsx/write/tests/legacy_array_overlap_test.cpp — an xlsx file of
// legacy array formulas whose blocks overlap, some of them enough to reach
// the workbook's bound on stored array elements were they counted as they
// would store: a block that cannot be placed shows #SPILL! and takes no
// room, so every cell shows the same once opened, after unrelated edits
// (which evaluate none of the arrays), after Calculate Now, and saved and
// opened again in a fresh engine. Formulas whose refs lie elsewhere than
// their cells keep their texts and refs through a save, in each format that
// keeps formulas, those whose block could not be placed too, and the file
// opened again gives the same book. A value typed into a cell of a ref that
// no block fills comes back from a JSON workbook; an xlsx package holds it
// where opening takes it for the array's, and the save says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/cell_ref.h"
#include "core/limits.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/base64_text.h"
#include "engine/files/tests/temp_folder.h"
#include "formats/xls/tests/xls_builder.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/write/tests/files_registered.h"
#include "model/cells/formula.h"
#include "model/sheet.h"
#include "model/workbook.h"

// A namespace of its own: the tests compile in batches with others.
namespace calvix::xlsx::legacy_array_overlap_tests {
namespace {

using nlohmann::json;

constexpr std::uint32_t kTall = 300;  // formulas in row 1, a number under each

std::string array_cell(const std::string& at, const std::string& ref, const std::string& text) {
    return "<c" + (at.empty() ? std::string() : " r=\"" + at + "\"") + "><f t=\"array\" ref=\"" +
           ref + "\">" + text + "</f></c>";
}

// Row 1: 300 formulas of 1, each over a block in column XFD (not its own
// cell): the first 250 over 64,000 cells each, one row lower each time
// (overlapping, not nested), which would fill the bound exactly; the other
// 50 over XFD{2+2i}:XFD{1048575-2i} (nested). Row 2 holds a number under
// each, so none of them can be placed. Below, formulas over their own
// blocks: A3:A12; B3:B20 holding B5:B8 (one inside another's range); C3:C10
// and C6:C14 (overlapping, not nested).
std::string package() {
    std::string row1 = "<row r=\"1\">";
    std::string row2 = "<row r=\"2\">";
    for (std::uint32_t i = 0; i < kTall; ++i) {
        const std::string ref =
            i < 250 ? "XFD" + std::to_string(2 + i) + ":XFD" + std::to_string(64'001 + i)
                    : "XFD" + std::to_string(2 + 2 * (i - 250)) + ":XFD" +
                          std::to_string(1'048'575 - 2 * (i - 250));
        row1 += array_cell("", ref, "1");
        row2 += "<c><v>" + std::to_string(i) + "</v></c>";
    }
    std::string rows = row1 + "</row>" + row2 + "</row>";
    rows += "<row r=\"3\">" + array_cell("A3", "A3:A12", "1") + array_cell("B3", "B3:B20", "2") +
            array_cell("C3", "C3:C10", "4") + "</row>";
    rows += "<row r=\"5\">" + array_cell("B5", "B5:B8", "3") + "</row>";
    rows += "<row r=\"6\">" + array_cell("C6", "C6:C14", "5") + "</row>";
    testing::PackageParts parts;
    parts.sheets.emplace_back("Sheet1", testing::worksheet_xml(rows));
    return testing::build_package(parts);
}

const engine::Document& active(const engine::Engine& engine) {
    return engine.documents.at(engine.active_doc);
}

// What rows 1 to 20 of the formulas' columns show, and how many formulas
// wait for room.
std::vector<std::string> shown(const engine::Engine& engine) {
    const model::Sheet& sheet = active(engine).workbook().sheet(0);
    std::vector<std::string> out;
    for (std::uint32_t r = 0; r < 20; ++r)
        for (std::uint32_t c = 0; c < kTall; ++c)
            out.push_back(CellRef{r, c}.to_a1() + "=" + sheet.value_at(r, c).display_text());
    out.push_back("refused " + std::to_string(active(engine).calc.refused_arrays.size()));
    return out;
}

void ok(engine::Engine& engine, std::string_view id, json params = json::object()) {
    const auto r = engine::run_command(engine, id, std::move(params));
    ASSERT_TRUE(r) << id << ": " << r.error().text();
}

TEST(LegacyArrayOverlap, EveryPathShowsTheSameCells) {
    testing::XlsxFilesRegistered registered;
    const engine::TempFolder dir;
    engine::Engine engine;
    ok(engine, "file.open",
       {{"name", "overlap.xlsx"}, {"base64", engine::base64_encode(package())}});
    const std::vector<std::string> opened = shown(engine);
    // The rule, in a few cells: the arrays that cannot be placed show
    // #SPILL!, take no room, and the others are stored.
    for (const char* cell : {"A1=#SPILL!", "KN1=#SPILL!", "A12=1", "B3=#SPILL!", "B8=3",
                             "C3=#SPILL!", "C14=5", "refused 0"})
        EXPECT_NE(std::find(opened.begin(), opened.end(), cell), opened.end()) << cell;

    // Far from every formula and block.
    for (const int input : {1, 2, 3}) {
        ok(engine, "cell.set", {{"cell", "ZZ500"}, {"input", input}});
        EXPECT_EQ(active(engine).calc.evaluated, 0u) << "an unrelated edit " << input;
        EXPECT_EQ(shown(engine), opened) << "after an unrelated edit " << input;
    }
    ok(engine, "formulas.calculateNow");
    EXPECT_EQ(shown(engine), opened) << "after Calculate Now";

    const std::string path = dir.file("overlap.xlsx");
    ok(engine, "file.saveAs", {{"path", path}});
    engine::Engine fresh;
    ok(fresh, "file.open", {{"path", path}});
    EXPECT_EQ(shown(fresh), opened) << "saved and opened again";
}

// Row 1 holds formulas whose refs lie in other columns (their blocks start
// at the formula's cell): F2:F600000 and F300000:F1000000 overlap;
// B1:B700000 holds B1's own formula cell; D1's H5:H900000 meets none, but
// the number in D5 keeps D1's block from being placed. E3 is an ordinary
// array over its own block.
std::string package_of_other_refs() {
    const auto cell = [](const std::string& at, const std::string& ref, const std::string& text) {
        return "<c r=\"" + at + "\"><f t=\"array\" ref=\"" + ref + "\">" + text + "</f></c>";
    };
    std::string rows = "<row r=\"1\">" + cell("A1", "F2:F600000", "1") +
                       cell("B1", "F300000:F1000000", "2") + cell("C1", "B1:B700000", "3") +
                       cell("D1", "H5:H900000", "4") + "</row>";
    rows += "<row r=\"3\">" + cell("E3", "E3:E12", "ROW()") + "</row>";
    rows += "<row r=\"5\"><c r=\"D5\"><v>9</v></c></row>";
    testing::PackageParts parts;
    parts.sheets.emplace_back("Sheet1", testing::worksheet_xml(rows));
    return testing::build_package(parts);
}

// A few cells inside the refs of package_of_other_refs().
constexpr std::initializer_list<const char*> kTallInside = {
    "F2", "F300000", "F600001", "A2", "B2", "B700001", "C700000", "D2", "H5", "E12"};

// Every stored cell: its formula, the ref of its array, and its value; and
// what the cells `inside` show.
std::vector<std::string> book(const engine::Engine& engine,
                              std::initializer_list<const char*> inside = kTallInside) {
    const model::Sheet& sheet = active(engine).workbook().sheet(0);
    std::vector<std::string> out;
    for (const model::StoredCell sc :
         sheet.cells().range_iter(RangeRef{{0, 0}, {kLastRow, kLastCol}})) {
        std::string line = CellRef{sc.row, sc.col}.to_a1() + " ";
        if (sc.cell.has_formula()) {
            line += "=" + std::string(sc.cell.formula->text());
            if (const RangeRef* ref = sc.cell.formula->array()) line += " over " + ref->to_a1();
        }
        out.push_back(line + " shows " + sheet.value_at(sc.row, sc.col).display_text());
    }
    for (const char* a1 : inside) {
        const CellRef at = *parse_cell_ref(a1);
        out.push_back(std::string(a1) + " shows " + sheet.value_at(at.row, at.col).display_text());
    }
    return out;
}

// A fresh engine with the file of `bytes` named `name` open.
std::unique_ptr<engine::Engine> opened_engine(const std::string& name, const std::string& bytes) {
    auto engine = std::make_unique<engine::Engine>();
    ok(*engine, "file.open", {{"name", name}, {"base64", engine::base64_encode(bytes)}});
    return engine;
}

void expect_lines(const std::vector<std::string>& book, std::initializer_list<const char*> lines) {
    for (const char* line : lines)
        EXPECT_NE(std::find(book.begin(), book.end(), line), book.end()) << line;
}

// Saves the book of `from` as `format` and opens the file in a fresh
// engine, then saves and opens that one again: each opening shows
// `expected`. Gives what each save said it left out.
std::vector<json> reopened_twice(std::unique_ptr<engine::Engine> from,
                                 const engine::TempFolder& dir, const std::string& format,
                                 std::initializer_list<const char*> inside,
                                 const std::vector<std::string>& expected) {
    std::vector<json> left_out;
    for (const char* round : {"first", "second"}) {
        const std::string path = dir.file(round + format);
        const auto saved = engine::run_command(*from, "file.saveAs", {{"path", path}});
        EXPECT_TRUE(saved) << (saved ? "" : saved.error().text());
        if (!saved) break;
        left_out.push_back(saved->value("leftOut", json::array()));
        auto again = std::make_unique<engine::Engine>();
        ok(*again, "file.open", {{"path", path}});
        EXPECT_EQ(book(*again, inside), expected)
            << round << " saved as " << format << " and opened again";
        from = std::move(again);
    }
    return left_out;
}

TEST(LegacyArrayReopen, SavedAndOpenedAgainGivesTheSameBook) {
    testing::XlsxFilesRegistered registered;
    const engine::TempFolder dir;
    // Every format that keeps formulas.
    for (const std::string format : {".xlsx", ".json"}) {
        auto from = opened_engine("tall.xlsx", package_of_other_refs());
        const std::vector<std::string> opened = book(*from);
        // The rule, in a few cells: blocks from the formulas' cells, D1's not
        // placed.
        expect_lines(opened, {"A1 =1 over F2:F600000 shows 1", "B2 shows 2",
                              "D1 =4 over H5:H900000 shows #SPILL!", "F2 shows "});
        // Saved by the first opening, then by the second.
        reopened_twice(std::move(from), dir, format, kTallInside, opened);
    }
}

// An .xls sheet whose array records follow formulas of other cells: A1's
// array over F2:F20, C1's over its own C1:C5 (its other cells point at C1
// and hold saved results), E3's over a single cell elsewhere, H1; each
// formula computes, so no saved result shows.
std::string xls_of_other_refs() {
    using namespace xls_builder;
    const auto array_at = [](unsigned row, unsigned col, const RangeRef& ref, unsigned value) {
        return formula(row, col, 0, shared_ref(row, col)) +
               array(ref.start.row, ref.end.row, ref.start.col, ref.end.col, tok_int(value));
    };
    std::vector<std::string> records{array_at(0, 0, *parse_range_ref("F2:F20"), 1),
                                     array_at(0, 2, *parse_range_ref("C1:C5"), 2)};
    for (unsigned r = 1; r < 5; ++r) records.push_back(formula(r, 2, 9, shared_ref(0, 2)));
    records.push_back(array_at(2, 4, *parse_range_ref("H1"), 3));
    Book book;
    book.sheets.push_back({"Sheet1", records});
    return book.file();
}

TEST(LegacyArrayReopen, ImportedArraysComeBackFromEveryWriter) {
    testing::XlsxFilesRegistered registered;
    const engine::TempFolder dir;
    const auto inside = {"A2", "A19", "A20", "C2", "C5", "C6", "F2", "F3", "H1"};
    for (const std::string format : {".xlsx", ".json"}) {
        auto from = opened_engine("legacy.xls", xls_of_other_refs());
        const std::vector<std::string> opened = book(*from, inside);
        expect_lines(opened, {"A1 =1 over F2:F20 shows 1", "A19 shows 1", "A20 shows ",
                              "C1 =2 over C1:C5 shows 2", "C5 shows 2", "E3 =3 over H1 shows 3",
                              "F3 shows "});
        reopened_twice(std::move(from), dir, format, inside, opened);
    }
}

// Legacy arrays that leave cells of their refs free: A1's F2:F20 lies
// elsewhere than the block A1:A19 it fills; the formula in C4 keeps C1 from
// being placed over its own C1:C8; E5's H1:H9 lies elsewhere too, and H3
// comes before E5 in the file. D1 fills its own D1:D5.
std::string package_of_free_cells() {
    std::string rows = "<row r=\"1\">" + array_cell("A1", "F2:F20", "1") +
                       array_cell("C1", "C1:C8", "2") + array_cell("D1", "D1:D5", "ROW()") +
                       "</row>";
    rows += "<row r=\"4\"><c r=\"C4\"><f>4</f></c></row>";
    rows += "<row r=\"5\">" + array_cell("E5", "H1:H9", "3") + "</row>";
    testing::PackageParts parts;
    parts.sheets.emplace_back("Sheet1", testing::worksheet_xml(rows));
    return testing::build_package(parts);
}

// Values typed into cells no block fills, inside the refs and round them.
constexpr const char* kTyped[] = {"F2", "F5", "F21", "C6", "H3", "H7", "G2"};

TEST(LegacyArrayReopen, ValuesTypedInsideRefsNoBlockFills) {
    testing::XlsxFilesRegistered registered;
    const engine::TempFolder dir;
    struct Case {
        std::string format;
        // The cells whose values the file holds where opening drops them:
        // after their ref's formula in the file, not at its top-left cell.
        std::vector<std::string> dropped;
        std::string note;  // the save's sentence on them
    };
    const Case cases[] = {
        {".json", {}, ""},
        {".xlsx",
         {"F5", "C6", "H7"},
         "sheet \"Sheet1\": 3 values (the first in F5) lie inside ranges array formulas name "
         "but do not fill: the file holds them, but opening the file takes them for the "
         "arrays' results and leaves them out"},
    };
    for (const Case& c : cases) {
        auto from = opened_engine("free.xlsx", package_of_free_cells());
        for (std::size_t i = 0; i < std::size(kTyped); ++i)
            ok(*from, "cell.set", {{"cell", kTyped[i]}, {"input", 10 + i}});
        const auto inside = {"A2", "A19", "A20", "C2", "D5", "E6", "E13", "E14"};
        const std::vector<std::string> opened = book(*from, inside);
        expect_lines(opened, {"A19 shows 1", "C1 =2 over C1:C8 shows #SPILL!", "C6  shows 13",
                              "E13 shows 3", "D5 shows 1", "F5  shows 11"});
        std::vector<std::string> expected;
        for (const std::string& line : opened)
            if (std::none_of(c.dropped.begin(), c.dropped.end(), [&](const std::string& at) {
                    return line.starts_with(at + "  shows ");
                }))
                expected.push_back(line);
        ASSERT_EQ(expected.size(), opened.size() - c.dropped.size()) << c.format;

        // The second save finds nothing more to say.
        const json first = c.note.empty() ? json::array() : json::array({c.note});
        EXPECT_EQ(reopened_twice(std::move(from), dir, c.format, inside, expected),
                  (std::vector<json>{first, json::array()}))
            << c.format;
    }
}

}  // namespace
}  // namespace calvix::xlsx::legacy_array_overlap_tests
