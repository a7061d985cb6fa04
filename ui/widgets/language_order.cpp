// ui/widgets/language_order.cpp — the language list's sort key and order.
#include "ui/widgets/language_order.h"

#include <algorithm>

#include "core/unicode.h"

namespace calvix::ui {

namespace {

// One lower-case character with its accent removed, or itself.
char32_t fold_accent(char32_t c) {
    // Expects lower-case input: capitals are not listed and come back unchanged, as does any
    // letter outside the table. Such a letter keeps its multi-byte form in the key and sorts after
    // "z".
    switch (c) {
        case 0xE0:
        case 0xE1:
        case 0xE2:
        case 0xE3:
        case 0xE4:
        case 0xE5:
        case 0x101:
        case 0x103:
        case 0x105:
            return 'a';
        case 0xE7:
        case 0x107:
        case 0x10D:
            return 'c';
        case 0xE8:
        case 0xE9:
        case 0xEA:
        case 0xEB:
        case 0x113:
        case 0x119:
        case 0x11B:
        case 0x1EBF:
        case 0x1EC7:
            return 'e';
        case 0xEC:
        case 0xED:
        case 0xEE:
        case 0xEF:
        case 0x12B:
            return 'i';
        case 0xF1:
        case 0x144:
        case 0x148:
            return 'n';
        case 0xF2:
        case 0xF3:
        case 0xF4:
        case 0xF5:
        case 0xF6:
        case 0xF8:
        case 0x151:
            return 'o';
        case 0x15B:
        case 0x161:
            return 's';
        case 0xF9:
        case 0xFA:
        case 0xFB:
        case 0xFC:
        case 0x16B:
        case 0x16F:
        case 0x171:
            return 'u';
        case 0xFD:
        case 0xFF:
            return 'y';
        case 0x17A:
        case 0x17C:
        case 0x17E:
            return 'z';
        default:
            return c;
    }
}

}  // namespace

std::string language_sort_key(std::string_view text) {
    std::string key;
    key.reserve(text.size());
    // The step is the decoded character's byte length, so `at` stays on character starts.
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char c = decode_utf8_at(text, at);
        // Lower-casing comes first so the table needs small letters only: 0xC9 becomes 0xE9, then
        // "e". One character may lower to several, and each is folded by itself.
        for (const char32_t lower : lowercase_full(c.cp)) append_utf8(key, fold_accent(lower));
        at += c.length;
    }
    return key;
}

std::vector<std::uint8_t> sorted_languages() {
    // The tie order: 0–11, 13–18, then 12.
    std::vector<std::uint8_t> order;
    // Index 12 is held back and appended without a check, so kLanguageCount must be above 12 for
    // `keys[12]` to exist.
    for (std::uint8_t i = 0; i < kLanguageCount; ++i)
        if (i != 12) order.push_back(i);
    order.push_back(12);
    // Keys are stored by language index, not by place in `order`, so the comparator's lookups stay
    // right while the sort moves the indices.
    std::vector<std::string> keys(kLanguageCount);
    for (std::size_t i = 0; i < kLanguageCount; ++i)
        keys[i] =
            language_sort_key(language_from_index(static_cast<std::uint8_t>(i)).native_name());
    // The sort must be stable: equal keys keep the sequence built above.
    std::ranges::stable_sort(order,
                             [&](std::uint8_t a, std::uint8_t b) { return keys[a] < keys[b]; });
    return order;
}

}  // namespace calvix::ui
