// ostrel-libs/print/tests/capability_probes_test.cpp — the capability flags
// and the duplex answer from hand-written capabilities, and both probes
// over a print system of the test's own, one that cannot answer included.
#include "ostrel-libs/print/capability_probes.h"

#include <gtest/gtest.h>

#include "ostrel-libs/print/schema/tests/schema_fixtures.h"
#include "ostrel-libs/print/tests/fake_spooler.h"

namespace ostrel::print {
namespace {

using schema::testing::capabilities;
using schema::testing::feature;
using schema::testing::option;

// Gathers the three answers into one value so that a single comparison checks them together. A
// failing case then reports the whole set rather than stopping at its first wrong flag.
struct Flags {
    TriState duplex, colour, collate;
    friend bool operator==(const Flags&, const Flags&) = default;
};
Flags of(const CapabilityFlags& f) {
    return {f.duplex, f.colour, f.collate};
}

// Separates "no" from "cannot tell". An empty capabilities document is readable and so answers No
// three times, while a PrintTicket document or text that does not parse answers Undetermined.
TEST(ReadCapabilityFlags, WhatThePrinterLists) {
    using enum TriState;
    // The three flags follow different rules. DocumentDuplex counts by being listed, even with
    // OneSided alone. Colour needs an option other than Monochrome and Grayscale, and an option
    // without a name is enough. Collation needs psk:Collated itself, so v:Collated does not count,
    // but a second DocumentCollate feature is still searched.
    const std::pair<std::string, Flags> cases[] = {
        {capabilities(""), {No, No, No}},
        {capabilities(feature("DocumentDuplex", option("psk:OneSided"))), {Yes, No, No}},
        {capabilities(
             feature("PageOutputColor", option("psk:Monochrome") + option("psk:Grayscale"))),
         {No, No, No}},
        {capabilities(feature("PageOutputColor", option("psk:Monochrome") + option("psk:Color"))),
         {No, Yes, No}},
        {capabilities(feature("PageOutputColor", "<psf:Option/>")), {No, Yes, No}},
        {capabilities(feature("DocumentCollate", option("psk:Uncollated"))), {No, No, No}},
        {capabilities(feature("DocumentCollate", option("v:Collated"))), {No, No, No}},
        {capabilities(feature("DocumentCollate", option("psk:Uncollated")) +
                      feature("DocumentCollate", option("psk:Collated"))),
         {No, No, Yes}},
        {schema::testing::ticket(feature("DocumentCollate", option("psk:Collated"))),
         {Undetermined, Undetermined, Undetermined}},
        {"<psf:PrintCapabilities", {Undetermined, Undetermined, Undetermined}},
    };
    for (const auto& [text, flags] : cases)
        EXPECT_EQ(of(read_capability_flags(text)), flags) << text;
}

// DocumentDuplex, which sets the duplex flag in the test above, gives None here. Within the
// job-level feature a lone OneSided is None, yet v:TwoSidedBooklet is Offered although its prefix
// is not psk.
TEST(ReadDuplexSupport, TheJobLevelFeatureOnly) {
    const std::string job = "JobDuplexAllDocumentsContiguously";
    const std::pair<std::string, DuplexSupport> cases[] = {
        {capabilities(feature(job, option("psk:OneSided") + option("psk:TwoSidedLongEdge"))),
         DuplexSupport::Offered},
        {capabilities(feature(job, option("v:TwoSidedBooklet"))), DuplexSupport::Offered},
        {capabilities(feature(job, option("psk:OneSided"))), DuplexSupport::None},
        {capabilities(feature("DocumentDuplex", option("psk:TwoSidedLongEdge"))),
         DuplexSupport::None},
        {"<psf:PrintCapabilities", DuplexSupport::Undetermined},
    };
    for (const auto& [text, support] : cases) EXPECT_EQ(read_duplex_support(text), support) << text;
}

// The steps share one fake and run from full capabilities to none. The reset has to come last,
// because the assignment to `sides` goes through the optional and needs a value in it.
TEST(CapabilityProbes, OverThePrintSystem) {
    testing::FakeSpooler spooler;
    const CapabilityFlags office = printer_capability_flags(spooler, "Office");
    EXPECT_EQ(of(office), (Flags{TriState::Yes, TriState::Yes, TriState::Yes}));
    spooler.caps->sides = {"one-sided"};
    EXPECT_EQ(printer_duplex_support(spooler, "Office"), DuplexSupport::None);
    spooler.caps.reset();
    EXPECT_EQ(of(printer_capability_flags(spooler, "Office")),
              (Flags{TriState::Undetermined, TriState::Undetermined, TriState::Undetermined}));
    EXPECT_EQ(printer_duplex_support(spooler, "Office"), DuplexSupport::Undetermined);
}

TEST(CollectPrinterDuplexEntries, BlankNamesArePassedOver) {
    testing::FakeSpooler spooler;
    const std::vector<PrinterRecord> records = {
        {"A", "", false}, {"   ", "", false}, {" B ", "", false}, {"", "", false}};
    // Of four records two survive: the empty name and the one of three spaces are dropped, while "
    // B " keeps its surrounding spaces.
    const auto entries = collect_printer_duplex_entries(spooler, records);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "A");
    EXPECT_EQ(entries[1].name, " B ");
    // `record` is the index in the list passed in, not in the result: " B " is entry 1 but record
    // 2.
    EXPECT_EQ(entries[1].record, 2u);
    EXPECT_EQ(entries[1].duplex_support, DuplexSupport::Offered);
    EXPECT_TRUE(collect_printer_duplex_entries(spooler, {}).empty());
}

}  // namespace
}  // namespace ostrel::print
