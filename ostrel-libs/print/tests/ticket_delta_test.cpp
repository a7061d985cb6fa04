// ostrel-libs/print/tests/ticket_delta_test.cpp — the delta template line by
// line, the paper ticket with its parameter initialisers, and the printer's
// own no-scaling option.
#include "ostrel-libs/print/ticket_delta.h"

#include <gtest/gtest.h>

#include "ostrel-libs/print/schema/tests/schema_fixtures.h"

namespace ostrel::print {
namespace {

// Holds the delta ticket to its exact text, so a moved attribute or a lost space fails, while the
// paper ticket is written and read back, so its content counts and not its layout. The lookup of
// the no-scaling option runs on capabilities parsed from short bodies. The expected line indexes
// depend on the order in which delta_ticket_xml appends its lines, and optional lines shift those
// after them.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    // A text that ends in a newline gives a last empty element, so the line counts checked below
    // also show that the ticket has no newline after its closing tag.
    for (;;) {
        const auto nl = text.find('\n', at);
        // On the last line nl is npos, and npos - at is still at least the rest of the text, so
        // substr takes everything to the end. For "a\nb" the first round gives "a" and sets at to
        // 2, the second gives "b" and returns.
        out.push_back(text.substr(at, nl - at));
        if (nl == std::string::npos) return out;
        at = nl + 1;
    }
}

TEST(DeltaTicketXml, TheTemplateFilledIn) {
    JobSettings s;
    // Zero copies must come out as 1 in the ticket.
    s.copies = 0;
    s.collate = false;
    const auto plain = lines(delta_ticket_xml(s, false));
    // Two lines of head, then copies, collation, scaling and orientation, then the closing tag.
    // The default sides setting and colour printing add no line.
    ASSERT_EQ(plain.size(), 7u);
    EXPECT_EQ(plain[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EXPECT_EQ(plain[1], "<psf:PrintTicket version=\"1\" xmlns:psf=\"" +
                            std::string(schema::kPsfNamespace) + "\" xmlns:psk=\"" +
                            std::string(schema::kPskNamespace) +
                            "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">");
    EXPECT_EQ(plain[2],
              " <psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value "
              "xsi:type=\"xsd:integer\">1</psf:Value></psf:ParameterInit>");
    EXPECT_EQ(plain[3],
              " <psf:Feature name=\"psk:DocumentCollate\"><psf:Option "
              "name=\"psk:Uncollated\"/></psf:Feature>");
    EXPECT_EQ(
        plain[4],
        " <psf:Feature name=\"psk:PageScaling\"><psf:Option name=\"psk:None\"/></psf:Feature>");
    EXPECT_EQ(plain[5],
              " <psf:Feature name=\"psk:PageOrientation\"><psf:Option "
              "name=\"psk:Portrait\"/></psf:Feature>");
    EXPECT_EQ(plain[6], "</psf:PrintTicket>");

    // One above the upper bound: the ticket must say 999. The 998 further down shows that a count
    // below the bound goes through as it is.
    s.copies = 1000;
    s.collate = true;
    s.duplex = Duplex::LongEdge;
    s.grayscale = true;
    const auto full = lines(delta_ticket_xml(s, true));
    // The seven lines from before plus one for the sides and one for the colour, which moves the
    // orientation from index 5 to index 7.
    ASSERT_EQ(full.size(), 9u);
    // The angle brackets pin the whole value, so a longer number containing 999 would not match.
    EXPECT_NE(full[2].find(">999<"), std::string::npos);
    EXPECT_NE(full[3].find("psk:Collated"), std::string::npos);
    EXPECT_NE(
        full[4].find(
            "psk:JobDuplexAllDocumentsContiguously\"><psf:Option name=\"psk:TwoSidedLongEdge\""),
        std::string::npos);
    EXPECT_NE(full[5].find("psk:PageOutputColor\"><psf:Option name=\"psk:Monochrome\""),
              std::string::npos);
    EXPECT_NE(full[7].find("psk:Landscape"), std::string::npos);
    s.copies = 998;
    EXPECT_NE(delta_ticket_xml(s, true).find(">998<"), std::string::npos);
    // The template is a ticket the reader takes.
    EXPECT_TRUE(
        schema::read_schema_document(delta_ticket_xml(s, true), schema::DocumentKind::PrintTicket));
}

TEST(MediaSizeTicketXml, CarriesTheOptionAndItsParameters) {
    MediaOption custom;
    // A vendor's namespace instead of the psk one, so that the test fails if the writer puts each
    // option name under psk.
    custom.option.name = schema::QName{"Custom", "urn:vendor", "ns0000"};
    // The property has no value of its own but refers to the parameter CustomWidth; the number
    // stands in the initialiser of that name, added below.
    custom.option.scored_properties.push_back({schema::psk_name("MediaSizeWidth"),
                                               std::nullopt,
                                               schema::psk_name("CustomWidth"),
                                               {},
                                               {}});
    custom.option.scored_properties.push_back({schema::psk_name("MediaSizeHeight"),
                                               std::nullopt,
                                               schema::psk_name("CustomHeight"),
                                               {},
                                               {}});
    custom.inits.push_back(
        {schema::psk_name("CustomWidth"), schema::SchemaValue::of_integer(100'000)});
    custom.inits.push_back(
        {schema::psk_name("CustomHeight"), schema::SchemaValue::of_integer(150'000)});
    // Written and read back as a PrintTicket, so the text must also satisfy the reader.
    const auto t = schema::read_schema_document(media_size_ticket_xml(custom),
                                                schema::DocumentKind::PrintTicket);
    ASSERT_TRUE(t) << t.error();
    ASSERT_EQ(t->features.size(), 1u);
    EXPECT_TRUE(t->features[0].name.is(schema::kPskNamespace, "PageMediaSize"));
    ASSERT_EQ(t->features[0].options.size(), 1u);
    EXPECT_TRUE(t->features[0].options[0].name->same_name(*custom.option.name));
    // Checked by index: the initialisers must keep the order in which they were given, width
    // before height.
    ASSERT_EQ(t->parameter_inits.size(), 2u);
    EXPECT_EQ(t->parameter_inits[0].value->integer(), 100'000u);
    EXPECT_EQ(t->parameter_inits[1].value->integer(), 150'000u);
    EXPECT_TRUE(t->properties.empty());
}

TEST(FindNoScalingOption, ThePrintersOwnNone) {
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this lambda has
    // to return a document.
    auto read = [](const std::string& body) {
        auto d = schema::read_schema_document(schema::testing::capabilities(body),
                                              schema::DocumentKind::PrintCapabilities);
        EXPECT_TRUE(d) << d.error();
        return std::move(*d);
    };
    // The name must match whole and in its exact case: NONE and NoScaling are passed over, and the
    // third option is taken although its namespace is the vendor's.
    const auto vendor = read(
        "<psf:Feature name=\"psk:PageScaling\"><psf:Option name=\"v:NONE\"/><psf:Option "
        "name=\"v:NoScaling\"/><psf:Option name=\"v:None\"/></psf:Feature>");
    // The result points into the document, so the document is kept in a variable for as long as
    // the option is read.
    const schema::Option* none = find_no_scaling_option(vendor);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->name->namespace_uri, "urn:vendor");
    // The first feature has the right local name in the wrong namespace, so its None does not
    // count. The second is a real PageScaling without a None, which must not end the search before
    // the third.
    const auto two = read(
        "<psf:Feature name=\"v:PageScaling\"><psf:Option name=\"v:None\"/></psf:Feature>"
        "<psf:Feature name=\"psk:PageScaling\"><psf:Option name=\"psk:Fit\"/></psf:Feature>"
        "<psf:Feature name=\"psk:PageScaling\"><psf:Option name=\"psk:None\"/></psf:Feature>");
    ASSERT_TRUE(find_no_scaling_option(two));
    EXPECT_EQ(find_no_scaling_option(two)->name->namespace_uri, std::string(schema::kPskNamespace));
    // A temporary document will do here, since the pointer is tested for null within the same
    // expression and not followed.
    EXPECT_FALSE(find_no_scaling_option(
        read("<psf:Feature name=\"psk:PageScaling\"><psf:Option name=\"v:NONE\"/></psf:Feature>")));
}

}  // namespace
}  // namespace ostrel::print
