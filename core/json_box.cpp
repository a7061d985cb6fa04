// core/json_box.cpp — JsonBox: the owned datum's copies, moves and equality.
#include "core/json_box.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace calvix {

// Keeps the datum behind a unique_ptr that is null while the box is empty. The defaulted members
// stand here because destroying the pointer needs the complete nlohmann::json type.
JsonBox::JsonBox() noexcept = default;

JsonBox::JsonBox(nlohmann::json value) : rep_(std::make_unique<nlohmann::json>(std::move(value))) {}

JsonBox JsonBox::object() {
    return JsonBox(nlohmann::json::object());
}

JsonBox::JsonBox(const JsonBox& other)
    : rep_(other.rep_ ? std::make_unique<nlohmann::json>(*other.rep_) : nullptr) {}

JsonBox::JsonBox(JsonBox&& other) noexcept = default;

JsonBox& JsonBox::operator=(const JsonBox& other) {
    // The copy is finished before the move assignment, so if copying throws, this box keeps its
    // old datum.
    if (this != &other) *this = other.rep_ ? JsonBox(*other.rep_) : JsonBox();
    return *this;
}

JsonBox& JsonBox::operator=(JsonBox&& other) noexcept = default;

JsonBox& JsonBox::operator=(nlohmann::json value) {
    if (rep_)
        *rep_ = std::move(value);
    else
        rep_ = std::make_unique<nlohmann::json>(std::move(value));
    return *this;
}

JsonBox::~JsonBox() = default;

void JsonBox::reset() noexcept {
    rep_.reset();
}

bool operator==(const JsonBox& a, const JsonBox& b) {
    // An empty box equals only another empty box, not one holding JSON null.
    if (!a.rep_ || !b.rep_) return !a.rep_ && !b.rep_;
    return *a.rep_ == *b.rep_;
}

}  // namespace calvix
