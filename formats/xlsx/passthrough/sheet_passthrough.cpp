// formats/xlsx/passthrough/sheet_passthrough.cpp — keeping a worksheet's unmodelled
// content.
#include "formats/xlsx/passthrough/sheet_passthrough.h"

#include <algorithm>

#include "core/unicode.h"
#include "formats/shared/limits.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/shared/xml/xml_tree.h"
#include "formats/shared/xml/xml_utf8.h"
#include "formats/xlsx/passthrough/copy_references.h"
#include "formats/xlsx/passthrough/relationship_ids.h"
#include "formats/xlsx/passthrough/relationship_kinds.h"
#include "formats/xlsx/passthrough/sheet_child_scan.h"
#include "formats/xlsx/passthrough/vml_text.h"
#include "model/objects/comment.h"

namespace calvix::xlsx {

namespace {

// Gathers the worksheet content that a save carries over unchanged and words the notes for what is
// lost. read_sheet_extras works from the sheet's relationships and calls read_sheet_passthrough
// only when they hint at content worth a second reading of the sheet. There a scan yields
// candidate elements, whose ids are resolved to relationships and whose parts are copied before
// the element is recorded. The steps fill one KeptContent and share one ClaimedParts. The VML
// losses are counted last, because they depend on what the record ended up keeping.
constexpr std::string_view kVmlContentType =
    "application/vnd.openxmlformats-officedocument.vmlDrawing";

std::string sheet_note(std::string_view sheet, std::string_view rest) {
    std::string text = "sheet \"";
    text += sheet;
    text += "\": ";
    text += rest;
    return text;
}

// With no kinds given the id alone decides. Otherwise a relationship with the right id but another
// kind is passed over and the search goes on. The result points into `rels`, so it must not
// outlive them.
const Relationship* find_by_id(std::span<const Relationship> rels, std::string_view id,
                               std::initializer_list<std::string_view> kinds = {}) {
    for (const Relationship& r : rels) {
        if (r.id != id) continue;
        if (kinds.size() == 0 || has_type(r, kinds)) return &r;
    }
    return nullptr;
}

// The sheet's VML drawing kept for its controls and objects, into `record`;
// the reason when it cannot be kept.
std::optional<std::string> keep_vml_drawing(ContentTypes& types, XlsxReadContext& ctx,
                                            std::span<const Relationship> rels,
                                            const std::optional<std::string>& drawing_id,
                                            KeptContent& record, ClaimedParts& claimed) {
    const Relationship* drawing = nullptr;
    if (drawing_id) {
        for (const Relationship& r : rels) {
            if (r.id == *drawing_id && !r.external) {
                drawing = &r;
                break;
            }
        }
    }
    if (!drawing) return "the sheet has no VML drawing";
    // An exhausted budget is reported as a size problem without reading the part.
    if (types.kept_bytes_left == 0) return "it is too large";
    auto data = ctx.package.read_part(
        drawing->target, std::min<std::uint64_t>(types.kept_bytes_left, kMaxKeptVmlBytes));
    if (!data) {
        if (data.error().kind == XlsxError::Kind::TooLarge) return "it is too large";
        return data.error().display();
    }
    // A read can succeed and still find no part, which is a different case from a read error.
    if (!*data) return drawing->target + " is missing";
    // The part is charged at its full size as read, before the note shapes are taken out. The
    // minimum keeps the unsigned budget from wrapping below zero.
    types.kept_bytes_left -= std::min<std::uint64_t>(types.kept_bytes_left, (*data)->size());
    if (find_invalid_utf8(**data)) return "the VML drawing is not UTF-8";
    std::string stripped = strip_note_shapes(**data);
    auto own = read_kept_relationships(ctx.package, drawing->target);
    if (!own) return std::move(own.error());
    // The copies go into a scratch record first, so a failure leaves none of this drawing's parts
    // in `record`.
    KeptContent scratch;
    // Only internal targets can be copied as parts. The external relationships still stay with the
    // drawing, which takes the full list below. These are copies, so moving *own later does not
    // disturb them.
    const std::vector<Relationship> internal = internal_relationships(*own);
    if (auto copied = copy_with_references(types, ctx.package, scratch, internal, claimed); !copied)
        return std::move(copied.error());
    record.vml_drawing = KeptPart{drawing->target, std::string(kVmlContentType), std::move(*own),
                                  std::make_shared<const std::string>(std::move(stripped))};
    for (KeptPart& p : scratch.parts) record.parts.push_back(std::move(p));
    return std::nullopt;
}

// `one` is a complete phrase, while `many` follows the number directly and so must begin with a
// space: a count of 1 gives "a chart were" and 3 gives "3 charts were", to fit the sentence around
// it.
std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return count == 1 ? std::string(one) : std::to_string(count) + std::string(many);
}

// The save notes of what the sheet's VML drawings draw that nothing keeps:
// pictures filling note boxes (the notes are drawn anew without them), and
// buttons and drawn shapes (lines, rectangles …) in a drawing that is not
// kept.
void note_vml_losses(XlsxReadContext& ctx, std::span<const Relationship> rels,
                     std::string_view sheet_name, KeptContent& record) {
    // The totals run over all the sheet's VML drawings, so each kind of loss gives at most one
    // note per sheet. This must run after the passthrough, which decides what `record` holds.
    std::size_t fills = 0;
    std::size_t buttons = 0;
    std::size_t drawn = 0;
    for (const Relationship& r : rels) {
        if (!has_type(r, {"vmlDrawing"}) || r.external) continue;
        auto data = ctx.package.read_part(r.target, kMaxKeptVmlBytes);
        // A drawing that cannot be read or is absent adds nothing to the counts and gives no note.
        if (!data || !*data) continue;
        // Counted before the test for kept drawings, because keep_vml_drawing strips note shapes
        // even from the drawing it keeps.
        fills += count_shapes_holding(**data, {"ObjectType=\"Note\"", "relid="});
        // A drawing can be kept in two places: as the record's own VML drawing, or among its
        // parts, where the header and footer one goes.
        const bool kept = (record.vml_drawing && record.vml_drawing->name == r.target) ||
                          std::ranges::any_of(
                              record.parts, [&](const KeptPart& p) { return p.name == r.target; });
        if (kept) continue;
        buttons += count_shapes_holding(**data, {"ObjectType=\"Button\""});
        drawn += count_drawn_primitives(**data);
    }
    if (fills > 0) {
        record.left_out.push_back(sheet_note(
            sheet_name,
            counted(fills, "the picture filling a note box was", " note box pictures were") +
                " not saved; this version does not keep pictures in note boxes"));
    }
    if (buttons > 0) {
        record.left_out.push_back(sheet_note(
            sheet_name, counted(buttons, "a button drawn only in the legacy drawing was",
                                " buttons drawn only in the legacy drawing were") +
                            " not saved; this version does not keep them without their controls"));
    }
    if (drawn > 0) {
        record.left_out.push_back(sheet_note(
            sheet_name, counted(drawn, "a shape drawn only in the legacy drawing was",
                                " shapes drawn only in the legacy drawing were") +
                            " not saved; this version does not keep legacy drawing shapes"));
    }
}

// The save note of the charts whose opened parts have style or colour
// parts: charts saved as chart parts get neither, so those are lost.
void note_chart_style_losses(XlsxReadContext& ctx, std::span<const Relationship> rels,
                             std::string_view sheet_name, KeptContent& record) {
    // Tested against a chart part's own relationships, which are two steps from the sheet: sheet
    // to drawing, drawing to chart.
    const auto styled = [](const Relationship& r) {
        return has_type(r, {"chartStyle", "chartColorStyle"});
    };
    std::size_t charts = 0;
    for (const Relationship& d : rels) {
        if (!has_type(d, {"drawing"}) || d.external) continue;
        auto drawing_rels = read_kept_relationships(ctx.package, d.target);
        if (!drawing_rels) continue;
        for (const Relationship& c : *drawing_rels) {
            if (!has_type(c, {"chart"}) || c.external) continue;
            auto chart_rels = read_kept_relationships(ctx.package, c.target);
            // The condition adds 0 or 1, so a chart with both a style and a colour part counts
            // once. A chart whose relationships cannot be read counts as having neither.
            charts += chart_rels && std::ranges::any_of(*chart_rels, styled);
        }
    }
    if (charts == 0) return;
    record.left_out.push_back(sheet_note(
        sheet_name, "the style and colour parts of " +
                        counted(charts, "a chart were", " charts were") +
                        " not saved; this version draws charts from their own settings"));
}

// The save notes of what the sheet links to that no writer puts back: the
// query tables that bind its tables to their data connections (the tables
// are written as plain tables), and its custom properties.
void note_sheet_losses(XlsxReadContext& ctx, std::span<const Relationship> rels,
                       std::string_view sheet_name, KeptContent& record) {
    std::size_t query_tables = 0;
    bool custom_properties = false;
    for (const Relationship& r : rels) {
        if (r.external) continue;
        // One flag is enough, since the note speaks of the sheet's custom properties as a whole.
        custom_properties = custom_properties || has_type(r, {"customProperty"});
        if (!has_type(r, {"table"})) continue;
        auto table_rels = read_kept_relationships(ctx.package, r.target);
        // Adds at most 1 for a table, however many query tables it links to.
        query_tables += table_rels && std::ranges::any_of(*table_rels, [](const Relationship& t) {
                            return has_type(t, {"queryTable"});
                        });
    }
    if (query_tables > 0) {
        record.left_out.push_back(sheet_note(
            sheet_name,
            counted(query_tables, "a table's link to its data connection (its query table) was",
                    " tables' links to their data connections (query tables) were") +
                " not saved; the cells are saved as they are and can no longer be refreshed"));
    }
    if (custom_properties) {
        record.left_out.push_back(
            sheet_note(sheet_name,
                       "the sheet's custom properties were not saved; this version does not "
                       "keep them"));
    }
}

}  // namespace

std::optional<std::string> element_relationship_id(std::span<const XmlRawAttribute> attributes) {
    const auto id = find_prefixed_id_attribute(attributes);
    // An id that is not valid UTF-8 is treated like a missing one. The result is a copy, so it
    // stays valid after the scan drops the text that held the attribute.
    if (!id || find_invalid_utf8(id->value)) return std::nullopt;
    return std::string(id->value);
}

void keep_sheet_element(KeptCandidates& candidates, std::string_view markup,
                        std::string_view local_name, const NamespaceDeclarations& declarations) {
    // Finds the end of the element's name, where the root's declarations are inserted so that the
    // markup can be parsed on its own. With r declared on the root, <controls> becomes <controls
    // xmlns:r="...">. The search starts after the '<' and moves by whole characters, so the
    // insertion never splits one.
    std::size_t name_end = 1;
    while (name_end < markup.size()) {
        const char c = markup[name_end];
        if (c == '/' || c == '>') break;
        const Utf8Char ch = decode_utf8_at(markup, name_end);
        if (is_white_space(ch.cp)) break;
        name_end += ch.length;
    }
    // Without a '>' find returns npos, and the minimum turns that into the whole markup.
    const std::size_t tag_end = std::min(markup.find('>'), markup.size());
    const std::string_view start_tag = markup.substr(0, tag_end);
    std::string insertion;
    for (const auto& [prefix, ns] : declarations) {
        const std::string declared = "xmlns:" + prefix + "=";
        // A prefix that the element declares itself is skipped, because XML forbids the same
        // attribute twice on a tag. The '=' in the searched text keeps prefix r from matching
        // xmlns:rel.
        if (start_tag.find(declared) != std::string_view::npos) continue;
        insertion += " xmlns:" + prefix + "=\"" + ns + "\"";
    }
    std::string completed(markup.substr(0, name_end));
    completed += insertion;
    completed.append(markup.substr(std::min(name_end, markup.size())));

    std::string name(local_name);
    // The wrapper is filed under the first child of its Choice, so one around controls counts as
    // "controls", yet the markup kept is the whole wrapper. One that does not parse or has an
    // empty Choice is ignored.
    if (local_name == "AlternateContent") {
        auto tree = parse_xml_tree(completed);
        if (!tree) return;
        const XmlElement* choice = tree->child("Choice");
        if (!choice || choice->children.empty()) return;
        name = choice->children.front().name;
    }
    if (name != "picture" && name != "controls" && name != "oleObjects" &&
        name != "legacyDrawingHF")
        return;
    // The first element of a name wins, and a later one is ignored, whether either was wrapped or
    // not.
    if (std::ranges::any_of(candidates, [&](const auto& c) { return c.first == name; })) return;
    candidates.emplace_back(std::move(name), std::move(completed));
}

std::optional<std::vector<Relationship>> relationships_for_ids(
    std::span<const Relationship> relationships, std::span<const std::string> ids) {
    std::vector<Relationship> out;
    out.reserve(ids.size());
    // The result follows the order of `ids` and repeats a relationship when its id is repeated.
    // One unknown id refuses the whole list, since an element with a dangling reference is not to
    // be kept.
    for (const std::string& id : ids) {
        const Relationship* r = find_by_id(relationships, id);
        if (!r) return std::nullopt;
        out.push_back(*r);
    }
    return out;
}

std::vector<Relationship> internal_relationships(std::span<const Relationship> relationships) {
    std::vector<Relationship> out;
    for (const Relationship& r : relationships)
        if (!r.external) out.push_back(r);
    return out;
}

void read_sheet_passthrough(ContentTypes& types, XlsxReadContext& ctx, std::string_view part_name,
                            std::string_view sheet_name, std::span<const Relationship> rels,
                            KeptContent& record, ClaimedParts& claimed) {
    SheetChildScan scan;
    auto streamed = ctx.package.stream_part(
        part_name, kMaxPartBytes, [&](std::string_view piece) { return scan.feed(piece); });
    std::optional<SheetChildScanResult> found;
    // finish is called only when the part was streamed, so a part that failed or was absent ends
    // in the same note as one that did not scan.
    if (streamed && *streamed) found = scan.finish();
    if (!found) {
        ctx.note(sheet_note(sheet_name,
                            "controls and embedded objects could not be read and were dropped"));
        return;
    }
    KeptCandidates& candidates = found->candidates;

    if (found->printer_settings_id) {
        if (const Relationship* r =
                find_by_id(rels, *found->printer_settings_id, {"printerSettings"})) {
            // On success the element holds only the relationship id, not markup as the other
            // elements do.
            if (auto copied = copy_with_references(types, ctx.package, record, {r, 1}, claimed))
                record.elements.push_back({"pageSetup", r->id});
            else
                ctx.note(
                    sheet_note(sheet_name, "printer settings were dropped: " + copied.error()));
        }
    }

    // When both elements name the same drawing it is left to the step for the sheet's own drawing
    // below, so it is not copied as a separate part here.
    if (found->header_footer_id && found->header_footer_id != found->drawing_id) {
        if (const Relationship* r = find_by_id(rels, *found->header_footer_id, {"vmlDrawing"})) {
            // vmlDrawing is among the modelled kinds, which are not copied unless the caller
            // allows them, hence the extra argument.
            if (auto copied = copy_with_references(types, ctx.package, record, {r, 1}, claimed,
                                                   {"vmlDrawing"})) {
                // The scan kept only the id of this element, so it is written anew, with its own
                // declaration of the r prefix to stand alone.
                std::string xml = "<legacyDrawingHF xmlns:r=\"";
                xml += kRelationshipsNs;
                xml += "\" r:id=\"" + escape_xml_attr(r->id) + "\"/>";
                record.elements.push_back({"legacyDrawingHF", std::move(xml)});
                ctx.note(sheet_note(
                    sheet_name,
                    "pictures in the header and footer are not shown; they are kept for saving"));
            } else {
                ctx.note(sheet_note(sheet_name,
                                    "header and footer pictures were dropped: " + copied.error()));
            }
        }
    }

    // A picture needs only its image part, while the other candidates have their shapes in the
    // sheet's VML drawing and are useless without it.
    const bool needs_drawing =
        std::ranges::any_of(candidates, [](const auto& c) { return c.first != "picture"; });
    if (needs_drawing) {
        // A value here is the reason for failing; an empty result means the drawing is now in
        // `record`.
        if (auto reason = keep_vml_drawing(types, ctx, rels, found->drawing_id, record, claimed)) {
            ctx.note(
                sheet_note(sheet_name, "controls and embedded objects were dropped: " + *reason));
            // Removed now, so the loop below neither keeps them nor adds a second note about them.
            std::erase_if(candidates, [](const auto& c) { return c.first != "picture"; });
        }
    }

    for (auto& [name, markup] : candidates) {
        std::vector<std::string> ids;
        // Returns each id unchanged and only collects it. The rewritten text is thrown away, and
        // the element is recorded with the markup it came with.
        const auto record_id = [&](std::string_view id) -> std::optional<std::string> {
            ids.emplace_back(id);
            return std::string(id);
        };
        std::optional<std::string> reason;
        // record_id never refuses, so a failure here can only come from the markup itself.
        if (!rewrite_relationship_ids(markup, record_id)) {
            reason = "its XML is damaged";
        } else if (auto needed = relationships_for_ids(rels, ids); !needed) {
            reason = "it refers to a missing relationship";
        } else if (auto copied = copy_with_references(types, ctx.package, record, *needed, claimed);
                   !copied) {
            reason = std::move(copied.error());
        }
        if (reason) {
            ctx.note(sheet_note(sheet_name, name + " were dropped: " + *reason));
            // One failed element does not stop the others from being kept.
            continue;
        }
        record.elements.push_back({name, std::move(markup)});
    }

    // Looks at what was recorded, not at the candidates, since any of them may have failed in the
    // loop.
    const bool objects_kept = std::ranges::any_of(record.elements, [](const KeptElement& e) {
        return e.name == "controls" || e.name == "oleObjects";
    });
    if (objects_kept) {
        ctx.note(sheet_note(sheet_name,
                            "embedded objects and form controls are not shown; they are kept for "
                            "saving"));
    } else {
        // The drawing was kept only to serve controls and objects. With it reset, note_vml_losses
        // no longer sees it as kept and counts its buttons and drawn shapes as lost.
        record.vml_drawing.reset();
    }
}

std::shared_ptr<const KeptContent> read_sheet_extras(ContentTypes& types, XlsxReadContext& ctx,
                                                     std::string_view part_name,
                                                     std::string_view sheet_name) {
    auto rels = read_kept_relationships(ctx.package, part_name);
    // When parts are not kept, only the query table and custom property losses are noted, and
    // unreadable relationships pass without a note.
    if (!types.keep_parts) {
        if (!rels) return nullptr;
        auto record = std::make_shared<KeptContent>();
        note_sheet_losses(ctx, *rels, sheet_name, *record);
        if (record->empty()) return nullptr;
        return record;
    }
    if (!rels) {
        ctx.note(sheet_note(sheet_name, "relationships could not be read (" + rels.error() +
                                            "); unmodelled content was dropped"));
        return nullptr;
    }
    auto record = std::make_shared<KeptContent>();
    note_sheet_losses(ctx, *rels, sheet_name, *record);
    // One set of claims serves all the copying done for this sheet, here and in the passthrough.
    ClaimedParts claimed;
    std::size_t drawings = 0;
    std::size_t comments = 0;
    bool objects = false;
    for (const Relationship& r : *rels) {
        // These parts are copied from the relationship alone, without looking for an element in
        // the sheet that names them.
        if (has_type(r, {"queryTable", "tableSingleCells"})) {
            if (auto copied = copy_with_references(types, ctx.package, *record, {&r, 1}, claimed);
                !copied) {
                ctx.note(sheet_note(sheet_name, std::string(relationship_kind(r)) +
                                                    " was dropped: " + copied.error()));
            }
        }
        // Each test adds 0 or 1 to its count.
        drawings += has_type(r, {"vmlDrawing"});
        comments += has_type(r, {"comments"});
        objects = objects || has_type(r, {"oleObject", "ctrlProp", "control", "image", "package",
                                          "printerSettings"});
    }
    // A sheet with plain notes has one VML drawing beside its comments part, so counts of 1 and 1
    // with no object relationships skip the second reading. With 2 drawings and 1 comments part,
    // one drawing serves something else, and the sheet is scanned.
    if (drawings > comments || objects)
        read_sheet_passthrough(types, ctx, part_name, sheet_name, *rels, *record, claimed);
    note_vml_losses(ctx, *rels, sheet_name, *record);
    note_chart_style_losses(ctx, *rels, sheet_name, *record);
    // A null result stands for nothing kept and nothing to report.
    if (record->empty()) return nullptr;
    return record;
}

}  // namespace calvix::xlsx
