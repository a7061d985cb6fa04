// engine/tests/page_setup_command_test.cpp — "pageLayout.pageSetup": every
// setting checked before any change, the order the changes apply in, and
// the whole page setup as the answer.
#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

using Span = std::optional<std::pair<std::uint32_t, std::uint32_t>>;
using FitTo = std::optional<std::pair<std::uint16_t, std::uint16_t>>;

class PageSetupCommandTest : public EditTest {
  protected:
    // Looks the settings up on each call, so a check after a command or an undo sees the current
    // state of the sheet.
    const model::PrintSettings& print(std::size_t i = 0) { return *sheet(i).print; }
    Json setup(Json params) { return ok("pageLayout.pageSetup", std::move(params)); }
};

TEST_F(PageSetupCommandTest, EmptyCallReportsTheDefaults) {
    const Json r = setup(Json::object());
    EXPECT_EQ(r["orientation"], "Portrait");
    EXPECT_EQ(r["paper"], "Letter");
    // The order is left, right, top, bottom, header, footer. Margins are stored as floats, and 0.7
    // and 0.3 have no exact float, so widening them to double gives these long values, while 0.75
    // is exact.
    EXPECT_EQ(r["margins"], Json::array({0.699999988079071, 0.699999988079071, 0.75, 0.75,
                                         0.30000001192092896, 0.30000001192092896}));
    EXPECT_EQ(r["scale"], 100);
    for (const char* key : {"print_area", "title_rows", "title_cols", "fit_to"})
        EXPECT_TRUE(r[key].is_null()) << key;
    EXPECT_EQ(r["row_breaks"], Json::array());
    EXPECT_EQ(r["header"], "");
    EXPECT_FALSE(r["gridlines"]);
    EXPECT_TRUE(r["hf_scale_with_doc"]);
    EXPECT_TRUE(r["hf_align_with_margins"]);
    EXPECT_TRUE(doc().undo.empty()) << "a query changes nothing";
}

TEST_F(PageSetupCommandTest, SettingsApplyToTheNamedSheet) {
    (void)doc().workbook_mut().add_sheet("Sheet2");
    // The sheet is named although it is not the active one. One call mixes usable values with ones
    // to be ignored, so it also shows that an ignored value does not hold back the rest.
    const Json r = setup(Json{{"sheet", "Sheet2"},
                              {"orientation", "landscape"},
                              {"paper", "  japanese envelope kaku #2 "},
                              {"margins", {{"left", 0.5}, {"right", "x"}}},
                              {"left", 2},
                              {"right", 2},
                              {"top", 25},
                              {"header", 0.4},
                              {"footer", "&CPage &P"},
                              {"centerH", true},
                              {"headings", "yes"},
                              {"printArea", "Sheet9!B2:D9"},
                              {"titleRows", "A2:C3"},
                              {"titleCols", "B:C"}});
    const model::PrintSettings& p = print(1);
    EXPECT_EQ(p.orientation, model::PageOrientation::Landscape);
    // The spaces around the name are trimmed and the rest is stored as typed.
    EXPECT_EQ(p.paper, "japanese envelope kaku #2");
    // A value inside `margins` wins over the same key outside it, so left is 0.5 and not 2. The
    // "x" for right is unusable, so the outer 2 applies. Top is cut from 25 to 20 and bottom keeps
    // its default. A number in `header` is a margin, whereas the text in `footer` is the footer
    // itself and leaves its margin at 0.3.
    EXPECT_EQ(p.margins, (model::Margins{0.5f, 2, 20, 0.75f, 0.4f, 0.3f}));
    EXPECT_EQ(p.footer, "&CPage &P");
    EXPECT_TRUE(p.center_h);
    // "yes" is no boolean, so the setting stays off without an error.
    EXPECT_FALSE(p.headings);
    // The sheet prefix is dropped: the area lands on the sheet the call names, even though the
    // text says Sheet9.
    EXPECT_EQ(p.print_area->to_a1(), "B2:D9");
    // Only the rows of "A2:C3" count here, and rows 2 to 3 are stored from 0 as 1 to 2.
    EXPECT_EQ(p.title_rows, (Span{{1, 2}}));
    EXPECT_EQ(p.title_cols, (Span{{1, 2}}));
    EXPECT_EQ(print(0), model::PrintSettings{});
    EXPECT_EQ(r["orientation"], "Landscape");
    EXPECT_EQ(r["paper"], "japanese envelope kaku #2");
    // Empty text, blanks and null each clear their setting, whereas leaving a key out keeps it.
    // The sheet is given by index this time.
    setup(Json{{"sheet", 1}, {"printArea", ""}, {"titleRows", "  "}, {"titleCols", nullptr}});
    EXPECT_FALSE(print(1).print_area.has_value());
    EXPECT_FALSE(print(1).title_rows.has_value());
    EXPECT_FALSE(print(1).title_cols.has_value());
}

TEST_F(PageSetupCommandTest, ScaleAndFitting) {
    struct Case {
        Json params;
        std::uint16_t scale;
        FitTo fit_to;
    };
    using P = std::pair<std::uint16_t, std::uint16_t>;
    // The cases run on one sheet, so each starts from the result of the one before. A missing side
    // keeps its old value, {3, 4} with width 1 giving {1, 4}, or becomes 1 when no fit was set.
    // The fraction 1.5 counts as 0. A scale drops the fit first, so 99.5 with width 2 gives 100
    // and {2, 1}. `fitToPage` comes last: true replaces the width of 2 with {1, 1}, false removes
    // the fit.
    const Case cases[] = {
        {Json{{"fitWidth", 1}}, 100, P{1, 1}},
        {Json{{"fitWidth", 3}, {"fitHeight", 4}}, 100, P{3, 4}},
        {Json{{"fitWidth", 1}}, 100, P{1, 4}},
        {Json{{"fitHeight", 1.5}}, 100, P{1, 0}},
        {Json{{"fitWidth", 100000}}, 100, P{32767, 0}},
        {Json{{"scale", 5}}, 10, std::nullopt},
        {Json{{"scale", 400.6}}, 400, std::nullopt},
        {Json{{"scale", 99.5}, {"fitWidth", 2}}, 100, P{2, 1}},
        {Json{{"fitWidth", 2}, {"fitToPage", true}}, 100, P{1, 1}},
        {Json{{"fitWidth", 2}, {"fitToPage", false}}, 100, std::nullopt},
    };
    for (const Case& c : cases) {
        setup(c.params);
        EXPECT_EQ(print().scale, c.scale) << c.params.dump();
        EXPECT_EQ(print().fit_to, c.fit_to) << c.params.dump();
    }
}

TEST_F(PageSetupCommandTest, BreakLists) {
    // Numbers and numeric text count from 1 and are stored from 0, so 46 becomes 45 and " +7 "
    // becomes 6. Row 1 and column A are skipped, as nothing lies before them to break from.
    // Fractions, other text and XFE, one past the last column, are skipped too. Duplicates merge
    // and the result is sorted.
    setup(Json{{"rowBreaks", Json::array({46, "91", 1, 0, -5, 46, 2.5, "x", 46.0, " +7 "})},
               {"colBreaks", Json::array({"K", "$b", "A", 1, 3, "XFE", 16384})}});
    EXPECT_EQ(print().row_breaks, (std::vector<std::uint32_t>{6, 45, 90}));
    EXPECT_EQ(print().col_breaks, (std::vector<std::uint32_t>{1, 2, 10, 16383}));
    Json many = Json::array();
    // Counts down from 2001 to 2. The first 1,026 accepted are 2001 to 976, stored as 2000 to 975;
    // sorting before the cut would have kept the lowest ones and made the front 1.
    for (int i = 2000; i >= 1; --i) many.push_back(i + 1);
    setup(Json{{"rowBreaks", many}, {"colBreaks", "K"}});
    ASSERT_EQ(print().row_breaks.size(), 1026u) << "the first 1,026 accepted, before sorting";
    EXPECT_EQ(print().row_breaks.front(), 2000u - 1025u);
    EXPECT_EQ(print().col_breaks.size(), 4u) << "a list that is no array changes nothing";
    setup(Json{{"rowBreaks", Json::array()}});
    EXPECT_TRUE(print().row_breaks.empty());
}

TEST_F(PageSetupCommandTest, HeaderTextsAreCutTo255Characters) {
    std::string text;
    // Each "é" takes two bytes in UTF-8, so a cut at 255 bytes would give a different size and
    // split a character. The limit counts characters, which leaves 510 bytes.
    for (int i = 0; i < 300; ++i) text += "é";
    setup(Json{{"header", text}});
    EXPECT_EQ(print().header.size(), 255u * 2);
}

TEST_F(PageSetupCommandTest, FaultsInOrderChangeNothing) {
    // Orientation must be lower case here. Faults are reported in a fixed order, not the order of
    // the keys: a bad paper listed first still yields the orientation error. The `scale` of 50
    // beside a fault would show if anything were applied before all checks passed. Messages quote
    // the text as given, leading space included.
    const std::pair<Json, std::string> cases[] = {
        {Json{{"orientation", "Landscape"}},
         "orientation must be portrait or landscape, not `Landscape`"},
        {Json{{"paper", "A4 Rotated"}}, "unknown paper size `A4 Rotated`"},
        {Json{{"left", -0.1}}, "margin `left` must be a non-negative number of inches"},
        {Json{{"titleRows", 3}}, "`titleRows` must be text like \"1:2\""},
        {Json{{"titleRows", "1:x"}}, "`titleRows` is not a row range: `1:x`"},
        {Json{{"titleCols", true}}, "`titleCols` must be text like \"A:B\""},
        {Json{{"titleCols", "??"}}, "`titleCols` is not a column range: `??`"},
        {Json{{"printArea", 5}}, "`printArea` must be a range like \"A1:F50\""},
        {Json{{"printArea", " A1:B2,D1:E2"}}, "`printArea` is not a range: ` A1:B2,D1:E2`"},
        {Json{{"paper", "nope"}, {"orientation", "up"}, {"scale", 50}},
         "orientation must be portrait or landscape, not `up`"},
        {Json{{"scale", 50}, {"top", -1}}, "margin `top` must be"},
    };
    for (const auto& [params, message] : cases) {
        const std::string error = fails("pageLayout.pageSetup", params);
        EXPECT_NE(error.find(message), std::string::npos) << params.dump() << " → " << error;
        EXPECT_NE(error.find("pageLayout.pageSetup"), std::string::npos);
        EXPECT_EQ(print(), model::PrintSettings{});
    }
    // Minus zero compares equal to zero, so a test for values below zero lets it pass.
    EXPECT_FALSE(ok("pageLayout.pageSetup", Json{{"margins", {{"left", -0.0}}}}).is_null())
        << "minus zero is no negative margin";
}

TEST_F(PageSetupCommandTest, ProtectedSheetAndUndo) {
    // Set directly on the workbook and not through a command, so the single undo below takes back
    // the page setup alone. Both settings of that call go together.
    doc().workbook_mut().sheet_mut(0).protection.set(model::SheetProtection{});
    setup(Json{{"gridlines", true}, {"paper", "A4"}});
    EXPECT_TRUE(print().gridlines);
    ok("edit.undo");
    EXPECT_EQ(print(), model::PrintSettings{});
}

}  // namespace
}  // namespace calvix::engine::test
