// formats/xlsx/drawing/relationships_by_id.cpp — the sorted lookup of a drawing's
// relationships.
#include "formats/xlsx/drawing/relationships_by_id.h"

#include <algorithm>

#include "formats/shared/relationships.h"

namespace calvix::xlsx {

// Sorts pointers to the relationships by Id once, so that find can use a binary search; the stable
// sort is what makes the first of several equal Ids the first in the source list.
RelationshipsById::RelationshipsById(std::span<const PartRelationship> rels) {
    sorted_.reserve(rels.size());
    for (const PartRelationship& r : rels) sorted_.push_back(&r);
    std::stable_sort(
        sorted_.begin(), sorted_.end(),
        [](const PartRelationship* a, const PartRelationship* b) { return a->id < b->id; });
}

const PartRelationship* RelationshipsById::find(std::string_view id, bool internal_only) const {
    auto it =
        std::lower_bound(sorted_.begin(), sorted_.end(), id,
                         [](const PartRelationship* r, std::string_view v) { return r->id < v; });
    // Walks the run of equal Ids, so an external entry does not hide an internal one behind it.
    for (; it != sorted_.end() && (*it)->id == id; ++it) {
        if (!(internal_only && (*it)->external)) return *it;
    }
    return nullptr;
}

}  // namespace calvix::xlsx
