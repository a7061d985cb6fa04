// ostrel-libs/print/pdf/page_placement.cpp — the turn, the match within half
// a point and the fitting scale; fitting never enlarges a page.
#include "ostrel-libs/print/pdf/page_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ostrel::print {

namespace {

// Compares each page, as it appears after its own rotation, with the one paper size, both in
// points. check_paper_sizes picks a quarter turn first, then the scale, and then skips the page,
// records a placement or fails the whole job. A page that needs no change gets no entry, so
// results must be matched by page_index and not by their position in the list. inches only formats
// the sizes in the error text, where 792 points read as 11.00.
std::string inches(double points) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", points / 72.0);
    return text;
}

}  // namespace

calvix::Expected<std::vector<PagePlacement>, std::string> check_paper_sizes(
    std::span<const PrintPdfPage> pages, double paper_width, double paper_height, bool fit,
    double margin) {
    if (!std::isfinite(paper_width) || !std::isfinite(paper_height) || paper_width <= 0 ||
        paper_height <= 0)
        return std::unexpected(std::string("the printer reported a paper size that is not usable"));
    // A margin that is not finite, not positive or too wide for the paper counts as none, which
    // keeps the available size above zero. A margin of 18 on 612 × 792 leaves 576 × 756.
    const double inset =
        std::isfinite(margin) && margin > 0 && 2 * margin < std::min(paper_width, paper_height)
            ? 2 * margin
            : 0.0;
    const double available_w = paper_width - inset, available_h = paper_height - inset;
    // Paper that is square within the tolerance is neither, so no page is turned for it.
    const bool paper_landscape = paper_width > paper_height + kPaperTolerance;
    const bool paper_portrait = paper_width + kPaperTolerance < paper_height;

    std::vector<PagePlacement> placements;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const PrintPdfPage& page = pages[i];
        const double x0 = page.crop_box[0], y0 = page.crop_box[1];
        const double w = page.crop_box[2] - x0, h = page.crop_box[3] - y0;
        const bool quarter = page.rotation == 90 || page.rotation == 270;
        // The size as seen: a 612 × 792 box with rotation 90 counts as 792 × 612.
        const double ew = quarter ? h : w, eh = quarter ? w : h;
        std::uint32_t turn = 0;
        if (paper_landscape && eh > ew + kPaperTolerance)
            turn = 90;
        else if (paper_portrait && eh + kPaperTolerance < ew)
            turn = 270;
        const double along_w = turn ? eh : ew, along_h = turn ? ew : eh;
        const bool matches = std::abs(along_w - paper_width) <= kPaperTolerance &&
                             std::abs(along_h - paper_height) <= kPaperTolerance;
        const std::uint32_t rotation = (page.rotation + turn) % 360;

        double scale = 1.0;
        if (fit) {
            // Starting from 1 rules out enlarging. A 792 × 1224 page on 612 × 792 paper without
            // margin gives 0.773 and 0.647, and the smaller wins.
            for (const double q : {available_w / along_w, available_h / along_h})
                if (!std::isnan(q)) scale = std::min(scale, q);
        }
        // With a margin, even a page of the paper's own size scales below 1 and so gets a Fit
        // placement.
        if (!fit || (scale == 1.0 && matches)) {
            if (!matches) {
                return std::unexpected("Windows prints one paper size per job: sheet " +
                                       std::to_string(i + 1) + " is " + inches(along_w) + " × " +
                                       inches(along_h) + " in, the job's paper " +
                                       inches(paper_width) + " × " + inches(paper_height) +
                                       " in; print the sheets of each size separately");
            }
            if (turn) {
                PagePlacement p;
                p.kind = PagePlacement::Kind::RotateOnly;
                p.page_index = i;
                p.rotation = rotation;
                placements.push_back(p);
            }
            continue;
        }
        PagePlacement p;
        p.kind = PagePlacement::Kind::Fit;
        p.page_index = i;
        p.rotation = rotation;
        const bool target_turned = rotation == 90 || rotation == 270;
        // The transform acts before the page's rotation, so the target is the paper in unrotated
        // axes, its sides swapped for a quarter turn.
        const double X = target_turned ? paper_height : paper_width;
        const double Y = target_turned ? paper_width : paper_height;
        p.target_size = {X, Y};
        p.box_origin = {x0, y0};
        p.box_size = {w, h};
        // The offsets centre the box and cancel its origin. With X 612, w 792, scale 0.5 and x0
        // 10, the offset is 108 - 5 = 103, so the left edge lands at 108 and the right at 504.
        p.transform = {
            scale, 0, 0, scale, (X - scale * w) / 2 - scale * x0, (Y - scale * h) / 2 - scale * y0};
        placements.push_back(p);
    }
    return placements;
}

}  // namespace ostrel::print
