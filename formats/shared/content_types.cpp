// formats/shared/content_types.cpp — reading [Content_Types].xml.
#include "formats/shared/content_types.h"

#include "formats/shared/part_name.h"
#include "formats/shared/relationships.h"
#include "formats/shared/xml/xml_tree.h"

namespace calvix::xlsx {

// Strictness is settled before the table is read, so `strict` holds even when a later step returns
// early with keep_parts off.
ContentTypes read_content_types(Package& package) {
    ContentTypes out;
    if (auto rels = read_kept_relationships(package, "")) {
        for (const Relationship& r : *rels) {
            if (r.type.starts_with(kStrictUriPrefix)) {
                out.strict = true;
                out.keep_parts = false;
                break;
            }
        }
    }
    auto bytes = package.read_part("[Content_Types].xml", kSmallPartLimit);
    // An error and an absent part end alike: both maps stay empty, so every later lookup gives
    // null.
    if (!bytes || !*bytes) {
        out.keep_parts = false;
        return out;
    }
    auto root = parse_xml_tree(**bytes);
    if (!root) {
        out.keep_parts = false;
        return out;
    }
    for (const XmlElement& d : root->children) {
        if (d.name != "Default") continue;
        const auto ext = d.attr("Extension");
        const auto type = d.attr("ContentType");
        // An entry lacking either attribute is skipped; of two for one extension, the later wins.
        if (ext && type) out.defaults[ascii_lower(*ext)] = std::string(*type);
    }
    for (const XmlElement& o : root->children) {
        if (o.name != "Override") continue;
        const auto name = o.attr("PartName");
        const auto type = o.attr("ContentType");
        // Keyed as the package's own index is, so an override matches its part whatever the case
        // or slash style.
        if (name && type) out.overrides[part_key(*name)] = std::string(*type);
    }
    return out;
}

// `key` must already be a part_key, since it is compared as it stands. The pointer leads into
// `types` and lasts only as long as that entry.
const std::string* content_type_of(const ContentTypes& types, const std::string& key) {
    if (auto it = types.overrides.find(key); it != types.overrides.end()) return &it->second;
    const std::string_view file = split_part_name(key).file;
    // The last dot counts: "a.b.xml" looks up "xml", and ".rels" looks up "rels".
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) return nullptr;
    if (auto it = types.defaults.find(std::string(file.substr(dot + 1)));
        it != types.defaults.end())
        return &it->second;
    return nullptr;
}

}  // namespace calvix::xlsx
