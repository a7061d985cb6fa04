// ostrel-libs/print/tests/print_ticket_provider_test.cpp — the stand-in for
// a printer's PrintTicket provider over a fake print system's answer: the
// capabilities document it writes, the merge and validation (what the
// printer lacks becomes its default), and the print system's options for a
// validated ticket.
#include "ostrel-libs/print/src/print_ticket_provider.h"

#include <gtest/gtest.h>

#include "ostrel-libs/print/capability_probes.h"
#include "ostrel-libs/print/schema/print_schema_lookup.h"
#include "ostrel-libs/print/schema/tests/schema_fixtures.h"
#include "ostrel-libs/print/tests/fake_spooler.h"

namespace ostrel::print {
namespace {

using schema::DocumentKind;
using schema::kPskNamespace;
using schema::read_schema_document;

// Finds the first feature with this name in the print schema namespace, so a vendor's feature of
// the same local name is passed over. The pointer leads into the document and is good only as long
// as that lives; it is null when there is no such feature.
const schema::Feature* feature(const schema::SchemaDocument& d, std::string_view local) {
    for (const schema::Feature& f : d.features)
        if (f.name.is(kPskNamespace, local)) return &f;
    return nullptr;
}

TEST(PrintTicketProvider, CapabilitiesFromThePrintSystemsAnswer) {
    PrinterCapabilities cups = testing::office_caps();
    // This paper and the colour mode below have no keyword in the print schema, so they show how
    // the provider names what only the print system knows.
    cups.media.push_back({"om_small-photo_100x150mm", 100'000, 150'000});
    cups.color_modes.push_back("auto");
    const PrintTicketProvider provider(cups);
    const auto text = provider.print_capabilities(std::nullopt);
    ASSERT_TRUE(text);
    const auto d = read_schema_document(*text, DocumentKind::PrintCapabilities);
    // The document is read back with the library's own reader, so writer and reader are held to
    // the same form. A failure prints the whole text.
    ASSERT_TRUE(d) << d.error() << "\n" << *text;
    const schema::Feature* media = feature(*d, "PageMediaSize");
    ASSERT_TRUE(media);
    // The two office papers and the added one, in the order of the capabilities, which is why the
    // checks below can go by index.
    ASSERT_EQ(media->options.size(), 3u);
    EXPECT_TRUE(media->options[0].name->is(kPskNamespace, "ISOA4"));
    EXPECT_EQ(media->options[0].properties[0].value->text, "A4");
    EXPECT_EQ(media->options[0].scored_properties[0].value->integer(), 210'000u);
    // Without a keyword the print system's own name is kept, in a namespace of its own, so it
    // cannot be taken for a standard paper.
    EXPECT_TRUE(media->options[2].name->is(kPrintSystemNamespace, "om_small-photo_100x150mm"));
    const schema::Feature* colour = feature(*d, "PageOutputColor");
    ASSERT_TRUE(colour);
    EXPECT_TRUE(colour->options[0].name->is(kPskNamespace, "Color"));
    EXPECT_TRUE(colour->options[2].name->is(kPrintSystemNamespace, "auto"));
    const schema::Feature* scaling = feature(*d, "PageScaling");
    ASSERT_TRUE(scaling);
    // The options follow the list auto, none, so the second one is the keyword for no scaling.
    EXPECT_TRUE(scaling->options[1].name->is(kPskNamespace, "None"));
    ASSERT_EQ(d->parameter_defs.size(), 1u);
    // The flags and the duplex answer read from this very document.
    const CapabilityFlags flags = read_capability_flags(*text);
    EXPECT_EQ(flags.duplex, TriState::Yes);
    EXPECT_EQ(flags.colour, TriState::Yes);
    EXPECT_EQ(flags.collate, TriState::Yes);
    EXPECT_EQ(read_duplex_support(*text), DuplexSupport::Offered);

    // Nothing is set but a default paper, and that has no height, as with a roll. The document
    // must still be readable.
    PrinterCapabilities bare;
    bare.default_media = MediaSizeEntry{"roll", 210'000, 0};
    const auto minimal =
        read_schema_document(*PrintTicketProvider(bare).print_capabilities(std::nullopt),
                             DocumentKind::PrintCapabilities);
    ASSERT_TRUE(minimal);
    // With no sides listed the feature is left out altogether instead of being written without
    // options. Scaling below works the same way.
    EXPECT_FALSE(feature(*minimal, "JobDuplexAllDocumentsContiguously"));
    EXPECT_FALSE(feature(*minimal, "PageScaling"));
    EXPECT_EQ(feature(*minimal, "DocumentCollate")->options.size(), 1u);  // Uncollated only
    // The list of papers is empty, but the default paper still appears as an option.
    EXPECT_EQ(feature(*minimal, "PageMediaSize")->options.size(), 1u);
}

TEST(PrintTicketProvider, MergeKeepsWhatThePrinterHasAndDefaultsTheRest) {
    PrinterCapabilities cups = testing::office_caps();
    // The ticket below asks for 11 copies, one more than this limit.
    cups.copies_max = 10;
    cups.orientations = {3};
    const PrintTicketProvider provider(cups);
    // An empty base, so whatever the merged ticket holds comes either from the delta or from the
    // printer's defaults.
    const std::string base = schema::testing::ticket("");
    const std::string delta = schema::testing::ticket(
        "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value "
        "xsi:type=\"xsd:integer\">11</psf:Value></psf:ParameterInit>"
        "<psf:Feature name=\"psk:JobDuplexAllDocumentsContiguously\"><psf:Option "
        "name=\"psk:TwoSidedShortEdge\"/></psf:Feature>"
        "<psf:Feature name=\"psk:PageOrientation\"><psf:Option "
        "name=\"psk:Landscape\"/></psf:Feature>"
        "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option "
        "name=\"psk:NorthAmericaLetter\"/></psf:Feature>"
        "<psf:Feature name=\"v:Private\"><psf:Option name=\"v:Thing\"/></psf:Feature>");
    const auto merged = provider.merge_and_validate(base, delta);
    ASSERT_TRUE(merged) << merged.error();
    const auto t = read_schema_document(*merged, DocumentKind::PrintTicket);
    ASSERT_TRUE(t) << t.error();
    EXPECT_TRUE(feature(*t, "JobDuplexAllDocumentsContiguously")
                    ->options[0]
                    .name->is(kPskNamespace, "TwoSidedShortEdge"));
    // Portrait only: the landscape request became the default.
    EXPECT_TRUE(feature(*t, "PageOrientation")->options[0].name->is(kPskNamespace, "Portrait"));
    // The printer's own option, its size filled in.
    const schema::Option& letter = feature(*t, "PageMediaSize")->options[0];
    // The delta only named the paper. The width comes from the printer's capabilities, so a reader
    // of the ticket need not look it up.
    EXPECT_EQ(letter.scored_properties[0].value->integer(), 215'900u);
    // Not asked for: the printer's defaults.
    EXPECT_TRUE(feature(*t, "PageOutputColor")->options[0].name->is(kPskNamespace, "Color"));
    // The default is auto, which is written under the print system's namespace and not as a schema
    // keyword.
    EXPECT_TRUE(feature(*t, "PageScaling")->options[0].name->is(kPrintSystemNamespace, "auto"));
    // Three of the delta's four features are kept and three more are added from the defaults, so a
    // merged ticket is complete.
    EXPECT_EQ(t->features.size(), 6u);  // the private feature is gone
    // More copies than the printer makes: one.
    EXPECT_EQ(t->parameter_inits.at(0).value->integer(), 1u);

    // Turns the schema names back into the print system's own words, the reverse of what the
    // capabilities document does.
    const auto spool = provider.spool_ticket(*merged);
    ASSERT_TRUE(spool) << spool.error();
    EXPECT_EQ(spool->media->name, "na_letter_8.5x11in");
    EXPECT_EQ(spool->sides, "two-sided-short-edge");
    EXPECT_EQ(spool->color_mode, "color");
    // 3 is the print system's number for portrait, the only orientation this printer has.
    EXPECT_EQ(spool->orientation, 3);
    EXPECT_EQ(spool->scaling, "auto");
    EXPECT_EQ(spool->copies, 1u);

    // Neither broken text nor a readable document of the wrong kind, such as capabilities in place
    // of a ticket, is accepted.
    EXPECT_FALSE(provider.merge_and_validate("<psf:PrintTicket", delta));
    EXPECT_FALSE(provider.merge_and_validate(base, schema::testing::capabilities("")));
    EXPECT_FALSE(provider.spool_ticket("not xml"));
}

TEST(PrintTicketProvider, OddPaperNamesStillNameTheirPaper) {
    PrinterCapabilities cups = testing::office_caps();
    // These names cannot be used as XML names: the first starts with a digit and has spaces,
    // markup characters and a control character, the second is empty, and the third is what the
    // first looks like once each such character is an underscore.
    cups.media = {{"9 x <13> & \"more\"\x01", 228'600, 330'200},
                  {"", 100'000, 100'000},
                  {"9_x__13_____more__", 200'000, 300'000}};
    cups.default_media = cups.media[0];
    const PrintTicketProvider provider(cups);
    const auto text = provider.print_capabilities(std::nullopt);
    ASSERT_TRUE(text);
    const auto d = read_schema_document(*text, DocumentKind::PrintCapabilities);
    // XML 1.0 does not allow the control character even as an escape, so a document that can be
    // read shows that it was not written through as it is.
    ASSERT_TRUE(d) << d.error() << "\n" << *text;
    const schema::Feature* media = feature(*d, "PageMediaSize");
    ASSERT_EQ(media->options.size(), 3u);
    // A leading underscore makes up for the digit, and each unusable character becomes one
    // underscore: the five between 13 and more stand for the bracket, a space, the ampersand, a
    // space and the quote.
    EXPECT_EQ(media->options[0].name->local, "_9_x__13_____more__");
    EXPECT_EQ(media->options[1].name->local, "_");
    // The third name comes out equal to the first, so it gets a number. Without it a ticket could
    // not tell which of the two papers was meant.
    EXPECT_EQ(media->options[2].name->local, "_9_x__13_____more___2");  // kept apart
    // Asked for by its option, each paper comes back as the print system names it.
    for (const MediaSizeEntry& m : cups.media) {
        // The option is taken over from the capabilities document as it stands, the way a caller
        // would pick a paper from it.
        const std::string delta =
            schema::write_schema_document({schema::DocumentKind::PrintTicket,
                                           "1",
                                           {{schema::psk_name("PageMediaSize"),
                                             {},
                                             {media->options[&m - cups.media.data()]},
                                             {}}},
                                           {},
                                           {},
                                           {}});
        const auto merged = provider.merge_and_validate(schema::testing::ticket(""), delta);
        ASSERT_TRUE(merged) << merged.error();
        // The original name comes back, control character and empty name included. The print
        // system knows its papers only by these names.
        EXPECT_EQ(provider.spool_ticket(*merged)->media->name, m.name);
    }
}

TEST(PrintTicketProvider, CapabilitiesForATicketGiveItsPapersArea) {
    PrinterCapabilities cups = testing::office_caps();
    // Only the left margin of the Letter paper is set, so the printable width differs from the
    // paper's by a number that is easy to find in the text.
    cups.media[1].margin_left = 6'350;
    const PrintTicketProvider provider(cups);
    const auto text = provider.print_capabilities(
        schema::testing::ticket("<psf:Feature name=\"psk:PageMediaSize\"><psf:Option "
                                "name=\"psk:NorthAmericaLetter\"/></psf:Feature>"));
    ASSERT_TRUE(text);
    EXPECT_NE(text->find(">215900<"), std::string::npos);
    // 215,900 − 6,350 = 209,550. The brackets in the search make sure that a whole value is found
    // and not part of a longer number.
    EXPECT_NE(text->find(">209550<"), std::string::npos);  // the extent inside the left margin
    // A ticket that is given but cannot be read is an error. It is not treated like no ticket at
    // all.
    EXPECT_FALSE(provider.print_capabilities(std::string_view("<bad")));
}

}  // namespace
}  // namespace ostrel::print
