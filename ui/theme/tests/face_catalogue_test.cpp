// The face catalogue's routines on a small fixture catalogue (the program's
// own catalogue stays unset), the loaded-family registry, and the system
// face filters and candidate paths.
#include "ui/theme/face_catalogue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ui/theme/font_candidates.h"
#include "ui/theme/font_files.h"
#include "ui/theme/system_faces.h"

namespace calvix::ui::theme {
namespace {

namespace fs = std::filesystem;

// Font files of a few bytes each in a folder of their own: the routines
// here read files, they do not check them.
struct FontFolder {
    // The process id keeps test processes that run side by side apart. Two FontFolder objects
    // alive in one process would share this folder, and the first one destroyed would empty it for
    // the other.
    fs::path dir = fs::temp_directory_path() / ("calvix-faces-" + std::to_string(::getpid()));
    FontFolder() { fs::create_directories(dir); }
    ~FontFolder() { fs::remove_all(dir); }
    std::string file(const std::string& name) {
        const fs::path p = dir / name;
        // The unnamed stream is destroyed at the end of this statement, which closes the file, so
        // the text is on disk before the path is handed out.
        std::ofstream(p) << "font " << name;
        return p.string();
    }
};

FaceEntry face(std::string family, std::string path, float weight, bool italic = false,
               std::uint32_t index = 0, std::vector<std::string> names = {}) {
    // Must come before the return statement, which moves from `family`; an entry given no names of
    // its own is known by its family name alone.
    if (names.empty()) names = {family};
    return FaceEntry{std::move(family), std::move(names), std::move(path), index, weight, italic};
}

// With no catalogue set, the choices still offer the fixed names, but nothing counts as known and
// no family can be loaded, so the definitions stay untouched.
TEST(FaceCatalogue, UnsetInTheProgramGivesTheFixedNamesAndNothingElse) {
    EXPECT_EQ(face_catalogue(), nullptr);
    const std::vector<std::string> choices = font_name_choices();
    ASSERT_EQ(choices.size(), 17u);
    EXPECT_EQ(choices.front(), "Aptos");
    EXPECT_EQ(choices.back(), "Verdana");
    EXPECT_TRUE(known_font_names({"Arial"}).empty());
    EXPECT_TRUE(faces_of_family("Arial").empty());
    toolkit::FontDefinitions defs;
    EXPECT_TRUE(load_catalogue_family(defs, "Arial").empty());
    EXPECT_TRUE(defs.font_data.empty());
}

// Six entries add three names. "arial" is dropped because a fixed name already matches it without
// regard to case, "FOO" because "Foo" came earlier, and the second "Zeta" is only another weight.
TEST(FaceCatalogue, ChoicesAddTheOtherFamiliesOnceInCaseInsensitiveOrder) {
    const FaceCatalogue catalogue = {
        face("arial", "/f/a.ttf", 400),        face("Zeta", "/f/z.ttf", 400),
        face("Foo", "/f/foo.ttf", 400),        face("FOO", "/f/FOO.ttf", 400),
        face("Arial Black", "/f/ab.ttf", 900), face("Zeta", "/f/z2.ttf", 700)};
    const std::vector<std::string> choices = font_name_choices(&catalogue);
    ASSERT_EQ(choices.size(), 17u + 3);
    // The fixed names keep the first 17 places; only the part after them is compared here, and
    // that is the part sorted without regard to case.
    EXPECT_EQ(std::vector<std::string>(choices.begin() + 17, choices.end()),
              (std::vector<std::string>{"Arial Black", "Foo", "Zeta"}));
}

TEST(FaceCatalogue, KnownNamesOnceEachSortedByTheirLowerCaseForms) {
    const FaceCatalogue catalogue = {
        face("Arial", "/f/a.ttf", 400),
        face("Verdana", "/f/v.ttf", 400, false, 0, {"Verdana", "Verdana Pro"})};
    // "Verdana Pro" is found through the entry's list of other names and returned as asked, not as
    // the family "Verdana". The repeated "Arial" comes back once and "Nope" is dropped.
    EXPECT_EQ(known_font_names(&catalogue, {"Verdana Pro", "Arial", "Arial", "Nope"}),
              (std::vector<std::string>{"Arial", "Verdana Pro"}));
    // Matching ignores case but the removal of duplicates does not, so both spellings stay. Their
    // lower-case forms tie, and "Arial" is expected first although it was asked for second.
    EXPECT_EQ(known_font_names(&catalogue, {"arial", "Arial"}),
              (std::vector<std::string>{"Arial", "arial"}));
    const FaceCatalogue empty;
    EXPECT_TRUE(known_font_names(&empty, {"Arial"}).empty());
}

TEST(FaceCatalogue, FacesOfAFamilyByWeightThenUprightThenIndex) {
    const FaceCatalogue catalogue = {
        face("Sans", "/f/s-bi.ttf", 700, true),
        face("Sans", "/f/s-b.ttf", 700),
        face("Sans", "/f/s.ttc", 400, false, 1),
        face("Sans", "/f/s.ttc", 400, false, 0),
        face("Other", "/f/o.ttf", 400, false, 0, {"Other", "Alias"}),
        face("Other Wide", "/a/ow.ttf", 400, false, 0, {"Other Wide", "Alias"})};
    // The entries are listed almost in reverse of the expected order: 400 index 0, 400 index 1,
    // 700 upright, 700 italic. A sort that left out one of the three keys would show up in the
    // checks below.
    const auto faces = faces_of_family(&catalogue, "sans");
    ASSERT_EQ(faces.size(), 4u);
    EXPECT_EQ(faces[0].index, 0u);
    EXPECT_EQ(faces[1].index, 1u);
    EXPECT_EQ(faces[2].path, "/f/s-b.ttf");
    EXPECT_TRUE(faces[3].italic);
    // Known only by another name: the family of the least path wins.
    const auto alias = faces_of_family(&catalogue, "ALIAS");
    // Both "Other" and "Other Wide" carry "Alias", but the faces of only one family come back:
    // "/a/ow.ttf" sorts before "/f/o.ttf".
    ASSERT_EQ(alias.size(), 1u);
    EXPECT_EQ(alias[0].family, "Other Wide");
}

// Each case is loaded twice into the same definitions: the first load checks the choice of faces
// and the number of reads, the second that repeating it changes nothing.
TEST(LoadFamilyVariants, WeightRulesAndOneReadPerFile) {
    FontFolder folder;
    struct Case {
        std::vector<float> weights;  // upright faces, one file each
        std::vector<std::string> keys_regular, keys_bold;
        // In the second case 401 is too heavy for regular and 599.9 too light for bold, so every
        // style uses w0 and w1 is never opened: one read for two faces.
        std::uint64_t reads;  // the files some style draws with
    };
    // 400.5 is regular and 401 not; 600 is bold and 599.9 not.
    const Case cases[] = {
        {{400.5f, 600}, {"w0"}, {"w1", "w0"}, 2},
        // No regular face: every style falls back to the first face.
        {{401, 599.9f}, {"w0"}, {"w0"}, 1},
        {{700}, {"w0"}, {"w0"}, 1},
    };
    for (const Case& c : cases) {
        std::vector<FaceEntry> faces;
        for (std::size_t i = 0; i < c.weights.size(); ++i)
            faces.push_back(face("Fam", folder.file("w" + std::to_string(i)), c.weights[i]));
        // Fresh definitions for each case matter. Later cases reuse the path of w0 and still
        // expect a read for it, while the second load into the same definitions expects none.
        toolkit::FontDefinitions defs;
        // The default family's list is what each variant ends with, so "base" has to appear last
        // in all the lists checked below. It needs no font data, since only names are compared.
        defs.families[toolkit::FontFamily{}] = {"base"};
        // The counter runs on across the whole process, so only the difference from this value
        // says anything about the case.
        const std::uint64_t reads = font_file_reads();
        const auto keys = load_family_variants(defs, "Fam", faces);
        EXPECT_EQ(keys, (std::vector<std::string>{"fnt:Fam:nn", "fnt:Fam:bn", "fnt:Fam:ni",
                                                  "fnt:Fam:bi"}));
        EXPECT_EQ(font_file_reads() - reads, c.reads);
        // The file names are "w" and one digit, and `f[1] - '0'` turns that digit back into a
        // position in `faces`; this holds for at most ten faces in a case. For "w1" it gives
        // faces[1].
        const auto keys_of = [&](const std::string& family, const std::vector<std::string>& files) {
            std::vector<std::string> want;
            for (const std::string& f : files) want.push_back(font_source_key(faces[f[1] - '0']));
            want.emplace_back("base");
            EXPECT_EQ(*defs.family(toolkit::FontFamily::named(family)), want) << family;
        };
        keys_of("fnt:Fam:nn", c.keys_regular);
        keys_of("fnt:Fam:bn", c.keys_bold);
        // A second load reads nothing and defines the same lists.
        const auto before = defs.families;
        EXPECT_EQ(load_family_variants(defs, "Fam", faces), keys);
        // Still measured from before the first load, so an equal total means the second load added
        // no read.
        EXPECT_EQ(font_file_reads() - reads, c.reads);
        EXPECT_EQ(defs.families, before);
    }
}

// The first two entries are identical, so their file counts as one read; the missing bold file
// adds none and does not make the whole load fail.
TEST(LoadFamilyVariants, ASharedFileIsReadOnceAndAnUnreadableOneIsSkipped) {
    FontFolder folder;
    const std::string shared = folder.file("shared.ttc");
    const std::vector<FaceEntry> faces = {face("Fam", shared, 400), face("Fam", shared, 400),
                                          face("Fam", folder.dir.string() + "/missing.ttf", 700)};
    toolkit::FontDefinitions defs;
    const std::uint64_t reads = font_file_reads();
    const auto keys = load_family_variants(defs, "Fam", faces);
    EXPECT_EQ(font_file_reads() - reads, 1u);
    EXPECT_EQ(keys.size(), 4u);  // bold falls back to the regular face when its file is missing
    // These definitions have no default family, so nothing follows the regular face in the list,
    // unlike the "base" ending of the previous test.
    EXPECT_EQ(*defs.family(toolkit::FontFamily::named("fnt:Fam:bn")),
              std::vector<std::string>{font_source_key(faces[0])});
    EXPECT_TRUE(load_family_variants(defs, "None", {}).empty());
}

// Publishing replaces the set rather than adding to it, which is why "cell" is gone after the
// second call. The set {"ui"} stays in force for tests that run later in the same process.
TEST(LoadedFamilies, TheRegistryAnswersExactNamesOfTheLastSet) {
    publish_loaded_families({"fnt:Arial:nn", "cell"});
    EXPECT_TRUE(is_loaded_family("fnt:Arial:nn"));
    EXPECT_FALSE(is_loaded_family("fnt:arial:nn"));
    publish_loaded_families({"ui"});
    EXPECT_FALSE(is_loaded_family("cell"));
    EXPECT_TRUE(is_loaded_family("ui"));
}

TEST(SystemFaces, FiltersAndPositions) {
    EXPECT_FALSE(is_excluded_family("adobe Garamond"));
    EXPECT_FALSE(is_excluded_family("Noto Sans"));
    EXPECT_TRUE(is_excluded_family("Source Sans 3"));
    EXPECT_TRUE(is_excluded_family("Noto Sans CJK JP"));
    EXPECT_TRUE(is_known_face("BIZ UDPGothic", "Bold"));
    EXPECT_FALSE(is_known_face("BIZ UDPGothic", "Bold Italic"));
    EXPECT_FALSE(is_known_face("Noto Sans Symbols", "Bold"));
    EXPECT_TRUE(name_system_faces({}, false).empty());
    const std::vector<SystemFace> faces = {{"DejaVu Sans", "Book", {}},
                                           {"Noto Sans CJK JP", "Regular", {}},
                                           {"NanumGothic", "Bold", {}}};
    // The face at position 1 is left out by its family prefix, so the two that remain carry the
    // numbers 0 and 2, not 0 and 1.
    const auto named = name_system_faces(faces, false);
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0].first, "ostrel-0-DejaVu Sans-Book");
    EXPECT_EQ(named[1].first, "ostrel-2-NanumGothic-Bold");
    // Compares addresses: the result must refer to the caller's element and not to a copy of it.
    EXPECT_EQ(&named[1].second.get(), &faces[2]);
    // Nothing passes the stricter test: "DejaVu Sans" is not listed at all, and "NanumGothic" is
    // listed only as "Regular".
    EXPECT_TRUE(name_system_faces(faces, true).empty());
}

TEST(FolderFontCandidates, JoinsWithTheSlashAndFaceZero) {
    const std::string_view files[] = {"a.ttf", "b.ttc"};
    const FontCandidates got = folder_font_candidates("/usr/share/fonts/", files);
    // The slash is added even when the folder already ends in one. The doubled slash is harmless
    // to open, as POSIX treats a run of slashes inside a path as one, but the strings compared
    // here must contain it.
    EXPECT_EQ(got,
              (FontCandidates{{"/usr/share/fonts//a.ttf", 0}, {"/usr/share/fonts//b.ttc", 0}}));
    EXPECT_TRUE(folder_font_candidates("/x", {}).empty());
}

}  // namespace
}  // namespace calvix::ui::theme
