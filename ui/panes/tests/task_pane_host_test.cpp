// The task pane host drawn headless: the kind it shows against the engine's
// comments flag, the drag bounds of its width, its close button, and the
// Watch Window, Selection, Comments and Format Chart Area bodies it holds.
#include "ui/panes/task_pane_host.h"

#include <gtest/gtest.h>

#include "model/objects/chart.h"
#include "model/workbook.h"
#include "ui/app/tests/bar_fixture.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/pane_context.h"
#include "ui/panes/comments_pane.h"
#include "ui/panes/format_chart_pane.h"
#include "ui/panes/watch_window.h"

namespace calvix::ui::test {
namespace {

using panes::resolve_task_pane;
using panes::show_task_pane;

// Draws the pane host from the fixture's draw callback. Tests set area to the width on offer and
// read taken for the width the host used in the last frame; sent logs the dispatched commands in
// order.
struct PaneFixture : BarFixture {
    float area = 1000;
    float taken = 0;
    std::vector<std::pair<std::string, Json>> sent;
    PaneFixture() {
        app.dispatch_observer = [this](const std::string& id, const Json& params) {
            sent.emplace_back(id, params);
        };
        // The callback reads area and builds the pane context anew each frame, so a test may
        // change either the width or the app state between frames.
        draw = [this] { taken = show_task_pane(pane_context(app), context, area, 700); };
    }
    bool comments_flag() const { return app.engine->comments_pane_shown; }
    // Gives selected_chart a value before any click, so that an empty value later shows a click
    // cleared it.
    void selected_chart_set() { app.selected_chart = 0; }
    // The toolkit window whose name holds `part` (the pane's and its body's
    // child windows), or none.
    static ImGuiWindow* window(std::string_view part) {
        // ImGui keeps windows in this list after they stop being drawn, so Active is needed to
        // tell a closed pane from an open one. The first match wins, and ImGui sorts parents ahead
        // of their child windows, which matters where a body's name also contains the text
        // searched for.
        for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            if (std::string_view(w->Name).find(part) != std::string_view::npos && w->Active)
                return w;
        return nullptr;
    }
    ImVec2 pane_at(float dx, float dy) const {
        ImGuiWindow* w = window("/task_pane_");
        return w ? ImVec2(w->Pos.x + dx, w->Pos.y + dy) : ImVec2(-1, -1);
    }
    // Right of the pane's top left corner by `dx`, measured from its right
    // edge when negative.
    ImVec2 pane_corner(float dx, float dy) const {
        ImGuiWindow* w = window("/task_pane_");
        if (!w) return ImVec2(-1, -1);
        // With a pane 300 wide, a dx of -21 lands 279 from its left edge.
        return ImVec2(dx < 0 ? w->Pos.x + w->Size.x + dx : w->Pos.x + dx, w->Pos.y + dy);
    }
};

TEST(TaskPaneHost, ReconcilesTheKindWithTheCommentsFlag) {
    struct Case {
        const char* name;
        std::optional<std::string> kind;
        bool flag;
        std::optional<std::string> shown;
        std::optional<std::string> kind_after;
        bool flag_after;
    };
    // The comments pane lives in the engine's flag and other panes in the stored kind. A stored
    // "comments" is moved into the flag and cleared; any other stored kind wins over the flag and
    // turns it off.
    const std::vector<Case> cases = {
        {"closed", std::nullopt, false, std::nullopt, std::nullopt, false},
        {"comments by flag", std::nullopt, true, "comments", std::nullopt, true},
        {"stored comments becomes the flag", "comments", false, "comments", std::nullopt, true},
        {"another pane hides the comments", "watch", true, "watch", "watch", false},
        {"selection", "selection", false, "selection", "selection", false},
        {"unknown kind still shows", "other", false, "other", "other", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaneFixture f;
        f.app.panes.task_pane = c.kind;
        f.app.engine->comments_pane_shown = c.flag;
        // The call both answers and changes the state, so the kind and the flag are compared after
        // it.
        EXPECT_EQ(resolve_task_pane(pane_context(f.app)), c.shown);
        EXPECT_EQ(f.app.panes.task_pane, c.kind_after);
        EXPECT_EQ(f.comments_flag(), c.flag_after);
        // A second frame changes nothing more.
        EXPECT_EQ(resolve_task_pane(pane_context(f.app)), c.shown);
        EXPECT_EQ(f.comments_flag(), c.flag_after);
    }
}

TEST(TaskPaneHost, TitlesAndWidthBounds) {
    EXPECT_EQ(panes::task_pane_title("watch"), "Watch Window");
    EXPECT_EQ(panes::task_pane_title("comments"), "Comments");
    EXPECT_EQ(panes::task_pane_title("selection"), "Selection");
    EXPECT_EQ(panes::task_pane_title("formatChart"), "Format Chart Area");
    // Kinds are matched by exact case, and an unknown one has an empty title.
    EXPECT_EQ(panes::task_pane_title("Watch"), "");
    // The limit is half the area but at least 300: 500 gives 250, raised to 300, while 1280 gives
    // 640.
    for (auto [area, max] :
         {std::pair{400.f, 300.f}, {500.f, 300.f}, {1000.f, 500.f}, {1280.f, 640.f}})
        EXPECT_EQ(panes::task_pane_max_width(area), max) << area;
}

TEST(TaskPaneHost, DrawsNothingWithoutAKindAndThreeHundredPointsWithOne) {
    PaneFixture f;
    f.frames(2);
    EXPECT_EQ(f.taken, 0);
    f.app.panes.task_pane = "watch";
    f.frames(2);
    EXPECT_EQ(f.taken, 300);
}

TEST(TaskPaneHost, ADraggedWidthStopsAtItsBounds) {
    struct Case {
        float area;
        float drag;
        float width;
    };
    // Dragging left widens the pane, which starts at 300. In an area of 1000, -400 asks for 700
    // and stops at 500, and 400 asks for -100 and stops at 96. In an area of 400 the upper limit
    // equals the starting width, so nothing moves.
    for (const Case c : {Case{400, -300, 300}, Case{1000, -400, 500}, Case{1000, 400, 96}}) {
        SCOPED_TRACE(c.area);
        PaneFixture f;
        f.area = c.area;
        f.app.panes.task_pane = "watch";
        f.frames(2);
        // The press goes 2 points inside the pane's left edge, where the width is dragged. The
        // position can be read only after the pane has been drawn.
        const ImVec2 from = f.pane_corner(2, 300);
        f.drag(from, ImVec2(from.x + c.drag, from.y));
        f.frames(2);
        EXPECT_EQ(f.taken, c.width);
    }
}

// The click falls 21 points in from the top and right edges: the margin of 10 plus half of the
// 22-point button.
TEST(TaskPaneHost, TheCloseButtonClosesThePaneAndOnlyTheCommentsPaneTurnsTheFlagOff) {
    for (const bool comments : {true, false}) {
        SCOPED_TRACE(comments);
        PaneFixture f;
        f.area = 1440;
        if (comments)
            f.app.engine->comments_pane_shown = true;
        else
            f.app.panes.task_pane = "watch";
        f.frames(2);
        // Drops whatever the opening frames sent, so the last check sees only what closing the
        // pane sends.
        f.sent.clear();
        // 22 points square at the top right, inside the 10-point margin.
        f.click(f.pane_corner(-21, 21));
        f.frames(2);
        EXPECT_FALSE(f.app.panes.task_pane);
        EXPECT_FALSE(f.comments_flag());
        EXPECT_EQ(f.taken, 0);
        // Closing the comments pane must send a command, and closing another pane must send none.
        EXPECT_EQ(f.sent.empty(), !comments);
    }
}

// A plain name stays bare, a space brings quotes, and an apostrophe inside the quotes is doubled.
TEST(WatchWindow, TheActiveCellsReferenceQuotesTheSheetName) {
    struct Case {
        const char* sheet;
        const char* cell;
        const char* reference;
    };
    for (const Case c : {Case{"Sheet1", "B5", "Sheet1!B5"}, Case{"My Sheet", "C7", "'My Sheet'!C7"},
                         Case{"Bob's", "A1", "'Bob''s'!A1"}}) {
        SCOPED_TRACE(c.sheet);
        PaneFixture f;
        f.run("sheet.rename", Json{{"sheet", "Sheet1"}, {"name", c.sheet}});
        f.run("selection.set", Json{{"cell", c.cell}});
        EXPECT_EQ(panes::active_watch_reference(pane_context(f.app)),
                  std::optional<std::string>(c.reference));
    }
}

TEST(WatchWindow, AddTwiceListsOnceAndDeleteRemovesTheRow) {
    PaneFixture f;
    f.area = 1440;
    f.app.panes.task_pane = "watch";
    f.run("cell.set", Json{{"cell", "B5"}, {"input", "=1+1"}});
    f.run("selection.set", Json{{"cell", "B5"}});
    f.frames(2);
    // The button is the body's first item, below the header.
    ImGuiWindow* body = PaneFixture::window("task_pane_body");
    ASSERT_NE(body, nullptr);
    // The offsets only have to fall inside the Add Watch button, which names the active cell B5 as
    // its reference.
    const ImVec2 add(body->Pos.x + 40, body->Pos.y + 8);
    f.click(add);
    f.click(add);
    Json list = f.run("formulas.watchWindow");
    ASSERT_EQ(list.size(), 1u) << list;
    EXPECT_EQ(list[0]["cell"], "Sheet1!B5");
    // Adding the second reference by command skips the button, so its row appears only because the
    // body asks the engine for the list again each frame. Two rows also make the deletion prove
    // that it picks the right one.
    f.run("formulas.watchWindow", Json{{"add", "Sheet1!C1"}});
    f.frames(2);
    // The row's Delete is the 18-point cross at the end of its row, right
    // after the formula it follows.
    const auto place = [&](std::string_view name) {
        // Looks up an item by the name the body noted for it in the last drawn frame, so the test
        // needs no fixed row or column positions.
        for (const auto& w : f.context.widgets().last_frame())
            if (w.name == name) return std::optional(w);
        return std::optional<toolkit::WidgetPlace>();
    };
    // The formula cell is noted as "text:=1+1", which the value column cannot match because it
    // shows the result.
    const auto cross = place("button:Delete Sheet1!B5"), formula = place("text:=1+1");
    ASSERT_TRUE(cross && formula);
    // The formula must end before the cross begins, or the two columns would overlap.
    EXPECT_LE(formula->x + formula->width, cross->x);
    f.click(ImVec2(cross->x + cross->width / 2, cross->y + cross->height / 2));
    list = f.run("formulas.watchWindow");
    ASSERT_EQ(list.size(), 1u) << list;
    EXPECT_EQ(list[0]["cell"], "Sheet1!C1");
}

TEST(SelectionPane, ListsTheFrontmostFirstAndAClickSelectsIt) {
    PaneFixture f;
    f.area = 1440;
    f.app.panes.task_pane = "selection";
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
    const Json shape = f.run("insert.shape");
    // The chart has to be inserted after the shape, since the rows clicked below depend on that
    // stacking order.
    const Json chart = f.run("insert.chart", Json{{"range", "A1"}, {"type", "column"}});
    ASSERT_TRUE(shape.contains("shape") && chart.contains("chart")) << shape << chart;
    f.selected_chart_set();
    f.frames(2);
    ImGuiWindow* body = PaneFixture::window("task_pane_body");
    ASSERT_NE(body, nullptr);
    // Rows are one frame height plus spacing apart, so half of this is the middle of the first row
    // and 1.5 times it the middle of the second.
    const float row = ImGui::GetFrameHeightWithSpacing();
    // The first row is the chart, added last and so in front.
    f.click(ImVec2(body->Pos.x + 20, body->Pos.y + row / 2));
    EXPECT_EQ(f.app.selected_object,
              std::optional<std::uint32_t>(chart["chart"].get<std::uint32_t>()));
    // The chart chosen here is the selected chart too.
    EXPECT_EQ(f.app.selected_chart, f.app.selected_object);
    f.click(ImVec2(body->Pos.x + 20, body->Pos.y + row * 1.5f));
    EXPECT_EQ(f.app.selected_object,
              std::optional<std::uint32_t>(shape["shape"].get<std::uint32_t>()));
    // Choosing a shape must clear the selected chart, or chart commands could still act on the
    // earlier choice.
    EXPECT_FALSE(f.app.selected_chart);
}

TEST(CommentsPane, PendingRepliesAreKeptPerDocumentSheetAndCell) {
    const toolkit::Id a = panes::pending_reply_id(1, "Sheet1", "B5");
    // The id is a key into memory that outlives a frame, so equal inputs must give the same id
    // every time.
    EXPECT_EQ(a, panes::pending_reply_id(1, "Sheet1", "B5"));
    EXPECT_NE(a, panes::pending_reply_id(1, "Sheet2", "B5"));
    EXPECT_NE(a, panes::pending_reply_id(2, "Sheet1", "B5"));
    EXPECT_NE(a, panes::pending_reply_id(1, "Sheet1", "B6"));
    // Both pairs run together as "ab1", so the id has to keep the boundary between sheet and cell.
    EXPECT_NE(panes::pending_reply_id(1, "a", "b1"), panes::pending_reply_id(1, "ab", "1"));
}

TEST(CommentsPane, AReplyTypedOnOneSheetStaysWithThatSheetsCell) {
    PaneFixture f;
    f.area = 1440;
    f.app.engine->comments_pane_shown = true;
    f.run("review.newComment", Json{{"cell", "B5"}, {"text", "first"}});
    // The new sheet becomes the active one, so the second comment lands on its B5 and not on the
    // first sheet's.
    f.run("home.insertSheet");
    f.run("review.newComment", Json{{"cell", "B5"}, {"text", "second"}});
    const std::uint64_t doc = (*f.app.engine->active_document())->id;
    const std::string other = (*f.app.engine->active_document())
                                  ->workbook()
                                  .sheet((*f.app.engine->active_document())->active_sheet())
                                  .name;
    ASSERT_NE(other, "Sheet1");
    // Stores a reply for Sheet1 as if it had been typed there, while the other sheet is the one
    // being drawn.
    f.context.memory().insert(panes::pending_reply_id(doc, "Sheet1", "B5"), std::string("typed"));
    f.frames(3);
    // Drawing the other sheet's thread creates its own empty reply. Text leaking between the
    // sheets would show up here as "typed".
    EXPECT_EQ(f.context.memory().get<std::string>(panes::pending_reply_id(doc, other, "B5")),
              std::optional<std::string>(""));
    EXPECT_EQ(f.context.memory().get<std::string>(panes::pending_reply_id(doc, "Sheet1", "B5")),
              std::optional<std::string>("typed"));
}

// Tries no selected object, then a shape's id, then the chart's. Only the last may give a record.
TEST(FormatChartPane, FindsOnlyAChartWithTheSelectedId) {
    PaneFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
    f.run("cell.set", Json{{"cell", "A2"}, {"input", "2"}});
    const Json chart = f.run("insert.chart", Json{{"range", "A1:A2"}, {"type", "column"}});
    const Json shape = f.run("insert.shape");
    ASSERT_TRUE(chart.contains("chart")) << chart;
    ASSERT_TRUE(shape.contains("shape")) << shape;
    EXPECT_EQ(panes::selected_chart_record(pane_context(f.app)), nullptr);
    f.app.selected_object = shape["shape"].get<std::uint32_t>();
    EXPECT_EQ(panes::selected_chart_record(pane_context(f.app)), nullptr);
    f.app.selected_object = chart["chart"].get<std::uint32_t>();
    // The assertion ends the test on null, before the next check reads the record's id.
    ASSERT_NE(panes::selected_chart_record(pane_context(f.app)), nullptr);
    EXPECT_EQ(panes::selected_chart_record(pane_context(f.app))->id,
              chart["chart"].get<std::uint32_t>());
}

TEST(FormatChartPane, SeriesTheDataDoesNotReachAreNamedByPositionInGrey) {
    PaneFixture f;
    f.run("cell.set", Json{{"cell", "B1"}, {"input", "Sales"}});
    f.run("cell.set", Json{{"cell", "B2"}, {"input", "1"}});
    f.run("cell.set", Json{{"cell", "C1"}, {"input", "Cost"}});
    f.run("cell.set", Json{{"cell", "C2"}, {"input", "2"}});
    f.run("insert.chart", Json{{"range", "B1:C2"}, {"type", "column"}});
    auto doc = *f.app.engine->active_document();
    // A copy, so that the same chart can be handed to an app that has no document of its own.
    model::Chart chart = doc->workbook().sheet(0).charts->back();
    ASSERT_EQ(chart.series.size(), 2u);
    const auto resolved = panes::chart_series_looks(pane_context(f.app), chart);
    ASSERT_EQ(resolved.size(), 2u);
    EXPECT_EQ(resolved[0].name, "Sales");
    EXPECT_EQ(resolved[1].name, "Cost");
    // Without a document nothing resolves: the series go by position, grey.
    App bare{std::make_unique<engine::Engine>(), HostHooks{}};
    // With no cells to read, names count from one by position and each color is the grey 0xA0A0A0.
    const auto looks = panes::chart_series_looks(pane_context(bare), chart);
    EXPECT_EQ(looks,
              (std::vector<panes::SeriesLook>{{"Series 1", 0xA0A0A0}, {"Series 2", 0xA0A0A0}}));
    // "none" becomes a null value, while a color string passes through unchanged.
    EXPECT_EQ(panes::series_color_value("none"), Json());
    EXPECT_EQ(panes::series_color_value("#FF0000"), Json("#FF0000"));
}

}  // namespace
}  // namespace calvix::ui::test
