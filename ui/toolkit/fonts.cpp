// ui/toolkit/fonts.cpp — FontDefinitions' small operations.
#include "ui/toolkit/fonts.h"

#include <algorithm>

namespace calvix::ui::toolkit {

FontDefinitions FontDefinitions::toolkit_default() {
    FontDefinitions d;
    d.font_data.emplace_back(std::string(kBuiltinFontName), FontData{});
    d.families[FontFamily{FamilyKind::Proportional, {}}] = {std::string(kBuiltinFontName)};
    d.families[FontFamily{FamilyKind::Monospace, {}}] = {std::string(kBuiltinFontName)};
    return d;
}

const FontData* FontDefinitions::find(std::string_view name) const noexcept {
    for (const auto& [n, data] : font_data)
        if (n == name) return &data;
    return nullptr;
}

void FontDefinitions::insert(std::string name, FontData data) {
    for (auto& [n, d] : font_data)
        if (n == name) {
            d = std::move(data);
            return;
        }
    font_data.emplace_back(std::move(name), std::move(data));
}

void FontDefinitions::remove(std::string_view name) {
    std::erase_if(font_data, [&](const auto& entry) { return entry.first == name; });
    for (auto& [family, names] : families)
        std::erase_if(names, [&](const std::string& n) { return n == name; });
}

const std::vector<std::string>* FontDefinitions::family(const FontFamily& f) const noexcept {
    const auto it = families.find(f);
    return it == families.end() ? nullptr : &it->second;
}

}  // namespace calvix::ui::toolkit
