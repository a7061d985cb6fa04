// ui/app_state/kept_text.cpp — a dialog's text value between its typed state and
// the JSON agents and commands see.
#include "ui/app_state/kept_text.h"

#include <nlohmann/json.hpp>

namespace calvix::ui {

KeptText::KeptText(const Json& values, std::string_view key) {
    // Values that are no object, null included, leave the field absent.
    if (!values.is_object()) return;
    if (auto it = values.find(key); it != values.end()) take(*it);
}

void KeptText::take(const Json& value) {
    if (value.is_string()) {
        set(value.get_ref<const std::string&>());
        return;
    }
    kind_ = Kind::Kept;
    // text() returns text_ whatever the kind, so an old string left here would still read as the
    // field's text; with "abc" held, taking 5 makes text() empty while value() gives 5.
    text_.clear();
    kept_ = value;
}

void KeptText::set(std::string_view text) {
    // Only the Kept kind fills kept_, so a text replacing a text has nothing to drop.
    if (kind_ == Kind::Kept) kept_.reset();
    kind_ = Kind::Text;
    if (text_ != text) text_.assign(text);
}

void KeptText::clear() noexcept {
    kind_ = Kind::Absent;
    text_.clear();
    kept_.reset();
}

Json KeptText::value() const {
    switch (kind_) {
        case Kind::Text:
            return text_;
        case Kind::Kept:
            return *kept_;
        case Kind::Absent:
            break;
    }
    return Json();
}

void KeptText::show(Json& shown, const std::string& key) const {
    // Tested first because value() gives null for an absent field, which would otherwise be
    // written under the key.
    if (kind_ == Kind::Absent)
        shown.erase(key);
    else
        shown[key] = value();
}

}  // namespace calvix::ui
