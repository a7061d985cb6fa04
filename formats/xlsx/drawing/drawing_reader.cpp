// formats/xlsx/drawing/drawing_reader.cpp — the drawing part reader: anchors, then
// pictures, shapes and chart frames in document order.
#include "formats/xlsx/drawing/drawing_reader.h"

#include <algorithm>
#include <limits>
#include <variant>

#include "core/usable_processors.h"
#include "formats/shared/limits.h"
#include "formats/shared/relationships.h"
#include "formats/shared/xml/xml_tree.h"
#include "formats/shared/zip_archive.h"
#include "formats/xlsx/chart/chart_reader.h"
#include "formats/xlsx/chart/chartex_reader.h"
#include "formats/xlsx/drawing/anchor_items.h"
#include "formats/xlsx/drawing/anchor_prescan.h"
#include "formats/xlsx/drawing/anchor_scanner.h"
#include "formats/xlsx/drawing/drawing_elements.h"
#include "formats/xlsx/drawing/picture_types.h"
#include "formats/xlsx/drawing/relationships_by_id.h"
#include "formats/xlsx/import_ops.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"

namespace calvix::xlsx {

namespace {

struct DrawingRead {
    XlsxReadContext& ctx;
    std::string_view part_name;
    model::Sheet& sheet;
    const RelationshipsById& rels;
};

std::uint32_t take_object_id(XlsxReadContext& ctx) {
    const std::uint32_t id = ctx.next_object_id;
    if (ctx.next_object_id != std::numeric_limits<std::uint32_t>::max()) ++ctx.next_object_id;
    return id;
}

std::string object_place(const DrawingRead& read, std::size_t n) {
    return " (" + std::string(read.part_name) + ", object " + std::to_string(n) + ")";
}

// The media part's bytes, read once per package: pictures naming the same
// part share one storage, counted once against the package's budget.
calvix::Expected<std::optional<model::SharedBytes>, XlsxError> media_bytes(
    XlsxReadContext& ctx, const std::string& name) {
    if (const auto found = ctx.media_parts.find(name); found != ctx.media_parts.end()) {
        return std::optional<model::SharedBytes>(found->second);
    }
    auto bytes = ctx.package.read_part(name, kMaxPictureBytes);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    if (!*bytes) return std::optional<model::SharedBytes>{};
    const auto* data = reinterpret_cast<const std::uint8_t*>((*bytes)->data());
    model::SharedBytes shared(std::vector<std::uint8_t>(data, data + (*bytes)->size()));
    ctx.media_parts.emplace(name, shared);
    return std::optional<model::SharedBytes>(std::move(shared));
}

calvix::Expected<void, XlsxError> add_picture(DrawingRead& read, AnchorPicture& picture,
                                              const model::Anchor& anchor) {
    const PartRelationship* rel = picture.rel;
    if (!rel) {
        read.ctx.note("a linked (not embedded) picture was skipped");
        ++read.ctx.linked_pictures;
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
    image.alt = std::move(picture.alt);
    image.id = take_object_id(read.ctx);
    read.sheet.images.write().push_back(std::move(image));
    if (picture.svg) ++read.ctx.svg_pictures;
    return {};
}

calvix::Expected<void, XlsxError> read_graphic_frame(DrawingRead& read, const XmlElement& frame,
                                                     const model::Anchor& anchor, std::size_t n) {
    const XmlElement* data = frame.child_at_path({"graphic", "graphicData"});
    const std::string_view uri = data ? data->attr("uri").value_or("") : std::string_view();
    const XmlElement* chart = data ? data->child("chart") : nullptr;
    const auto id = chart ? chart->attr("id") : std::nullopt;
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
    const PartRelationship* rel = read.rels.find(*id, false);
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
    std::optional<model::Chart> read_chart = uri.find("chartex") != std::string_view::npos
                                                 ? read_chartex_part(**root)
                                                 : read_chart_part(**root);
    if (!read_chart) {
        read.ctx.note("chart " + rel->target + " has no supported plot and was skipped");
        return {};
    }
    read_chart->anchor = anchor;
    read_chart->id = take_object_id(read.ctx);
    read.sheet.charts.write().push_back(std::move(*read_chart));
    return {};
}

// The anchor's items into the sheet, in order, `n` its object number. The
// shapes and the pictures' texts are moved out of `items`.
calvix::Expected<void, XlsxError> add_anchor_items(DrawingRead& read, AnchorItems& items,
                                                   std::size_t n) {
    if (!items.anchor) return {};
    const model::Anchor& anchor = *items.anchor;
    for (AnchorItem& item : items.items) {
        if (auto* picture = std::get_if<AnchorPicture>(&item)) {
            if (auto r = add_picture(read, *picture, anchor); !r) return r;
        } else if (auto* shape = std::get_if<model::Shape>(&item)) {
            shape->id = take_object_id(read.ctx);
            read.sheet.shapes.write().push_back(std::move(*shape));
        } else if (std::holds_alternative<AnchorGroup>(item)) {
            read.ctx.note("grouped shapes are not supported and were skipped" +
                          object_place(read, n));
            ++read.ctx.shape_groups;
        } else if (const auto* frame = std::get_if<AnchorFrame>(&item)) {
            if (auto r = read_graphic_frame(read, frame->element, anchor, n); !r) return r;
        }
    }
    return {};
}

constexpr std::string_view kAnchorNames[] = {"twoCellAnchor", "oneCellAnchor", "absoluteAnchor"};

// A part held whole is handed to the parse in pieces of this size, as it
// would arrive inflating, rather than copied into the parse at once.
constexpr std::size_t kParsePieceBytes = std::size_t{256} << 10;

}  // namespace

std::vector<const XmlElement*> anchor_content(const XmlElement& anchor) {
    std::vector<const XmlElement*> out;
    for (const XmlElement& child : anchor.children) {
        if (child.name != "AlternateContent") {
            out.push_back(&child);
            continue;
        }
        const XmlElement* choice = child.child("Choice");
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
        out.push_back(std::move(text));
    }
    return out;
}

calvix::Expected<void, XlsxError> read_drawing_part(XlsxReadContext& ctx,
                                                    std::string_view part_name,
                                                    model::Sheet& sheet) {
    return read_drawing_part(ctx, part_name, sheet,
                             DrawingReadPlan{.threads = usable_processors()});
}

calvix::Expected<void, XlsxError> read_drawing_part(XlsxReadContext& ctx,
                                                    std::string_view part_name, model::Sheet& sheet,
                                                    const DrawingReadPlan& plan) {
    if (!ctx.package.has_part(part_name)) {
        ctx.note("missing part " + std::string(part_name));
        return {};
    }
    auto rels = relationships_of(ctx.package, part_name);
    if (!rels) return std::unexpected(std::move(rels.error()));
    const RelationshipsById by_id(*rels);
    DrawingRead read{ctx, part_name, sheet, by_id};

    // The anchors stream out of the part one by one as it inflates: a drawing
    // of many thousand objects is never held whole as a tree. Other children
    // of the root stay in the kept tree and are passed over, but count in
    // the object numbers.
    std::optional<XlsxError> package_error;
    const XmlStreamParser* position = nullptr;
    auto add_one = [&](AnchorItems& items) -> calvix::Expected<void, XlsxError> {
        auto r = add_anchor_items(read, items, position->root_children_opened());
        if (!r) {
            package_error = r.error();
            return r;
        }
        return {};
    };
    AnchorItems items;
    auto read_one = [&](const XmlElement& child) -> calvix::Expected<void, XlsxError> {
        read_anchor_items(sheet, by_id, child, items);
        return add_one(items);
    };
    auto sink = [&](XmlElement&& child) -> calvix::Expected<void, XlsxError> {
        // An anchor scanned before this one ended the read: the parse stops here.
        if (package_error) return std::unexpected(*package_error);
        return read_one(child);
    };
    // Anchors in the common forms are built from the bytes, skipping the
    // tokenizer; the rest go through the tree. After a package error every
    // anchor is declined, so the sink stops the parse at the next. A large
    // part is inflated whole, and its anchors are scanned and read side by
    // side ahead of the parse, which takes those where it meets them.
    std::string text;
    std::optional<PrescannedAnchors> prescanned;
    std::size_t fed = 0;  // bytes handed to the parser, whose input ends there
    XmlElement scanned;
    auto scanner = [&](std::string_view bytes, const RawElementBounds& bounds) -> RawScan {
        if (package_error) return {};
        if (prescanned && bytes.size() <= fed) {
            if (PrescannedAnchor* ahead = prescanned->take(fed - bytes.size(), bytes, bounds)) {
                (void)add_one(ahead->items);
                return {RawScan::Taken, ahead->length};
            }
        }
        const RawScan scan = scan_anchor_element(bytes, bounds, scanned);
        if (scan.kind == RawScan::Taken) (void)read_one(scanned);
        return scan;
    };
    XmlStreamParser parser(kAnchorNames, sink, scanner);
    position = &parser;
    const auto feed = [&](std::string_view piece) {
        fed += piece.size();
        return parser.feed(piece);
    };
    const std::uint64_t limit = ctx.package.limits().max_part_bytes;
    calvix::Expected<bool, XlsxError> streamed = false;
    const std::uint64_t declared = ctx.package.declared_size(part_name).value_or(0);
    if (plan.threads <= 1 || declared < plan.side_by_side_from) {
        streamed = ctx.package.stream_part(part_name, limit, feed);
    } else {
        // What the archive declares, never more than the reads reserve.
        text.reserve(
            static_cast<std::size_t>(std::min(declared, ctx.package.limits().reserve_cap)));
        streamed = ctx.package.stream_part(part_name, limit, [&](std::string_view piece) {
            text.append(piece);
            return true;
        });
        if (streamed &&
            sniff_part_encoding(std::string_view(text).substr(0, 4), true) != PartEncoding::Utf16) {
            const XmlLimits limits;
            const RawElementBounds root_child{limits.max_depth - 1, limits.max_elements};
            prescanned.emplace(text, kAnchorNames, root_child, sheet, by_id, plan.slice_bytes,
                               plan.threads);
        }
        // The parse takes the text in pieces, as it takes a part inflating.
        // When it ends early, bytes after it were never read: a fault of the
        // stream there is not the part's, as when the parse had streamed.
        const std::string_view whole = text;
        for (std::size_t at = 0; at < whole.size(); at += kParsePieceBytes) {
            if (!feed(whole.substr(at, kParsePieceBytes))) {
                streamed = true;
                break;
            }
        }
    }
    const auto skipped = [&](const XlsxError& error) -> calvix::Expected<void, XlsxError> {
        if (error.kind == XlsxError::Kind::TooLarge) return std::unexpected(error);
        ctx.note("skipped " + std::string(part_name) + ": " + error.display());
        return {};
    };
    if (!streamed) return skipped(streamed.error());
    auto root = parser.finish();
    if (package_error) return std::unexpected(std::move(*package_error));
    if (!root) {
        XlsxError error = std::move(root.error());
        if (error.in_part_xml()) error.message.insert(0, std::string(part_name) + ": ");
        return skipped(error);
    }
    return {};
}

}  // namespace calvix::xlsx
