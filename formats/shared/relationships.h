// formats/shared/relationships.h — the relationships of a part (its .rels part) in the
// two views the reader needs: the part readers' view, which names a
// relationship by its kind, and the pass-through's view, which keeps the
// full type URI and reports a damaged .rels part instead of ignoring it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "formats/shared/limits.h"
#include "formats/shared/package.h"

namespace calvix::xlsx {

struct PartRelationship {
    std::string id;
    std::string kind;    // the last segment of the type URI: worksheet, styles, ...
    std::string target;  // resolved part name, or the target as written when external
    bool external = false;
    // The Target attribute as written, whatever the mode: a hyperlink's
    // address is taken from here even when the file forgot TargetMode.
    std::string written_target;

    friend bool operator==(const PartRelationship&, const PartRelationship&) = default;
};

struct Relationship {
    std::string id;
    std::string type;  // the full type URI as written
    std::string target;
    bool external = false;

    friend bool operator==(const Relationship&, const Relationship&) = default;
};

// The name of the .rels part of a source part ("" for the package itself).
std::string rels_part_name(std::string_view source);

// The reader's view: a missing or malformed .rels part has no relationships;
// only a failed read is an error.
[[nodiscard]] calvix::Expected<std::vector<PartRelationship>, XlsxError> relationships_of(
    Package& package, std::string_view source);

// The reader's view of a .rels part's bytes through its element tree, which
// holds at most `max_elements` elements below its root: none when the part
// is malformed or holds more. relationships_of reads the common form from
// the bytes instead (relationships_scan.h), with the same result.
std::vector<PartRelationship> relationships_from_tree(std::string_view bytes,
                                                      std::optional<std::string_view> folder,
                                                      std::size_t max_elements = kMaxXmlElements);

// The pass-through's view; a message when the .rels part cannot be read.
[[nodiscard]] calvix::Expected<std::vector<Relationship>, std::string> read_kept_relationships(
    Package& package, std::string_view source);

}  // namespace calvix::xlsx
