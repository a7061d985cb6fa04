// ui/dialogs/charts/select_data_state.h — SelectDataState: the Select Data
// Source dialog's state, typed: the chart data range and category labels
// being edited, the series names it lists and the series marked for
// removal.
//
// The range and labels are text fields (KeptText). "remove" lists series
// indices: the dialog keeps the non-negative integers of a list an agent
// sets, and shows that list in place of what was set from its next frame
// on, as it always has. "chart", "range0", "categories0" and "names" are
// the values the dialog opened with and stay in the values; the state
// keeps the names the body draws, taken again when an agent sets them.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ui/app_state/dialog.h"
#include "ui/app_state/kept_text.h"

namespace calvix::ui::dialogs {

class SelectDataState final : public TypedDialogState {
  public:
    explicit SelectDataState(const Json& values);

    KeptText range;
    KeptText categories;

    const std::vector<std::string>& names() const noexcept { return names_; }
    // The series marked for removal, by index.
    const std::vector<std::uint64_t>& removals() const noexcept { return remove_; }
    // Marks or unmarks the series at `index`.
    void mark(std::uint64_t index, bool removed);
    // A frame has shown the removals: a list an agent set gives way to the
    // one the dialog keeps.
    void settle_removals() noexcept { remove_as_set_.reset(); }

    void show(Json& shown) const override;
    void take(const std::string& key, const Json& value) override;

  private:
    std::vector<std::string> names_;
    std::vector<std::uint64_t> remove_;
    // "remove" as an agent set it, shown until the next frame.
    std::optional<Json> remove_as_set_;
};

// The non-negative integers of a "remove" value, in order; none for a value
// that is no array.
std::vector<std::uint64_t> removal_list(const Json& value);

}  // namespace calvix::ui::dialogs
