// formats/xlsx/cell_pictures.cpp — reading the rich-value chain of cell pictures.
#include "formats/xlsx/cell_pictures.h"

#include <algorithm>
#include <charconv>

#include "core/unicode.h"
#include "formats/shared/part_name.h"
#include "formats/shared/xml/xml_tree.h"
#include "formats/xlsx/drawing/picture_types.h"
#include "formats/xlsx/import_ops.h"
#include "model/objects/picture.h"

namespace calvix::xlsx {

namespace {

// An unsigned decimal number with an optional leading plus sign, after
// trimming.
std::optional<std::uint64_t> plus_number(std::string_view text) {
    // The trim runs before the sign check, so " +3 " reads as 3. One plus sign at most is dropped;
    // what follows goes to the digit parser as it stands.
    text = trim_white_space(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return parse_decimal_digits(text, UINT64_MAX);
}

}  // namespace

// Every relationship is looked at before an answer is given, because an external or conflicting
// one later in the list cancels a target already found. The order of `rels` matters only for
// spelling: of several relationships to the same part, the first one's target text is returned.
std::optional<std::string> find_related_part(XlsxReadContext& ctx,
                                             std::span<const PartRelationship> rels,
                                             std::string_view kind) {
    std::optional<std::string> target;
    for (const PartRelationship& r : rels) {
        if (r.kind != kind) continue;
        if (r.external) {
            ctx.note("external " + std::string(kind) +
                     " relationship is unsupported; cell pictures may be missing");
            return std::nullopt;
        }
        // Targets are compared by part key, so the same part named by two relationships is no
        // conflict. The merged list in read_cell_pictures relies on this, since the workbook and a
        // later part may both point to it.
        if (!target) {
            target = r.target;
        } else if (part_key(*target) != part_key(r.target)) {
            ctx.note("conflicting " + std::string(kind) +
                     " relationships; cell pictures may be missing");
            return std::nullopt;
        }
    }
    return target;
}

// There are three outcomes for the caller to tell apart: an error that ends the whole read, an
// empty optional that ends only the picture chain, and a tree. Callers therefore test the Expected
// first and the optional inside it second.
calvix::Expected<std::optional<XmlElement>, XlsxError> read_cell_picture_xml(
    XlsxReadContext& ctx, std::string_view part, std::string_view root) {
    auto bytes = ctx.package.read_part(part, kMaxCellPictureBytes);
    if (!bytes) {
        // Only the size limit is passed on as an error. Any other read failure costs the cell
        // pictures alone, so it becomes a note.
        if (bytes.error().kind == XlsxError::Kind::TooLarge) return std::unexpected(bytes.error());
        ctx.note("missing or damaged cell-picture part " + std::string(part) + ": " +
                 bytes.error().message);
        return std::nullopt;
    }
    if (!*bytes) {
        ctx.note("missing or damaged cell-picture part " + std::string(part) + ": ");
        return std::nullopt;
    }
    auto tree = parse_xml_tree(**bytes);
    if (!tree || tree->name != root) {
        ctx.note("invalid cell-picture part " + std::string(part));
        return std::nullopt;
    }
    return std::move(*tree);
}

// The returned pointers lead into `element`, so its tree must outlive the list and must not be
// changed meanwhile. The list keeps document order, which the callers need because records refer
// to each other by position.
calvix::Expected<std::vector<const XmlElement*>, XlsxError> children_with_count(
    XlsxReadContext& ctx, const XmlElement& element, std::string_view name) {
    std::vector<const XmlElement*> out;
    for (const XmlElement& child : element.children) {
        if (child.name != name) continue;
        // The test comes before the push, so a list of exactly kMaxCellPictures records passes and
        // the next matching child is the error. The limit holds for each call on its own, not for
        // the chain as a whole.
        if (out.size() == kMaxCellPictures) {
            return std::unexpected(XlsxError::too_large("too many cell-picture metadata records"));
        }
        out.push_back(&child);
    }
    // The records found decide, not the attribute: a wrong or unreadable count gives a note and
    // the list is still returned. An absent count is accepted silently.
    if (const auto count = element.attr("count")) {
        const auto n = parse_decimal_digits(trim_white_space(*count), UINT32_MAX);
        if (!n || *n != out.size()) {
            ctx.note("cell-picture " + element.name + " count does not match its records");
        }
    }
    return out;
}

// Finds the key by its `n` and takes the value at the same position. The returned view refers to
// the value element's text, so it must not be used once that element is gone.
std::optional<std::string_view> rich_value_field(std::span<const XmlElement* const> keys,
                                                 std::span<const XmlElement* const> values,
                                                 std::string_view name, char kind) {
    // Key j pairs with value j: positions past either list take no part.
    const std::size_t count = std::min(keys.size(), values.size());
    std::optional<std::size_t> position;
    for (std::size_t i = 0; i < count; ++i) {
        // A key without an `n` attribute compares unequal to any name and is passed over.
        if (keys[i]->attr("n") != name) continue;
        if (position) return std::nullopt;  // the same key twice
        position = i;
    }
    if (!position) return std::nullopt;
    const auto t = keys[*position]->attr("t");
    // The kind must be exactly one character: for kind 'i', a `t` of "i" matches, while "int" or a
    // missing `t` does not.
    if (!t || t->size() != 1 || (*t)[0] != kind) return std::nullopt;
    return std::string_view(values[*position]->text);
}

// Follows the indexes step by step: `s` picks the structure, the structure's keys name the values,
// the image identifier picks a `rel` record, and that record's id picks the relationship and so
// the media part. Any broken step gives none, and the caller adds its general note; the steps from
// the relationship onward add a more precise one first.
std::optional<model::CellPicturePtr> check_cell_picture(
    XlsxReadContext& ctx, const XmlElement& rich_value,
    std::span<const XmlElement* const> structures, std::span<const XmlElement* const> image_refs,
    std::span<const PartRelationship> image_rels, CellPictureCache& cache) {
    // `s` counts from 0, so with 2 structures only 0 and 1 are valid.
    const auto s = rich_value.attr_u32("s");
    if (!s || *s >= structures.size()) return std::nullopt;
    const XmlElement& structure = *structures[*s];
    if (structure.attr("t") != "_localImage") return std::nullopt;
    const std::vector<const XmlElement*> keys = structure.children_named("k");
    const std::vector<const XmlElement*> values = rich_value.children_named("v");
    // rich_value_field would cope with lists of different length by ignoring the surplus, but here
    // a mismatch rejects the whole rich value, as keys and values can no longer be paired
    // reliably.
    if (keys.size() != values.size()) return std::nullopt;

    const auto id_text = rich_value_field(keys, values, "_rvRel:LocalImageIdentifier", 'i');
    if (!id_text) return std::nullopt;
    // The identifier is a zero-based position among the `rel` records, not a relationship id: "0"
    // means the first record, and its `id` attribute is what is looked up below.
    const auto index = plus_number(*id_text);
    if (!index || *index >= image_refs.size()) return std::nullopt;
    const auto rel_id = image_refs[*index]->attr("id");
    if (!rel_id) return std::nullopt;

    const PartRelationship* image = nullptr;
    std::size_t named = 0;
    // The loop runs to the end instead of stopping at the first match, so that an id used twice is
    // noticed and refused.
    for (const PartRelationship& r : image_rels) {
        if (r.id != *rel_id) continue;
        ++named;
        image = &r;
    }
    // `named != 1` has to be tested first: with no match `image` is still null, and the later
    // conditions dereference it.
    if (named != 1 || image->kind != "image" || image->external) {
        ctx.note(
            "a cell picture has an external or invalid image relationship; kept its scalar "
            "fallback");
        return std::nullopt;
    }

    const std::string alt(rich_value_field(keys, values, "Text", 's').value_or(""));
    // The alternative text is part of the picture, so it is part of the key: one image used with
    // two texts gives two pictures, and its bytes count twice towards the total. The lookup comes
    // before the read, so a repeated pair costs neither a read nor any of the total.
    auto key = std::make_pair(part_key(image->target), alt);
    if (const auto hit = cache.pictures.find(key); hit != cache.pictures.end()) return hit->second;

    // Unlike the XML parts of the chain, an oversized image is not an error for the workbook; it
    // loses only this picture.
    auto bytes = ctx.package.read_part(image->target, kMaxCellPictureBytes);
    if (!bytes || !*bytes) {
        ctx.note("missing, damaged or oversized cell picture " + image->target + ": " +
                 (bytes ? std::string() : bytes.error().message) + "; kept its scalar fallback");
        return std::nullopt;
    }
    const std::string& data = **bytes;
    // The type is taken from the bytes themselves, and the stored MIME type comes from this result
    // rather than from the part's name.
    const auto kind = sniff_cell_image(data);
    if (!kind) {
        ctx.note(
            "a cell picture is not a supported PNG/JPEG or exceeds 8192 pixels per side / 16 "
            "million pixels; kept its scalar fallback");
        return std::nullopt;
    }
    // Checked before the picture is copied and counted, so a refused one leaves the total as it
    // was. A picture that reaches the limit exactly is still taken.
    if (cache.total_bytes + data.size() > kMaxCellPictureTotalBytes) {
        ctx.note(
            "cell pictures exceed the 128 MiB workbook limit; remaining pictures kept their "
            "scalar fallbacks");
        return std::nullopt;
    }
    cache.total_bytes += data.size();
    model::CellPicturePtr picture = model::CellPicturePtr::make(
        model::CellPicture{model::SharedBytes(std::vector<std::uint8_t>(data.begin(), data.end())),
                           std::string(kind->mime), alt});
    cache.pictures.emplace(std::move(key), picture);
    return picture;
}

// Reads the chain from both ends: first the rich values are turned into pictures, then the
// metadata blocks are resolved to positions among them. The parsed trees stay in local variables
// throughout because the record lists hold pointers into them.
calvix::Expected<std::vector<std::optional<model::CellPicturePtr>>, XlsxError> read_cell_pictures(
    XlsxReadContext& ctx, std::span<const PartRelationship> workbook_rels) {
    using Result = std::vector<std::optional<model::CellPicturePtr>>;
    const auto metadata_part = find_related_part(ctx, workbook_rels, "sheetMetadata");
    if (!metadata_part) return Result{};
    auto metadata = read_cell_picture_xml(ctx, *metadata_part, "metadata");
    if (!metadata) return std::unexpected(std::move(metadata.error()));
    if (!*metadata) return Result{};
    const XmlElement& root = **metadata;

    // 1. The metadata type of rich values, by its 1-based position.
    const XmlElement* types = root.child("metadataTypes");
    if (!types) return Result{};
    auto type_list = children_with_count(ctx, *types, "metadataType");
    if (!type_list) return std::unexpected(std::move(type_list.error()));
    std::optional<std::size_t> rich_type;
    for (std::size_t i = 0; i < type_list->size(); ++i) {
        if ((*type_list)[i]->attr("name") != "XLRICHVALUE") continue;
        if (rich_type) {
            ctx.note("duplicate XLRICHVALUE metadata types; cell pictures were not loaded");
            return Result{};
        }
        // Stored counting from 1 because the `t` of an `rc` record does so: if XLRICHVALUE is the
        // second type, `i` is 1 and records with t="2" are the ones that match.
        rich_type = i + 1;
    }
    if (!rich_type) return Result{};
    // Set as soon as the type is known, so it stays set even when a later step gives up and
    // returns an empty list.
    ctx.rich_value_metadata = true;

    // 2. The rich-value parts, looked for in the workbook's relationships and
    // then in those of each part on the way.
    std::vector<PartRelationship> rels(workbook_rels.begin(), workbook_rels.end());
    // The lists are merged for searching by kind only. Relationship ids are unique just within one
    // source part, so no id may be looked up in `rels`.
    const auto append_rels = [&](std::string_view source) -> calvix::Expected<void, XlsxError> {
        auto more = relationships_of(ctx.package, source);
        if (!more) return std::unexpected(std::move(more.error()));
        rels.insert(rels.end(), more->begin(), more->end());
        return {};
    };
    if (auto r = append_rels(*metadata_part); !r) return std::unexpected(std::move(r.error()));
    const auto values_part = find_related_part(ctx, rels, "rdRichValue");
    if (!values_part) {
        ctx.note("missing rich-value data relationship; cell pictures were not loaded");
        return Result{};
    }
    if (auto r = append_rels(*values_part); !r) return std::unexpected(std::move(r.error()));
    const auto structures_part = find_related_part(ctx, rels, "rdRichValueStructure");
    const auto images_part = find_related_part(ctx, rels, "richValueRel");
    constexpr std::string_view kNoteMissingParts =
        "missing rich-value structure or image relationships; cell pictures were not loaded";
    // Without structures the kind of a rich value cannot be told, so there is nothing to count or
    // load. A missing image list is reported further down, after the count of other rich values,
    // which does not depend on it.
    if (!structures_part) {
        ctx.note(kNoteMissingParts);
        return Result{};
    }
    auto values = read_cell_picture_xml(ctx, *values_part, "rvData");
    if (!values) return std::unexpected(std::move(values.error()));
    auto structures = read_cell_picture_xml(ctx, *structures_part, "rvStructures");
    if (!structures) return std::unexpected(std::move(structures.error()));
    if (!*values || !*structures) return Result{};
    auto structure_list = children_with_count(ctx, **structures, "s");
    if (!structure_list) return std::unexpected(std::move(structure_list.error()));
    auto rich_values = children_with_count(ctx, **values, "rv");
    if (!rich_values) return std::unexpected(std::move(rich_values.error()));
    // Rich values of other kinds stand as their cells' plain values, whether
    // or not the file has pictures in cells to go with them.
    for (const XmlElement* rv : *rich_values) {
        const auto structure = rv->attr_u32("s");
        if (structure && *structure < structure_list->size() &&
            (*structure_list)[*structure]->attr("t") != "_localImage")
            ++ctx.other_rich_values;
    }
    if (!images_part) {
        ctx.note(kNoteMissingParts);
        return Result{};
    }
    auto images = read_cell_picture_xml(ctx, *images_part, "richValueRels");
    if (!images) return std::unexpected(std::move(images.error()));
    if (!*images) return Result{};
    // Kept apart from `rels`, because check_cell_picture looks relationships up by id and those
    // ids belong to this part alone.
    auto image_rels = relationships_of(ctx.package, *images_part);
    if (!image_rels) return std::unexpected(std::move(image_rels.error()));
    auto image_refs = children_with_count(ctx, **images, "rel");
    if (!image_refs) return std::unexpected(std::move(image_refs.error()));

    // 3. The picture of each rich value.
    CellPictureCache cache;
    // One entry per rich value, empty ones included. Leaving out a failed one would shift those
    // after it and bind cells to the wrong pictures.
    std::vector<std::optional<model::CellPicturePtr>> by_rich_value;
    by_rich_value.reserve(rich_values->size());
    for (const XmlElement* rv : *rich_values) {
        auto picture =
            check_cell_picture(ctx, *rv, *structure_list, *image_refs, *image_rels, cache);
        if (!picture) {
            ctx.note(
                "some rich values are unsupported or malformed; their scalar fallbacks were "
                "retained (cell pictures may be missing)");
        }
        by_rich_value.push_back(std::move(picture));
    }

    // 4. The future-metadata blocks bind rich values...
    const XmlElement* future = nullptr;
    // The name is checked too, since the root may hold several futureMetadata elements for
    // different types; the first for rich values is used.
    for (const XmlElement& child : root.children) {
        if (child.name == "futureMetadata" && child.attr("name") == "XLRICHVALUE") {
            future = &child;
            break;
        }
    }
    if (!future) {
        ctx.note("missing XLRICHVALUE future metadata; cell pictures were not loaded");
        return Result{};
    }
    auto future_blocks = children_with_count(ctx, *future, "bk");
    if (!future_blocks) return std::unexpected(std::move(future_blocks.error()));
    // An entry holds the index of the rich value its block binds, or none. The index is not yet
    // checked against the number of rich values; that happens below.
    const std::vector<std::optional<std::uint32_t>> bindings =
        rich_value_binding_index(*future_blocks);

    // 5. ... and the value-metadata blocks, which cells name, point at them.
    const XmlElement* value_metadata = root.child("valueMetadata");
    if (!value_metadata) return Result{};
    auto value_blocks = children_with_count(ctx, *value_metadata, "bk");
    if (!value_blocks) return std::unexpected(std::move(value_blocks.error()));
    Result out;
    out.reserve(value_blocks->size());
    // Each block adds exactly one entry, found or not, to keep positions in step with the cells'
    // indexes. For example, with rich type 1, an `rc` with t="1" v="0" leads to bindings[0]; if
    // that is 2, the entry is by_rich_value[2].
    for (const XmlElement* bk : *value_blocks) {
        std::optional<model::CellPicturePtr> entry;
        for (const XmlElement* rc : bk->children_named("rc")) {
            const auto t = rc->attr("t");
            // Compared as optionals, so a `t` that is not a number matches nothing. Unlike `t`,
            // the `v` read next counts from 0.
            if (!t || plus_number(*t) != std::optional<std::uint64_t>(*rich_type)) continue;
            const auto v = rc->attr("v");
            const auto block =
                v ? parse_decimal_digits(trim_white_space(*v), UINT32_MAX) : std::nullopt;
            if (block && *block < bindings.size() && bindings[*block] &&
                *bindings[*block] < by_rich_value.size()) {
                // Copied, not moved, since several blocks may lead to the same rich value.
                entry = by_rich_value[*bindings[*block]];
            }
            // The first record of the rich type settles the block, even when its index led
            // nowhere; later ones are not tried.
            break;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace calvix::xlsx
