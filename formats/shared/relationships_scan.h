// formats/shared/relationships_scan.h — a .rels part read straight from its bytes in
// the form writers make, and the list both readings of a part fill.
//
// A drawing with ten thousand pictures has a relationship for each, so its
// .rels part is read without building its element tree when it is a root
// of empty Relationship elements between white space, after at most an XML
// declaration. Anything else is declined and read through the tree, as are
// bytes that are not UTF-8, attribute values that normalising would change
// and more relationships than the tree may hold.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/shared/relationships.h"

namespace calvix::xlsx {

// Whether a TargetMode attribute says "External", in any ASCII case.
bool is_external_mode(std::optional<std::string_view> mode);

// The relationships of one part as they are read, in document order, with
// each internal target resolved once however many relationships name it.
class ReadRelationshipList {
  public:
    explicit ReadRelationshipList(std::optional<std::string_view> folder) : folder_(folder) {}

    // One Relationship element's attributes (the first of each name); one
    // without an Id or a Target is passed over. The texts need only last
    // until the list is taken.
    void add(std::optional<std::string_view> id, std::optional<std::string_view> type,
             std::optional<std::string_view> target, std::optional<std::string_view> mode);
    std::vector<PartRelationship> take() && { return std::move(list_); }

  private:
    std::optional<std::string_view> folder_;
    std::vector<PartRelationship> list_;
    std::unordered_map<std::string_view, std::string> resolved_;
};

// The relationships of a .rels part's bytes, when the part has the common
// form and at most `max_elements` relationships, as the tree holds below its
// root; none (the tree reads it) otherwise. `folder` is the source part's.
std::optional<std::vector<PartRelationship>> scan_relationships_part(
    std::string_view bytes, std::optional<std::string_view> folder,
    std::size_t max_elements = kMaxXmlElements);

}  // namespace calvix::xlsx
