// xlsx/write/tests/package_parts_test.cpp — relationship lists, the
// shared-string table, media de-duplication and the part store.
#include "xlsx/write/package_parts.h"

#include <gtest/gtest.h>

namespace calvix::xlsx {
namespace {

// Builds relationship lists and checks the ids, type URIs and stored targets, then the XML text
// made from them. All the add functions append to one list and share its numbering, so the sixth
// entry is rId6 whichever function added it. A short kind such as "worksheet" is expanded to a
// full URI whose base depends on the kind, while the by-URI and kept variants take the type from
// the caller.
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

// Types go out as stored and targets are escaped here. Escaping a kept type again would turn
// "&amp;" into "&amp;amp;". The whole string is compared, so attribute order counts too.
TEST(RelationshipList, RelsTextEscapesTargetsOnlyAndMarksExternalOnes) {
    RelationshipList list;
    add_external_relationship(list, "hyperlink", "http://x/?a=1&b=2");
    // The final false marks the target as internal, so its element carries no TargetMode.
    add_kept_relationship(list, "urn:a&b", "k.xml", false);
    EXPECT_EQ(relationships_xml(list),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
              "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
              "officeDocument/2006/relationships/hyperlink\" Target=\"http://x/?a=1&amp;b=2\" "
              "TargetMode=\"External\"/><Relationship Id=\"rId2\" Type=\"urn:a&amp;b\" "
              "Target=\"k.xml\"/></Relationships>");
    // An empty list still gives a complete document, with separate opening and closing root tags.
    EXPECT_EQ(relationships_xml(RelationshipList{}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
              "relationships\"></Relationships>");
}

}  // namespace
}  // namespace calvix::xlsx
