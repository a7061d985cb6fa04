// Whole frames: the fonts gate, theme and scale following the settings, the
// window title, the always-open workbook, queued input and scroll offsets.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <functional>
#include <new>
#include <system_error>
#include <utility>

#include "app_fixture.h"
#include "model/workbook.h"
#include "ui/app_state/backstage_state.h"
#include "ui/grid_cell/picture_texture.h"
#include "ui/theme/palette.h"
#include "ui/widgets/toolkit_state.h"

namespace calvix::ui::test {
namespace {

// App and context are built by hand here, so the very first frame can be observed. The fonts are
// only marked pending in that frame, and the second one finds them installed and draws.
TEST(AppFrame, TheFirstFrameInstallsFontsAndDrawsNothing) {
    toolkit::Context context;
    App app(std::make_unique<engine::Engine>(), HostHooks{});
    ImDrawData* first = run_frame(app, context, {});
    EXPECT_TRUE(app.appearance.fonts_pending);
    EXPECT_FALSE(app.appearance.fonts_installed);
    // Read before the second run_frame, because Dear ImGui keeps one draw data object per viewport
    // and refills it at the next render.
    EXPECT_EQ(first->CmdListsCount, 0);
    ImDrawData* second = run_frame(app, context, {});
    EXPECT_TRUE(app.appearance.fonts_installed);
    EXPECT_GT(second->CmdListsCount, 0);
    // The frame logic opened a workbook.
    EXPECT_TRUE(app.engine->has_active_document());
}

TEST(AppFrame, InterfaceScaleBecomesTheZoomFactor) {
    AppFixture f;
    // The percentage is clamped on its way to the zoom: 50 would be 0.5 but stops at 0.75, and 300
    // would be 3.0 but stops at 2.0. Between the ends it is percent / 100, as 125 gives 1.25. One
    // app runs through the whole list, so each step must also leave the previous factor behind.
    const std::pair<int, float> cases[] = {{50, 0.75f}, {300, 2.0f}, {100, 1.0f}, {125, 1.25f}};
    for (const auto& [percent, zoom] : cases) {
        f.app.ui_state.interface_scale = static_cast<std::uint16_t>(percent);
        f.frame();
        EXPECT_FLOAT_EQ(f.context.zoom_factor(), zoom) << percent;
    }
    EXPECT_FALSE(f.context.keyboard_zoom());
}

// A theme command changes the settings, and the palette is read back after the next frame has
// applied them. Each check therefore follows a frame().
TEST(AppFrame, ThemeCommandsReachThePaletteNextFrame) {
    AppFixture f;
    EXPECT_EQ(theme::palette(f.context).background, (theme::Color{0xF3, 0xF3, 0xF3, 255}));
    f.app.dispatch("view.theme", Json{{"mode", "dark"}});
    f.frame();
    EXPECT_TRUE(f.app.appearance.dark_effective);
    EXPECT_EQ(theme::palette(f.context).background, (theme::Color{0x29, 0x29, 0x29, 255}));

    // Following the system: the toolkit's report decides.
    f.app.dispatch("view.theme", Json{{"mode", "system"}});
    // The app is still dark at this point, so a light report is the one that shows a change. With
    // a dark report, following the system and keeping the old theme would look the same.
    f.context.set_system_theme(toolkit::Theme::Light);
    f.frame();
    EXPECT_FALSE(f.app.appearance.dark_effective);
    EXPECT_FALSE(theme::palette(f.context).dark);
}

TEST(AppFrame, TheTitleNamesTheWorkbookAndItsChangesAndIsSentOnce) {
    AppFixture f;
    (void)f.context.take_commands();
    f.frame();
    // The pending commands were drained above, so a title found here would mean that an unchanged
    // title is sent again.
    EXPECT_FALSE(f.context.take_commands().title);
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
    f.frame();
    // Kept in a local because take_commands hands the pending commands over once; a second call
    // would no longer hold this title.
    const auto title = f.context.take_commands().title;
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->ends_with(" \u2014 Edited")) << *title;
    EXPECT_EQ(*title, (*f.app.engine->active_document())->display_name() + " \u2014 Edited");
    f.frame();
    EXPECT_FALSE(f.context.take_commands().title);
}

// The replacement workbook is made by the frame after the close, so the engine is asked after
// frame(). Just the start of the name is checked, which leaves whatever follows "Book" free.
TEST(AppFrame, ClosingTheLastWorkbookOpensANewOne) {
    AppFixture f;
    f.app.dispatch("file.close", Json{{"force", true}, {"document", true}});
    f.frame();
    ASSERT_TRUE(f.app.engine->has_active_document());
    EXPECT_TRUE((*f.app.engine->active_document())->display_name().starts_with("Book"));
}

TEST(AppFrame, AQueuedBatchIsTypedIntoACellLikeTheUsersKeys) {
    AppFixture f;
    // Text and Enter go into one batch and so arrive in the same frame. The cell must still take
    // the number 17, not the text "17", and Enter must still move the active cell down to A2.
    std::vector<InputEvent> batch = typed("17");
    for (InputEvent& e : key(Key::Enter)) batch.push_back(e);
    f.app.control.queued_input.push_back(batch);
    f.settle();
    EXPECT_EQ(f.value("A1"), Json(17));
    EXPECT_EQ(f.active_cell(), "A2");
    EXPECT_TRUE(f.app.control.queued_input.empty());
    EXPECT_FALSE(f.app.control.queued_input_active);
}

TEST(AppFrame, QueuedBatchesAreFedOnePerFrameAndOnlyOnce) {
    AppFixture f;
    f.app.control.queued_input.push_back({toolkit::TextEvent{"a"}});
    f.app.control.queued_input.push_back({toolkit::TextEvent{"b"}});
    toolkit::RawInput input;
    f.app.feed_raw_input(f.context, input);
    // A second feed before the frame has run must add nothing, otherwise "a" would be typed twice
    // or "b" would arrive in the same frame.
    f.app.feed_raw_input(f.context, input);
    ASSERT_EQ(input.events.size(), 1u);
    EXPECT_EQ(std::get<toolkit::TextEvent>(input.events[0]).text, "a");
    EXPECT_TRUE(f.app.control.viewport_from_input);
    // The frame is run step by step, so that it uses exactly the input fed above. The input is
    // moved away here, which is why the next feed gets a RawInput of its own. Once this frame is
    // over, "a" has left the queue and "b" is free to be fed.
    f.context.begin_frame(std::move(input));
    f.app.logic(f.context);
    f.app.ui(f.context);
    f.context.end_frame();
    EXPECT_EQ(f.app.control.queued_input.size(), 1u);

    toolkit::RawInput next;
    f.app.feed_raw_input(f.context, next);
    ASSERT_EQ(next.events.size(), 1u);
    EXPECT_EQ(std::get<toolkit::TextEvent>(next.events[0]).text, "b");

    // An empty queue leaves the input alone; the snapshot is still taken.
    AppFixture g;
    const std::uint64_t generation = g.app.control.viewport_generation_counter;
    toolkit::RawInput resized;
    resized.viewport.inner_rect = toolkit::Rect{0, 0, 800, 600};
    g.app.feed_raw_input(g.context, resized);
    EXPECT_TRUE(resized.events.empty());
    // The 800 x 600 rectangle differs from the snapshot the fixture left behind, so the counter
    // rises by exactly one even though no batch was queued.
    EXPECT_EQ(g.app.control.viewport_generation_counter, generation + 1);
    EXPECT_EQ(g.app.control.viewport_override->width_points, 800);
}

// The counter moves when a snapshot differs from the one before it. The first snapshot counts as a
// change and gives 1, and repeating it stays at 1. Two fields altered between calls are one step,
// to 2. With a NaN the count rises on every call, here to 3 and then 4.
TEST(AppFrame, ViewportGenerationCountsChangesOnly) {
    App app(std::make_unique<engine::Engine>(), HostHooks{});
    ViewportSnapshot s;
    EXPECT_EQ(app.viewport_generation(s), 1u);
    EXPECT_EQ(app.viewport_generation(s), 1u);
    s.maximized = TriState::Yes;
    s.zoom_factor = 1.25f;
    EXPECT_EQ(app.viewport_generation(s), 2u);
    s.pixels_per_point = std::nanf("");
    EXPECT_EQ(app.viewport_generation(s), 3u);
    EXPECT_EQ(app.viewport_generation(s), 4u);  // a NaN never equals
}

TEST(AppFrame, SnapshotsFromInputFollowTheWindowRules) {
    toolkit::Context context;
    context.set_zoom_factor(1.25f);
    toolkit::RawInput input;
    input.viewport.native_pixels_per_point = 1.5f;
    // A width of 0 makes the inner rectangle unusable, so the size comes from screen_rect and the
    // width is 1000. The scale is the native one times the zoom: 1.5 * 1.25 = 1.875.
    input.viewport.inner_rect = toolkit::Rect{0, 0, 0, 500};
    input.screen_rect = toolkit::Rect{0, 0, 1000, 700};
    input.viewport.minimized = false;
    ViewportSnapshot s = viewport_snapshot_from_input(input, context);
    EXPECT_FLOAT_EQ(s.pixels_per_point, 1.875f);
    EXPECT_TRUE(s.size_known);
    EXPECT_EQ(s.width_points, 1000);
    // Not minimized is not enough to call the window restored: maximized is still unset here, so
    // the answer is Unknown. Minimized alone settles it as No, and Yes needs both flags to be
    // known and false.
    EXPECT_EQ(s.restored, TriState::Unknown);
    input.viewport.minimized = true;
    s = viewport_snapshot_from_input(input, context);
    EXPECT_FALSE(s.size_known);
    EXPECT_EQ(s.restored, TriState::No);
    input.viewport.minimized = false;
    input.viewport.maximized = false;
    EXPECT_EQ(viewport_snapshot_from_input(input, context).restored, TriState::Yes);
}

TEST(AppFrame, ScrollOffsetsComeFromTheSavedViewAndGoBackBeforeASave) {
    AppFixture f;
    engine::Document& doc = **f.app.engine->active_document();
    {
        model::Sheet& sheet = doc.workbook_mut().sheet_mut(0);
        // Three frozen rows and no frozen columns. Scrolling is measured from the end of the
        // frozen part, so row_top(3) is subtracted from the vertical offset below, while the
        // horizontal one is col_left(3) unreduced.
        sheet.freeze = std::pair<std::uint32_t, std::uint32_t>{3, 0};
        sheet.view_top_left = CellRef{9, 3};  // D10
    }
    // Makes the setup above the saved state, so that the edited() check at the end speaks of
    // store_view_state alone.
    doc.saved_workbook = doc.workbook_ptr();
    const model::Sheet& sheet = doc.workbook().sheet(0);
    const auto [x, y] = f.app.default_scroll_offset();
    EXPECT_FLOAT_EQ(y, static_cast<float>(sheet.row_top(9) - sheet.row_top(3)));
    EXPECT_FLOAT_EQ(x, static_cast<float>(sheet.col_left(3)));
    // Nothing has been scrolled yet, so the current offset falls back to the default one.
    EXPECT_EQ(f.app.scroll_offset(), f.app.default_scroll_offset());

    // An offset exactly at the top of row 20 stores row 20 (index 19).
    auto* offset = f.app.scroll_offset_mut();
    ASSERT_NE(offset, nullptr);
    // With rows of one height h, the default offset for index 9 was 6h and this one is 16h.
    // Storing must add the three frozen rows back to reach index 19; leaving them out would give
    // 16.
    offset->second = static_cast<float>(sheet.row_top(19) - sheet.row_top(3));
    offset->first = 0;
    f.app.store_view_state();
    const engine::Document& after = **f.app.engine->active_document();
    EXPECT_EQ(after.workbook().sheet(0).view_top_left.row, 19u);
    EXPECT_EQ(after.workbook().sheet(0).view_top_left.col, 0u);
    // Storing the scroll position changes the workbook's view but must not mark the document as
    // edited.
    EXPECT_FALSE(after.edited());
}

// The saved corner, row index 50 and column index 5, would give an offset in the normal view. In
// page layout it is ignored and both parts are 0.
TEST(AppFrame, APageLayoutSheetHasNoDefaultOffset) {
    AppFixture f;
    model::Sheet& sheet = (*f.app.engine->active_document())->workbook_mut().sheet_mut(0);
    sheet.view = model::SheetView::PageLayout;
    sheet.view_top_left = CellRef{50, 5};
    EXPECT_EQ(f.app.default_scroll_offset(), (std::pair<float, float>{0, 0}));
}

TEST(AppFrame, TheLanguageIsPublishedInToolkitMemory) {
    AppFixture f;
    EXPECT_EQ(current_language(f.context), 0);
    f.app.dispatch("app.language.japanese", Json::object());
    // Crossing into Japanese rebuilds the fonts: that frame draws nothing.
    f.frame();
    EXPECT_FALSE(f.app.appearance.fonts_installed);
    EXPECT_EQ(current_language(f.context), 0);
    f.frame();
    EXPECT_EQ(current_language(f.context), 4);
}

// The atlas holds Latin alone unless asked: the labels of another script
// would draw as replacement boxes.
TEST(AppFrame, TheLanguagesCharactersJoinTheFontAtlas) {
    AppFixture f;
    f.frame();
    // Both characters must be absent at first, or the checks after each language change would
    // prove nothing.
    EXPECT_FALSE(f.context.glyph_requested(U'\u5370'));  // 印, of the Japanese texts
    EXPECT_FALSE(f.context.glyph_requested(U'\uD55C'));  // 한
    f.app.dispatch("app.language.set", Json{{"language", "ja"}});
    f.frame();
    f.frame();
    EXPECT_TRUE(f.context.glyph_requested(U'\u5370'));
    f.app.dispatch("app.language.set", Json{{"language", "ko"}});
    f.frame();
    EXPECT_TRUE(f.context.glyph_requested(U'\uD55C'));
}

// The grid panel runs out of memory once, in the middle of its drawing (a
// window of its own open, an ID and a colour pushed), as painting a huge
// sheet can, or cannot start a thread: the frame is dropped, the next one
// shows the memory message and draws in full, and the workbook is as it
// was.
TEST(AppFrame, AFrameThatRunsOutOfMemoryIsDroppedAndTheNextShowsTheMessage) {
    const std::function<void()> failures[] = {
        [] { throw std::bad_alloc(); },
        [] {
            // The error std::thread throws when the system cannot start another thread. It must be
            // handled like std::bad_alloc, with the same message.
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "thread");
        },
    };
    for (const auto& fail : failures) {
        AppFixture f;
        f.run("cell.set", Json{{"cell", "A1"}, {"input", "7"}});
        const std::size_t documents = f.app.engine->documents.size();
        bool failed = false;
        f.app.panels.grid_view = [&](AppAccess&, toolkit::Context&) {
            ImGui::BeginChild("grid.cut.short");
            ImGui::PushID("quadrant");
            ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(1, 2, 3, 255));
            // std::exchange returns the old flag and sets it, so the panel throws on its first
            // drawing and passes on later ones until failed is cleared again. The throw skips the
            // three calls below, leaving a child window, an ID and a colour open for the frame's
            // recovery to unwind.
            if (!std::exchange(failed, true)) fail();
            ImGui::PopStyleColor();
            ImGui::PopID();
            ImGui::EndChild();
        };
        f.frame();
        EXPECT_EQ(f.last_draw, nullptr);
        EXPECT_FALSE(f.context.in_frame());
        EXPECT_EQ(ImGui::GetCurrentContext()->ColorStack.Size, 0);
        EXPECT_EQ(ImGui::GetCurrentContext()->CurrentWindowStack.Size, 0);
        ASSERT_TRUE(f.app.message_box);
        EXPECT_EQ(f.app.message_box->text, kFrameOutOfMemoryText);
        // The time is far beyond any delay, so any repaint that was asked for counts as due. The
        // call also takes the request, which lets later checks see new ones alone.
        EXPECT_TRUE(f.context.repaint().take_due(1e12)) << "the message is drawn without input";

        f.frame();
        ASSERT_NE(f.last_draw, nullptr);
        EXPECT_GT(f.last_draw->CmdListsCount, 0);
        EXPECT_EQ(f.app.engine->documents.size(), documents);
        // The loop takes the frames that one asked for (the message box laid
        // out unseen on its first frame asks for one more) before it draws.
        f.context.repaint().take_due(1e12);
        // Failing again while the message is up, the frame waits for input.
        failed = false;
        f.frame();
        EXPECT_EQ(f.last_draw, nullptr);
        // The message from the first failure is still up. If this failure asked for a repaint too,
        // a panel that keeps failing would be drawn again and again without any input.
        EXPECT_FALSE(f.context.repaint().take_due(1e12)) << "no loop of failing frames";
        const model::Workbook& book = (*f.app.engine->active_document())->workbook();
        EXPECT_EQ(book.sheet(0).value_at(0, 0).as_number(), 7);
    }
}

TEST(AppFrame, ThePictureCacheFollowsTheOpenDocuments) {
    AppFixture f;
    f.frame();
    std::vector<std::uint64_t> open;
    for (const engine::Document& doc : f.app.engine->documents) open.push_back(doc.id);
    // Guards the comparison below, which two empty lists would also pass.
    ASSERT_FALSE(open.empty());
    EXPECT_EQ(grid::picture_texture_cache(f.context)->documents, open);
}

}  // namespace
}  // namespace calvix::ui::test

namespace calvix::ui::test {
namespace {

TEST(AppFrame, TheFileViewSaysItIsNotAvailableAndEscapeLeavesIt) {
    AppFixture f;
    f.app.dispatch("file.print", Json::object());
    ASSERT_TRUE(f.app.backstage);
    EXPECT_EQ(f.app.backstage->page, BackstagePage::Print);
    // The page opened at dispatch, before any frame ran; one frame with Escape is enough to leave
    // it.
    f.frame(key(Key::Escape));
    EXPECT_FALSE(f.app.backstage);
}

}  // namespace
}  // namespace calvix::ui::test
