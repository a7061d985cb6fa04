// xlsx/relationships.cpp — reading .rels parts.
#include "xlsx/relationships.h"

#include "xlsx/part_name.h"
#include "xlsx/xml/xml_tree.h"

namespace calvix::xlsx {

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; a source without a folder, such as
// "a.xml", gives "_rels/a.xml.rels".
std::string rels_part_name(std::string_view source) {
    const SplitPartName split = split_part_name(source);
    if (split.folder)
        return std::string(*split.folder) + "/_rels/" + std::string(split.file) + ".rels";
    return "_rels/" + std::string(split.file) + ".rels";
}

namespace {

// ASCII case is ignored, so "EXTERNAL" counts too. A missing mode or any other text means
// internal. The length check comes first so that the loop can index both texts up to 8.
bool external_mode(const XmlElement& rel) {
    const auto mode = rel.attr("TargetMode");
    if (!mode || mode->size() != 8) return false;
    for (std::size_t i = 0; i < 8; ++i) {
        char c = (*mode)[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != "external"[i]) return false;
    }
    return true;
}

// An external target stays as written, since it need not name a part; an internal one is resolved
// against the source part's folder.
std::string target_of(std::string_view target, bool external,
                      std::optional<std::string_view> folder) {
    return external ? std::string(target) : resolve_part_target(folder, target);
}

}  // namespace

// The lenient reader: an absent .rels part or XML that does not parse gives an empty list, and
// only a failed read is an error. Entries keep document order, and equal Ids are all kept.
std::expected<std::vector<PartRelationship>, XlsxError> relationships_of(Package& package,
                                                                         std::string_view source) {
    const std::string rels = rels_part_name(source);
    const auto folder = split_part_name(source).folder;
    auto bytes = package.read_part(rels, package.limits().max_part_bytes);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    std::vector<PartRelationship> out;
    if (!*bytes) return out;
    auto root = parse_xml_tree(**bytes);
    if (!root) return out;
    for (const XmlElement& rel : root->children) {
        if (rel.name != "Relationship") continue;
        const auto id = rel.attr("Id");
        const auto target = rel.attr("Target");
        if (!id || !target) continue;
        const std::string_view type = rel.attr("Type").value_or("");
        const std::size_t slash = type.rfind('/');
        PartRelationship r;
        r.id = std::string(*id);
        // The kind is what follows the last slash of the type: ".../worksheet" gives "worksheet".
        // A type without a slash is taken whole, and a missing one gives an empty kind.
        r.kind = std::string(slash == std::string_view::npos ? type : type.substr(slash + 1));
        r.external = external_mode(rel);
        r.target = target_of(*target, r.external, folder);
        r.written_target = std::string(*target);
        out.push_back(std::move(r));
    }
    return out;
}

// Stricter than relationships_of: XML that does not parse is an error here, while an absent part
// still gives an empty list. The size limit is kSmallPartLimit, not the package's own, and the
// type is kept whole.
std::expected<std::vector<Relationship>, std::string> read_kept_relationships(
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
        // Tested before Id and Target, so once the list is full the next Relationship element
        // fails the read, even one that would have been skipped. Skipped entries do not count
        // towards the limit.
        if (out.size() >= kMaxKeptRelationships) {
            return std::unexpected(rels + ": too many relationships");
        }
        const auto id = rel.attr("Id");
        const auto target = rel.attr("Target");
        if (!id || !target) continue;
        Relationship r;
        r.id = std::string(*id);
        r.type = std::string(rel.attr("Type").value_or(""));
        r.external = external_mode(rel);
        r.target = target_of(*target, r.external, folder);
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace calvix::xlsx
