// ostrel-libs/print/tests/ticket_readers_test.cpp — the sheet sides of
// hand-written validated tickets and the imageable margin of hand-written
// capabilities, malformed ones included.
#include "ostrel-libs/print/ticket_readers.h"

#include <gtest/gtest.h>

#include "ostrel-libs/print/schema/tests/schema_fixtures.h"
#include "ostrel-libs/print/tests/fake_spooler.h"

namespace ostrel::print {
namespace {

using schema::testing::capabilities;
using schema::testing::feature;
using schema::testing::option;
using schema::testing::ticket;

// Sets tables of ticket and capabilities bodies against the answer each must give, and prints the
// body on a mismatch so that the failing row can be told. Small builders nest the elements the way
// the readers look for them, and some take their numbers as text so that a word can stand in a
// number's place. The last test goes through a fake spooler, whose list of papers decides the
// margin.
std::string pages_per_sheet(const std::string& value) {
    return "<psf:Option><psf:ScoredProperty name=\"psk:PagesPerSheet\"><psf:Value "
           "xsi:type=\"xsd:integer\">" +
           value + "</psf:Value></psf:ScoredProperty></psf:Option>";
}

TEST(ReadTicketSides, DuplexNUpAndFinishing) {
    const std::string one = feature("JobDuplexAllDocumentsContiguously", option("psk:OneSided"));
    const std::string short_edge = feature("DocumentDuplex", option("psk:TwoSidedShortEdge"));
    // One two-sided feature is enough for Duplex, whichever order the features come in. The first
    // option decides: v:OneSided ahead of psk:OneSided is Undetermined, as is a feature with no
    // option or a nameless one. A pages-per-sheet value of 2 makes the answer Undetermined, while
    // the unreadable "many" counts as no such request. Binding and stapling must say psk:None, and
    // a vendor's None does not do.
    const std::pair<std::string, SheetSides> cases[] = {
        {"", SheetSides::Simplex},
        {one, SheetSides::Simplex},
        {short_edge + one, SheetSides::Duplex},
        {one + short_edge, SheetSides::Duplex},
        {feature("DocumentDuplex", ""), SheetSides::Undetermined},
        {feature("DocumentDuplex", option("v:OneSided") + option("psk:OneSided")),
         SheetSides::Undetermined},
        {feature("DocumentDuplex", "<psf:Option/>"), SheetSides::Undetermined},
        {one + feature("DocumentNUp", pages_per_sheet("1")), SheetSides::Simplex},
        {one + feature("JobNUpAllDocumentsContiguously", pages_per_sheet("2")),
         SheetSides::Undetermined},
        {feature("DocumentNUp", pages_per_sheet("many")), SheetSides::Simplex},
        {feature("JobStapleAllDocuments", option("psk:None")), SheetSides::Simplex},
        {feature("DocumentStaple", option("v:None")), SheetSides::Undetermined},
        {feature("JobBindAllDocuments", option("psk:BindLeft")), SheetSides::Undetermined},
        {feature("DocumentBinding", ""), SheetSides::Undetermined},
    };
    for (const auto& [body, sides] : cases)
        EXPECT_EQ(read_ticket_sides(ticket(body)), sides) << body;
    // The tag is cut off, so parsing fails; the answer is Undetermined and not the Simplex of an
    // empty ticket.
    EXPECT_EQ(read_ticket_sides("<psf:PrintTicket"), SheetSides::Undetermined);
}

// The area goes inside the size property, because the reader looks for ImageableArea among that
// element's children. An empty string leaves it out.
std::string imageable(const std::string& w, const std::string& h, const std::string& area) {
    auto p = [](const std::string& name, const std::string& value) {
        return "<psf:Property name=\"psk:" + name + "\"><psf:Value xsi:type=\"xsd:integer\">" +
               value + "</psf:Value></psf:Property>";
    };
    return "<psf:Property name=\"psk:PageImageableSize\">" + p("ImageableSizeWidth", w) +
           p("ImageableSizeHeight", h) + area + "</psf:Property>";
}
std::string area(int ow, int oh, int ew, int eh) {
    auto p = [](const char* name, int value) {
        return std::string("<psf:Property name=\"psk:") + name +
               "\"><psf:Value xsi:type=\"xsd:integer\">" + std::to_string(value) +
               "</psf:Value></psf:Property>";
    };
    return "<psf:Property name=\"psk:ImageableArea\">" + p("OriginWidth", ow) +
           p("OriginHeight", oh) + p("ExtentWidth", ew) + p("ExtentHeight", eh) + "</psf:Property>";
}

TEST(ReadImageableMargin, TheWidestBorder) {
    // All in microns. In the second row the borders are 4000 left, 3000 top, 210000 - 4000 -
    // 200000 = 6000 right and 297000 - 3000 - 290000 = 4000 bottom, so 6000 wins. In the third
    // 4000 + 206001 = 210001 overruns the width by one and gives no margin. In the last the empty
    // area leaves 297000 below it.
    const std::pair<std::string, std::optional<std::uint32_t>> cases[] = {
        {imageable("210000", "297000", area(0, 0, 210000, 297000)), 0u},
        {imageable("210000", "297000", area(4000, 3000, 200000, 290000)), 6000u},  // right
        {imageable("210000", "297000", area(4000, 3000, 206001, 290000)), std::nullopt},
        {imageable("210000", "297000", ""), std::nullopt},
        {imageable("wide", "297000", area(0, 0, 1, 1)), std::nullopt},
        {imageable("210000", "297000", area(1000, 0, 0, 0)) +
             imageable("210000", "297000", area(0, 0, 210000, 297000)),
         297000u},  // only the first property counts
    };
    for (const auto& [body, margin] : cases)
        EXPECT_EQ(read_imageable_margin(capabilities(body)), margin) << body;
    EXPECT_EQ(read_imageable_margin("<psf:PrintCapabilities>"), std::nullopt);
}

TEST(PrintableMarginPoints, ThePaperTheTicketSelects) {
    testing::FakeSpooler spooler;
    // 12,700 microns * 72 / 25,400 = 36 points, which the ticket selecting Letter must give below.
    spooler.caps->media[1].margin_top = 12'700;  // Letter, half an inch at the top
    const std::string letter = ticket(feature("PageMediaSize", option("psk:NorthAmericaLetter")));
    EXPECT_DOUBLE_EQ(printable_margin_points(spooler, "Office", letter), 36.0);
    // No paper in the ticket: the default paper's 4 mm.
    EXPECT_NEAR(printable_margin_points(spooler, "Office", ticket("")), 11.3386, 1e-4);
    // A ticket that can't be read gives 0, not the default paper's margin.
    EXPECT_EQ(printable_margin_points(spooler, "Office", "not xml"), 0.0);
    // The same ticket that gave 36 points gives 0 once the spooler has no capabilities to offer.
    spooler.caps.reset();
    EXPECT_EQ(printable_margin_points(spooler, "Office", letter), 0.0);
}

}  // namespace
}  // namespace ostrel::print
