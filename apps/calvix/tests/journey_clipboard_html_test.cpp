// apps/calvix/tests/journey_clipboard_html_test.cpp — the clipboard's HTML
// between the program and another program on the same display: cells copied
// with Ctrl+C are offered as a table beside their text (and pasted back here
// as the program's own copy), and Ctrl+V takes the numbers another program's
// table recorded; a paste never waits on the display for the program itself,
// nor holds the window for an owner that does not answer.
#if CALVIX_TEST_X11
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "apps/calvix/tests/journey.h"
#include "ui/host/x11_clipboard.h"

namespace calvix::app {
namespace {

using testing::Json;

class ClipboardHtmlJourney : public testing::Journey {
  protected:
    // Another program on the program's display, with a clipboard of its own.
    std::unique_ptr<ui::X11Clipboard> other_program() {
        const auto [name, authority] = display();
        // XCB reads the display's cookie from the authority file named here.
        ::setenv("XAUTHORITY", authority.c_str(), 1);
        auto connected = ui::X11Clipboard::connect(name.c_str());
        EXPECT_TRUE(connected) << (connected ? "" : connected.error());
        return connected ? std::move(*connected) : nullptr;
    }
};

TEST_F(ClipboardHtmlJourney, CtrlCOffersATableAndCtrlVTakesAnotherProgramsNumbers) {
    ASSERT_TRUE(begin());
    set("A1", "Fruit");
    set("B1", "12");
    set("A2", "Pear");
    set("B2", "3");
    ASSERT_TRUE(command("selection.set", {{"range", "A1:B2"}}).value("ok", false));
    press("ctrl+c");
    const std::unique_ptr<ui::X11Clipboard> other = other_program();
    ASSERT_TRUE(other);
    const ui::SelectionRead html = other->read_html();
    ASSERT_TRUE(html.content) << html.refusal;
    EXPECT_NE(html.content->find("<table"), std::string::npos) << *html.content;
    EXPECT_NE(html.content->find("Pear"), std::string::npos) << *html.content;
    const ui::SelectionRead text = other->read_text();
    ASSERT_TRUE(text.content) << text.refusal;
    EXPECT_EQ(text.content->substr(0, 16), "Fruit\t12\nPear\t3\n");

    // Pasted here, the program's own copy comes back whole: the formula
    // moves with it, as text from outside would not.
    set("B3", "=B1+B2");
    ASSERT_TRUE(command("selection.set", {{"range", "A1:B3"}}).value("ok", false));
    press("ctrl+c");
    ASSERT_TRUE(command("selection.set", {{"cell", "G1"}}).value("ok", false));
    press("ctrl+v");
    EXPECT_EQ(agent_->request("cell.get", {{"cell", "H3"}})["result"].value("formula", Json()),
              "=H1+H2");
    EXPECT_EQ(cell("H3"), 15);

    // The other program's table: its text alone would stay text ("1 234,5"
    // is no number here); the number it recorded makes it one.
    ASSERT_EQ(other->offer("<table><tr><td>Plum</td><td x:num=\"1234.5\">1 234,5</td></tr>"
                           "</table>",
                           "Plum\t1 234,5\n"),
              std::nullopt);
    ASSERT_TRUE(command("selection.set", {{"cell", "D5"}}).value("ok", false));
    press("ctrl+v");
    EXPECT_EQ(cell("D5"), "Plum");
    EXPECT_EQ(cell("E5"), 1234.5);
    keep_screenshot("pasted");
}

// A copy in the cell editor goes through the window system's own clipboard
// call, whose window this program answers for itself: the paste takes the
// text the program put there without asking the display.
TEST_F(ClipboardHtmlJourney, ACopyInTheCellEditorPastesWithoutAskingTheDisplay) {
    ASSERT_TRUE(begin());
    keep_screenshot("start");
    type("hello");
    press("Return");
    ASSERT_EQ(cell("A1"), "hello");
    ASSERT_TRUE(click_cell("A1"));
    press("F2");
    press("shift+Home");
    press("ctrl+c");
    press("Escape");
    ASSERT_TRUE(click_cell("C3"));
    press("ctrl+v");
    EXPECT_EQ(cell("C3"), "hello");
    keep_screenshot("pasted");
    // The program never waited for an answer from itself.
    EXPECT_EQ(slurp(out_).find("did not answer"), std::string::npos) << slurp(out_);
}

// A whole column whose used range reaches the last row has no HTML flavour:
// its text goes through the window system's call too, and comes back from
// the program's memory.
TEST_F(ClipboardHtmlJourney, ACopyOfAWholeColumnPastesWithoutAskingTheDisplay) {
    ASSERT_TRUE(begin());
    set("A1", "hello");
    set("A1048576", "end");
    ASSERT_TRUE(click_cell("A2"));
    // The whole column.
    press("ctrl+space");
    press("ctrl+c");
    ASSERT_TRUE(click_cell("C1"));
    press("ctrl+v");
    EXPECT_EQ(cell("C1"), "hello");
    EXPECT_EQ(cell("C1048576"), "end");
    keep_screenshot("pasted");
    EXPECT_EQ(slurp(out_).find("did not answer"), std::string::npos) << slurp(out_);
}

// Another program that holds the clipboard and never answers: the window
// goes on drawing while the paste waits, and the keys pressed after Ctrl+V
// come after the paste, in order, once the read gave up: the paste finds
// nothing, Return closes its message, and the typing reaches the cell.
TEST_F(ClipboardHtmlJourney, AnOwnerThatNeverAnswersLeavesTheWindowDrawingAndKeepsTheKeys) {
    ASSERT_TRUE(begin());
    const auto [name, authority] = display();
    ::setenv("XAUTHORITY", authority.c_str(), 1);
    xcb_connection_t* silent = xcb_connect(name.c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(silent), 0);
    const xcb_window_t window = xcb_generate_id(silent);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(silent)).data;
    xcb_create_window(silent, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    xcb_intern_atom_reply_t* clipboard =
        xcb_intern_atom_reply(silent, xcb_intern_atom(silent, 0, 9, "CLIPBOARD"), nullptr);
    ASSERT_TRUE(clipboard);
    xcb_set_selection_owner(silent, window, clipboard->atom, XCB_CURRENT_TIME);
    std::free(xcb_get_selection_owner_reply(
        silent, xcb_get_selection_owner(silent, clipboard->atom), nullptr));
    std::free(clipboard);

    ASSERT_TRUE(click_cell("B2"));
    const std::uint64_t before = inspect().value("frame", std::uint64_t{0});
    press("ctrl+v");
    press("Return");
    type("z");
    press("Return");
    // Frames went on while the read waited: the channel answers from them.
    EXPECT_GT(inspect().value("frame", std::uint64_t{0}), before);
    keep_screenshot("waiting");
    const Json typed = until([&] { return cell("B2"); }, [](const Json& v) { return v == "z"; });
    EXPECT_EQ(typed, "z");
    keep_screenshot("typed");
    xcb_disconnect(silent);
}

}  // namespace
}  // namespace calvix::app
#endif
