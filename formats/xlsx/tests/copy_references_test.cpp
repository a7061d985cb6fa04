// Tests of copying kept parts with everything they refer to: the walk, the
// part kinds that are refused, the budgets and limits, and that a failed
// copy leaves the record as it was.
#include "formats/xlsx/passthrough/copy_references.h"

#include <gtest/gtest.h>

#include "formats/shared/tests/zip_builder.h"
#include "formats/xlsx/passthrough/relationship_kinds.h"
#include "model/objects/comment.h"

namespace calvix::xlsx {
namespace {

using testing::TestEntry;

// Held as a std::string so that the helpers below can join it with +. A full relationship type is
// this namespace, a slash and a kind, as in kR + "/image".
const std::string kR = std::string(kRelationshipsNs);
const std::string kPkg = "http://schemas.openxmlformats.org/package/2006/relationships";

// Ids are numbered rId1, rId2 and so on in list order, so a test can rely on them. Kinds and
// targets are pasted in unescaped and must hold nothing that XML needs escaped. Targets here are
// relative to the part that owns the rels, unlike those of copied_rel.
std::string rels_xml(const std::vector<std::pair<std::string, std::string>>& kind_target) {
    std::string out = "<Relationships xmlns=\"" + kPkg + "\">";
    int n = 1;
    for (const auto& [kind, target] : kind_target) {
        out += "<Relationship Id=\"rId" + std::to_string(n++) + "\" Type=\"" + kR + "/" + kind +
               "\" Target=\"" + target + "\"/>";
    }
    return out + "</Relationships>";
}

// The entries show how a content type is found: ctrlProp1.xml has an Override of its own, which
// must win over the Default for xml, and the Default for PNG is in capitals although the tests use
// .png names, so extensions must match without regard to case. A part with neither, such as
// xl/blob, has no type.
std::vector<TestEntry> base_entries() {
    return {{"[Content_Types].xml",
             "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Default Extension=\"PNG\" ContentType=\"image/png\"/>"
             "<Override PartName=\"/xl/ctrlProps/ctrlProp1.xml\" ContentType=\"ctrl\"/></Types>"}};
}

// Builds a starting relationship as the copy takes it: the target is a full part name such as
// xl/media/a.png, not a path relative to some owner.
Relationship copied_rel(std::string id, std::string kind, std::string target,
                        bool external = false) {
    return Relationship{std::move(id), kR + "/" + kind, std::move(target), external};
}

// Holds the state that one or more copies work on. Calls on the same fixture share the record, the
// claimed parts and the budgets inside types, so a test can check what an earlier call left
// behind.
struct CopyReferencesFixture {
    explicit CopyReferencesFixture(std::vector<TestEntry> extra) {
        std::vector<TestEntry> entries = base_entries();
        for (TestEntry& e : extra) entries.push_back(std::move(e));
        ctx.emplace(testing::context_of(entries));
        // Must come after the context is made, since the types are read from its package. The
        // tests also lower the part and byte budgets held in this object.
        types = read_content_types(ctx->package);
    }
    [[nodiscard]] calvix::Expected<void, std::string> copy(
        std::vector<Relationship> start, std::initializer_list<std::string_view> allowed = {}) {
        return copy_with_references(types, ctx->package, record, start, claimed, allowed);
    }
    std::optional<XlsxReadContext> ctx;
    ContentTypes types;
    KeptContent record;
    ClaimedParts claimed;
};

// The picture is reached twice, through the rels of ctrlProp1.xml and directly as rId2, yet must
// be kept once. The external rId3 keeps its relationship but brings no part.
TEST(CopyReferences, WalksPartsAndKeepsSharedOnesOnce) {
    CopyReferencesFixture f(
        {{"xl/ctrlProps/ctrlProp1.xml", "<formControlPr/>"},
         {"xl/ctrlProps/_rels/ctrlProp1.xml.rels", rels_xml({{"image", "../media/a.png"}})},
         {"xl/media/a.png", "PNG"}});
    ASSERT_TRUE(f.copy({copied_rel("rId1", "ctrlProp", "xl/ctrlProps/ctrlProp1.xml"),
                        copied_rel("rId2", "image", "xl/media/a.png"),
                        copied_rel("rId3", "oleObject", "file:///c:/x.bin", true)}));
    ASSERT_EQ(f.record.parts.size(), 2u);
    EXPECT_EQ(f.record.parts[0].name, "xl/ctrlProps/ctrlProp1.xml");
    EXPECT_EQ(f.record.parts[0].content_type, "ctrl");
    // The nested link to the picture stays with the part that owns it; the record's own list holds
    // just the three starting relationships.
    EXPECT_EQ(f.record.parts[0].relationships.size(), 1u);
    EXPECT_EQ(f.record.parts[1].name, "xl/media/a.png");
    EXPECT_EQ(f.record.parts[1].content_type, "image/png");
    EXPECT_EQ(f.record.parts[1].bytes(), "PNG");
    ASSERT_EQ(f.record.relationships.size(), 3u);
    EXPECT_TRUE(f.record.relationships[2].external);
    // Two parts were charged to a budget of 4096, which leaves 4094.
    EXPECT_EQ(f.types.kept_parts_left, 4094u);
    // The 19 bytes are the 16 of <formControlPr/> and the 3 of PNG, so neither the rels part nor
    // the second way to the picture is charged.
    EXPECT_EQ(f.types.kept_bytes_left, 256 * kMiB - 19);
    // A second call with the same ids records nothing twice.
    ASSERT_TRUE(f.copy({copied_rel("rId2", "image", "xl/media/a.png")}));
    EXPECT_EQ(f.record.parts.size(), 2u);
    EXPECT_EQ(f.record.relationships.size(), 3u);
}

// Refusal is tried on a starting relationship and on one found a level down. The fixture has no
// entry for sheet1.xml, yet the error names the kind and not a missing part, so the kind is
// checked before the part is looked for.
TEST(CopyReferences, ModelledKindsAreRefusedUnlessAllowed) {
    CopyReferencesFixture f({{"xl/comments1.xml", "<comments/>"},
                             {"xl/ctrlProps/ctrlProp1.xml", "<formControlPr/>"},
                             {"xl/ctrlProps/_rels/ctrlProp1.xml.rels",
                              rels_xml({{"worksheet", "../worksheets/sheet1.xml"}})}});
    const Relationship comments = copied_rel("rId1", "comments", "xl/comments1.xml");
    EXPECT_EQ(f.copy({comments}).error(), "it refers to comments");
    EXPECT_EQ(f.copy({copied_rel("rId2", "ctrlProp", "xl/ctrlProps/ctrlProp1.xml")}).error(),
              "it refers to worksheet");
    EXPECT_TRUE(f.record.parts.empty());
    EXPECT_TRUE(f.record.relationships.empty());
    // A refused copy must also give back its claims, or the allowed copy of the same comments part
    // below could take it for one already kept.
    EXPECT_TRUE(f.claimed.empty());
    // The allowed name is written with a capital while the relationship kind is "comments", so the
    // two must match without regard to case.
    ASSERT_TRUE(f.copy({comments}, {"Comments"}));
    EXPECT_EQ(f.record.parts.size(), 1u);
}

// Gives levels + 1 parts joined by levels links; chain(2) makes p0, p1 and p2 with rels for p0 and
// p1 only, so that the walk ends at the last part.
std::vector<TestEntry> chain(int levels) {
    // p0.xml -> p1.xml -> … -> p{levels}.xml
    std::vector<TestEntry> entries;
    for (int i = 0; i <= levels; ++i) {
        const std::string name = "p" + std::to_string(i) + ".xml";
        entries.push_back({"xl/chain/" + name, "<p/>"});
        if (i < levels)
            entries.push_back({"xl/chain/_rels/" + name + ".rels",
                               rels_xml({{"custom", "p" + std::to_string(i + 1) + ".xml"}})});
    }
    return entries;
}

// Pins both sides of the limit: 16 links below the starting part are followed, which keeps 17
// parts, and a 17th link fails the whole copy.
TEST(CopyReferences, NestingLimit) {
    CopyReferencesFixture deep(chain(17));
    EXPECT_EQ(deep.copy({copied_rel("rId1", "custom", "xl/chain/p0.xml")}).error(),
              "its relationships are nested too deeply");
    CopyReferencesFixture ok(chain(16));
    ASSERT_TRUE(ok.copy({copied_rel("rId1", "custom", "xl/chain/p0.xml")}));
    EXPECT_EQ(ok.record.parts.size(), 17u);
}

// One fixture serves all the failures, which works only because a failed copy leaves nothing in
// the record; the last check confirms it.
TEST(CopyReferences, FailuresNameTheirCause) {
    CopyReferencesFixture f({{"xl/media/a.png", "PNG"},
                             {"xl/blob", "x"},
                             {"xl/big.png", "small", true, 64 * 1024 * 1024 + 1},
                             {"xl/bad.png", "x"},
                             {"xl/_rels/bad.png.rels", "<Relationships"}});
    EXPECT_EQ(f.copy({copied_rel("rId1", "custom", "xl/blob")}).error(),
              "xl/blob has no content type");
    EXPECT_EQ(f.copy({copied_rel("rId1", "custom", "xl/none.png")}).error(),
              "xl/none.png is missing");
    EXPECT_EQ(f.copy({copied_rel("rId1", "image", "xl/big.png")}).error(),
              "the file is too large: xl/big.png expands to 67108865 bytes");
    // The first 22 characters are exactly the rels part's name and its colon, which leaves the
    // wording of the XML fault free to change.
    EXPECT_EQ(f.copy({copied_rel("rId1", "image", "xl/bad.png")}).error().substr(0, 22),
              "xl/_rels/bad.png.rels:");
    f.types.kept_parts_left = 0;
    EXPECT_EQ(f.copy({copied_rel("rId1", "image", "xl/media/a.png")}).error(),
              "it has too many parts");
    // The part budget is raised again so that the byte budget is the one that fails; with no parts
    // left, the other error would come first.
    f.types.kept_parts_left = 10;
    f.types.kept_bytes_left = 0;
    EXPECT_EQ(f.copy({copied_rel("rId1", "image", "xl/media/a.png")}).error(), "it is too large");
    EXPECT_TRUE(f.record.parts.empty());
}

TEST(CopyReferences, BudgetsHoldAtTheirEdges) {
    // Each failing row is one short in a single budget, so the error shows which of the two was
    // checked and that an exact fit is accepted.
    struct Case {
        std::uint64_t bytes_left;
        std::uint32_t parts_left;
        std::optional<std::string> error;
    } cases[] = {
        {3, 1, std::nullopt},  // exactly the part's three bytes and one part
        {2, 1, "it is too large"},
        {3, 0, "it has too many parts"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, since a successful copy uses up the budgets and claims the
        // picture.
        CopyReferencesFixture f(std::vector<TestEntry>{{"xl/media/a.png", "PNG"}});
        f.types.kept_bytes_left = c.bytes_left;
        f.types.kept_parts_left = c.parts_left;
        const auto result = f.copy({copied_rel("rId1", "image", "xl/media/a.png")});
        if (c.error) {
            EXPECT_EQ(result.error(), *c.error) << c.bytes_left << " " << c.parts_left;
        } else {
            ASSERT_TRUE(result);
            EXPECT_EQ(f.types.kept_bytes_left, 0u);
            EXPECT_EQ(f.types.kept_parts_left, 0u);
        }
    }
}

// The first picture is copied before the second turns out to be missing. The record and the claims
// go back to empty, but the charge for one part and three bytes stays: 4096 - 1 = 4095 parts, and
// 3 bytes off the 256 MiB.
TEST(CopyReferences, AFailureKeepsEarlierChargesButNotTheRecord) {
    CopyReferencesFixture f(std::vector<TestEntry>{{"xl/media/a.png", "PNG"}});
    const auto result = f.copy({copied_rel("rId1", "image", "xl/media/a.png"),
                                copied_rel("rId2", "image", "xl/media/missing.png")});
    EXPECT_EQ(result.error(), "xl/media/missing.png is missing");
    EXPECT_TRUE(f.record.parts.empty());
    EXPECT_TRUE(f.record.relationships.empty());
    EXPECT_TRUE(f.claimed.empty());
    EXPECT_EQ(f.types.kept_parts_left, 4095u);
    EXPECT_EQ(f.types.kept_bytes_left, 256 * kMiB - 3);
}

// All 10001 relationships have their own Id and point back at the one picture, so neither the part
// budget nor duplicate Ids can cause the error, only their number in a single rels part.
TEST(CopyReferences, TooManyRelationshipsInOneRelsPart) {
    std::string many = "<Relationships xmlns=\"" + kPkg + "\">";
    for (int i = 1; i <= 10001; ++i)
        many += "<Relationship Id=\"r" + std::to_string(i) + "\" Type=\"" + kR +
                "/image\" Target=\"a.png\"/>";
    many += "</Relationships>";
    CopyReferencesFixture f({{"xl/media/a.png", "PNG"}, {"xl/media/_rels/a.png.rels", many}});
    EXPECT_EQ(f.copy({copied_rel("rId1", "image", "xl/media/a.png")}).error(),
              "xl/media/_rels/a.png.rels: too many relationships");
}

}  // namespace
}  // namespace calvix::xlsx
