// ui/dialogs/typed_keys.h — KeyFlags: one flag per key of a dialog's typed
// state, found by the key's name; and ChoiceNames: the texts the values give
// the options of a typed choice.
//
// The states say what a flag means: which keys were set in the values since
// the body last read them (Find and Replace), or which fields hold their
// key's value (Solver, Data Validation), the values keeping a value of
// another kind.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace calvix::ui::dialogs {

template <std::size_t N>
class KeyFlags {
  public:
    using Names = std::array<std::string_view, N>;

    // Every flag starts as `initial`.
    constexpr KeyFlags(const Names& names, bool initial) noexcept : names_(names) {
        if (initial) flags_.set();
    }

    // The index of `key`; none for a key that is no field.
    std::optional<std::size_t> index_of(std::string_view key) const noexcept {
        for (std::size_t i = 0; i < N; ++i)
            if (names_[i] == key) return i;
        return std::nullopt;
    }
    std::string_view name(std::size_t i) const noexcept { return names_[i]; }
    static constexpr std::size_t size() noexcept { return N; }

    bool test(std::size_t i) const noexcept { return flags_.test(i); }
    void set(std::size_t i, bool on = true) noexcept { flags_.set(i, on); }
    // Sets the flag of `key` when it is a field's.
    void set(std::string_view key) noexcept {
        if (auto i = index_of(key)) flags_.set(*i);
    }
    bool any() const noexcept { return flags_.any(); }
    void clear() noexcept { flags_.reset(); }

  private:
    Names names_;
    std::bitset<N> flags_;
};

// Each option of the enum E with its text in the values.
template <class E, std::size_t N>
using ChoiceNames = std::array<std::pair<std::string_view, E>, N>;

// The option named `text`; none for a text no option has.
template <class E, std::size_t N>
std::optional<E> choice_named(std::string_view text, const ChoiceNames<E, N>& names) noexcept {
    for (const auto& [name, choice] : names)
        if (text == name) return choice;
    return std::nullopt;
}

// The text of `choice`; the empty text for none.
template <class E, std::size_t N>
std::string_view choice_name(std::optional<E> choice, const ChoiceNames<E, N>& names) noexcept {
    if (choice)
        for (const auto& [name, c] : names)
            if (c == *choice) return name;
    return {};
}

}  // namespace calvix::ui::dialogs
