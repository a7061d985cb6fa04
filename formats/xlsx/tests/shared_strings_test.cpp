// Tests of the shared-strings step and the shared import operations.
#include "formats/xlsx/shared_strings.h"

#include <gtest/gtest.h>

#include "formats/shared/tests/zip_builder.h"
#include "formats/shared/xml/xml_tree.h"
#include "formats/xlsx/import_ops.h"
#include "model/workbook.h"

namespace calvix::xlsx {
namespace {

using testing::context_of;

// Builds small packages in memory, runs the shared-strings step or an import helper on the
// resulting context, and checks what was gathered there. Strings, phonetic readings and notes
// collect on the context, so two reads with one context add to the same notes. Damage or a missing
// part leaves a note and still succeeds, whereas a part over its byte limit returns an error. The
// remaining tests call helpers for relationships, sheet names, print settings and rich value
// bindings directly.
const std::vector<PartRelationship> kRels = {
    {"rId1", "worksheet", "xl/worksheets/sheet1.xml", false},
    {"rId2", "sharedStrings", "xl/sharedStrings.xml", false},
};

// Reads by index, the way cells name shared strings, so comparing the result checks positions as
// well as texts.
std::vector<std::string> texts(const XlsxReadContext& ctx) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < ctx.shared_strings.size(); ++i)
        out.emplace_back(ctx.shared_strings.find(i)->as_text());
    return out;
}

TEST(SharedStrings, ItemsInOrder) {
    auto ctx = context_of({{"xl/sharedStrings.xml",
                            "<sst xmlns='urn:x' count='3'><si><t>a</t></si>"
                            "<si><r><t>b</t></r><r><t>c</t></r></si><si/></sst>"}});
    ASSERT_TRUE(read_shared_strings(ctx, kRels).has_value());
    // The two runs of the second item join into "bc". The empty item still takes a place, since
    // leaving it out would shift the index of any string after it.
    EXPECT_EQ(texts(ctx), (std::vector<std::string>{"a", "bc", ""}));
    EXPECT_TRUE(ctx.notes.empty());
    EXPECT_TRUE(ctx.phonetics.empty());
}

TEST(SharedStrings, PhoneticReadingsOnePerText) {
    const std::string reading = "<rPh sb='0' eb='1'><t>ka</t></rPh><phoneticPr fontId='1'/>";
    const std::string other = "<rPh sb='0' eb='1'><t>ki</t></rPh><phoneticPr fontId='1'/>";
    auto same =
        context_of({{"xl/sharedStrings.xml", "<sst><si><t>x</t>" + reading + "</si><si><t>x</t>" +
                                                 reading + "</si></sst>"}});
    ASSERT_TRUE(read_shared_strings(same, kRels).has_value());
    // Equal readings of the same text collapse into one without a note, but both strings stay
    // because cells may refer to either index.
    EXPECT_EQ(same.phonetics.size(), 1u);
    EXPECT_TRUE(same.notes.empty());
    EXPECT_EQ(same.shared_strings.size(), 2u);

    auto differ =
        context_of({{"xl/sharedStrings.xml",
                     "<sst><si><t>x</t>" + reading + "</si><si><t>x</t>" + other + "</si></sst>"}});
    ASSERT_TRUE(read_shared_strings(differ, kRels).has_value());
    ASSERT_EQ(differ.phonetics.size(), 1u);
    // With different readings the first one is kept, and the later one is dropped and counted in
    // the note.
    EXPECT_EQ(differ.phonetics[0].runs[0].text, "ka");
    EXPECT_EQ(differ.notes, (ImportNotes{"shared strings: 1 phonetic readings were dropped because "
                                         "another <si> with the same text already had one"}));
}

TEST(SharedStrings, DroppedRunsAreCounted) {
    // The run claims positions 5 to 6 of the two-character text "ab", so it is dropped while the
    // text itself is kept.
    auto ctx = context_of({{"xl/sharedStrings.xml",
                            "<sst><si><t>ab</t><rPh sb='5' eb='6'><t>r</t></rPh></si></sst>"}});
    ASSERT_TRUE(read_shared_strings(ctx, kRels).has_value());
    EXPECT_EQ(texts(ctx), (std::vector<std::string>{"ab"}));
    EXPECT_EQ(ctx.notes, (ImportNotes{"shared strings: 1 phonetic runs were dropped (bad sb/eb or "
                                      "no reading)"}));
}

TEST(SharedStrings, DamageKeepsTheStringsBefore) {
    auto ctx = context_of(
        {{"xl/sharedStrings.xml", "<sst><si><t>a</t></si><si><t>b</t></si><si><t>c<!--"}});
    ASSERT_TRUE(read_shared_strings(ctx, kRels).has_value());
    EXPECT_EQ(texts(ctx), (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(ctx.notes.size(), 1u);
    // Byte 51 is the length of the input: 5 for <sst>, 17 for each of the two whole items and 12
    // for the unfinished one, whose "c" is not kept.
    EXPECT_EQ(ctx.notes[0],
              "shared strings are damaged (unexpected end of input inside a comment at byte 51); "
              "kept 2 strings");
}

TEST(SharedStrings, MissingPartAndReadErrors) {
    auto missing = context_of({{"other.xml", "x"}});
    ASSERT_TRUE(read_shared_strings(missing, kRels).has_value());
    EXPECT_EQ(missing.notes, (ImportNotes{"missing part xl/sharedStrings.xml"}));
    // Without a sharedStrings relationship there is nothing to read, which also counts as success.
    EXPECT_TRUE(read_shared_strings(missing, {}).has_value());

    // The content is no XML either, yet the result is TooLarge and not a damage note: the size
    // limit decides first.
    auto big = context_of({{"xl/sharedStrings.xml", std::string(100, 'x')}},
                          PackageLimits{.max_part_bytes = 10});
    auto r = read_shared_strings(big, kRels);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().kind, XlsxError::Kind::TooLarge);
}

TEST(SharedStrings, ManyItemsAreNotBoundByTheElementCount) {
    // Each streamed item is counted on its own: more items than the part's
    // element limit still all arrive.
    std::string sst = "<sst>";
    for (int i = 0; i < 1200; ++i) sst += "<si><t>s</t></si>";
    sst += "</sst>";
    auto ctx = context_of({{"xl/sharedStrings.xml", sst}});
    ASSERT_TRUE(read_shared_strings(ctx, kRels).has_value());
    EXPECT_EQ(ctx.shared_strings.size(), 1200u);
}

TEST(ImportOps, ReadOptionalPart) {
    // The byte C3 opens a two-byte UTF-8 sequence that "(" cannot continue. big.xml is well
    // formed, but its 54 bytes exceed the limit of 40.
    auto ctx = context_of({{"xl/bad.xml", "<a>\xC3(</a>"},
                           {"xl/good.xml", "<g/>"},
                           {"xl/big.xml", std::string(50, ' ') + "<b/>"}},
                          PackageLimits{.max_part_bytes = 40});
    auto good = read_optional_xml_part(ctx, "xl/good.xml");
    // The result has two layers: the outer one fails on errors that must reach the caller, the
    // inner one is empty when the part is merely absent or unreadable. Both need checking before
    // use.
    ASSERT_TRUE(good && *good);
    EXPECT_EQ((*good)->name, "g");
    auto bad = read_optional_xml_part(ctx, "xl/bad.xml");
    ASSERT_TRUE(bad.has_value());
    EXPECT_FALSE(bad->has_value());
    auto gone = read_optional_xml_part(ctx, "xl/gone.xml");
    ASSERT_TRUE(gone.has_value());
    EXPECT_FALSE(gone->has_value());
    ASSERT_EQ(ctx.notes.size(), 2u);
    EXPECT_TRUE(ctx.notes[0].starts_with(
        "skipped xl/bad.xml: the file contains invalid XML: xl/bad.xml: cannot decode"))
        << ctx.notes[0];
    EXPECT_EQ(ctx.notes[1], "missing part xl/gone.xml");
    auto big = read_optional_xml_part(ctx, "xl/big.xml");
    ASSERT_FALSE(big.has_value());
    EXPECT_EQ(big.error().kind, XlsxError::Kind::TooLarge);
}

TEST(ImportOps, FindRelationshipIsExactAndFirst) {
    const std::vector<PartRelationship> rels = {{"rId1", "styles", "a", false},
                                                {"rId2", "Styles", "b", false},
                                                {"rId3", "styles", "c", false}};
    // rId3 has the same type but the earlier entry wins, and "Styles" is a type of its own because
    // case matters here.
    EXPECT_EQ(find_relationship(rels, "styles")->id, "rId1");
    EXPECT_EQ(find_relationship(rels, "Styles")->id, "rId2");
    EXPECT_EQ(find_relationship(rels, "theme"), nullptr);
}

TEST(ImportOps, UniqueSheetNames) {
    model::Workbook wb;  // holds Sheet1
    ASSERT_TRUE(wb.add_sheet("Data").has_value());
    ASSERT_TRUE(wb.add_sheet("Data (2)").has_value());
    const std::string long_name(40, 'x');
    struct Case {
        std::string name;
        // Zero-based, and it matters when cleaning leaves no name: position 4 gives Sheet5.
        std::size_t position;
        std::string expected;
    } cases[] = {
        {"Report", 0, "Report"},
        {"data", 0, "data (3)"},
        {"a/b*c?", 0, "abc"},
        {"  ", 4, "Sheet5"},
        {"[]", 2, "Sheet3"},
        {"sheet1", 0, "sheet1 (2)"},
        {long_name, 0, std::string(31, 'x')},
    };
    // Names are compared without case, so "data" clashes with "Data", and "data (2)" with "Data
    // (2)", which leads to (3). Results are not added to the workbook, so the cases do not affect
    // one another.
    for (const Case& c : cases) {
        EXPECT_EQ(make_unique_sheet_name(wb, c.name, c.position), c.expected) << c.name;
    }
    ASSERT_TRUE(wb.add_sheet(std::string(31, 'x')).has_value());
    // Once the 31-character name is taken, the base is cut to 25 before the suffix is added, 29
    // characters in all. That leaves room for suffixes of up to six characters, such as " (999)",
    // within 31.
    EXPECT_EQ(make_unique_sheet_name(wb, long_name, 0), std::string(25, 'x') + " (2)");
}

TEST(ImportOps, PrintAreaText) {
    // Of several areas the first is used, here $A$1:$C$5 as zero-based rows 0 to 4 and columns 0
    // to 2; $E$1 is ignored.
    EXPECT_EQ(parse_print_area_text("'My Sheet'!$A$1:$C$5,Sheet1!$E$1"),
              (RangeRef{{0, 0}, {4, 2}}));
    // Spaces around the text are ignored, and whole columns give the same range as a plain B:D.
    EXPECT_EQ(parse_print_area_text(" Sheet1!$B:$D "), parse_range_ref("B:D"));
    EXPECT_EQ(parse_print_area_text("Sheet1!#REF!"), std::nullopt);
}

TEST(ImportOps, PrintTitlesText) {
    struct Case {
        const char* text;
        // Rows come first, then columns, each a zero-based inclusive pair: $1:$2 gives rows 0 to 1
        // and no columns.
        PrintTitles titles;
    } cases[] = {
        {"Sheet1!$1:$2", {{{0, 1}}, std::nullopt}},
        {"'S'!$A:$B,'S'!$3:$3", {{{2, 2}}, {{0, 1}}}},
        {"$2:$1", {}},
        {"$0:$1", {}},
        {"$a:$xfd", {std::nullopt, {{0, 16383}}}},
        {"$A:$XFE", {}},
        {"$1:$2,$5:$6", {{{4, 5}}, std::nullopt}},
        {"A1:B2", {}},
        {"$1", {}},
        {"+1:+1048576", {{{0, 1048575}}, std::nullopt}},
    };
    // Reversed, zero and out-of-range bounds give empty titles. XFD is column 24*676 + 6*26 + 4 =
    // 16384, so index 16383 is the last one allowed and XFE fails. When rows are given twice the
    // later pair replaces the earlier.
    for (const Case& c : cases) EXPECT_EQ(parse_print_titles_text(c.text), c.titles) << c.text;
}

TEST(ImportOps, RichValueBindings) {
    auto root = parse_xml_tree(
        "<m>"
        "<bk><extLst><ext uri='{3e2802c4-a4d2-4d8b-9148-e3be6c30e623}'><xlrd:rvb i='7'/></ext>"
        "</extLst></bk>"
        "<bk><extLst><ext uri='{other}'><rvb i='1'/></ext></extLst></bk>"
        "<bk/>"
        "<bk><extLst><ext uri='{3E2802C4-A4D2-4D8B-9148-E3BE6C30E623}'><rvb i='x'/></ext>"
        "<ext uri='{3E2802C4-A4D2-4D8B-9148-E3BE6C30E623}'><rvb i='2'/></ext></extLst></bk>"
        "</m>");
    ASSERT_TRUE(root.has_value());
    const auto blocks = root->children_named("bk");
    // There is one entry per bk, empty ones included, so an entry's index matches its block. The
    // uri is compared without case and the prefix of rvb does not matter. In the last block the
    // first matching ext has the unusable i='x', and the valid i='2' after it is not tried.
    EXPECT_EQ(rich_value_binding_index(blocks), (std::vector<std::optional<std::uint32_t>>{
                                                    7u, std::nullopt, std::nullopt, std::nullopt}));
}

}  // namespace
}  // namespace calvix::xlsx
