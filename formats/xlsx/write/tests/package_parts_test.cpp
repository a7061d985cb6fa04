// formats/xlsx/write/tests/package_parts_test.cpp — relationship lists, the
// shared-string table, media de-duplication and the part store.
#include "formats/xlsx/write/package_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace calvix::xlsx {
namespace {

// Tests the pieces a package is put together from, without writing an archive: relationship lists,
// the shared-string table, the part store and the list of cell pictures. Each hands out a number
// or name when something is added, and other parts refer to it by that, so the expected values
// here depend on the order of the calls in each test. The relationship tests cover both how an
// entry is stored and how it is later written as text.
TEST(RelationshipList, IdsCountFromOneAndTypesFollowTheKind) {
    RelationshipList list;
    EXPECT_EQ(add_relationship(list, "worksheet", "worksheets/sheet1.xml"), "rId1");
    EXPECT_EQ(add_relationship(list, "vbaProject", "vbaProject.bin"), "rId2");
    EXPECT_EQ(add_relationship(list, "core-properties", "docProps/core.xml"), "rId3");
    EXPECT_EQ(add_external_relationship(list, "hyperlink", "http://x/?a=1&b=2"), "rId4");
    EXPECT_EQ(add_relationship_by_uri(list, "urn:t", "a.xml"), "rId5");
    EXPECT_EQ(add_kept_relationship(list, "urn:a&b", "k.xml", false), "rId6");
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list.items[0].type,
              "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet");
    EXPECT_EQ(list.items[1].type,
              "http://schemas.microsoft.com/office/2006/relationships/vbaProject");
    EXPECT_EQ(list.items[2].type,
              "http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
              "core-properties");
    EXPECT_EQ(list.items[3].target, "http://x/?a=1&b=2");  // stored plain
    EXPECT_EQ(list.items[5].type, "urn:a&amp;b");          // kept types are stored escaped
}

// Escaping happens at two moments. A target is stored plain and escaped as it is written, whereas
// a type is already escaped in the list and is written as it stands; escaping it again would turn
// &amp; into &amp;amp;.
TEST(RelationshipList, RelsTextEscapesTargetsOnlyAndMarksExternalOnes) {
    RelationshipList list;
    add_external_relationship(list, "hyperlink", "http://x/?a=1&b=2");
    add_kept_relationship(list, "urn:a&b", "k.xml", false);
    EXPECT_EQ(relationships_xml(list),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
              "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
              "officeDocument/2006/relationships/hyperlink\" Target=\"http://x/?a=1&amp;b=2\" "
              "TargetMode=\"External\"/><Relationship Id=\"rId2\" Type=\"urn:a&amp;b\" "
              "Target=\"k.xml\"/></Relationships>");
    // An empty list still gives a complete document with an empty root element.
    EXPECT_EQ(relationships_xml(RelationshipList{}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
              "relationships\"></Relationships>");
}

}  // namespace
}  // namespace calvix::xlsx

namespace calvix::xlsx {
namespace {

TEST(SharedStringTable, PositionsInFirstUseOrderAndOneReferencePerCall) {
    SharedStringTable table;
    EXPECT_EQ(table.intern("b"), 0u);
    EXPECT_EQ(table.intern("a"), 1u);
    EXPECT_EQ(table.intern("b"), 0u);
    EXPECT_EQ(table.intern("B"), 2u);  // exact bytes: case counts
    EXPECT_EQ(table.intern(""), 3u);
    // The explicit length keeps the zero byte and the b behind it. Read as a C string, the text
    // would end after "a" and come back as position 1.
    EXPECT_EQ(table.intern(std::string_view("a\0b", 3)), 4u);
    EXPECT_EQ(table.intern(std::string_view("a\0b", 3)), 4u);
    EXPECT_EQ(table.unique_count(), 5u);
    // Seven calls for five distinct texts: the second "b" and the second "a\0b" add a reference
    // but no entry.
    EXPECT_EQ(table.reference_count(), 7u);
    // Through many growths of the index every text keeps its position.
    for (int i = 0; i < 20000; ++i) table.intern("t" + std::to_string(i));
    // Five texts came before the loop, so "t" followed by i sits at 5 + i. The step of 997 samples
    // the whole range without asking for every text again.
    for (int i = 0; i < 20000; i += 997)
        EXPECT_EQ(table.intern("t" + std::to_string(i)), static_cast<std::uint32_t>(5 + i));
    EXPECT_EQ(table.texts()[5 + 123], "t123");
}

// Both the bytes and the extension must match for a part to be shared. The number runs across
// extensions, so the jpeg is image2 although it is the first of its kind.
TEST(PackageParts, MediaPartsAreSharedByBytesAndExtension) {
    PackageParts package(1);
    EXPECT_EQ(package.add_media_part("PNGDATA", "png"), "image1.png");
    EXPECT_EQ(package.add_media_part("PNGDATA", "png"), "image1.png");
    EXPECT_EQ(package.add_media_part("PNGDATA", "jpeg"), "image2.jpeg");
    EXPECT_EQ(package.add_media_part("OTHER", "png"), "image3.png");
    ASSERT_EQ(package.parts().size(), 3u);
    EXPECT_EQ(package.parts()[1].name, "xl/media/image2.jpeg");
    EXPECT_TRUE(package.overrides().empty());  // media parts have no Override
}

// Large parts compress while the next ones are added, more of them than
// compress at once: every part ends up in its place with the bytes it would
// have had compressed on the spot, whether read or taken.
TEST(PackageParts, PartsCompressedAsideMatchPartsCompressedInPlace) {
    // The seed shifts the row numbers, so every part has different content and two swapped parts
    // would be noticed: 'a' is 97 and starts with rows 97 and 104. The final resize may cut an
    // element in half, which does no harm because only the exact size matters.
    const auto text = [](std::size_t size, char seed) {
        std::string out;
        out.reserve(size);
        for (std::size_t i = 0; out.size() < size; ++i)
            out += "<row r=\"" + std::to_string(i * 7 + static_cast<std::size_t>(seed)) + "\"/>";
        out.resize(size);
        return out;
    };
    // Small and large parts are mixed so that quick ones are added between slow ones, and two
    // sizes lie right at the limit for compressing aside and one byte below it.
    const std::vector<std::pair<std::string, std::string>> added = {
        {"small1.xml", text(100, 'a')},
        {"large1.xml", text(3 * kDeflateSliceBytes + 5, 'b')},
        {"edge.xml", text(PackageParts::kCompressAsideBytes, 'c')},
        {"below.xml", text(PackageParts::kCompressAsideBytes - 1, 'd')},
        {"large2.xml", text(2 * kDeflateSliceBytes, 'e')},
        {"large3.xml", text(kDeflateSliceBytes + 1, 'f')},
        {"small2.xml", text(10, 'g')},
    };
    // Two stores get the same parts because there are two ways out: parts() reads them in place
    // and take_parts() moves them out. Either must return finished data even if compression was
    // still running when it was called.
    PackageParts aside(4);
    PackageParts taken(4);
    for (const auto& [name, bytes] : added) {
        aside.add(name, bytes, "text/xml");
        taken.add(name, bytes);
    }
    const std::vector<StoredPart>& parts = aside.parts();
    std::vector<StoredPart> moved = std::move(taken).take_parts();
    ASSERT_EQ(parts.size(), added.size());
    ASSERT_EQ(moved.size(), added.size());
    for (std::size_t i = 0; i < added.size(); ++i) {
        // Compressing with one thread gives the reference, so the stores with four threads must
        // match it in the compressed form, not just in the text it unpacks to.
        const CompressedPart expected = compress_part(added[i].second, 1);
        EXPECT_EQ(parts[i].name, added[i].first);
        EXPECT_EQ(parts[i].data, expected) << added[i].first;
        EXPECT_EQ(moved[i].name, added[i].first);
        EXPECT_EQ(moved[i].data, expected) << added[i].first;
    }
    ASSERT_EQ(aside.overrides().size(), added.size());
    // Overrides follow the order of adding, not of finishing, and name a part with a leading
    // slash.
    EXPECT_EQ(aside.overrides()[1].first, "/large1.xml");
}

// Two pictures with equal content but separate objects get separate numbers; only the same object
// is found again. Numbers start at 1 here, unlike the shared-string positions, which start at 0.
TEST(PackageParts, CellPicturesAreFoundByIdentity) {
    CellPictureList list;
    const auto a = model::CellPicturePtr::make(model::CellPicture{{}, "image/png", "a"});
    const auto same_content = model::CellPicturePtr::make(model::CellPicture{{}, "image/png", "a"});
    EXPECT_EQ(list.intern(a), 1u);
    EXPECT_EQ(list.intern(same_content), 2u);
    EXPECT_EQ(list.intern(a), 1u);
    EXPECT_EQ(list.items().size(), 2u);
}

}  // namespace
}  // namespace calvix::xlsx
