// formats/shared/relationship_lookup.cpp — relationships by Id.
#include "formats/shared/relationship_lookup.h"

#include "formats/shared/part_name.h"

namespace calvix::xlsx {

namespace {

// Picks relationships by Id with a linear search for each Id, all or nothing: one Id without an
// accepted match makes the whole result none, even when earlier Ids were found. Both public
// functions go through pick and differ only in the predicate they hand it. A result has the length
// and order of ids, so a repeated Id gives a repeated copy and no Ids give an empty list.
template <class Accept>
std::optional<std::vector<Relationship>> pick(std::span<const std::string> ids,
                                              std::span<const Relationship> rels, Accept accept) {
    std::vector<Relationship> out;
    out.reserve(ids.size());
    for (const std::string& id : ids) {
        const Relationship* found = nullptr;
        for (const Relationship& r : rels) {
            // A rejected relationship does not end the search; a later one with the same Id can
            // still match.
            if (r.id == id && accept(r)) {
                found = &r;
                break;
            }
        }
        if (!found) return std::nullopt;
        out.push_back(*found);
    }
    return out;
}

bool is_external_link(const Relationship& r) {
    const std::size_t slash = r.type.rfind('/');
    const std::string_view last = slash == std::string::npos
                                      ? std::string_view(r.type)
                                      : std::string_view(r.type).substr(slash + 1);
    return ascii_lower(last) == "externallink";
}

}  // namespace

std::optional<std::vector<Relationship>> resolve_relationships(std::span<const std::string> ids,
                                                               std::span<const Relationship> rels) {
    return pick(ids, rels, [](const Relationship&) { return true; });
}

std::optional<std::vector<Relationship>> external_link_relationships(
    std::span<const std::string> ids, std::span<const Relationship> rels) {
    return pick(ids, rels, is_external_link);
}

}  // namespace calvix::xlsx
