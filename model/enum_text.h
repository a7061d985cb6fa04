// model/enum_text.h — the one mechanism by which the model's enumerations
// convert between a variant, its number and its name.
//
// An enumeration's variants are numbered in declaration order from 0; the
// number is what the model keeps, the name is what files, the JSON form and
// command values carry. Each enumeration declares its names once, right after
// itself, as a constexpr function found by argument-dependent lookup:
//
//     enum class PageOrientation : std::uint8_t { Portrait, Landscape };
//     constexpr EnumNames<2> enum_names(PageOrientation) noexcept {
//         return {"Portrait", "Landscape"};
//     }
//     static_assert(names_cover(PageOrientation::Landscape));
//
// The static_assert ties the table to the declaration: the names run to the
// last variant, none is empty and none repeats. Names are matched byte for
// byte, case included, and belong to their own enumeration only ("None" of
// one enumeration says nothing about "None" of another).
//
// Records whose variants carry data keep a std::variant whose alternatives
// stand in the order of a named Kind enumeration; variant_kind gives the kind.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace calvix::model {

// The names of an enumeration's variants, indexed by the variant's number.
template <std::size_t N>
using EnumNames = std::array<std::string_view, N>;

// An enumeration with a name table declared beside it.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    enum_names(e);
};

// The number of variants.
template <NamedEnum E>
constexpr std::size_t enum_count() noexcept {
    return enum_names(E{}).size();
}

// The variant's number.
template <NamedEnum E>
constexpr std::size_t enum_index(E e) noexcept {
    return static_cast<std::size_t>(std::to_underlying(e));
}

// The variant's name; the empty text for a number outside the enumeration.
template <NamedEnum E>
constexpr std::string_view enum_text(E e) noexcept {
    constexpr auto names = enum_names(E{});
    const std::size_t i = enum_index(e);
    return i < names.size() ? names[i] : std::string_view();
}

// The variant with this number; none past the last variant.
template <NamedEnum E>
constexpr std::optional<E> enum_from_index(std::size_t index) noexcept {
    if (index >= enum_count<E>()) return std::nullopt;
    return static_cast<E>(index);
}

// The variant with exactly this name (bytes and case); none for any other text.
template <NamedEnum E>
constexpr std::optional<E> enum_from_text(std::string_view name) noexcept {
    constexpr auto names = enum_names(E{});
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}

// True when the name table has exactly one non-empty, distinct name for every
// variant up to `last`. Meant for a static_assert beside the declaration.
template <NamedEnum E>
constexpr bool names_cover(E last) noexcept {
    constexpr auto names = enum_names(E{});
    if (names.size() != enum_index(last) + 1) return false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (names[i] == names[j]) return false;
        }
    }
    return true;
}

// The kind of a record whose variants carry data: the alternatives of the
// std::variant stand in the order of the Kind enumeration.
template <NamedEnum Kind, class... Alternatives>
constexpr Kind variant_kind(const std::variant<Alternatives...>& v) noexcept {
    static_assert(sizeof...(Alternatives) == enum_count<Kind>(),
                  "one alternative per variant of the kind");
    return static_cast<Kind>(v.index());
}

}  // namespace calvix::model
