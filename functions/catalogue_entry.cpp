// functions/catalogue_entry.cpp — the names and interface labels of the
// function categories.
#include "functions/catalogue_entry.h"

#include <array>

namespace calvix::functions {

namespace {

// Both views point at string literals, so what the two lookups return stays valid for the whole
// run.
struct CategoryText {
    std::string_view name;
    // May hold spaces, hyphens and ampersands, where the name is one unbroken word.
    std::string_view label;
};

// Indexed by the category's number.
constexpr std::array<CategoryText, 14> kCategoryTexts{{
    {"Financial", "Financial"},
    {"Logical", "Logical"},
    {"Text", "Text"},
    {"DateTime", "Date & Time"},
    {"Lookup", "Lookup & Reference"},
    {"MathTrig", "Math & Trig"},
    {"Statistical", "Statistical"},
    {"Engineering", "Engineering"},
    {"Information", "Information"},
    {"Database", "Database"},
    {"Compatibility", "Compatibility"},
    {"Web", "Web"},
    {"Cube", "Cube"},
    {"AddIn", "Add-in and Automation"},
}};

}  // namespace

std::string_view category_name(FunctionCategory category) noexcept {
    // The enumerator's value is the row index, with no range check here: it must be below 14, and
    // rows must keep the enumerators' numeric order. Value 3 gives "DateTime".
    return kCategoryTexts[static_cast<std::size_t>(category)].name;
}

std::string_view category_label(FunctionCategory category) noexcept {
    // Value 3 gives "Date & Time", from the same row as its name.
    return kCategoryTexts[static_cast<std::size_t>(category)].label;
}

}  // namespace calvix::functions
