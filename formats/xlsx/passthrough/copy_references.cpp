// formats/xlsx/passthrough/copy_references.cpp — the breadth-first copy of kept parts.
#include "formats/xlsx/passthrough/copy_references.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>

#include "formats/shared/part_name.h"
#include "formats/xlsx/passthrough/relationship_kinds.h"

namespace calvix::xlsx {

namespace {

// Copies package parts and everything they refer to into a record. Each start relationship gets
// its own breadth-first walk, which reads parts, checks them against the remaining budgets and
// returns a list. The caller gathers these lists and touches the record only after every walk has
// succeeded. This test guards both the start relationships and those found on the way: a kind the
// reader models passes only if listed as allowed.
bool kind_allowed(const Relationship& r, std::initializer_list<std::string_view> allowed) {
    return !is_modelled_part(r) || has_type(r, allowed);
}

std::string refers_to(const Relationship& r) {
    return "it refers to " + std::string(relationship_kind(r));
}

// The walk from one start part; the parts it lists, or why it failed.
[[nodiscard]] calvix::Expected<std::vector<KeptPart>, std::string> walk(
    ContentTypes& types, Package& package, const std::string& target, const ClaimedParts& claimed,
    std::initializer_list<std::string_view> allowed, std::uint64_t& bytes) {
    std::deque<std::pair<std::string, std::size_t>> queue{{target, 0}};
    ClaimedParts visited;
    std::vector<KeptPart> parts;
    while (!queue.empty()) {
        auto [name, depth] = std::move(queue.front());
        queue.pop_front();
        const std::string key = part_key(name);
        // Skipping before the read ends reference cycles and keeps a shared part from being
        // charged twice.
        if (claimed.contains(key) || !visited.insert(key).second) continue;
        if (depth > kMaxKeptNesting)
            return std::unexpected("its relationships are nested too deeply");
        // With a budget of 0 the first new part already fails.
        if (parts.size() >= types.kept_parts_left) return std::unexpected("it has too many parts");
        const std::string* type = content_type_of(types, key);
        if (!type) return std::unexpected(name + " has no content type");
        auto data = package.read_part(name, kMaxKeptPartBytes);
        if (!data) return std::unexpected(data.error().display());
        if (!*data) return std::unexpected(name + " is missing");
        const std::uint64_t size = (*data)->size();
        // The sum sticks at the maximum instead of wrapping, since a wrapped total would pass the
        // budget test below.
        bytes = bytes > UINT64_MAX - size ? UINT64_MAX : bytes + size;
        if (bytes > types.kept_bytes_left) return std::unexpected("it is too large");
        auto rels = read_kept_relationships(package, name);
        if (!rels) return std::unexpected(std::move(rels.error()));
        for (const Relationship& r : *rels) {
            if (r.external) continue;
            if (!kind_allowed(r, allowed)) return std::unexpected(refers_to(r));
            // Targets are queued without a duplicate check; repeats are dropped when they are
            // taken out.
            queue.emplace_back(r.target, depth + 1);
        }
        parts.push_back(KeptPart{std::move(name), *type, std::move(*rels),
                                 std::make_shared<const std::string>(std::move(**data))});
    }
    return parts;
}

}  // namespace

calvix::Expected<void, std::string> copy_with_references(
    ContentTypes& types, Package& package, KeptContent& record, std::span<const Relationship> start,
    ClaimedParts& claimed, std::initializer_list<std::string_view> allowed) {
    // Keys go into a copy, so an early return leaves the caller's set unchanged.
    ClaimedParts working = claimed;
    std::vector<KeptPart> collected;
    for (const Relationship& r : start) {
        if (r.external) continue;
        if (!kind_allowed(r, allowed)) return std::unexpected(refers_to(r));
        std::uint64_t bytes = 0;
        auto parts = walk(types, package, r.target, working, allowed, bytes);
        if (!parts) return std::unexpected(std::move(parts.error()));
        // Charging here makes the next walk see the smaller budget: with 10 parts left and 4
        // copied, it may take 6. A later failure does not refund this.
        types.kept_bytes_left -= std::min(types.kept_bytes_left, bytes);
        types.kept_parts_left -=
            static_cast<std::uint32_t>(std::min<std::size_t>(types.kept_parts_left, parts->size()));
        for (KeptPart& p : *parts) {
            // Later walks skip these parts, so a start relationship may yield an empty list and
            // still be recorded below.
            working.insert(part_key(p.name));
            collected.push_back(std::move(p));
        }
    }
    // No failure is returned from here on, which keeps the record all or nothing.
    for (KeptPart& p : collected) record.parts.push_back(std::move(p));
    for (const Relationship& r : start) {
        // The search includes relationships added by this loop, so of two start relationships with
        // one id the first stays. External ones are recorded too.
        const bool known = std::ranges::any_of(
            record.relationships, [&](const Relationship& have) { return have.id == r.id; });
        if (!known) record.relationships.push_back(r);
    }
    claimed = std::move(working);
    return {};
}

}  // namespace calvix::xlsx
