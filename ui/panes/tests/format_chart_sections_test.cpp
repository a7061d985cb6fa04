// ui/panes/tests/format_chart_sections_test.cpp — the Format Chart Area
// pane's Chart Type, Series and Colors & Layout sections drawn headless
// against a real engine: which type is shown selected, and what each click
// sends.
#include <gtest/gtest.h>

#include "model/objects/chart.h"
#include "model/workbook.h"
#include "ui/app/tests/bar_fixture.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/pane_context.h"
#include "ui/panes/format_chart_pane.h"

namespace calvix::ui::test {
namespace {

using model::ChartKind;

// Inserts a chart over two numbers through engine commands, then lets a test draw one pane section
// each frame. `drawn` is overwritten on each frame with the controls the section returned, so an
// index into it refers to the latest frame. The chart is read from the document again for each
// frame and for each check, which is how a click's effect becomes visible.
struct SectionFixture : BarFixture {
    std::vector<Response> drawn;
    std::uint32_t chart_id = 0;
    SectionFixture(const char* type, const char* subtype) {
        run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
        run("cell.set", Json{{"cell", "A2"}, {"input", "2"}});
        const Json made =
            run("insert.chart", Json{{"range", "A1:A2"}, {"type", type}, {"subtype", subtype}});
        // An EXPECT and not an ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor. When the reply holds no "chart", the id falls back to 0
        // and the test carries on to its own checks.
        EXPECT_TRUE(made.contains("chart")) << made;
        chart_id = made.value("chart", 0u);
    }
    // Returns a copy of the last chart on the active sheet, taken from the document at the time of
    // the call. Call it again after a click, since an earlier copy does not change. It needs at
    // least one chart on the sheet.
    model::Chart chart() const {
        auto doc = *app.engine->active_document();
        return doc->workbook().sheet(doc->active_sheet()).charts->back();
    }
    // Draws `section` in a pane 300 points wide for two frames and gives
    // the right edge its controls must stay within.
    template <class Section>
    float draw_narrow(Section section) {
        // `section` is captured by value because the lambda stays in `draw` and runs on frames
        // after this function has returned.
        draw = [this, section] {
            ImGui::BeginChild("narrow", ImVec2(300, 400));
            drawn = section(pane_context(app), chart());
            // Dear ImGui wants EndChild after every BeginChild, whatever BeginChild returned.
            ImGui::EndChild();
        };
        frames(2);
        // The left edge of the first control stands for the pane's left edge: a first control at x
        // = 8 gives 308. With nothing drawn the result is 0, and the callers check the number of
        // controls before they use it.
        return drawn.empty() ? 0 : drawn[0].min.x + 300;
    }
    // Draws `section` on the chart as it stands each frame, then clicks
    // its `index`-th control.
    template <class Section>
    void click_in(Section section, std::size_t index) {
        draw = [this, section] { drawn = section(pane_context(app), chart()); };
        // The controls' rectangles exist only after drawing, so frames must run before `drawn` can
        // be indexed.
        frames(2);
        // A failure here returns from click_in only. The test goes on without a click, so its
        // later checks may fail as well.
        ASSERT_LT(index, drawn.size());
        click(drawn[index]);
    }
};

// chart_type_shown gives an index into chart_type_entries, or nothing when no entry stands for the
// kind. The label is compared rather than the index, so the table reads without counting buttons.
TEST(FormatChartSections, TheShownTypeIsTheOneNamingTheChartsKind) {
    struct Case {
        ChartKind kind;
        std::optional<std::string> label;
    };
    // The "Line" entry stands for the kind with markers. A line chart without markers therefore
    // shows no type as selected, and neither do ScatterLines and Funnel.
    const Case cases[] = {
        {ChartKind::ColumnClustered, "Column"},
        {ChartKind::ColumnStacked100, "100% Stacked Column"},
        {ChartKind::BarStacked, "Stacked Bar"},
        {ChartKind::LineMarkers, "Line"},
        {ChartKind::Line, std::nullopt},
        {ChartKind::LineStacked, "Stacked Line"},
        {ChartKind::AreaStacked100, "100% Stacked Area"},
        {ChartKind::Doughnut, "Doughnut"},
        {ChartKind::Radar, "Radar"},
        {ChartKind::ScatterLines, std::nullopt},
        {ChartKind::Funnel, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto shown = panes::chart_type_shown(c.kind);
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Checking presence on both sides first means that `*c.label` below is reached only when
        // there is a label.
        ASSERT_EQ(shown.has_value(), c.label.has_value());
        if (shown) EXPECT_EQ(panes::chart_type_entries()[*shown].label, *c.label);
    }
}

// Entry 6 is "Line". The chart starts as the kind without markers, so the click is a real change
// and carries the subtype "markers".
TEST(FormatChartSections, ClickingLineOnALineWithoutMarkersGivesItMarkers) {
    SectionFixture f("line", "");
    ASSERT_EQ(f.chart().kind, ChartKind::Line);
    // Taken after the fixture's own cell.set and insert.chart commands, so that journal_since
    // returns only what the click added.
    const std::size_t from = f.journal_size();
    f.click_in(panes::chart_type_section, 6);
    EXPECT_EQ(f.chart().kind, ChartKind::LineMarkers);
    EXPECT_EQ(
        f.journal_since(from),
        Json::array({Json::array(
            {"chart.set", {{"chart", f.chart_id}, {"type", "line"}, {"subtype", "markers"}}})}));
}

// Entry 11 is the pie, which the chart already is. The kind cannot show whether anything was sent,
// so the journal is the check that counts: exactly one chart.set.
TEST(FormatChartSections, ClickingTheSelectedTypeStillSendsIt) {
    SectionFixture f("pie", "");
    const std::size_t from = f.journal_size();
    f.click_in(panes::chart_type_section, 11);
    EXPECT_EQ(f.chart().kind, ChartKind::Pie);
    EXPECT_EQ(f.journal_since(from),
              Json::array({Json::array(
                  {"chart.set", {{"chart", f.chart_id}, {"type", "pie"}, {"subtype", ""}}})}));
}

TEST(FormatChartSections, ClickingALegendPlaceSendsItAlsoWhenItIsTheOneShown) {
    struct Case {
        std::size_t index;
        const char* key;
        model::LegendPos after;
    };
    // A new column chart's legend is at the bottom (the second entry).
    const Case cases[] = {
        {1, "bottom", model::LegendPos::Bottom},
        {4, "right", model::LegendPos::Right},
        {0, "none", model::LegendPos::None},
    };
    // Each case builds its own fixture, so each starts from the bottom legend and from a journal
    // without the other cases' clicks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SectionFixture f("column", "");
        // Guards the first case, which is about clicking the place already shown. With another
        // default legend it would test an ordinary change instead.
        ASSERT_EQ(f.chart().legend, model::LegendPos::Bottom);
        const std::size_t from = f.journal_size();
        f.click_in(panes::legend_section, c.index);
        EXPECT_EQ(f.chart().legend, c.after);
        EXPECT_EQ(
            f.journal_since(from),
            Json::array({Json::array({"chart.set", {{"chart", f.chart_id}, {"legend", c.key}}})}));
    }
}

// Typed into a title field key by key and committed with Enter.
TEST(FormatChartSections, AnEmptiedAxisTitleIsRemovedAndATypedOneSet) {
    // `start` is a title set by command before the pane is drawn, `typed` is what is entered, and
    // `sent` is the value expected in chart.set, where null removes the title.
    struct Case {
        std::size_t field;
        const char* key;
        std::optional<std::string> start;
        std::string typed;
        Json sent;
    };
    const Case cases[] = {
        {0, "xTitle", "Months", "", nullptr},
        {1, "yTitle", "Sales", "", nullptr},
        {0, "xTitle", std::nullopt, "Q", "Q"},
    };
    for (const Case& c : cases) {
        // The parentheses make the right side a std::string first. Without them `c.key + " "`
        // would add two character pointers, which does not compile.
        SCOPED_TRACE(c.key + (" " + c.typed));
        SectionFixture f("column", "");
        if (c.start) f.run("chart.set", Json{{"chart", f.chart_id}, {c.key, *c.start}});
        std::vector<Response> fields;
        // elements_section also takes the toolkit context, so it does not fit click_in and the
        // test sets `draw` itself. It returns the X axis title's field first and the Y axis
        // title's second.
        f.draw = [&] {
            fields = panes::elements_section(pane_context(f.app), f.context, f.chart());
        };
        f.frames(2);
        ASSERT_EQ(fields.size(), 2u);
        const std::size_t from = f.journal_size();
        f.click(fields[c.field]);
        // One Backspace for each byte of the starting title, six for "Months", which is enough
        // because these titles are ASCII. Without a starting title the loop ends at once.
        for (std::size_t i = 0; c.start && i < c.start->size(); ++i) f.keys(Key::Backspace);
        for (char ch : c.typed) f.settle({toolkit::TextEvent{std::string(1, ch)}});
        f.keys(Key::Enter);
        // The whole edit must appear as a single command. A chart.set for each key pressed would
        // make this array longer.
        EXPECT_EQ(
            f.journal_since(from),
            Json::array({Json::array({"chart.set", {{"chart", f.chart_id}, {c.key, c.sent}}})}));
        const std::optional<std::string>& now =
            std::string_view(c.key) == "xTitle" ? f.chart().x_title : f.chart().y_title;
        // Clearing a title must leave it absent, not present as an empty string.
        EXPECT_EQ(now, c.sent.is_null() ? std::nullopt : std::optional<std::string>(c.typed));
    }
}

TEST(FormatChartSections, TheFifteenTypesWrapInsideANarrowPane) {
    SectionFixture f("column", "");
    const float right = f.draw_narrow(panes::chart_type_section);
    ASSERT_EQ(f.drawn.size(), 15u);
    // Controls come in drawing order, so a control whose top is lower than that of the one before
    // it starts a new row. The count begins at 1 for the first control, which has no predecessor.
    int rows = 1;
    for (std::size_t i = 0; i < f.drawn.size(); ++i) {
        EXPECT_LE(f.drawn[i].max.x, right) << panes::chart_type_entries()[i].label;
        if (i > 0 && f.drawn[i].min.y > f.drawn[i - 1].min.y) ++rows;
    }
    // At least three rows, so the check on the right edge above covers real wrapping.
    EXPECT_GT(rows, 2);
}

// The fourteen buttons are eight palettes, 0 to 7, followed by six layouts, 8 to 13.
TEST(FormatChartSections, ThePaletteAndLayoutButtonsWrapInsideANarrowPaneOnRowsOfTheirOwn) {
    SectionFixture f("column", "");
    const float right = f.draw_narrow(panes::colors_layout_section);
    ASSERT_EQ(f.drawn.size(), 14u);
    for (const Response& r : f.drawn) EXPECT_LE(r.max.x, right);
    // "Layout 1" starts a line below the last palette.
    EXPECT_GT(f.drawn[8].min.y, f.drawn[7].min.y);
    // The same left edge as the first palette, so the layouts begin a full row and not merely a
    // lower position.
    EXPECT_FLOAT_EQ(f.drawn[8].min.x, f.drawn[0].min.x);
}

// Layouts are numbered from 1 and start at button 8, so the number sent is the index less 7:
// button 10 sends 3 and button 13 sends 6.
TEST(FormatChartSections, PaletteAndLayoutButtonsSendTheirCommands) {
    struct Case {
        std::size_t index;
        const char* id;
        Json params;
    };
    const Case cases[] = {
        {0, "chart.changeColors", {{"palette", "colorful"}}},
        {1, "chart.changeColors", {{"palette", "monochrome"}}},
        {7, "chart.changeColors", {{"palette", "accent6"}}},
        {8, "chart.quickLayout", {{"layout", 1}}},
        {10, "chart.quickLayout", {{"layout", 3}}},
        {13, "chart.quickLayout", {{"layout", 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        SectionFixture f("column", "");
        const std::size_t from = f.journal_size();
        f.click_in(panes::colors_layout_section, c.index);
        ASSERT_EQ(f.drawn.size(), 14u);
        Json want = c.params;
        // The chart's id is known only once the fixture has inserted it, so it is added here and
        // not in the table.
        want["chart"] = f.chart_id;
        // Journaled: the engine took it.
        EXPECT_EQ(f.journal_since(from), Json::array({Json::array({c.id, want})}));
    }
}

// Needs two named series, so it builds its own chart over B1:C2 on the plain fixture.
TEST(FormatChartSections, AutomaticInASeriesFillMenuSendsANullColourForThatSeries) {
    BarFixture f;
    for (const auto& [cell, input] :
         {std::pair{"B1", "Sales"}, {"C1", "Cost"}, {"B2", "1"}, {"C2", "2"}})
        f.run("cell.set", Json{{"cell", cell}, {"input", input}});
    const Json made = f.run("insert.chart", Json{{"range", "B1:C2"}, {"type", "column"}});
    ASSERT_TRUE(made.contains("chart")) << made;
    std::vector<std::pair<std::string, Json>> sent;
    // Set after the setup commands. It records the id and parameters of what the pane dispatches,
    // ready for comparison without reading the journal.
    f.app.dispatch_observer = [&](const std::string& id, const Json& params) {
        sent.emplace_back(id, params);
    };
    std::vector<Response> fills;
    f.draw = [&] {
        auto doc = *f.app.engine->active_document();
        fills = panes::chart_series_section(pane_context(f.app), f.context,
                                            doc->workbook().sheet(0).charts->back());
    };
    f.frames(2);
    ASSERT_EQ(fills.size(), 2u);
    // The second series' Fill button. Series are counted from 0 in the command, hence "series": 1
    // below.
    f.click(fills[1]);
    const ImGuiWindow* menu = BarFixture::open_popup();
    ASSERT_NE(menu, nullptr) << "Fill… opens the colour menu";
    // The palette's first entry, "Automatic", at the top of the menu.
    const ImGuiStyle& style = ImGui::GetStyle();
    // Aims 20 points in from the menu's padding and half a frame height down, which is the middle
    // of the first row.
    f.click(ImVec2(menu->Pos.x + style.WindowPadding.x + 20,
                   menu->Pos.y + style.WindowPadding.y + ImGui::GetFrameHeight() / 2));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "chart.formatSelection");
    // The colour must be sent as an explicit null. Parameters without a "color" member would not
    // compare equal.
    EXPECT_EQ(sent[0].second, (Json{{"chart", made["chart"]}, {"series", 1}, {"color", nullptr}}));
    EXPECT_EQ(BarFixture::open_popup(), nullptr) << "a pick closes the menu";
    EXPECT_FALSE(f.app.message_box) << "the engine took it";
}

// Reads the series' looks before and after clicking entry 1, the monochrome palette. The
// comparison is of colours, so it also covers the way from the stored palette to the pane and not
// just the command sent.
TEST(FormatChartSections, APaletteChangesTheSeriesColours) {
    SectionFixture f("column", "");
    const auto before = panes::chart_series_looks(pane_context(f.app), f.chart());
    f.click_in(panes::colors_layout_section, 1);
    const auto after = panes::chart_series_looks(pane_context(f.app), f.chart());
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0].color, before[0].color);
}

}  // namespace
}  // namespace calvix::ui::test
