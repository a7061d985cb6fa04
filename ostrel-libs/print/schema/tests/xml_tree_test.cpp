// ostrel-libs/print/schema/tests/xml_tree_test.cpp — the document reader on
// well-formed, malformed and hostile input: namespaces resolved by scope,
// references decoded, and every bad or oversized document refused with a
// description instead of read.
#include "ostrel-libs/print/schema/xml_tree.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrel::print::schema {
namespace {

// One document exercises the reader end to end: it has no blanks between tags, so the first-child
// and next-sibling hops land on elements and not on text nodes.
TEST(XmlTree, ElementsTextAndNamespacesInScope) {
    const auto tree = XmlTree::parse(
        "<?xml version=\"1.0\"?>\n<!-- before -->"
        "<a:root xmlns:a=\"urn:a\" xmlns=\"urn:default\"><b x='1 &amp; "
        "2'>t&lt;<![CDATA[<raw>]]>&#x41;"
        "</b><a:c xmlns:a=\"urn:inner\"/><!--c--><?pi data?></a:root>\n");
    ASSERT_TRUE(tree) << tree.error();
    const XmlNode& root = tree->node(tree->root());
    EXPECT_EQ(root.namespace_uri, "urn:a");
    const NodeId b = root.first_child;
    EXPECT_EQ(tree->node(b).namespace_uri, "urn:default");
    EXPECT_EQ(tree->node(b).attributes.at(0).value, "1 & 2");
    // Plain text, an entity, a CDATA section and a character reference all end up in one text
    // node: "t", "<", "<raw>" and "A".
    EXPECT_EQ(tree->node(tree->node(b).first_child).text, "t<<raw>A");
    const NodeId c = tree->node(b).next_sibling;
    EXPECT_EQ(tree->node(c).namespace_uri, "urn:inner");
    // The element b declares only a default namespace, so "a" is found on the root, while c binds
    // "a" again and its own binding wins.
    EXPECT_EQ(tree->resolve_prefix(b, "a"), "urn:a");
    EXPECT_EQ(tree->resolve_prefix(c, "a"), "urn:inner");
    EXPECT_FALSE(tree->resolve_prefix(c, "zz"));
    EXPECT_EQ(tree->node(tree->node(c).next_sibling).kind, XmlNodeKind::Comment);
    EXPECT_EQ(tree->node(c).line, 2u);
    // One local name in two namespaces, or in none and in one, is two names.
    const auto distinct =
        XmlTree::parse("<a xmlns:p=\"urn:u\" xmlns:q=\"urn:v\" p:x=\"1\" q:x=\"2\" x=\"3\"/>");
    ASSERT_TRUE(distinct) << distinct.error();
    // Namespace declarations stay in the attribute list, so two of them and the three x attributes
    // make five.
    EXPECT_EQ(distinct->node(distinct->root()).attributes.size(), 5u);
}

TEST(XmlTree, MalformedDocumentsAreRefusedWithWhere) {
    // Each pair is a document and a fragment its error must contain. The fragment is searched for,
    // not compared whole, so a case pins the place of the fault only where it spells it out, as
    // the last one does.
    const std::pair<const char*, const char*> cases[] = {
        {"", "no root element"},
        {"<a>", "is not closed"},
        {"<a></b>", "closes no open element"},
        {"<a x=\"1\" x=\"2\"/>", "given twice"},
        {"<a xmlns:p=\"urn:u\" xmlns:q=\"urn:u\" p:x=\"1\" q:x=\"2\"/>",
         "the attribute \"q:x\" given twice (another prefix names its namespace)"},
        {"<r xmlns:p=\"urn:u\"><a xmlns:q=\"urn:u\" q:x=\"1\" p:x=\"2\"/></r>",
         "the attribute \"p:x\" given twice"},
        {"<a xmlns:p=\"urn:u\" xmlns:xx=\"http://www.w3.org/XML/1998/namespace\" xx:lang=\"a\" "
         "xml:lang=\"b\"/>",
         "given twice"},
        {"<a x=1/>", "a quote was expected"},
        {"<a>&nbsp;</a>", "unknown entity"},
        {"<a>&#0;</a>", "no allowed character"},
        {"<a>&#xD800;</a>", "no allowed character"},
        {"<p:a/>", "undeclared prefix"},
        {"<a p:x=\"1\"/>", "undeclared prefix"},
        {"<a/><b/>", "content after the root element"},
        {"<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", "document type declaration"},
        {"<a><!DOCTYPE a></a>", "a declaration inside"},
        {"<a><!-- x -- y --></a>", "\"--\" inside a comment"},
        {" <?xml version=\"1.0\"?><a/>", "XML declaration that is not at the start"},
        {"<a:b:c xmlns:a=\"u\"/>", "not a qualified name"},
        {"<a xmlns:p=\"\"/>", "bound to no namespace"},
        {"<a>\n <b x=\"<\"/></a>", "line 2, column 8"},
    };
    for (const auto& [text, part] : cases) {
        const auto tree = XmlTree::parse(text);
        ASSERT_FALSE(tree) << text;
        EXPECT_NE(tree.error().find(part), std::string::npos) << text << " → " << tree.error();
        // The shared prefix shows that the refusal came from the parser's positioned errors, which
        // the size limit does not use.
        EXPECT_TRUE(tree.error().starts_with("the XML is not well-formed: ")) << tree.error();
    }
}

// Each limit is passed by as little as the loop allows, so a bound that moves by one in the parser
// shows up here.
TEST(XmlTree, HugeDeepOrCrowdedDocumentsAreRefused) {
    // The blanks alone fill the limit and the two tags go over it. The size is checked before
    // anything is read, so this error has no line or column.
    const std::string too_big = "<a>" + std::string(kMaxXmlBytes, ' ') + "</a>";
    EXPECT_NE(XmlTree::parse(too_big).error().find("larger than 16 MiB"), std::string::npos);

    std::string deep;
    // The loop runs to kMaxXmlDepth inclusive and opens 257 elements. None is closed, but the
    // depth error comes first because the 257th start tag is refused before the end of the text is
    // reached.
    for (std::size_t i = 0; i <= kMaxXmlDepth; ++i) deep += "<a>";
    EXPECT_NE(XmlTree::parse(deep).error().find("nested deeper than 256"), std::string::npos);
    std::string just_deep_enough;
    // Exactly 256 open elements are still accepted, which fixes the limit from the other side.
    for (std::size_t i = 0; i < kMaxXmlDepth; ++i) just_deep_enough += "<a>";
    for (std::size_t i = 0; i < kMaxXmlDepth; ++i) just_deep_enough += "</a>";
    EXPECT_TRUE(XmlTree::parse(just_deep_enough));

    std::string crowded = "<a>";
    // The root is a node too, so with 250000 children the last one is one too many.
    for (std::size_t i = 0; i < kMaxXmlNodes; ++i) crowded += "<b/>";
    crowded += "</a>";
    EXPECT_NE(XmlTree::parse(crowded).error().find("more than 250000 nodes"), std::string::npos);
}

TEST(XmlTree, TextThatIsNotXmlCharactersIsRefused) {
    using namespace std::string_view_literals;
    // The sv literals keep the length of the array, so a NUL inside a case reaches the parser. A
    // plain char pointer would end the text there.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"<a>x\0y</a>"sv, "the character U+0000"},
        {"<a x=\"\0\"/>"sv, "the character U+0000"},
        {"<a>\x01</a>"sv, "the character U+0001"},
        {"<a>\n\x1B</a>"sv, "U+001B, which XML does not allow at line 2, column 1"},
        {"<a>\xEF\xBF\xBE</a>"sv, "the character U+FFFE"},
        {"<a>\xC3\x28</a>"sv, "not UTF-8 at line 1, column 4"},
        {"<a>\xC0\xAF</a>"sv, "not UTF-8"},          // overlong '/'
        {"<a>\xED\xA0\x80</a>"sv, "not UTF-8"},      // a surrogate
        {"<a>\xF4\x90\x80\x80</a>"sv, "not UTF-8"},  // above U+10FFFF
        {"<a>\xE2\x82"sv, "not UTF-8"},              // cut short
        {"<a \xFF=\"1\"/>"sv, "not UTF-8"},
    };
    for (const auto& [text, part] : cases) {
        const auto tree = XmlTree::parse(text);
        // PrintToString escapes the control and broken bytes, which keeps the failure message
        // readable.
        ASSERT_FALSE(tree) << ::testing::PrintToString(std::string(text));
        EXPECT_NE(tree.error().find(part), std::string::npos) << tree.error();
    }
    // Tab, line breaks and characters of every UTF-8 length are text.
    const auto tree =
        XmlTree::parse("\xEF\xBB\xBF<a>\t\r\n\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</a>");
    // The byte order mark is skipped before the root is looked for, and the carriage return with
    // its line feed is read as a single line feed.
    ASSERT_TRUE(tree) << tree.error();
    EXPECT_EQ(tree->node(tree->node(tree->root()).first_child).text,
              "\t\n\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

// An element as crowded as allowed still has each attribute's prefix
// resolved through the declarations in scope and a repeated name found,
// wherever in the tag it comes.
TEST(XmlTree, CrowdedElementsAreCheckedWholeOrRefused) {
    constexpr std::size_t kPrefixes = 1000;
    std::string root = "<r";
    for (std::size_t i = 0; i < kPrefixes; ++i)
        root += " xmlns:p" + std::to_string(i) + "=\"urn:" + std::to_string(i) + "\"";
    root += ">";
    std::string child = "<c xmlns:p7=\"urn:inner\"";
    // One attribute slot is already taken by xmlns:p7, so the loop adds 4095 and fills the element
    // to 4096. Prefixes repeat after 1000, but the local names a0, a1 and so on differ, so no two
    // attributes clash.
    for (std::size_t i = 0; i + 1 < kMaxXmlAttributes; ++i)
        child += " p" + std::to_string(i % kPrefixes) + ":a" + std::to_string(i) + "=\"\"";
    const auto tree = XmlTree::parse(root + child + "/></r>");
    ASSERT_TRUE(tree) << tree.error();
    const NodeId c = tree->node(tree->root()).first_child;
    EXPECT_EQ(tree->node(c).attributes.size(), kMaxXmlAttributes);
    // The child does not declare p999, so the lookup has to go on to the root. For p7 the child's
    // binding hides the root's, which stays visible from the root itself.
    EXPECT_EQ(tree->resolve_prefix(c, "p999"), "urn:999");
    EXPECT_EQ(tree->resolve_prefix(c, "p7"), "urn:inner");
    EXPECT_EQ(tree->resolve_prefix(tree->root(), "p7"), "urn:7");
    EXPECT_FALSE(tree->resolve_prefix(c, "p1000"));
    // Without a default namespace the empty prefix resolves to an empty name, unlike p1000, which
    // gives no value at all.
    EXPECT_EQ(tree->resolve_prefix(c, ""), "");

    // The tag with its last attribute replaced.
    const auto with_last = [&](std::string_view attribute) {
        // The last " p" in the tag starts its last attribute, so the cut and the replacement leave
        // the count at 4096 and the attribute limit does not hide the error under test.
        return root + child.substr(0, child.rfind(" p")) + std::string(attribute) + "/></r>";
    };
    // The repeated name is the first prefixed attribute of the tag, as far from its copy as it can
    // be.
    const auto twice = XmlTree::parse(with_last(" p0:a0=\"\""));
    ASSERT_FALSE(twice);
    EXPECT_NE(twice.error().find("\"p0:a0\" given twice"), std::string::npos) << twice.error();
    const auto unknown = XmlTree::parse(with_last(" q:z=\"\""));
    ASSERT_FALSE(unknown);
    EXPECT_NE(unknown.error().find("the undeclared prefix \"q\""), std::string::npos)
        << unknown.error();

    // This attribute is the 4097th, and its refusal comes before the prefixes are resolved.
    const auto crowded = XmlTree::parse(root + child + " p1:z=\"\"/></r>");
    ASSERT_FALSE(crowded);
    EXPECT_NE(crowded.error().find("an element with more than 4096 attributes"), std::string::npos)
        << crowded.error();
}

// The sibling e lies after the top element a, so a walk that climbed one step too far would add it
// to the names seen.
TEST(XmlTree, SubtreeWalkStaysInsideItsTop) {
    const auto tree = XmlTree::parse("<r><a><b/><c><d/></c></a><e/></r>");
    ASSERT_TRUE(tree);
    const NodeId a = tree->node(tree->root()).first_child;
    std::string seen;
    for (NodeId id = a; id != kNoNode; id = tree->next_in_subtree(id, a))
        seen += tree->node(id).name;
    EXPECT_EQ(seen, "abcd");
}

}  // namespace
}  // namespace ostrel::print::schema
