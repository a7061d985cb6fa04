// xlsx/relationship_lookup.h — relationships picked by Id from a part's list,
// and the show-as value of a pivot data field's extension.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "xlsx/relationships.h"
#include "xlsx/xml/xml_element.h"

namespace calvix::xlsx {

// Copies of the relationships with these Ids, in Id order; none when an Id
// has no relationship (the first of equal Ids counts).
std::optional<std::vector<Relationship>> resolve_relationships(std::span<const std::string> ids,
                                                               std::span<const Relationship> rels);

// The same, counting only relationships whose type ends in "externalLink"
// (ASCII case ignored).
std::optional<std::vector<Relationship>> external_link_relationships(
    std::span<const std::string> ids, std::span<const Relationship> rels);

// The pivotShowAs attribute of the first dataField of the first ext child
// that has one.
std::optional<std::string> pivot_show_as(std::span<const XmlElement> children);

}  // namespace calvix::xlsx
