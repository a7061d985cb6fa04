// Tests of relationship ids in kept markup: the prefixed id of a tag, a tag
// rebuilt with its ids mapped, and whole pieces of markup rewritten.
#include "formats/xlsx/passthrough/relationship_ids.h"

#include <gtest/gtest.h>

#include "formats/xlsx/passthrough/relationship_kinds.h"

namespace calvix::xlsx {
namespace {

// Passes rewrite_relationship_ids small callables that map an id to a new id or to nullopt, and
// compares the returned markup as an exact string. Recorder maps each id to itself, which shows
// what was visited without altering it, while the lambdas replace or refuse ids. The last two
// tests cover attribute lookup by name and the sorting of relationships by type. kR serves both to
// declare prefixes in markup and to build full type URIs.
const std::string kR = std::string(kRelationshipsNs);

// The tests read ids after the call, so the rewriter has to invoke this very object; working on a
// copy would leave the list empty.
struct Recorder {
    std::vector<std::string> ids;
    std::optional<std::string> operator()(std::string_view id) {
        ids.emplace_back(id);
        return std::string(id);
    }
};

TEST(RelationshipIds, RecordingMappingKeepsTheMarkupAndListsIds) {
    const std::string markup = "<controls xmlns:r=\"" + kR +
                               "\"><!-- kept --><control r:id=\"rId3\" name=\"a &amp; b\"/>"
                               "<mc:x r:id='rId4'>text</mc:x><control r:id=\"rId3\"/></controls>";
    Recorder rec;
    const auto out = rewrite_relationship_ids(markup, rec);
    ASSERT_TRUE(out);
    // Not byte for byte the input: a tag holding an id is rebuilt, so r:id='rId4' comes back in
    // double quotes, while the comment, the text and &amp; survive.
    EXPECT_EQ(*out, "<controls xmlns:r=\"" + kR +
                        "\"><!-- kept --><control r:id=\"rId3\" name=\"a &amp; b\"/>"
                        "<mc:x r:id=\"rId4\">text</mc:x><control r:id=\"rId3\"/></controls>");
    // rId3 is listed twice because the mapping runs once per occurrence, in document order,
    // without merging repeats.
    EXPECT_EQ(rec.ids, (std::vector<std::string>{"rId3", "rId4", "rId3"}));
}

TEST(RelationshipIds, MappingReplacesOrRefuses) {
    // The prefix is rel and the namespace is the purl.oclc.org form, so a reference is recognised
    // by the declared URI and not by the letter r.
    const std::string markup =
        "<picture xmlns:rel=\"http://purl.oclc.org/ooxml/officeDocument/relationships\" "
        "rel:id=\"rId1\"/>";
    const auto to_seven = [](std::string_view id) -> std::optional<std::string> {
        if (id == "rId1") return std::string("rId7&");
        return std::nullopt;
    };
    // The mapping returns plain text and the rewriter escapes it: rId7& is written as rId7&amp;.
    EXPECT_EQ(rewrite_relationship_ids(markup, to_seven),
              "<picture xmlns:rel=\"http://purl.oclc.org/ooxml/officeDocument/relationships\" "
              "rel:id=\"rId7&amp;\"/>");
    const auto refuse = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
    // One refused id fails the whole rewrite; the old id is not left in place.
    EXPECT_FALSE(rewrite_relationship_ids(markup, refuse));
}

TEST(RelationshipIds, UndeclaredPrefixIsNotAReference) {
    Recorder rec;
    const std::string markup = "<controls><control r:id=\"rId3\"/></controls>";
    EXPECT_EQ(rewrite_relationship_ids(markup, rec), markup);
    EXPECT_TRUE(rec.ids.empty());
}

TEST(RelationshipIds, DamagedOrTooDeepMarkupGivesNothing) {
    Recorder rec;
    const auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "<a>";
        for (int i = 0; i < depth; ++i) s += "</a>";
        return s;
    };
    // 256 nested elements is the deepest markup accepted; the first damaged entry below goes one
    // deeper and is refused.
    EXPECT_TRUE(rewrite_relationship_ids(nested(256), rec));
    const std::string damaged[] = {
        nested(257),
        "<a><b></a></b>",       // mismatched end tag
        "<a></a></b>",          // end tag with nothing open
        "<a>",                  // never closed
        "<a x=\"1\"y=\"2\"/>",  // attributes run together
        "<a x=1/>",             // unquoted value
        "<a>\xff</a>",          // not UTF-8
    };
    for (const std::string& m : damaged) EXPECT_FALSE(rewrite_relationship_ids(m, rec)) << m;
}

TEST(RelationshipIds, PrefixedIdAttribute) {
    // The plain id and r:ids stand before the match, so both must be skipped, and x:id after it
    // shows that the first match wins.
    const std::vector<XmlRawAttribute> attrs = {
        {"id", "plain"}, {"r:ids", "no"}, {"r:id", "rId2"}, {"x:id", "rId9"}};
    ASSERT_TRUE(find_prefixed_id_attribute(attrs));
    EXPECT_EQ(find_prefixed_id_attribute(attrs)->value, "rId2");
    EXPECT_FALSE(find_prefixed_id_attribute(std::vector<XmlRawAttribute>{{"id", "a"}}));
}

TEST(RelationshipKinds, ModelledPartsAndKinds) {
    const auto rel = [](std::string type, bool external = false) {
        return Relationship{"rId1", std::move(type), "x", external};
    };
    EXPECT_TRUE(is_modelled_part(rel(kR + "/comments")));
    EXPECT_TRUE(
        is_modelled_part(rel("http://schemas.microsoft.com/office/2017/10/relationships/"
                             "threadedComment")));
    // A bare type name counts like the last segment of a full URI.
    EXPECT_TRUE(is_modelled_part(rel("vmlDrawing")));
    // The same type as the first check, but an external target is not a modelled part.
    EXPECT_FALSE(is_modelled_part(rel(kR + "/comments", true)));
    EXPECT_FALSE(is_modelled_part(rel(kR + "/printerSettings")));
    // The last segment is compared whole and without regard to case: CTRLPROP matches ctrlProp,
    // but ctrlProps does not.
    EXPECT_TRUE(has_type(rel(kR + "/ctrlProp"), {"oleObject", "CTRLPROP"}));
    EXPECT_FALSE(has_type(rel(kR + "/ctrlProps"), {"ctrlProp"}));
}

}  // namespace
}  // namespace calvix::xlsx
