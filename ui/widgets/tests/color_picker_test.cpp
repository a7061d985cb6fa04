// The colour picker: the keyboard cursor, Enter's answers, the default
// theme's six shade rows, the sRGB transfer both ways, hex parsing, the
// recent list, and the picker's frame (first entry, rows, More Colors, the
// hex field's length) in a headless frame.
#include "ui/widgets/color_picker.h"

#include <gtest/gtest.h>

#include <random>

#include "model/styles/theme.h"
#include "widget_frame.h"

namespace calvix::ui::test {
namespace {

const std::array<std::uint32_t, 12> kDefaultTheme = model::Theme::default_theme().colors;

TEST(PaletteCursor, ArrowsMoveClampAndWrap) {
    using C = std::optional<PaletteCursor>;
    struct Case {
        C from;
        PaletteKeys keys;
        C to;
    };
    const Case cases[] = {
        {std::nullopt, {.right = true}, PaletteCursor{0, 1}},
        {std::nullopt, {.left = true}, PaletteCursor{0, 9}},
        {std::nullopt, {.down = true}, PaletteCursor{0, 0}},
        {std::nullopt, {.enter = true}, std::nullopt},
        {PaletteCursor{0, 3}, {.up = true}, PaletteCursor{0, 3}},
        {PaletteCursor{5, 3}, {.down = true}, PaletteCursor{6, 3}},
        {PaletteCursor{6, 3}, {.down = true}, PaletteCursor{6, 3}},
        {PaletteCursor{2, 0}, {.left = true}, PaletteCursor{2, 9}},
        {PaletteCursor{2, 9}, {.right = true}, PaletteCursor{2, 0}},
        // Up wins over Down, Left over Right; row and column move together.
        {PaletteCursor{3, 4},
         {.up = true, .down = true, .left = true, .right = true},
         PaletteCursor{2, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(move_palette_cursor(c.from, c.keys), c.to);
    // Down six times from the first row reaches the standard colours.
    C cursor = move_palette_cursor(std::nullopt, {.down = true});
    for (int i = 0; i < 6; ++i) cursor = move_palette_cursor(cursor, {.down = true});
    EXPECT_EQ(cursor, (PaletteCursor{6, 0}));
}

TEST(PaletteCursor, EnterChoosesTheFocusedColour) {
    EXPECT_EQ(palette_enter_choice(PaletteCursor{6, 2}, kDefaultTheme), "#FFC000");
    EXPECT_EQ(palette_enter_choice(PaletteCursor{1, 4}, kDefaultTheme),
              hex_color_text(model::apply_tint(model::rgb_from_u32(kDefaultTheme[4]), 0.8)));
    EXPECT_EQ(palette_enter_choice(std::nullopt, kDefaultTheme), std::nullopt);
}

TEST(ThemeShades, SixRowsOfTheDefaultTheme) {
    // Row 0 is the theme colour itself; rows 1–3 are tinted 0.8, 0.6, 0.4
    // lighter, rows 4–5 0.25 and 0.5 darker (lightness in HLS; exact halves
    // of a byte round up).
    const std::array<std::array<std::string_view, 10>, 6> expected = {{
        {"#FFFFFF", "#000000", "#E8E8E8", "#0E2841", "#156082", "#E97132", "#196B24", "#0F9ED5",
         "#A02B93", "#4EA72E"},
        {"#FFFFFF", "#CCCCCC", "#FAFAFA", "#B8D4F0", "#C1E5F5", "#FBE3D6", "#C2F1C8", "#CAEEFB",
         "#F2CFEE", "#D9F2D0"},
        {"#FFFFFF", "#999999", "#F6F6F6", "#71AAE0", "#83CBEB", "#F6C6AD", "#84E291", "#96DCF8",
         "#E59EDD", "#B4E5A2"},
        {"#FFFFFF", "#666666", "#F1F1F1", "#2D7FCF", "#46B1E1", "#F2AA84", "#47D45A", "#61CBF4",
         "#D86ECC", "#8ED973"},
        {"#BFBFBF", "#000000", "#AEAEAE", "#0B1E31", "#104862", "#C04F15", "#13501B", "#0B76A0",
         "#78206E", "#3B7D23"},
        {"#808080", "#000000", "#747474", "#071421", "#0B3041", "#80350E", "#0D3612", "#084F6A",
         "#50164A", "#275417"},
    }};
    for (std::uint32_t r = 0; r < 6; ++r)
        for (std::uint32_t c = 0; c < 10; ++c)
            EXPECT_EQ(theme_shade_text(kDefaultTheme, r, c), expected[r][c]) << r << "," << c;
    // A theme index past the twelve reads as black.
    EXPECT_EQ(theme_shade_text(std::span<const std::uint32_t>(kDefaultTheme).first(3), 0, 5),
              "#000000");
}

TEST(SrgbTransfer, EveryGreyLevelRoundTripsExactly) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(linear_to_srgb(srgb_to_linear(byte)), byte) << b;
        const model::Rgb grey{byte, byte, byte};
        const HsvColor hsv = srgb_to_hsv(grey);
        EXPECT_EQ(hsv.hue, 0);
        EXPECT_EQ(hsv.saturation, 0);
        EXPECT_EQ(hsv_to_srgb(hsv), grey) << b;
    }
    // Both branches of the curve: 10 is linear, 11 on the power curve.
    EXPECT_DOUBLE_EQ(srgb_to_linear(10), 10 / 3294.6);
    EXPECT_NEAR(srgb_to_linear(255), 1.0, 1e-12);
}

TEST(SrgbTransfer, HexToHsvAndBackIsExactForRandomColours) {
    std::mt19937 random(20261227);
    for (int i = 0; i < 4096; ++i) {
        const std::uint32_t v = random() & 0xFFFFFF;
        const std::string text = hex_color_text(v);
        const HsvColor hsv = srgb_to_hsv(*parse_hex_color(text));
        ASSERT_GE(hsv.hue, 0);
        ASSERT_LT(hsv.hue, 1);
        ASSERT_EQ(hex_color_text(hsv_to_srgb(hsv)), text);
    }
    // Pure primaries: hue in turns.
    EXPECT_FLOAT_EQ(srgb_to_hsv(model::Rgb{0, 255, 0}).hue, 1.0f / 3);
    EXPECT_FLOAT_EQ(srgb_to_hsv(model::Rgb{0, 0, 255}).hue, 2.0f / 3);
    EXPECT_FLOAT_EQ(srgb_to_hsv(model::Rgb{255, 0, 0}).hue, 0);
}

TEST(ParseHexColor, Table) {
    using R = std::optional<model::Rgb>;
    const std::pair<std::string_view, R> cases[] = {
        {"  #1a2B3c\t", model::Rgb{26, 43, 60}},
        {"abc", model::Rgb{170, 187, 204}},
        {"#abc", model::Rgb{0xAA, 0xBB, 0xCC}},
        {"\xC2\xA0#FFFFFF\xE3\x80\x80",
         model::Rgb{255, 255, 255}},  // no-break and ideographic space
        {"#12345", std::nullopt},
        {"##123456", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#12G456", std::nullopt},
        {"#1234567", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parse_hex_color(text), expected) << text;
}

TEST(RecentColors, CaseFoldedNewestFirstAtMostTen) {
    std::vector<std::string> list;
    remember_recent_color(list, "#c00000");
    EXPECT_EQ(list, std::vector<std::string>{"#C00000"});
    list = {"#111111", "#222222", "#C00000"};
    remember_recent_color(list, "#c00000");
    EXPECT_EQ(list, (std::vector<std::string>{"#C00000", "#111111", "#222222"}));
    list.clear();
    for (int i = 0; i < 11; ++i) remember_recent_color(list, hex_color_text(std::uint32_t(i)));
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), "#00000A");
    EXPECT_EQ(list.back(), "#000001");  // the oldest, #000000, dropped
}

struct PickerFixture {
    WidgetFrame f;
    std::optional<std::string> answer;
    bool allow_more = true;
    PickerFixture() {
        f.draw = [this] {
            if (auto a = color_palette(f.context, kDefaultTheme, "No Color", allow_more))
                answer = a;
        };
        f.frame();
    }
    ImGuiWindow* window() const { return ImGui::FindWindowByName("widget_test"); }
};

TEST(ColorPalette, TheFirstEntryAnswersNoneAndEnterAnswersTheFocusedSwatch) {
    PickerFixture p;
    // Enter without a focus answers nothing.
    p.f.press(Key::Enter);
    EXPECT_EQ(p.answer, std::nullopt);
    p.f.press(Key::ArrowRight);  // row 0, column 1
    p.f.press(Key::ArrowRight);
    for (int i = 0; i < 6; ++i) p.f.press(Key::ArrowDown);
    p.f.press(Key::Enter);
    EXPECT_EQ(p.answer, "#FFC000");
    // The first entry: the first item of the window.
    const ImGuiStyle& style = ImGui::GetStyle();
    p.f.click(
        ImVec2(style.WindowPadding.x + 20, style.WindowPadding.y + ImGui::GetFrameHeight() / 2));
    EXPECT_EQ(p.answer, "none");
}

TEST(ColorPalette, OkChoosesTheFieldsColourOrTheEditorsAndRemembersIt) {
    PickerFixture p;
    MoreColorsState custom;
    std::vector<std::string> recent;
    std::optional<std::string> chosen;
    bool close = false;
    // OK with the field's text: chosen, remembered, closed.
    custom.color = "#abc";
    p.f.draw = [&] { custom_color_buttons(custom, recent, chosen, close); };
    p.f.frame();
    const ImGuiStyle& style = ImGui::GetStyle();
    p.f.click(
        ImVec2(style.WindowPadding.x + 10, style.WindowPadding.y + ImGui::GetFrameHeight() / 2));
    EXPECT_EQ(chosen, "#AABBCC");
    EXPECT_EQ(recent, std::vector<std::string>{"#AABBCC"});
    EXPECT_TRUE(close);
    // OK with an invalid text takes the colour the editor holds.
    chosen.reset();
    close = false;
    custom = MoreColorsState{"#zz", 0, 0, 1, 1};
    p.f.frames_apart();
    p.f.click(
        ImVec2(style.WindowPadding.x + 10, style.WindowPadding.y + ImGui::GetFrameHeight() / 2));
    EXPECT_EQ(chosen, "#FFFFFF");
}

TEST(ColorPalette, RecentColorsShowOnlyWhenThereAreSomeAndMoreColorsOpensAtTheNewest) {
    WidgetFrame f;
    toolkit::Id area = 0;
    ImVec2 last_min, last_max;
    float bottom = 0;
    f.draw = [&] {
        area = ImGui::GetID("color_palette");
        color_palette(f.context, kDefaultTheme, "No Color", true);
        // With the editor closed the last item is the "More Colors…" button.
        last_min = ImGui::GetItemRectMin();
        last_max = ImGui::GetItemRectMax();
        bottom = ImGui::GetCursorScreenPos().y;
    };
    f.frame();
    const float without_recent = bottom;
    // "More Colors…" with no recent colour opens the editor at #4472C4.
    f.click(ImVec2((last_min.x + last_max.x) / 2, (last_min.y + last_max.y) / 2));
    auto editor = more_colors_state(f.context, area);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->color, "#4472C4");
    set_more_colors_state(f.context, area, std::nullopt);
    // A recent colour adds its label and row, and the editor opens at it.
    set_recent_colors(f.context, {"#123456"});
    f.frames_apart();
    EXPECT_GT(bottom, without_recent + ImGui::GetFontSize());
    f.click(ImVec2((last_min.x + last_max.x) / 2, (last_min.y + last_max.y) / 2));
    editor = more_colors_state(f.context, area);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->color, "#123456");
    // Choosing nothing leaves the recent list as it was.
    EXPECT_EQ(recent_colors(f.context), std::vector<std::string>{"#123456"});
}

TEST(ColorPalette, TheHexFieldTakesSevenCharacters) {
    WidgetFrame f;
    MoreColorsState custom{"", 0, 0, 0, 1};
    f.draw = [&] { custom_color_hex_row(custom); };
    f.frame();
    ImGuiWindow* w = ImGui::FindWindowByName("widget_test");
    ASSERT_NE(w, nullptr);
    const float label = ImGui::CalcTextSize("Hex").x + ImGui::GetStyle().ItemSpacing.x;
    f.click(ImVec2(w->Pos.x + ImGui::GetStyle().WindowPadding.x + label + 20,
                   w->Pos.y + ImGui::GetStyle().WindowPadding.y + ImGui::GetFrameHeight() / 2));
    f.type("#abc");
    EXPECT_EQ(custom.color, "#abc");
    // The field's colour follows a text that parses.
    EXPECT_EQ(hsv_to_srgb(HsvColor{custom.hue, custom.saturation, custom.value, 1}),
              (model::Rgb{0xAA, 0xBB, 0xCC}));
    f.type("defgh");
    EXPECT_EQ(custom.color, "#abcdef");
    // An eighth character cannot be typed, and the colour stays the last valid one.
    EXPECT_EQ(hsv_to_srgb(HsvColor{custom.hue, custom.saturation, custom.value, 1}),
              (model::Rgb{0xAB, 0xCD, 0xEF}));
}

}  // namespace
}  // namespace calvix::ui::test
