// formats/xlsx/pivot_names.cpp — pivot item texts and data-field names.
#include "formats/xlsx/pivot_names.h"

#include <array>

namespace calvix::xlsx {

// Converts between model values or XML and the short texts that pivot parts use; the functions
// share no state, and pivot_value_text calls itself on an array's first element.
std::string pivot_value_text(const Value& value) {
    if (value.is_empty()) return "(blank)";
    if (value.is_array()) {
        const Array& array = value.as_array();
        return array.data.empty() ? "(blank)" : pivot_value_text(array.data.front());
    }
    return value.display_text();
}

std::uint8_t aggregation_from_name(std::string_view name) {
    static constexpr std::array<std::string_view, 11> kNames = {
        "sum",       "count",  "average", "max", "min", "product",
        "countNums", "stdDev", "stdDevp", "var", "varp"};
    // The array position is the returned number, so reordering the names changes results:
    // "average" at index 2 returns 2, while "Average" matches nothing and returns 255.
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<std::uint8_t>(i);
    }
    return kUnknownAggregation;
}

std::optional<std::string> pivot_show_as(const XmlElement& element) {
    const XmlElement* field = element.child("dataField");
    if (!field) return std::nullopt;
    if (const auto value = field->attr("pivotShowAs")) return std::string(*value);
    return std::nullopt;
}

}  // namespace calvix::xlsx
