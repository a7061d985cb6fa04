// The Home tab's controls drawn headless: what each sends when clicked, the
// boxes' texts and typed sizes, and the remembered border and colours.
#include <gtest/gtest.h>
#include <imgui.h>

#include "ribbon_fixture.h"
#include "ui/app/app.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/command_rows/interface_rows.h"
#include "ui/ribbon/app_ribbon.h"

namespace calvix::ui::test {
namespace {

// Drives the Home tab headless through HomeFixture, whose constructor draws one frame and whose
// dispatch observer appends what the controls send to a list. Tests click or type, then compare
// take(), which also empties that list, so a later take() covers just the steps since the one
// before. Controls are found in a record that is rebuilt with each draw, and popups are read from
// the toolkit's own state. State such as the remembered border, a pending control or typed keytips
// is set directly on the app, so a frame must be drawn before its effect can be checked.
struct SentCase {
    std::string_view control;
    std::string_view command;
    Json params;
};

// Each control with its command and parameters, group by group.
TEST(HomeTab, EachButtonSendsItsCommand) {
    const std::vector<SentCase> cases = {
        // Font
        {"Increase Font Size", "home.increaseFontSize", Json::object()},
        {"Decrease Font Size", "home.decreaseFontSize", Json::object()},
        {"Bold", "home.bold", Json::object()},
        {"Italic", "home.italic", Json::object()},
        {"Strikethrough", "home.strikethrough", Json::object()},
        // Alignment
        {"Top Align", "home.alignTop", Json::object()},
        {"Middle Align", "home.alignMiddle", Json::object()},
        {"Bottom Align", "home.alignBottom", Json::object()},
        {"Wrap Text", "home.wrapText", Json::object()},
        {"Align Left", "home.alignLeft", Json::object()},
        {"Center", "home.alignCenter", Json::object()},
        {"Align Right", "home.alignRight", Json::object()},
        {"Decrease Indent", "home.decreaseIndent", Json::object()},
        {"Increase Indent", "home.increaseIndent", Json::object()},
        // Number
        {"Percent Style", "home.percent", Json::object()},
        {"Comma Style", "home.comma", Json::object()},
        {"Increase Decimal", "home.increaseDecimal", Json::object()},
        {"Decrease Decimal", "home.decreaseDecimal", Json::object()},
    };
    for (const SentCase& c : cases) {
        // A fresh fixture per case keeps a toggle or an open popup left by one click from changing
        // what the next control sends.
        HomeFixture f;
        f.click_control(c.control);
        // The whole list is compared, so a control that sent its command twice, or a second
        // command with it, fails here.
        EXPECT_EQ(f.take(), Json::array({Json::array({c.command, c.params})})) << c.control;
    }
}

// Split buttons: the main half sends the command, left of the arrow half
// that the record holds; the arrow half sends nothing.
TEST(HomeTab, SplitButtonsSendFromTheirMainHalfWithTheRememberedValues) {
    // The preset and the two colours here must match the values set on the app in the loop. The
    // font colour is no colour at all, which shows that the remembered text is sent as it stands,
    // neither parsed nor replaced.
    const std::vector<SentCase> cases = {
        {"Underline", "home.underline", Json::object()},
        {"Borders", "home.borders", Json{{"preset", "thick"}}},
        {"Fill Color", "home.fillColor", Json{{"color", "#00FF00"}}},
        {"Font Color", "home.fontColor", Json{{"color", "not a colour"}}},
        {"Merge & Center", "home.mergeCenter", Json::object()},
        {"Accounting Number Format", "home.accounting", Json::object()},
        {"AutoSum", "formulas.autoSum", Json::object()},
    };
    for (const SentCase& c : cases) {
        HomeFixture f;
        f.app.border_preset = "thick";
        f.app.fill_color = "#00FF00";
        f.app.font_color = "not a colour";
        // The constructor has already drawn a frame with the default values, so the tab is drawn
        // again with the remembered ones before the click.
        f.frame();
        // Copied rather than held by reference: the next draw clears the record that control()
        // points into, and the rectangle is needed for two clicks.
        const Response arrow = f.control(c.control);
        // Twelve points left of the arrow's left edge falls on the main half: with the arrow
        // starting at x = 200, the click lands at 188.
        f.click(ImVec2(arrow.min.x - 12, arrow.center().y));
        f.frames_apart();
        EXPECT_EQ(f.take(), Json::array({Json::array({c.command, c.params})})) << c.control;
        // The take() above emptied the list, so the empty array below speaks for the arrow half
        // alone.
        f.click(arrow);
        EXPECT_EQ(f.take(), Json::array()) << c.control;
        EXPECT_NE(HomeFixture::open_popup(), nullptr) << c.control;
    }
}

TEST(HomeTab, MenuButtonsOpenAMenuAndSendNothing) {
    for (const std::string_view name :
         {"Conditional Formatting", "Format as Table", "Cell Styles", "Insert", "Delete", "Format",
          "Fill", "Clear", "Sort & Filter", "Find & Select", "Orientation"}) {
        HomeFixture f;
        f.click_control(name);
        EXPECT_EQ(f.take(), Json::array()) << name;
        EXPECT_NE(HomeFixture::open_popup(), nullptr) << name;
        // A second click on the button closes it.
        f.click_control(name);
        // A popup that closed on the press and was opened again by the same click would still be
        // there at this point.
        EXPECT_EQ(HomeFixture::open_popup(), nullptr) << name;
    }
}

TEST(HomeTab, PasteByLeftClickPastesAndByRightClickOpensTheMenuOnly) {
    HomeFixture f;
    f.click_control("Paste");
    EXPECT_EQ(f.take(), Json::array({Json::array({"edit.paste", Json::object()})}));
    EXPECT_EQ(HomeFixture::open_popup(), nullptr);
    // Runs on the same fixture after the left click. The list was emptied in between, so the empty
    // result shows that the secondary button opens the menu without pasting.
    f.click_control("Paste", PointerButton::Secondary);
    EXPECT_EQ(f.take(), Json::array());
    EXPECT_NE(HomeFixture::open_popup(), nullptr);
}

TEST(HomeTab, FormatPainterDoubleClickSendsOneStickyCommand) {
    HomeFixture f;
    const ImVec2 at = f.control("Format Painter").center();
    f.double_click(at);
    const Json sent = f.take();
    // The first click of the pair is a click of its own; the pair sends one
    // sticky command.
    int sticky = 0;
    // A plain click sends empty parameters, so it isn't counted; two sticky entries, or none,
    // would fail the count.
    for (const Json& s : sent)
        if (s[1] == Json{{"sticky", true}}) ++sticky;
    EXPECT_EQ(sticky, 1) << sent.dump();
    // The sticky command has to come last, or the plain click of the pair would have the final
    // word on the painter's state.
    EXPECT_EQ(sent.back(), Json::array({"edit.formatPainter", Json{{"sticky", true}}}));
}

TEST(HomeTab, AClickOnACheckedFormatPainterSwitchesItOffWithoutACommand) {
    HomeFixture f;
    // What matters is that the pointer is set, since that is what makes the button show as
    // checked. The test doesn't read the number it holds.
    f.app.engine->format_painter = std::make_shared<int>(1);
    f.frame();
    f.click_control("Format Painter");
    EXPECT_EQ(f.take(), Json::array());
    // The button resets the engine's pointer itself, which is why nothing was sent even though the
    // state changed.
    EXPECT_EQ(f.app.engine->format_painter, nullptr);
    // With the pointer null again, the same button is back to an ordinary click that sends the
    // command with empty parameters.
    f.click_control("Format Painter");
    EXPECT_EQ(f.take(), Json::array({Json::array({"edit.formatPainter", Json::object()})}));
}

TEST(HomeTab, CutAndCopyRunTheirCommands) {
    HomeFixture f;
    // Notes where the journal stands, so that entries written before the clicks stay out of the
    // comparison.
    const std::size_t from = f.journal_size();
    f.click_control("Copy");
    f.click_control("Cut");
    const Json journal = f.journal_since(from);
    // Stops the test when the size is wrong, because the lines below index both entries.
    ASSERT_EQ(journal.size(), 2u) << journal.dump();
    EXPECT_EQ(journal[0][0], "edit.copy");
    EXPECT_EQ(journal[1][0], "edit.cut");
}

// A typed size, then Enter, Escape, Tab or a click elsewhere.
TEST(HomeTab, TypedFontSizesSendOnlyWithEnterAndOnlyNumbers) {
    struct Case {
        std::string_view typed;
        Key leave;
        Json sent;
    };
    // Spaces around the number are dropped, so " 12.5 " sends 12.5. "inf" reads as a number to
    // many parsers, and 1e999 is past the largest double (about 1.8e308); both must send nothing,
    // like "abc". Escape and Tab discard a good 14.
    const std::vector<Case> cases = {
        {" 12.5 ", Key::Enter, Json::array({Json::array({"home.fontSize", Json{{"size", 12.5}}})})},
        {"14", Key::Enter, Json::array({Json::array({"home.fontSize", Json{{"size", 14.0}}})})},
        {"abc", Key::Enter, Json::array()},
        {"inf", Key::Enter, Json::array()},
        {"1e999", Key::Enter, Json::array()},
        {"14", Key::Escape, Json::array()},
        {"14", Key::Tab, Json::array()},
    };
    for (const Case& c : cases) {
        HomeFixture f;
        f.click_control("Font Size");
        f.type(c.typed);
        f.keys(c.leave);
        f.frames(2);
        EXPECT_EQ(f.take(), c.sent) << c.typed;
        // The text being typed is kept in the context's memory under the box's id. It must be gone
        // however the edit ended, or it would outlive the edit.
        EXPECT_FALSE(f.context.memory().get<std::string>(
            ostrel::ui::id_with(ostrel::ui::id_of("calvix.font_size_box"), "draft")))
            << c.typed << " " << static_cast<int>(c.leave);
    }
}

TEST(HomeTab, AClickElsewhereDropsTheTypedSize) {
    HomeFixture f;
    f.click_control("Font Size");
    f.type("14");
    // A point outside the field: the click takes the focus away with no key pressed, and the size
    // is dropped as with Escape.
    f.click(ImVec2(5, 800));
    f.frames(2);
    EXPECT_EQ(f.take(), Json::array());
}

TEST(HomeTab, APendingControlOpensItsBoxOnceAndIsCleared) {
    for (const std::string_view id : {"home.fontName", "home.numberFormat", "home.fillColor",
                                      "home.fontColor", "home.orientation"}) {
        HomeFixture f;
        f.app.ribbon.pending_control = std::string(id);
        f.frames(2);
        // The control that answers the request has to reset it. A request left in place would act
        // again in the next frame.
        EXPECT_FALSE(f.app.ribbon.pending_control) << id;
        EXPECT_NE(HomeFixture::open_popup(), nullptr) << id;
    }
    // A request another control owns stays for it.
    HomeFixture f;
    f.app.ribbon.pending_control = "home.somethingElse";
    f.frames(2);
    EXPECT_EQ(f.app.ribbon.pending_control, "home.somethingElse");
}

TEST(HomeTab, ThePendingFontSizeFocusesTheField) {
    HomeFixture f;
    f.app.ribbon.pending_control = "home.fontSize";
    f.frames(2);
    EXPECT_FALSE(f.app.ribbon.pending_control);
    // No click comes before the typing, so the text reaches the field only if the request gave it
    // the focus. The result is 20, so typing must also replace whatever text the field held.
    f.type("20");
    f.keys(Key::Enter);
    EXPECT_EQ(f.take(), Json::array({Json::array({"home.fontSize", Json{{"size", 20.0}}})}));
}

TEST(HomeTab, SizeTextsAndParsing) {
    // Whole sizes lose their decimals, and 12.3, which a float can't hold exactly, still prints
    // with one digit.
    EXPECT_EQ(font_size_text(11.0f), "11");
    EXPECT_EQ(font_size_text(10.5f), "10.5");
    EXPECT_EQ(font_size_text(12.3f), "12.3");
    EXPECT_EQ(parse_font_size(" 12.5 "), 12.5);
    // The whole text has to be a number: a valid start such as 12.5 followed by a letter is
    // refused, not cut short.
    EXPECT_EQ(parse_font_size("12.5x"), std::nullopt);
    EXPECT_EQ(parse_font_size(""), std::nullopt);
    EXPECT_EQ(parse_font_size("nan"), std::nullopt);
}

TEST(HomeTab, NumberFormatEntriesPreviewTheActiveCell) {
    // The name is padded to 15 characters so that the previews line up: "Percentage" has 10 and
    // gets 5 spaces, "General" has 7 and gets 8, even with no preview to follow.
    EXPECT_EQ(number_format_label("Percentage", "50.00%"), "Percentage     50.00%");
    EXPECT_EQ(number_format_label("General", ""), "General        ");
    EXPECT_EQ(number_format_preview("Percentage", Value::number(0.5), false), "50.00%");
    // A cell without a value has an empty preview, not a formatted zero.
    EXPECT_EQ(number_format_preview("Percentage", Value(), false), "");
    // Goes the other way, from a format code to the category it belongs to.
    EXPECT_EQ(number_format_category_name("0.00%"), "Percentage");
    EXPECT_EQ(number_format_category_name("General"), "General");
    EXPECT_EQ(number_format_presets().size(), 11u);
}

TEST(HomeTab, TheNumberFormatListOpenedByAClickStartsOnTheCellsFormat) {
    // The list's entries are made only while it is open: the frame of the
    // click that opens it must already have them, or the highlight falls
    // on the first entry and Enter picks General.
    HomeFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "0.5"}});
    f.run("home.numberFormat", Json{{"format", "Percentage"}});
    f.frames(2);
    f.click_control("Number Format");
    ASSERT_NE(HomeFixture::open_popup(), nullptr);
    // Empties the list, so the comparison below covers what Enter sends and nothing from the
    // setup.
    f.take();
    // No arrow key is pressed first, so Enter takes whichever entry was highlighted when the list
    // opened.
    f.keys(Key::Enter);
    EXPECT_EQ(f.take(),
              Json::array({Json::array({"home.numberFormat", Json{{"format", "Percentage"}}})}));
    // Percentage is the eighth entry, counted from zero as 7; adding or moving an entry before it
    // changes this index.
    EXPECT_EQ(number_format_labels(Value::number(0.5), false, 0).at(7), "Percentage     50.00%");
    EXPECT_EQ(number_format_labels(Value::number(0.5), false, 0).back(), "More Number Formats…");
}

// The Home rows' places as drawn: every placed row's control is there, each
// line holds its rows' controls left to right in their order, and a
// column's second line stands below its first.
TEST(HomeTab, EachLineDrawsItsRowsInTheirOrder) {
    HomeFixture f;
    // A row without a name is recorded under its tooltip, so the lookup has to fall back the same
    // way.
    const auto name_of = [](const InterfaceRow& row) {
        return row.place.name.empty() ? row.place.tooltip : row.place.name;
    };
    const InterfaceRow* before = nullptr;
    for (const InterfaceRow* row : ribbon_place_rows("Home")) {
        const Response& r = f.control(name_of(*row));
        // The clipboard buttons stand one under another beside Paste.
        if (before && before->place.group == row->place.group && row->place.group != "clipboard") {
            // No frame is drawn inside the loop, so both references into the record stay valid.
            const Response& left = f.control(name_of(*before));
            EXPECT_GE(r.min.x, left.max.x) << row->id;
            // Together with the next line this asks for two overlapping spans, which is what puts
            // the controls on one line. Spans 10 to 30 and 20 to 50 pass, since 20 < 30 and 50 >
            // 10; their tops needn't match.
            EXPECT_LT(r.min.y, left.max.y) << row->id;
            EXPECT_GT(r.max.y, left.min.y) << row->id;
        }
        before = row;
    }
    // Each pair holds a control of the first line and one from the line below it; their edges may
    // touch.
    const std::vector<std::pair<std::string_view, std::string_view>> columns = {
        {"Font", "Bold"},
        {"Top Align", "Align Left"},
        {"Number Format", "Accounting Number Format"}};
    for (const auto& [first, second] : columns)
        EXPECT_GE(f.control(second).min.y, f.control(first).max.y) << second;
}

TEST(HomeTab, TheFontListsAreFixed) {
    // Fatal on a wrong size, because front() and back() on an empty list are undefined.
    ASSERT_EQ(ribbon_font_names().size(), 17u);
    EXPECT_EQ(ribbon_font_names().front(), "Aptos");
    EXPECT_EQ(ribbon_font_names().back(), "Verdana");
    ASSERT_EQ(ribbon_font_sizes().size(), 16u);
    EXPECT_EQ(ribbon_font_sizes().back(), "72");
}

}  // namespace
}  // namespace calvix::ui::test

namespace calvix::ui::test {
namespace {

// Keytip mode over the Home tab: the keys typed so far open the menus they
// lead to and the badges show the next letters.
TEST(HomeKeytips, TheTypedKeysOpenTheMenusTheyLeadTo) {
    struct Case {
        std::string_view typed;
        bool open;
    };
    // The whole typed text decides, not its start: "HO" opens a menu, yet "HOU" and "HOUC", which
    // begin with it, leave none open. "E" opens one without a leading H.
    const std::vector<Case> cases = {
        {"HV", true}, {"E", true},    {"HO", true},    {"OC", true},
        {"H", false}, {"HOU", false}, {"HOUC", false},
    };
    for (const Case& c : cases) {
        HomeFixture f;
        f.app.keytips.typed = std::string(c.typed);
        f.frames(2);
        EXPECT_EQ(HomeFixture::open_popup() != nullptr, c.open) << c.typed;
    }
}

// The badges are drawn on the foreground list, so its vertex count tells whether any were drawn
// without looking at their text.
std::size_t foreground_vertices() {
    return ImGui::GetForegroundDrawList()->VtxBuffer.Size;
}

TEST(HomeKeytips, BadgesShowOnlyInKeytipMode) {
    HomeFixture f;
    std::size_t off = 0;
    // Replaces the fixture's draw so that the count is read inside the frame, right after the tab
    // is drawn.
    f.draw = [&] {
        f.drawn.drawn.clear();
        on_app_ribbon(f.app,
                      [&](const RibbonContext& ribbon) { home_tab(ribbon, f.context, &f.drawn); });
        off = foreground_vertices();
    };
    f.frame();
    EXPECT_EQ(off, 0u);
    f.app.keytips.typed = "H";
    f.frame();
    EXPECT_GT(off, 0u);
}

}  // namespace
}  // namespace calvix::ui::test
