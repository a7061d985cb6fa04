// ui/grid/macro_overlay/tests/macro_overlay_test.cpp — the macro's marks
// read from check and debugger replies, their cache, and the shapes the
// painter adds: order, colours, insets, the paused step's outline and
// corner squares, and marks out of view or on another sheet.
#include "ui/grid/macro_overlay/macro_overlay.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/grid/geometry.h"

namespace calvix::ui {
namespace {

using Json = nlohmann::json;

// The parsed result is dereferenced unchecked, so the tests must pass text that is a valid
// reference.
RangeRef range(const char* text) {
    return *parse_range_ref(text);
}

// Gives the list parsed from `text`; `sheet` is the name given to references that carry no sheet
// of their own.
std::vector<SheetRange> read(std::string_view text, std::string_view sheet = "Sheet1") {
    std::vector<SheetRange> out;
    read_reference_list(text, sheet, out);
    return out;
}

TEST(MacroOverlayData, ReferenceListsTakeSheetsAndSkipWhatDoesNotRead) {
    // A1:B2 has no sheet and takes the default "Sheet1". The quotes around 'My Sheet' are not part
    // of the name that comes out.
    EXPECT_EQ(
        read("A1:B2, Sheet2!C3, 'My Sheet'!D4:E5"),
        (std::vector<SheetRange>{
            {"Sheet1", range("A1:B2")}, {"Sheet2", range("C3")}, {"My Sheet", range("D4:E5")}}));
    // An entry that is no reference and a blank entry are dropped without ending the list, so the
    // one after them is still read. The $ of B$7 does not survive: the range equals plain B7.
    EXPECT_EQ(read("nonsense, ,B$7"), (std::vector<SheetRange>{{"Sheet1", range("B7")}}));
    // Builds "A1,A2,…,A600", a hundred entries more than the list may hold.
    std::string many;
    for (int i = 1; i <= 600; ++i) many += (i > 1 ? "," : "") + ("A" + std::to_string(i));
    const std::vector<SheetRange> cut = read(many);
    // Asserted rather than expected, because back() below needs a list that is not empty. The last
    // range being A500 shows that the cap is 500 and that the first entries are the ones kept.
    ASSERT_EQ(cut.size(), kMaxRangesPerText);
    EXPECT_EQ(cut.back().range, range("A500"));
}

TEST(MacroOverlayData, ListsComeFromTheirRepliesOnly) {
    // Mixes usable entries with ones to be passed over: the numbers 5 and 7 are no text. The
    // second footprint sheet has no name and the third has a number for one; both fall back to the
    // "Sheet1" given to the build.
    const Json check = Json::parse(R"({
        "inputs": {"Sales": "A1:H20", "Rate": 5, "Other": "Sheet2!B1"},
        "footprint": {"sheets": [
            {"sheet": "Data", "cells": ["B2", "C3:C4", 7], "conflicts": ["B2"]},
            {"cells": ["Z9"]},
            {"sheet": 3, "cells": ["Y8"]}]}})");
    // The current step names ranges in three places: its params, "over" and "cell". They are
    // expected in that order below.
    const Json debug = Json::parse(R"({"current": {
        "params": {"range": "D1:D3", "format": "A1", "to": "Sheet3!E5"},
        "over": "F1:F9", "cell": "G1"}})");
    const std::optional<MacroOverlay> o = build_macro_overlay(&check, &debug, "Sheet1");
    // The checks below dereference the optional, so the test has to stop here when nothing was
    // built.
    ASSERT_TRUE(o);
    // Object members come in key order.
    EXPECT_EQ(o->inputs,
              (std::vector<SheetRange>{{"Sheet2", range("B1")}, {"Sheet1", range("A1:H20")}}));
    // Follows the order of the footprint's sheets, then of the cells in each, with the number 7
    // left out.
    EXPECT_EQ(o->cells, (std::vector<SheetRange>{{"Data", range("B2")},
                                                 {"Data", range("C3:C4")},
                                                 {"Sheet1", range("Z9")},
                                                 {"Sheet1", range("Y8")}}));
    EXPECT_EQ(o->conflicts, (std::vector<SheetRange>{{"Data", range("B2")}}));
    // A number format's text is no reference, however it looks.
    EXPECT_EQ(o->current, (std::vector<SheetRange>{{"Sheet1", range("D1:D3")},
                                                   {"Sheet3", range("E5")},
                                                   {"Sheet1", range("F1:F9")},
                                                   {"Sheet1", range("G1")}}));

    // Inputs alone are enough for an overlay, and the debugger reply may be null. An array in
    // place of the inputs object yields none, as does having no reply at all.
    const Json no_footprint = Json::parse(R"({"inputs": {"A": "A1"}})");
    EXPECT_EQ(build_macro_overlay(&no_footprint, nullptr, "S")->inputs.size(), 1u);
    const Json array_inputs = Json::parse(R"({"inputs": ["A1"]})");
    EXPECT_FALSE(build_macro_overlay(&array_inputs, nullptr, "S"));
    EXPECT_FALSE(build_macro_overlay(nullptr, nullptr, "S"));
}

TEST(MacroOverlayData, TheCacheBuildsOncePerReplyAndSheet) {
    test::AppFixture f;
    MacroOverlayCache cache;
    const std::uint64_t doc = (*f.app.engine->active_document())->id;
    const std::optional<JsonValue> check =
        JsonValue(Json::parse(R"({"footprint": {"sheets": [{"cells": ["B2"]}]}})"));
    // The same `check` object is passed five times, as a painter would do frame after frame, and
    // the overlay is built for the first call alone.
    for (int i = 0; i < 5; ++i)
        cache.update(*f.app.engine, f.app.editors.macro_overlay, doc, check, std::nullopt);
    EXPECT_EQ(cache.builds(), 1u);
    ASSERT_TRUE(f.app.editors.macro_overlay);
    EXPECT_EQ(f.app.editors.macro_overlay->document, doc);
    EXPECT_EQ(f.app.editors.macro_overlay->cells[0].sheet, "Sheet1");
    // An equal reply that is a new value is a new reply.
    cache.update(*f.app.engine, f.app.editors.macro_overlay, doc, JsonValue(check->get()),
                 std::nullopt);
    EXPECT_EQ(cache.builds(), 2u);
    // Adding a sheet changes the workbook between two updates. The last update then passes neither
    // reply, which must clear the overlay left by the earlier ones.
    f.run("sheet.add", Json::object());
    cache.update(*f.app.engine, f.app.editors.macro_overlay, doc, JsonValue(check->get()),
                 std::nullopt);
    cache.update(*f.app.engine, f.app.editors.macro_overlay, doc, std::nullopt, std::nullopt);
    EXPECT_FALSE(f.app.editors.macro_overlay);
}

// Paints an overlay on a 1000 × 800 grid of the sheet and gives the shapes.
struct Painted {
    model::Workbook workbook = model::Workbook::new_workbook();
    grid::GridGeometry geometry;
    // Declared before `painter`, which takes its address: members are built in the order of
    // declaration and destroyed in reverse, so the shared data outlives the draw list.
    ImDrawListSharedData shared;
    ImDrawList painter{&shared};
    Painted() {
        geometry = grid::GridGeometry::for_sheet(workbook.sheet(0), {0, 0, 1000, 800}, 0, 0);
        // No ImGui frame runs here, so the draw list is put into its start-of-frame state by hand
        // before a clip rectangle is pushed or a shape added.
        painter._ResetForNewFrame();
        painter.PushClipRect(ImVec2(geometry.cells.x0, geometry.cells.y0),
                             ImVec2(geometry.cells.x1, geometry.cells.y1));
    }
    void paint(const MacroOverlay& overlay, std::string_view sheet_name = "Sheet1") {
        // A copy is renamed and painted, so the workbook's own sheet keeps its name for later
        // calls and for the cell rectangles the tests ask for.
        model::Sheet sheet = workbook.sheet(0);
        sheet.name = std::string(sheet_name);
        paint_macro_overlay(painter, geometry, sheet, overlay, 0, 60);
    }
    // The colours of the shapes in order, one per draw command's vertices
    // (each rectangle, filled or outlined, starts with its first vertex).
    std::vector<ImU32> colours() const {
        // Lists a colour when it differs from the vertex before, so neighbouring shapes of one
        // colour give a single entry. A colour that returns after another is listed again, which
        // is what makes the painting order visible.
        std::vector<ImU32> out;
        for (int i = 0; i < painter.VtxBuffer.Size; ++i)
            if (out.empty() || painter.VtxBuffer[i].col != out.back())
                out.push_back(painter.VtxBuffer[i].col);
        return out;
    }
    std::pair<ImVec2, ImVec2> bounds(ImU32 colour) const {
        // Starts inside out, so the first matching vertex sets both corners. A colour that was not
        // painted leaves lo above hi. The comparison includes alpha, which keeps a fill apart from
        // an outline of the same hue.
        ImVec2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
        for (int i = 0; i < painter.VtxBuffer.Size; ++i)
            if (painter.VtxBuffer[i].col == colour) {
                const ImVec2 p = painter.VtxBuffer[i].pos;
                lo = ImVec2(std::min(lo.x, p.x), std::min(lo.y, p.y));
                hi = ImVec2(std::max(hi.x, p.x), std::max(hi.y, p.y));
            }
        return {lo, hi};
    }
};

MacroOverlay overlay_of(std::vector<SheetRange> cells, std::vector<SheetRange> conflicts = {},
                        std::vector<SheetRange> current = {}) {
    MacroOverlay o;
    o.cells = std::move(cells);
    o.conflicts = std::move(conflicts);
    o.current = std::move(current);
    // Comes after the three lists are filled, since the index is made from what the overlay holds
    // at this moment.
    index_macro_overlay(o);
    return o;
}

TEST(MacroOverlayPaint, ConflictsLieOverTheWritesInTheirColours) {
    Painted p;
    p.paint(overlay_of({{"Sheet1", range("B2")}}, {{"Sheet1", range("B2")}}));
    // Green fill, green outline, red fill, red outline: the conflict on B2 comes later in the draw
    // list and so lies on top of the write to the same cell.
    EXPECT_EQ(p.colours(), (std::vector<ImU32>{
                               IM_COL32(0x23, 0x80, 0x3D, 30), IM_COL32(0x23, 0x80, 0x3D, 255),
                               IM_COL32(0xC4, 0x2B, 0x1C, 60), IM_COL32(0xC4, 0x2B, 0x1C, 255)}));
    // Rows and columns count from 0 here, so 1, 1 is B2.
    const grid::ScreenRect cell = grid::cell_screen_rect(p.geometry, p.workbook.sheet(0), 1, 1);
    const auto [lo, hi] = p.bounds(IM_COL32(0x23, 0x80, 0x3D, 30));
    EXPECT_FLOAT_EQ(lo.x, cell.x0);
    EXPECT_FLOAT_EQ(lo.y, cell.y0);
    EXPECT_FLOAT_EQ(hi.x, cell.x1);
    EXPECT_FLOAT_EQ(hi.y, cell.y1);
    // The outline keeps inside the cell.
    const auto [olo, ohi] = p.bounds(IM_COL32(0xC4, 0x2B, 0x1C, 255));
    EXPECT_GE(olo.x, cell.x0 - 0.01f);
    EXPECT_LE(ohi.x, cell.x1 + 0.01f);
}

TEST(MacroOverlayPaint, TheSheetNameIsComparedWithoutCaseAndMarksOutOfViewAddNothing) {
    const MacroOverlay o = overlay_of({{"Sheet1", range("B2")}});
    // The mark names "Sheet1": it must show on a sheet called "SHEET1" and leave the draw list
    // empty on "Sheet2". A fresh Painted for each case keeps the vertices of one out of the other.
    for (const auto& [shown, drawn] : {std::pair{"SHEET1", true}, {"Sheet2", false}}) {
        Painted p;
        p.paint(o, shown);
        EXPECT_EQ(p.painter.VtxBuffer.Size > 0, drawn) << shown;
    }
    Painted p;
    // ZZ2 lies far to the right of the 1000 px wide grid and A500 far below its 800 px, so neither
    // may add a vertex.
    p.paint(overlay_of({{"Sheet1", range("ZZ2")}, {"Sheet1", range("A500")}}));
    EXPECT_EQ(p.painter.VtxBuffer.Size, 0);
}

TEST(MacroOverlayPaint, ThePausedStepIsOutlinedOutsideWithCornerSquares) {
    Painted p;
    p.paint(overlay_of({}, {}, {{"Sheet1", range("B2:C3")}}));
    // `a` is B2, the top left cell of the range, and `b` is C3, the bottom right one; together
    // they give the edges of B2:C3.
    const grid::ScreenRect a = grid::cell_screen_rect(p.geometry, p.workbook.sheet(0), 1, 1);
    const grid::ScreenRect b = grid::cell_screen_rect(p.geometry, p.workbook.sheet(0), 2, 2);
    const ImU32 purple = IM_COL32(0x6B, 0x3F, 0xC0, 255);
    // Outline and corner squares share one colour and there is no fill, hence the single entry.
    EXPECT_EQ(p.colours(), std::vector<ImU32>{purple});
    const auto [lo, hi] = p.bounds(purple);
    // The grown rectangle's corners carry 5 × 5 squares: they reach 2.5 px
    // beyond it, as far as the outline does.
    EXPECT_NEAR(lo.x, a.x0 - 1 - 2.5f, 0.01f);
    EXPECT_NEAR(lo.y, a.y0 - 1 - 2.5f, 0.01f);
    EXPECT_NEAR(hi.x, b.x1 + 1 + 2.5f, 0.01f);
    EXPECT_NEAR(hi.y, b.y1 + 1 + 2.5f, 0.01f);
    // Only the corner squares reach into the range, by the 1.5 px their
    // half side exceeds the 1 px gap.
    for (int i = 0; i < p.painter.VtxBuffer.Size; ++i) {
        // Tests the range shrunk by 1.6 px on all sides, the 1.5 px the squares reach in plus 0.1
        // px of slack. A vertex in there would mean that something was painted over the cells.
        const ImVec2 v = p.painter.VtxBuffer[i].pos;
        EXPECT_FALSE(v.x > a.x0 + 1.6f && v.x < b.x1 - 1.6f && v.y > a.y0 + 1.6f &&
                     v.y < b.y1 - 1.6f);
    }
}

TEST(MacroOverlayPaint, OnlyTheRowsInViewAreVisited) {
    // Marks single cells of column B from the bottom row up: with 3 rows the order is B3, B2, B1.
    // The input is therefore unsorted by row, and the painter may not depend on its order.
    const auto column = [](std::uint32_t rows) {
        std::vector<SheetRange> out;
        for (std::uint32_t r = 0; r < rows; ++r)
            out.push_back({"Sheet1", RangeRef{CellRef{rows - 1 - r, 1}, CellRef{rows - 1 - r, 1}}});
        // A long range early in the sheet still shows where it crosses the view.
        out.push_back({"Sheet1", range("D1:D4000")});
        return out;
    };
    Painted all, first;
    all.paint(overlay_of(column(5000)));
    first.paint(overlay_of(column(100)));
    Painted one;
    one.paint(overlay_of({{"Sheet1", range("B2")}}));
    // Guards the comparison below against passing on next to nothing: more than twenty marks'
    // worth of vertices must have been painted.
    EXPECT_GT(all.painter.VtxBuffer.Size, 20 * one.painter.VtxBuffer.Size);
    // Both columns fill the view, so the 4900 further rows of the long one may not add a single
    // vertex.
    EXPECT_EQ(all.painter.VtxBuffer.Size, first.painter.VtxBuffer.Size);
}

}  // namespace
}  // namespace calvix::ui
