// The font set-up: which files back which family, the file cache, the
// readability test and the family lists, on the fonts installed here
// (fonts-dejavu-core, fonts-crosextra-carlito, fonts-liberation) plus
// fixture files placed where the candidate lists look for Windows fonts
// (WINDIR pointed at a temporary folder).
#include "ui/theme/font_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ui/toolkit/context.h"

namespace calvix::ui::theme {
namespace {

namespace fs = std::filesystem;
using toolkit::FamilyKind;
using toolkit::FontDefinitions;
using toolkit::FontFamily;

const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const fs::path kCarlito = "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf";
const fs::path kLiberationSerif =
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf";

// Stream buffer iterators copy each byte as it is, without skipping white space as formatted input
// would. A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// These files come from the installed packages; where one is absent, tests that depend on all
// three are skipped rather than failed.
bool installed_fonts_present() {
    return fs::exists(kDejaVu) && fs::exists(kCarlito) && fs::exists(kLiberationSerif);
}

// A missing family gives a shared empty list, so callers can search or count without a null check.
// The reference otherwise points into `d` and is good only while `d` lives.
const std::vector<std::string>& family(const FontDefinitions& d, std::string_view name) {
    static const std::vector<std::string> none;
    const auto* list = d.family(FontFamily::named(std::string(name)));
    return list ? *list : none;
}

// Compares contents and not paths, so a copy of a font under another name counts as the same file.
// A face that is not defined, or has no bytes, gives false.
bool backed_by(const FontDefinitions& d, std::string_view face, const fs::path& file) {
    const toolkit::FontData* data = d.find(face);
    return data && data->bytes && *data->bytes == file_bytes(file);
}

// A temporary folder standing for the Windows fonts folder: WINDIR is set so
// that "<WINDIR>\Fonts\<name>" is a file in `root` (a backslash is an
// ordinary file-name character here).
class WindowsFonts {
  public:
    WindowsFonts() {
        // Gives every instance in the process a new folder name. The file cache answers by path
        // even after a file is deleted, so a reused path could serve the bytes of an earlier test.
        static int counter = 0;
        root_ = fs::temp_directory_path() /
                ("calvix-fonts-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(root_);
        // Copied before setenv below, which may make the returned pointer invalid.
        if (const char* old = std::getenv("WINDIR")) old_ = old;
        ::setenv("WINDIR", (root_ / "win").c_str(), 1);
    }
    ~WindowsFonts() {
        if (old_)
            ::setenv("WINDIR", old_->c_str(), 1);
        else
            ::unsetenv("WINDIR");
        // With an error code, remove_all reports failure instead of throwing, which matters in a
        // destructor, where an escaping exception would end the program.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path path(std::string_view name) const {
        // Only the first "/" separates folders. The rest, such as "win\Fonts\a.ttf", is one file
        // name directly in `root_`, which is why the constructor creates no "win" folder.
        return root_ / ("win\\Fonts\\" + std::string(name));
    }
    void copy(const fs::path& from, std::string_view name) const {
        fs::copy_file(from, path(name), fs::copy_options::overwrite_existing);
    }
    void write(std::string_view name, std::string_view text) const {
        // The stream is a temporary, so the file is closed and complete when this statement ends.
        std::ofstream(path(name), std::ios::binary) << text;
    }

  private:
    fs::path root_;
    std::optional<std::string> old_;
};

struct Warnings {
    std::vector<std::string> lines;
    // The returned function holds a pointer to this object, so the object must stay in place and
    // outlive each call made through it.
    FontWarning sink() {
        return [this](std::string_view line) { lines.emplace_back(line); };
    }
};

TEST(FontSetup, InstalledPackagesBackUiCellAndSerif) {
    if (!installed_fonts_present()) GTEST_SKIP() << "the test fonts are not installed";
    const FontDefinitions d = setup_fonts(0);
    EXPECT_TRUE(backed_by(d, "sys-ui", kDejaVu));
    EXPECT_TRUE(backed_by(d, "sys-cell", kCarlito));
    EXPECT_TRUE(backed_by(d, "sys-serif", kLiberationSerif));
    // The front of a list is the face tried first; the faces after it only fill in for missing
    // glyphs.
    EXPECT_EQ(family(d, "ui").front(), "sys-ui");
    EXPECT_EQ(family(d, "cell").front(), "sys-cell");
    EXPECT_EQ(family(d, "serif").front(), "sys-serif");
    // The toolkit's proportional family is the interface family.
    EXPECT_EQ(*d.family(FontFamily{FamilyKind::Proportional, {}}), family(d, "ui"));
    // The monospace family keeps the toolkit's list.
    EXPECT_EQ(*d.family(FontFamily{FamilyKind::Monospace, {}}),
              *FontDefinitions::toolkit_default().family(FontFamily{FamilyKind::Monospace, {}}));
}

// Holds with whatever fonts the machine has, so this test is not skipped. A name without data
// would leave a list pointing at nothing, and a name listed twice would be tried twice for the
// same glyph.
TEST(FontSetup, EveryFamilyListNamesOnlyKnownFacesOnce) {
    const FontDefinitions d = setup_fonts(0);
    for (const auto& [fam, names] : d.families) {
        std::set<std::string> seen;
        for (const std::string& name : names) {
            EXPECT_TRUE(d.contains(name)) << name;
            // insert returns false in `second` when the name is already in the set, which is how a
            // repeat is caught.
            EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
        }
        EXPECT_FALSE(names.empty()) << fam.name;
    }
    EXPECT_TRUE(unreadable_font_names(d).empty());
}

TEST(FontSetup, CellFaceComesBeforeTheScriptFallbacks) {
    if (!installed_fonts_present()) GTEST_SKIP() << "the test fonts are not installed";
    const FontDefinitions d = setup_fonts(0);
    // DejaVu Sans is found here for the Hebrew group, which then also covers
    // the symbols (same file).
    ASSERT_TRUE(d.contains("sys-hebrew"));
    EXPECT_FALSE(d.contains("sys-symbols"));
    for (const std::string_view name : {"ui", "ui-bold", "serif", "mono"}) {
        const auto& list = family(d, name);
        const auto cell = std::ranges::find(list, "sys-cell");
        // "sys-hebrew" stands for the script fallbacks here, since no separate symbols face exists
        // when one file serves both groups.
        const auto symbols = std::ranges::find(list, "sys-hebrew");
        ASSERT_NE(cell, list.end()) << name;
        // Both iterators come from the same vector, so the smaller one is the earlier face: Latin
        // text should take its glyphs from the cell face before a script fallback is asked.
        EXPECT_LT(cell, symbols) << name;
        EXPECT_EQ(std::ranges::count(list, "sys-cell"), 1) << name;
    }
    // Only the interface, serif and monospace families get the cell face.
    EXPECT_EQ(std::ranges::count(family(d, "cell-bold"), "sys-cell"), 0);
}

TEST(FontSetup, ASecondSetUpReadsNoFile) {
    (void)setup_fonts(0);
    // Taken after the first set-up has filled the cache, so the test does not depend on which
    // tests ran before it.
    const std::uint64_t before = font_file_reads();
    const FontDefinitions again = setup_fonts(0);
    EXPECT_EQ(font_file_reads(), before);
    (void)setup_fonts(kJapaneseLanguage);
    // The Japanese set-up reorders faces but needs no file that the default one did not already
    // read.
    EXPECT_EQ(font_file_reads(), before);
    EXPECT_TRUE(again.contains("sys-ui") || !installed_fonts_present());
}

TEST(FontFiles, FirstReadableCandidateWinsAndIsCached) {
    if (!fs::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
    WindowsFonts win;
    win.copy(kDejaVu, "a.ttf");
    // The missing path comes first on purpose: it must be passed over without a warning and
    // without counting as a read.
    const FontCandidates list{{win.path("missing.ttf").string(), 0},
                              {win.path("a.ttf").string(), 0}};
    Warnings warnings;
    const std::uint64_t before = font_file_reads();
    const auto face = load_first_font(list, warnings.sink());
    ASSERT_TRUE(face);
    EXPECT_EQ(*face->bytes, file_bytes(kDejaVu));
    EXPECT_EQ(font_file_reads(), before + 1);
    EXPECT_TRUE(warnings.lines.empty());

    // Gone from disk, still served from the cache, sharing the same bytes.
    fs::remove(win.path("a.ttf"));
    const auto again = load_first_font(list, warnings.sink());
    ASSERT_TRUE(again);
    // Equal pointers show that the second result shares the cached bytes; comparing contents would
    // also pass for a second copy.
    EXPECT_EQ(again->bytes.get(), face->bytes.get());
    EXPECT_EQ(font_file_reads(), before + 1);

    // A cached file whose face at another index fails moves on silently.
    const FontCandidates other_face{{win.path("a.ttf").string(), 7}};
    EXPECT_FALSE(load_first_font(other_face, warnings.sink()));
    EXPECT_TRUE(warnings.lines.empty());
}

// A failed file is not remembered as already reported: loading the same list twice gives two
// identical warnings.
TEST(FontFiles, AFileThatIsNoFontIsSkippedWithAWarningEachTime) {
    WindowsFonts win;
    win.write("bad.ttf", "this is not a font file at all");
    const std::string bad = win.path("bad.ttf").string();
    const FontCandidates list{{bad, 0}};
    Warnings warnings;
    EXPECT_FALSE(load_first_font(list, warnings.sink()));
    EXPECT_FALSE(load_first_font(list, warnings.sink()));
    ASSERT_EQ(warnings.lines.size(), 2u);
    EXPECT_EQ(warnings.lines[0],
              "skipping font " + bad + " (face 0): not a font file Dear ImGui can read");
    // An empty file and a truncated font fail the same way.
    win.write("empty.ttf", "");
    // Without DejaVu Sans, 64 zero bytes take the place of the font's beginning, so this part of
    // the test still runs.
    const std::vector<std::uint8_t> real =
        fs::exists(kDejaVu) ? file_bytes(kDejaVu) : std::vector<std::uint8_t>(64, 0);
    // The length is given explicitly because font data contains zero bytes, at which a plain C
    // string would end.
    win.write("cut.ttf", std::string_view(reinterpret_cast<const char*>(real.data()), 64));
    for (const std::string_view name : {"empty.ttf", "cut.ttf"}) {
        const FontCandidates one{{win.path(name).string(), 0}};
        EXPECT_FALSE(load_first_font(one, warnings.sink())) << name;
    }
    // Two warnings from bad.ttf, then one each for the empty and the cut file.
    EXPECT_EQ(warnings.lines.size(), 4u);
}

TEST(FontSetup, UnreadableWindowsFontIsSkippedAndTheNextCandidateUsed) {
    if (!installed_fonts_present()) GTEST_SKIP() << "the test fonts are not installed";
    WindowsFonts win;
    // This is the first Windows candidate for "ui", so the set-up meets the broken file before it
    // reaches DejaVu Sans further down the list.
    win.write("segoeui.ttf", "garbage");
    Warnings warnings;
    const FontDefinitions d = setup_fonts(0, warnings.sink());
    EXPECT_TRUE(backed_by(d, "sys-ui", kDejaVu));
    const std::string expected = "skipping font " + win.path("segoeui.ttf").string() +
                                 " (face 0): not a font file Dear ImGui can read";
    // Counts only the exact line for this file, so other warnings from the machine's own fonts do
    // not disturb the test.
    EXPECT_EQ(std::ranges::count(warnings.lines, expected), 1);
}

// LeelawUI.ttf serves the Thai group and is also the first Lao candidate. The Lao group is then
// covered by a file already in use, so it adds no face of its own and no list may name "sys-lao".
TEST(FontSetup, WindowsFontsComeFirstAndLeelawadeeEndsTheLaoGroup) {
    if (!installed_fonts_present()) GTEST_SKIP() << "the test fonts are not installed";
    WindowsFonts win;
    win.copy(kCarlito, "calibri.ttf");
    win.copy(kDejaVu, "LeelawUI.ttf");
    const FontDefinitions d = setup_fonts(0);
    EXPECT_TRUE(backed_by(d, "sys-cell", win.path("calibri.ttf")));
    EXPECT_TRUE(backed_by(d, "sys-thai", win.path("LeelawUI.ttf")));
    EXPECT_FALSE(d.contains("sys-lao"));
    EXPECT_EQ(std::ranges::count(family(d, "ui"), "sys-lao"), 0);
}

// The two files have equal contents but different paths, and both faces must still be present:
// faces are merged when they come from the same file, not when their bytes happen to match.
TEST(FontSetup, InterfaceLanguageOrdersTheCjkFaces) {
    if (!fs::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
    WindowsFonts win;
    // Single-face stand-ins for the Japanese and Chinese collection files.
    win.copy(kDejaVu, "YuGothR.ttc");
    win.copy(kDejaVu, "msyh.ttc");
    const auto order = [](const FontDefinitions& d) {
        const auto& ui = family(d, "ui");
        const auto ja = std::ranges::find(ui, "sys-cjk-han-ja");
        const auto zh = std::ranges::find(ui, "sys-cjk-han-zh");
        EXPECT_NE(ja, ui.end());
        EXPECT_NE(zh, ui.end());
        // Compares positions in one list, true when the Japanese face is tried first. This decides
        // which regional shape is drawn for Han characters that both fonts contain.
        return ja < zh;
    };
    EXPECT_TRUE(order(setup_fonts(kJapaneseLanguage)));
    EXPECT_FALSE(order(setup_fonts(0)));
    // Language 1 gives the same order as 0; of the values tried, only the Japanese index puts that
    // face ahead.
    EXPECT_FALSE(order(setup_fonts(1)));
}

TEST(CellFontFamily, MapsNamesByTheirWords) {
    struct Case {
        std::string_view name;
        bool bold, italic;
        std::string_view family;
    };
    // The words are weighed against each other. "Sans" cancels the word "Serif", so "Microsoft
    // Sans Serif" is a cell font, but it does not cancel "Garamond", so "Garamond Sans" is serif.
    // Bold and italic choose only among the four cell families: "Consolas" in bold stays "mono".
    // An unknown or empty name falls to the cell families.
    const Case cases[] = {
        {"Courier New", false, false, "mono"},
        {"Consolas", true, false, "mono"},
        {"Liberation Mono", false, true, "mono"},
        {"Times New Roman", false, false, "serif"},
        {"Microsoft Sans Serif", false, false, "cell"},
        {"DejaVu Serif", false, false, "serif"},
        {"EB Garamond", false, false, "serif"},
        {"Garamond Sans", true, false, "serif"},
        {"GEORGIA", false, false, "serif"},
        {"Cambria", false, false, "serif"},
        {"Arial", true, true, "cell-bold-italic"},
        {"Arial", true, false, "cell-bold"},
        {"Arial", false, true, "cell-italic"},
        {"Calibri", false, false, "cell"},
        {"", false, false, "cell"},
        // Only ASCII letters are folded: a dotted capital I does not match.
        {"T\xC4\xB0MES", false, false, "cell"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cell_font_family(c.name, c.bold, c.italic), c.family) << c.name;
}

TEST(UiGlyphFallback, ReplacesOnlyMarksTheInterfaceFontLacks) {
    // The spaces and the final "A" are there to show that text around the marks comes through
    // unchanged.
    const std::string marks = "\u2715 \u2713 \u2303A";
    toolkit::Context bare;  // the toolkit's built-in face lacks all three
    EXPECT_EQ(ui_glyph_fallback_text(bare, marks), "\u00D7 \u2714 ^A");
    if (!fs::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
    toolkit::Context fonted;
    // The same string now has to come back as it went in, because the installed interface family,
    // with its fallbacks, has glyphs for all three marks.
    fonted.install_fonts(setup_fonts(0));
    EXPECT_EQ(ui_glyph_fallback_text(fonted, marks), marks);
    EXPECT_EQ(ui_font(11).family, FontFamily::named("ui"));
    EXPECT_EQ(ui_font(11).size, 11);
}

}  // namespace
}  // namespace calvix::ui::theme
