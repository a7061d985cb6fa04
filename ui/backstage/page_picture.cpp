// ui/backstage/page_picture.cpp — replaying a page's drawing operations:
// clips that last until their restore, strokes no thinner than a pixel
// (as a PDF reader draws hairlines), dashes walked along the path,
// concave fills cut into triangles, text stretched to its printed width.
#include "ui/backstage/page_picture.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "core/unicode.h"
#include "pdf/font_metrics.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::backstage {

namespace {

// The most dash pieces one path adds: a dash far finer than the picture
// would otherwise add a piece per fraction of a pixel.
constexpr int kMaxDashPieces = 20'000;

// Only the low 24 bits of the page colour are kept and the top byte is forced to full alpha, so
// stray high bits can't make a fill translucent: 0x0000FF becomes 0xFF0000FF, opaque red.
ImU32 colour(pdf::PdfColor c) {
    // 0xBBGGRR is the toolkit's byte order already; the alpha is opaque.
    return (c & 0xFFFFFFu) | 0xFF000000u;
}

// Maps page units to screen pixels. Positions use each axis's own scale, and y is not flipped, so
// page coordinates run down from the top edge as the screen's do. Radii, font sizes and widths
// have no axis and take the mean of the two scales: with sx 0.5 and sy 0.6, a length of 3 becomes
// 1.65 pixels.
struct PageToScreen {
    ImVec2 origin;
    float sx = 1, sy = 1;

    ImVec2 at(float x, float y) const { return ImVec2(origin.x + x * sx, origin.y + y * sy); }
    ImVec2 at(const pdf::PdfPoint& p) const { return at(p.first, p.second); }
    float length(float v) const { return v * (sx + sy) / 2; }
    // The floor of one pixel keeps thin borders visible when the page is drawn small; a 0.5 unit
    // line at scale 0.5 would otherwise be a quarter of a pixel wide.
    float stroke(float width) const { return std::max(length(width), 1.0f); }
};

std::vector<ImVec2> screen_points(const PageToScreen& m, std::span<const pdf::PdfPoint> points) {
    std::vector<ImVec2> out;
    out.reserve(points.size());
    for (const pdf::PdfPoint& p : points) out.push_back(m.at(p));
    return out;
}

// Walks the outline segment by segment, with the dash state held outside the loop so the pattern
// runs on round corners. With dashes 4, 2 and a 10 pixel segment it draws 0 to 4 and 6 to 10, and
// the next segment opens with the 2 pixel gap. Needs at least two points, which paint_path
// ensures; an empty list would make `n - 1` wrap.
void dashed_path(ImDrawList& painter, const std::vector<ImVec2>& points, bool closed,
                 std::span<const float> dash, ImU32 col, float thickness) {
    float total = 0;
    for (const float d : dash) total += d;
    // An empty pattern and one of zeros both mean a solid line. This test also guards the code
    // below: `dash[0]` needs an element, and a pattern with no length would never move `t`
    // forward.
    if (!(total > 0)) {
        painter.AddPolyline(points.data(), static_cast<int>(points.size()), col,
                            closed ? ImDrawFlags_Closed : ImDrawFlags_None, thickness);
        return;
    }
    std::size_t element = 0;
    float left = dash[0];
    bool on = true;
    int pieces = 0;
    const std::size_t n = points.size();
    // A closed outline has one segment more, from the last point back to the first, which the
    // modulo on the next index supplies.
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments && pieces < kMaxDashPieces; ++i) {
        const ImVec2 a = points[i], b = points[(i + 1) % n];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        float t = 0;
        while (t < len && pieces < kMaxDashPieces) {
            const float step = std::min(left, len - t);
            // A zero element draws nothing but still takes its turn below, so the on and off order
            // stays right.
            if (on && step > 0) {
                painter.AddLine(ImVec2(a.x + dx * t / len, a.y + dy * t / len),
                                ImVec2(a.x + dx * (t + step) / len, a.y + dy * (t + step) / len),
                                col, thickness);
                ++pieces;
            }
            t += step;
            left -= step;
            if (left <= 0) {
                element = (element + 1) % dash.size();
                left = dash[element];
                // Drawing toggles apart from the element index, so a pattern with an odd count
                // swaps roles on each pass: a single 3 gives 3 on, 3 off.
                on = !on;
            }
        }
    }
}

// Twice the signed area of the triangle o, a, b. With y running down, a positive result is a
// clockwise turn on the screen: (0,0), (4,0), (4,4) gives 16. The convexity test, the ear test and
// the polygon's area all rest on this sign.
float cross(ImVec2 o, ImVec2 a, ImVec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Compares the turn at every corner and fails at the first that bends against the others. Corners
// in a straight line give 0 and are passed over, so extra points along an edge don't send a
// rectangle to the slower concave fill.
bool convex(const std::vector<ImVec2>& p) {
    int sign = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const float c = cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
        if (c == 0) continue;
        const int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

// Works for either winding, since only a mix of strictly negative and strictly positive sides puts
// the point outside. A point on an edge therefore counts as inside, and in fill_concave such a
// point stops the corner from being clipped.
bool inside_triangle(ImVec2 p, ImVec2 a, ImVec2 b, ImVec2 c) {
    const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    const bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// A concave polygon cut into triangles by clipping ears; what is left when
// no ear is found (a self-crossing outline) is filled as a fan.
void fill_concave(ImDrawList& painter, std::vector<ImVec2> p, ImU32 col) {
    float area = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
        area += cross(ImVec2(0, 0), p[i], p[(i + 1) % p.size()]);
    // The sign of the summed area is the outline's winding. Multiplying each corner's cross
    // product by it makes a positive result mean an outward corner whichever way the points run.
    const float turn = area >= 0 ? 1.0f : -1.0f;
    // The flags belong to the whole draw list, so they are put back at the end; otherwise later
    // fills in the list would lose their soft edges too.
    const ImDrawListFlags flags = painter.Flags;
    // Neighbouring triangles' soft edges would leave seams between them.
    painter.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    while (p.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const std::size_t ia = (i + p.size() - 1) % p.size(), ic = (i + 1) % p.size();
            const ImVec2 a = p[ia], b = p[i], c = p[ic];
            // An inward or straight corner can't be an ear.
            if (cross(a, b, c) * turn <= 0) continue;
            bool ear = true;
            // No other remaining corner may lie in the candidate triangle, or clipping it would
            // fill area beyond the outline.
            for (std::size_t j = 0; j < p.size() && ear; ++j)
                if (j != ia && j != i && j != ic && inside_triangle(p[j], a, b, c)) ear = false;
            if (!ear) continue;
            painter.AddTriangleFilled(a, b, c, col);
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // The erase shifts the indices, so the search starts again from the first corner of
            // the shortened list.
            break;
        }
        // Without this a pass that finds no ear would repeat forever, as nothing in the list would
        // have changed.
        if (!clipped) break;
    }
    // Normally three points are left and this draws one triangle.
    for (std::size_t i = 1; i + 1 < p.size(); ++i)
        painter.AddTriangleFilled(p[0], p[i], p[i + 1], col);
    painter.Flags = flags;
}

void paint_path(ImDrawList& painter, const PageToScreen& m, const pdf::OpPath& op) {
    if (op.points.size() < 2) return;
    const std::vector<ImVec2> points = screen_points(m, op.points);
    // Only closed paths are filled. The fill goes down before the stroke so that the outline lies
    // on top of it.
    if (op.fill && op.closed && points.size() >= 3) {
        if (convex(points))
            painter.AddConvexPolyFilled(points.data(), static_cast<int>(points.size()),
                                        colour(*op.fill));
        else
            fill_concave(painter, points, colour(*op.fill));
    }
    if (op.stroke) {
        std::vector<float> dash;
        // Elements above zero are held to at least half a pixel, which limits how many pieces a
        // fine pattern makes. Zero and negative ones become 0, so a pattern made only of these
        // reaches dashed_path as a solid line.
        for (const float d : op.dash) dash.push_back(d > 0 ? std::max(m.length(d), 0.5f) : 0.0f);
        dashed_path(painter, points, op.closed, dash, colour(op.stroke->color),
                    m.stroke(op.stroke->width));
    }
}

// The width on paper in page units, from the standard font's own metrics, which count in
// thousandths of the font size: two glyphs of 500 at size 12 are 12 units wide. `next_code_point`
// moves `i` on, so the loop has no step of its own.
float printed_width(const pdf::OpText& op) {
    float thousandths = 0;
    for (std::size_t i = 0; i < op.text.size();)
        thousandths += pdf::glyph_width(op.font, next_code_point(op.text, i));
    return thousandths * op.size / 1000;
}

// The glyphs are laid down one by one rather than through the toolkit's
// text routine, which skips glyphs outside the clip at their unstretched,
// unturned places; the clip is the draw command's and cuts them exactly.
void paint_text(ImDrawList& painter, const PageToScreen& m, const pdf::OpText& op) {
    const float size = m.length(op.size);
    // Text under half a pixel high is skipped; written this way round, the test also turns away a
    // size that is not a number.
    if (!(size >= 0.5f)) return;
    const TextFont font = family_font(picture_font_family(op.font), size);
    ImFont* face = font.font;
    if (!face || face->FontSize <= 0) return;
    // Glyph boxes and advances are stored at the face's own size, so each use below is multiplied
    // by this.
    const float scale = size / face->FontSize;
    std::vector<const ImFontGlyph*> glyphs;
    float shown = 0;
    for (std::size_t i = 0; i < op.text.size();) {
        const char32_t ch = next_code_point(op.text, i);
        // Code points above 0xFFFF go straight to the fallback glyph, because the cast to a 16-bit
        // ImWchar would cut them down to some other character.
        const ImFontGlyph* g =
            ch <= 0xFFFF ? face->FindGlyph(static_cast<ImWchar>(ch)) : face->FallbackGlyph;
        if (!g) continue;
        glyphs.push_back(g);
        shown += g->AdvanceX * scale;
    }
    const float wanted = m.length(printed_width(op));
    // Fits the screen font's run to the printed width: 50 pixels of glyphs for a wanted 60 give
    // 1.2. Empty or zero-width runs keep 1, which avoids dividing by zero.
    const float stretch = shown > 0 && wanted > 0 ? wanted / shown : 1.0f;
    const ImVec2 base = m.at(op.x, op.y);
    const float ascent = face->Ascent * scale;
    const float c = std::cos(op.angle), s = std::sin(op.angle);
    // A point of the text's own space (x along the baseline, y down from
    // it) on the screen.
    auto place = [&](float x, float y) {
        // The stretch is applied along the baseline before the turn, so it widens letters without
        // making them taller, and at any angle. With y running down, a positive angle turns the
        // text clockwise.
        return ImVec2(base.x + c * x * stretch - s * y, base.y + s * x * stretch + c * y);
    };
    const ImU32 col = colour(op.color);
    // The quads below are written straight into the current draw command, which must therefore
    // carry the font atlas; the matching pop restores the earlier texture.
    painter.PushTextureID(face->ContainerAtlas->TexID);
    float x = 0;
    for (const ImFontGlyph* g : glyphs) {
        // Glyphs with nothing to draw, such as a space, add no quad but still move `x` on.
        if (g->Visible) {
            const float x0 = x + g->X0 * scale, x1 = x + g->X1 * scale;
            // Glyph boxes are measured from the top of the line, while `place` measures from the
            // baseline. With an ascent of 10, a top of 2 becomes -8, eight pixels above the
            // baseline.
            const float y0 = g->Y0 * scale - ascent, y1 = g->Y1 * scale - ascent;
            // PrimQuadUV writes without growing the buffers, so six indices and four vertices must
            // be reserved for each quad first.
            painter.PrimReserve(6, 4);
            painter.PrimQuadUV(place(x0, y0), place(x1, y0), place(x1, y1), place(x0, y1),
                               ImVec2(g->U0, g->V0), ImVec2(g->U1, g->V0), ImVec2(g->U1, g->V1),
                               ImVec2(g->U0, g->V1), col);
        }
        x += g->AdvanceX * scale;
    }
    painter.PopTextureID();
}

}  // namespace

const char* picture_font_family(pdf::PdfStandardFont font) {
    switch (font) {
        case pdf::PdfStandardFont::Helvetica:
            return "cell";
        case pdf::PdfStandardFont::HelveticaBold:
            return "cell-bold";
        case pdf::PdfStandardFont::HelveticaOblique:
            return "cell-italic";
        case pdf::PdfStandardFont::HelveticaBoldOblique:
            return "cell-bold-italic";
        // The four Times faces share one family, as do the four Courier ones, so bold and italic
        // don't show for them; paint_text still gives the run its printed width.
        case pdf::PdfStandardFont::TimesRoman:
        case pdf::PdfStandardFont::TimesBold:
        case pdf::PdfStandardFont::TimesItalic:
        case pdf::PdfStandardFont::TimesBoldItalic:
            return "serif";
        case pdf::PdfStandardFont::Courier:
        case pdf::PdfStandardFont::CourierBold:
        case pdf::PdfStandardFont::CourierOblique:
        case pdf::PdfStandardFont::CourierBoldOblique:
            return "mono";
    }
    return "cell";
}

// The result must keep one entry per image in the page's order, since paint_page_picture looks
// textures up by the image index in the drawing operation.
std::vector<grid::TextureHandle> page_image_textures(toolkit::Context& context,
                                                     const pdf::PdfPage& page) {
    std::vector<grid::TextureHandle> out;
    for (std::size_t i = 0; i < page.images.size(); ++i) {
        const pdf::PdfImage& image = page.images[i];
        const std::size_t pixels = std::size_t{image.width} * image.height;
        std::vector<std::uint8_t> rgba(pixels * 4);
        // Widens three bytes a pixel to four. Pixels beyond the end of `rgb` stay zero, hence
        // transparent; a missing or short alpha plane leaves the pixels it doesn't cover opaque.
        for (std::size_t p = 0; p < pixels && p * 3 + 2 < image.rgb.size(); ++p) {
            rgba[p * 4] = image.rgb[p * 3];
            rgba[p * 4 + 1] = image.rgb[p * 3 + 1];
            rgba[p * 4 + 2] = image.rgb[p * 3 + 2];
            rgba[p * 4 + 3] = image.alpha && p < image.alpha->size() ? (*image.alpha)[p] : 255;
        }
        out.push_back(grid::load_texture(context, "print_preview_image_" + std::to_string(i),
                                         image.width, image.height, rgba));
    }
    return out;
}

void paint_page_picture(ImDrawList& painter, const pdf::PdfPage& page, ImVec2 min, ImVec2 max,
                        std::span<const grid::TextureHandle> textures, unsigned vertex_budget) {
    // Both sides are divisors in the next line, and this form also rejects a value that is not a
    // number.
    if (!(page.width > 0) || !(page.height > 0)) return;
    const PageToScreen m{min, (max.x - min.x) / page.width, (max.y - min.y) / page.height};
    // Clips pushed since each open save; those pushed outside any save last
    // to the end.
    std::vector<int> saved;
    int outer_clips = 0;
    for (const pdf::PageOp& any : page.ops) {
        // Tested between operations, so the one that crosses the budget is still finished and the
        // list can end somewhat above it. Leaving early may leave saves open; the loops at the end
        // pop their clips.
        if (vertex_budget && painter._VtxCurrentIdx > vertex_budget) break;
        if (std::holds_alternative<pdf::OpSave>(any)) {
            saved.push_back(0);
        } else if (std::holds_alternative<pdf::OpRestore>(any)) {
            // A restore with no open save is ignored, so it can't pop the clip the caller pushed.
            if (saved.empty()) continue;
            for (int i = 0; i < saved.back(); ++i) painter.PopClipRect();
            saved.pop_back();
        } else if (const auto* op = std::get_if<pdf::OpClip>(&any)) {
            // The last argument intersects the new clip with the current one, so nested clips can
            // only narrow the area.
            painter.PushClipRect(m.at(op->x, op->y), m.at(op->x + op->w, op->y + op->h), true);
            ++(saved.empty() ? outer_clips : saved.back());
        } else if (const auto* op = std::get_if<pdf::OpFillRect>(&any)) {
            painter.AddRectFilled(m.at(op->x, op->y), m.at(op->x + op->w, op->y + op->h),
                                  colour(op->color));
        } else if (const auto* op = std::get_if<pdf::OpStrokeRect>(&any)) {
            const ImVec2 corners[4] = {m.at(op->x, op->y), m.at(op->x + op->w, op->y),
                                       m.at(op->x + op->w, op->y + op->h),
                                       m.at(op->x, op->y + op->h)};
            painter.AddPolyline(corners, 4, colour(op->stroke.color), ImDrawFlags_Closed,
                                m.stroke(op->stroke.width));
        } else if (const auto* op = std::get_if<pdf::OpPath>(&any)) {
            paint_path(painter, m, *op);
        } else if (const auto* op = std::get_if<pdf::OpCircle>(&any)) {
            const ImVec2 centre = m.at(op->cx, op->cy);
            const float r = m.length(op->r);
            if (op->fill) painter.AddCircleFilled(centre, r, colour(*op->fill));
            if (op->stroke)
                painter.AddCircle(centre, r, colour(op->stroke->color), 0,
                                  m.stroke(op->stroke->width));
        } else if (const auto* op = std::get_if<pdf::OpText>(&any)) {
            paint_text(painter, m, *op);
        } else if (const auto* op = std::get_if<pdf::OpImage>(&any)) {
            // An image without a usable texture is left out and the rest of the page still paints.
            if (op->image < textures.size() && textures[op->image] && textures[op->image]->id)
                painter.AddImage(textures[op->image]->id, m.at(op->x, op->y),
                                 m.at(op->x + op->w, op->y + op->h));
        }
    }
    // Every clip pushed here must be popped before returning, or the caller's own PopClipRect
    // would remove the wrong one.
    for (const int clips : saved)
        for (int i = 0; i < clips; ++i) painter.PopClipRect();
    for (int i = 0; i < outer_clips; ++i) painter.PopClipRect();
}

}  // namespace calvix::ui::backstage
