// engine/tests/page_setup_groups_test.cpp — orientation, paper, margins and
// scale to fit of the active sheet: values they cannot use are ignored or
// replaced, never refused, and `sheet` is never read.
#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

class PageSetupGroupsTest : public EditTest {
  protected:
    // Takes an index so that a test can also look at a sheet the commands should have left alone.
    const model::PrintSettings& print(std::size_t i = 0) { return *sheet(i).print; }
    using FitTo = std::optional<std::pair<std::uint16_t, std::uint16_t>>;
};

TEST_F(PageSetupGroupsTest, OrientationAndPaper) {
    using model::PageOrientation;
    // Only the exact lower-case word gives landscape; anything else, or nothing, gives portrait.
    // The third case turns the page back to landscape so that the empty call has something to
    // reset.
    const std::pair<Json, PageOrientation> orientations[] = {
        {Json{{"orientation", "landscape"}}, PageOrientation::Landscape},
        {Json{{"orientation", "Landscape"}}, PageOrientation::Portrait},
        {Json{{"orientation", "landscape"}}, PageOrientation::Landscape},
        {Json::object(), PageOrientation::Portrait},
    };
    for (const auto& [params, want] : orientations) {
        EXPECT_EQ(ok("pageLayout.orientation", params), Json());
        EXPECT_EQ(print().orientation, want) << params.dump();
    }
    // Text is stored as it comes, blanks and empty text included, without a check against known
    // sizes. A number or a missing value falls back to "Letter" instead of keeping the last paper.
    const std::pair<Json, std::string> papers[] = {
        {Json{{"paper", " A4 "}}, " A4 "}, {Json{{"paper", ""}}, ""},
        {Json{{"paper", 4}}, "Letter"},    {Json{{"paper", "A3"}}, "A3"},
        {Json::object(), "Letter"},
    };
    for (const auto& [params, want] : papers) {
        EXPECT_EQ(ok("pageLayout.size", params), Json());
        EXPECT_EQ(print().paper, want) << params.dump();
    }
}

TEST_F(PageSetupGroupsTest, MarginsPresetThenExplicitValues) {
    // The preset goes in first and explicit values over it: "wide" sets the four sides to 1, then
    // top becomes 2.
    ok("pageLayout.margins", Json{{"preset", "wide"}, {"top", 2}});
    EXPECT_EQ(print().margins, (model::Margins{1, 1, 2, 1, 0.5f, 0.5f}));
    // Preset names are matched by exact case, so "Wide" changes nothing and right, top, header and
    // footer stay from the call before.
    ok("pageLayout.margins", Json{{"preset", "Wide"}, {"left", -3}, {"bottom", 99}});
    EXPECT_EQ(print().margins, (model::Margins{0, 1, 2, 20, 0.5f, 0.5f}))
        << "an unknown preset applies nothing; values clamp to 0..20";
    // The "3" is text and is ignored, so right keeps the preset's 0.25, while the numeric footer
    // replaces the preset's 0.3.
    ok("pageLayout.margins", Json{{"preset", "narrow"}, {"right", "3"}, {"footer", 0.45}});
    EXPECT_EQ(print().margins, (model::Margins{0.25f, 0.25f, 0.75f, 0.75f, 0.3f, 0.45f}));
    const model::Margins before = print().margins;
    // Neither a preset nor a value: the margins stay, unlike orientation and paper, which fall
    // back to their defaults.
    ok("pageLayout.margins");
    EXPECT_EQ(print().margins, before);
    ok("pageLayout.margins", Json{{"preset", "normal"}});
    EXPECT_EQ(print().margins, model::Margins{});
}

TEST_F(PageSetupGroupsTest, ScaleToFit) {
    struct Case {
        Json params;
        std::uint16_t scale;
        FitTo fit_to;
    };
    // State carries over from case to case. Once width or height is given, a missing or unusable
    // side becomes 0 instead of keeping its old value, so width 1 after {2, 3} gives {1, 0}. Text
    // such as "1" counts as 0 but still sets a fit. A call with neither side removes the fit, even
    // an empty one, while the scale changes only when it is given: 250 lasts through four cases.
    // Scales are cut to 10 to 400 and fractions dropped.
    const Case cases[] = {
        {Json{{"width", 2}, {"height", 3}}, 100, std::pair<std::uint16_t, std::uint16_t>{2, 3}},
        {Json{{"scale", 5}}, 10, std::nullopt},
        {Json{{"scale", 250.7}}, 250, std::nullopt},
        {Json{{"width", 1}}, 250, std::pair<std::uint16_t, std::uint16_t>{1, 0}},
        {Json{{"height", 2}}, 250, std::pair<std::uint16_t, std::uint16_t>{0, 2}},
        {Json{{"width", "1"}}, 250, std::pair<std::uint16_t, std::uint16_t>{0, 0}},
        {Json{{"width", -1}, {"height", 100000}}, 250,
         std::pair<std::uint16_t, std::uint16_t>{0, 32767}},
        {Json{{"scale", 80}, {"width", 1}}, 80, std::pair<std::uint16_t, std::uint16_t>{1, 0}},
        {Json{{"scale", 1000}}, 400, std::nullopt},
        {Json::object(), 400, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ok("pageLayout.scaleToFit", c.params), Json());
        EXPECT_EQ(print().scale, c.scale) << c.params.dump();
        EXPECT_EQ(print().fit_to, c.fit_to) << c.params.dump();
    }
}

TEST_F(PageSetupGroupsTest, AlwaysTheActiveSheetAndUndoable) {
    (void)doc().workbook_mut().add_sheet("Sheet2");
    // Both calls try to reach the second sheet, by name and by index, and both must still change
    // sheet 0.
    ok("pageLayout.orientation", Json{{"orientation", "landscape"}, {"sheet", "Sheet2"}});
    ok("pageLayout.size", Json{{"paper", "A4"}, {"sheet", 1}});
    EXPECT_EQ(print(0).orientation, model::PageOrientation::Landscape);
    EXPECT_EQ(print(0).paper, "A4");
    EXPECT_EQ(print(1), model::PrintSettings{});
    // Each command is its own undo step: this takes back the paper size, and the orientation set
    // before it stays.
    ok("edit.undo");
    EXPECT_EQ(print(0).paper, "Letter");
    EXPECT_EQ(print(0).orientation, model::PageOrientation::Landscape);
}

}  // namespace
}  // namespace calvix::engine::test
