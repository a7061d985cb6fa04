// ostrel-libs/print/schema/tests/print_schema_lookup_test.cpp — keyword
// names resolved through the prefixes in scope, the first-match rules and
// the unsigned value texts, on small hand-written tickets.
#include "ostrel-libs/print/schema/print_schema_lookup.h"

#include <gtest/gtest.h>

#include "ostrel-libs/print/schema/tests/schema_fixtures.h"

namespace ostrel::print::schema {
namespace {

using testing::ticket;

// Uses EXPECT because the ASSERT macros need a function that returns void. A fixture that fails to
// parse is reported here with the parser's message.
XmlTree parsed(const std::string& text) {
    auto tree = XmlTree::parse(text);
    EXPECT_TRUE(tree) << tree.error();
    return std::move(*tree);
}

TEST(PrintSchemaLookup, KeywordNamesResolveThroughPrefixesInScope) {
    const XmlTree tree = parsed(
        ticket("<psf:Feature name=\"psk:JobDuplexAllDocumentsContiguously\">"
               "<psf:Option name=\"psk:OneSided\"/><psf:Option name=\"k:OneSided\" xmlns:k=\"" +
               std::string(kPskNamespace) +
               "\"/><psf:Option name=\"v:OneSided\"/><psf:Option name=\"OneSided\"/>"
               "<psf:Option name=\"psk:onesided\"/><psf:Option name=\"s:OneSided\"/></psf:Feature>"
               "<x:Other xmlns:s=\"" +
               std::string(kPskNamespace) + "\" xmlns:x=\"urn:x\"/>"));
    // The feature has six options that differ in how the name is spelled or its prefix bound, so
    // one pass over them covers the cases.
    const auto feature = find_feature(tree, "JobDuplexAllDocumentsContiguously");
    ASSERT_TRUE(feature);
    NodeId cursor = tree.node(*feature).first_child;
    std::vector<bool> named;
    // Collects an answer for each Option in document order, so a failure shows the whole pattern
    // and not just the first wrong entry.
    while (const auto o = next_option_child(tree, cursor))
        named.push_back(has_keyword_name(tree, *o, "OneSided"));
    // psk, another prefix bound to psk, a vendor prefix, no prefix, another
    // case, a prefix declared only on a sibling.
    EXPECT_EQ(named, (std::vector<bool>{true, true, false, false, false, false}));
}

TEST(PrintSchemaLookup, ValueTexts) {
    // The pair around 4294967295, the largest 32-bit value, fixes the overflow limit. The blanks
    // in two scripts check that trimming goes by code point, and "+" and "++1" that one sign is
    // dropped and digits must follow.
    const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
        {"42", 42u},
        {"  \n 42\t ", 42u},
        {"\xC2\xA0"
         "7\xE3\x80\x80",
         7u},  // no-break space, ideographic space
        {"+5", 5u},
        {"4294967295", 4294967295u},
        {"4294967296", std::nullopt},
        {"-1", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"1 000", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"++1", std::nullopt},
    };
    // Prints the text on failure, since the cases share this one line.
    for (const auto& [text, value] : cases) EXPECT_EQ(parse_unsigned_value(text), value) << text;
}

TEST(PrintSchemaLookup, IntegerValuesTakeTheFirstMatchOnly) {
    const XmlTree tree = parsed(ticket(
        "<psf:Feature name=\"psk:JobNUpAllDocumentsContiguously\"><psf:Option>"
        "<psf:ScoredProperty "
        "name=\"psk:PagesPerSheet\"><psf:Value>two</psf:Value></psf:ScoredProperty>"
        "<psf:ScoredProperty "
        "name=\"psk:PagesPerSheet\"><psf:Value>2</psf:Value></psf:ScoredProperty>"
        "</psf:Option></psf:Feature>"
        "<psf:ParameterInit name=\"psk:A\"><psf:Value><!-- c -->3</psf:Value></psf:ParameterInit>"
        "<psf:ParameterInit name=\"psk:B\"><psf:Value/></psf:ParameterInit>"
        "<psf:ParameterInit name=\"psk:C\"><psf:Other/><psf:Value> +9 "
        "</psf:Value></psf:ParameterInit>"));
    const NodeId root = tree.root();
    // The first PagesPerSheet holds "two", which isn't a number. The readable "2" in the second
    // must not be used in its place.
    EXPECT_EQ(find_integer_value(tree, root, ValueHolder::ScoredProperty, "PagesPerSheet"),
              std::nullopt);
    // The comment comes before the 3 inside Value, so the first child isn't the text and the digit
    // behind it isn't reached.
    EXPECT_EQ(find_integer_value(tree, root, ValueHolder::ParameterInit, "A"), std::nullopt);
    EXPECT_EQ(find_integer_value(tree, root, ValueHolder::ParameterInit, "B"), std::nullopt);
    // The psf:Other child is skipped on the way to Value, and " +9 " loses its blanks and its
    // plus.
    EXPECT_EQ(find_integer_value(tree, root, ValueHolder::ParameterInit, "C"), 9u);
    // The name C exists, but on a ParameterInit, so asking for a Property finds nothing.
    EXPECT_EQ(find_integer_value(tree, root, ValueHolder::Property, "C"), std::nullopt);
}

TEST(PrintSchemaLookup, FeaturesAtTheTopLevelOnlyAndTheirOptions) {
    const XmlTree tree = parsed(
        ticket("<psf:Feature name=\"psk:Outer\"><psf:Feature name=\"psk:PageScaling\">"
               "<psf:Option name=\"psk:Nested\"/></psf:Feature></psf:Feature>"
               "<psf:Feature name=\"psk:DocumentCollate\"/>"
               "<psf:Feature name=\"psk:DocumentCollate\"><psf:Option "
               "name=\"psk:Collated\"/></psf:Feature>"
               "<psf:Feature name=\"psk:PageScaling\"><!-- c --><psf:Option name=\"v:NONE\"/>"
               "<psf:Option name=\"any:thing:None\"/></psf:Feature>"));
    const NodeId root = tree.root();
    EXPECT_FALSE(feature_first_option(tree, root, "DocumentCollate"));  // the first has none
    // Same keyword as the line above, other rule: the walk passes the empty first DocumentCollate
    // and reaches the Option of the second.
    FeatureOptions collate(tree, "DocumentCollate");
    const auto o = collate.next();
    ASSERT_TRUE(o);
    EXPECT_TRUE(has_keyword_name(tree, *o, "Collated"));
    // The remaining PageScaling feature has another name, so the walk ends here.
    EXPECT_FALSE(collate.next());
    const auto scaling = find_feature(tree, "PageScaling");
    ASSERT_TRUE(scaling);
    // A PageScaling nested in Outer comes earlier in the document. The parent shows that the one
    // found is the later feature under the root.
    EXPECT_EQ(tree.node(*scaling).parent, root);
    // "v:NONE" fails on case, so the answer comes from "any:thing:None", read after its last
    // colon.
    EXPECT_TRUE(has_none_option(tree, tree.node(*scaling).first_child));
    // "Nested" is the name of an Option, and a deep one, so a search among the root's features
    // must miss it.
    EXPECT_FALSE(find_feature(tree, "Nested"));
}

}  // namespace
}  // namespace ostrel::print::schema
