// formats/xlsx/drawing/anchor_items.cpp — pictures and shapes of an anchor read from
// its element: shape kinds, fills, lines, text and the first run's format.
#include "formats/xlsx/drawing/anchor_items.h"

#include <algorithm>

#include "formats/xlsx/drawing/anchor_geometry.h"
#include "formats/xlsx/drawing/drawing_elements.h"
#include "formats/xlsx/drawing/drawing_reader.h"
#include "formats/xlsx/drawing/ink_shape_reader.h"
#include "formats/xlsx/drawing/relationships_by_id.h"

namespace calvix::xlsx {

namespace {

// Reads the content elements of one anchor into a list of pictures, shapes, groups and frames.
// read_anchor_items first resolves the anchor, since shapes copy it, then sends each element to a
// reader by its name. A reader that returns none leaves no item behind. For shapes, read_shape
// offers the element to the ink reader first, and otherwise puts together the kind, colors, text
// and a single format for the whole text.
bool attr_true(const XmlElement* element, std::string_view name) {
    return element && element->attr_bool(name) == true;
}

// A picture without a blip, or whose blip neither embeds nor links an image,
// names nothing to read. One that only links its image keeps no relationship,
// so it is skipped with the linked picture's note rather than silently.
std::optional<AnchorPicture> read_picture(const RelationshipsById& rels, const XmlElement& pic) {
    const XmlElement* blip = pic.child_at_path({"blipFill", "blip"});
    if (!blip) return std::nullopt;
    const auto embed = blip->attr("embed");
    if (!embed && !blip->attr("link")) return std::nullopt;
    AnchorPicture picture;
    if (embed) picture.rel = rels.find(*embed, true);
    // The flag is set when at least one ext holds an svgBlip; the relationship kept is still the
    // blip's own embed.
    if (const XmlElement* list = blip->child("extLst"))
        picture.svg = std::ranges::any_of(
            list->children, [](const XmlElement& ext) { return ext.child("svgBlip") != nullptr; });
    if (const XmlElement* props = pic.child_at_path({"nvPicPr", "cNvPr"})) {
        picture.alt = std::string(props->attr("descr").value_or(""));
    }
    return picture;
}

// The text box flag outranks the geometry, so a text box with an ellipse preset is still a
// TextBox. A missing prstGeom or prst counts as "rect", and a preset without a case here, such as
// "hexagon", ends as a Rectangle.
model::ShapeKind shape_kind(const XmlElement& sp, const XmlElement& sp_pr) {
    if (attr_true(sp.child_at_path({"nvSpPr", "cNvSpPr"}), "txBox")) {
        return model::ShapeKind::TextBox;
    }
    const XmlElement* geometry = sp_pr.child("prstGeom");
    const std::string_view preset =
        geometry ? geometry->attr("prst").value_or("rect") : std::string_view("rect");
    bool arrowhead = false;
    if (const XmlElement* ln = sp_pr.child("ln")) {
        const XmlElement* end = ln->child("tailEnd");
        if (!end) end = ln->child("headEnd");
        if (end) {
            const auto type = end->attr("type");
            // An end without a type, or with type "none", draws no head. The result matters only
            // for the two line presets below.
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

// Looks only at a direct solidFill child. None stands both for no such fill and for a color that
// could not be read, and each caller picks its own fallback.
std::optional<model::Color> fill_color_of(const XmlElement& parent) {
    const XmlElement* fill = parent.child("solidFill");
    return fill ? read_drawing_color(*fill) : std::nullopt;
}

// The first rPr of the runs of the paragraphs, in document order.
const XmlElement* first_run_properties(const XmlElement& body) {
    for (const XmlElement& p : body.children) {
        if (p.name != "p") continue;
        for (const XmlElement& r : p.children) {
            if (r.name != "r") continue;
            // A run without rPr is passed over, so the format may come from a later run or
            // paragraph.
            if (const XmlElement* props = r.child("rPr")) return props;
        }
    }
    return nullptr;
}

void read_run_format(const XmlElement& props, model::ShapeFormat& format) {
    if (const auto size = props.attr_number("sz")) {
        // sz counts hundredths of a point: 1100 gives 11. Without a readable size the default
        // stays.
        format.font_size = static_cast<float>(std::clamp(*size / 100.0, 1.0, 4000.0));
    }
    format.bold = attr_true(&props, "b");
    format.italic = attr_true(&props, "i");
    if (const XmlElement* latin = props.child("latin")) {
        const std::string_view face = latin->attr("typeface").value_or("");
        // A typeface starting with '+', such as "+mn-lt", refers to a theme font and is no font
        // name, so the font stays unset. The empty test must come first because front() needs a
        // character.
        if (!face.empty() && face.front() != '+') format.font = std::string(face);
    }
    format.text_color = fill_color_of(props);
    if (const XmlElement* ln = props.child("ln")) {
        // An outline is stored only when its line has a readable solid color; a width alone is not
        // enough.
        if (const auto color = fill_color_of(*ln)) {
            const auto w = ln->attr_number("w");
            // w is in EMU, so 12700 gives 1 point. An absent width becomes 0.75 points, which is
            // 9525 EMU.
            const float width =
                w ? static_cast<float>(std::clamp(*w / kEmuPerPoint, 0.0, 100.0)) : 0.75f;
            format.text_outline = std::make_pair(*color, width);
        }
    }
}

// The paragraphs' texts, one line each.
std::string body_text(const XmlElement& body) {
    std::string text;
    bool first = true;
    for (const XmlElement& p : body.children) {
        if (p.name != "p") continue;
        // Uses a flag rather than testing for empty text, so that leading empty paragraphs keep
        // their lines: "", "a" gives a line break and then "a".
        if (!first) text += '\n';
        first = false;
        run_text(p.children, "r", text);
    }
    return text;
}

// A shape without shape properties is none the model keeps.
std::optional<model::Shape> read_shape(const XmlElement& sp, const model::Anchor& anchor) {
    const XmlElement* sp_pr = sp.child("spPr");
    if (!sp_pr) return std::nullopt;
    // An ink result is returned as it is, so none of the shape handling below applies to it.
    if (auto ink = read_ink_shape(sp, anchor)) return ink;
    model::Shape shape;
    shape.anchor = anchor;
    shape.kind = shape_kind(sp, *sp_pr);
    shape.fill = fill_color_of(*sp_pr).value_or(model::Color::automatic());
    model::ShapeFormat format;
    if (const XmlElement* ln = sp_pr->child("ln")) {
        shape.line = fill_color_of(*ln).value_or(model::Color::automatic());
        format.no_line = ln->child("noFill") != nullptr;
    }
    if (const XmlElement* body = sp.child("txBody")) {
        shape.text = model::SharedText(body_text(*body));
        if (const XmlElement* body_pr = body->child("bodyPr")) {
            if (const auto a = body_pr->attr("anchor")) {
                // An attribute with any value other than "b" or "ctr" means Top; without the
                // attribute the format's default stays.
                format.anchor = *a == "b"     ? model::ShapeTextAnchor::Bottom
                                : *a == "ctr" ? model::ShapeTextAnchor::Middle
                                              : model::ShapeTextAnchor::Top;
            }
        }
        // The model has one alignment and one direction for the whole shape, so a single
        // paragraph's properties stand for all of them.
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
    // A format equal to the default is left out, so a plain shape carries none. This has to come
    // after every change to format.
    if (!(format == model::ShapeFormat{})) shape.format = std::move(format);
    return shape;
}

}  // namespace

void read_anchor_items(const model::Sheet& sheet, const RelationshipsById& rels,
                       const XmlElement& element, AnchorItems& out) {
    // The caller may reuse out for several anchors, so old items are cleared before the early
    // return below can leave the list as it is.
    out.items.clear();
    out.anchor = read_anchor(sheet, element);
    if (!out.anchor) return;
    for (const XmlElement* item : anchor_content(element)) {
        const std::string_view name = item->name;
        if (name == "pic") {
            if (auto picture = read_picture(rels, *item))
                out.items.emplace_back(std::move(*picture));
        } else if (name == "sp" || name == "cxnSp") {
            // Every shape under the anchor gets the same anchor, even when there are several.
            if (auto shape = read_shape(*item, *out.anchor))
                out.items.emplace_back(std::move(*shape));
        } else if (name == "grpSp") {
            // Records only that a group was here; its members are not read.
            out.items.emplace_back(AnchorGroup{});
        } else if (name == "graphicFrame") {
            out.items.emplace_back(AnchorFrame{*item});
        }
    }
}

}  // namespace calvix::xlsx
