// formats/shared/relationships.cpp — reading .rels parts.
#include "formats/shared/relationships.h"

#include "formats/shared/part_name.h"
#include "formats/shared/relationships_scan.h"
#include "formats/shared/xml/xml_tree.h"

namespace calvix::xlsx {

// Derives the name of a part's .rels part, reads it through the package and turns its Relationship
// elements into one of two lists. relationships_of tries the byte scan first and falls back to the
// tree when the scan declines; read_kept_relationships goes straight to the tree and answers a
// parse error with a message. In both, internal targets are resolved against the source part's
// folder, not its _rels folder, and external ones stay as written.
std::string rels_part_name(std::string_view source) {
    const SplitPartName split = split_part_name(source);
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the empty source gives
    // "_rels/.rels".
    if (split.folder)
        return std::string(*split.folder) + "/_rels/" + std::string(split.file) + ".rels";
    return "_rels/" + std::string(split.file) + ".rels";
}

namespace {

std::string target_of(std::string_view target, bool external,
                      std::optional<std::string_view> folder) {
    return external ? std::string(target) : resolve_part_target(folder, target);
}

}  // namespace

std::vector<PartRelationship> relationships_from_tree(std::string_view bytes,
                                                      std::optional<std::string_view> folder,
                                                      std::size_t max_elements) {
    XmlLimits limits;
    limits.max_elements = max_elements;
    auto root = parse_xml_tree(bytes, {}, discard_element, limits);
    if (!root) return {};
    ReadRelationshipList list(folder);
    for (const XmlElement& rel : root->children) {
        if (rel.name != "Relationship") continue;
        // The list keeps views of target texts as keys, so root has to stay alive until take().
        list.add(rel.attr("Id"), rel.attr("Type"), rel.attr("Target"), rel.attr("TargetMode"));
    }
    return std::move(list).take();
}

calvix::Expected<std::vector<PartRelationship>, XlsxError> relationships_of(
    Package& package, std::string_view source) {
    const std::string rels = rels_part_name(source);
    const auto folder = split_part_name(source).folder;
    auto bytes = package.read_part(rels, package.limits().max_part_bytes);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    // The outer value tells a failed read, the inner one an absent part, which is an ordinary case
    // with an empty list.
    if (!*bytes) return std::vector<PartRelationship>{};
    // An empty list from the scan is still an answer; only none leads on to the tree.
    if (auto scanned = scan_relationships_part(**bytes, folder)) return std::move(*scanned);
    return relationships_from_tree(**bytes, folder);
}

calvix::Expected<std::vector<Relationship>, std::string> read_kept_relationships(
    Package& package, std::string_view source) {
    const std::string rels = rels_part_name(source);
    const auto folder = split_part_name(source).folder;
    auto bytes = package.read_part(rels, kSmallPartLimit);
    if (!bytes) return std::unexpected(bytes.error().display());
    std::vector<Relationship> out;
    if (!*bytes) return out;
    auto root = parse_xml_tree(**bytes);
    if (!root) return std::unexpected(rels + ": " + root.error().display());
    for (const XmlElement& rel : root->children) {
        if (rel.name != "Relationship") continue;
        // Counts kept relationships, so elements passed over below do not use up the limit, yet
        // once it is reached one more Relationship fails the read, whatever its attributes.
        if (out.size() >= kMaxKeptRelationships) {
            return std::unexpected(rels + ": too many relationships");
        }
        const auto id = rel.attr("Id");
        const auto target = rel.attr("Target");
        if (!id || !target) continue;
        Relationship r;
        r.id = std::string(*id);
        r.type = std::string(rel.attr("Type").value_or(""));
        r.external = is_external_mode(rel.attr("TargetMode"));
        r.target = target_of(*target, r.external, folder);
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace calvix::xlsx
