// xlsx/drawing/drawing_reader.cpp — the drawing part reader: anchors, then
// pictures, shapes and chart frames in document order.
#include "xlsx/drawing/drawing_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/objects/picture.h"
#include "model/objects/shape.h"
#include "xlsx/chart/chart_reader.h"
#include "xlsx/chart/chartex_reader.h"
#include "xlsx/drawing/anchor_geometry.h"
#include "xlsx/drawing/anchor_scanner.h"
#include "xlsx/drawing/drawing_elements.h"
#include "xlsx/drawing/ink_shape_reader.h"
#include "xlsx/drawing/picture_types.h"
#include "xlsx/import_ops.h"
#include "xlsx/limits.h"
#include "xlsx/relationships.h"
#include "xlsx/xml/xml_tree.h"

namespace calvix::xlsx {

namespace {

// What the readers of one drawing share. It owns only the sorted pointer list: the context, the
// sheet, the name and the relationships behind the pointers must outlive it.
struct DrawingRead {
    XlsxReadContext& ctx;
    std::string_view part_name;
    model::Sheet& sheet;
    // The drawing's relationships sorted by Id, those of one Id in document
    // order: a drawing may name thousands of pictures, each looked up once.
    std::vector<const PartRelationship*> rels;
};

// Compares the Ids alone, so equal Ids count as ties and the stable sort leaves them in document
// order.
bool id_before(const PartRelationship* a, const PartRelationship* b) {
    return a->id < b->id;
}

// The counter stops at the largest value instead of wrapping round to 0.
std::uint32_t take_object_id(XlsxReadContext& ctx) {
    const std::uint32_t id = ctx.next_object_id;
    if (ctx.next_object_id != std::numeric_limits<std::uint32_t>::max()) ++ctx.next_object_id;
    return id;
}

// A null element reads as false, so callers can pass the result of a child lookup without testing
// it.
bool attr_true(const XmlElement* element, std::string_view name) {
    return element && element->attr_bool(name) == true;
}

// The first relationship with the Id (internal only when asked).
const PartRelationship* relationship_with_id(const DrawingRead& read, std::string_view id,
                                             bool internal_only) {
    // The search lands on the first entry with the Id, and the loop then walks the entries that
    // share it. If two carry rId1 and the first is external, an internal-only lookup gives the
    // second.
    auto it =
        std::lower_bound(read.rels.begin(), read.rels.end(), id,
                         [](const PartRelationship* r, std::string_view v) { return r->id < v; });
    for (; it != read.rels.end() && (*it)->id == id; ++it) {
        if (!(internal_only && (*it)->external)) return *it;
    }
    return nullptr;
}

std::string object_place(const DrawingRead& read, std::size_t n) {
    return " (" + std::string(read.part_name) + ", object " + std::to_string(n) + ")";
}

// The media part's bytes, read once per package: pictures naming the same
// part share one storage, counted once against the package's budget.
std::expected<std::optional<model::SharedBytes>, XlsxError> media_bytes(XlsxReadContext& ctx,
                                                                        const std::string& name) {
    if (const auto found = ctx.media_parts.find(name); found != ctx.media_parts.end()) {
        return std::optional<model::SharedBytes>(found->second);
    }
    auto bytes = ctx.package.read_part(name, kMaxPictureBytes);
    // A read error and an absent part are kept apart: the error goes up to the caller, while an
    // absent part gives an empty optional that read_picture turns into a note.
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    if (!*bytes) return std::optional<model::SharedBytes>{};
    const auto* data = reinterpret_cast<const std::uint8_t*>((*bytes)->data());
    model::SharedBytes shared(std::vector<std::uint8_t>(data, data + (*bytes)->size()));
    // The handle is stored before it is moved into the result, so the next picture naming this
    // part finds it.
    ctx.media_parts.emplace(name, shared);
    return std::optional<model::SharedBytes>(std::move(shared));
}

// A picture that cannot be shown is passed over with success, some with a note; only an error from
// the package is returned, and it ends the drawing.
std::expected<void, XlsxError> read_picture(DrawingRead& read, const XmlElement& pic,
                                            const model::Anchor& anchor) {
    const XmlElement* blip = pic.child_at_path({"blipFill", "blip"});
    if (!blip) return {};
    const auto embed = blip->attr("embed");
    if (!embed) return {};
    // Only an internal relationship will do, since the target is read as a part of this package.
    const PartRelationship* rel = relationship_with_id(read, *embed, true);
    if (!rel) {
        read.ctx.note("a linked (not embedded) picture was skipped");
        return {};
    }
    auto bytes = media_bytes(read.ctx, rel->target);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    if (!*bytes) {
        read.ctx.note("missing picture " + rel->target);
        return {};
    }
    model::Image image;
    image.anchor = anchor;
    image.data = std::move(**bytes);
    image.mime = std::string(media_content_type(rel->target));
    if (const XmlElement* props = pic.child_at_path({"nvPicPr", "cNvPr"})) {
        image.alt = std::string(props->attr("descr").value_or(""));
    }
    // The id is taken after the last early return, so a skipped picture uses up none.
    image.id = take_object_id(read.ctx);
    read.sheet.images.write().push_back(std::move(image));
    return {};
}

// The text box flag wins over the geometry. A shape without a preset geometry counts as "rect",
// and a preset not named here also becomes a rectangle, so no shape is lost for its form.
model::ShapeKind shape_kind(const XmlElement& sp, const XmlElement& sp_pr) {
    if (attr_true(sp.child_at_path({"nvSpPr", "cNvSpPr"}), "txBox")) {
        return model::ShapeKind::TextBox;
    }
    const XmlElement* geometry = sp_pr.child("prstGeom");
    const std::string_view preset =
        geometry ? geometry->attr("prst").value_or("rect") : std::string_view("rect");
    // Matters only to the two line presets below: a "line" whose tail end has the type "triangle"
    // becomes an Arrow, while one with the type "none" or without a type stays a Line.
    bool arrowhead = false;
    if (const XmlElement* ln = sp_pr.child("ln")) {
        const XmlElement* end = ln->child("tailEnd");
        if (!end) end = ln->child("headEnd");
        if (end) {
            const auto type = end->attr("type");
            arrowhead = type && *type != "none";
        }
    }
    if (preset == "line" || preset == "straightConnector1") {
        return arrowhead ? model::ShapeKind::Arrow : model::ShapeKind::Line;
    }
    if (preset == "rightArrow") return model::ShapeKind::Arrow;
    if (preset == "ellipse") return model::ShapeKind::Ellipse;
    if (preset == "triangle") return model::ShapeKind::Triangle;
    if (preset == "roundRect") return model::ShapeKind::RoundedRectangle;
    return model::ShapeKind::Rectangle;
}

// Only a solid fill gives a color. Other fills give none, and each caller chooses what that means:
// a shape's fill and line turn automatic, a text outline is left out.
std::optional<model::Color> fill_color_of(const XmlElement& parent) {
    const XmlElement* fill = parent.child("solidFill");
    return fill ? read_drawing_color(*fill) : std::nullopt;
}

// The first rPr of the runs of the paragraphs, in document order.
const XmlElement* first_run_properties(const XmlElement& body) {
    for (const XmlElement& p : body.children) {
        if (p.name != "p") continue;
        for (const XmlElement& r : p.children) {
            // Elements that are not runs, and runs without properties, are passed over, so the
            // first run that has an rPr speaks for the whole text.
            if (r.name != "r") continue;
            if (const XmlElement* props = r.child("rPr")) return props;
        }
    }
    return nullptr;
}

void read_run_format(const XmlElement& props, model::ShapeFormat& format) {
    if (const auto size = props.attr_number("sz")) {
        // The size is given in hundredths of a point, so 1800 becomes 18. The clamp keeps the
        // result between 1 and 4000 points.
        format.font_size = static_cast<float>(std::clamp(*size / 100.0, 1.0, 4000.0));
    }
    format.bold = attr_true(&props, "b");
    format.italic = attr_true(&props, "i");
    if (const XmlElement* latin = props.child("latin")) {
        const std::string_view face = latin->attr("typeface").value_or("");
        // A typeface that begins with '+', such as +mn-lt, refers to a theme font and is not the
        // name of a face, so the format's font is left unset.
        if (!face.empty() && face.front() != '+') format.font = std::string(face);
    }
    format.text_color = fill_color_of(props);
    if (const XmlElement* ln = props.child("ln")) {
        if (const auto color = fill_color_of(*ln)) {
            // The width is in EMU, 12700 to the point: 9525 gives 0.75, the same as the width used
            // when the attribute is absent. The clamp keeps it between 0 and 100 points.
            const auto w = ln->attr_number("w");
            const float width =
                w ? static_cast<float>(std::clamp(*w / kEmuPerPoint, 0.0, 100.0)) : 0.75f;
            format.text_outline = std::make_pair(*color, width);
        }
    }
}

void read_shape(DrawingRead& read, const XmlElement& sp, const model::Anchor& anchor) {
    const XmlElement* sp_pr = sp.child("spPr");
    if (!sp_pr) return;
    // Ink is tried first because it arrives in the same kind of element: further down it would be
    // stored as an ordinary shape.
    if (auto ink = read_ink_shape(sp, anchor)) {
        ink->id = take_object_id(read.ctx);
        read.sheet.shapes.write().push_back(std::move(*ink));
        return;
    }
    model::Shape shape;
    shape.anchor = anchor;
    shape.kind = shape_kind(sp, *sp_pr);
    shape.fill = fill_color_of(*sp_pr).value_or(model::Color::automatic());
    model::ShapeFormat format;
    if (const XmlElement* ln = sp_pr->child("ln")) {
        shape.line = fill_color_of(*ln).value_or(model::Color::automatic());
        // With noFill the line color above still reads as automatic, so this flag is what tells an
        // absent line from one of automatic color.
        format.no_line = ln->child("noFill") != nullptr;
    }
    if (const XmlElement* body = sp.child("txBody")) {
        std::string text;
        const std::vector<std::string> paragraphs = paragraph_texts(body->children, "p");
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            // The line break goes between paragraphs and not after the last, so an empty paragraph
            // stays as an empty line: "a", "" and "b" give "a\n\nb".
            if (i) text += '\n';
            text += paragraphs[i];
        }
        shape.text = model::SharedText(std::move(text));
        if (const XmlElement* body_pr = body->child("bodyPr")) {
            if (const auto a = body_pr->attr("anchor")) {
                // Any value other than "b" and "ctr" counts as top.
                format.anchor = *a == "b"     ? model::ShapeTextAnchor::Bottom
                                : *a == "ctr" ? model::ShapeTextAnchor::Middle
                                              : model::ShapeTextAnchor::Top;
            }
        }
        // A shape has one alignment and one direction for all its text. An algn other than "r" and
        // "ctr", such as "just", becomes Left.
        if (const XmlElement* p_pr = body->child_at_path({"p", "pPr"})) {
            if (const auto algn = p_pr->attr("algn")) {
                format.align = *algn == "r"     ? model::ShapeTextAlign::Right
                               : *algn == "ctr" ? model::ShapeTextAlign::Center
                                                : model::ShapeTextAlign::Left;
            }
            format.rtl = attr_true(p_pr, "rtl");
        }
        if (const XmlElement* props = first_run_properties(*body)) read_run_format(*props, format);
    }
    // A format equal to the default is not stored, so a shape without special formatting carries
    // none.
    if (!(format == model::ShapeFormat{})) shape.format = std::move(format);
    shape.id = take_object_id(read.ctx);
    read.sheet.shapes.write().push_back(std::move(shape));
}

// Reads a chart through three steps, the frame's id, the relationship and the chart part. A gap in
// any of them costs this object alone and leaves a note; only an error from reading the part is
// returned.
std::expected<void, XlsxError> read_graphic_frame(DrawingRead& read, const XmlElement& frame,
                                                  const model::Anchor& anchor, std::size_t n) {
    const XmlElement* data = frame.child_at_path({"graphic", "graphicData"});
    const std::string_view uri = data ? data->attr("uri").value_or("") : std::string_view();
    const XmlElement* chart = data ? data->child("chart") : nullptr;
    const auto id = chart ? chart->attr("id") : std::nullopt;
    // True when there is no graphicData, no chart element in it, or no id on the chart. The uri
    // then only picks the wording of the note.
    if (!id) {
        if (uri.find("chartex") != std::string_view::npos ||
            uri.find("chartEx") != std::string_view::npos) {
            read.ctx.note(
                "a histogram, waterfall, treemap\u2026 chart without its chart part was "
                "skipped" +
                object_place(read, n));
        } else {
            read.ctx.note("an embedded object (SmartArt, OLE\u2026) was skipped" +
                          object_place(read, n));
        }
        return {};
    }
    const PartRelationship* rel = relationship_with_id(read, *id, false);
    if (!rel) {
        read.ctx.note("a chart without its chart part was skipped" + object_place(read, n));
        return {};
    }
    auto root = read_optional_xml_part(read.ctx, rel->target);
    if (!root) return std::unexpected(std::move(root.error()));
    if (!*root) {
        read.ctx.note("chart " + rel->target + " is missing from the package and was skipped" +
                      object_place(read, n));
        return {};
    }
    // The uri in the frame, not the content of the part, decides which reader gets the tree.
    std::optional<model::Chart> read_chart = uri.find("chartex") != std::string_view::npos
                                                 ? read_chartex_part(**root)
                                                 : read_chart_part(**root);
    if (!read_chart) {
        read.ctx.note("chart " + rel->target + " has no supported plot and was skipped");
        return {};
    }
    // The chart part says nothing about its place on the sheet, so the position comes from the
    // frame's anchor.
    read_chart->anchor = anchor;
    read_chart->id = take_object_id(read.ctx);
    read.sheet.charts.write().push_back(std::move(*read_chart));
    return {};
}

// Everything inside one anchor gets the same position. The first package error stops the loop, and
// objects stored before it stay in the sheet.
std::expected<void, XlsxError> read_anchor_content(DrawingRead& read, const XmlElement& child,
                                                   std::size_t n) {
    const auto anchor = read_anchor(read.sheet, child);
    // Without a readable position nothing in the anchor can be placed, so its content is passed
    // over.
    if (!anchor) return {};
    for (const XmlElement* item : anchor_content(child)) {
        const std::string_view name = item->name;
        if (name == "pic") {
            if (auto r = read_picture(read, *item, *anchor); !r) return r;
        } else if (name == "sp" || name == "cxnSp") {
            read_shape(read, *item, *anchor);
        } else if (name == "grpSp") {
            read.ctx.note("grouped shapes are not supported and were skipped" +
                          object_place(read, n));
        } else if (name == "graphicFrame") {
            if (auto r = read_graphic_frame(read, *item, *anchor, n); !r) return r;
        }
    }
    return {};
}

}  // namespace

// Gives the objects of an anchor with alternate content resolved. The pointers lead into `anchor`,
// so they must be used before that element is changed or reused.
std::vector<const XmlElement*> anchor_content(const XmlElement& anchor) {
    std::vector<const XmlElement*> out;
    for (const XmlElement& child : anchor.children) {
        if (child.name != "AlternateContent") {
            out.push_back(&child);
            continue;
        }
        const XmlElement* choice = child.child("Choice");
        // Choice is used only when it holds a graphicFrame directly. A Choice with an sp beside a
        // Fallback with a pic gives the pic, and without a Fallback the block adds nothing.
        const XmlElement* source =
            choice && choice->child("graphicFrame") ? choice : child.child("Fallback");
        if (!source) continue;
        for (const XmlElement& inner : source->children) out.push_back(&inner);
    }
    return out;
}

std::vector<std::string> paragraph_texts(const std::vector<XmlElement>& elements,
                                         std::string_view name) {
    std::vector<std::string> out;
    for (const XmlElement& p : elements) {
        if (p.name != name) continue;
        std::string text;
        run_text(p.children, "r", text);
        // Pushed even when the text is empty, so the result has one entry for each matching
        // element and blank paragraphs keep their place.
        out.push_back(std::move(text));
    }
    return out;
}

std::expected<void, XlsxError> read_drawing_part(XlsxReadContext& ctx, std::string_view part_name,
                                                 model::Sheet& sheet) {
    if (!ctx.package.has_part(part_name)) {
        ctx.note("missing part " + std::string(part_name));
        return {};
    }
    // Has to live as long as `read`, whose sorted list points at these elements.
    auto rels = relationships_of(ctx.package, part_name);
    if (!rels) return std::unexpected(std::move(rels.error()));
    DrawingRead read{ctx, part_name, sheet, {}};
    read.rels.reserve(rels->size());
    for (const PartRelationship& r : *rels) read.rels.push_back(&r);
    // relationship_with_id searches by halves and relies on this order; the stable sort is what
    // makes "the first with the Id" mean the first in the document.
    std::stable_sort(read.rels.begin(), read.rels.end(), id_before);

    // The anchors stream out of the part one by one as it inflates: a drawing
    // of many thousand objects is never held whole as a tree. Other children
    // of the root stay in the kept tree and are passed over, but count in
    // the object numbers.
    std::optional<XlsxError> package_error;
    // The parser is built from the sink and the scanner, which call read_one, which in turn needs
    // the parser. The pointer breaks that circle and is set before the first piece is fed.
    const XmlStreamParser* position = nullptr;
    auto read_one = [&](const XmlElement& child) -> std::expected<void, XlsxError> {
        auto r = read_anchor_content(read, child, position->root_children_opened());
        if (!r) {
            // Kept outside the return value because the scanner drops what read_one returns; the
            // copy is what later anchors and the end of the read look at.
            package_error = r.error();
            return r;
        }
        return {};
    };
    auto sink = [&](XmlElement&& child) -> std::expected<void, XlsxError> {
        // An anchor scanned before this one ended the read: the parse stops here.
        if (package_error) return std::unexpected(*package_error);
        return read_one(child);
    };
    // Anchors in the common forms are built from the bytes, skipping the
    // tokenizer; the rest go through the tree. After a package error every
    // anchor is declined, so the sink stops the parse at the next.
    XmlElement scanned;
    auto scanner = [&](std::string_view bytes, const RawElementBounds& bounds) -> RawScan {
        if (package_error) return {};
        const RawScan scan = scan_anchor_element(bytes, bounds, scanned);
        // The return value can be dropped, as read_one has already recorded any error. The scan is
        // still reported as Taken, so the parser does not hand the same anchor to the sink as
        // well.
        if (scan.kind == RawScan::Taken) (void)read_one(scanned);
        return scan;
    };
    const std::string_view names[] = {"twoCellAnchor", "oneCellAnchor", "absoluteAnchor"};
    XmlStreamParser parser(names, sink, scanner);
    position = &parser;
    auto streamed =
        ctx.package.stream_part(part_name, ctx.package.limits().max_part_bytes,
                                [&](std::string_view piece) { return parser.feed(piece); });
    // Decides what a failed stream or parse means: a part that is too large fails the read, while
    // any other error leaves a note and the sheet keeps the objects stored so far.
    const auto skipped = [&](const XlsxError& error) -> std::expected<void, XlsxError> {
        if (error.kind == XlsxError::Kind::TooLarge) return std::unexpected(error);
        ctx.note("skipped " + std::string(part_name) + ": " + error.display());
        return {};
    };
    if (!streamed) return skipped(streamed.error());
    auto root = parser.finish();
    // An error in the last anchor, met by the scanner, has no later anchor to stop the parse, so
    // the stream can end well and the error is returned only here.
    if (package_error) return std::unexpected(std::move(*package_error));
    if (!root) {
        // An XML error gets the part's name put before its message; errors of other kinds are
        // passed on as they are.
        return skipped(root.error().kind == XlsxError::Kind::Xml
                           ? XlsxError::xml(std::string(part_name) + ": " + root.error().message)
                           : root.error());
    }
    return {};
}

}  // namespace calvix::xlsx
