// ostrel-libs/print/ticket_verification.cpp — reading the driver's merged
// ticket back: the paper, orientation and scaling it settled on, and
// whether the copies, collation, sides and grayscale asked for survived.
// A ticket that is not XML is refused with the reader's own description.
#include "ostrel-libs/print/print_filters.h"
#include "ostrel-libs/print/print_ticket.h"
#include "ostrel-libs/print/schema/print_schema_lookup.h"
#include "ostrel-libs/print/ticket_delta.h"

namespace ostrel::print {

namespace {

using namespace schema;

// The item lands mid-sentence, so callers pass a bare noun phrase such as "copy count".
std::string not_retained(const char* item) {
    return std::string("the printer's driver did not retain the requested ") + item +
           "; nothing was sent";
}

// An absent option counts as a mismatch, so callers can pass a lookup's result without testing it
// first.
bool option_is(const XmlTree& tree, const std::optional<NodeId>& option, std::string_view keyword) {
    return option && has_keyword_name(tree, *option, keyword);
}

}  // namespace

// The checks run in order of size, orientation and scaling, and the first failure is the one
// reported. Without an expected size, any non-zero paper is accepted.
calvix::Expected<std::pair<std::uint32_t, std::uint32_t>, std::string> confirm_media_size(
    std::string_view ticket, std::optional<std::pair<std::uint32_t, std::uint32_t>> expected,
    bool landscape) {
    const auto tree = XmlTree::parse(ticket);
    if (!tree) return std::unexpected(tree.error());
    const auto media = find_feature(*tree, "PageMediaSize");
    if (!media)
        return std::unexpected(
            std::string("the printer's driver did not confirm the paper size; nothing was sent"));
    const auto w = find_integer_value(*tree, *media, ValueHolder::ScoredProperty, "MediaSizeWidth");
    const auto h =
        find_integer_value(*tree, *media, ValueHolder::ScoredProperty, "MediaSizeHeight");
    // The presence tests come first because the zero tests dereference both values.
    if (!w || !h || *w == 0 || *h == 0)
        return std::unexpected(std::string(
            "the printer's driver gave a paper without a size (a roll?); nothing was sent"));
    if (expected) {
        // Subtracting the smaller from the larger keeps the unsigned difference from wrapping:
        // 209900 against 210000 gives 100, not a value near 2^32.
        auto near = [](std::uint32_t a, std::uint32_t b) {
            return (a > b ? a - b : b - a) <= kSamePaperMicrons;
        };
        const auto [ew, eh] = *expected;
        // Width and height may come back swapped, so 210000 by 297000 also matches 297000 by
        // 210000. Both sides must agree within the same pairing.
        if (!(near(*w, ew) && near(*h, eh)) && !(near(*w, eh) && near(*h, ew)))
            return std::unexpected(
                std::string("the printer's driver changed the paper size; nothing was sent (choose "
                            "a paper size it has)"));
    }
    const auto orientation = find_feature(*tree, "PageOrientation");
    // Orientation must be stated: a ticket without the feature, or without an option in it, is
    // refused like a wrong one.
    if (!orientation ||
        !option_is(*tree, first_option(*tree, *orientation), landscape ? "Landscape" : "Portrait"))
        return std::unexpected(
            std::string("the printer's driver changed the orientation; nothing was sent"));
    // Scaling is treated the other way round from orientation: a ticket that doesn't mention it
    // passes, and only a feature present without a "None" option is refused.
    if (const auto scaling = find_feature(*tree, "PageScaling");
        scaling && !has_none_option(*tree, tree->node(*scaling).first_child))
        return std::unexpected(
            std::string("the printer's driver would scale the sheets; nothing was sent"));
    // These are the ticket's own figures in the ticket's order, so they can differ slightly from
    // the expected pair or be its swap.
    return std::pair{*w, *h};
}

// The capability flags excuse a missing setting only where they say No; any other value keeps the
// check strict.
calvix::Expected<void, std::string> verify_ticket(std::string_view ticket,
                                                  const JobSettings& settings, std::size_t pages,
                                                  const CapabilityFlags& flags) {
    const auto tree = XmlTree::parse(ticket);
    if (!tree) return std::unexpected(tree.error());
    const NodeId root = tree->root();
    const std::uint32_t copies = expected_copies(settings.copies);
    // A missing parameter compares unequal to any number, so a ticket that leaves out the copy
    // count is refused too.
    if (find_integer_value(*tree, root, ValueHolder::ParameterInit, "JobCopiesAllDocuments") !=
        copies)
        return std::unexpected(not_retained("copy count"));
    // Collation makes a difference only with several copies of several pages; three copies of one
    // page skip this test.
    if (copies >= 2 && pages >= 2 &&
        !option_is(*tree, feature_first_option(*tree, root, "DocumentCollate"),
                   settings.collate ? "Collated" : "Uncollated")) {
        // With a driver known not to collate, a mismatch fails only if collation was requested; a
        // request for uncollated copies goes through.
        if (flags.collate != TriState::No) return std::unexpected(not_retained("collation"));
        if (settings.collate)
            return std::unexpected(
                std::string("the printer's driver can't collate copies; nothing was sent (turn "
                            "collation off, or print one copy at a time)"));
    }
    const char* sides = sides_option(settings.duplex);
    // One-sided printing is checked unless the driver is known to lack duplex. Other modes are
    // checked whenever they have a keyword, whatever the flag says, and the null test keeps a
    // missing keyword out of the comparison.
    const bool test_sides =
        settings.duplex == Duplex::Off ? flags.duplex != TriState::No : sides != nullptr;
    if (test_sides &&
        !option_is(*tree, feature_first_option(*tree, root, "JobDuplexAllDocumentsContiguously"),
                   sides))
        return std::unexpected(not_retained("simplex/duplex setting"));
    // Either keyword satisfies the request, and a printer known to have no colour isn't asked to
    // confirm it.
    if (settings.grayscale && flags.colour != TriState::No) {
        const auto o = feature_first_option(*tree, root, "PageOutputColor");
        if (!option_is(*tree, o, "Monochrome") && !option_is(*tree, o, "Grayscale"))
            return std::unexpected(not_retained("grayscale"));
    }
    return {};
}

}  // namespace ostrel::print
