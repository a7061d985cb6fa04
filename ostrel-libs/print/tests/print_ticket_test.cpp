// ostrel-libs/print/tests/print_ticket_test.cpp — the ticket merge through
// the provider of a fake print system: the printer's own paper, the missing
// paper refused or fitted, the printer's own no-scaling option, and the
// driver's changes caught by the confirmation.
#include "ostrel-libs/print/print_ticket.h"

#include <gtest/gtest.h>

#include "ostrel-libs/print/schema/print_schema_lookup.h"
#include "ostrel-libs/print/src/print_ticket_provider.h"
#include "ostrel-libs/print/tests/fake_spooler.h"

namespace ostrel::print {
namespace {

using schema::kPskNamespace;
using testing::FakeSpooler;

// Leaves the other settings at their defaults. Whether the pages are fitted decides below if a
// missing paper is refused or replaced.
JobSettings fitting(bool fit = true) {
    JobSettings s;
    s.fit_to_paper = fit;
    return s;
}

// The merged ticket's features, each name with its option's local name.
std::vector<std::pair<std::string, std::string>> features_of(const std::string& ticket) {
    const auto t = schema::read_schema_document(ticket, schema::DocumentKind::PrintTicket);
    EXPECT_TRUE(t) << t.error();
    std::vector<std::pair<std::string, std::string>> out;
    // A feature without options, or with an option that has no name, is listed with an empty
    // string, so the caller still sees that it is there.
    for (const schema::Feature& f : t->features)
        out.emplace_back(f.name.local, f.options.empty() || !f.options[0].name
                                           ? std::string()
                                           : f.options[0].name->local);
    return out;
}

// Gives the option of the first feature with this local name. The empty string is also the answer
// when the ticket has no such feature.
std::string option_of(const std::string& ticket, const std::string& feature) {
    for (const auto& [name, option] : features_of(ticket))
        if (name == feature) return option;
    return "";
}

TEST(MergePrintTicket, ThePrintersOwnPaper) {
    FakeSpooler spooler;
    // 612 × 792 points are 215,900 × 279,400 micrometres, the printer's Letter paper, although its
    // default is A4.
    const auto merged = merge_print_ticket(spooler, "Office", fitting(false), 612, 792, false);
    ASSERT_TRUE(merged) << merged.error();
    EXPECT_EQ(option_of(merged->ticket, "PageMediaSize"), "NorthAmericaLetter");
    EXPECT_EQ(merged->paper_width, 215'900u);
    EXPECT_EQ(merged->paper_height, 279'400u);
    // The printer's default is auto, so None shows that the merge asks for no scaling by itself.
    EXPECT_EQ(option_of(merged->ticket, "PageScaling"), "None");
    EXPECT_EQ(option_of(merged->ticket, "PageOrientation"), "Portrait");
    EXPECT_TRUE(verify_ticket(merged->ticket, fitting(), 1, {}));
    // The merged text comes back as the provider wrote it.
    const PrintTicketProvider provider(*spooler.caps);
    // The provider can read its own merged ticket again, so the same text can serve for the actual
    // print.
    EXPECT_TRUE(provider.spool_ticket(merged->ticket));
}

TEST(MergePrintTicket, MissingPaperIsRefusedOrFitted) {
    FakeSpooler spooler;
    // 895 / 72 = 12.43 and 842 / 72 = 11.69 inches. The message gives the size in the page's own
    // order, the wider side first here.
    EXPECT_EQ(
        merge_print_ticket(spooler, "Office", fitting(false), 595.0 + 300, 842.0, false).error(),
        "Office has no 12.43 × 11.69 inch paper; choose a paper size it has, or add this one "
        "in its driver");
    // The printer now has Letter as its default and no list of papers. Without fitting, that
    // default must not silently stand in for the A4 page.
    spooler.caps->media = {};
    spooler.caps->default_media = {"na_letter_8.5x11in", 215'900, 279'400};
    EXPECT_EQ(merge_print_ticket(spooler, "Office", fitting(false), 595.0, 842.0, false).error(),
              "Office has no 8.26 × 11.69 inch paper; choose a paper size it has, or add this one "
              "in its driver");
    // Zero, negative, too large and not a number: a size that cannot be a page is refused before
    // it could be taken for a paper.
    for (const double bad : {0.0, -1.0, 20'000.0, double(NAN)})
        EXPECT_FALSE(merge_print_ticket(spooler, "Office", fitting(false), bad, 842, false)) << bad;
    // Fitting: the printer's default paper, no size expected.
    const auto fitted = merge_print_ticket(spooler, "Office", fitting(), 900, 842, true);
    ASSERT_TRUE(fitted) << fitted.error();
    EXPECT_EQ(fitted->paper_width, 215'900u);
    // The last argument asks for landscape, and it does so independently of the page's own sides.
    EXPECT_EQ(option_of(fitted->ticket, "PageOrientation"), "Landscape");
}

TEST(MergePrintTicket, TheDriversChangesAreCaught) {
    FakeSpooler spooler;
    // Portrait only, so the provider turns the landscape request below into portrait. The merge
    // itself succeeds, and it is the comparison afterwards that stops the job.
    spooler.caps->orientations = {3};
    EXPECT_EQ(merge_print_ticket(spooler, "Office", fitting(), 842, 595, true).error(),
              "the printer's driver changed the orientation; nothing was sent");
    FakeSpooler roll;
    roll.caps->media = {};
    // The height of 0 passes through the provider, so the merge has to look at the paper it got
    // back.
    roll.caps->default_media = MediaSizeEntry{"roll", 210'000, 0};
    EXPECT_EQ(merge_print_ticket(roll, "Office", fitting(), 595, 842, false).error(),
              "the printer's driver gave a paper without a size (a roll?); nothing was sent");
    FakeSpooler scaler;
    // There is no option for no scaling here, so the printer's default, which may scale, would
    // stay in the ticket.
    scaler.caps->scaling = {"auto", "fit"};
    EXPECT_EQ(merge_print_ticket(scaler, "Office", fitting(), 595.28, 841.89, false).error(),
              "the printer's driver would scale the sheets; nothing was sent");
    FakeSpooler gone;
    // No capabilities means there is nothing to build a provider from, so this fails before any
    // merging.
    gone.caps.reset();
    EXPECT_EQ(merge_print_ticket(gone, "Office", fitting(), 595, 842, false).error(),
              "Failed to open print ticket provider");
}

TEST(MergePrintTicket, ThePrintersOwnNoScalingOptionOnce) {
    FakeSpooler spooler;
    spooler.caps->scaling = {"auto", "none"};
    const auto merged = merge_print_ticket(spooler, "Office", fitting(), 595.28, 841.89, false);
    ASSERT_TRUE(merged) << merged.error();
    int scaling = 0;
    // Adds 1 for each feature of that name. Two would mean the no-scaling option was put in beside
    // an existing one and not in its place.
    for (const auto& [name, option] : features_of(merged->ticket)) scaling += name == "PageScaling";
    EXPECT_EQ(scaling, 1);
    // A printer without scaling keeps no scaling feature at all, and passes.
    spooler.caps->scaling = {};
    const auto plain = merge_print_ticket(spooler, "Office", fitting(), 595.28, 841.89, false);
    ASSERT_TRUE(plain) << plain.error();
    EXPECT_EQ(option_of(plain->ticket, "PageScaling"), "");
}

}  // namespace
}  // namespace ostrel::print
