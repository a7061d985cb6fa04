// The grid's cell tips: the note card and input message contents, where the
// input message and notes show, the link tip, the trace arrows, and what the
// frame paints of them.
#include "ui/grid/grid_tips.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "draw_probe.h"
#include "grid_fixture.h"
#include "model/objects/comment.h"
#include "model/objects/hyperlink.h"
#include "model/rules/data_validation.h"
#include "model/sheet.h"
#include "ui/app_state/trace_result.h"
#include "ui/grid/note_card.h"

namespace calvix::ui::grid::test {
namespace {

using Json = nlohmann::json;
// A 1000 × 800 area whose left edge is 0. Each geometry in these tests is laid out in it, and the
// mirrored position in the right-to-left case is worked out from its two x edges.
constexpr ScreenRect kArea{0, 0, 1000, 800};

// Leaves the replies empty, so a test that needs them adds them to the result. The flags are
// independent: a threaded note can also be visible, as the pinned note in WhichNotesShow is.
model::Comment note(std::string author, std::string text, bool threaded = false,
                    bool visible = false) {
    model::Comment c;
    c.author = std::move(author);
    c.text = model::SharedText(text);
    c.threaded = threaded;
    c.visible = visible;
    return c;
}

// The range must parse, because the result is dereferenced without a check. Input display is
// switched on here, so a test that wants a silent rule has to clear show_input afterwards.
model::Validation rule(const char* range, std::string title, std::string message) {
    model::Validation v;
    v.ranges = {*parse_range_ref(range)};
    v.input_title = std::move(title);
    v.input_message = std::move(message);
    v.show_input = true;
    return v;
}

TEST(NoteCard, Lines) {
    model::Comment with_replies = note("Ann", "Check the totals");
    with_replies.replies = {{"Bob", model::SharedText("Done")},
                            {"Cy", model::SharedText("Thanks")}};
    struct Case {
        model::Comment note;
        std::vector<CardLine> lines;
    };
    // The first flag marks the author line and the second marks reply lines. An empty author still
    // produces a line holding just the colon, and each reply joins its author and text on one line
    // after the note's own text.
    const Case cases[] = {
        {note("Ann", "Check the totals"),
         {{"Ann:", true, false}, {"Check the totals", false, false}}},
        {note("", "Anonymous"), {{":", true, false}, {"Anonymous", false, false}}},
        {with_replies,
         {{"Ann:", true, false},
          {"Check the totals", false, false},
          {"Bob: Done", false, true},
          {"Cy: Thanks", false, true}}},
    };
    for (const Case& c : cases) EXPECT_EQ(note_card_lines(c.note), c.lines);
}

TEST(ValidationInputCard, Lines) {
    // The two cases are not symmetrical: an empty title drops its line, while an empty message
    // keeps an empty second line under the title.
    EXPECT_EQ(validation_input_lines(rule("A1", "", "Type a date")),
              (std::vector<CardLine>{{"Type a date", false, false}}));
    EXPECT_EQ(validation_input_lines(rule("A1", "Date", "")),
              (std::vector<CardLine>{{"Date", true, false}, {"", false, false}}));
}

TEST(GridTips, OnlyTheFirstValidationOfACellSpeaks) {
    model::Sheet sheet("S");
    // Both ranges cover B4, but only the second rule has anything to say. The first has show_input
    // on with no title and no message, so it yields no card and still keeps the second from being
    // used there.
    sheet.validations.write() = {rule("B2:B9", "", ""), rule("A1:D9", "Later", "Not shown")};
    sheet.validations.write()[0].show_input = true;
    const GridGeometry g = GridGeometry::for_sheet(sheet, kArea, 0, 0);
    // Cells are zero-based row, then column: {3, 1} is B4, inside both ranges, and {3, 3} below is
    // D4, which only A1:D9 covers.
    EXPECT_FALSE(input_message(g, sheet, CellRef{3, 1}, {}).has_value());
    // Outside the first rule's cells the second one shows.
    const auto shown = input_message(g, sheet, CellRef{3, 3}, {});
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->rule->input_title, "Later");
    const ScreenRect c = cell_screen_rect(g, sheet, 3, 3);
    // The card hangs below the cell, 8 points in from its left edge and 6 points under its bottom
    // edge.
    EXPECT_FLOAT_EQ(shown->place.at.x, c.x0 + 8);
    EXPECT_FLOAT_EQ(shown->place.at.y, c.y1 + 6);
    EXPECT_FALSE(shown->place.from_right);
}

TEST(GridTips, TheInputMessageYieldsToTheListAndTheEditor) {
    model::Sheet sheet("S");
    sheet.validations.write() = {rule("C3", "Pick", "From the list")};
    const GridGeometry g = GridGeometry::for_sheet(sheet, kArea, 0, 0);
    const CellRef c3{2, 2};
    EXPECT_TRUE(input_message(g, sheet, c3, {}).has_value());
    // An open list silences the message only on its own cell. The next state has the list open on
    // F6, and C3 keeps its message.
    TipState open;
    open.validation_list = c3;
    EXPECT_FALSE(input_message(g, sheet, c3, open).has_value());
    TipState other;
    other.validation_list = CellRef{5, 5};
    EXPECT_TRUE(input_message(g, sheet, c3, other).has_value());
    TipState editing;
    editing.editing = true;
    EXPECT_FALSE(input_message(g, sheet, c3, editing).has_value());
    // The geometry is reused after this change because turning the message off moves no cell. The
    // default state shows that the rule alone is now what silences it.
    sheet.validations.write()[0].show_input = false;
    EXPECT_FALSE(input_message(g, sheet, c3, {}).has_value());

    model::Sheet rtl("S");
    rtl.right_to_left = true;
    rtl.validations.write() = {rule("C3", "Pick", "")};
    const GridGeometry gr = GridGeometry::for_sheet(rtl, kArea, 0, 0);
    const auto mirrored = input_message(gr, rtl, c3, {});
    ASSERT_TRUE(mirrored.has_value());
    EXPECT_TRUE(mirrored->place.from_right);
    // The expected x is the left-to-right position reflected within the area. With a cell edge at
    // 200, for instance, it would be 0 + 1000 − 208 = 792, and from_right tells that the card
    // extends from its right side.
    EXPECT_FLOAT_EQ(mirrored->place.at.x,
                    kArea.x0 + kArea.x1 - (cell_screen_rect(gr, rtl, 2, 2).x0 + 8));
}

TEST(GridTips, WhichNotesShow) {
    model::Sheet sheet("S");
    auto& notes = sheet.comments.write();
    // Three notes down column B, in B2, B3 and B4: a plain one, a threaded one, and one that is
    // both threaded and pinned.
    notes[CellRef{1, 1}] = note("A", "plain");
    notes[CellRef{2, 1}] = note("B", "thread", true);
    notes[CellRef{3, 1}] = note("C", "pinned", true, true);
    const GridGeometry g = GridGeometry::for_sheet(sheet, kArea, 0, 0);
    // Reduces the shown notes to their cells in the order returned, so the comparisons below check
    // the order as well as the choice.
    const auto cells = [&](const TipState& s) {
        std::vector<CellRef> out;
        for (const ShownNote& n : shown_notes(g, sheet, s, kArea)) out.push_back(n.cell);
        return out;
    };
    // With nothing hovered, only the pinned note shows, and being threaded does not hold it back.
    EXPECT_EQ(cells({}), (std::vector<CellRef>{{3, 1}}));
    TipState all;
    all.show_all_notes = true;
    // Showing all notes adds the plain one but not the unpinned thread in B3. Hovering B3 then
    // brings the thread in at its place between the others, not at the end, and a drag hides even
    // the pinned note.
    EXPECT_EQ(cells(all), (std::vector<CellRef>{{1, 1}, {3, 1}}));
    all.hovered = CellRef{2, 1};
    EXPECT_EQ(cells(all), (std::vector<CellRef>{{1, 1}, {2, 1}, {3, 1}}));
    all.dragging = true;
    EXPECT_TRUE(cells(all).empty());

    // Using at(0) makes an empty result fail the test with an exception instead of reading past
    // the end.
    const ShownNote pinned = shown_notes(g, sheet, {}, kArea).at(0);
    const ScreenRect c = cell_screen_rect(g, sheet, 3, 1);
    EXPECT_FLOAT_EQ(pinned.leader_from.x, c.x1);
    // The leader spans the 10-point gap between cell and card. It ends on the card's left edge, 6
    // points below the card's top, which is level with the cell's top.
    EXPECT_FLOAT_EQ(pinned.leader_to.x, c.x1 + 10);
    EXPECT_FLOAT_EQ(pinned.leader_to.y, c.y0 + 6);
    EXPECT_FLOAT_EQ(pinned.place.at.x, c.x1 + 10);
    EXPECT_FLOAT_EQ(pinned.place.at.y, c.y0);
}

TEST(GridTips, ANoteUnderTheFrozenRowsIsNotShown) {
    model::Sheet sheet("S");
    // Five frozen rows and no frozen columns. Ten scrolled rows put row 16 first below the frozen
    // ones, so row 7 is out of sight while row 41 is still in view. Both notes are pinned, which
    // leaves position as the only difference that matters.
    sheet.freeze = std::pair<std::uint32_t, std::uint32_t>{5, 0};
    sheet.comments.write()[CellRef{6, 1}] = note("A", "hidden", false, true);
    sheet.comments.write()[CellRef{40, 1}] = note("A", "in view", false, true);
    // Scrolled by 10 rows: row 7 lies under the frozen rows.
    const GridGeometry g = GridGeometry::for_sheet(sheet, kArea, 0, 200);
    const auto shown = shown_notes(g, sheet, {}, kArea);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].cell, (CellRef{40, 1}));
}

TEST(GridTips, LinkTips) {
    // A tip of the link's own replaces the whole text. Without one, the target comes first and the
    // instructions for clicking follow on a second line.
    model::Hyperlink with_tip{"https://example.com", std::string("Our site"), true};
    EXPECT_EQ(link_tip_text(with_tip, 0), "Our site");
    model::Hyperlink bare{"Sheet2!A1", std::nullopt, false};
    EXPECT_EQ(link_tip_text(bare, 0),
              "Sheet2!A1\nClick once to follow. Click and hold to select this cell.");
}

TEST(GridTips, TraceArrows) {
    model::Sheet sheet("Data");
    const GridGeometry g = GridGeometry::for_sheet(sheet, kArea, 0, 0);
    const CellRef traced{9, 4};  // E10
    const ScreenRect tc = cell_screen_rect(g, sheet, 9, 4);
    const ImVec2 t((tc.x0 + tc.x1) / 2, (tc.y0 + tc.y1) / 2);
    // Six elements give three arrows. The sheet name "data" matches "Data" without regard to case,
    // and an element with no sheet counts as on this one. The other sheet, the unreadable cell and
    // the bare string are skipped without stopping the elements after them.
    const Json elements = Json::array({
        Json{{"range", "A1:B3"}},
        Json{{"cell", "C2"}, {"sheet", "data"}},
        Json{{"cell", "C2"}, {"sheet", "Other"}},
        Json{{"cell", "not a cell"}},
        Json("not an object"),
        Json{{"range", "D4"}},
    });
    const std::vector<TraceArrow> arrows = trace_arrows(g, sheet, elements, traced);
    ASSERT_EQ(arrows.size(), 3u);
    // A range points at the traced cell, with its outline.
    const ScreenRect ab = g.range_rect(sheet, *parse_range_ref("A1:B3"));
    EXPECT_EQ(arrows[0].outlines.size(), 1u);
    EXPECT_FLOAT_EQ(arrows[0].from.x, (ab.x0 + ab.x1) / 2);
    EXPECT_FLOAT_EQ(arrows[0].to.x, t.x);
    // A cell is pointed at from the traced cell, without an outline.
    const ScreenRect c2 = cell_screen_rect(g, sheet, 1, 2);
    EXPECT_TRUE(arrows[1].outlines.empty());
    EXPECT_FLOAT_EQ(arrows[1].from.y, t.y);
    EXPECT_FLOAT_EQ(arrows[1].to.y, (c2.y0 + c2.y1) / 2);
    // A one-cell "range" still points inward and has no outline.
    EXPECT_TRUE(arrows[2].outlines.empty());
    EXPECT_FLOAT_EQ(arrows[2].to.x, t.x);
    // Anything but an array of elements, here an empty object, gives no arrows.
    EXPECT_TRUE(trace_arrows(g, sheet, Json::object(), traced).empty());
}

TEST(GridTips, TheFrameDrawsTheListButtonAndPinnedNotes) {
    GridFixture f;
    model::Validation list;
    list.ranges = {*parse_range_ref("B2")};
    list.kind = model::ValidationKind::List;
    list.f1 = "a,b";
    list.in_cell_dropdown = true;
    f.sheet_mut().validations.write().push_back(list);
    f.sheet_mut().comments.write()[CellRef{5, 3}] = note("Ann", "Pinned", false, true);
    // The button checked below belongs to the selected cell, so the selection has to be on B2
    // before the frame is drawn.
    f.run("selection.set", Json{{"cell", "B2"}});
    f.frame();
    const ScreenRect b2 = cell_screen_rect(f.geometry(), f.sheet(), 1, 1);
    // The button just right of B2, bottom-aligned.
    EXPECT_EQ(rgb_at(f.last_draw, ImVec2(b2.x1 + 3.5f, b2.y1 - 3.5f)), 0xF3F3F3u);
    const ScreenRect d6 = cell_screen_rect(f.geometry(), f.sheet(), 5, 3);
    // Half way across the 10-point gap between D6 and its card, so the colour found there is the
    // leader's and not the card's.
    EXPECT_EQ(rgb_at(f.last_draw, ImVec2(d6.x1 + 5, d6.y0 + 3.5f)), 0x5A5A5Au);
}

TEST(GridTips, TheFrameDrawsTheTraceOnlyForTheDocumentStateAndSheetItWasTakenOn) {
    GridFixture f;
    auto doc = f.app.engine->active_document();
    ASSERT_TRUE(doc);
    // Takes the document's state afresh at each call. Every case below starts from a matching
    // trace and then spoils one thing, so a missing dot has a single cause.
    const auto traced_on = [&] {
        return TraceResult{Json::array({Json{{"cell", "C2"}}}),
                           (*doc)->id,
                           (*doc)->edit_count,
                           (*doc)->active_sheet(),
                           9,
                           4};
    };
    // Draws a new frame first, so a change to the trace is seen. The sample is E10's centre, where
    // the arrow to C2 begins, since a cell element is pointed at from the traced cell.
    const auto dot_shown = [&] {
        f.frame();
        const ScreenRect e10 = cell_screen_rect(f.geometry(), f.sheet(), 9, 4);
        return rgb_at(f.last_draw, ImVec2((e10.x0 + e10.x1) / 2, (e10.y0 + e10.y1) / 2)) ==
               0x1F5FC9u;
    };
    // Without a trace the spot has another colour, so the matches below come from the arrow.
    EXPECT_FALSE(dot_shown());
    f.app.trace = traced_on();
    EXPECT_TRUE(dot_shown());
    f.app.trace->sheet += 1;
    EXPECT_FALSE(dot_shown());
    f.app.trace = traced_on();
    f.app.trace->document += 1;
    EXPECT_FALSE(dot_shown());
    f.app.trace = traced_on();
    f.app.trace->elements = Json::object();
    EXPECT_FALSE(dot_shown());
    // An edit after the trace leaves its arrows behind.
    f.app.trace = traced_on();
    // A1 is neither the traced cell nor the one pointed at; the stored edit count is what no
    // longer matches.
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "5"}});
    EXPECT_FALSE(dot_shown());
}

}  // namespace
}  // namespace calvix::ui::grid::test
