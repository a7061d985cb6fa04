// Tests of ui.json and prefs.json: the reading rules, the written layout,
// and the start-up and exit steps over a data folder.
#include "ui/host/settings_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/files/tests/temp_folder.h"

namespace calvix::ui {
namespace {

namespace fs = std::filesystem;

// The indexes expected for the tags de and pt-BR. French serves below as the fallback language, so
// that a fallback can be told from the English that read_ui_state itself gives.
constexpr LanguageIndex kGerman = 8;
constexpr LanguageIndex kPortuguese = 7;
constexpr LanguageIndex kFrench = 10;

// One fault refuses the whole file, so the caller does not get half-read settings. That covers
// text after the value, a byte order mark, a repeated key even in a nested object, bytes that are
// not UTF-8 and a member of the wrong type. The array holds 13 values where the state has 12
// members, and the extra one refuses it.
TEST(UiStateReading, InvalidFilesAreRefusedWhole) {
    const std::string_view bad[] = {
        "",
        "nul",
        "{\"dark\": true} x",
        "{\"dark\": true} {}",
        "\xEF\xBB\xBF{}",
        "{\"dark\": true, \"dark\": false}",
        "{\"dark\": null}",
        "{\"dark\": 1}",
        "{\"recent\": [\"a\", 1]}",
        "{\"ribbonTab\": 5}",
        "{\"recent\": \"a\"}",
        "\"text\"",
        "[true, true, \"Home\", false, false, true, true, true, false, [], \"en\", 100, 1]",
        "{\"x\": \"\xFF\"}",
        "{\"x\": {\"y\": 1, \"y\": 2}}",  // duplicate inside a skipped member too
    };
    for (std::string_view text : bad) EXPECT_FALSE(read_ui_state(text)) << text;
}

TEST(UiStateReading, NestingPastOneHundredTwentyEightLevelsIsRefused) {
    const auto nested = [](int depth) {
        // The outer object counts as one level, so depth 128 is the object plus 127 arrays.
        return "{\"x\": " + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    EXPECT_TRUE(read_ui_state(nested(128)));
    EXPECT_FALSE(read_ui_state(nested(129)));
}

TEST(UiStateReading, MembersLanguageAndScaleFollowTheirRules) {
    // The unknown member is skipped with its nested value, escapes in strings are decoded, and a
    // scale of 250 is cut to the upper bound 200. systemTheme is not given and reads as false.
    const auto state = read_ui_state(
        " {\"dark\": true, \"unknown\": {\"a\": [1, {\"b\": null}]}, \"recent\": [\"b.json\", "
        "\"a\\n.json\"], \"language\": \"pt-BR\", \"interfaceScale\": 250, \"ribbonTab\": "
        "\"Data\"}\n");
    ASSERT_TRUE(state) << state.error();
    EXPECT_TRUE(state->dark);
    EXPECT_FALSE(state->system_theme);
    EXPECT_EQ(state->recent, (std::vector<std::string>{"b.json", "a\n.json"}));
    EXPECT_EQ(state->language, kPortuguese);
    EXPECT_EQ(state->interface_scale, 200);
    EXPECT_EQ(state->ribbon_tab, "Data");

    struct Scale {
        std::string_view json;
        std::uint16_t scale;
    };
    // The scale is lenient where members such as dark are strict: a number is rounded, halves
    // upwards, and clamped to 75 to 200, and a value of another type gives 100. So 100.5 becomes
    // 101, and 18446744073709551615 becomes 200 instead of wrapping in the 16-bit field.
    for (const Scale& c :
         {Scale{"50", 75}, Scale{"250", 200}, Scale{"99.5", 100}, Scale{"100.5", 101},
          Scale{"\"120\"", 100}, Scale{"true", 100}, Scale{"null", 100}, Scale{"-3", 75},
          Scale{"1e2", 100}, Scale{"18446744073709551615", 200}, Scale{"[150]", 100}}) {
        const auto s = read_ui_state("{\"interfaceScale\": " + std::string(c.json) + "}");
        ASSERT_TRUE(s) << c.json;
        EXPECT_EQ(s->interface_scale, c.scale) << c.json;
    }
    // An unusable language gives English and does not refuse the file; dark after it is still
    // read.
    for (std::string_view lang : {"5", "\"xx\"", "null", "{}"}) {
        const auto s = read_ui_state("{\"language\": " + std::string(lang) + ", \"dark\": true}");
        ASSERT_TRUE(s) << lang;
        EXPECT_EQ(s->language, kEnglish) << lang;
        EXPECT_TRUE(s->dark);
    }
}

TEST(UiStateReading, ArrayFormHoldsTheMembersInKeyOrder) {
    const auto state = read_ui_state("[true, true, \"Insert\"]");
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->dark);
    EXPECT_TRUE(state->system_theme);
    EXPECT_EQ(state->ribbon_tab, "Insert");
    EXPECT_TRUE(state->status_bar);  // trailing members at their defaults
}

TEST(PrefsReading, TypesAndNestedStatusBar) {
    const auto prefs = read_prefs("{\"statusBar\": {\"minimum\": true}, \"defaultFontSize\": 12}");
    ASSERT_TRUE(prefs) << prefs.error();
    EXPECT_EQ(prefs->default_font_size, 12.0f);
    EXPECT_TRUE(prefs->status_bar.average);
    EXPECT_TRUE(prefs->status_bar.count);
    EXPECT_TRUE(prefs->status_bar.minimum);
    EXPECT_TRUE(prefs->status_bar.sum);
    EXPECT_FALSE(prefs->status_bar.numerical_count);
    EXPECT_FALSE(prefs->status_bar.maximum);
    EXPECT_EQ(prefs->user_name, engine::default_options().user_name);

    // The sheet count must be written as a whole number that is not negative and fits 64 bits: 2.0
    // is refused for its form and 18446744073709551616 for being one too large. The largest value
    // must come back exact, which a detour through a double would not give.
    for (std::string_view bad :
         {"{\"sheetsInNewWorkbook\": -1}", "{\"sheetsInNewWorkbook\": 2.0}",
          "{\"sheetsInNewWorkbook\": 18446744073709551616}", "{\"defaultFontSize\": \"11\"}",
          "{\"statusBar\": true}", "{\"statusBar\": {\"sum\": 1}}", "{\"userDictionary\": [null]}"})
        EXPECT_FALSE(read_prefs(bad)) << bad;
    const auto big = read_prefs("{\"sheetsInNewWorkbook\": 18446744073709551615}");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->sheets_in_new_workbook, 18446744073709551615u);
}

TEST(SettingsWriting, LayoutIsPrettyInKeyOrderWithoutTrailingLineFeed) {
    UiState state;
    state.recent = {"a\"b\\c", std::string("tab\there\x01", 10)};
    state.language = kGerman;
    EXPECT_EQ(write_ui_state(state),
              "{\n"
              "  \"dark\": false,\n"
              "  \"systemTheme\": false,\n"
              "  \"ribbonTab\": \"Home\",\n"
              "  \"ribbonCollapsed\": false,\n"
              "  \"formulaBarExpanded\": false,\n"
              "  \"statusBar\": true,\n"
              "  \"animations\": true,\n"
              "  \"autocomplete\": true,\n"
              "  \"autosave\": false,\n"
              "  \"recent\": [\n"
              "    \"a\\\"b\\\\c\",\n"
              "    \"tab\\there\\u0001\\u0000\"\n"
              "  ],\n"
              "  \"language\": \"de\",\n"
              "  \"interfaceScale\": 100\n"
              "}");
    engine::Prefs prefs;
    prefs.default_font_size = 10.5f;
    const std::string text = write_prefs(prefs);
    EXPECT_NE(text.find("  \"defaultFontSize\": 10.5,\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  \"userDictionary\": [],\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  \"statusBar\": {\n    \"average\": true,\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("    \"sum\": true\n  }\n}")) << text;
    prefs.default_font_size = 11.0f;
    EXPECT_NE(write_prefs(prefs).find("\"defaultFontSize\": 11.0,"), std::string::npos);
}

TEST(SettingsWriting, WrittenFilesReadBackTheSame) {
    UiState state;
    state.dark = true;
    state.ribbon_collapsed = true;
    state.recent = {"/home/u/b.json", "/tmp/ä ö.json"};
    state.language = kFrench;
    state.interface_scale = 150;
    const auto back = read_ui_state(write_ui_state(state));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, state);

    engine::Prefs prefs;
    // 0.1 has no exact binary form, so this shows that the written digits are enough to give the
    // same float again.
    prefs.default_font_size = 0.1f;
    prefs.user_dictionary = {"colour", "naïve"};
    prefs.status_bar.maximum = true;
    prefs.sheets_in_new_workbook = 3;
    const auto prefs_back = read_prefs(write_prefs(prefs));
    ASSERT_TRUE(prefs_back);
    EXPECT_EQ(*prefs_back, prefs);
}

TEST(SettingsWriting, BytesThatAreNotUtf8StillGiveAReadableFile) {
    UiState state;
    // The byte FF becomes U+FFFD, three bytes in UTF-8. Written as it is, it would make
    // read_ui_state refuse the file and lose the other settings for the sake of one path.
    state.recent = {"/tmp/\xFFname.json"};
    const auto back = read_ui_state(write_ui_state(state));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->recent[0], "/tmp/\xEF\xBF\xBDname.json");
}

struct LoadCase {
    std::string_view name;
    // An empty optional means that no ui.json is written, which is a different case from a file
    // holding an empty object.
    std::optional<std::string_view> ui_json;
    bool dark;
    bool system_theme;
    LanguageIndex language;
};

// With no file, or a refused one, the theme follows the system. A file that reads but leaves the
// key out gives false, as the empty object does. The place's own language is used when the file
// names none that is known; de-AT is matched by its first part, and the de of the array form is
// not taken. The tab Data in the array also gives way to Home.
TEST(LoadSettings, StartUpStateFromUiJson) {
    const LoadCase cases[] = {
        {"no file", std::nullopt, false, true, kFrench},
        {"empty object", "{}", false, false, kFrench},
        {"duplicate key", "{\"dark\": true, \"dark\": true}", false, true, kFrench},
        {"language de-AT", "{\"language\": \"de-AT\", \"dark\": true}", true, false, kGerman},
        {"unknown language", "{\"language\": \"xx\"}", false, false, kFrench},
        {"language number", "{\"language\": 3}", false, false, kFrench},
        {"array form", "[true, false, \"Data\", false, false, true, true, true, false, [], \"de\"]",
         true, false, kFrench},
    };
    for (const LoadCase& c : cases) {
        engine::TempFolder dir;
        if (c.ui_json) engine::write_whole(dir.path / "ui.json", *c.ui_json);
        SettingsPlace place{false, dir.path, kFrench};
        UiState state;
        engine::Prefs prefs;
        load_settings(state, prefs, place);
        EXPECT_EQ(state.dark, c.dark) << c.name;
        EXPECT_EQ(state.system_theme, c.system_theme) << c.name;
        EXPECT_EQ(state.language, c.language) << c.name;
        EXPECT_EQ(state.ribbon_tab, "Home") << c.name;
    }
}

TEST(LoadSettings, RibbonAlwaysStartsOnHomeAndPrefsLoadEvenWhenUiJsonFails) {
    engine::TempFolder dir;
    engine::write_whole(dir.path / "ui.json", "{\"ribbonTab\": \"Data\", \"dark\": true}");
    engine::write_whole(dir.path / "prefs.json", "{\"r1c1\": true}");
    UiState state;
    engine::Prefs prefs;
    load_settings(state, prefs, {false, dir.path, kEnglish});
    EXPECT_EQ(state.ribbon_tab, "Home");
    EXPECT_TRUE(state.dark);
    EXPECT_TRUE(prefs.r1c1);

    // A refused ui.json gives the same start as a missing one, yet prefs.json, unchanged since the
    // first load, is still read. Fresh objects keep values of the first load from hiding a
    // failure.
    engine::write_whole(dir.path / "ui.json", "{\"dark\": null}");
    UiState state2;
    engine::Prefs prefs2;
    load_settings(state2, prefs2, {false, dir.path, kEnglish});
    EXPECT_FALSE(state2.dark);
    EXPECT_TRUE(state2.system_theme);
    EXPECT_TRUE(prefs2.r1c1);
}

TEST(LoadSettings, DisabledOrNoFolderKeepsTheDefaults) {
    engine::TempFolder dir;
    engine::write_whole(dir.path / "ui.json", "{\"dark\": true}");
    engine::write_whole(dir.path / "prefs.json", "{\"r1c1\": true}");
    UiState state;
    engine::Prefs prefs;
    // Turned off, loading changes nothing: even the fallback German is not applied. Without a
    // folder it still runs, and the language and theme are set as for a first start.
    load_settings(state, prefs, {true, dir.path, kGerman});
    EXPECT_EQ(state, UiState{});
    EXPECT_EQ(prefs, engine::default_options());

    load_settings(state, prefs, {false, std::nullopt, kGerman});
    EXPECT_EQ(state.language, kGerman);
    EXPECT_TRUE(state.system_theme);
    EXPECT_FALSE(state.dark);
}

// Both missing folder levels are created, and an empty string means success. The second save must
// replace the first ui.json; a temporary file left over would raise the count of entries to 3.
TEST(SaveSettings, WritesBothFilesIntoAPrivateFolderAndReplacesOldOnes) {
    engine::TempFolder dir;
    const fs::path folder = dir.path / "config" / "Tessary";
    UiState state;
    state.dark = true;
    engine::Prefs prefs;
    prefs.r1c1 = true;
    EXPECT_EQ(save_settings(state, prefs, {false, folder, kEnglish}), "");
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(engine::read_whole(folder / "ui.json"), write_ui_state(state));
    EXPECT_EQ(engine::read_whole(folder / "prefs.json"), write_prefs(prefs));

    state.dark = false;
    EXPECT_EQ(save_settings(state, prefs, {false, folder, kEnglish}), "");
    EXPECT_EQ(engine::read_whole(folder / "ui.json"), write_ui_state(state));
    // Nothing but the two files is left behind.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 2u);
}

// The folder named ui.json cannot be replaced by a file, so that half fails and the message names
// it. prefs.json is written regardless, replacing its old text.
TEST(SaveSettings, AFailedWriteLeavesTheOldFileAndStillWritesTheOther) {
    engine::TempFolder dir;
    engine::write_whole(dir.path / "prefs.json", "old prefs");
    fs::create_directories(dir.path / "ui.json");  // a folder where the file should be
    const std::string failed =
        save_settings(UiState{}, engine::Prefs{}, {false, dir.path, kEnglish});
    EXPECT_NE(failed.find("ui.json"), std::string::npos) << failed;
    EXPECT_EQ(engine::read_whole(dir.path / "prefs.json"), write_prefs(engine::Prefs{}));
}

// Being turned off is not a failure: the result is the empty string, the old ui.json stays and no
// prefs.json appears.
TEST(SaveSettings, DisabledWritesNothing) {
    engine::TempFolder dir;
    engine::write_whole(dir.path / "ui.json", "keep");
    EXPECT_EQ(save_settings(UiState{}, engine::Prefs{}, {true, dir.path, kEnglish}), "");
    EXPECT_EQ(engine::read_whole(dir.path / "ui.json"), "keep");
    EXPECT_FALSE(fs::exists(dir.path / "prefs.json"));
}

}  // namespace
}  // namespace calvix::ui
