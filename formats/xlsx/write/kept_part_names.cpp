// formats/xlsx/write/kept_part_names.cpp — names of kept parts.
#include "formats/xlsx/write/kept_part_names.h"

#include <array>
#include <limits>

#include "formats/shared/part_name.h"
#include "formats/shared/xml/xml_text.h"

namespace calvix::xlsx {

namespace {

// A kept part whose lower-cased name begins with one of these keeps its name
// while it is free: other parts refer to it by that name.
constexpr std::array<std::string_view, 12> kNamedPrefixes = {
    "customxml/",         "customui/",      "docprops/custom.xml", "xl/externallinks/",
    "xl/connections.xml", "xl/xmlmaps.xml", "xl/querytables/",     "xl/ctrlprops/",
    "xl/embeddings/",     "xl/activex/",    "xl/webextensions/",   "xl/printersettings/"};

bool keeps_its_name(std::string_view key) {
    for (std::string_view prefix : kNamedPrefixes)
        if (key.starts_with(prefix)) return true;
    return false;
}

}  // namespace

std::string claim_part_name(PartNames& names, std::string_view kept_name) {
    const std::string key = part_key(kept_name);
    const bool named = keeps_its_name(key);
    if (named && names.used.insert(key).second) return std::string(kept_name);
    const SplitPartName split = split_part_name(kept_name);
    const std::size_t dot = split.file.rfind('.');
    const std::string_view stem =
        dot == std::string_view::npos ? split.file : split.file.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view() : split.file.substr(dot);
    std::string name;
    for (;;) {
        if (names.counter < std::numeric_limits<std::uint32_t>::max()) ++names.counter;
        name.clear();
        if (split.folder) {
            name += *split.folder;
            name += '/';
        }
        if (named) {
            name += stem;
            name += '_';
        } else {
            name += "kept";
        }
        push_decimal(name, names.counter);
        name += extension;
        if (names.used.insert(part_key(name)).second) return name;
        // The counter has reached its end: a name is still owed, reused.
        if (names.counter == std::numeric_limits<std::uint32_t>::max()) return name;
    }
}

void add_kept_root_relationships(RelationshipList& root, PackageParts& package) {
    for (const Relationship& r : package.kept_root_relationships)
        add_kept_relationship(root, r.type, r.target, r.external);
    package.kept_root_relationships.clear();
}

}  // namespace calvix::xlsx
