// Where the font set-up looks for font files.
#include "ui/theme/font_candidates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace calvix::ui::theme {
namespace {

// Sets (or unsets) an environment variable for one test.
class EnvGuard {
  public:
    // Only the pointer to the name is kept, so the name must outlive the guard; the tests pass
    // string literals.
    EnvGuard(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once setenv or unsetenv runs.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // A variable that was unset before is unset again, not left as an empty string. Guards on the
    // same variable must be destroyed in reverse order, which scopes ensure, or the wrong value
    // would be left behind.
    ~EnvGuard() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Each guard sits in a block of its own, so WINDIR is back to its former state before the next
// value is tried.
TEST(FontCandidates, WindowsFolderFollowsWindirAndFallsBack) {
    {
        EnvGuard windir("WINDIR", "D:\\Win");
        EXPECT_EQ(windows_fonts_dir(), "D:\\Win\\Fonts");
        // The first "ui" candidate a Windows machine can have.
        const FontCandidates ui = family_candidates("ui");
        // Stops the test before ui[2] is read from a list that is too short.
        ASSERT_GE(ui.size(), 3u);
        EXPECT_EQ(ui[0].path, "/System/Library/Fonts/SFNS.ttf");
        EXPECT_EQ(ui[2].path, "D:\\Win\\Fonts\\segoeui.ttf");
    }
    {
        EnvGuard windir("WINDIR", std::nullopt);
        EXPECT_EQ(windows_fonts_dir(), "C:\\Windows\\Fonts");
    }
    {
        // These two bytes are not valid UTF-8; such a value is expected to be treated like an
        // unset variable.
        EnvGuard windir("WINDIR", std::string("\xff\xfe"));
        EXPECT_EQ(windows_fonts_dir(), "C:\\Windows\\Fonts");
    }
}

TEST(FontCandidates, UnsetHomeGivesTheSystemWideLibraryFolder) {
    EnvGuard home("HOME", std::nullopt);
    EXPECT_EQ(home_library_font_path("Calibri.ttf"), "/Library/Fonts/Calibri.ttf");
    // Stacked on the first guard: on leaving, this one puts back "unset" and then the first one
    // puts back the real HOME.
    EnvGuard home2("HOME", "/Users/ann");
    EXPECT_EQ(home_library_font_path("Calibri.ttf"), "/Users/ann/Library/Fonts/Calibri.ttf");
}

// Order is priority, so every name is tried in "/a" before "/b" is looked at: a less preferred
// name in an earlier folder beats a better name in a later one.
TEST(FontCandidates, CrossProductIsFolderMajor) {
    const std::string_view folders[] = {"/a", "/b"};
    const std::string_view names[] = {"x.ttf", "y.ttf"};
    const FontCandidates out = folder_cross_product(folders, names);
    const FontCandidates expected{
        {"/a/x.ttf", 0}, {"/a/y.ttf", 0}, {"/b/x.ttf", 0}, {"/b/y.ttf", 0}};
    EXPECT_EQ(out, expected);
}

// Each folder gives two entries, so 44 entries stand for 22 folders. The single-language file
// takes face 0, and the collection takes the face number passed in, here 1, which picks the
// language inside it.
TEST(FontCandidates, NotoCjkAlternatesSingleFileAndCollection) {
    const FontCandidates out = noto_cjk_candidates("kr", 1);
    ASSERT_EQ(out.size(), 44u);
    EXPECT_EQ(out[0],
              (FontCandidate{"/run/host/fonts/opentype/noto/NotoSansCJKkr-Regular.otf", 0}));
    EXPECT_EQ(out[1], (FontCandidate{"/run/host/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 1}));
    EXPECT_EQ(out[43],
              (FontCandidate{"/usr/share/fonts/chromeos/notocjk/NotoSansCJK-Regular.ttc", 1}));
}

TEST(FontCandidates, GroupAndFamilyListsHaveTheirShapes) {
    // Fixed so that the expected Windows paths in the table below do not depend on the machine.
    EnvGuard windir("WINDIR", "C:\\Windows");
    struct Case {
        std::string_view name;
        bool family;
        std::size_t size;
        std::size_t at;
        FontCandidate expected;
    };
    // Sizes are sums of the parts, and positions sit at their borders. In the list of 115, the
    // Windows and macOS files fill 0 to 4, so 5 is the first single Noto file, 6 the first
    // collection and 114 the last WenQuanYi entry. In "cell", 2 + 1 files come first, so the first
    // of the next ten is at 3. Adding a candidate shifts these numbers.
    const Case cases[] = {
        // 2 Windows, 1 macOS, 44 Noto CJK
        {"sys-cjk-han-ja",
         false,
         47,
         3,
         {"/run/host/fonts/opentype/noto/NotoSansCJKjp-Regular.otf", 0}},
        // 3 Windows, 2 macOS, 44 Noto CJK (collection face 2), 66 WenQuanYi
        {"sys-cjk-han-zh",
         false,
         115,
         6,
         {"/run/host/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2}},
        {"sys-cjk-han-zh",
         false,
         115,
         114,
         {"/usr/share/fonts/chromeos/notocjk/wqy-microhei.ttc", 0}},
        {"sys-thai", false, 21, 5, {"/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf", 0}},
        {"sys-thai", false, 21, 20, {"/usr/share/fonts/google-noto-vf/NotoSansThai[wght].ttf", 0}},
        {"sys-lao", false, 16, 0, {"C:\\Windows\\Fonts\\LeelawUI.ttf", 0}},
        {"sys-lao", false, 16, 15, {"/usr/share/fonts/Phetsarath_OT.ttf", 0}},
        {"sys-symbols", false, 9, 2, {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0}},
        {"sys-symbols-2", false, 7, 0, {"/usr/share/fonts/noto/NotoSansSymbols2-Regular.ttf", 0}},
        {"ui-bold", true, 20, 0, {"/System/Library/Fonts/HelveticaNeue.ttc", 1}},
        // the cell pattern: 2 + 1 + 10 + 1 + 1 + 1 + 1 + 10 + 1 + 1
        {"cell", true, 29, 3, {"/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf", 0}},
        {"cell-italic",
         true,
         29,
         28,
         {"/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Oblique.ttf", 0}},
        {"serif",
         true,
         14,
         2,
         {"/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf", 0}},
        {"mono", true, 16, 15, {"/usr/share/fonts/google-noto-vf/NotoSansMono[wght].ttf", 0}},
    };
    for (const Case& c : cases) {
        const FontCandidates list =
            c.family ? family_candidates(c.name) : script_group_candidates(c.name);
        // An assertion rather than an expectation, since a shorter list would make the next line
        // read past its end.
        ASSERT_EQ(list.size(), c.size) << c.name;
        EXPECT_EQ(list[c.at], c.expected) << c.name << " at " << c.at;
    }
    EXPECT_TRUE(family_candidates("nothing").empty());
}

}  // namespace
}  // namespace calvix::ui::theme
