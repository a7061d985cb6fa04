// The buttons' rectangles as a table (the program's fonts, a headless
// frame), the ids of split parts, and the hover texts with the shortcuts
// their callers give.
#include "ui/widgets/buttons.h"

#include <gtest/gtest.h>

#include "ui/widgets/bar_text.h"
#include "ui/widgets/toolkit_state.h"
#include "widget_frame.h"

namespace calvix::ui::test {
namespace {

// Expected widths are built from measured text, so the table holds for whatever face the "ui"
// family resolves to; only the paddings and minimums are fixed numbers.
float ui_width(std::string_view text, float size) {
    return text_size(family_font("ui", size), text).x;
}

// The buttons are drawn inside the frame callback, where their rectangles are collected beside the
// expected sizes; the comparison waits until the frame is over.
TEST(Buttons, AllocateTheirSpecifiedRectangles) {
    WidgetFrame f;
    struct Got {
        std::string what;
        float width, height, expected_width, expected_height;
    };
    std::vector<Got> got;
    f.draw = [&] {
        // Starting afresh on each run keeps one set of rows in the table, however many times the
        // callback is drawn.
        got.clear();
        // Labels of large buttons are measured at size 11.5, those of small buttons at 12.5.
        // Mixing the two up shifts every expected width that depends on a label.
        const float zoom = ui_width("Zoom", 11.5f), paste = ui_width("Paste", 11.5f);
        const float share = ui_width("Share", 12.5f), error = ui_width("Error Checking", 12.5f);
        const auto add = [&](std::string what, const Response& r, float w, float h) {
            got.push_back({std::move(what), r.width(), r.height(), w, h});
        };
        add("large Zoom", large_button(f.context, Icon::Zoom, "Zoom", "Zoom", false),
            std::max(44.0f, zoom + 12), 72);
        add("large Paste with menu", large_button(f.context, Icon::Paste, "Paste", "Paste", true),
            std::max(44.0f, paste + 14 + 12), 72);
        add("large two lines",
            large_button(f.context, Icon::ConditionalFormat, "Conditional\nFormatting", "Cf", true),
            std::max({44.0f, ui_width("Conditional", 11.5f), ui_width("Formatting", 11.5f) + 14}) +
                12,
            72);
        // The halves share one width, and their heights of 38 and 34 add up to the 72 of an
        // undivided large button.
        const auto [upper, lower] = large_split_button(f.context, Icon::Sum, "AutoSum", "AutoSum");
        add("split upper", upper, std::max(44.0f, ui_width("AutoSum", 11.5f) + 14 + 12), 38);
        add("split lower", lower, std::max(44.0f, ui_width("AutoSum", 11.5f) + 14 + 12), 34);
        add("small icon only with menu", small_button(f.context, Icon::Share, "", "Tip", true), 36,
            23);
        add("small labelled", small_button(f.context, Icon::Share, "Share", "Tip 2", false),
            share + 30, 23);
        const auto [command, arrow] =
            small_split_button(f.context, Icon::Info, "Error Checking", "Error Checking");
        add("small split command", command, error + 30, 23);
        add("small split arrow", arrow, 14, 23);
        // The distance between the left edges equals the command's own width, so the arrow starts
        // exactly where the command ends, with no gap or overlap.
        EXPECT_FLOAT_EQ(arrow.min.x - command.min.x, error + 30);
        add("small toggle", small_toggle_button(f.context, Icon::Record, "Share", "Rel", true),
            share + 30, 23);
        add("icon", icon_button(f.context, Icon::Close, theme::Color{}, "Close", 22, 24), 22, 24);
        add("icon toggle", icon_toggle_button(f.context, Icon::Bold, true, "Bold"), 26, 24);
        // Only the arrow half is measured here; the cast below keeps the unused binding from
        // raising a warning.
        const auto [clicked, bar_arrow] = split_icon_button(
            f.context, Icon::FillColor, theme::Color{255, 0, 0, 255}, "Fill Color");
        (void)clicked;
        add("split icon arrow", bar_arrow, 13, 24);
    };
    f.frame();
    // Without this check the loop below would pass on an empty table if the callback had not run.
    ASSERT_FALSE(got.empty());
    for (const Got& g : got) {
        EXPECT_FLOAT_EQ(g.width, g.expected_width) << g.what;
        EXPECT_FLOAT_EQ(g.height, g.expected_height) << g.what;
    }
}

TEST(LargeButtonLabel, LinesWidthChevronAndMinimum) {
    WidgetFrame f;
    f.draw = [&] {
        const LabelLines two = large_button_label(f.context, "Conditional\nFormatting", false);
        // A failed ASSERT returns from this lambda only, which is enough to keep the lines below
        // from reading a second line that was not made.
        ASSERT_EQ(two.count, 2u);
        EXPECT_EQ(two.lines[1], "Formatting");
        EXPECT_FLOAT_EQ(two.width, std::max(two.widths[0], two.widths[1]) + 12);
        // One letter plus the 12 of padding stays below the minimum, so the minimum of 44 is the
        // whole width.
        EXPECT_FLOAT_EQ(large_button_label(f.context, "A", false).width, 44);
        // The chevron widens only the last line.
        const LabelLines chevron = large_button_label(f.context, "Conditional\nFormatting", true);
        EXPECT_FLOAT_EQ(chevron.width,
                        std::max({44.0f, chevron.widths[0], chevron.widths[1] + 14}) + 12);
        // The empty line between the two breaks keeps its place in the count: "A", "" and "B".
        EXPECT_EQ(large_button_label(f.context, "A\n\nB", false).count, 3u);
        // Past the room for lines the last keeps the rest of the label.
        const LabelLines many = large_button_label(f.context, "1\n2\n3\n4\n5", false);
        // Five lines meet room for four: the first three are split off as usual, and the entry at
        // index 3 takes "4", the break and "5", so no text is lost.
        ASSERT_EQ(many.count, LabelLines::kMaxLines);
        EXPECT_EQ(many.lines[2], "3");
        EXPECT_EQ(many.lines[3], "4\n5");
    };
    f.frame();
}

// The first two buttons differ in label but not in tooltip, the third differs in both. Equal ids
// for the first two show that the label does not enter the id.
TEST(SplitButtons, TheSameTooltipSharesIdsAndDistinctTooltipsKeepThemApart) {
    WidgetFrame f;
    Response a_main, a_arrow, b_main, c_main;
    f.draw = [&] {
        std::tie(a_main, a_arrow) = small_split_button(f.context, Icon::Info, "One", "Same");
        std::tie(b_main, std::ignore) = small_split_button(f.context, Icon::Info, "Two", "Same");
        std::tie(c_main, std::ignore) = small_split_button(f.context, Icon::Info, "Three", "Other");
    };
    f.frame();
    EXPECT_EQ(a_main.id, b_main.id);
    EXPECT_NE(a_main.id, c_main.id);
    // The halves of one button need ids of their own, or the toolkit could not tell a press on the
    // arrow from one on the command.
    EXPECT_NE(a_main.id, a_arrow.id);
}

TEST(TooltipText, TranslatesTheTextAndAddsTheShortcutGiven) {
    WidgetFrame f;
    // Besides the translation, the rows cover a line break turned into a space and a tooltip
    // without a shortcut, which gets no parentheses.
    const struct {
        std::uint8_t language;
        Tooltip tooltip;
        std::string_view expected;
    } cases[] = {
        {0, {"Bold", "Ctrl+B"}, "Bold (Ctrl+B)"},
        {8, {"Bold", "Ctrl+B"}, "Fett (Ctrl+B)"},  // the German text, the same keys
        {0, {"Paste Special"}, "Paste Special"},
        {0, {"Show Formulas", "Ctrl+`"}, "Show Formulas (Ctrl+`)"},
        {0, {"Insert\nFunction"}, "Insert Function"},
        {0, {"AutoSum", "Alt+="}, "AutoSum (Alt+=)"},
        // The text alone names no keys, though a command of that name has them.
        {0, {"Bold"}, "Bold"},
    };
    for (const auto& c : cases) {
        // The language belongs to the context and stays set, so it is given for each row;
        // otherwise the rows after the German one would still be looked up in German.
        set_current_language(f.context, c.language);
        EXPECT_EQ(tooltip_text(f.context, c.tooltip), c.expected) << c.tooltip.text;
    }
}

TEST(GlyphButton, AMarkTheFontLacksIsDrawnAsItsIcon) {
    // The toolkit's own face has no check mark or cross.
    WidgetFrame f(false);
    Response check, cross, letter;
    f.draw = [&] {
        check = glyph_button(f.context, "\u2713", "Enter");
        cross = glyph_button(f.context, "\u2715", "Cancel");
        letter = glyph_button(f.context, "A", "A");
    };
    f.frame();
    // The fixed 24 by 22 box tells the icon form from the text form, whose height follows the font
    // as the letter's does below.
    for (const Response* r : {&check, &cross}) {
        EXPECT_FLOAT_EQ(r->width(), 24);
        EXPECT_FLOAT_EQ(r->height(), 22);
    }
    EXPECT_FLOAT_EQ(letter.height(), ImGui::GetFrameHeight());
}

TEST(SmallButton, ClicksCountOnItsRectangleOnly) {
    WidgetFrame f;
    Response a, b;
    int clicks_a = 0, clicks_b = 0;
    f.draw = [&] {
        a = small_button(f.context, Icon::Save, "Save", "Save", false);
        // With no spacing the two buttons touch, so a hit area reaching past its rectangle would
        // overlap its neighbour.
        ImGui::SameLine(0, 0);
        b = small_button(f.context, Icon::Undo, "Undo", "Undo", false);
        // Clicks are added up over the frames rather than stored, so one that shows in a single
        // frame is not lost and one reported twice is noticed.
        clicks_a += a.clicked;
        clicks_b += b.clicked;
    };
    // The first frame is needed to learn where the button lies before its centre can be clicked.
    f.frame();
    f.click(a.center());
    EXPECT_EQ(clicks_a, 1);
    EXPECT_EQ(clicks_b, 0);
}

}  // namespace
}  // namespace calvix::ui::test
