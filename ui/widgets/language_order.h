// ui/widgets/language_order.h — the order in which language lists show the
// native names of the interface languages: lower-cased, accents folded,
// compared by bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/i18n/language.h"

namespace calvix::ui {

inline constexpr std::size_t kLanguageCount = Language::COUNT;

// The text lower-cased (full mapping) with the Latin accents folded away
// ("Tiếng Việt" → "tieng viet").
std::string language_sort_key(std::string_view text);

// The language indices in list order; equal keys keep the order 0–11,
// 13–18, 12.
std::vector<std::uint8_t> sorted_languages();

}  // namespace calvix::ui
