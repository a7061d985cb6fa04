// ui/dialogs/zoom_state.h — ZoomState: what the Zoom dialog's body draws of
// its values, typed: the preset chosen and the percentage its custom row
// shows.
//
// Every change, the body's clicks included, goes through Dialog::set_field,
// the one place that keeps preset, percentage and OK command in step; the
// values therefore hold the dialog's whole state and the state only mirrors
// what the body reads, taken again as each value is set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/app_state/dialog.h"

namespace calvix::ui::dialogs {

class ZoomState final : public TypedDialogState {
  public:
    explicit ZoomState(const Json& values);

    // The preset's text ("200" … "25", "fit", "custom"); "custom" for a
    // value that is no text.
    std::string_view preset() const noexcept { return preset_; }
    // The percentage the custom row shows (zoom_shown_percent).
    std::int64_t shown_percent() const noexcept { return percent_; }

    // The values hold everything the state mirrors.
    void show(Json&) const override {}
    void take(const std::string& key, const Json& value) override;

  private:
    std::string preset_ = "custom";
    std::int64_t percent_ = 100;
};

}  // namespace calvix::ui::dialogs
