// formats/xlsx/write/tests/link_paths_test.cpp — kept external-link targets
// rewritten for a save into another folder: the rewriting rules on a table
// of folders and targets, and "file.saveAs" of an opened package.
#include "formats/xlsx/write/link_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/xlsx_package_hook.h"
#include "formats/xlsx/passthrough/kept_content.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/write/register_xlsx_files.h"

namespace calvix::xlsx {
namespace {

// Checks how targets of kept external links are rewritten when a workbook moves to another folder,
// first in memory and then through real files. The in-memory tests build a workbook with one kept
// part and one relationship, pass it to normalize_link_path with an old and a new folder, and read
// the target back from the copy, if there is one. The last test takes the same rule through the
// engine's open and save-as commands, so it needs the xlsx reader and writer registered first and
// clears them when it ends.
constexpr std::string_view kLinkPath =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/externalLinkPath";

// The defaults describe a relationship that gets rewritten, so a test can change one argument and
// show that this condition alone stops the rewrite.
model::Workbook linked(const std::string& target, bool external = true,
                       std::string_view type = kLinkPath) {
    model::Workbook book;
    auto kept = std::make_shared<KeptContent>();
    KeptPart part;
    part.name = "xl/externalLinks/externalLink1.xml";
    part.relationships.push_back({"rId1", std::string(type), target, external});
    kept->parts.push_back(std::move(part));
    book.kept_parts = std::move(kept);
    return book;
}

// Holds only for workbooks shaped like those from linked: the first part and its first
// relationship are taken without a check.
std::string target_of(const model::Workbook& book) {
    return kept_content_of(book.kept_parts)->parts[0].relationships[0].target;
}

// The new target, or "unchanged".
std::string moved(const std::string& target, std::string_view from, std::string_view to) {
    const model::Workbook book = linked(target);
    // An empty result means that nothing had to change and no copy was made.
    const auto copy = normalize_link_path(book, from, to);
    // Kept content sits behind a shared pointer, so a rewrite made in place on shared content
    // would show up here in the source workbook.
    EXPECT_EQ(target_of(book), target) << "the workbook itself is never changed";
    return copy ? target_of(*copy) : "unchanged";
}

TEST(LinkPaths, TargetsFollowTheNewFolder) {
    // Drive letters compare in any case, folder names do not. Folder names put into a target are
    // percent-encoded, while escapes already in it stay as they are, even malformed ones such as
    // %+9. Targets that are absolute, empty or climb above the root are left alone, as is
    // everything when the old folder is relative or both folders are the same once "." is dropped.
    const struct {
        const char* from;
        const char* to;
        const char* target;
        const char* result;
    } cases[] = {
        {"C:\\Reports\\2023", "C:\\Reports\\2024\\Q1", "..\\Data\\prices.xlsx",
         "../../Data/prices.xlsx"},
        {"C:\\Reports\\2023", "D:\\Backup", "..\\Data\\prices.xlsx",
         "file:///C:\\Reports\\Data\\prices.xlsx"},
        {"C:\\My Docs", "C:\\", "prices%20old.xlsx", "My%20Docs/prices%20old.xlsx"},
        {"C:\\A\\B", "C:\\A", "name.xlsx", "B/name.xlsx"},
        {"C:\\A\\B", "C:\\A\\B\\C", "name.xlsx", "../name.xlsx"},
        {"c:\\A", "C:\\B", "x.xlsx", "../A/x.xlsx"},
        {"C:\\a\\x", "C:\\A\\x", "y.xlsx", "../../a/x/y.xlsx"},
        {"C:\\A", "C:\\", "%FF%FE.xlsx", "A/%FF%FE.xlsx"},
        {"C:\\A", "C:\\", "%+9.xlsx", "A/%+9.xlsx"},
        {"/home/u/a", "/home/u/b/c", "../data/x.xlsx", "../../data/x.xlsx"},
        {"/home/u/a", "/srv", "x.xlsx", "../home/u/a/x.xlsx"},
        {"C:\\Reports", "C:\\Other", "C:\\x.xlsx", "unchanged"},
        {"C:\\Reports", "C:\\Other", "\\\\server\\share\\x.xlsx", "unchanged"},
        {"C:\\Reports", "C:\\Other", "/x.xlsx", "unchanged"},
        {"C:\\Reports", "C:\\Other", "https://example.invalid/x.xlsx", "unchanged"},
        {"C:\\a", "C:\\b", "..\\..\\x.xlsx", "unchanged"},
        {"C:\\a", "C:\\b", "", "unchanged"},
        {"C:\\a", "C:\\a", "x.xlsx", "unchanged"},
        {"/a/b", "/a/./b", "x.xlsx", "unchanged"},
        {"relative", "C:\\b", "x.xlsx", "unchanged"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(moved(c.target, c.from, c.to), c.result)
            << c.from << " -> " << c.to << ": " << c.target;
}

TEST(LinkPaths, OnlyExternalLinkPathRelationshipsChange) {
    // An internal target names a part inside the package, so the folder of the file has no bearing
    // on it.
    EXPECT_FALSE(normalize_link_path(linked("x.xlsx", false), "C:\\a", "C:\\b"));
    EXPECT_FALSE(normalize_link_path(linked("x.xlsx", true,
                                            "http://schemas.openxmlformats.org/officeDocument/2006/"
                                            "relationships/hyperlink"),
                                     "C:\\a", "C:\\b"));
    // A workbook without kept content gives an empty result, not a failure.
    EXPECT_FALSE(normalize_link_path(model::Workbook(), "C:\\a", "C:\\b"));
    // The kind compares in any case.
    EXPECT_TRUE(
        normalize_link_path(linked("x.xlsx", true, "urn:x/EXTERNALLINKPATH"), "C:\\a", "C:\\b"));
}

// Both separators are understood whatever the platform. A file in the root keeps the slash as its
// folder, which sets it apart from a bare name, whose folder is empty.
TEST(LinkPaths, ParentFolder) {
    EXPECT_EQ(parent_folder("/a/b/c.xlsx"), "/a/b");
    EXPECT_EQ(parent_folder("/c.xlsx"), "/");
    EXPECT_EQ(parent_folder("C:\\a\\c.xlsx"), "C:\\a");
    EXPECT_EQ(parent_folder("c.xlsx"), "");
}

// A package whose external link names data/prices.xlsx beside it.
std::string linked_package() {
    testing::PackageParts def;
    def.sheets = {{"Data", testing::worksheet_xml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>")}};
    // The ids form a chain: rIdL leads through the workbook's relationships to externalLink1.xml,
    // whose rId1 leads through that part's own relationships to the outside file. A mismatch in
    // either id breaks the link.
    def.workbook_inner =
        "<externalReferences><externalReference r:id=\"rIdL\"/></externalReferences>";
    def.workbook_rels = "<Relationship Id=\"rIdL\" Type=\"" + testing::kRelNs +
                        "/externalLink\" Target=\"externalLinks/externalLink1.xml\"/>";
    def.extra = {
        {"xl/externalLinks/externalLink1.xml",
         "<externalLink xmlns:r=\"" + testing::kRelNs +
             "\"><externalBook r:id=\"rId1\"/></externalLink>"},
        {"xl/externalLinks/_rels/externalLink1.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" +
             std::string(kLinkPath) +
             "\" Target=\"data/prices.xlsx\" TargetMode=\"External\"/></Relationships>"},
    };
    return testing::build_package(def);
}

// Reads the file back without the engine and returns the first external target. The fallback
// strings differ, so a failed comparison shows whether reading, the kept content or the link
// itself was lost.
std::string saved_link_target(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto read = read_xlsx_package(bytes);
    EXPECT_TRUE(read);
    if (!read) return "";
    const KeptContent* kept = kept_content_of(read->workbook.kept_parts);
    if (!kept) return "no kept content";
    for (const KeptPart& part : kept->parts)
        for (const Relationship& r : part.relationships)
            if (r.external) return r.target;
    return "no link";
}

TEST(LinkPaths, SaveAsIntoAnotherFolderKeepsTheLinkReachingItsFile) {
    register_xlsx_files();
    // The process id keeps test processes running at the same time out of each other's folders.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("link_paths_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "one");
    std::filesystem::create_directories(root / "two" / "sub");
    {
        // The enclosing block closes the stream, so all bytes are in the file before the engine
        // opens it. The linked data/prices.xlsx is never created; the test passes without it.
        std::ofstream out(root / "one" / "book.xlsx", std::ios::binary);
        out << linked_package();
    }
    engine::Engine engine;
    auto opened =
        engine::run_command(engine, "file.open", {{"path", (root / "one" / "book.xlsx").string()}});
    ASSERT_TRUE(opened) << opened.error().text();
    auto same = engine::run_command(engine, "file.saveAs",
                                    {{"path", (root / "one" / "copy.xlsx").string()}});
    ASSERT_TRUE(same) << same.error().text();
    EXPECT_EQ(saved_link_target(root / "one" / "copy.xlsx"), "data/prices.xlsx");
    // The link means one/data/prices.xlsx under the root folder. From two/sub, two steps up reach
    // the root, hence ../../one/data/prices.xlsx.
    auto moved_away = engine::run_command(
        engine, "file.saveAs", {{"path", (root / "two" / "sub" / "moved.xlsx").string()}});
    ASSERT_TRUE(moved_away) << moved_away.error().text();
    EXPECT_EQ(saved_link_target(root / "two" / "sub" / "moved.xlsx"), "../../one/data/prices.xlsx");
    // The open workbook keeps the target it was read with.
    const model::Workbook& open = (*engine.active_document())->workbook();
    // Without this check the loop below would pass on an empty list.
    EXPECT_EQ(kept_content_of(open.kept_parts)->parts.empty(), false);
    for (const KeptPart& part : kept_content_of(open.kept_parts)->parts)
        for (const Relationship& r : part.relationships)
            if (r.external) {
                EXPECT_EQ(r.target, "data/prices.xlsx");
            }
    std::filesystem::remove_all(root);
    // The reader and writer are set for the whole process, so they would otherwise stay in place
    // for tests that run later.
    engine::set_xlsx_package_writer(nullptr);
    engine::set_xlsx_package_reader(nullptr);
}

}  // namespace
}  // namespace calvix::xlsx
