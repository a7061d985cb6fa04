// functions/lookup/lookup_matching.cpp — find_exact, find_sorted,
// order_against and find_by_modes.
#include "functions/lookup/lookup_matching.h"

#include <algorithm>
#include <cmath>

#include "core/compare_values.h"
#include "functions/criteria/wildcard.h"

namespace calvix::functions {

namespace {

bool is_placeable(ValueKind kind) noexcept {
    return kind == ValueKind::Number || kind == ValueKind::Text || kind == ValueKind::Bool;
}

bool pattern_lookup(const Value& value) noexcept {
    return value.is_text() && has_wildcards(value.as_text());
}

}  // namespace

int lookup_order(const Value& candidate, const Value& value) noexcept {
    if (candidate.is_number() && value.is_number()) {
        const double x = candidate.as_number();
        const double v = value.as_number();
        if (!std::isnan(x) && !std::isnan(v)) return x < v ? -1 : (x > v ? 1 : 0);
    }
    return static_cast<int>(compare_values(candidate, value));
}

std::optional<std::size_t> find_exact(const Value& value, std::span<const Value> candidates) {
    const LookupKey key(value, pattern_lookup(value));
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (key.matches(candidates[i])) return i;
    return std::nullopt;
}

std::optional<std::size_t> find_sorted(const Value& value, std::span<const Value> candidates,
                                       bool descending) {
    return find_sorted(value, candidates, candidates.size(), Value(), descending);
}

std::optional<std::size_t> find_sorted(const Value& value, std::span<const Value> stored,
                                       std::size_t total, const Value& rest, bool descending) {
    const std::size_t n = std::max(total, stored.size());
    const ValueKind kind = value.kind();
    if (n == 0 || !is_placeable(kind)) return std::nullopt;
    const auto at = [&](std::size_t i) -> const Value& {
        return i < stored.size() ? stored[i] : rest;
    };
    const bool rest_of_kind = rest.kind() == kind;
    // A candidate ordering `before` against the value lies before it in data
    // sorted the search's way.
    const int before = descending ? 1 : -1;
    std::size_t lo = 0;
    std::size_t hi = n - 1;
    std::optional<std::size_t> best;
    for (;;) {
        const std::size_t mid = lo + (hi - lo) / 2;
        // The probe: the nearest candidate of the value's kind at or before
        // mid, not before lo; the rest, when of another kind, is passed over
        // at once.
        std::optional<std::size_t> probe;
        std::size_t p = mid + 1;
        if (p > stored.size() && !rest_of_kind) p = std::max(stored.size(), lo);
        while (p-- > lo) {
            if (at(p).kind() == kind) {
                probe = p;
                break;
            }
        }
        if (!probe) {
            lo = mid + 1;
            if (mid >= hi) break;
            continue;
        }
        const std::size_t q = *probe;
        const int order = lookup_order(at(q), value);
        if (order == before) {
            best = q;
            // From mid, not from the probe: the stretch between them holds
            // no candidate of the value's kind.
            lo = mid + 1;
            if (lo > hi) break;
        } else if (order == 0) {
            // The last of the run of equal values that starts at the probe;
            // the run ends at the first candidate of another kind or value,
            // or runs through the rest when the rest is equal too.
            std::size_t last = q;
            while (last + 1 < n && at(last + 1).kind() == kind &&
                   lookup_order(at(last + 1), value) == 0) {
                if (last + 1 >= stored.size()) return n - 1;
                ++last;
            }
            return last;
        } else {
            if (q == 0) break;
            hi = q - 1;
            if (lo > hi) break;
        }
    }
    return best;
}

int order_against(const Value& candidate, const Value& value, bool reverse) noexcept {
    if (candidate.is_empty()) return 1;
    const int order = lookup_order(candidate, value);
    return reverse ? -order : order;
}

namespace {

// The first position, in scan order, of a candidate equal to the value.
std::optional<std::size_t> scan_equal(const Value& value, std::span<const Value> candidates,
                                      bool wildcards, bool backward) {
    const std::size_t n = candidates.size();
    const LookupKey key(value, wildcards);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = backward ? n - 1 - k : k;
        if (key.matches(candidates[i])) return i;
    }
    return std::nullopt;
}

// The nearest candidate below (side -1) or above (side +1) the value, among
// those of the value's kind; among equal ones the first met in scan order.
std::optional<std::size_t> scan_nearest(const Value& value, std::span<const Value> candidates,
                                        int side, bool backward) {
    if (!is_placeable(value.kind())) return std::nullopt;
    const std::size_t n = candidates.size();
    std::optional<std::size_t> best;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = backward ? n - 1 - k : k;
        const Value& c = candidates[i];
        if (c.kind() != value.kind() || lookup_order(c, value) != side) continue;
        // Nearer means larger below the value, smaller above it.
        if (!best || lookup_order(c, candidates[*best]) == -side) best = i;
    }
    return best;
}

// The shared shape of both bounds: the size halves every step, no early
// exit, then one last test at the base. The result is the first position at
// which `holds` is false on data where it holds for a prefix.
template <class Test>
std::size_t bound(std::size_t n, Test holds) {
    std::size_t size = n;
    std::size_t base = 0;
    while (size > 1) {
        const std::size_t half = size / 2;
        const std::size_t mid = base + half;
        if (holds(mid)) base = mid;
        size -= half;
    }
    return holds(base) ? base + 1 : base;
}

LookupOutcome binary_by_modes(const Value& value, std::span<const Value> candidates,
                              std::size_t total, std::int64_t match_mode, bool reverse) {
    const std::size_t n = std::max(total, candidates.size());
    if (n == 0) return LookupOutcome::not_found();
    static const Value kBlank;
    const auto ord = [&](std::size_t i) {
        return order_against(i < candidates.size() ? candidates[i] : kBlank, value, reverse);
    };
    // L: the first position whose order is not -1; U: the first whose order
    // is +1.
    const auto lower = [&] { return bound(n, [&](std::size_t i) { return ord(i) == -1; }); };
    const auto upper = [&] { return bound(n, [&](std::size_t i) { return ord(i) != 1; }); };
    const auto at_lower = [&]() {
        const std::size_t l = lower();
        return l < n ? LookupOutcome::found(l) : LookupOutcome::not_found();
    };
    const auto before_upper = [&]() {
        const std::size_t u = upper();
        return u >= 1 ? LookupOutcome::found(u - 1) : LookupOutcome::not_found();
    };
    switch (match_mode) {
        case -1:
            return reverse ? at_lower() : before_upper();
        case 1:
            return reverse ? before_upper() : at_lower();
        default: {
            const std::size_t l = lower();
            return l < n && ord(l) == 0 ? LookupOutcome::found(l) : LookupOutcome::not_found();
        }
    }
}

}  // namespace

LookupOutcome find_by_modes(const Value& value, std::span<const Value> candidates,
                            std::int64_t match_mode, std::int64_t search_mode) {
    return find_by_modes(value, candidates, match_mode, search_mode, candidates.size());
}

LookupOutcome find_by_modes(const Value& value, std::span<const Value> candidates,
                            std::int64_t match_mode, std::int64_t search_mode, std::size_t total) {
    if (match_mode < -1 || match_mode > 2) return LookupOutcome::failed(ErrorKind::Value);
    if (search_mode != -2 && search_mode != -1 && search_mode != 1 && search_mode != 2)
        return LookupOutcome::failed(ErrorKind::Value);
    if (search_mode == 2 || search_mode == -2)
        return binary_by_modes(value, candidates, total, match_mode, search_mode == -2);

    const bool backward = search_mode == -1;
    const bool wildcards = match_mode == 2 && pattern_lookup(value);
    // The blanks after the candidates, met first going backward, last going
    // forward; only a blank value equals them.
    const bool blank_tail = total > candidates.size() && value.is_empty();
    if (blank_tail && backward) return LookupOutcome::found(total - 1);
    if (const auto at = scan_equal(value, candidates, wildcards, backward))
        return LookupOutcome::found(*at);
    if (blank_tail) return LookupOutcome::found(candidates.size());
    if (match_mode == 0 || match_mode == 2) return LookupOutcome::not_found();
    const auto at = scan_nearest(value, candidates, static_cast<int>(match_mode), backward);
    return at ? LookupOutcome::found(*at) : LookupOutcome::not_found();
}

}  // namespace calvix::functions
