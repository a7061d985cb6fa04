// engine/tests/chart_styles_test.cpp — quick layouts, palettes and one series'
// colour.
#include "engine/command_families/extra/chart/chart_styles.h"

#include "engine/tests/format_fixture.h"
#include "model/sheet_objects.h"

namespace calvix::engine::test {
namespace {

using model::Color;

// Checks the palette function by direct calls, then the chart commands on one chart that the
// fixture inserts before each test. Commands are run by name and their effect is read back from
// the sheet's last chart. Within a test the steps build on what the earlier ones left, so their
// order matters.
TEST(PaletteColor, RampsAccentsAndLists) {
    const std::vector<Color> none;
    std::vector<std::int16_t> tints;
    // The tint starts at -400 and rises by 200 per series up to 800: index 6 reaches 800, and
    // index 7 stays there instead of going to 1000.
    for (std::size_t i = 0; i < 8; ++i)
        tints.push_back(palette_color(none, "monochrome", i)->tint());
    EXPECT_EQ(tints, (std::vector<std::int16_t>{-400, -200, 0, 200, 400, 600, 800, 800}));
    EXPECT_EQ(palette_color(none, "monochrome", 299)->tint(), 800);
    struct Case {
        const char* palette;
        int index;  // 0: no colour
    };
    // The number after "accent" is moved up by 3, so 3 gives theme index 6 and 2 gives 5. No
    // number, 0, -2 and 300 all give 4, and 9 gives 9, not 12. Names are case-sensitive:
    // "Monochrome" gives no colour.
    for (const Case& c :
         {Case{"accent", 4}, Case{"accent0", 4}, Case{"accent9", 9}, Case{"accent+3", 6},
          Case{"accent-2", 4}, Case{"accent300", 4}, Case{"accentaccent2", 5}, Case{"acc", 0},
          Case{"colorful", 0}, Case{"Monochrome", 0}}) {
        const auto got = palette_color(none, c.palette, 0);
        if (c.index == 0) {
            EXPECT_FALSE(got) << c.palette;
        } else {
            ASSERT_TRUE(got) << c.palette;
            EXPECT_EQ(got->theme_index(), c.index) << c.palette;
            EXPECT_EQ(got->tint(), -500) << c.palette;
        }
    }
    // A list of colours wins over the palette's name and repeats: index 2 of two colours is the
    // first again.
    const std::vector<Color> list{Color::rgb(0xFF0000), Color::rgb(0x00FF00)};
    EXPECT_EQ(palette_color(list, "monochrome", 2), Color::rgb(0xFF0000));
}

class ChartStyleTest : public FormatTest {
  protected:
    ChartStyleTest() {
        for (std::uint32_t r = 0; r < 4; ++r)
            for (std::uint32_t c = 0; c < 3; ++c)
                set(CellRef{r, c}.to_a1(), static_cast<int>(r + c));
        // The three columns become the three series the tests index as 0 to 2.
        id = ok("insert.chart", Json{{"range", "A1:C4"}})["chart"].get<std::uint32_t>();
    }
    // Needs a chart on the sheet, so it must not be called after chart.delete.
    const model::Chart& chart() { return sheet().charts->back(); }
    std::uint32_t id = 0;
};

TEST_F(ChartStyleTest, QuickLayouts) {
    // These values are accepted, not refused, and each leaves the legend at the right without data
    // labels.
    for (const Json& other : {Json(0), Json(7), Json(2.0), Json(-3), Json("2")}) {
        ok("chart.quickLayout", Json{{"layout", 2}});
        EXPECT_EQ(ok("chart.quickLayout", Json{{"layout", other}}), (Json{{"chart", id}}));
        EXPECT_EQ(chart().legend, model::LegendPos::Right) << other.dump();
        EXPECT_FALSE(chart().data_labels);
    }
    ok("chart.set", Json{{"xTitle", "Sales"}});
    // Layout 5 keeps a title that is already there and fills in only the missing one.
    ok("chart.quickLayout", Json{{"layout", 5}});
    EXPECT_EQ(chart().x_title, "Sales");
    EXPECT_EQ(chart().y_title, "Axis Title");
    EXPECT_EQ(chart().legend, model::LegendPos::None);
    // Layout 4 takes titles away, even the "Sales" set by hand.
    ok("chart.quickLayout", Json{{"layout", 4}});
    EXPECT_FALSE(chart().x_title);
    EXPECT_TRUE(chart().data_labels);
    EXPECT_FALSE(chart().gridlines);
}

TEST_F(ChartStyleTest, ColoursAndOneSeries) {
    // The number 5 and "zz" are dropped, which leaves red and green; the third series starts over
    // with red. The leading # is optional.
    ok("chart.changeColors", Json{{"colors", {"#FF0000", 5, "zz", "00FF00"}}});
    EXPECT_EQ(chart().series[0].color, Color::rgb(0xFF0000));
    EXPECT_EQ(chart().series[1].color, Color::rgb(0x00FF00));
    EXPECT_EQ(chart().series[2].color, Color::rgb(0xFF0000));
    ok("chart.changeColors", Json{{"colors", Json::array()}});
    EXPECT_FALSE(chart().series[0].color) << "the default palette clears";
    ok("chart.formatSelection", Json{{"series", 1}, {"color", "#123456"}});
    EXPECT_EQ(chart().series[1].color, Color::rgb(0x123456));
    // A series number past the last one is not an error.
    ok("chart.formatSelection", Json{{"series", 5}, {"color", "#123456"}});
    // Without a colour the command removes the series' own colour, here the one set above.
    ok("chart.formatSelection", Json{{"series", 1}});
    EXPECT_FALSE(chart().series[1].color);
    ok("chart.shapeFill", Json{{"series", 2}, {"color", "#00FF00"}});
    EXPECT_EQ(chart().series[2].color, Color::rgb(0x00FF00)) << "shapeFill's chart path";
    ok("chart.delete");
    EXPECT_EQ(fails("chart.quickLayout"), "invalid parameters for `chart`: no chart on this sheet");
}

}  // namespace
}  // namespace calvix::engine::test
