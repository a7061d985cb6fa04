// ui/widgets/language_order.h — the interface languages by index with the
// native names the language lists show, and the order those lists use:
// lower-cased, accents folded, compared by bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace calvix::ui {

inline constexpr std::size_t kLanguageCount = 19;
// The native name of each interface language, by its index.
extern const std::array<std::string_view, kLanguageCount> kLanguageNativeNames;

// The text lower-cased (full mapping) with the Latin accents folded away
// ("Tiếng Việt" → "tieng viet").
std::string language_sort_key(std::string_view text);

// The language indices in list order; equal keys keep the order 0–11,
// 13–18, 12.
std::vector<std::uint8_t> sorted_languages();

}  // namespace calvix::ui
