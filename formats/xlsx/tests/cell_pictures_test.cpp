// Pictures in cells: the rich-value chain from a cell's
// vm attribute to its picture, with the notes of each broken link.
#include "formats/xlsx/cell_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/xlsx/passthrough/kept_content.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/image_bytes.h"
#include "formats/xlsx/tests/package_builder.h"

namespace calvix::xlsx {
namespace {

using testing::jpeg;
using testing::kMainNs;
using testing::kPkgRelNs;
using testing::kRelNs;
using testing::png;

// A package whose Sheet1 A1..D1 carry vm 1..4, with the rich-value chain
// built from the pieces below.
struct ChainPackage {
    // The single type here is the one that t='1' in the value metadata blocks refers to; build()
    // writes that index as a constant.
    std::string metadata_types =
        "<metadataTypes count='1'><metadataType name='XLRICHVALUE' minSupportedVersion='120000'/>"
        "</metadataTypes>";
    // rich values 0..3: image rel 0 "cat", image rel 0 "cat", image rel 0 "dog", image rel 1
    std::string rich_values =
        "<rv s='0'><v>0</v><v>5</v><v>cat</v></rv><rv s='0'><v>0</v><v>5</v><v>cat</v></rv>"
        "<rv s='0'><v>0</v><v>5</v><v>dog</v></rv><rv s='0'><v>+1</v><v>5</v><v/></rv>";
    // Written as the count attribute of rvData. It is separate from rich_values so that a case can
    // make the two disagree; a case that changes the number of records has to change this too.
    std::string rv_count = "4";
    // The first v of a rich value picks an entry of richValueRel.xml by position, and that entry
    // names an Id here: 0 leads to rId1 and the PNG, 1 to rId2 and the JPEG.
    std::string image_rels = "<Relationship Id='rId1' Type='" + kRelNs +
                             "/image' Target='../media/image1.png'/>"
                             "<Relationship Id='rId2' Type='" +
                             kRelNs + "/image' Target='../media/image2.jpg'/>";
    // Chooses which part's relationships lead to the richData parts: the workbook's when false,
    // those of metadata.xml when true.
    bool rich_value_rel_in_metadata = false;
    std::string image1 = png(4, 3);
    // Structures 1, 2 … after the picture's own structure 0.
    std::vector<std::string> other_structures;

    static std::string joined(const std::vector<std::string>& parts) {
        std::string out;
        for (const std::string& p : parts) out += p;
        return out;
    }

    // The links for A1 run like this: vm='1' is the first valueMetadata block, counted from one;
    // its v='0' is the first futureMetadata block, counted from zero; that block's i='0' is the
    // first rv; and the rv's first value, 0, is the first rel, rId1, whose target is image1.png.
    // D1 goes the same way from vm='4' to rv 3, whose value +1 leads to rId2 and image2.jpg.
    std::string build() const {
        const std::string rd = "http://schemas.microsoft.com/office/2017/06/relationships/";
        // The targets are relative to xl/, where both the workbook and metadata.xml sit, so the
        // same text works in either one's relationships.
        const std::string rich_rels =
            "<Relationship Id='rIdV' Type='" + rd +
            "rdRichValue' Target='richData/rdrichvalue.xml'/>"
            "<Relationship Id='rIdT' Type='" +
            rd +
            "rdRichValueStructure' Target='richData/rdrichvaluestructure.xml'/>"
            "<Relationship Id='rIdR' "
            "Type='http://schemas.microsoft.com/office/2022/10/relationships/richValueRel' "
            "Target='richData/richValueRel.xml'/>";
        // Each cell holds #VALUE! as its cached value. That is what a cell is left with when its
        // chain breaks, and the tests look for it.
        testing::PackageParts def;
        def.sheets = {
            {"Sheet1", testing::worksheet_xml("<row r='1'><c r='A1' vm='1' t='e'><v>#VALUE!</v></c>"
                                              "<c r='B1' vm='2' t='e'><v>#VALUE!</v></c>"
                                              "<c r='C1' vm='3' t='e'><v>#VALUE!</v></c>"
                                              "<c r='D1' vm='4' t='e'><v>#VALUE!</v></c></row>")}};
        def.workbook_rels =
            "<Relationship Id='rIdM' Type='" + kRelNs + "/sheetMetadata' Target='metadata.xml'/>";
        // The rich relationships go into one place only, so a read that succeeds with the flag set
        // must have gone through the metadata part's own.
        if (!rich_value_rel_in_metadata) def.workbook_rels += rich_rels;
        std::string future;
        std::string value_blocks;
        // Block i of both lists points to index i, so the cells from A1 to D1 use rich values 0 to
        // 3 in order. The four passes match the four vm attributes above and the count='4' written
        // below.
        for (int i = 0; i < 4; ++i) {
            future +=
                "<bk><extLst><ext uri='{3e2802c4-a4d2-4d8b-9148-e3be6c30e623}'><xlrd:rvb i='" +
                std::to_string(i) + "'/></ext></extLst></bk>";
            value_blocks += "<bk><rc t='1' v='" + std::to_string(i) + "'/></bk>";
        }
        def.extra.emplace_back(
            "xl/metadata.xml",
            "<metadata xmlns='" + kMainNs +
                "' xmlns:xlrd='http://schemas.microsoft.com/office/spreadsheetml/2017/richdata'>" +
                metadata_types + "<futureMetadata name='XLRICHVALUE' count='4'>" + future +
                "</futureMetadata><valueMetadata count='4'>" + value_blocks +
                "</valueMetadata></metadata>");
        if (rich_value_rel_in_metadata) {
            def.extra.emplace_back(
                "xl/_rels/metadata.xml.rels",
                "<Relationships xmlns='" + kPkgRelNs + "'>" + rich_rels + "</Relationships>");
        }
        def.extra.emplace_back(
            "xl/richData/rdrichvalue.xml",
            "<rvData xmlns='http://schemas.microsoft.com/office/spreadsheetml/2017/richdata' "
            "count='" +
                rv_count + "'>" + rich_values + "</rvData>");
        // The keys of structure 0 match the values of an rv by position. In the rv holding 0, 5
        // and cat, 0 is the image index, 5 the CalcOrigin and cat the Text. The count includes the
        // structures a test adds, so those cases do not fail over a wrong count.
        def.extra.emplace_back(
            "xl/richData/rdrichvaluestructure.xml",
            "<rvStructures xmlns='http://schemas.microsoft.com/office/spreadsheetml/2017/richdata' "
            "count='" +
                std::to_string(1 + other_structures.size()) +
                "'><s t='_localImage'><k n='_rvRel:LocalImageIdentifier' t='i'/>"
                "<k n='CalcOrigin' t='i'/><k n='Text' t='s'/></s>" +
                joined(other_structures) + "</rvStructures>");
        def.extra.emplace_back(
            "xl/richData/richValueRel.xml",
            "<richValueRels xmlns='http://schemas.microsoft.com/office/spreadsheetml/2022/"
            "richvaluerel' xmlns:r='" +
                kRelNs +
                "'><rel r:id='rId1'/><rel r:id='rId2'/>"
                "</richValueRels>");
        def.extra.emplace_back(
            "xl/richData/_rels/richValueRel.xml.rels",
            "<Relationships xmlns='" + kPkgRelNs + "'>" + image_rels + "</Relationships>");
        def.extra.emplace_back("xl/media/image1.png", image1);
        // Fixed, unlike image1, so that D1 can keep its picture in the cases that spoil the first
        // image.
        def.extra.emplace_back("xl/media/image2.jpg", jpeg(8, 6));
        return testing::build_package(def);
    }
};

struct Read {
    model::Workbook workbook;
    std::vector<std::string> notes;

    // Looks only in row 0 of the first sheet and returns null when the cell has no picture. The
    // pointer leads into this object's own workbook, so it must not be used after the Read is
    // gone.
    const model::CellPicturePtr* picture(std::uint32_t col) const {
        const model::CellPictureMap& pictures = workbook.sheet(0).cell_pictures.get();
        const auto it = pictures.find(CellRef{0, col});
        return it == pictures.end() ? nullptr : &it->second;
    }
    // Compares whole notes, not parts of them, so a change of wording in the reader fails here.
    bool noted(std::string_view text) const {
        return std::find(notes.begin(), notes.end(), text) != notes.end();
    }
};

Read read(const ChainPackage& package) {
    auto result = read_xlsx_package(package.build());
    // The streamed message is evaluated only when the check fails, so error() is not called on a
    // result that holds a value.
    EXPECT_TRUE(result.has_value()) << result.error().display();
    if (!result) return {model::Workbook::without_sheets(), {}};
    return {std::move(result->workbook),
            std::vector<std::string>(result->notes.begin(), result->notes.end())};
}

// Covers the whole chain with nothing broken. Two cells share one picture object only when both
// image and text are equal, so A1 and B1 share theirs while C1, with the same image and the text
// "dog", has its own.
TEST(CellPictures, ChainGivesSharedPicturesByImageAndText) {
    const Read r = read(ChainPackage{});
    const auto* a = r.picture(0);
    const auto* b = r.picture(1);
    const auto* c = r.picture(2);
    const auto* d = r.picture(3);
    // Fatal, because the checks below dereference all four pointers.
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ((*a)->mime, "image/png");
    EXPECT_EQ((*a)->alt, "cat");
    EXPECT_EQ((*a)->data.size(), png(4, 3).size());
    EXPECT_EQ(a->get(), b->get());  // same image, same text: one picture
    EXPECT_NE(a->get(), c->get());  // same image, another text: two
    EXPECT_EQ((*c)->alt, "dog");
    // Two picture objects, yet equal bytes: only the text sets them apart.
    EXPECT_EQ((*c)->data, (*a)->data);
    // D1's index is written as +1, so this also shows that a leading plus sign is accepted. Its
    // empty Text gives an empty alt and not a missing picture.
    EXPECT_EQ((*d)->mime, "image/jpeg");
    EXPECT_EQ((*d)->alt, "");
}

TEST(CellPictures, RichDataFoundThroughTheMetadataPartsOwnRelationships) {
    ChainPackage p;
    p.rich_value_rel_in_metadata = true;
    // The Read is a temporary, which lives just long enough for this comparison with null.
    EXPECT_NE(read(p).picture(0), nullptr);
}

// A break costs only the cells whose chain runs through it. The metadata type is common to all
// four cells, the first image to A1, B1 and C1, and a single rich value to one cell. In each case
// the file still opens.
TEST(CellPictures, BrokenLinksKeepCachedValuesWithTheirNotes) {
    struct Case {
        std::string what;
        ChainPackage package;
        std::vector<std::uint32_t> pictured;  // columns that still get a picture
        std::string note;
    };
    std::vector<Case> cases;
    {
        // With two types of the same name the reader takes neither, so no column has a picture.
        ChainPackage p;
        p.metadata_types =
            "<metadataTypes><metadataType name='XLRICHVALUE'/><metadataType name='XLRICHVALUE'/>"
            "</metadataTypes>";
        cases.push_back({"two rich-value types",
                         p,
                         {},
                         "duplicate XLRICHVALUE metadata types; cell pictures were not loaded"});
    }
    {
        // Four records are declared as three. The mismatch is noted but costs nothing: all four
        // pictures load, including that of the record past the declared count.
        ChainPackage p;
        p.rv_count = "3";
        cases.push_back({"count off by one",
                         p,
                         {0, 1, 2, 3},
                         "cell-picture rvData count does not match its records"});
    }
    {
        // Only rId1 becomes external. A1, B1 and C1 all use it and lose their pictures, while D1
        // goes through rId2 and keeps its own.
        ChainPackage p;
        p.image_rels = "<Relationship Id='rId1' Type='" + kRelNs +
                       "/image' Target='http://example.com/a.png' TargetMode='External'/>"
                       "<Relationship Id='rId2' Type='" +
                       kRelNs + "/image' Target='../media/image2.jpg'/>";
        cases.push_back({"external image",
                         p,
                         {3},
                         "a cell picture has an external or invalid image relationship; kept its "
                         "scalar fallback"});
    }
    {
        // 9000 by 2 is only 18000 pixels, far below the limit on area, so it is the limit of 8192
        // per side that turns this image away.
        ChainPackage p;
        p.image1 = png(9000, 2);
        cases.push_back({"oversized image",
                         p,
                         {3},
                         "a cell picture is not a supported PNG/JPEG or exceeds 8192 pixels per "
                         "side / 16 million pixels; kept its scalar fallback"});
    }
    {
        // The first record names structure 1 while the structure part holds only structure 0. The
        // other three records are as usual, so just A1 goes without a picture, and the count of 4
        // still holds.
        ChainPackage p;
        p.rich_values =
            "<rv s='1'><v>0</v></rv><rv s='0'><v>0</v><v>5</v><v>cat</v></rv>"
            "<rv s='0'><v>0</v><v>5</v><v>dog</v></rv><rv s='0'><v>1</v><v>5</v><v/></rv>";
        cases.push_back({"unknown structure",
                         p,
                         {1, 2, 3},
                         "some rich values are unsupported or malformed; their scalar fallbacks "
                         "were retained (cell pictures may be missing)"});
    }
    for (const Case& c : cases) {
        const Read r = read(c.package);
        EXPECT_TRUE(r.noted(c.note)) << c.what;
        for (std::uint32_t col = 0; col < 4; ++col) {
            // Checked for all four columns, so a picture that appears where none is expected fails
            // as much as one that is lost.
            const bool expected =
                std::find(c.pictured.begin(), c.pictured.end(), col) != c.pictured.end();
            EXPECT_EQ(r.picture(col) != nullptr, expected) << c.what << " column " << col;
        }
        // A cell without its picture keeps its cached value.
        if (r.picture(0) == nullptr) {
            // A1 stands for the rest here: it loses its picture in every case but the wrong count.
            // The cell must still exist and hold the error value written in the sheet's XML.
            model::CellPtr a1 = r.workbook.sheet(0).cells().get(0, 0);
            ASSERT_NE(a1, nullptr) << c.what;
            EXPECT_TRUE(a1->value.is_error()) << c.what;
        }
    }
}

// Rich values of other kinds than a picture (linked data types, web
// pictures) leave their cells with their plain values, and the next save
// names them among what it leaves out; pictures alone say nothing there.
TEST(CellPictures, OtherRichValuesAreNamedForTheSave) {
    // The ending of the plural line only. The line for a single rich value is worded differently
    // throughout, so its case spells it out in full.
    const std::string line_end =
        " (linked data types, web pictures\u2026) were saved as their cells' plain values; this "
        "version keeps only pictures in cells";
    struct Case {
        const char* what;
        std::vector<std::string> other_structures;
        std::string rich_values;
        std::optional<std::string> line;
    };
    // s='1' is the first of other_structures, since the picture's structure takes index 0. The web
    // picture case uses the same record with another structure behind it, so the structure decides
    // the kind and not the values.
    const std::string entity = "<rv s='1'><v>Paris</v></rv>";
    const std::string picture = "<rv s='0'><v>0</v><v>5</v><v>cat</v></rv>";
    // In the second case the linked entities are records 0 and 2, so they belong to A1 and C1, and
    // the line counts both.
    const Case cases[] = {
        {"pictures only", {}, picture + picture + picture + picture, std::nullopt},
        {"two linked entities",
         {"<s t='_linkedentity'><k n='_DisplayString' t='s'/></s>"},
         entity + picture + entity + picture,
         "2 rich values" + line_end},
        {"one web picture",
         {"<s t='_webimage'><k n='Address' t='s'/></s>"},
         entity + picture + picture + picture,
         "a rich value (a linked data type, a web picture\u2026) was saved as its cells' plain "
         "value; this version keeps only pictures in cells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChainPackage p;
        p.other_structures = c.other_structures;
        p.rich_values = c.rich_values;
        auto result = read_xlsx_package(p.build());
        ASSERT_TRUE(result) << result.error().display();
        // The pointer may be null when the workbook keeps nothing for the save, which counts here
        // as an empty list.
        const KeptContent* kept = kept_content_of(result->workbook.kept_parts);
        const std::vector<std::string> left_out =
            kept ? kept->left_out : std::vector<std::string>{};
        // Compares the full list, so several rich values must still give one line, and pictures
        // alone must give none.
        EXPECT_EQ(left_out,
                  c.line ? std::vector<std::string>{*c.line} : std::vector<std::string>{});
        // A1 holds the other rich value in the cases that name one.
        EXPECT_EQ(result->workbook.sheet(0).cell_pictures->contains(CellRef{0, 0}),
                  !c.line.has_value());
        // Holds in every case: A1 stays a cell whether it got a picture or only its plain value.
        EXPECT_NE(result->workbook.sheet(0).cells().get(0, 0), nullptr);
    }
}

}  // namespace
}  // namespace calvix::xlsx

namespace calvix::xlsx {
namespace {

// A nullopt leaves the attribute out altogether, which is not the same as an empty one; the cases
// below need keys with no name or no type.
XmlElement key(std::optional<std::string> n, std::optional<std::string> t) {
    XmlElement k{"k", {}, {}, {}};
    if (n) k.attributes.emplace_back("n", *n);
    if (t) k.attributes.emplace_back("t", *t);
    return k;
}

XmlElement value(std::string text) {
    return XmlElement{"v", {}, {}, std::move(text)};
}

// Passes pointers to the caller's elements, which stay alive through the call, and copies the text
// it gets back so that the result does not depend on them.
std::optional<std::string> field(const std::vector<XmlElement>& keys,
                                 const std::vector<XmlElement>& values, std::string_view name,
                                 char kind) {
    std::vector<const XmlElement*> k, v;
    for (const XmlElement& e : keys) k.push_back(&e);
    for (const XmlElement& e : values) v.push_back(&e);
    const auto found = rich_value_field(k, v, name, kind);
    return found ? std::optional<std::string>(*found) : std::nullopt;
}

// The position of a key in its list is the position of its value: Text is key 1, so it reads value
// 1, "A cat". Name and type must both match, and the type as a whole.
TEST(RichValueField, KeysPairWithValuesByPosition) {
    const std::string rel = "_rvRel:LocalImageIdentifier";
    const std::vector<XmlElement> keys{key(rel, "i"), key("Text", "s")};
    const std::vector<XmlElement> values{value("3"), value("A cat")};
    EXPECT_EQ(field(keys, values, rel, 'i'), "3");
    EXPECT_EQ(field(keys, values, "Text", 's'), "A cat");
    struct Case {
        const char* what;
        std::vector<XmlElement> keys;
        std::vector<XmlElement> values;
        char kind;
    };
    // Each case breaks one condition and must give nothing instead of a near match. In "listed
    // twice" both keys have a value, so neither is preferred. In "longer type" the text ii starts
    // with the right letter but is not equal to it. In "no value at its position" the wanted key
    // is at 1 while the only value is at 0.
    const Case refused[] = {
        {"listed twice", {key(rel, "i"), key(rel, "i")}, {value("1"), value("2")}, 'i'},
        {"type missing", {key(rel, std::nullopt)}, {value("1")}, 'i'},
        {"other type", {key(rel, "s")}, {value("1")}, 'i'},
        {"longer type", {key(rel, "ii")}, {value("1")}, 'i'},
        {"no value at its position", {key("Text", "s"), key(rel, "i")}, {value("x")}, 'i'},
        {"absent", {key("Text", "s")}, {value("x")}, 'i'},
    };
    for (const Case& c : refused)
        EXPECT_EQ(field(c.keys, c.values, rel, c.kind), std::nullopt) << c.what;
    // A key without a name is passed over; a repeat past the values is not counted.
    EXPECT_EQ(field({key(std::nullopt, "i"), key(rel, "i")}, {value("0"), value("7")}, rel, 'i'),
              "7");
    // The same keys as in the "listed twice" case, but with one value: the second key has nothing
    // at position 1, so the first stands alone and gives "5".
    EXPECT_EQ(field({key(rel, "i"), key(rel, "i")}, {value("5")}, rel, 'i'), "5");
}

}  // namespace
}  // namespace calvix::xlsx
