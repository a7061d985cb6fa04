// ui/app_state/kept_flag.cpp — a dialog's boolean value between its typed state
// and the JSON agents and commands see.
#include "ui/app_state/kept_flag.h"

#include <nlohmann/json.hpp>

namespace calvix::ui {

KeptFlag::KeptFlag(const Json& values, std::string_view key) {
    if (!values.is_object()) return;
    if (auto it = values.find(key); it != values.end()) take(*it);
}

void KeptFlag::take(const Json& value) {
    if (value.is_boolean()) {
        set(value.get<bool>());
        return;
    }
    kind_ = Kind::Kept;
    on_ = false;
    kept_ = value;
}

void KeptFlag::set(bool on) noexcept {
    kind_ = Kind::Flag;
    on_ = on;
    kept_.reset();
}

void KeptFlag::clear() noexcept {
    kind_ = Kind::Absent;
    on_ = false;
    kept_.reset();
}

void KeptFlag::show(Json& shown, const std::string& key) const {
    if (kind_ == Kind::Absent)
        shown.erase(key);
    else if (kind_ == Kind::Flag)
        shown[key] = on_;
    else
        shown[key] = *kept_;
}

}  // namespace calvix::ui
