// The style arguments of the formatting commands: colour parameters, the
// checkbox test, the partial style merged per distinct style index, and the
// conditional-format style with its colour shorthands.
#include "engine/command_families/format/style_args.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

// These tests cover how JSON style arguments become model colours and styles. Colours are read
// from short forms such as "#FF0000" or a theme object. Partial styles are merged over an existing
// style and interned, so the result is an index into the style table. The conditional-format
// reader expands the colour short forms before it reads the style, and its errors name the key at
// fault.
TEST(StyleArgs, ColorParameters) {
    // Tints are stored in thousandths with the rest cut off: -0.25 becomes -250 and 0.0019 becomes
    // 1. A tint of 3 is held to 1000, and theme indexes above 11 are held to 11. In an eight-digit
    // colour the first two digits are dropped. A theme must be a whole number written as one, so
    // 4.0 is refused, while a tint that is not a number counts as 0.
    const struct {
        const char* json;
        std::optional<model::Color> color;
    } cases[] = {
        {R"("AUTO")", model::Color::automatic()},
        {R"("Automatic")", model::Color::automatic()},
        {R"("none")", model::Color::automatic()},
        {R"("#FF0000")", model::Color::rgb(0xFF0000)},
        {R"("00ff00")", model::Color::rgb(0x00FF00)},
        {R"("80112233")", model::Color::rgb(0x112233)},
        {R"({"theme": 4})", model::Color::theme(4, 0)},
        {R"({"theme": 40, "tint": -0.25})", model::Color::theme(11, -250)},
        {R"({"theme": 1, "tint": 3})", model::Color::theme(1, 1000)},
        {R"({"theme": 1, "tint": 0.0019})", model::Color::theme(1, 1)},
        {R"({"theme": "1"})", std::nullopt},
        {R"({"theme": -1})", std::nullopt},
        {R"({"theme": 4.0})", std::nullopt},
        {R"({"theme": 4.5})", std::nullopt},
        {R"({"theme": 18446744073709551615})", model::Color::theme(11, 0)},
        {R"({"tint": 0.5})", std::nullopt},
        {R"({})", std::nullopt},
        {R"({"theme": 4, "tint": "dark"})", model::Color::theme(4, 0)},
        {R"("red")", std::nullopt},
        {R"("#12345")", std::nullopt},
        {"null", std::nullopt},
        {"16711680", std::nullopt},
        {"[]", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto color = parse_color_param(Json::parse(c.json));
        // Stops on a mismatch, so the expected colour is read below only when there is one.
        ASSERT_EQ(color.has_value(), c.color.has_value()) << c.json;
        if (color) {
            EXPECT_TRUE(color->eq(*c.color)) << c.json;
        }
    }
}

TEST(StyleArgs, CheckboxCellFollowsTheEffectiveStyle) {
    model::StyleTable styles = model::StyleTable::default_table();
    model::Style box;
    box.num_fmt = model::SharedText("checkbox");
    const std::uint32_t checkbox = styles.intern(box);
    model::Style other;
    // The format text is compared exactly, so a capital letter makes it an ordinary format.
    other.num_fmt = model::SharedText("Checkbox");
    const std::uint32_t near_miss = styles.intern(other);

    model::Sheet sheet("S");
    sheet.rows.write()[2].style = checkbox;
    sheet.cols.write()[5].style = checkbox;
    // A column entry that exists but carries no style must act like no entry at all.
    sheet.cols.write()[6] = model::LineInfo{};
    // A stored cell's own style wins, even 0.
    ASSERT_TRUE(sheet.set_value(2, 1, Value::boolean(true)));
    // Style 0 is the default, yet stored on a cell it still hides the row's checkbox style.
    // Treating 0 as "not set" would break this.
    ASSERT_TRUE(sheet.set_cell_style(2, 1, 0));
    ASSERT_TRUE(sheet.set_cell_style(0, 0, near_miss));
    ASSERT_TRUE(sheet.set_cell_style(9, 9, checkbox));
    // The cell's own style is looked at first, then the row's and the column's. So (2, 0) gets its
    // answer from the row, (7, 5) from the column, and (2, 1) is no checkbox although its row is.
    const struct {
        std::uint32_t row, col;
        bool checkbox;
    } cases[] = {
        {9, 9, true}, {2, 0, true},  {2, 1, false}, {7, 5, true},
        {2, 5, true}, {7, 6, false}, {0, 0, false}, {100, 100, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_checkbox_cell(styles, sheet, c.row, c.col), c.checkbox)
            << c.row << "," << c.col;
}

TEST(StyleArgs, RestyleMergesIntoEachStyleAndKeepsWhatDoesNotRead) {
    model::StyleTable styles = model::StyleTable::default_table();
    model::Style italic_red;
    italic_red.font.italic = true;
    italic_red.font.color = model::Color::rgb(0xFF0000);
    italic_red.num_fmt = model::SharedText("0.00");
    const std::uint32_t red = styles.intern(italic_red);
    model::Style themed;
    themed.font.color = model::Color::theme(2, 0);
    const std::uint32_t theme = styles.intern(themed);

    const Json bold = Json::parse(R"({"font": {"bold": true}})");
    // The style at the old index is not altered; cells that use it keep their look, and the merged
    // style gets an index of its own.
    const std::uint32_t red_bold = restyle_index(styles, red, bold);
    // This refers into the table, so it is read here, before the later calls that may add more
    // styles.
    const model::Style& changed = styles.get(red_bold);
    EXPECT_TRUE(changed.font.bold);
    EXPECT_TRUE(changed.font.italic);
    EXPECT_TRUE(changed.font.color.eq(model::Color::rgb(0xFF0000)));
    EXPECT_EQ(changed.num_fmt.view(), "0.00");
    // The same change again finds the style already there.
    const std::size_t size = styles.styles.size();
    // Interning finds an equal style, so repeating a command does not make the table grow.
    EXPECT_EQ(restyle_index(styles, red, bold), red_bold);
    EXPECT_EQ(styles.styles.size(), size);

    // A colour in the patch replaces the colour whole, whatever its form.
    const Json theme4 = Json::parse(R"({"font": {"color": {"Theme": [4, 0]}}})");
    // The old colour is stored under "Rgb" and the new one under "Theme". Merging key by key would
    // leave both on one colour, so the colour has to be replaced as a unit.
    const std::uint32_t red_themed = restyle_index(styles, red, theme4);
    EXPECT_TRUE(styles.get(red_themed).font.color.eq(model::Color::theme(4, 0)));
    EXPECT_TRUE(styles.get(red_themed).font.italic);
    const std::uint32_t retinted = restyle_index(styles, theme, theme4);
    EXPECT_TRUE(styles.get(retinted).font.color.eq(model::Color::theme(4, 0)));

    // Keys the style does not know change nothing; arrays replace whole records.
    EXPECT_EQ(restyle_index(styles, 0, Json::parse(R"({"numFmt": "0.00%"})")), 0u);
    const std::uint32_t filled =
        restyle_index(styles, 0, Json::parse(R"({"fill": ["Solid", {"Rgb": 16711680}, "Auto"]})"));
    EXPECT_EQ(styles.get(filled).fill.pattern, model::PatternType::Solid);
    EXPECT_TRUE(styles.get(filled).fill.fg.eq(model::Color::rgb(0xFF0000)));
}

TEST(StyleArgs, FormatCellsCheckReportsTheReadersMessage) {
    model::Style charset;
    charset.font.charset = 2;
    // The charset may be null, which clears it. The font as a whole may not, as the second failure
    // below shows.
    EXPECT_TRUE(check_format_style(charset, Json::parse(R"({"font": {"charset": null}})")));
    const struct {
        const char* patch;
        const char* message;
    } failures[] = {
        {R"({"font": {"size": "11"}})", "invalid type: string \"11\", expected f32"},
        {R"({"font": null})", "invalid type: null, expected struct Font"},
    };
    for (const auto& c : failures) {
        const auto checked = check_format_style(model::Style(), Json::parse(c.patch));
        ASSERT_FALSE(checked) << c.patch;
        // Compares the whole error, so the command it is reported for must match as well as the
        // reader's message.
        EXPECT_EQ(checked.error(), CommandError::invalid("home.formatCells", c.message));
    }
}

TEST(StyleArgs, ConditionalFormatStyleExpandsColourShorthands) {
    // There are two layers to open: the call may fail, and a successful call may carry no style.
    // Either one is recorded as a failure and a default style is returned, so the checks that
    // follow never read an empty result.
    const auto style = [](const char* text) {
        auto result = conditional_format_style(Json::parse(text));
        EXPECT_TRUE(result && *result) << text << ": " << (result ? "" : result.error().text());
        return result && *result ? **result : model::Style();
    };
    const model::Style pink = style(R"({"fill": "#FFC7CE", "font": {"color": "#C00000"}})");
    EXPECT_EQ(pink.fill.pattern, model::PatternType::Solid);
    // 16762830 is 0xFFC7CE. A colour given for the whole fill becomes its foreground with a solid
    // pattern, and the background stays automatic.
    EXPECT_TRUE(pink.fill.fg.eq(model::Color::rgb(16762830)));
    EXPECT_TRUE(pink.fill.bg.is_auto());
    EXPECT_TRUE(pink.font.color.eq(model::Color::rgb(12582912)));
    // Built from a default style with only the fill and the font colour taken over, so the
    // comparison catches any other property that the reader might have set.
    model::Style expected;
    expected.fill = pink.fill;
    expected.font.color = pink.font.color;
    EXPECT_EQ(pink, expected);

    // A foreground without a pattern would not be seen, so Solid is filled in. A pattern that is
    // given, as in the next check, is kept.
    EXPECT_EQ(style(R"({"fill": {"fg": "#FFFF00"}})").fill.pattern, model::PatternType::Solid);
    EXPECT_EQ(style(R"({"fill": {"pattern": "Gray125", "fg": "#FFFF00"}})").fill.pattern,
              model::PatternType::Gray125);
    // For a fill "none" means no pattern at all, although the colour reader by itself takes the
    // same word as the automatic colour.
    const model::Style no_fill = style(R"({"fill": "none"})");
    EXPECT_EQ(no_fill.fill.pattern, model::PatternType::None);
    // A colour already in its stored form passes through unchanged and still brings in the solid
    // pattern.
    const model::Style kept = style(R"({"fill": {"fg": {"Rgb": 255}}})");
    EXPECT_EQ(kept.fill.pattern, model::PatternType::Solid);
    EXPECT_TRUE(kept.fill.fg.eq(model::Color::rgb(255)));
    // A fill object with a "theme" key is read as a colour and not as a fill record; the tint 0.5
    // is stored as 500.
    EXPECT_TRUE(
        style(R"({"fill": {"theme": 5, "tint": 0.5}})").fill.fg.eq(model::Color::theme(5, 500)));
    EXPECT_TRUE(style(R"({"borders": {"left": {"style": "Thin", "color": "#0000FF"}}})")
                    .borders.left.color.eq(model::Color::rgb(0xFF)));

    // A null argument succeeds with no style inside, which callers must tell apart from an error.
    auto absent = conditional_format_style(Json());
    ASSERT_TRUE(absent);
    EXPECT_FALSE(absent->has_value());
}

TEST(StyleArgs, ConditionalFormatStyleRefusals) {
    const std::string known = " (known: font, fill, borders, align, num_fmt, protection)";
    // Keys are matched with their case, so "Font" is unknown. A short form is reported under the
    // place it expands to: "red" given for `fill` is named as `fill.fg`. Only an unknown `preset`
    // key gets the extra hint about where presets belong.
    const struct {
        const char* style;
        std::string message;
    } cases[] = {
        {R"("#FFC7CE")", "`style` must be an object, e.g. {\"fill\": \"#FFC7CE\"}"},
        {"[]", "`style` must be an object, e.g. {\"fill\": \"#FFC7CE\"}"},
        {R"({"preset": "lightRedFillDarkRedText"})",
         "unknown key `preset` in `style`" + known + "; a preset goes in `rule.preset`"},
        {R"({"dxf_stated": {}})", "unknown key `dxf_stated` in `style`" + known},
        {R"({"Font": {}})", "unknown key `Font` in `style`" + known},
        {R"({"fill": "red"})", "invalid colour \"red\" for `fill.fg`"},
        {R"({"fill": {"bg": "red"}})", "invalid colour \"red\" for `fill.bg`"},
        {R"({"font": {"color": {"theme": "x"}}})",
         "invalid colour {\"theme\":\"x\"} for `font.color`"},
        {R"({"borders": {"left": {"style": "Thin", "color": "red"}}})",
         "invalid colour \"red\" for `borders.left.color`"},
        {R"({"font": {"size": "big"}})", "invalid type: string \"big\", expected f32"},
    };
    for (const auto& c : cases) {
        const auto result = conditional_format_style(Json::parse(c.style));
        ASSERT_FALSE(result) << c.style;
        EXPECT_EQ(result.error(), CommandError::invalid("home.conditionalFormat", c.message))
            << result.error().text();
    }
}

}  // namespace
}  // namespace calvix::engine
