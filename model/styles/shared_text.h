// model/styles/shared_text.h — SharedText: an immutable text shared by reference
// count, for strings that many records repeat (number-format codes of styles).
//
// Copying a SharedText copies one pointer and bumps an atomic count; the bytes
// never change after construction, so copies may be read from any thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace calvix::model {

class SharedText {
  public:
    // The empty text (no allocation).
    SharedText() noexcept = default;
    explicit SharedText(std::string_view text)
        : rep_(text.empty() ? nullptr : std::make_shared<const std::string>(text)) {}

    std::string_view view() const noexcept {
        return rep_ ? std::string_view(*rep_) : std::string_view();
    }
    bool empty() const noexcept { return !rep_; }
    // True when both share one storage (or both are empty): equal without
    // looking at the bytes.
    bool same(const SharedText& other) const noexcept { return rep_ == other.rep_; }
    bool eq(const SharedText& other) const noexcept {
        return same(other) || view() == other.view();
    }
    friend bool operator==(const SharedText& a, const SharedText& b) noexcept { return a.eq(b); }

  private:
    std::shared_ptr<const std::string> rep_;
};

}  // namespace calvix::model
