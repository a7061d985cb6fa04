// apps/calvix/tests/journey_clipboard_html_test.cpp — the clipboard's HTML
// between the program and another program on the same display: cells copied
// with Ctrl+C are offered as a table beside their text (and pasted back here
// as the program's own copy), and Ctrl+V takes the numbers another program's
// table recorded.
#if CALVIX_TEST_X11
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

}  // namespace
}  // namespace calvix::app
#endif
