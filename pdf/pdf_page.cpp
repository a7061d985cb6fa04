// pdf/pdf_page.cpp — the drawing operations of a page: graphics states,
// clipping, rectangles, lines, paths and circles, text in runs per font,
// images and link annotations.
#include <algorithm>
#include <cmath>

#include "core/unicode.h"
#include "pdf/pdf_document.h"

namespace calvix::pdf {

namespace {

bool finite(float v) {
    return std::isfinite(v);
}

void put(std::string& out, float v) {
    append_pdf_number(out, v);
}

void put_sp(std::string& out, float v) {
    append_pdf_number(out, v);
    out += ' ';
}

// A negative, zero or non-finite width becomes 0, which PDF draws as the thinnest line the device
// can make, so the line does not vanish.
void append_line_width(std::string& out, float w) {
    put(out, finite(w) && w > 0 ? w : 0.0f);
}

void append_color(std::string& out, PdfColor color, bool stroking) {
    put_sp(out, static_cast<float>(color & 0xFF) / 255.0f);
    put_sp(out, static_cast<float>((color >> 8) & 0xFF) / 255.0f);
    put_sp(out, static_cast<float>((color >> 16) & 0xFF) / 255.0f);
    out += stroking ? "RG" : "rg";
}

bool control_char(char32_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

void append_utf16_hex(std::string& out, char32_t ch) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Writes four digits with leading zeros, so every UTF-16 unit takes the same length in the hex
    // string.
    auto unit = [&](std::uint32_t u) {
        out += kHex[(u >> 12) & 15];
        out += kHex[(u >> 8) & 15];
        out += kHex[(u >> 4) & 15];
        out += kHex[u & 15];
    };
    // Characters above U+FFFF need a surrogate pair: for U+1F600, v is 0xF600, and the units are
    // D83D and DE00.
    if (ch > 0xFFFF) {
        const std::uint32_t v = ch - 0x10000;
        unit(0xD800 + (v >> 10));
        unit(0xDC00 + (v & 0x3FF));
    } else {
        unit(ch);
    }
}

}  // namespace

std::string pdf_color_op(PdfColor color, bool stroking) {
    std::string out;
    append_color(out, color, stroking);
    return out;
}

// An empty result means a solid line, since callers place it between "[" and "]". Values after the
// eighth are neither checked nor written; negative ones count as 0, so {3, -1} gives "3 0".
std::string pdf_dash_array(std::span<const float> values) {
    std::string out;
    bool visible = false;
    const std::size_t n = std::min<std::size_t>(values.size(), 8);
    for (std::size_t i = 0; i < n; ++i)
        if (!finite(values[i])) return {};
    for (std::size_t i = 0; i < n; ++i) {
        const float v = values[i] > 0 ? values[i] : 0.0f;
        // Tests the value as it will be written, with three decimals: 0.0004 would print as 0. PDF
        // does not allow a dash array of zeros only, so such input has to end as a solid line.
        if (std::round(std::min(v, 10'000'000.0f) * 1000.0f) > 0) visible = true;
        if (i) out += ' ';
        put(out, v);
    }
    return visible ? out : std::string();
}

// The size is checked before the operation is added, so the content may pass the bound by one
// operation, but an operation is never cut in the middle.
void PdfPage::append(const std::string& op) {
    if (content.size() > kMaxContentBytes) return;
    content += op;
    content += '\n';
}

// Must be called before append for the same operation: both then see the same content size and
// accept or drop it together. Called afterwards, it would miss the operation that crosses the
// bound.
void PdfPage::keep(PageOp op) {
    if (record && content.size() <= kMaxContentBytes) ops.push_back(std::move(op));
}

void PdfPage::keep_path(std::span<const PdfPoint> points, bool closed, std::optional<PdfColor> fill,
                        std::optional<PdfStroke> stroke, std::span<const float> dash) {
    // Returns before the points are copied, so pages that do not record pay nothing for the copy.
    if (!record) return;
    OpPath path{{points.begin(), points.end()}, closed, fill, stroke, {}};
    // Same rule as append_line_width, so the recorded stroke has the width the content got.
    if (path.stroke && !(finite(path.stroke->width) && path.stroke->width > 0))
        path.stroke->width = 0;
    // The dash the content got: none when the values make no visible dash.
    if (!pdf_dash_array(dash).empty())
        for (std::size_t i = 0; i < std::min<std::size_t>(dash.size(), 8); ++i)
            path.dash.push_back(std::max(dash[i], 0.0f));
    keep(std::move(path));
}

// Writes past the content bound on purpose of balance: were a "q" or "Q" dropped once the page is
// full, the pairs in the stream would no longer match. The recorded list skips the bound for the
// same reason.
void PdfPage::save() {
    // Stops at the largest 32-bit value instead of wrapping to 0, which would make restore ignore
    // its calls.
    if (depth < 4'294'967'295u) ++depth;
    if (record) ops.emplace_back(OpSave{});
    content += "q\n";
}

void PdfPage::restore() {
    // A restore without a matching save is ignored, because a "Q" with no saved state is an error
    // in a content stream.
    if (depth == 0) return;
    --depth;
    if (record) ops.emplace_back(OpRestore{});
    content += "Q\n";
}

// Unlike the drawing operations, this one never skips its work: unusable numbers become 0. A
// negative or non-finite width or height thus gives an empty clip that hides what follows, rather
// than no clip at all.
void PdfPage::clip_rect(float x, float y, float w, float h) {
    auto or_zero = [](float v) { return finite(v) ? v : 0.0f; };
    std::string op;
    put_sp(op, or_zero(x));
    put_sp(op, or_zero(height - (y + h)));
    put_sp(op, or_zero(std::max(w, 0.0f)));
    put_sp(op, or_zero(std::max(h, 0.0f)));
    // "W" takes effect only with the next painting operator; "n" is the one that ends the path
    // without painting it.
    op += "re W n";
    keep(OpClip{or_zero(x), or_zero(y), or_zero(std::max(w, 0.0f)), or_zero(std::max(h, 0.0f))});
    append(op);
}

void PdfPage::fill_rect(float x, float y, float w, float h, PdfColor color) {
    // Finite checks come with the size checks because an infinite width would pass `w <= 0`.
    if (!finite(x) || !finite(y) || !finite(w) || !finite(h) || w <= 0 || h <= 0) return;
    std::string op;
    op.reserve(48);
    append_color(op, color, false);
    op += '\n';
    put_sp(op, x);
    // PDF wants the lower-left corner, measured upward. On a page 792 high, y = 10 and h = 20 give
    // 792 - 30 = 762.
    put_sp(op, height - (y + h));
    put_sp(op, w);
    put_sp(op, h);
    op += "re f";
    keep(OpFillRect{x, y, w, h, color});
    append(op);
}

void PdfPage::stroke_rect(float x, float y, float w, float h, float line_width, PdfColor color) {
    // Zero and negative sizes are let through here, unlike in fill_rect, so a rectangle of no
    // height still strokes as a line.
    if (!finite(x) || !finite(y) || !finite(w) || !finite(h)) return;
    std::string op;
    append_color(op, color, true);
    op += '\n';
    append_line_width(op, line_width);
    // The dash pattern belongs to the graphics state and outlasts the operation that set it; the
    // empty array clears what an earlier line may have left.
    op += " w [] 0 d\n";
    put_sp(op, x);
    put_sp(op, height - (y + h));
    put_sp(op, w);
    put_sp(op, h);
    op += "re S";
    keep(OpStrokeRect{x, y, w, h, {color, finite(line_width) && line_width > 0 ? line_width : 0}});
    append(op);
}

void PdfPage::line(float x1, float y1, float x2, float y2, float line_width, PdfColor color,
                   std::span<const float> dash) {
    if (!finite(x1) || !finite(y1) || !finite(x2) || !finite(y2)) return;
    std::string op;
    op.reserve(64);
    append_color(op, color, true);
    op += '\n';
    append_line_width(op, line_width);
    op += " w [";
    // Dashes of 3 and 2 give "[3 2] 0 d"; an empty result leaves "[]", a solid line.
    op += pdf_dash_array(dash);
    op += "] 0 d\n";
    put_sp(op, x1);
    put_sp(op, height - y1);
    op += "m ";
    put_sp(op, x2);
    put_sp(op, height - y2);
    op += "l S";
    const PdfPoint ends[2] = {{x1, y1}, {x2, y2}};
    // The raw width and dashes can be passed on, as keep_path applies the same corrections as the
    // content text.
    keep_path(ends, false, std::nullopt, PdfStroke{color, line_width}, dash);
    append(op);
}

// Only builds the path; the caller has to add a painting operator. The first point starts it with
// "m", the others extend it with "l", and "h" draws the closing edge back to the start.
void PdfPage::append_path(std::string& out, std::span<const PdfPoint> points, bool closed) const {
    bool first = true;
    for (const auto& [x, y] : points) {
        put_sp(out, x);
        put_sp(out, height - y);
        out += first ? "m " : "l ";
        first = false;
    }
    if (closed) out += 'h';
}

namespace {

bool points_usable(std::span<const PdfPoint> points) {
    // One point makes no segment. A single non-finite coordinate rejects the whole path, since
    // leaving out just that point would change its shape.
    if (points.size() < 2) return false;
    return std::all_of(points.begin(), points.end(),
                       [](const PdfPoint& p) { return finite(p.first) && finite(p.second); });
}

// The fill colour and the stroke's colour, width and `dash_and_join` of a
// painted path.
void append_paint_setup(std::string& op, const std::optional<PdfColor>& fill,
                        const std::optional<PdfStroke>& stroke, std::string_view dash_and_join) {
    // Colours, width and dashes must all be written before the path begins: PDF allows no state
    // changes between building a path and painting it.
    if (fill) {
        append_color(op, *fill, false);
        op += '\n';
    }
    if (stroke) {
        append_color(op, stroke->color, true);
        op += '\n';
        append_line_width(op, stroke->width);
        op += dash_and_join;
    }
}

// Expects at least one flag to be set, which polygon and circle check beforehand; with neither it
// would choose "S". "B" fills first and strokes on top.
void paint_op(std::string& out, bool fill, bool stroke) {
    out += fill && stroke ? " B" : fill ? " f" : " S";
}

}  // namespace

void PdfPage::polyline(std::span<const PdfPoint> points, float line_width, PdfColor color,
                       std::span<const float> dash) {
    if (!points_usable(points)) return;
    std::string op;
    append_color(op, color, true);
    op += '\n';
    append_line_width(op, line_width);
    op += " w [";
    op += pdf_dash_array(dash);
    // "1 j" selects round joins, so sharp corners do not grow long miter points.
    op += "] 0 d 1 j\n";
    append_path(op, points, false);
    op += " S";
    keep_path(points, false, std::nullopt, PdfStroke{color, line_width}, dash);
    append(op);
}

void PdfPage::polygon(std::span<const PdfPoint> points, std::optional<PdfColor> fill,
                      std::optional<PdfStroke> stroke) {
    if (!points_usable(points) || (!fill && !stroke)) return;
    std::string op;
    append_paint_setup(op, fill, stroke, " w [] 0 d 1 j\n");
    append_path(op, points, true);
    paint_op(op, fill.has_value(), stroke.has_value());
    keep_path(points, true, fill, stroke, {});
    append(op);
}

void PdfPage::circle(float cx, float cy, float r, std::optional<PdfColor> fill,
                     std::optional<PdfStroke> stroke) {
    if (!finite(cx) || !finite(cy) || !finite(r) || r <= 0 || (!fill && !stroke)) return;
    // Distance of the Bézier control points from the ends of each quarter arc, along the tangent;
    // with this factor four cubic curves come very close to a circle. For r = 10 it is about 5.52.
    const float k = 0.5522848f * r;
    const float c = height - cy;
    std::string op;
    append_paint_setup(op, fill, stroke, " w [] 0 d\n");
    put_sp(op, cx + r);
    put_sp(op, c);
    op += "m ";
    // Each row holds two control points and an end point, and starts where the row before ended.
    // The path runs from the rightmost point over the top, as y grows upward here, and comes back
    // to its start.
    const float curves[4][6] = {
        {cx + r, c + k, cx + k, c + r, cx, c + r},
        {cx - k, c + r, cx - r, c + k, cx - r, c},
        {cx - r, c - k, cx - k, c - r, cx, c - r},
        {cx + k, c - r, cx + r, c - k, cx + r, c},
    };
    for (const auto& curve : curves) {
        for (const float v : curve) put_sp(op, v);
        op += "c ";
    }
    op += 'h';
    paint_op(op, fill.has_value(), stroke.has_value());
    keep(OpCircle{cx, cy, r, fill, stroke});
    append(op);
}

// Writes one text object that may switch fonts several times. The matrix is set once; each "Tj"
// moves the text position on by its own width, so the next run continues where the last one
// stopped.
void PdfPage::text(float x, float y, float size, PdfStandardFont font, PdfColor color,
                   std::string_view text, float angle) {
    if (text.empty() || !finite(x) || !finite(y) || !finite(size) || size <= 0) return;
    const float c = finite(angle) ? std::cos(angle) : 1.0f;
    const float s = finite(angle) ? std::sin(angle) : 0.0f;
    std::string op = "BT\n";
    append_color(op, color, false);
    op += '\n';
    // The signs turn the baseline clockwise in PDF's upward y: a quarter turn has c = 0 and s = 1,
    // so the matrix starts "0 -1" and the text runs down the page.
    for (const float v : {c, -s, s, c, x, height - y}) put_sp(op, v);
    op += "Tm\n";
    std::string size_text;
    append_pdf_number(size_text, std::min(size, 10'000.0f));
    const auto standard = static_cast<std::size_t>(font);
    for (std::size_t i = 0; i < text.size();) {
        std::size_t at = i;
        // The first character decides the font of the run. The inner loop tests that same
        // character again and accepts it, so each run consumes at least one and the outer loop
        // always ends.
        const bool cjk = needs_cjk_font(next_code_point(text, at));
        std::size_t end = i;
        std::string run;
        while (end < text.size()) {
            std::size_t next = end;
            const char32_t ch = next_code_point(text, next);
            if (needs_cjk_font(ch) != cjk) break;
            // Only CJK runs collect hex here; a standard run is encoded later from its slice of
            // the source text.
            if (cjk) append_utf16_hex(run, ch);
            end = next;
        }
        const std::size_t index = cjk ? kCjkFont : standard;
        fonts_used[index] = true;
        // Resource names count from 1: Helvetica, index 0, is /F1 and the CJK font, index 12, is
        // /F13.
        op += "/F" + std::to_string(index + 1) + " " + size_text + " Tf\n";
        op += cjk ? "<" + run + ">" : pdf_literal_string(text.substr(i, end - i));
        op += " Tj\n";
        i = end;
    }
    op += "ET";
    // Keeps the whole text, not the runs, with the size and angle limited as in the content.
    keep(OpText{x, y, std::min(size, 10'000.0f), font, color, std::string(text),
                finite(angle) ? angle : 0.0f});
    append(op);
}

void PdfPage::draw_image(float x, float y, float w, float h, std::span<const std::uint8_t> rgba,
                         std::uint32_t pixel_width, std::uint32_t pixel_height) {
    // Multiplied in 64 bits, since two 32-bit sides can overflow 32 bits and slip under the pixel
    // limit.
    const std::uint64_t pixels = std::uint64_t{pixel_width} * pixel_height;
    // Runs before anything is allocated. Bytes beyond the needed four per pixel are ignored.
    if (pixels == 0 || pixels > kMaxImagePixels || rgba.size() < pixels * 4) return;
    if (!finite(w) || !finite(h) || w <= 0 || h <= 0 || !finite(x) || !finite(y)) return;
    PdfImage image;
    image.width = pixel_width;
    image.height = pixel_height;
    image.rgb.resize(pixels * 3);
    std::vector<std::uint8_t> alpha(pixels);
    bool opaque = true;
    for (std::uint64_t p = 0; p < pixels; ++p) {
        image.rgb[p * 3] = rgba[p * 4];
        image.rgb[p * 3 + 1] = rgba[p * 4 + 1];
        image.rgb[p * 3 + 2] = rgba[p * 4 + 2];
        alpha[p] = rgba[p * 4 + 3];
        opaque = opaque && alpha[p] == 255;
    }
    // One pixel with alpha below 255 is enough to keep the whole channel; a fully opaque image
    // goes without it.
    if (!opaque) image.alpha = std::move(alpha);
    images.push_back(std::move(image));
    // The operation carries its own "q" and "Q", so the scaling matrix does not affect later
    // drawing and `depth` stays as it was.
    std::string op = "q ";
    put_sp(op, w);
    op += "0 0 ";
    put_sp(op, h);
    put_sp(op, x);
    put_sp(op, height - (y + h));
    // Relies on the image having been added already: the first one makes the size 1 and is named
    // /Im1, while the recorded operation keeps its index 0.
    op += "cm /Im" + std::to_string(images.size()) + " Do Q";
    keep(OpImage{x, y, w, h, images.size() - 1});
    append(op);
}

void PdfPage::add_link(float x, float y, float w, float h, LinkTarget target) {
    if (!finite(x) || !finite(y) || !finite(w) || !finite(h) || w <= 0 || h <= 0) return;
    if (links.size() >= kMaxPageLinks) return;
    const float x2 = x + w, y2 = y + h;
    // Two finite floats can still add up to infinity.
    if (!finite(x2) || !finite(y2)) return;
    const float right = std::min(x2, width), left = std::max(x, 0.0f);
    const float bottom = std::min(y2, height), top = std::max(y, 0.0f);
    if (!(right > left) || !(bottom > top)) return;
    // Stores the visible part, flipped. On a 600 × 800 page, x = -10, y = 20, w = 50, h = 30
    // becomes x from 0 to 40 and y from 750 to 780.
    links.push_back({std::move(target), left, height - bottom, right, height - top});
}

void PdfPage::add_uri_link(float x, float y, float w, float h, std::string_view uri) {
    const std::size_t colon = uri.find(':');
    if (colon == std::string_view::npos) return;
    // The lowercase copy serves the comparison only; the link keeps the address as it was given,
    // so "HTTP:" is accepted and stored in capitals.
    std::string scheme(uri.substr(0, colon));
    for (char& ch : scheme)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (scheme != "http" && scheme != "https" && scheme != "mailto") return;
    // The second test refuses an address that ends right after its scheme, such as "mailto:".
    if (uri.size() > kMaxUriBytes || colon + 1 == uri.size()) return;
    // One control character anywhere rejects the whole address instead of being removed from it.
    for (std::size_t i = 0; i < uri.size();)
        if (control_char(next_code_point(uri, i))) return;
    add_link(x, y, w, h, std::string(uri));
}

void PdfPage::add_page_link(float x, float y, float w, float h, std::size_t page, float target_x,
                            float target_y) {
    // The target stays in top-left coordinates, unlike the rectangle, which add_link flips. The
    // page index is stored without a check, so a link may name a page that is added later.
    if (!finite(target_x) || !finite(target_y)) return;
    add_link(x, y, w, h, PageTarget{page, target_x, target_y});
}

}  // namespace calvix::pdf
