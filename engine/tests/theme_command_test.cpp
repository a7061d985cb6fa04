// engine/tests/theme_command_test.cpp — the theme presets and
// "pageLayout.theme": twelve readable colours, else the preset the name
// picks, the fonts only when given, and the failure that changes nothing;
// and "pageLayout.themeEffects": the preset stored alone as one undo step.
#include "engine/command_families/page_layout/theme.h"
#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

// Each test sends a command through the fixture and then reads the theme back from the live
// workbook, so a check sees the state the command left behind. `preset` supplies the expected
// colours from the preset table and matches names exactly, while the command itself also accepts
// `OCEAN` for `Ocean`.
class ThemeCommandTest : public EditTest {
  protected:
    const model::Theme& theme() { return *wb().theme; }
    static std::array<std::uint32_t, 12> preset(std::string_view name) {
        for (const ThemePreset& p : theme_presets())
            if (p.name == name) return p.colors;
        // An unmatched name gives twelve zeros, not a failure, so a misspelt name here shows up
        // only as a colour mismatch in the calling test.
        return {};
    }
    static Json twelve(const char* text) { return Json(std::vector<std::string>(12, text)); }
};

TEST_F(ThemeCommandTest, PresetsStartWithTheNewWorkbookTheme) {
    ASSERT_EQ(theme_presets().size(), 7u);
    EXPECT_EQ(theme_presets()[0].name, "Ostrel");
    EXPECT_EQ(theme_presets()[0].colors, model::Theme::default_theme().colors);
    // Two slots of one preset may hold the same colour, so entries can't be told apart by value.
    EXPECT_EQ(preset("Graphite")[7], preset("Graphite")[10]);
}

TEST_F(ThemeCommandTest, NameAndPresetLookup) {
    ok("pageLayout.theme", Json{{"name", "OCEAN"}, {"majorFont", "Georgia"}});
    EXPECT_EQ(theme().name, "OCEAN") << "the name is stored as given";
    EXPECT_EQ(theme().colors, preset("Ocean"));
    EXPECT_EQ(theme().major_font, "Georgia");
    // Taken as a copy, because `theme()` refers to the live theme and the commands below change
    // it.
    const std::string minor = theme().minor_font;
    EXPECT_EQ(ok("pageLayout.theme"), Json());
    EXPECT_EQ(theme().name, "Ostrel");
    EXPECT_EQ(theme().colors, preset("Ostrel"));
    EXPECT_EQ(theme().major_font, "Georgia") << "fonts stay unless given";
    EXPECT_EQ(theme().minor_font, minor);
    // The two odd values are treated differently: a number as `name` counts as no name, while an
    // empty `minorFont` counts as given and is stored.
    ok("pageLayout.theme", Json{{"name", 5}, {"minorFont", ""}});
    EXPECT_EQ(theme().name, "Ostrel") << "a name that is no text picks the default";
    EXPECT_EQ(theme().minor_font, "");
    ok("edit.undo");
    EXPECT_EQ(theme().minor_font, minor);
}

TEST_F(ThemeCommandTest, ColoursWinOnlyWhenExactlyTwelveRead) {
    ok("pageLayout.theme", Json{{"name", "Mine"}, {"colors", twelve("#FF1F78B4")}});
    EXPECT_EQ(theme().name, "Mine");
    EXPECT_EQ(theme().colors[0], 0xFF1F78B4u) << "stored as read, up to 32 bits";
    // Thirteen entries, of which `-1` can't be read as a colour. The count is made after dropping
    // unreadable entries, so twelve remain and they are used.
    Json thirteen = twelve("1f78b4");
    thirteen.push_back("-1");
    ok("pageLayout.theme", Json{{"name", "Mine2"}, {"colors", thirteen}});
    EXPECT_EQ(theme().colors[11], 0x1F78B4u) << "one unreadable of thirteen leaves twelve";
    // All thirteen can be read, so the count is not twelve and the list is passed over. With no
    // name either, the default preset applies and the command still succeeds.
    ok("pageLayout.theme", Json{{"colors", Json(std::vector<std::string>(13, "00"))}});
    EXPECT_EQ(theme().colors, preset("Ostrel")) << "thirteen readable colours are ignored";
}

TEST_F(ThemeCommandTest, UnknownNamesFailAndChangeNothing) {
    Json eleven = twelve("123456");
    // The number 7 is no colour text, so eleven colours remain. The list is then ignored and
    // `Mine` is looked up as a preset name, which fails. An empty name is still text, so it is
    // looked up and fails too.
    eleven[3] = 7;
    const std::pair<Json, std::string> cases[] = {
        {Json{{"name", "Nope"}}, "unknown theme `Nope`"},
        {Json{{"name", "Mine"}, {"colors", eleven}}, "unknown theme `Mine`"},
        {Json{{"name", ""}}, "unknown theme ``"},
    };
    const model::Theme before = theme();
    for (const auto& [params, message] : cases) {
        EXPECT_NE(fails("pageLayout.theme", params).find(message), std::string::npos)
            << params.dump();
        EXPECT_EQ(theme(), before);
    }
    EXPECT_TRUE(doc().undo.empty());
}

TEST_F(ThemeCommandTest, EffectsPresetIsStoredAloneAsOneUndoStep) {
    ok("pageLayout.theme", Json{{"name", "Ocean"}, {"majorFont", "Georgia"}});
    const model::Theme before = theme();
    // Counted after the setup command, which has added a step of its own.
    const std::size_t steps = doc().undo.size();
    EXPECT_EQ(ok("pageLayout.themeEffects", Json{{"name", "Glow"}}), Json());
    // Copying the old theme and changing one field makes the comparison cover the colours, name
    // and fonts as well.
    model::Theme expected = before;
    expected.effects = "Glow";
    EXPECT_EQ(theme(), expected) << "nothing but the preset changes";
    EXPECT_EQ(doc().undo.size(), steps + 1);
    ok("pageLayout.themeEffects", Json{{"name", "Glow"}});
    EXPECT_EQ(doc().undo.size(), steps + 1) << "the same preset again is no step";
    // The repeated preset added no step, so a single undo goes back past `Glow` to the earlier
    // theme.
    ok("edit.undo");
    EXPECT_EQ(theme(), before);
    // Here a missing name or a number is an error, whereas `pageLayout.theme` falls back to the
    // default preset for both.
    for (const Json& params : {Json::object(), Json{{"name", ""}}, Json{{"name", 3}}}) {
        EXPECT_NE(fails("pageLayout.themeEffects", params).find("missing `name`"),
                  std::string::npos)
            << params.dump();
        EXPECT_EQ(theme(), before);
    }
}

}  // namespace
}  // namespace calvix::engine::test
