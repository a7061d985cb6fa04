// ostrel-libs/print/print_ticket.cpp — merging the job's requests onto the
// printer's defaults, confirming the paper and verifying the rest.
#include "ostrel-libs/print/print_ticket.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ostrel-libs/print/print_filters.h"

namespace ostrel::print {

namespace {

std::string not_retained(const char* item) {
    return std::string("the printer's driver did not retain the requested ") + item +
           "; nothing was sent";
}

bool offers(const std::vector<std::string>& list, const std::string& value) {
    return std::ranges::find(list, value) != list.end();
}

bool monochrome(const std::string& mode) {
    return mode == "monochrome" || mode == "process-monochrome" || mode == "auto-monochrome" ||
           mode == "bi-level";
}

const char* sides_keyword(Duplex duplex) {
    switch (duplex) {
        case Duplex::Off:
            return "one-sided";
        case Duplex::LongEdge:
            return "two-sided-long-edge";
        case Duplex::ShortEdge:
            return "two-sided-short-edge";
        default:
            return nullptr;
    }
}

std::string inches(double points) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", points / 72.0);
    return text;
}

}  // namespace

std::uint32_t points_to_microns(double points) {
    const double microns = std::round(points * 25400.0 / 72.0);
    if (!(microns > 0)) return 0;
    return microns >= 4'294'967'295.0 ? 4'294'967'295u : static_cast<std::uint32_t>(microns);
}

std::uint32_t expected_copies(std::uint32_t copies) {
    return std::clamp<std::uint32_t>(copies, 1, 999);
}

std::expected<MergedTicket, std::string> merge_print_ticket(
    const std::string& printer, const std::optional<PrinterCapabilities>& capabilities,
    const JobSettings& settings, double paper_width, double paper_height, bool landscape) {
    if (!capabilities) return std::unexpected(std::string("Cannot get print capabilities"));
    const PrinterCapabilities& caps = *capabilities;

    // The paper: the printer's own paper of the page's size, when it has one.
    std::optional<MediaSizeEntry> chosen;
    const bool usable = std::isfinite(paper_width) && std::isfinite(paper_height) &&
                        paper_width > 0 && paper_height > 0 && paper_width <= 14'400 &&
                        paper_height <= 14'400;
    if (usable) {
        const std::uint32_t w = points_to_microns(paper_width), h = points_to_microns(paper_height);
        const auto candidates =
            media_size_candidates(caps.media, 0, std::min(w, h), std::max(w, h));
        const auto best = std::ranges::min_element(candidates, {}, &MediaSizeCandidate::distance);
        if (best != candidates.end()) chosen = *best->entry;
    }
    if (!chosen && !settings.fit_to_paper)
        return std::unexpected(
            printer + " has no " + inches(paper_width) + " × " + inches(paper_height) +
            " inch paper; choose a paper size it has, or add this one in its driver");

    // The driver's part: what the printer cannot do becomes its default.
    SpoolTicket t;
    const std::uint32_t copies = expected_copies(settings.copies);
    t.copies = copies <= std::max<std::uint32_t>(caps.copies_max, 1) ? copies : 1;
    t.collated = settings.collate && caps.collates;
    const char* sides = sides_keyword(settings.duplex);
    t.sides = sides && offers(caps.sides, sides) ? sides : caps.default_sides;
    t.color_mode = caps.default_color_mode;
    if (settings.grayscale) {
        for (const std::string& mode : caps.color_modes)
            if (monochrome(mode)) {
                t.color_mode = mode;
                break;
            }
    }
    t.media = chosen ? chosen : caps.default_media;
    const int wanted_orientation = landscape ? 4 : 3;
    t.orientation =
        std::ranges::find(caps.orientations, wanted_orientation) != caps.orientations.end()
            ? wanted_orientation
            : caps.default_orientation;
    t.scaling = offers(caps.scaling, "none") ? "none" : caps.default_scaling;

    std::optional<std::pair<std::uint32_t, std::uint32_t>> expected;
    if (chosen) expected = std::pair{chosen->width, chosen->height};
    const auto paper = confirm_media_size(t, expected, landscape, !caps.scaling.empty());
    if (!paper) return std::unexpected(paper.error());
    return MergedTicket{std::move(t), paper->first, paper->second};
}

std::expected<std::pair<std::uint32_t, std::uint32_t>, std::string> confirm_media_size(
    const SpoolTicket& ticket, std::optional<std::pair<std::uint32_t, std::uint32_t>> expected,
    bool landscape, bool printer_scales) {
    if (!ticket.media)
        return std::unexpected(
            std::string("the printer's driver did not confirm the paper size; nothing was sent"));
    const std::uint32_t w = ticket.media->width, h = ticket.media->height;
    if (w == 0 || h == 0)
        return std::unexpected(std::string(
            "the printer's driver gave a paper without a size (a roll?); nothing was sent"));
    if (expected) {
        auto near = [](std::uint32_t a, std::uint32_t b) {
            return (a > b ? a - b : b - a) <= kSamePaperMicrons;
        };
        const auto [ew, eh] = *expected;
        if (!(near(w, ew) && near(h, eh)) && !(near(w, eh) && near(h, ew)))
            return std::unexpected(
                std::string("the printer's driver changed the paper size; nothing was sent (choose "
                            "a paper size it has)"));
    }
    if (ticket.orientation != (landscape ? 4 : 3))
        return std::unexpected(
            std::string("the printer's driver changed the orientation; nothing was sent"));
    if (printer_scales && ticket.scaling != "none")
        return std::unexpected(
            std::string("the printer's driver would scale the sheets; nothing was sent"));
    return std::pair{w, h};
}

std::expected<void, std::string> verify_ticket(const SpoolTicket& ticket,
                                               const JobSettings& settings, std::size_t pages,
                                               const CapabilityFlags& flags) {
    const std::uint32_t copies = expected_copies(settings.copies);
    if (ticket.copies != copies) return std::unexpected(not_retained("copy count"));
    if (copies >= 2 && pages >= 2 && ticket.collated != settings.collate) {
        if (flags.collate == TriState::No) {
            if (settings.collate)
                return std::unexpected(
                    std::string("the printer's driver can't collate copies; nothing was sent (turn "
                                "collation off, or print one "
                                "copy at a time)"));
        } else {
            return std::unexpected(not_retained("collation"));
        }
    }
    const char* sides = sides_keyword(settings.duplex);
    const bool test_sides =
        settings.duplex == Duplex::Off ? flags.duplex != TriState::No : sides != nullptr;
    if (test_sides && ticket.sides != sides)
        return std::unexpected(not_retained("simplex/duplex setting"));
    if (settings.grayscale && flags.colour != TriState::No && !monochrome(ticket.color_mode))
        return std::unexpected(not_retained("grayscale"));
    return {};
}

SheetSides read_ticket_sides(const SpoolTicket& ticket) {
    if (ticket.sides == "one-sided") return SheetSides::Simplex;
    if (ticket.sides.starts_with("two-sided")) return SheetSides::Duplex;
    return SheetSides::Undetermined;
}

CapabilityFlags printer_capability_flags(const std::optional<PrinterCapabilities>& capabilities) {
    if (!capabilities) return {};
    CapabilityFlags flags;
    flags.duplex = capabilities->sides.empty() ? TriState::No : TriState::Yes;
    flags.colour = std::ranges::any_of(capabilities->color_modes,
                                       [](const std::string& m) { return !monochrome(m); })
                       ? TriState::Yes
                       : TriState::No;
    flags.collate = capabilities->collates ? TriState::Yes : TriState::No;
    return flags;
}

DuplexSupport printer_duplex_support(const std::optional<PrinterCapabilities>& capabilities) {
    if (!capabilities) return DuplexSupport::Undetermined;
    return std::ranges::any_of(capabilities->sides,
                               [](const std::string& s) { return s.starts_with("two-sided"); })
               ? DuplexSupport::Offered
               : DuplexSupport::None;
}

double printable_margin_points(const SpoolTicket& ticket) {
    if (!ticket.media) return 0.0;
    const MediaSizeEntry& m = *ticket.media;
    const std::uint32_t widest =
        std::max({m.margin_left, m.margin_bottom, m.margin_right, m.margin_top});
    return widest * 72.0 / 25'400.0;
}

}  // namespace ostrel::print
