// ostrel-libs/print/ticket_readers.cpp — the sheet sides of a ticket and the
// imageable margin of capabilities, by the lookup rules.
#include "ostrel-libs/print/ticket_readers.h"

#include <algorithm>

#include "ostrel-libs/print/schema/print_schema_lookup.h"
#include "ostrel-libs/print/src/print_ticket_provider.h"
#include "ostrel-libs/print/utf8_check.h"

namespace ostrel::print {

namespace {

using namespace schema;

// The top-level Features with any of the keyword names, in document order.
template <class Visit>
bool each_feature(const XmlTree& tree, std::initializer_list<std::string_view> names, Visit visit) {
    // Visits the root's direct children, so a Feature nested deeper is not seen. A visitor that
    // returns false ends the walk and makes the whole result false.
    for (NodeId c = tree.node(tree.root()).first_child; c != kNoNode;
         c = tree.node(c).next_sibling) {
        if (!is_psf_element(tree, c, "Feature")) continue;
        if (std::ranges::any_of(names,
                                [&](std::string_view n) { return has_keyword_name(tree, c, n); }))
            if (!visit(c)) return false;
    }
    // Also reached when no feature matched, so an absent setting counts as no objection.
    return true;
}

}  // namespace

// Three walks joined by &&, each of which can veto: sides, then pages per sheet, then binding and
// stapling. After a veto the later walks are not run.
SheetSides read_ticket_sides(std::string_view ticket) {
    const auto tree = XmlTree::parse(ticket);
    if (!tree) return SheetSides::Undetermined;
    SheetSides result = SheetSides::Simplex;
    // Starts from Simplex, and a two-sided option raises it to Duplex.
    const bool plain = each_feature(*tree, {"JobDuplexAllDocumentsContiguously", "DocumentDuplex"},
                                    [&](NodeId f) {
                                        // The first option speaks for the feature; a feature
                                        // without one can't be judged and vetoes.
                                        const auto o = first_option(*tree, f);
                                        if (!o) return false;
                                        // Leaves the result alone, so OneSided after a two-sided
                                        // feature does not take Duplex back.
                                        if (has_keyword_name(*tree, *o, "OneSided")) return true;
                                        if (has_keyword_name(*tree, *o, "TwoSidedLongEdge") ||
                                            has_keyword_name(*tree, *o, "TwoSidedShortEdge")) {
                                            result = SheetSides::Duplex;
                                            return true;
                                        }
                                        // Any other name, a vendor's own included, leaves the
                                        // sides open.
                                        return false;
                                    }) &&
                       each_feature(*tree, {"JobNUpAllDocumentsContiguously", "DocumentNUp"},
                                    [&](NodeId f) {
                                        const auto n = find_integer_value(
                                            *tree, f, ValueHolder::ScoredProperty, "PagesPerSheet");
                                        // A missing or unreadable count passes like 1; from 2 on
                                        // the sheets can't be worked out from the sides alone.
                                        return !(n && *n >= 2);
                                    }) &&
                       each_feature(*tree,
                                    {"JobBindAllDocuments", "DocumentBinding",
                                     "JobStapleAllDocuments", "DocumentStaple"},
                                    [&](NodeId f) {
                                        // Demands an explicit None: a feature that is there
                                        // without an option vetoes too.
                                        const auto o = first_option(*tree, f);
                                        return o && has_keyword_name(*tree, *o, "None");
                                    });
    // A Duplex found in the first walk is dropped when a later walk vetoes.
    return plain ? result : SheetSides::Undetermined;
}

// Finds the size property, then the area inside it, and gives the widest of the four borders. Any
// missing or unreadable number gives no margin, not zero, because zero means printing up to the
// edge.
std::optional<std::uint32_t> read_imageable_margin(std::string_view capabilities) {
    const auto tree = XmlTree::parse(capabilities);
    if (!tree) return std::nullopt;
    NodeId size = kNoNode;
    for (NodeId c = tree->node(tree->root()).first_child; c != kNoNode;
         c = tree->node(c).next_sibling)
        if (is_psf_element(*tree, c, "Property") &&
            has_keyword_name(*tree, c, "PageImageableSize")) {
            size = c;
            // The first PageImageableSize is final, even if its numbers turn out unusable and a
            // later one would do.
            break;
        }
    if (size == kNoNode) return std::nullopt;
    auto value = [&](NodeId at, std::string_view keyword) {
        return find_integer_value(*tree, at, ValueHolder::Property, keyword);
    };
    const auto w = value(size, "ImageableSizeWidth"), h = value(size, "ImageableSizeHeight");
    if (!w || !h) return std::nullopt;
    NodeId area = kNoNode;
    // Searched within the chosen size element, so the area and the paper size belong together.
    for (NodeId c = tree->node(size).first_child; c != kNoNode; c = tree->node(c).next_sibling)
        if (is_psf_element(*tree, c, "Property") && has_keyword_name(*tree, c, "ImageableArea")) {
            area = c;
            break;
        }
    if (area == kNoNode) return std::nullopt;
    const auto ow = value(area, "OriginWidth"), oh = value(area, "OriginHeight");
    const auto ew = value(area, "ExtentWidth"), eh = value(area, "ExtentHeight");
    if (!ow || !oh || !ew || !eh) return std::nullopt;
    // In 64 bits, so a sum past 32 bits is an overrun, not a wrap.
    if (std::uint64_t{*ow} + *ew > *w || std::uint64_t{*oh} + *eh > *h) return std::nullopt;
    // Left, top, right and bottom. The check above keeps the two subtractions from going below
    // zero, which in unsigned numbers would wrap to a huge margin. For a width of 210000, an
    // origin of 4000 and an extent of 200000 the right border is 6000.
    return std::max({*ow, *oh, *w - *ow - *ew, *h - *oh - *eh});
}

// Each failure on the way gives 0, which a caller can't tell from a paper that prints to its
// edges.
double printable_margin_points(Spooler& spooler, const std::string& printer,
                               std::string_view ticket) {
    const auto provider = PrintTicketProvider::open(spooler, printer);
    if (!provider) return 0.0;
    // The ticket goes along with the question, so the answer describes the paper it selects.
    const auto capabilities = provider->print_capabilities(ticket);
    // The presence test comes first, since the second test reads the text. Text that is not valid
    // UTF-8 is not handed to the parser.
    if (!capabilities || utf8_error(*capabilities)) return 0.0;
    const auto margin = read_imageable_margin(*capabilities);
    // 25,400 microns and 72 points make an inch, so 4,000 microns give about 11.34 points. The
    // 72.0 puts the product in floating point, where a large margin can't overflow.
    return margin ? *margin * 72.0 / 25'400.0 : 0.0;
}

}  // namespace ostrel::print
