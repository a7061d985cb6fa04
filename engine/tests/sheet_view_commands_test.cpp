// engine/tests/sheet_view_commands_test.cpp — frozen panes, the sheet and
// print toggles, the display of objects, zoom (and that it keeps a saved
// document clean), and the formula bar and status bar options.
#include <cmath>

#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

// The helpers give the tests a second sheet and a readable form of the freeze, while the options
// themselves are changed through commands.
class SheetViewTest : public EditTest {
  protected:
    // The pair is rows first, then columns, and an unfrozen sheet reads as null, the same form the
    // commands reply with.
    Json freeze_of(std::size_t i = 0) {
        const auto& f = sheet(i).freeze;
        return f ? Json::array({f->first, f->second}) : Json(nullptr);
    }
    // The sheet is added directly to the model, so tests can still expect an empty undo list
    // afterwards.
    void add_sheet2() { (void)doc().workbook_mut().add_sheet("Sheet2"); }
};

TEST_F(SheetViewTest, FreezePanesCellSelectionAndUnfreeze) {
    // The cell is the first one that scrolls: B2 leaves one row above and one column to the left.
    EXPECT_EQ(ok("view.freezePanes", Json{{"cell", "B2"}}), (Json{{"freeze", {1, 1}}}));
    EXPECT_EQ(freeze_of(), Json({1, 1}));
    // {} on a frozen sheet unfreezes whatever the selection.
    ok("selection.set", Json{{"range", "C5"}});
    EXPECT_EQ(ok("view.freezePanes"), (Json{{"freeze", nullptr}}));
    // {} on an unfrozen sheet takes the active cell.
    EXPECT_EQ(ok("view.freezePanes"), (Json{{"freeze", {4, 2}}}));
    // A present but null `cell` does not unfreeze: the active cell is taken.
    ok("selection.set", Json{{"range", "D3"}});
    // The sheet is frozen at this point, so a null treated as absent would have unfrozen it.
    // Instead D3 gives two rows and three columns.
    EXPECT_EQ(ok("view.freezePanes", Json{{"cell", nullptr}}), (Json{{"freeze", {2, 3}}}));
    // Nothing lies above or to the left of A1, so freezing there amounts to no freeze.
    EXPECT_EQ(ok("view.freezePanes", Json{{"cell", "A1"}}), (Json{{"freeze", nullptr}}));
    EXPECT_FALSE(sheet().freeze.has_value());
    ok("selection.set", Json{{"range", "A1"}});
    EXPECT_EQ(ok("view.freezePanes"), (Json{{"freeze", nullptr}})) << "A1 leaves it unfrozen";
    EXPECT_FALSE(sheet().freeze.has_value());
}

TEST_F(SheetViewTest, FreezePanesOnAnotherSheet) {
    add_sheet2();
    EXPECT_NE(fails("view.freezePanes", Json{{"sheet", "Sheet2"}})
                  .find("missing `cell`: the selection is on the active sheet"),
              std::string::npos);
    EXPECT_FALSE(sheet(1).freeze.has_value());
    // The active sheet is still the first one, so only the prefix can have led the command to
    // Sheet2.
    EXPECT_EQ(ok("view.freezePanes", Json{{"cell", "Sheet2!C3"}}), (Json{{"freeze", {2, 2}}}))
        << "the cell's sheet prefix picks the sheet";
    EXPECT_EQ(freeze_of(1), Json({2, 2}));
    EXPECT_FALSE(sheet(0).freeze.has_value());
    EXPECT_EQ(ok("view.freezePanes", Json{{"sheet", "sheet2"}}), (Json{{"freeze", nullptr}}))
        << "a frozen sheet unfreezes without the selection";
    EXPECT_FALSE(sheet(1).freeze.has_value());
}

TEST_F(SheetViewTest, FreezePanesRefusesBadCells) {
    add_sheet2();
    for (const Json& cell : {Json("nope"), Json(5), Json(true), Json::array({1}), Json("B2:C3")})
        EXPECT_FALSE(run("view.freezePanes", Json{{"cell", cell}}).has_value()) << cell.dump();
    // The sheet parameter and the cell's prefix name different sheets, and the command refuses
    // rather than choosing one.
    EXPECT_FALSE(run("view.freezePanes", Json{{"sheet", 0}, {"cell", "Sheet2!B2"}}).has_value());
    EXPECT_FALSE(run("view.freezeTopRow", Json{{"sheet", "Nowhere"}}).has_value());
    EXPECT_FALSE(sheet(0).freeze.has_value());
    EXPECT_FALSE(sheet(1).freeze.has_value());
    EXPECT_TRUE(doc().undo.empty());
}

TEST_F(SheetViewTest, FixedFreezesReplaceAndUndo) {
    ok("view.freezePanes", Json{{"cell", "D4"}});
    // The earlier freeze of three rows and three columns is replaced, not merged: the top row
    // gives one row and no columns.
    EXPECT_EQ(ok("view.freezeTopRow"), (Json{{"freeze", {1, 0}}}));
    EXPECT_EQ(ok("view.freezeFirstColumn"), (Json{{"freeze", {0, 1}}}));
    EXPECT_EQ(freeze_of(), Json({0, 1}));
    EXPECT_EQ(ok("view.unfreezePanes"), (Json{{"freeze", nullptr}}));
    ok("edit.undo");
    EXPECT_EQ(freeze_of(), Json({0, 1})) << "each freeze is one undoable step";
}

TEST_F(SheetViewTest, TogglesFlipOrSet) {
    struct Case {
        const char* id;
        // A plain function pointer is enough because the lambdas below capture nothing.
        bool (*read)(const model::Sheet&);
        bool initial;
    };
    const Case cases[] = {
        {"view.gridlines", [](const model::Sheet& s) { return s.show_gridlines; }, true},
        {"view.headings", [](const model::Sheet& s) { return s.show_headings; }, true},
        {"view.showZeros", [](const model::Sheet& s) { return s.show_zeros; }, true},
        {"view.showOutlineSymbols", [](const model::Sheet& s) { return s.show_outline_symbols; },
         true},
        {"view.rightToLeft", [](const model::Sheet& s) { return s.right_to_left; }, false},
        {"pageLayout.printGridlines", [](const model::Sheet& s) { return s.print->gridlines; },
         false},
        {"pageLayout.printHeadings", [](const model::Sheet& s) { return s.print->headings; },
         false},
    };
    add_sheet2();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each case starts from the default state, which the flips below are counted from.
        ASSERT_EQ(c.read(sheet()), c.initial);
        // Text, numbers and null are no booleans: they toggle.
        EXPECT_EQ(ok(c.id, Json{{"on", "false"}}), (Json{{"on", !c.initial}}));
        // For gridlines, which start on, the text "false" flips them off and the number 1 flips
        // them on again. Read as values, a repeat of the same setting would not have moved.
        EXPECT_EQ(ok(c.id, Json{{"on", 1}}), (Json{{"on", c.initial}}));
        EXPECT_EQ(ok(c.id, Json{{"on", c.initial}}), (Json{{"on", c.initial}}))
            << "setting the current value stores it again";
        EXPECT_EQ(ok(c.id, Json{{"on", !c.initial}, {"sheet", "Sheet2"}}),
                  (Json{{"on", !c.initial}}));
        EXPECT_EQ(c.read(sheet(0)), !c.initial) << "the toggles ignore `sheet`";
        EXPECT_EQ(c.read(sheet(1)), c.initial);
        // Undo takes back only the last change, and the step before it had stored the initial
        // value.
        ok("edit.undo");
        EXPECT_EQ(c.read(sheet(0)), c.initial);
    }
}

TEST_F(SheetViewTest, ShowObjectsNeverStoresPlaceholders) {
    doc().workbook_mut().show_objects = model::ShowObjects::Placeholders;
    // Placeholders counts as shown, so the first toggle turns objects off and the second stores
    // All.
    EXPECT_EQ(ok("view.showObjects"), (Json{{"on", false}}));
    EXPECT_EQ(wb().show_objects, model::ShowObjects::None);
    EXPECT_EQ(ok("view.showObjects"), (Json{{"on", true}}));
    EXPECT_EQ(wb().show_objects, model::ShowObjects::All);
    doc().workbook_mut().show_objects = model::ShowObjects::Placeholders;
    EXPECT_EQ(ok("view.showObjects", Json{{"on", true}}), (Json{{"on", true}}));
    EXPECT_EQ(wb().show_objects, model::ShowObjects::All);
}

TEST_F(SheetViewTest, ProtectedSheetOptionsStillChange) {
    // The default protection locks cells but does not hold back these view options.
    doc().workbook_mut().sheet_mut(0).protection.set(model::SheetProtection{});
    EXPECT_EQ(ok("view.gridlines"), (Json{{"on", false}}));
    EXPECT_EQ(ok("view.freezeTopRow"), (Json{{"freeze", {1, 0}}}));
}

TEST_F(SheetViewTest, ZoomClampsAndTruncates) {
    // The fraction is cut off, not rounded, so 399.99 gives 399. Results are held between 10 and
    // 400, which also catches negative input.
    const std::pair<Json, int> cases[] = {{150.9, 150}, {5, 10},    {1000, 400},  {-20, 10},
                                          {10, 10},     {400, 400}, {399.99, 399}};
    for (const auto& [percent, stored] : cases) {
        EXPECT_EQ(ok("view.zoom", Json{{"percent", percent}}), (Json{{"zoom", stored}}))
            << percent.dump();
        EXPECT_EQ(sheet().zoom, stored);
    }
    for (const Json& params :
         {Json::object(), Json{{"percent", "150"}}, Json{{"percent", nullptr}}})
        EXPECT_NE(fails("view.zoom", params).find("missing `percent`"), std::string::npos);
    EXPECT_EQ(ok("view.zoom100"), (Json{{"zoom", 100}}));
    EXPECT_EQ(sheet().zoom, 100);
}

TEST_F(SheetViewTest, ZoomKeepsASavedDocumentCleanAndUndoes) {
    // Pointing the saved workbook at the current one puts the document in the state of having no
    // unsaved changes.
    doc().saved_workbook = doc().workbook_ptr();
    ASSERT_FALSE(doc().edited());
    ok("view.zoom", Json{{"percent", 150}});
    EXPECT_FALSE(doc().edited()) << "a zoom alone never marks a saved document edited";
    // The zoom changes the workbook, so the saved pointer has to move along with it for the two to
    // stay the same.
    EXPECT_TRUE(doc().saved_workbook.same(doc().workbook_ptr()));
    ok("edit.undo");
    EXPECT_EQ(sheet().zoom, 100);
    set("A1", 1);
    ASSERT_TRUE(doc().edited());
    // With a real edit pending the saved pointer must stay where it was, or the zoom would hide
    // the unsaved change.
    const WorkbookPtr saved = doc().saved_workbook;
    ok("view.zoom", Json{{"percent", 50}});
    EXPECT_TRUE(doc().edited()) << "unsaved changes keep their mark";
    EXPECT_TRUE(doc().saved_workbook.same(saved));
}

TEST_F(SheetViewTest, ZoomToSelectionFits) {
    // One default cell (64 × 20): min(1200 / 64, 700 / 20) × 100 = 1875 → 400.
    ok("selection.set", Json{{"range", "B2"}});
    EXPECT_EQ(ok("view.zoomToSelection"), (Json{{"zoom", 400}}));
    ok("selection.set", Json{{"range", "A:XFD"}});
    // All 16384 columns at 64 each are over a million wide, so the fit falls below 1 percent and
    // is raised to 10.
    EXPECT_EQ(ok("view.zoomToSelection"), (Json{{"zoom", 10}}));
    ok("selection.set", Json{{"range", "A1:T50"}});
    // 20 columns of 64 = 1280 wide, 50 rows of 20 = 1000 high.
    const int fit = static_cast<int>(std::floor(std::min(800.0 / 1280, 700.0 / 1000) * 100));
    EXPECT_EQ(ok("view.zoomToSelection", Json{{"viewWidth", 800}}), (Json{{"zoom", fit}}));
    // With the usual width of 1200 the ratio is 0.9375, so the height decides at 0.7.
    EXPECT_EQ(ok("view.zoomToSelection", Json{{"viewWidth", "800"}}),
              (Json{{"zoom", static_cast<int>(std::floor(std::min(1200.0 / 1280, 0.7) * 100))}}))
        << "a text width counts as absent";
    // A width of 0 is a number and is used as sent: the fit becomes 0 and is raised to 10.
    EXPECT_EQ(ok("view.zoomToSelection", Json{{"viewWidth", 0}}), (Json{{"zoom", 10}}));
    ok("selection.set", Json{{"range", "A1:T50,C3"}});
    EXPECT_EQ(ok("view.zoomToSelection"), (Json{{"zoom", 400}})) << "only the last range fits";
}

TEST_F(SheetViewTest, BarOptionsLiveInTheEngine) {
    // This engine is separate from the fixture's, so its options start from their defaults.
    Engine bare;
    // A failed command is reported and yields a null value, so the checks after it still run.
    const auto in_bare = [&](std::string_view id, Json params) {
        auto r = run_command(bare, id, std::move(params));
        EXPECT_TRUE(r.has_value()) << id;
        return r ? *r : Json();
    };
    EXPECT_EQ(in_bare("view.statusBar", Json::object()), (Json{{"average", true},
                                                               {"count", true},
                                                               {"numericalCount", false},
                                                               {"minimum", false},
                                                               {"maximum", false},
                                                               {"sum", true}}));
    const Json after = in_bare("view.statusBar", Json{{"sum", "no"}, {"maximum", true}});
    EXPECT_TRUE(after["maximum"]);
    EXPECT_TRUE(after["sum"]) << "a non-boolean leaves its flag";
    EXPECT_TRUE(bare.prefs.status_bar.maximum);
    EXPECT_EQ(in_bare("view.formulaBar", Json::object()), (Json{{"on", false}}));
    // A non-boolean toggles the formula bar, which was just turned off, whereas the status bar
    // ignores such a value for its flags.
    EXPECT_EQ(in_bare("view.formulaBar", Json{{"on", "yes"}}), (Json{{"on", true}}));
    EXPECT_EQ(in_bare("view.formulaBar", Json{{"on", true}}), (Json{{"on", true}}));

    ok("view.formulaBar");
    ok("view.statusBar", Json{{"count", false}});
    EXPECT_TRUE(doc().undo.empty()) << "options are no undo steps";
}

}  // namespace
}  // namespace calvix::engine::test
