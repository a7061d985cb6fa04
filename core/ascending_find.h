// core/ascending_find.h — AscendingFind: the entries of an ordered map found
// for keys asked mostly in ascending order, by stepping along the map from
// the last one found instead of a search from its root each time.
//
// A pass asks its maps about its sorted cells one after the other: a search
// for each would pay the map's depth per cell, where the next entry is most
// often the one after the last. A key a few entries ahead is reached by
// steps, a key far ahead or behind the last by a search, so any order of
// keys gets the answers find would give.
#pragma once

namespace calvix {

template <class Map>
class AscendingFind {
  public:
    using const_iterator = typename Map::const_iterator;
    using key_type = typename Map::key_type;

    // The map must outlive the finder and not change while it is used.
    explicit AscendingFind(const Map& map) : map_(&map), at_(map.begin()) {}

    // The entry of `key`, or the map's end.
    const_iterator find(const key_type& key) {
        const auto& less = map_->key_comp();
        if (asked_ && less(key, last_)) {
            at_ = map_->lower_bound(key);  // behind the last one asked
        } else {
            for (int step = 0; step < kSteps && at_ != map_->end() && less(at_->first, key); ++step)
                ++at_;
            if (at_ != map_->end() && less(at_->first, key)) at_ = map_->lower_bound(key);
        }
        last_ = key;
        asked_ = true;
        return at_ != map_->end() && !less(key, at_->first) ? at_ : map_->end();
    }

    bool contains(const key_type& key) { return find(key) != map_->end(); }

  private:
    // Steps taken before a search: about what a search of a small map costs.
    static constexpr int kSteps = 8;

    const Map* map_;
    // The last key asked, and the first entry not before it (kept by value:
    // a step back along the map to compare would touch one more entry).
    bool asked_ = false;
    key_type last_{};
    const_iterator at_;
};

}  // namespace calvix
