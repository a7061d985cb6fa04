// ui/dialogs/typed_keys.h — KeysToRead: which keys of a dialog's typed state
// were set in its values since the body last read them.
//
// A typed state shows a key an agent set as it was set until the body's
// next frame reads it into the typed field; from then on it shows the
// field, as the values did when the body rewrote them every frame. Every
// key starts unread, so the first frame reads the values the dialog opened
// with.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <string_view>

namespace calvix::ui::dialogs {

template <std::size_t N>
class KeysToRead {
  public:
    using Names = std::array<std::string_view, N>;

    explicit constexpr KeysToRead(const Names& names) noexcept : names_(names) { unread_.set(); }

    // Marks `key` unread; a key that is none of the names is no field.
    void mark(std::string_view key) noexcept {
        for (std::size_t i = 0; i < N; ++i)
            if (names_[i] == key) unread_.set(i);
    }
    bool unread(std::size_t i) const noexcept { return unread_.test(i); }
    bool any_unread() const noexcept { return unread_.any(); }
    void all_read() noexcept { unread_.reset(); }
    std::string_view name(std::size_t i) const noexcept { return names_[i]; }

  private:
    Names names_;
    std::bitset<N> unread_;
};

}  // namespace calvix::ui::dialogs
