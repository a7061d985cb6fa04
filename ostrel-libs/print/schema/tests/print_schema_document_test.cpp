// ostrel-libs/print/schema/tests/print_schema_document_test.cpp — reading
// capabilities and tickets into the structured form and writing them back:
// names split into namespace and local name, parameter references, values
// by type, foreign elements passed over, the three kinds of refusal, and a
// written document that reads back the same.
#include "ostrel-libs/print/schema/print_schema_document.h"

#include <gtest/gtest.h>

#include "ostrel-libs/print/schema/print_schema_lookup.h"
#include "ostrel-libs/print/schema/tests/schema_fixtures.h"

namespace ostrel::print::schema {
namespace {

// Covers the value forms in one feature: a QName, a string with an escaped ampersand, an integer
// and a parameter reference. The x:Extension element holds a made-up psf element, so reading
// succeeds only if a foreign subtree is passed over without a look inside.
const std::string kCustomPaper =
    "<psf:Feature name=\"psk:PageMediaSize\">"
    " <psf:Property name=\"psf:SelectionType\"><psf:Value "
    "xsi:type=\"xsd:QName\">psk:PickOne</psf:Value></psf:Property>"
    " <psf:Option name=\"v:Custom\" constrained=\"psk:None\">"
    "  <psf:Property name=\"psk:DisplayName\"><psf:Value xsi:type=\"xsd:string\">Custom &amp; "
    "more</psf:Value></psf:Property>"
    "  <psf:ScoredProperty name=\"psk:MediaSizeWidth\"><psf:ParameterRef "
    "name=\"psk:PageMediaSizeMediaSizeWidth\"/></psf:ScoredProperty>"
    "  <psf:ScoredProperty name=\"psk:MediaSizeHeight\"><psf:Value "
    "xsi:type=\"xsd:integer\">297000</psf:Value></psf:ScoredProperty>"
    "  <x:Extension xmlns:x=\"urn:unknown\"><psf:Nonsense/></x:Extension>"
    " </psf:Option>"
    "</psf:Feature>"
    "<psf:ParameterDef name=\"psk:PageMediaSizeMediaSizeWidth\">"
    " <psf:Property name=\"psf:DefaultValue\"><psf:Value "
    "xsi:type=\"xsd:integer\">210000</psf:Value></psf:Property>"
    "</psf:ParameterDef>";

TEST(PrintSchemaDocument, ReadsNamesValuesAndReferences) {
    const auto d =
        read_schema_document(testing::capabilities(kCustomPaper), DocumentKind::PrintCapabilities);
    // Stops the test on a refusal, as the lines below dereference the result.
    ASSERT_TRUE(d) << d.error();
    ASSERT_EQ(d->features.size(), 1u);
    const Feature& f = d->features[0];
    EXPECT_TRUE(f.name.is(kPskNamespace, "PageMediaSize"));
    // Checks that the value was read as a QName before the next line looks into it.
    ASSERT_TRUE(f.properties[0].value->qname);
    EXPECT_TRUE(f.properties[0].value->qname->is(kPskNamespace, "PickOne"));
    const Option& o = f.options.at(0);
    // The namespace and the prefix are both kept: the first identifies the name, the second lets
    // the writer reuse the spelling.
    EXPECT_EQ(o.name->namespace_uri, "urn:vendor");
    EXPECT_EQ(o.name->prefix, "v");
    EXPECT_EQ(o.properties[0].value->text, "Custom & more");
    EXPECT_TRUE(o.properties[0].value->is_text());
    EXPECT_TRUE(
        o.scored_properties[0].parameter_ref->is(kPskNamespace, "PageMediaSizeMediaSizeWidth"));
    // The two scored properties differ in kind: the first holds a reference, this one a literal
    // value.
    EXPECT_EQ(o.scored_properties[1].value->integer(), 297000u);
    EXPECT_FALSE(o.properties[0].value->integer());  // a string is not an integer
    ASSERT_EQ(d->parameter_defs.size(), 1u);
    EXPECT_EQ(d->parameter_defs[0].properties[0].value->integer(), 210000u);
}

TEST(PrintSchemaDocument, WrittenDocumentsReadBackTheSame) {
    auto d =
        read_schema_document(testing::capabilities(kCustomPaper), DocumentKind::PrintCapabilities);
    ASSERT_TRUE(d);
    // A second namespace that wants the prefix "v" too, and one without a prefix.
    d->features.push_back({{"Other", "urn:second", "v"}, {}, {}, {}});
    // Without a prefix to keep, this namespace has to get a generated one.
    d->features.push_back({{"Bare", "urn:third", std::nullopt}, {}, {}, {}});
    const std::string text = write_schema_document(*d);
    const auto again = read_schema_document(text, DocumentKind::PrintCapabilities);
    ASSERT_TRUE(again) << again.error() << "\n" << text;
    ASSERT_EQ(again->features.size(), 3u);
    EXPECT_EQ(again->features[1].name.namespace_uri, "urn:second");
    // "v" went to urn:vendor, met earlier in the first feature's option. So urn:second is written
    // with "ns0000", and urn:third after it with "ns0001".
    EXPECT_NE(again->features[1].name.prefix, "v");
    EXPECT_EQ(again->features[2].name.namespace_uri, "urn:third");
    const Option& o = again->features[0].options[0];
    EXPECT_EQ(o.properties[0].value->text, "Custom & more");
    EXPECT_TRUE(o.constrained->is(kPskNamespace, "None"));
    EXPECT_TRUE(o.scored_properties[0].parameter_ref);
    EXPECT_TRUE(again->features[0].properties[0].value->qname->is(kPskNamespace, "PickOne"));
    // Writing a second time gives the same bytes: the generated prefixes are now read as ordinary
    // ones, are free when their namespaces come up, and are therefore kept.
    EXPECT_EQ(write_schema_document(*again), text);
}

TEST(PrintSchemaDocument, TextThatXmlCannotHoldIsWrittenSafely) {
    SchemaDocument d;
    d.features.push_back({psk_name("PageMediaSize"), {}, {Option{}}, {}});
    // The text mixes the five characters that need entities with two control characters and a CR
    // LF pair. The Option has no name, which the reader must accept as well.
    d.features[0].options[0].properties.push_back(
        {psk_name("DisplayName"), SchemaValue::of_text("a<b>&\"c'\x01\x1f\r\n"), {}});
    const std::string text = write_schema_document(d);
    // A newline is the one byte below 0x20 expected in the output; the carriage return has to
    // appear as a reference.
    for (const char c : text)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << text;
    const auto again = read_schema_document(text, DocumentKind::PrintTicket);
    ASSERT_TRUE(again) << again.error();
    // Each control character comes back as one U+FFFD, so that loss is visible. The CR LF pair
    // comes back whole, where a literal one would have been read as a single newline.
    EXPECT_EQ(again->features[0].options[0].properties[0].value->text,
              "a<b>&\"c'\xEF\xBF\xBD\xEF\xBF\xBD\r\n");
}

TEST(PrintSchemaDocument, RefusalsSayWhichKind) {
    // Pairs a document with a piece of the message it must cause. The cases go from broken XML
    // through a wrong root to a well-formed ticket that breaks a schema rule. The PrintTicket in
    // "urn:other" shows that the local name alone isn't enough for the root.
    const std::pair<std::string, std::string> cases[] = {
        {"<psf:PrintTicket", "Invalid xml"},
        {testing::capabilities(""),
         "Wrong document type: expected psf:PrintTicket but found psf:PrintCapabilities"},
        {"<PrintTicket xmlns=\"urn:other\"/>",
         "Wrong document type: expected psf:PrintTicket but found PrintTicket (urn:other)"},
        {testing::ticket("\n<psf:Feature/>"),
         "Invalid print schema: (at line 3, column 1) the element psf:Feature has no name"},
        {testing::ticket("<psf:Feature name=\"nope:X\"/>"), "the prefix \"nope\" is not declared"},
        {testing::ticket("<psf:Option name=\"psk:A\"/>"),
         "the element psf:Option is not allowed here"},
        {testing::ticket("<psf:ParameterDef name=\"psk:A\"/>"),
         "the element psf:ParameterDef is not allowed here"},
        {testing::ticket("<psf:ParameterInit name=\"psk:A\"><psf:Value>1<psf:Value/></psf:Value>"
                         "</psf:ParameterInit>"),
         "a Value holds an element"},
    };
    for (const auto& [text, part] : cases) {
        const auto d = read_schema_document(text, DocumentKind::PrintTicket);
        // An error exists only on a refused document, so this must hold before error() is read.
        ASSERT_FALSE(d) << text;
        // Searches for a part of the message, which leaves room for a position or other words
        // around it.
        EXPECT_NE(d.error().find(part), std::string::npos) << d.error();
    }
}

TEST(PrintSchemaDocument, ForeignElementsArePassedOver) {
    // A psf:Option directly under the root is refused, as the refusal cases show, so its place
    // inside v:Private proves that the content of a foreign element isn't checked.
    const auto d = read_schema_document(
        testing::ticket("<v:Private><psf:Option/></v:Private><psf:Feature name=\"v:F\"><u:x "
                        "xmlns:u=\"urn:u\"/></psf:Feature>"),
        DocumentKind::PrintTicket);
    ASSERT_TRUE(d) << d.error();
    ASSERT_EQ(d->features.size(), 1u);
    // A foreign namespace in a name is different from a foreign element: the feature stays and its
    // name is resolved.
    EXPECT_EQ(d->features[0].name.namespace_uri, "urn:vendor");
}

}  // namespace
}  // namespace ostrel::print::schema
