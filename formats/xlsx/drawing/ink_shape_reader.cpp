// formats/xlsx/drawing/ink_shape_reader.cpp — ink strokes read from drawing parts.
#include "formats/xlsx/drawing/ink_shape_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>

#include "formats/shared/limits.h"
#include "model/styles/color.h"

namespace calvix::xlsx {

namespace {

// Turns an `sp` element into an Ink shape only when all that is checked matches one strict
// pattern. read_ink_shape works from the outside in, hands the transform, geometry, outline and
// path to their own helpers, and returns nothing at the first mismatch. The transform comes before
// the points, because read_points scales by the anchor size that transform_fits has found to be
// positive and bounded.
constexpr double kEmu = 9525.0;
constexpr std::int64_t kHighlighterEmu = 85724;  // wider is a pen of 9 pixels or more

bool only_attributes(const XmlElement& e, std::initializer_list<std::string_view> names) {
    return std::ranges::all_of(e.attributes, [&](const auto& a) {
        return std::ranges::find(names, a.first) != names.end();
    });
}

// Allows missing and repeated children alike; callers pair it with unique_child where exactly one
// is needed.
bool only_children(const XmlElement& e, std::initializer_list<std::string_view> names) {
    return std::ranges::all_of(e.children, [&](const XmlElement& c) {
        return std::ranges::find(names, c.name) != names.end();
    });
}

// Null counts as not bare, so a call on the result of unique_child also demands that the child is
// there exactly once.
bool bare(const XmlElement* e) {
    return e && e->attributes.empty() && e->children.empty();
}

// The tolerance is a flat 0.001 pixel, about 9.5 EMU, up to roughly 4194 pixels, and grows with
// the size beyond that. For 100 pixels, 952509 EMU passes and 952510 does not.
bool close_to(double emu, double pixels) {
    return std::abs(emu / kEmu - pixels) <= std::max(0.001, pixels * std::ldexp(1.0, -22));
}

bool transform_fits(const XmlElement& xfrm, const model::Anchor& anchor) {
    if (!xfrm.attributes.empty() || xfrm.children.empty() || !only_children(xfrm, {"off", "ext"})) {
        return false;
    }
    const XmlElement* off = unique_child(xfrm.children, "off");
    const XmlElement* ext = unique_child(xfrm.children, "ext");
    // An absent x or y is an empty optional, which compares unequal to 0, so both must be written
    // and be zero.
    if (!off || !ext || off->attr_i64("x") != 0 || off->attr_i64("y") != 0) return false;
    const auto cx = ext->attr_i64("cx");
    const auto cy = ext->attr_i64("cy");
    if (!cx || !cy || *cx < 1 || *cy < 1) return false;
    const double w = anchor.width, h = anchor.height;
    // Written as a negated range so that a NaN size fails too.
    if (!(w > 0 && w <= kMaxInkLength && h > 0 && h <= kMaxInkLength)) return false;
    return close_to(static_cast<double>(*cx), w) && close_to(static_cast<double>(*cy), h);
}

bool geometry_lists_fit(const XmlElement& geometry) {
    if (!geometry.attributes.empty() ||
        !only_children(geometry, {"avLst", "gdLst", "ahLst", "cxnLst", "rect", "pathLst"})) {
        return false;
    }
    for (const XmlElement& c : geometry.children) {
        // These lists may be absent, but one that is present must be empty, since nothing here
        // evaluates guides or adjustments.
        if (c.name == "avLst" || c.name == "gdLst" || c.name == "ahLst" || c.name == "cxnLst") {
            if (!bare(&c)) return false;
        }
    }
    const auto rects = geometry.children_named("rect");
    if (rects.size() > 1) return false;
    if (rects.size() == 1 &&
        (!rects[0]->children.empty() || !only_attributes(*rects[0], {"l", "t", "r", "b"}))) {
        return false;
    }
    return true;
}

// The pen width in pixels and the colour of the outline.
std::optional<std::pair<std::int64_t, model::Color>> read_pen(const XmlElement& ln) {
    if (!only_attributes(ln, {"w", "cap", "cmpd", "algn"}) || ln.attr("cap") != "flat") {
        return std::nullopt;
    }
    if (const auto cmpd = ln.attr("cmpd"); cmpd && *cmpd != "sng") return std::nullopt;
    if (const auto algn = ln.attr("algn"); algn && *algn != "ctr") return std::nullopt;
    if (!only_children(ln, {"solidFill", "miter"})) return std::nullopt;
    const auto w = ln.attr_i64("w");
    // Whole pixels only, from 1 to 40 (381000 / 9525). The upper bound keeps the width within the
    // eight bits that read_ink_shape gives it.
    if (!w || *w % 9525 != 0 || *w < 9525 || *w > 381000) return std::nullopt;
    if (!bare(unique_child(ln.children, "miter"))) return std::nullopt;
    const XmlElement* fill = unique_child(ln.children, "solidFill");
    if (!fill || fill->children.size() != 1 || fill->children[0].name != "srgbClr") {
        return std::nullopt;
    }
    const XmlElement& srgb = fill->children[0];
    if (!only_attributes(srgb, {"val"}) || !only_children(srgb, {"alpha"})) return std::nullopt;
    if (srgb.children.empty()) {
        if (*w > kHighlighterEmu) return std::nullopt;
    } else {
        const XmlElement* alpha = unique_child(srgb.children, "alpha");
        if (!alpha || !alpha->children.empty() || !only_attributes(*alpha, {"val"})) {
            return std::nullopt;
        }
        // A width of 95250 EMU is 10 pixels and needs alpha 45000; 19050 EMU is 2 pixels and needs
        // 100000, or no alpha element at all.
        const std::int64_t want = *w > kHighlighterEmu ? 45000 : 100000;
        if (alpha->attr_i64("val") != want) return std::nullopt;
    }
    const auto val = srgb.attr("val");
    const auto rgb = val ? model::parse_rgb_hex(*val) : std::nullopt;
    if (!rgb) return std::nullopt;
    return std::make_pair(*w / 9525, model::Color::rgb(*rgb));
}

void push_float(std::string& out, float value) {
    char buffer[32];
    // to_chars ignores the locale, so a decimal comma can't clash with the separator, and gives
    // the shortest text that reads back as the same float.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error == std::errc()) out.append(buffer, end);
}

std::optional<std::string> read_points(const XmlElement& path, const model::Anchor& anchor) {
    const auto w = path.attr_i64("w");
    const auto h = path.attr_i64("h");
    if (!w || !h || *w < 1 || *h < 1 || path.attr("fill") != "none") return std::nullopt;
    if (!only_attributes(path, {"w", "h", "fill", "stroke", "extrusionOk"})) return std::nullopt;
    if (path.attr("stroke") && path.attr_bool("stroke") != true) return std::nullopt;
    if (path.attr("extrusionOk") && path.attr_bool("extrusionOk") != false) return std::nullopt;
    if (path.children.size() < 2 || path.children.size() > kMaxInkPoints) return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < path.children.size(); ++i) {
        const XmlElement& step = path.children[i];
        // One moveTo, then only lnTo steps: a second moveTo, a curve or a close declines the whole
        // path.
        if (step.name != (i == 0 ? "moveTo" : "lnTo") || !step.attributes.empty() ||
            step.children.size() != 1) {
            return std::nullopt;
        }
        const XmlElement& pt = step.children[0];
        if (pt.name != "pt" || !pt.children.empty() || !only_attributes(pt, {"x", "y"})) {
            return std::nullopt;
        }
        const auto x = pt.attr_i64("x");
        const auto y = pt.attr_i64("y");
        if (!x || !y) return std::nullopt;
        // Path units become pixels: x 50 in a path 200 wide on a 100 pixel anchor gives 25. Points
        // may lie outside the box, negative ones included, as long as they stay within
        // kMaxInkLength.
        const double px = static_cast<double>(*x) * anchor.width / static_cast<double>(*w);
        const double py = static_cast<double>(*y) * anchor.height / static_cast<double>(*h);
        if (!(std::abs(px) <= kMaxInkLength && std::abs(py) <= kMaxInkLength)) return std::nullopt;
        if (i) text += ';';
        push_float(text, static_cast<float>(px));
        text += ',';
        push_float(text, static_cast<float>(py));
    }
    return text;
}

}  // namespace

// A second match ends the search with null, so callers treat a duplicate like a missing element.
// The result points into `elements`.
const XmlElement* unique_child(const std::vector<XmlElement>& elements, std::string_view name) {
    const XmlElement* found = nullptr;
    for (const XmlElement& e : elements) {
        if (e.name != name) continue;
        if (found) return nullptr;
        found = &e;
    }
    return found;
}

std::optional<model::Shape> read_ink_shape(const XmlElement& sp, const model::Anchor& anchor) {
    if (sp.name != "sp" || !only_attributes(sp, {"macro", "textlink"}) ||
        !only_children(sp, {"nvSpPr", "spPr"})) {
        return std::nullopt;
    }
    // macro and textlink may be present only when empty, as the shape built here carries neither.
    for (const auto& [name, value] : sp.attributes) {
        if (!value.empty()) return std::nullopt;
    }
    if (const XmlElement* nv = sp.child("nvSpPr")) {
        const XmlElement* c = nv->child("cNvSpPr");
        if (c && c->attr_bool("txBox") == true) return std::nullopt;
    }
    const XmlElement* sp_pr = unique_child(sp.children, "spPr");
    if (!sp_pr || !sp_pr->attributes.empty() || sp_pr->children.empty() ||
        !only_children(*sp_pr, {"ln", "xfrm", "noFill", "custGeom"})) {
        return std::nullopt;
    }
    if (!bare(unique_child(sp_pr->children, "noFill"))) return std::nullopt;
    const XmlElement* xfrm = unique_child(sp_pr->children, "xfrm");
    if (!xfrm || !transform_fits(*xfrm, anchor)) return std::nullopt;
    const XmlElement* geometry = unique_child(sp_pr->children, "custGeom");
    if (!geometry || !geometry_lists_fit(*geometry)) return std::nullopt;
    const XmlElement* paths = unique_child(geometry->children, "pathLst");
    if (!paths || paths->children.size() != 1 || paths->children[0].name != "path") {
        return std::nullopt;
    }
    const XmlElement* ln = unique_child(sp_pr->children, "ln");
    if (!ln) return std::nullopt;
    const auto pen = read_pen(*ln);
    if (!pen) return std::nullopt;
    auto points = read_points(paths->children[0], anchor);
    if (!points) return std::nullopt;
    model::Shape shape;
    shape.kind = model::ShapeKind::Ink;
    shape.text = model::SharedText(*points);
    shape.line = pen->second;
    // A 10 pixel pen is stored as 0x0A0000; the colour itself travels in `line`.
    shape.fill = model::Color::rgb(static_cast<std::uint32_t>(pen->first) << 16);
    shape.anchor = anchor;
    return shape;
}

}  // namespace calvix::xlsx
