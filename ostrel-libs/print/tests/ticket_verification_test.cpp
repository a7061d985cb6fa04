// ostrel-libs/print/tests/ticket_verification_test.cpp — the two checks of
// a merged ticket on hand-written tickets: what the driver dropped or
// changed is refused with its sentence, what it kept passes.
#include <gtest/gtest.h>

#include "ostrel-libs/print/print_ticket.h"
#include "ostrel-libs/print/schema/tests/schema_fixtures.h"

namespace ostrel::print {
namespace {

using schema::testing::feature;
using schema::testing::option;
using schema::testing::ticket;

// Calls verify_ticket with a ticket, the settings asked for, the page count and what the printer
// can do, and confirm_media_size with a ticket, the expected size and the orientation. Refusals
// are mostly compared as whole sentences, so a change of wording has to be made here too. A
// capability of No drops the demand for a setting the printer lacks, except that collation asked
// for on such a printer is refused with a sentence of its own.
std::string copies(const std::string& n) {
    return "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value "
           "xsi:type=\"xsd:integer\">" +
           n + "</psf:Value></psf:ParameterInit>";
}

// With these flags the checks insist: a setting that is missing from the ticket or changed in it
// is refused.
constexpr CapabilityFlags kUndetermined{};
// The order is duplex, colour, collate. All three have the same type, so swapped arguments would
// compile without a word.
constexpr CapabilityFlags flags(TriState duplex, TriState colour, TriState collate) {
    return {duplex, colour, collate};
}

// The sides and the colour keep their defaults, which ask for nothing that these tickets would
// have to show.
JobSettings request(std::uint32_t n, bool collate = true) {
    JobSettings s;
    s.copies = n;
    s.collate = collate;
    return s;
}

// The item is the one varying part of the sentence, and the tests pass it exactly as the check
// words it.
std::string retained(const char* item) {
    return std::string("the printer's driver did not retain the requested ") + item +
           "; nothing was sent";
}

TEST(VerifyTicket, CopiesAndCollation) {
    const std::string collated = feature("DocumentCollate", option("psk:Collated"));
    // Zero copies asked for count as one. The ticket says nothing of collation, yet three pages
    // pass, because a single copy has nothing to collate.
    EXPECT_TRUE(verify_ticket(ticket(copies("1")), request(0), 3, kUndetermined));
    // 1,500 is held to 999, the number the delta ticket would carry, so a ticket with 999 has kept
    // the request.
    EXPECT_TRUE(verify_ticket(ticket(copies("999") + collated), request(1'500), 3, kUndetermined));
    EXPECT_EQ(verify_ticket(ticket(copies("998")), request(999), 3, kUndetermined).error(),
              retained("copy count"));
    // A count that is no integer is refused like a wrong one.
    EXPECT_EQ(verify_ticket(ticket(copies("x")), request(1), 3, kUndetermined).error(),
              retained("copy count"));
    // One page: collation is not asked about.
    EXPECT_TRUE(verify_ticket(ticket(copies("3")), request(3), 1, kUndetermined));
    // Three copies of two pages with no collation in the ticket. The flags choose the sentence: a
    // printer known not to collate gets the advice to turn it off, an undetermined one the plain
    // refusal.
    const std::string none = ticket(copies("3"));
    EXPECT_EQ(verify_ticket(none, request(3), 2, flags(TriState::Yes, TriState::Yes, TriState::No))
                  .error(),
              "the printer's driver can't collate copies; nothing was sent (turn collation off, or "
              "print one copy at a time)");
    EXPECT_EQ(verify_ticket(none, request(3), 2, kUndetermined).error(), retained("collation"));
    // The reverse case: the ticket collates though the request says not to. That is a refusal
    // until the flags say the printer can't collate, when the setting has no effect to check.
    const std::string wrong = ticket(copies("3") + collated);
    EXPECT_EQ(verify_ticket(wrong, request(3, false), 2, kUndetermined).error(),
              retained("collation"));
    EXPECT_TRUE(verify_ticket(wrong, request(3, false), 2,
                              flags(TriState::Yes, TriState::Yes, TriState::No)));
}

TEST(VerifyTicket, SidesAndGrayscale) {
    JobSettings s = request(1);
    s.duplex = Duplex::Off;
    // Single-sided was asked for and the ticket is silent, which passes on a printer without
    // duplex; the next check refuses the same ticket when this is not known.
    EXPECT_TRUE(verify_ticket(ticket(copies("1")), s, 1,
                              flags(TriState::No, TriState::Yes, TriState::Yes)));
    EXPECT_EQ(verify_ticket(ticket(copies("1")), s, 1, kUndetermined).error(),
              retained("simplex/duplex setting"));
    // Both edges are two-sided, but the turn differs, so a short edge does not satisfy a request
    // for the long one.
    s.duplex = Duplex::LongEdge;
    const std::string short_edge =
        feature("JobDuplexAllDocumentsContiguously", option("psk:TwoSidedShortEdge"));
    EXPECT_EQ(verify_ticket(ticket(copies("1") + short_edge), s, 1, kUndetermined).error(),
              retained("simplex/duplex setting"));
    // Only the job-level feature counts.
    const std::string document_level = feature("DocumentDuplex", option("psk:TwoSidedLongEdge"));
    // The option is the right one but sits under DocumentDuplex, while the delta ticket asks at
    // job level. read_ticket_sides, in contrast, looks at both features.
    EXPECT_FALSE(verify_ticket(ticket(copies("1") + document_level), s, 1, kUndetermined));
    // Now no sides are asked for, so the short edge that was refused above passes.
    s.duplex = Duplex::PrinterDefault;
    EXPECT_TRUE(verify_ticket(ticket(copies("1") + short_edge), s, 1, kUndetermined));
    s.grayscale = true;
    // Grayscale is accepted as an answer although the delta ticket asks for Monochrome.
    EXPECT_TRUE(
        verify_ticket(ticket(copies("1") + feature("PageOutputColor", option("psk:Grayscale"))), s,
                      1, kUndetermined));
    const std::string colour =
        ticket(copies("1") + feature("PageOutputColor", option("psk:Color")));
    EXPECT_EQ(verify_ticket(colour, s, 1, kUndetermined).error(), retained("grayscale"));
    // A printer without colour can't print in colour whatever the ticket says, so the same ticket
    // passes.
    EXPECT_TRUE(verify_ticket(colour, s, 1, flags(TriState::Yes, TriState::No, TriState::Yes)));
}

// The option is named ISOA4 whatever the numbers are, so the verdicts below rest on the width and
// height and not on the name. They are text so that they go into the XML unchanged.
std::string media(const std::string& w, const std::string& h) {
    auto scored = [](const char* name, const std::string& v) {
        return std::string("<psf:ScoredProperty name=\"psk:") + name +
               "\"><psf:Value xsi:type=\"xsd:integer\">" + v + "</psf:Value></psf:ScoredProperty>";
    };
    return "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA4\">" +
           scored("MediaSizeWidth", w) + scored("MediaSizeHeight", h) +
           "</psf:Option></psf:Feature>";
}

TEST(ConfirmMediaSize, PaperOrientationAndScaling) {
    const std::string portrait = feature("PageOrientation", option("psk:Portrait"));
    // Width and height in microns, the unit of the ticket's own numbers.
    const std::pair<std::uint32_t, std::uint32_t> a4{210'000, 297'000};
    const auto ok = confirm_media_size(ticket(media("210000", "297000") + portrait), a4, false);
    ASSERT_TRUE(ok) << ok.error();
    EXPECT_EQ(*ok, a4);
    // Turned by 90 degrees, and 250 microns off, both pass; 251 does not.
    EXPECT_TRUE(confirm_media_size(ticket(media("297000", "210000") + portrait), a4, false));
    // 210,250 - 210,000 = 250 is the last difference allowed; the first refusal below is one
    // micron further.
    EXPECT_TRUE(confirm_media_size(ticket(media("210250", "297000") + portrait), a4, false));
    // Each body differs from the passing ticket in one thing. A missing paper size has its own
    // sentence, but a missing orientation counts as a changed one. A missing PageScaling passes,
    // as the ticket above shows, whereas one with a fitting option and no None is refused.
    const std::pair<std::string, const char*> refusals[] = {
        {media("210251", "297000") + portrait,
         "the printer's driver changed the paper size; nothing was sent (choose a paper size it "
         "has)"},
        {portrait, "the printer's driver did not confirm the paper size; nothing was sent"},
        {media("0", "297000") + portrait,
         "the printer's driver gave a paper without a size (a roll?); nothing was sent"},
        {media("210000", "297000"),
         "the printer's driver changed the orientation; nothing was sent"},
        {media("210000", "297000") + feature("PageOrientation", option("psk:ReverseLandscape")),
         "the printer's driver changed the orientation; nothing was sent"},
        {media("210000", "297000") + portrait +
             feature("PageScaling", option("psk:FitApplicationBleedSizeToPageImageableSize")),
         "the printer's driver would scale the sheets; nothing was sent"},
    };
    for (const auto& [body, text] : refusals)
        EXPECT_EQ(confirm_media_size(ticket(body), a4, false).error(), text) << body;
    // A roll is refused even with no size expected; scaling with a None passes.
    EXPECT_FALSE(confirm_media_size(ticket(media("0", "1") + portrait), std::nullopt, false));
    // The None stands second, so the options after the first count too, and the XML comment ahead
    // of Landscape must not be taken for an option. No size is expected, and the last argument
    // asks for landscape.
    EXPECT_TRUE(confirm_media_size(
        ticket(media("210000", "297000") +
               feature("PageOrientation", "<!-- -->" + option("psk:Landscape")) +
               feature("PageScaling", option("psk:FitApplicationBleedSizeToPageImageableSize") +
                                          option("psk:None"))),
        std::nullopt, true));
}

TEST(TicketChecks, NotXmlGivesTheReadersDescription) {
    const auto v = verify_ticket("<psf:PrintTicket>", request(1), 1, kUndetermined);
    const auto m = confirm_media_size("<psf:PrintTicket>", std::nullopt, false);
    // Both must have failed before error() is read below.
    ASSERT_FALSE(v);
    ASSERT_FALSE(m);
    // What follows the prefix is the parser's own text and is not pinned; the comparison after it
    // shows that both checks pass on the same description.
    EXPECT_TRUE(v.error().starts_with("the XML is not well-formed: ")) << v.error();
    EXPECT_EQ(v.error(), m.error());
}

}  // namespace
}  // namespace ostrel::print
