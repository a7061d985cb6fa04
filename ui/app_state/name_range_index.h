// ui/app_state/name_range_index.h — NameRangeIndex: the defined names whose
// refers-to text is a plain range, by that range, parsed once per version of
// the workbook's name list. The name box asks it every frame which name
// covers the selection exactly; parsing every name's text each frame cost
// milliseconds with ten thousand names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/cell_ref.h"
#include "core/cow.h"
#include "model/defined_name.h"

namespace calvix::ui {

class NameRangeIndex {
  public:
    // The first name in workbook order, hidden names passed over, whose
    // range is exactly `target` and whose sheet part is absent or names
    // `sheet_name` (ASCII case ignored); none when no name matches. Rebuilds
    // first when `names` is not the list it was built from (the index keeps
    // that list, so a changed list is always another one).
    const std::string* find(const Cow<std::vector<model::DefinedName>>& names,
                            const RangeRef& target, std::string_view sheet_name);

    // Builds the index of `names` now.
    void rebuild(const Cow<std::vector<model::DefinedName>>& names);
    // How many times the index was built.
    std::uint64_t builds() const noexcept { return builds_; }

  private:
    struct Entry {
        std::uint32_t order = 0;
        bool has_sheet = false;
        std::string sheet_lower;
    };
    struct Key {
        std::uint32_t r0, c0, r1, c1;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept;
    };
    static Key key_of(const RangeRef& r) noexcept {
        return Key{r.start.row, r.start.col, r.end.row, r.end.col};
    }

    Cow<std::vector<model::DefinedName>> source_;
    bool built_ = false;
    std::uint64_t builds_ = 0;
    std::unordered_map<Key, std::vector<Entry>, KeyHash> by_range_;
};

}  // namespace calvix::ui
