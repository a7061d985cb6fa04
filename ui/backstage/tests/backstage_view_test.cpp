// The File view's frame: the navigation column's rows and pages, Save and
// Close, Escape, and how a frame's requests are applied.
#include "ui/backstage/backstage_view.h"

#include <gtest/gtest.h>

#include "backstage_fixture.h"
#include "ui/app_state/backstage_state.h"

namespace calvix::ui::test {
namespace {

// Home is the starting page and comes last in the table, so each click has to change the page,
// including the one on Home.
TEST(BackstageView, TheNavigationRowsOpenTheirPages) {
    BackstageFixture f;
    f.open(BackstagePage::Home);
    const std::pair<std::string, BackstagePage> rows[] = {
        {"New", BackstagePage::New},         {"Open", BackstagePage::Open},
        {"Info", BackstagePage::Info},       {"Save As", BackstagePage::SaveAs},
        {"Print", BackstagePage::Print},     {"Export", BackstagePage::Export},
        {"Account", BackstagePage::Account}, {"Options", BackstagePage::Options},
        {"Home", BackstagePage::Home},
    };
    for (const auto& [label, page] : rows) {
        f.click_on(label);
        ASSERT_TRUE(f.app.backstage) << label;
        EXPECT_EQ(f.app.backstage->page, page) << label;
        EXPECT_TRUE(f.find(label)->selected) << label;
    }
}

TEST(BackstageView, OptionsIsTheLowestRowWithAccountAboveIt) {
    BackstageFixture f;
    f.open(BackstagePage::Options);
    const auto options = f.find("Options");
    const auto account = f.find("Account");
    const auto close = f.find("Close");
    ASSERT_TRUE(options && account && close);
    // Options starts exactly where Account ends, while the next check only asks that Account lies
    // somewhere below Close.
    EXPECT_FLOAT_EQ(account->max.y, options->min.y);
    EXPECT_GT(account->min.y, close->max.y);
    EXPECT_FLOAT_EQ(options->max.x - options->min.x, backstage::kNavWidth);
    EXPECT_TRUE(options->selected);
    EXPECT_FALSE(account->selected);
}

TEST(BackstageView, BackAndEscapeClose) {
    BackstageFixture f;
    f.open(BackstagePage::Info);
    f.click_on("Back");
    EXPECT_FALSE(f.app.backstage);
    f.open(BackstagePage::Info);
    f.press(Key::Escape);
    EXPECT_FALSE(f.app.backstage);
}

TEST(BackstageView, EscapeWithAnOpenListOrAMessageLeavesTheViewOpen) {
    BackstageFixture f;
    f.open(BackstagePage::SaveAs);
    f.click_on("Save as type");
    // With these two flags ImGui ignores the id and reports a popup at any level. The check makes
    // sure the list really is open, so that the Escape below has something other than the view to
    // close.
    ASSERT_TRUE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel));
    f.press(Key::Escape);
    EXPECT_TRUE(f.app.backstage);

    BackstageFixture g;
    g.open(BackstagePage::Home);
    g.app.message_box = MessageBox{"Tessary", "Something"};
    // A single frame with the key, not press(), which would run a second one.
    g.frame(key(Key::Escape));
    EXPECT_TRUE(g.app.backstage);
}

TEST(BackstageView, SaveGoesToSaveAsForANewWorkbookAndSavesOneWithAFile) {
    BackstageFixture f;
    f.open(BackstagePage::Home);
    // The new workbook has no path yet, so Save leads to the Save As page and sends no command.
    f.click_on("Save");
    ASSERT_TRUE(f.app.backstage);
    EXPECT_EQ(f.app.backstage->page, BackstagePage::SaveAs);
    EXPECT_FALSE(f.sent("file.save"));

    const std::string path = ::testing::TempDir() + "backstage_save.json";
    // Gives the workbook a file without going through the view, which stays open on Save As for
    // the second click.
    const Json saved = f.run("file.save", Json{{"path", path}});
    ASSERT_FALSE(saved.contains("error")) << saved.dump();
    f.click_on("Save");
    EXPECT_TRUE(f.sent("file.save"));
    EXPECT_FALSE(f.app.backstage);
}

TEST(BackstageView, CloseRunsFileCloseAndCloses) {
    BackstageFixture f;
    f.open(BackstagePage::Info);
    f.click_on("Close");
    EXPECT_TRUE(f.sent("file.close"));
    EXPECT_FALSE(f.app.backstage);
}

TEST(BackstageView, AFinishedPageActionCloses) {
    BackstageFixture f;
    f.open(BackstagePage::New);
    f.click_on("Blank workbook");
    EXPECT_TRUE(f.sent("file.new"));
    EXPECT_FALSE(f.app.backstage);
}

// The click's release asks for the Open page and the Escape repeat asks to close, both in one
// frame; the close has to win.
TEST(BackstageView, APageAndACloseAskedInOneFrameClose) {
    using toolkit::PointerButton;
    using toolkit::PointerButtonEvent;
    using toolkit::PointerMoved;
    BackstageFixture f;
    // Escape is already held (pressed while the view was shut), so its
    // repeat lands in the same frame as the click's release below.
    f.frame({KeyEvent{Key::Escape, std::nullopt, true, false, {}}});
    f.frame();
    f.open(BackstagePage::Info);
    const ImVec2 at = f.centre_of("Open");
    f.frame({PointerMoved{at.x, at.y}});
    // Pressing the button alone must not act, as the assertion below shows. The page request comes
    // with the release, which is kept back for the frame that also carries Escape.
    f.frame({PointerButtonEvent{at.x, at.y, PointerButton::Primary, true, {}}});
    ASSERT_TRUE(f.app.backstage);
    f.frame({PointerButtonEvent{at.x, at.y, PointerButton::Primary, false, {}},
             KeyEvent{Key::Escape, std::nullopt, true, true, {}}});
    // Input left over for a later frame would mean the two requests arrived separately, and the
    // test would prove nothing about their order.
    EXPECT_EQ(f.context.pending_input(), 0u) << "both reached the same frame";
    EXPECT_FALSE(f.app.backstage);
    // Lets go of Escape, so the key is no longer held when the view opens again.
    f.frame({KeyEvent{Key::Escape, std::nullopt, false, false, {}}});
    // Reopened, the view shows the page it is opened at, not the one asked.
    f.open(BackstagePage::Info);
    EXPECT_EQ(f.app.backstage->page, BackstagePage::Info);
}

TEST(BackstageView, AStateMadeDuringTheFrameIsKeptAndReopeningStartsAfresh) {
    BackstageFixture f;
    f.open(BackstagePage::SaveAs);
    // Set between frames, on the state the App holds. The frame that follows must keep this value
    // and not put back an older copy of the state.
    f.app.backstage->save_as_type = "csv";
    f.frame();
    EXPECT_EQ(f.app.backstage->save_as_type, "csv");
    f.app.close_backstage();
    f.open(BackstagePage::SaveAs);
    // Closing drops the state, so the choice of "csv" is gone and the default is back, with no
    // recent paths marked as checked.
    EXPECT_EQ(f.app.backstage->save_as_type, "xlsx");
    EXPECT_TRUE(f.app.backstage->recent_checked.empty());
}

// Both results fit a factor of 0.55 on all four channels, alpha included: 46 gives 25.3 and
// becomes 25, 30 gives 16.5 and becomes 17, 255 gives 140.25 and becomes 140.
TEST(BackstageView, HoveredRowFillIsScaledAndRounded) {
    EXPECT_EQ(backstage::hovered_item_fill({0, 0, 0, 46}), (theme::Color{0, 0, 0, 25}));
    EXPECT_EQ(backstage::hovered_item_fill({255, 255, 255, 30}), (theme::Color{140, 140, 140, 17}));
}

}  // namespace
}  // namespace calvix::ui::test
