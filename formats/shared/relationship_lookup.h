// formats/shared/relationship_lookup.h — relationships picked by Id from a part's list.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/shared/relationships.h"

namespace calvix::xlsx {

// Copies of the relationships with these Ids, in Id order; none when an Id
// has no relationship (the first of equal Ids counts).
std::optional<std::vector<Relationship>> resolve_relationships(std::span<const std::string> ids,
                                                               std::span<const Relationship> rels);

// The same, counting only relationships whose type ends in "externalLink"
// (ASCII case ignored).
std::optional<std::vector<Relationship>> external_link_relationships(
    std::span<const std::string> ids, std::span<const Relationship> rels);

}  // namespace calvix::xlsx
