// formats/xlsx/write/tests/legacy_array_overlap_test.cpp — an xlsx file of
// legacy array formulas whose blocks overlap, some of them enough to reach
// the workbook's bound on stored array elements were they counted as they
// would store: a block that cannot be placed shows #SPILL! and takes no
// room, so every cell shows the same once opened, after unrelated edits
// (which evaluate none of the arrays), after Calculate Now, and saved and
// opened again in a fresh engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/cell_ref.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/base64_text.h"
#include "engine/files/tests/temp_folder.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/write/tests/files_registered.h"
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

}  // namespace
}  // namespace calvix::xlsx::legacy_array_overlap_tests
