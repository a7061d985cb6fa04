// formats/xlsx/drawing/relationships_by_id.h — RelationshipsById: a drawing's
// relationships looked up by Id.
//
// A drawing may name thousands of pictures, each looked up once, so the list
// is sorted by Id once (those of one Id kept in document order). The lookup
// only reads, so the anchors of one drawing may be read side by side.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace calvix::xlsx {

struct PartRelationship;

class RelationshipsById {
  public:
    // The relationships must outlive the lookup.
    explicit RelationshipsById(std::span<const PartRelationship> rels);

    // The first relationship with the Id (internal only when asked).
    const PartRelationship* find(std::string_view id, bool internal_only) const;

  private:
    std::vector<const PartRelationship*> sorted_;
};

}  // namespace calvix::xlsx
