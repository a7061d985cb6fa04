// engine/command_families/print/sheet_objects.cpp — pictures and shapes on printed pages.
#include "engine/command_families/print/sheet_objects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "chart/canvas.h"
#include "chart/render/render_chart.h"
#include "chart/render/render_sparkline.h"
#include "chart/render/sparkline_points.h"
#include "chart/resolved_chart.h"
#include "core/image_header.h"
#include "engine/command_families/print/cell_print_format.h"
#include "engine/command_families/print/chart_primitives.h"
#include "engine/command_families/print/text/print_text_layout.h"
#include "engine/limits.h"
#include "model/objects/chart.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"
#include "model/objects/sparkline.h"
#include "model/sheet.h"
#include "model/sheet_objects.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Draws the sparklines, pictures, shapes and charts that overlap a page's cell area, clipped to
// that area, and fits single pictures into a rectangle. Anchored objects are first placed in sheet
// pixels and then converted to points; one that crosses a page break is placed on each page it
// touches, with the clip cutting off the rest. Pictures are reduced to about the resolution they
// print at before they are embedded, and the caller's picture map carries the prepared ones from
// page to page.
constexpr chart::Rgba kSparklineDefault = chart::Rgba::from_channels(21, 96, 130);

// Chart texts measured as the page prints them.
class StandardFontMeasure final : public chart::TextMeasure {
  public:
    float measure(std::string_view text, float size, bool bold) const override {
        return pdf::pdf_text_width(text, size, bold);
    }
};

void draw_sparkline(pdf::PdfPage& pdf, const PrintPage& page, const model::Sparkline& line) {
    const model::Workbook& wb = *page.workbook;
    const std::vector<chart::PointValue> points =
        chart::sparkline_points(wb, page.sheet_index, line, kMaxPrintedSparklinePoints);
    // The default stays when the sparkline's own colour doesn't resolve to an RGB value.
    chart::Rgba color = kSparklineDefault;
    if (const auto rgb = line.color.to_rgb(*wb.theme))
        color = chart::Rgba::from_channels(rgb->r, rgb->g, rgb->b);
    const PrintRect r = page.range_rect({line.cell, line.cell});
    // Laid out in sheet pixels and scaled back by ppp when drawn, so line widths and markers
    // shrink with the print scale as the cell does.
    const auto primitives = chart::render_sparkline(line.kind, points, color, line.markers,
                                                    r.w / page.ppp, r.h / page.ppp);
    draw_chart_primitives(pdf, primitives, r.x, r.y, page.ppp);
}

// Pixels for printing at 150 per inch over `points`, 1 to 4,000.
std::uint32_t target_side(float points) {
    // 72 points make 150 pixels. A size that isn't finite falls back to 1, since converting it to
    // an integer would be undefined.
    const double px = std::ceil(static_cast<double>(points) / 72.0 * 150.0);
    return static_cast<std::uint32_t>(
        std::clamp(std::isfinite(px) ? px : 1.0, 1.0, double{kMaxPrintedPictureSide}));
}

// Reduced, keeping its aspect, to fit target_w × target_h; a smaller
// picture stays as it is.
DecodedImage fit_within(DecodedImage image, std::uint32_t target_w, std::uint32_t target_h) {
    if (image.width <= target_w && image.height <= target_h) return image;
    // The tighter side decides: 1000 × 500 into 600 × 200 gives min(0.6, 0.4) = 0.4, so the longer
    // side becomes 400 and the picture 400 × 200.
    const double ratio = std::min(double(target_w) / image.width, double(target_h) / image.height);
    const auto box = static_cast<std::uint32_t>(
        std::max(1.0, std::round(ratio * std::max(image.width, image.height))));
    return downscale_to_fit(std::move(image), box);
}

// Ties the area's edges in sheet pixels to the page: the point (x0, y0) is where (range_left,
// range_top) prints.
struct ObjectFrame {
    double range_left, range_top, range_right, range_bottom;  // sheet pixels
    float x0, y0, ppp;
};

// Gives the object's full rectangle on the page, which may extend beyond the area, or none when
// nothing of it falls inside. The caller must have set a clip.
std::optional<PrintRect> place_object_frame(const ObjectFrame& f, const model::Sheet& sheet,
                                            const model::Anchor& a) {
    const double x = sheet.col_left(a.cell.col) + a.dx, y = sheet.row_top(a.cell.row) + a.dy;
    const double w = std::max<double>(a.width, 0), h = std::max<double>(a.height, 0);
    // Zero, negative and NaN sizes all end here, because a comparison with NaN is false.
    if (!(w > 0) || !(h > 0)) return std::nullopt;
    // The comparisons are strict, so an object that only touches the area's edge isn't drawn on
    // this page.
    if (!(x < f.range_right && x + w > f.range_left && y < f.range_bottom && y + h > f.range_top))
        return std::nullopt;
    return PrintRect{static_cast<float>(f.x0 + (x - f.range_left) * f.ppp),
                     static_cast<float>(f.y0 + (y - f.range_top) * f.ppp),
                     static_cast<float>(w * f.ppp), static_cast<float>(h * f.ppp)};
}

// Checks the size stated in the header before decoding, so an oversized picture is rejected
// without unpacking its pixels. The result has the resolution suited to `r`.
std::optional<DecodedImage> prepare_picture(std::span<const std::uint8_t> bytes,
                                            const PrintRect& r) {
    const auto header = read_image_header(bytes);
    // The product is taken in 64 bits; two large 32-bit sides could otherwise wrap to a small
    // number and pass.
    if (!header || header->width == 0 || header->height == 0 ||
        std::uint64_t{header->width} * header->height > kMaxFloatingPixels)
        return std::nullopt;
    const DecodeLimits limits{0xFFFF'FFFFu, kMaxFloatingPixels, kMaxFloatingPixels * 5};
    auto image = decode_image(bytes, limits);
    if (!image) return std::nullopt;
    return fit_within(std::move(*image), target_side(r.w), target_side(r.h));
}

// Lengths given in sheet pixels are multiplied by `ppp`, while font sizes are already points and
// take only `scale`. The text is drawn after the outline and fill, so it lies on top.
void draw_shape(pdf::PdfPage& pdf, const model::Workbook& wb, const model::Shape& shape,
                const PrintRect& r, float ppp, float scale) {
    using model::ShapeKind;
    const model::Theme& theme = *wb.theme;
    const model::ShapeFormat format = shape.format.value_or(model::ShapeFormat{});
    std::optional<pdf::PdfColor> fill;
    if (const auto rgb = shape.fill.to_rgb(theme)) fill = pdf_color(*rgb);
    std::optional<pdf::PdfStroke> outline;
    if (const auto rgb = shape.line.to_rgb(theme); rgb && !format.no_line)
        outline = pdf::PdfStroke{pdf_color(*rgb), std::max(0.75f * ppp, 0.25f)};
    const auto [x, y, w, h] = r;
    switch (shape.kind) {
        case ShapeKind::Line:
        case ShapeKind::Arrow: {
            // A line has to have some colour: the outline's, else the fill's, else 0, which is
            // black.
            const pdf::PdfColor color = outline ? outline->color : fill.value_or(0);
            pdf.line(x, y, x + w, y + h, std::max(ppp, 0.3f), color);
            if (shape.kind == ShapeKind::Arrow) {
                // The head's two rear corners lie 8 pixels back from the tip, each turned 0.4
                // radians (about 23 degrees) from the line's direction. atan2 also copes with a
                // vertical line, where w is 0.
                const float angle = std::atan2(h, w), back = 8 * ppp;
                const pdf::PdfPoint head[] = {
                    {x + w, y + h},
                    {x + w - back * std::cos(angle + 0.4f), y + h - back * std::sin(angle + 0.4f)},
                    {x + w - back * std::cos(angle - 0.4f), y + h - back * std::sin(angle - 0.4f)}};
                pdf.polygon(head, color, std::nullopt);
            }
            break;
        }
        case ShapeKind::Ellipse: {
            std::vector<pdf::PdfPoint> points;
            // The ellipse is approximated by a polygon with a corner every 5 degrees.
            for (int k = 0; k < 72; ++k) {
                const float t = static_cast<float>(k) * 2 * std::numbers::pi_v<float> / 72;
                points.emplace_back(x + w / 2 + w / 2 * std::cos(t),
                                    y + h / 2 + h / 2 * std::sin(t));
            }
            pdf.polygon(points, fill, outline);
            break;
        }
        case ShapeKind::Triangle: {
            const pdf::PdfPoint points[] = {{x + w / 2, y}, {x + w, y + h}, {x, y + h}};
            pdf.polygon(points, fill, outline);
            break;
        }
        // Every remaining kind, text boxes included, is drawn as a plain rectangle.
        default: {
            const pdf::PdfPoint points[] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
            pdf.polygon(points, fill, outline);
            break;
        }
    }
    const std::string_view text = shape.text.view();
    if (text.empty()) return;
    // The limits apply to the size before scaling, so a small print scale can still take the text
    // below 1 point.
    const float size = std::clamp(format.font_size.value_or(11.0f), 1.0f, 4'000.0f) * scale;
    const pdf::PdfStandardFont font = pdf::standard_font(
        pdf::pdf_font_family(format.font.value_or("")), format.bold, format.italic);
    pdf::PdfColor color = 0;
    if (format.text_color)
        if (const auto rgb = format.text_color->to_rgb(theme)) color = pdf_color(*rgb);
    const bool box = shape.kind == ShapeKind::TextBox;
    const model::ShapeTextAlign align =
        format.align.value_or(box ? model::ShapeTextAlign::Left : model::ShapeTextAlign::Center);
    const model::ShapeTextAnchor anchor =
        format.anchor.value_or(box ? model::ShapeTextAnchor::Top : model::ShapeTextAnchor::Middle);
    // Two pixels are kept free on each side; the wrap width never drops below one font size, so a
    // very narrow shape still gives the wrapper room.
    const std::vector<std::string> lines =
        wrap_print_text(text, font, size, std::max(w - 4 * ppp, size));
    // The block height uses the capped line count, so the anchoring fits the lines that are really
    // drawn.
    const std::size_t n = std::min(lines.size(), kMaxShapeLines);
    const float block = static_cast<float>(n) * 1.2f * size;
    // With h = 60, size 10 and two lines the block is 24 high, so the middle anchor starts at y +
    // 18. A block taller than the shape starts above its top edge.
    const float top = anchor == model::ShapeTextAnchor::Top      ? y + 2 * ppp
                      : anchor == model::ShapeTextAnchor::Middle ? y + (h - block) / 2
                                                                 : y + h - 2 * ppp - block;
    for (std::size_t i = 0; i < n; ++i) {
        const float lw = print_text_width(lines[i], font, size);
        const float lx = align == model::ShapeTextAlign::Left     ? x + 2 * ppp
                         : align == model::ShapeTextAlign::Center ? x + (w - lw) / 2
                                                                  : x + w - 2 * ppp - lw;
        // The first baseline is 0.8 of the font size below the block's top, and further lines
        // follow 1.2 sizes apart.
        pdf.text(lx, top + 0.8f * size + static_cast<float>(i) * 1.2f * size, size, font, color,
                 lines[i]);
    }
}

}  // namespace

// Draws nothing when the picture is over a limit, can't be read or has no room. The cheap tests on
// bytes, space and header come before the decoding.
void draw_fitted_picture(pdf::PdfPage& pdf, std::span<const std::uint8_t> bytes,
                         const PrintRect& rect, float unit) {
    if (bytes.size() > kMaxCellPictureBytes) return;
    // Two units of padding on every side; a rectangle no wider or higher than four units has no
    // room left.
    const float iw = rect.w - 4 * unit, ih = rect.h - 4 * unit;
    if (!(iw > 0) || !(ih > 0)) return;
    const auto header = read_image_header(bytes);
    if (!header || header->width < 1 || header->height < 1 || header->width > kMaxCellPictureSide ||
        header->height > kMaxCellPictureSide ||
        std::uint64_t{header->width} * header->height > kMaxCellPicturePixels)
        return;
    auto image = decode_image(bytes, {kMaxCellPictureSide, kMaxCellPicturePixels, 64u << 20});
    if (!image) return;
    // The scale may exceed 1, so small pictures are enlarged: 100 × 50 in a space of 200 × 80 gets
    // min(2, 1.6) = 1.6 and prints at 160 × 80.
    const float scale =
        std::min(iw / static_cast<float>(header->width), ih / static_cast<float>(header->height));
    const float dw = static_cast<float>(header->width) * scale,
                dh = static_cast<float>(header->height) * scale;
    // Only the pixel count is reduced here; the printed size was already fixed from the header.
    const DecodedImage fitted = fit_within(std::move(*image), target_side(iw), target_side(ih));
    pdf.draw_image(rect.x + 2 * unit + (iw - dw) / 2, rect.y + 2 * unit + (ih - dh) / 2, dw, dh,
                   fitted.rgba, fitted.width, fitted.height);
}

// Later kinds cover earlier ones: sparklines, then pictures, shapes and charts. `pictures` should
// be the same map for all pages of a job, so that each picture is decoded once.
void draw_sheet_objects(pdf::PdfPage& pdf, const PrintPage& page, PrintPictureMap& pictures) {
    const model::Sheet& sheet = *page.sheet;
    if (sheet.images->empty() && sheet.shapes->empty() && sheet.charts->empty() &&
        sheet.sparklines->empty())
        return;
    const std::uint32_t r0 = std::min(page.first_row, page.last_row),
                        r1 = std::max(page.first_row, page.last_row);
    const std::uint32_t c0 = std::min(page.first_col, page.last_col),
                        c1 = std::max(page.first_col, page.last_col);
    // The right and bottom limits are the starts of the line after the last, so the last column
    // and row are fully included.
    const ObjectFrame frame{sheet.col_left(c0),
                            sheet.row_top(r0),
                            sheet.col_left(c1 + 1),
                            sheet.row_top(r1 + 1),
                            page.left(),
                            page.top(),
                            page.ppp};
    // Paired with the restore at the end. Leaving in between would keep the clip active and cut
    // off the headings and the header drawn afterwards.
    pdf.save();
    pdf.clip_rect(page.left(), page.top(), page.right() - page.left(), page.bottom() - page.top());
    for (const model::Sparkline& line : *sheet.sparklines)
        if (line.cell.row >= r0 && line.cell.row <= r1 && line.cell.col >= c0 &&
            line.cell.col <= c1)
            draw_sparkline(pdf, page, line);
    for (std::size_t i = 0; i < sheet.images->size(); ++i) {
        const model::Image& image = (*sheet.images)[i];
        const auto rect = place_object_frame(frame, sheet, image.anchor);
        if (!rect) continue;
        // The index alone isn't enough as a key, since pictures on different sheets share the same
        // indexes.
        const auto key = std::pair{page.sheet_index, i};
        auto it = pictures.find(key);
        // A picture that couldn't be prepared is stored as an empty entry, so later pages don't
        // try to decode it again. A usable one keeps the resolution of the first rectangle it was
        // prepared for.
        if (it == pictures.end())
            it = pictures.emplace(key, prepare_picture(image.data.view(), *rect)).first;
        if (it->second)
            pdf.draw_image(rect->x, rect->y, rect->w, rect->h, it->second->rgba, it->second->width,
                           it->second->height);
    }
    for (const model::Shape& shape : *sheet.shapes)
        if (const auto rect = place_object_frame(frame, sheet, shape.anchor))
            draw_shape(pdf, *page.workbook, shape, *rect, page.ppp, page.scale);
    const StandardFontMeasure measure;
    for (const model::Chart& c : *sheet.charts) {
        const auto rect = place_object_frame(frame, sheet, c.anchor);
        if (!rect) continue;
        const chart::ResolvedChart resolved =
            chart::resolve_chart_data(*page.workbook, page.sheet_index, c);
        // Laid out in points at the chart's own size, as on the screen, and
        // scaled with the page.
        constexpr float k = chart::kChartPointsPerPixel;
        const auto primitives = chart::render_chart(c, resolved, std::max(c.anchor.width, 0.0f) * k,
                                                    std::max(c.anchor.height, 0.0f) * k, measure);
        // The chart was laid out in points of k per pixel, so dividing by k cancels that: a width
        // of w pixels becomes w × k × ppp / k = w × ppp, which is the width of `rect`.
        draw_chart_primitives(pdf, primitives, rect->x, rect->y, page.ppp / k);
    }
    pdf.restore();
}

}  // namespace calvix::engine
