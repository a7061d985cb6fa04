// model/styles/style_table.cpp — the style list and its interning hash index.
#include "model/styles/style_table.h"

#include <algorithm>
#include <utility>

namespace calvix::model {

namespace {

// 32 bits of a style's hash: the upper half, where the mix is strongest.
std::uint32_t short_hash(const Style& s) noexcept {
    return static_cast<std::uint32_t>(s.hash() >> 32);
}

// Must be a power of two: probes wrap with size - 1 as a bit mask, and doubling in grow keeps that
// true.
constexpr std::size_t kFirstSlots = 16;

}  // namespace

StyleTable StyleTable::default_table() {
    return with_style(Style::default_style());
}

StyleTable StyleTable::with_style(Style style) {
    StyleTable t;
    t.styles.push_back(std::move(style));
    t.rebuild_index();
    return t;
}

// The reference may point into `styles`, so an intern that appends can leave it dangling.
const Style& StyleTable::get(std::uint32_t index) const noexcept {
    if (index < styles.size()) return styles[index];
    if (!styles.empty()) return styles[0];
    static const Style fallback = Style::default_style();  // thread-safe one-time initialization
    return fallback;
}

std::uint32_t StyleTable::intern(Style style) {
    // With no slots yet, the mask below would wrap round and the probe would read outside the
    // array.
    if (used_ == 0 && !styles.empty()) rebuild_index();
    const std::uint32_t h = short_hash(style);
    if (!styles.empty()) {
        const std::size_t mask = slots_.size() - 1;
        // Ends because enter leaves at least half the slots empty. With 16 slots, hash 0x1F starts
        // at 15 and goes on to 0.
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.index_plus_one == 0) break;
            // A stale slot (the list shrank behind the table's back) is skipped.
            const std::uint32_t index = slot.index_plus_one - 1;
            // Different styles can share 32 hash bits, so a match still needs the full comparison.
            if (slot.hash == h && index < styles.size() && styles[index].eq(style)) return index;
        }
    }
    const auto index = static_cast<std::uint32_t>(styles.size());
    // Append before enter, which reads styles[index].
    styles.push_back(std::move(style));
    enter(index, h);
    return index;
}

void StyleTable::rebuild_index() {
    slots_.clear();
    used_ = 0;
    // Ascending order makes the last of several equal styles the one the index keeps.
    for (std::size_t i = 0; i < styles.size(); ++i) {
        enter(static_cast<std::uint32_t>(i), short_hash(styles[i]));
    }
}

void StyleTable::enter(std::uint32_t index, std::uint32_t h) {
    // Keep the load at most one half so that probe runs stay short.
    if ((used_ + 1) * 2 > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    const Style& style = styles[index];
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.index_plus_one == 0) {
            slot = Slot{h, index + 1};
            ++used_;
            return;
        }
        const std::uint32_t other = slot.index_plus_one - 1;
        if (slot.hash == h && other < styles.size() && styles[other].eq(style)) {
            slot.index_plus_one = index + 1;  // a later equal style takes the place
            return;
        }
    }
}

// Moves entries by their stored hashes without reading any style. They are already distinct, so
// the first free slot will do, and used_ stays as it was.
void StyleTable::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max(kFirstSlots, old.size() * 2), Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.index_plus_one == 0) continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].index_plus_one != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

std::uint32_t StyleTable::with_num_fmt(std::uint32_t index, SharedText code) {
    // A copy, because other cells may use the style at this index.
    Style style = get(index);
    style.num_fmt = std::move(code);
    return intern(std::move(style));
}

std::uint32_t StyleTable::with_num_fmt_text(std::uint32_t index, std::string_view code) {
    // Interning compares the text, so new storage still finds an existing style with an equal
    // code.
    return with_num_fmt(index, SharedText(code));
}

}  // namespace calvix::model
