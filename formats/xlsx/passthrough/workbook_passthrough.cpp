// formats/xlsx/passthrough/workbook_passthrough.cpp — keeping the workbook's
// unmodelled content.
#include "formats/xlsx/passthrough/workbook_passthrough.h"

#include <algorithm>
#include <array>

#include "formats/shared/part_name.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/passthrough/copy_references.h"
#include "formats/xlsx/passthrough/relationship_kinds.h"
#include "formats/xlsx/passthrough/rich_value_notes.h"

namespace calvix::xlsx {

namespace {

// The comparison with the file's uri ignores case, but this spelling is the one written back.
constexpr std::string_view kCalcFeaturesUri = "{B58B0392-4F1F-4190-BB64-5DF3571DCE5F}";
constexpr std::string_view kCalcFeaturesNs =
    "http://schemas.microsoft.com/office/spreadsheetml/2018/calcfeatures";

// The result points into `rels` and is valid only as long as the caller's relationships are. The
// first match wins when an id occurs twice.
const Relationship* find_by_id(std::span<const Relationship> rels, std::string_view id) {
    for (const Relationship& r : rels)
        if (r.id == id) return &r;
    return nullptr;
}

std::vector<Relationship> workbook_relationships(XlsxReadContext& ctx,
                                                 std::string_view workbook_part) {
    // Relationships that cannot be read become an empty list, so the steps that look up ids or
    // kinds find nothing instead of failing.
    auto rels = read_kept_relationships(ctx.package, workbook_part);
    return rels ? std::move(*rels) : std::vector<Relationship>{};
}

// The name is returned without quotes, which the callers add in their messages. A sheet without a
// name gives an empty string.
std::string quoted_name(const XmlElement& sheet) {
    return std::string(sheet.attr("name").value_or(""));
}

void keep_package_parts(ContentTypes& types, XlsxReadContext& ctx, KeptContent& record,
                        ClaimedParts& claimed) {
    // The empty part name asks for the relationships of the package itself rather than those of a
    // part.
    auto rels = read_kept_relationships(ctx.package, "");
    if (!rels) return;
    for (const Relationship& r : *rels) {
        if (!has_type(r, {"custom-properties", "extensibility", "webextensiontaskpanes"})) continue;
        // Each copy goes into a scratch record first, because its relationships belong in
        // package_relationships and not among the workbook's own. After a failed copy the scratch
        // record is simply discarded and the loop goes on with the next relationship.
        KeptContent scratch;
        if (auto copied = copy_with_references(types, ctx.package, scratch, {&r, 1}, claimed);
            !copied) {
            ctx.note(std::string(relationship_kind(r)) + " was dropped: " + copied.error());
            continue;
        }
        for (KeptPart& p : scratch.parts) record.parts.push_back(std::move(p));
        for (Relationship& k : scratch.relationships)
            record.package_relationships.push_back(std::move(k));
    }
}

void keep_chart_sheets(ContentTypes& types, XlsxReadContext& ctx, const XmlElement& root,
                       std::span<const Relationship> rels, const SheetPositionMap& positions,
                       KeptContent& record, ClaimedParts& claimed) {
    // `position` is the place among the model's sheets that find_chart_sheets worked out, and
    // `sheet` points into `root`.
    for (const auto& [position, sheet] : find_chart_sheets(root, rels, positions)) {
        const std::string name = quoted_name(*sheet);
        const Relationship* r = find_by_id(rels, sheet->attr("id").value_or(""));
        // find_chart_sheets has already matched this id against the same relationships, so this
        // guards the dereference below.
        if (!r) continue;
        // Unlike the other copies made here, this one names the part kinds it is about. It writes
        // straight into `record`, since a chart sheet's relationship belongs to the workbook part.
        auto copied = copy_with_references(types, ctx.package, record, {r, 1}, claimed,
                                           {"chartsheet", "drawing", "chart", "chartex",
                                            "chartstyle", "chartcolorstyle", "chartusershapes"});
        if (!copied) {
            ctx.note("chart sheet \"" + name + "\" was dropped: " + copied.error());
            continue;
        }
        const auto state = sheet->attr("state");
        // The sheet keeps its relationship id as read, which ties this entry to the copied
        // relationship. A missing or unreadable sheetId becomes 0, and a state other than the two
        // tested below leaves the sheet visible.
        KeptSheet kept{name, r->id, position, sheet->attr_u32("sheetId").value_or(0),
                       model::SheetVisibility::Visible};
        if (state == "veryHidden") kept.visibility = model::SheetVisibility::VeryHidden;
        if (state == "hidden") kept.visibility = model::SheetVisibility::Hidden;
        record.sheets.push_back(std::move(kept));
    }
}

// The save notes of the macro and dialog sheets the reader skipped: nothing
// keeps them, so the next save says it leaves them out.
std::vector<std::string> skipped_sheet_notes(const XmlElement& root,
                                             std::span<const Relationship> rels,
                                             const SheetPositionMap& positions) {
    std::vector<std::string> out;
    const XmlElement* sheets = root.child("sheets");
    if (!sheets) return out;
    std::size_t index = 0;
    for (const XmlElement& sheet : sheets->children) {
        if (sheet.name != "sheet") continue;
        // The index must advance for each sheet element, including those skipped here, because
        // `positions` is indexed by the order of sheet elements in the workbook. A set entry means
        // the sheet is in the model and needs no note.
        if (const std::size_t i = index++; i < positions.size() && positions[i]) continue;
        const Relationship* r = find_by_id(rels, sheet.attr("id").value_or(""));
        if (!r) continue;
        const bool macro = has_type(*r, {"xlMacrosheet", "xlIntlMacrosheet"});
        // Chart sheets also lack a position but are left out here, since they are handled through
        // find_chart_sheets.
        if (!macro && !has_type(*r, {"dialogsheet"})) continue;
        const std::string what = macro ? "macro sheet" : "dialog sheet";
        out.push_back("the " + what + " \"" + quoted_name(sheet) +
                      "\" was not saved; this version does not keep " + what + "s");
    }
    return out;
}

// What the package or the workbook part links to that no writer puts back,
// by relationship kind, with the line the next save says for it.
struct UnkeptPart {
    std::string_view kind;
    std::string_view note;
};

constexpr std::array<UnkeptPart, 3> kUnkeptPackageParts = {{
    {"thumbnail",
     "the file's thumbnail picture was not saved; this version does not keep "
     "thumbnails"},
    {"classificationlabels",
     "the file's sensitivity label was not saved; this version does not keep sensitivity "
     "labels"},
    {"origin", "the file's digital signature was not saved; the saved file is unsigned"},
}};

constexpr std::array<UnkeptPart, 2> kUnkeptWorkbookParts = {{
    {"revisionHeaders",
     "the shared workbook's revision history was not saved; this version does not keep "
     "revision history"},
    {"cellImage",
     "the pictures in cells of the file's cell-images part were not saved; this version "
     "keeps pictures in cells only as rich values"},
}};

void note_unkept_parts(std::span<const Relationship> rels, std::span<const UnkeptPart> unkept,
                       std::vector<std::string>& notes) {
    // The outer loop runs over the kinds, so a kind gives at most one note however many
    // relationships carry it, and the notes follow the order of the table.
    for (const UnkeptPart& u : unkept)
        if (std::ranges::any_of(rels, [&](const Relationship& r) { return has_type(r, {u.kind}); }))
            notes.emplace_back(u.note);
}

// "{count} {what} not saved": one of them, or the number of them.
std::string counted_note(std::uint64_t count, std::string_view one, std::string_view many) {
    // `many` has to begin with a space, as the number is put directly in front: 3 gives "3 linked
    // pictures were not saved". Callers test for 0 first.
    return count == 1 ? std::string(one) : std::to_string(count) + std::string(many);
}

// The parts hanging off the workbook part's first relationship of `kind`
// hold one of `kinds`.
bool related_part_has(Package& package, std::span<const Relationship> rels, std::string_view kind,
                      std::initializer_list<std::string_view> kinds) {
    // This takes two steps: find the first internal relationship of `kind`, then look through the
    // relationships of the part it targets. External ones are passed over because their target is
    // not a part of the package.
    const auto owner = std::ranges::find_if(
        rels, [&](const Relationship& r) { return !r.external && has_type(r, {kind}); });
    if (owner == rels.end()) return false;
    auto own = read_kept_relationships(package, owner->target);
    // When the owner's relationships cannot be read the answer is false, so no note is written.
    return own &&
           std::ranges::any_of(*own, [&](const Relationship& r) { return has_type(r, kinds); });
}

// The save notes of what the reader skipped and no writer puts back: macro
// and dialog sheets, the unkept parts above, pictures only linked from
// outside the file, groups of shapes, SVG images beside their fallbacks,
// linked data types and the rich-value parts, the theme's pictures and the
// macros' signature.
std::vector<std::string> save_notes(XlsxReadContext& ctx, const XmlElement& root,
                                    std::span<const Relationship> rels,
                                    const SheetPositionMap& positions) {
    std::vector<std::string> notes = skipped_sheet_notes(root, rels, positions);
    // If the package relationships cannot be read, these notes are left out and the rest are still
    // collected.
    if (auto package_rels = read_kept_relationships(ctx.package, ""))
        note_unkept_parts(*package_rels, kUnkeptPackageParts, notes);
    note_unkept_parts(rels, kUnkeptWorkbookParts, notes);
    // This counter and the three below are read once, here, so whatever adds to them must have run
    // before save_notes is called.
    if (ctx.linked_pictures > 0)
        notes.push_back(counted_note(ctx.linked_pictures, "a linked picture was not saved",
                                     " linked pictures were not saved") +
                        "; this version does not keep pictures linked from outside the file");
    if (ctx.shape_groups > 0)
        notes.push_back(counted_note(ctx.shape_groups, "a group of shapes was not saved",
                                     " groups of shapes were not saved") +
                        "; this version does not keep grouped shapes and pictures");
    if (ctx.svg_pictures > 0)
        notes.push_back(counted_note(ctx.svg_pictures,
                                     "the SVG image of a picture was not saved; the picture is "
                                     "saved as its PNG fallback",
                                     " pictures' SVG images were not saved; the pictures are saved "
                                     "as their PNG fallbacks"));
    if (ctx.other_rich_values > 0)
        notes.push_back(counted_note(ctx.other_rich_values,
                                     "a rich value (a linked data type, a web picture\u2026) was "
                                     "saved as its cells' plain value",
                                     " rich values (linked data types, web pictures\u2026) were "
                                     "saved as their cells' plain values") +
                        "; this version keeps only pictures in cells");
    for (std::string& note : unkept_rich_value_notes(ctx, rels)) notes.push_back(std::move(note));
    if (related_part_has(ctx.package, rels, "theme", {"image"}))
        notes.push_back(
            "the pictures of the theme were not saved; this version keeps a theme's colours "
            "and fonts only");
    // The three kinds are asked for together, so macros signed in more than one way still give a
    // single note.
    if (related_part_has(
            ctx.package, rels, "vbaProject",
            {"vbaProjectSignature", "vbaProjectSignatureAgile", "vbaProjectSignatureV3"}))
        notes.push_back(
            "the digital signature of the macros was not saved; the macros are saved unsigned");
    return notes;
}

void keep_external_links(ContentTypes& types, XlsxReadContext& ctx, const XmlElement& root,
                         std::span<const Relationship> rels, KeptContent& record,
                         ClaimedParts& claimed) {
    const XmlElement* references = root.child("externalReferences");
    if (!references) return;
    const std::vector<std::string> ids = external_reference_ids(*references);
    // Links are kept all together or not at all. An empty id list is turned into nullopt as well,
    // so an externalReferences element without usable entries ends in the same note as an id
    // without a relationship.
    auto links = ids.empty() ? std::nullopt : external_link_relationships(rels, ids);
    std::string reason;
    if (!links) {
        reason = "a link has no part";
    } else if (auto copied = copy_with_references(types, ctx.package, record, *links, claimed);
               !copied) {
        reason = std::move(copied.error());
    } else {
        // The element is rebuilt from the ids alone and declares the r prefix itself, so it does
        // not depend on the workbook root's declarations. The order of the ids must stay, because
        // formulas refer to external workbooks by their place in this list, as in [1].
        std::string xml = "<externalReferences xmlns:r=\"";
        xml += kRelationshipsNs;
        xml += "\">";
        for (const std::string& id : ids)
            xml += "<externalReference r:id=\"" + escape_xml_attr(id) + "\"/>";
        xml += "</externalReferences>";
        record.elements.push_back({"externalReferences", std::move(xml)});
        ctx.note("links to external workbooks were kept; they are not followed or refreshed");
        // Returning here keeps a successful copy from reaching the "dropped" note below, which
        // both failure branches share.
        return;
    }
    ctx.note("links to external workbooks were dropped: " + reason);
}

void keep_file_version(const XmlElement& root, KeptContent& record) {
    const XmlElement* version = root.child("fileVersion");
    if (!version) return;
    std::string xml = "<fileVersion";
    // Only these attributes are carried over, in this order whatever the order in the file.
    // Missing ones are skipped, so a fileVersion with just rupBuild and appName is written with
    // appName first and nothing else added.
    constexpr std::array<std::string_view, 5> kNames = {"appName", "lastEdited", "lowestEdited",
                                                        "rupBuild", "codeName"};
    for (std::string_view name : kNames) {
        if (const auto value = version->attr(name)) {
            xml += ' ';
            xml += name;
            xml += "=\"" + escape_xml_attr(*value) + "\"";
        }
    }
    xml += "/>";
    record.elements.push_back({"fileVersion", std::move(xml)});
}

void keep_calc_features(const XmlElement& root, KeptContent& record) {
    const XmlElement* list = root.child("extLst");
    if (!list) return;
    const XmlElement* features = nullptr;
    for (const XmlElement& ext : list->children) {
        if (ext.name != "ext") continue;
        const auto uri = ext.attr("uri");
        // An ext without a uri is passed over, and the case of the uri does not matter.
        if (!uri || ascii_lower(*uri) != ascii_lower(kCalcFeaturesUri)) continue;
        features = ext.child("calcFeatures");
        // The first ext with the matching uri decides. If it has no calcFeatures child, `features`
        // stays null and nothing is kept.
        break;
    }
    if (!features) return;
    // The ext is written anew with its own xcalcf declaration, so it can be placed in another
    // extLst whatever prefixes the source file used.
    std::string xml = "\n<ext uri=\"";
    xml += kCalcFeaturesUri;
    xml += "\" xmlns:xcalcf=\"";
    xml += kCalcFeaturesNs;
    xml += "\"><xcalcf:calcFeatures>";
    for (const XmlElement& f : features->children) {
        if (f.name != "feature") continue;
        // A feature without a name is dropped; the others keep their order.
        if (const auto name = f.attr("name"))
            xml += "<xcalcf:feature name=\"" + escape_xml_attr(*name) + "\"/>";
    }
    xml += "</xcalcf:calcFeatures></ext>";
    // What is stored is a single ext, not the extLst around it, so it needs an enclosing list when
    // written.
    record.elements.push_back({"ext", std::move(xml)});
}

}  // namespace

// Each chart sheet is paired with the number of model sheets before it. With Data, Chart1 and
// More, where Data and More are in the model, Chart1 gets position 1. Neighbouring chart sheets
// share a position and keep their order. The pointers go into `root`, which must outlive the
// result.
std::vector<std::pair<std::size_t, const XmlElement*>> find_chart_sheets(
    const XmlElement& root, std::span<const Relationship> relationships,
    const SheetPositionMap& positions) {
    std::vector<std::pair<std::size_t, const XmlElement*>> out;
    const XmlElement* sheets = root.child("sheets");
    if (!sheets) return out;
    std::size_t count = 0;
    std::size_t position = 0;
    for (const XmlElement& sheet : sheets->children) {
        if (sheet.name != "sheet") continue;
        // `index` counts each sheet element while `position` counts only those in the model. The
        // two drift apart after the first sheet that was not loaded, so one cannot stand in for
        // the other.
        const std::size_t index = count++;
        if (index < positions.size() && positions[index]) {
            ++position;
            continue;
        }
        const auto id = sheet.attr("id");
        if (!id) continue;
        const Relationship* r = find_by_id(relationships, *id);
        if (r && has_type(*r, {"chartsheet"})) out.emplace_back(position, &sheet);
    }
    return out;
}

std::vector<std::string> external_reference_ids(const XmlElement& references) {
    std::vector<std::string> ids;
    for (const XmlElement& e : references.children) {
        if (e.name != "externalReference") continue;
        // Entries without an id are left out and a repeated id stays repeated, so the list mirrors
        // the order of the file.
        if (const auto id = e.attr("id")) ids.emplace_back(*id);
    }
    return ids;
}

std::optional<std::vector<Relationship>> external_link_relationships(
    std::span<const Relationship> relationships, std::span<const std::string> ids) {
    std::vector<Relationship> out;
    for (const std::string& id : ids) {
        const auto it = std::ranges::find_if(relationships, [&](const Relationship& r) {
            return r.id == id && has_type(r, {"externalLink"});
        });
        // One id without a matching externalLink relationship voids the whole result. Leaving just
        // that link out would move the later ones to other numbers.
        if (it == relationships.end()) return std::nullopt;
        out.push_back(*it);
    }
    return out;
}

std::shared_ptr<const KeptContent> read_workbook_extras(ContentTypes& types, XlsxReadContext& ctx,
                                                        std::string_view workbook_part,
                                                        const XmlElement& root,
                                                        const SheetPositionMap& positions) {
    // In this mode no part is copied. The record, if there is one, holds nothing but the lines for
    // the next save, while chart sheets are reported at once through ctx.note.
    if (!types.keep_parts) {
        const std::vector<Relationship> rels = workbook_relationships(ctx, workbook_part);
        for (const auto& [position, sheet] : find_chart_sheets(root, rels, positions))
            ctx.note("chart sheet \"" + quoted_name(*sheet) +
                     "\" was skipped and is not kept on save");
        if (types.strict)
            ctx.note(
                "unmodelled content of a Strict Open XML workbook (custom XML, links, "
                "controls\u2026) is not kept on save");
        auto notes = save_notes(ctx, root, rels, positions);
        if (notes.empty()) return nullptr;
        auto record = std::make_shared<KeptContent>();
        record->left_out = std::move(notes);
        return record;
    }
    auto record = std::make_shared<KeptContent>();
    // One set of claimed parts is shared by all the copies below, so a part reached from several
    // places is tracked across them. Package-level parts come first.
    ClaimedParts claimed;
    keep_package_parts(types, ctx, *record, claimed);
    const std::vector<Relationship> rels = workbook_relationships(ctx, workbook_part);
    for (const Relationship& r : rels) {
        // These three kinds are copied one relationship at a time, so a failure costs only the
        // part concerned and gives its own note. Chart sheets and external links have their own
        // steps below.
        if (!has_type(r, {"customXml", "connections", "xmlMaps"})) continue;
        if (auto copied = copy_with_references(types, ctx.package, *record, {&r, 1}, claimed);
            !copied) {
            ctx.note(std::string(relationship_kind(r)) + " part " + r.target +
                     " was dropped: " + copied.error());
        }
    }
    keep_chart_sheets(types, ctx, root, rels, positions, *record, claimed);
    // The notes are collected in this mode too, because keeping parts does not cover the kinds
    // that save_notes reports.
    record->left_out = save_notes(ctx, root, rels, positions);
    keep_external_links(types, ctx, root, rels, *record, claimed);
    keep_file_version(root, *record);
    keep_calc_features(root, *record);
    // An empty record becomes null, so a caller can take a non-null result to mean there is
    // something to write or to report.
    if (record->empty()) return nullptr;
    return record;
}

}  // namespace calvix::xlsx
