// engine/journal.cpp — the journal: entry sizes, password redaction and the
// count and size rules that keep it bounded.
#include "engine/journal.h"

#include <nlohmann/json.hpp>
#include <numeric>
#include <utility>
#include <vector>

#include "core/small_vector.h"
#include "model/saturating.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

using model::saturating_add;

// The match is case-sensitive: "password", "Password" and "openPassword" count, while
// "passwordHint" and "PASSWORD" do not.
bool is_password_key(std::string_view key) noexcept {
    return key == "password" || key.ends_with("Password");
}

}  // namespace

// For id "a" and empty object parameters the text is ["a",{}]: 3 for the brackets and comma, 3 for
// the quoted id, 2 for the braces, so 8.
std::uint64_t journal_entry_size(std::string_view id, const Json& params) {
    // '[' id ',' params ']'
    return saturating_add(saturating_add(3, json_string_size(id).bytes),
                          json_compact_size(params).bytes);
}

std::vector<std::uint64_t> journal_entry_sizes(const std::vector<JournalEntry>& entries) {
    std::vector<std::uint64_t> sizes;
    sizes.reserve(entries.size());
    for (const JournalEntry& e : entries) sizes.push_back(journal_entry_size(e.id, e.params.get()));
    return sizes;
}

Json redact_passwords(const Json& params) {
    // A copy built with a stack of its own: parameters may nest deeper than
    // the call stack would allow a recursive copy to go.
    Json out;
    // Each pair is a source value and the slot in `out` that receives it. The slots are raw
    // pointers, so no container already filled may be moved or resized while pairs are pending.
    std::vector<std::pair<const Json*, Json*>> pending{{&params, &out}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        if (from->is_object()) {
            *to = Json::object();
            for (auto it = from->begin(); it != from->end(); ++it) {
                // The member goes with its whole value, so an object or list under such a key is
                // never walked.
                if (is_password_key(it.key())) continue;
                // Map nodes stay where they are as further members go in.
                Json& slot = (*to)[it.key()];
                pending.emplace_back(&it.value(), &slot);
            }
        } else if (from->is_array()) {
            *to = Json::array();
            // Sized once, so the elements' places never move.
            to->get_ref<Json::array_t&>().resize(from->size());
            for (std::size_t i = 0; i < from->size(); ++i)
                pending.emplace_back(&(*from)[i], &(*to)[i]);
        } else {
            *to = *from;
        }
    }
    return out;
}

// Only searches at first. The first matching key hands the whole value to the copying overload,
// which starts again from the root; without a match the original is moved out.
Json redact_passwords(Json&& params) {
    // Looked through with a stack of its own, as the copy above (inline for
    // the usual small parameters).
    SmallVector<const Json*, 16> pending;
    pending.push_back(&params);
    while (!pending.empty()) {
        const Json* at = pending.back();
        pending.pop_back();
        if (at->is_object()) {
            for (auto it = at->begin(); it != at->end(); ++it) {
                if (is_password_key(it.key())) return redact_passwords(std::as_const(params));
                pending.push_back(&it.value());
            }
        } else if (at->is_array()) {
            for (const Json& element : *at) pending.push_back(&element);
        }
    }
    return std::move(params);
}

Json selection_json(const Selection& selection) {
    auto cell = [](CellRef c) { return Json{{"row", c.row}, {"col", c.col}}; };
    // Starts as an explicit array so that a selection without ranges gives [] and not null.
    Json ranges = Json::array();
    for (const RangeRef& r : selection.ranges)
        ranges.push_back(Json{{"start", cell(r.start)}, {"end", cell(r.end)}});
    return Json{{"active", cell(selection.active)},
                {"anchor", cell(selection.anchor)},
                {"ranges", std::move(ranges)}};
}

void Journal::add(std::string id, JsonValue params, std::uint32_t depth) {
    // Entries put in without their sizes are measured here, before the new one is appended, so
    // that the two lists stay parallel.
    if (sizes.size() != entries.size()) {
        sizes = journal_entry_sizes(entries);
        total = std::accumulate(sizes.begin(), sizes.end(), std::uint64_t{0}, saturating_add);
    }
    // Measured before the next statement moves `id` and `params` away.
    const std::uint64_t size = journal_entry_size(id, params.get());
    entries.push_back(JournalEntry{std::move(id), std::move(params), depth});
    sizes.push_back(size);
    total = saturating_add(total, size);

    const std::size_t n = entries.size();
    // Going over the limit cuts down to the smaller keep count, not just by one. With a limit of
    // 100 and a keep count of 80, the 101st entry would drop the oldest 21.
    std::size_t cut = n > kJournalMaxEntries ? n - kJournalKeepEntries : 0;
    std::uint64_t remaining = total;
    // The clamp matters because a saturated total can be less than the true sum, and a plain
    // subtraction could wrap.
    for (std::size_t i = 0; i < cut; ++i) remaining -= std::min(remaining, sizes[i]);
    if (total > kJournalMaxBytes) {
        // Drops oldest entries but spares the newest, however large. With a limit of 100, a keep
        // size of 60 and sizes 50, 30, 40, the total 120 falls to 70, then 40, giving a cut of 2.
        while (remaining > kJournalKeepBytes && cut + 1 < n) {
            remaining -= std::min(remaining, sizes[cut]);
            ++cut;
        }
    }
    if (cut == 0) return;
    entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(cut));
    sizes.erase(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(cut));
    total = remaining;
    // The mark is an index, so it shifts with the entries: 5 becomes 2 after a cut of 3, and a
    // mark inside the cut part becomes 0.
    if (mark) *mark = *mark > cut ? *mark - cut : 0;
}

std::size_t Journal::truncate(std::size_t n) {
    // Runs before `entries` shrinks, as the comparison needs both old counts. The total is summed
    // afresh because a saturated one cannot be reduced correctly by subtraction.
    if (entries.size() == sizes.size()) {
        if (sizes.size() > n) sizes.resize(n);
        total = std::accumulate(sizes.begin(), sizes.end(), std::uint64_t{0}, saturating_add);
    }
    const std::size_t result = std::min(n, entries.size());
    if (entries.size() > n) entries.resize(n);
    // A mark beyond the new end is pulled back to it, which leaves nothing recorded after the
    // mark.
    if (mark && *mark > result) *mark = result;
    return result;
}

}  // namespace calvix::engine
