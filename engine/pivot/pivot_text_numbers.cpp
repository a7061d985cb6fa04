// engine/pivot/pivot_text_numbers.cpp — numbering a field's texts while the
// cache is read.
#include "engine/pivot/pivot_text_numbers.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <string>

#include "core/unicode.h"
#include "core/value.h"

namespace calvix::engine {

std::size_t PivotTextNumbers::heap_bytes() const noexcept {
    return (numbers.capacity() + ranks.capacity()) * sizeof(std::uint32_t) + keys.capacity() +
           key_ends.capacity() * sizeof(std::size_t);
}

void PivotTextNumbering::add_text(std::string_view text, std::size_t record,
                                  std::size_t expected_records) {
    if (out_.numbers.empty()) {
        // The field's first text: every record before it held something else.
        out_.numbers.reserve(std::max(expected_records, record + 1));
        out_.numbers.assign(record, PivotTextNumbers::kNotText);
    }
    // Storages lie a few slots' worth apart: the address is mixed, not cut.
    const std::uint64_t mixed =
        (std::uint64_t{std::bit_cast<std::uintptr_t>(text.data())} >> 4) * 0x9E3779B97F4A7C15ull;
    Recent& recent = recent_[mixed >> (64 - kRecentBits)];
    if (recent.data != text.data()) recent = {text.data(), number_of(text)};
    out_.numbers.push_back(recent.number);
}

std::uint32_t PivotTextNumbering::number_of(std::string_view text) {
    bool fresh = false;
    return by_storage_.get_or_add(
        std::bit_cast<std::uintptr_t>(text.data()),
        [&] {
            const std::string folded = lowercase_full(text);
            const std::uint64_t hash = std::hash<std::string_view>()(folded);
            const std::uint32_t known = by_folded_.find(
                folded, hash, [&](std::uint32_t n) { return out_.key(n).substr(1); });
            if (known != TextPositions::kNone) return known;
            const auto n = static_cast<std::uint32_t>(out_.key_ends.size());
            out_.keys.push_back('t');
            out_.keys.insert(out_.keys.end(), folded.begin(), folded.end());
            out_.key_ends.push_back(out_.keys.size());
            by_folded_.add(hash, n);
            return n;
        },
        fresh);
}

PivotTextNumbers PivotTextNumbering::finish() {
    // Records skipped as empty leave room the cache would hold for nothing.
    if (out_.numbers.capacity() > out_.numbers.size()) out_.numbers.shrink_to_fit();
    out_.keys.shrink_to_fit();
    out_.key_ends.shrink_to_fit();
    std::vector<std::uint32_t> order(out_.count());
    for (std::uint32_t n = 0; n < order.size(); ++n) order[n] = n;
    std::ranges::sort(order,
                      [&](std::uint32_t a, std::uint32_t b) { return out_.key(a) < out_.key(b); });
    out_.ranks.resize(order.size());
    for (std::uint32_t r = 0; r < order.size(); ++r) out_.ranks[order[r]] = r;
    return std::move(out_);
}

}  // namespace calvix::engine
