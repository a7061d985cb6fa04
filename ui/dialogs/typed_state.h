// ui/dialogs/typed_state.h — what the dialogs' typed states share:
// typed_state_of, which finds or makes a dialog's state; KeyFlags, one flag
// per key of a state, found by the key's name; take_present, which hands a
// state the values it opens with; how the generic form's text and check
// rows take a value; and ChoiceNames, the texts the values give the options
// of a typed choice.
//
// The states say what a flag means: which keys were set in the values since
// the body last read them (Find and Replace), or which fields hold their
// key's value (Solver, Data Validation, Page Setup), the values keeping a
// value of another kind.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ui/app_state/dialog.h"

namespace calvix::ui::dialogs {

// The dialog's typed state of type T; a new one made from `args` when it
// holds none of that type (a record made elsewhere, before its first frame).
template <class T, class... Args>
T& typed_state_of(Dialog& dialog, Args&&... args) {
    if (auto* state = dynamic_cast<T*>(dialog.typed_state.get())) return *state;
    auto state = std::make_shared<T>(std::forward<Args>(args)...);
    T& held = *state;
    dialog.typed_state = std::move(state);
    return held;
}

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

// Hands `state` the value `values` holds for each of the keys, as set_field
// would have; a key it does not hold is left out.
template <std::size_t N>
void take_present(TypedDialogState& state, const KeyFlags<N>& keys, const Json& values) {
    if (!values.is_object()) return;
    for (std::size_t i = 0; i < N; ++i)
        if (auto it = values.find(keys.name(i)); it != values.end())
            state.take(std::string(keys.name(i)), *it);
}

// A text box of the generic form: takes a string; shows null as nothing and
// any other value as its JSON text, refusing it. True when it takes it.
inline bool take_form_text(const Json& value, std::string& text) {
    text = value.is_string() ? value.get<std::string>()
           : value.is_null() ? std::string()
                             : value.dump();
    return value.is_string();
}

// A check box of the generic form: takes a boolean; any other value shows
// it off, refused. True when it takes it.
inline bool take_form_flag(const Json& value, bool& flag) {
    flag = value == true;
    return value.is_boolean();
}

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

// The option a value names; none for a text no option has, or a value that
// is no text.
template <class E, std::size_t N>
std::optional<E> choice_named(const Json& value, const ChoiceNames<E, N>& names) {
    if (!value.is_string()) return std::nullopt;
    return choice_named(std::string_view(value.get_ref<const std::string&>()), names);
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
