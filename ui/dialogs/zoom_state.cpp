// ui/dialogs/zoom_state.cpp — the Zoom dialog's mirror of its preset and
// percentage, read by the body each frame instead of the values.
#include "ui/dialogs/zoom_state.h"

#include <nlohmann/json.hpp>

#include "ui/dialogs/zoom.h"

namespace calvix::ui::dialogs {

ZoomState::ZoomState(const Json& values) {
    if (!values.is_object()) return;
    for (const char* key : {"preset", "percent"})
        if (auto it = values.find(key); it != values.end()) take(key, *it);
}

void ZoomState::take(const std::string& key, const Json& value) {
    if (key == "preset") {
        if (!value.is_string())
            preset_ = "custom";
        else if (preset_ != value.get_ref<const std::string&>())
            preset_ = value.get_ref<const std::string&>();
    } else if (key == "percent") {
        percent_ = zoom_shown_percent(&value);
    }
}

}  // namespace calvix::ui::dialogs
