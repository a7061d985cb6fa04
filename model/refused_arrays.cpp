// model/refused_arrays.cpp — a sheet's list of waiting formulas, in shared
// chunks (see the header).
#include "model/refused_arrays.h"

#include <algorithm>
#include <array>
#include <utility>

namespace calvix::model {

namespace {

// Entries a chunk is made with: a change copies at most about this many.
constexpr std::size_t kChunkEntries = 256;

}  // namespace

const RefusedArray* RefusedArrayList::find(CellRef anchor) const noexcept {
    // The first chunk whose last anchor is not before `anchor`.
    const auto chunk =
        std::partition_point(chunks_.begin(), chunks_.end(),
                             [&](const Rc<Chunk>& c) { return c->back().anchor < anchor; });
    if (chunk == chunks_.end()) return nullptr;
    const Chunk& entries = **chunk;
    const auto e = std::partition_point(entries.begin(), entries.end(),
                                        [&](const RefusedEntry& x) { return x.anchor < anchor; });
    return e != entries.end() && e->anchor == anchor ? &e->array : nullptr;
}

void RefusedArrayList::append(Chunk entries) {
    size_ += entries.size();
    if (entries.size() <= 2 * kChunkEntries) {
        if (!entries.empty()) chunks_.push_back(Rc<Chunk>::make(std::move(entries)));
        return;
    }
    for (std::size_t at = 0; at < entries.size(); at += kChunkEntries) {
        const std::size_t end = std::min(entries.size(), at + kChunkEntries);
        chunks_.push_back(Rc<Chunk>::make(entries.begin() + at, entries.begin() + end));
    }
}

RefusedArrayList RefusedArrayList::with(std::span<const RefusedChange> changes) const {
    RefusedArrayList out;
    out.chunks_.reserve(chunks_.size() + changes.size() / kChunkEntries + 1);
    std::size_t next = 0;
    for (std::size_t k = 0; k < chunks_.size(); ++k) {
        const Chunk& old = *chunks_[k];
        const bool last = k + 1 == chunks_.size();
        std::size_t end = next;
        while (end < changes.size() && (last || !(old.back().anchor < changes[end].anchor))) ++end;
        if (end == next) {
            out.chunks_.push_back(chunks_[k]);
            out.size_ += old.size();
            continue;
        }
        Chunk merged;
        merged.reserve(old.size() + (end - next));
        std::size_t i = 0;
        while (i < old.size() || next < end) {
            if (next == end || (i < old.size() && old[i].anchor < changes[next].anchor)) {
                merged.push_back(old[i++]);
                continue;
            }
            const RefusedChange& c = changes[next++];
            if (i < old.size() && old[i].anchor == c.anchor) ++i;  // replaced or removed
            if (c.array) merged.push_back(RefusedEntry{c.anchor, *c.array});
        }
        // A change that changed nothing keeps the chunk shared.
        if (merged == old) {
            out.chunks_.push_back(chunks_[k]);
            out.size_ += old.size();
        } else {
            out.append(std::move(merged));
        }
    }
    if (chunks_.empty()) out.append_made(changes);
    return out;
}

void RefusedArrayList::append_made(std::span<const RefusedChange> changes) {
    // Cut as append cuts them, without the whole list copied first: a full
    // recalculation makes hundreds of thousands at once.
    const std::size_t first = chunks_.size();
    Chunk piece;
    for (const RefusedChange& c : changes) {
        if (!c.array) continue;
        if (piece.empty()) piece.reserve(kChunkEntries);
        piece.push_back(RefusedEntry{c.anchor, *c.array});
        if (piece.size() < kChunkEntries) continue;
        size_ += piece.size();
        chunks_.push_back(Rc<Chunk>::make(std::move(piece)));
        piece = Chunk();
    }
    if (!piece.empty()) {
        size_ += piece.size();
        chunks_.push_back(Rc<Chunk>::make(std::move(piece)));
    }
    // Two chunks' worth or fewer stay one chunk.
    if (chunks_.size() - first == 2) {
        Chunk joined = *chunks_[first];
        joined.insert(joined.end(), chunks_.back()->begin(), chunks_.back()->end());
        chunks_.pop_back();
        chunks_.back() = Rc<Chunk>::make(std::move(joined));
    }
}

void RefusedArrayList::set(CellRef anchor, RefusedArray array) {
    const std::array<RefusedChange, 1> change{RefusedChange{anchor, array}};
    *this = with(change);
}

bool RefusedArrayList::same_chunks(const RefusedArrayList& other) const noexcept {
    return chunks_.size() == other.chunks_.size() &&
           std::equal(chunks_.begin(), chunks_.end(), other.chunks_.begin(),
                      [](const Rc<Chunk>& a, const Rc<Chunk>& b) { return a.same(b); });
}

bool operator==(const RefusedArrayList& a, const RefusedArrayList& b) {
    if (a.size_ != b.size_) return false;
    if (a.same_chunks(b)) return true;
    // Chunk by chunk on both sides, which may be cut at different places.
    std::size_t bc = 0;
    std::size_t bi = 0;
    for (const Rc<RefusedArrayList::Chunk>& chunk : a.chunks_)
        for (const RefusedEntry& e : *chunk) {
            while (bi == b.chunks_[bc]->size()) {
                ++bc;
                bi = 0;
            }
            if (!(e == (*b.chunks_[bc])[bi++])) return false;
        }
    return true;
}

}  // namespace calvix::model
