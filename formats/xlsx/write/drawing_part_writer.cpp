// formats/xlsx/write/drawing_part_writer.cpp — the drawing part: anchors with
// pictures, chart frames (chartex ones behind a fallback) and shapes.
#include "formats/xlsx/write/drawing_part_writer.h"

#include <algorithm>
#include <cmath>

#include "core/side_by_side.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/drawing/anchor_geometry.h"
#include "formats/xlsx/write/ink_shape_writer.h"

namespace calvix::xlsx {

namespace {

// Builds a drawing's XML by appending text to one string. write_drawing_part cuts the item list
// into runs, write_items wraps each item in its anchor, and write_picture, write_chart or
// write_shape adds the body. Each helper leaves its elements balanced except push_id_name, whose
// open tag the caller finishes. The runs share only input they read, so their texts can be written
// at the same time and joined in order.
constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">";

// Both numbers come from the item's place in the whole list: the first item has id 2 and num 1, so
// its name ends in 1.
struct ItemNumbers {
    std::size_t id;
    std::size_t num;
};

// Stops inside the cNvPr start tag, so the caller can add attributes such as descr and must close
// the tag itself.
void push_id_name(std::string& out, ItemNumbers n, std::string_view what) {
    out += "<xdr:cNvPr id=\"";
    push_decimal(out, n.id);
    out += "\" name=\"";
    out += what;
    out += ' ';
    push_decimal(out, n.num);
    out += '"';
}

// The anchor is written a second time as the picture's own xfrm, and the pixels are reached only
// through the relationship id in r:embed.
void write_picture(std::string& out, const DrawingItem& item, ItemNumbers n) {
    const model::Image& picture = *item.picture;
    out += "<xdr:pic><xdr:nvPicPr>";
    push_id_name(out, n, "Picture");
    out += " descr=\"";
    out += escape_xml_attr(picture.alt);
    out +=
        "\"/><xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr>"
        "<xdr:blipFill><a:blip r:embed=\"";
    out += escape_xml_attr(item.rel_id);
    out += "\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr>";
    out += xfrm_xml("a:xfrm", picture.anchor);
    out += "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>";
}

// The chartex flag changes only the graphicData uri and the chart element; both branches stop
// inside the r:id attribute, which the shared lines after them fill and close.
void write_frame(std::string& out, const DrawingItem& item, ItemNumbers n, bool chartex) {
    out += "<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr>";
    push_id_name(out, n, "Chart");
    out += "/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>";
    out += xfrm_xml("xdr:xfrm", item.chart->anchor);
    if (chartex) {
        // The part's root element declares no cx prefix, so it is declared here on the element
        // that uses it. The c prefix of the other branch comes from the root.
        out +=
            "<a:graphic><a:graphicData "
            "uri=\"http://schemas.microsoft.com/office/drawing/2014/chartex\"><cx:chart "
            "xmlns:cx=\"http://schemas.microsoft.com/office/drawing/2014/chartex\" r:id=\"";
    } else {
        out +=
            "<a:graphic><a:graphicData "
            "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart r:id=\"";
    }
    out += escape_xml_attr(item.rel_id);
    out += "\"/></a:graphicData></a:graphic></xdr:graphicFrame>";
}

// A chartex kind is wrapped in AlternateContent: a reader that knows the namespace named in
// Requires takes the Choice with the real frame, and others draw the Fallback. Other kinds need
// just the frame.
void write_chart(std::string& out, const DrawingItem& item, ItemNumbers n) {
    const model::ChartKind kind = item.chart->kind;
    if (!is_chartex_kind(kind)) {
        write_frame(out, item, n, false);
        return;
    }
    const bool funnel = kind == model::ChartKind::Funnel;
    out +=
        "<mc:AlternateContent "
        "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">";
    // Requires names a prefix, not a uri, so that prefix must be declared in scope, here on the
    // Choice itself. Funnel asks for cx2, the other chartex kinds for cx1.
    out += funnel ? "<mc:Choice xmlns:cx2=\"http://schemas.microsoft.com/office/drawing/2015/10/"
                    "21/chartex\" Requires=\"cx2\">"
                  : "<mc:Choice xmlns:cx1=\"http://schemas.microsoft.com/office/drawing/2015/9/8/"
                    "chartex\" Requires=\"cx1\">";
    write_frame(out, item, n, true);
    out +=
        "</mc:Choice><mc:Fallback><xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr><xdr:cNvPr "
        "id=\"0\" name=\"\"/><xdr:cNvSpPr><a:spLocks "
        "noTextEdit=\"1\"/></xdr:cNvSpPr></xdr:nvSpPr><xdr:spPr>";
    // The substitute rectangle takes the chart's own anchor, so the notice fills the place the
    // chart would have had.
    out += xfrm_xml("a:xfrm", item.chart->anchor);
    out +=
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr><xdr:txBody><a:bodyPr/"
        "><a:lstStyle/><a:p><a:r><a:rPr lang=\"en-US\"/><a:t>This chart type can't be shown by "
        "this application.</a:t></a:r></a:p></xdr:txBody></xdr:sp></mc:Fallback></"
        "mc:AlternateContent>";
}

std::string_view preset_of(model::ShapeKind kind) {
    switch (kind) {
        case model::ShapeKind::RoundedRectangle:
            return "roundRect";
        case model::ShapeKind::Ellipse:
            return "ellipse";
        case model::ShapeKind::Triangle:
            return "triangle";
        // Both kinds share one preset; write_shape tells an arrow apart by adding a tail end to
        // its outline.
        case model::ShapeKind::Line:
        case model::ShapeKind::Arrow:
            return "line";
        // A text box differs from a rectangle only by the txBox attribute set in write_shape. An
        // Ink shape gets here only when write_ink_shape returned nothing for it.
        case model::ShapeKind::Rectangle:
        case model::ShapeKind::TextBox:
        case model::ShapeKind::Icon:
        case model::ShapeKind::Ink:
            break;
    }
    return "rect";
}

// The value must be finite and not negative, since it is cast to unsigned after rounding; callers
// clamp it and deal with NaN first.
void push_rounded(std::string& out, double value) {
    push_decimal(out, static_cast<std::uint64_t>(std::llround(value)));
}

void write_text_body(std::string& out, const model::Shape& shape, const model::Theme& theme) {
    const model::ShapeFormat format = shape.format.value_or(model::ShapeFormat{});
    out += "<xdr:txBody><a:bodyPr wrap=\"square\" rtlCol=\"0\"";
    if (format.anchor) {
        out += *format.anchor == model::ShapeTextAnchor::Top      ? " anchor=\"t\""
               : *format.anchor == model::ShapeTextAnchor::Middle ? " anchor=\"ctr\""
                                                                  : " anchor=\"b\"";
    } else if (shape.kind == model::ShapeKind::TextBox) {
        out += " anchor=\"t\"";
    }
    out += "/><a:lstStyle/>";
    // Built once and repeated in each paragraph, because a:pPr belongs to a single a:p. It stays
    // empty when neither setting is present, so no bare element is written.
    std::string p_pr;
    if (format.align || format.rtl) {
        p_pr = "<a:pPr";
        if (format.align) {
            p_pr += *format.align == model::ShapeTextAlign::Left     ? " algn=\"l\""
                    : *format.align == model::ShapeTextAlign::Center ? " algn=\"ctr\""
                                                                     : " algn=\"r\"";
        }
        if (format.rtl) p_pr += " rtl=\"1\"";
        p_pr += "/>";
    }
    std::string attrs;
    // The size is written in hundredths of a point: 10.5 becomes 1050. NaN and infinity drop the
    // attribute, and other values are held between 1 and 4000 points.
    if (format.font_size && std::isfinite(*format.font_size)) {
        attrs += " sz=\"";
        push_rounded(attrs, std::clamp(static_cast<double>(*format.font_size), 1.0, 4000.0) * 100);
        attrs += '"';
    }
    if (format.bold) attrs += " b=\"1\"";
    if (format.italic) attrs += " i=\"1\"";
    // Child elements of a:rPr have a fixed order in the schema: outline, then fill, then font.
    // Keep these three blocks in that order.
    std::string children;
    if (format.text_outline && !format.text_outline->first.is_auto()) {
        children += "<a:ln w=\"";
        // NaN passes through clamp unchanged, so it is turned into 0 beforehand; an infinite width
        // ends at 100.
        const double width = std::isnan(format.text_outline->second)
                                 ? 0.0
                                 : std::clamp<double>(format.text_outline->second, 0.0, 100.0);
        push_rounded(children, width * kEmuPerPoint);
        children += "\"><a:solidFill>";
        children += srgb_color_xml(format.text_outline->first, theme);
        children += "</a:solidFill></a:ln>";
    }
    if (format.text_color && !format.text_color->is_auto()) {
        children += "<a:solidFill>";
        children += srgb_color_xml(*format.text_color, theme);
        children += "</a:solidFill>";
    }
    if (format.font) {
        children += "<a:latin typeface=\"";
        children += escape_xml_attr(*format.font);
        children += "\"/>";
    }
    const std::string_view text = shape.text.view();
    std::size_t start = 0;
    // Each line becomes its own paragraph: "a\n\nb" gives three, the middle one empty, and a
    // trailing line feed gives a last empty one.
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        out += "<a:p>";
        out += p_pr;
        // An empty line has no run to carry properties, so size, bold and italic go on endParaRPr;
        // the outline, fill and font children are left out.
        if (line.empty()) {
            out += "<a:endParaRPr lang=\"en-US\"";
            out += attrs;
            out += "/>";
        } else {
            out += "<a:r><a:rPr lang=\"en-US\"";
            out += attrs;
            if (children.empty()) {
                out += "/>";
            } else {
                out += '>';
                out += children;
                out += "</a:rPr>";
            }
            out += "<a:t>";
            out += escape_xml_text(line);
            out += "</a:t></a:r>";
        }
        out += "</a:p>";
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    out += "</xdr:txBody>";
}

void write_shape(std::string& out, const model::Shape& shape, const model::Theme& theme,
                 ItemNumbers n) {
    // An ink shape comes back as complete markup, so nothing else is added. With no result, the
    // shape goes on as an ordinary preset shape.
    if (const auto ink = write_ink_shape(shape, theme, static_cast<std::uint32_t>(n.id))) {
        out += *ink;
        return;
    }
    out += "<xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr>";
    push_id_name(out, n, "Shape");
    out += "/><xdr:cNvSpPr";
    if (shape.kind == model::ShapeKind::TextBox) out += " txBox=\"1\"";
    out += "/></xdr:nvSpPr><xdr:spPr>";
    out += xfrm_xml("a:xfrm", shape.anchor);
    out += "<a:prstGeom prst=\"";
    out += preset_of(shape.kind);
    out += "\"><a:avLst/></a:prstGeom>";
    // An Auto fill writes no fill element at all, which differs from writing an explicit noFill.
    if (!shape.fill.is_auto()) {
        out += "<a:solidFill>";
        out += srgb_color_xml(shape.fill, theme);
        out += "</a:solidFill>";
    }
    const bool arrow = shape.kind == model::ShapeKind::Arrow;
    // no_line is tested first, so it wins over a line colour and also over an arrow's head.
    if (shape.format && shape.format->no_line) {
        // An arrow needs an outline to hold its head, so one with an Auto line colour is drawn in
        // black; other shapes with Auto get no a:ln.
        out += "<a:ln><a:noFill/></a:ln>";
    } else if (!shape.line.is_auto() || arrow) {
        out += "<a:ln w=\"9525\"><a:solidFill>";
        out += shape.line.is_auto() ? std::string("<a:srgbClr val=\"000000\"/>")
                                    : srgb_color_xml(shape.line, theme);
        out += "</a:solidFill>";
        if (arrow) out += "<a:tailEnd type=\"triangle\"/>";
        out += "</a:ln>";
    }
    out += "</xdr:spPr>";
    // A shape without text gets no txBody, so its text format is not written either.
    if (!shape.text.view().empty()) write_text_body(out, shape, theme);
    out += "</xdr:sp>";
}

}  // namespace

std::string srgb_color_xml(const model::Color& color, const model::Theme& theme) {
    const auto rgb = color.to_rgb(theme);
    // Callers test is_auto before they open a solidFill, so that the element is not left without a
    // colour.
    if (!rgb) return {};
    return "<a:srgbClr val=\"" + rgb_hex(*rgb) + "\"/>";
}

std::string rgb_hex(const model::Rgb& rgb) {
    std::string out;
    // Packs red into the highest byte: r 255, g 128, b 0 gives FF8000. The width of 6 keeps
    // leading zeros.
    push_hex_digits(out, std::uint32_t{rgb.r} << 16 | std::uint32_t{rgb.g} << 8 | rgb.b, 6);
    return out;
}

bool is_chartex_kind(model::ChartKind kind) noexcept {
    switch (kind) {
        case model::ChartKind::Histogram:
        case model::ChartKind::Waterfall:
        case model::ChartKind::Funnel:
        case model::ChartKind::Treemap:
        case model::ChartKind::Sunburst:
        case model::ChartKind::BoxWhisker:
            return true;
        // A kind not listed above is written as a plain chart frame without a fallback.
        default:
            return false;
    }
}

namespace {

// Items [from, to) of the drawing, appended to `out`.
void write_items(std::string& out, const model::Sheet& sheet, const model::Theme& theme,
                 const std::vector<DrawingItem>& items, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const DrawingItem& item = items[i];
        // Counted from the whole list rather than from the start of the run, so ids stay unique
        // across runs and the same for any thread count.
        const ItemNumbers n{i + 2, i + 1};
        // The kind decides which pointer is followed, so the pointer that matches it must be set.
        const model::Anchor& anchor = item.kind == DrawingItem::Kind::Picture ? item.picture->anchor
                                      : item.kind == DrawingItem::Kind::Chart ? item.chart->anchor
                                                                              : item.shape->anchor;
        const AnchorXml anchor_xml = two_cell_anchor_xml(sheet, anchor);
        out += anchor_xml.open;
        switch (item.kind) {
            case DrawingItem::Kind::Picture:
                write_picture(out, item, n);
                break;
            case DrawingItem::Kind::Chart:
                write_chart(out, item, n);
                break;
            case DrawingItem::Kind::Shape:
                write_shape(out, *item.shape, theme, n);
                break;
        }
        out += "<xdr:clientData/>";
        out += anchor_xml.close;
    }
}

// About the bytes an item takes, to size the text at once.
constexpr std::size_t kItemBytes = 900;

}  // namespace

std::string write_drawing_part(const model::Sheet& sheet, const model::Theme& theme,
                               const std::vector<DrawingItem>& items, unsigned threads) {
    // The first run of items is written into the part's text itself, the
    // later runs side by side into texts of their own, appended in order.
    const std::size_t runs =
        std::clamp<std::size_t>(items.size() / kDrawingItemsPerRun, 1, std::max(threads, 1u));
    // One run's end is the next one's start, so no item is lost or written twice. With 5000 items
    // and 3 runs the ends are 1666, 3333 and 5000.
    const auto run_end = [&](std::size_t run) { return items.size() * (run + 1) / runs; };
    std::string out;
    out.reserve(kHead.size() + 16 + items.size() * kItemBytes);
    out += kHead;
    // Sized before the jobs start, so no string moves while a job holds a reference to it. There
    // is at least one run, so the subtraction cannot wrap.
    std::vector<std::string> later(runs - 1);
    // Each job appends to a string no other job touches, which is why no lock is needed. Run 0
    // continues right after the head in `out`.
    run_side_by_side<NoJobState>(runs, threads, [&](NoJobState&, std::size_t run) {
        std::string& text = run == 0 ? out : later[run - 1];
        if (run > 0) text.reserve((run_end(run) - run_end(run - 1)) * kItemBytes);
        write_items(text, sheet, theme, items, run == 0 ? 0 : run_end(run - 1), run_end(run));
    });
    for (std::string& text : later) {
        out += text;
        // Swapping with a temporary releases the run's buffer at once, where clear() would usually
        // keep its capacity until the vector is destroyed.
        std::string().swap(text);
    }
    out += "</xdr:wsDr>";
    return out;
}

}  // namespace calvix::xlsx
