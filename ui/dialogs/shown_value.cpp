// ui/dialogs/shown_value.cpp — the reading texts of reported values.
#include "ui/dialogs/shown_value.h"

#include <imgui.h>

#include <cfloat>

#include "core/general_format.h"

namespace calvix::ui::dialogs {

namespace {

// Turns JSON values into the text a person reads, and shortens text by characters or by drawn
// width. `shown_value_text` sorts out the shape of an array, writing braces, commas and
// semicolons, and leaves each single value to `scalar_text`. The two shortening functions are
// independent of it and cut only where a UTF-8 character starts, which here means at a byte that
// is not of the form 10xxxxxx.
bool is_lead_byte(char c) noexcept {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

std::string scalar_text(const nlohmann::json& value, bool in_array) {
    if (value.is_null()) return {};
    if (value.is_boolean()) return value.get<bool>() ? "TRUE" : "FALSE";
    if (value.is_number()) return format_general(value.get<double>());
    if (value.is_string()) {
        if (!in_array) return value.get<std::string>();
        // Inside braces a text is written as a formula writes it.
        std::string out = "\"";
        for (const char c : value.get_ref<const std::string&>()) {
            // A quote is doubled, so a"b inside an array reads "a""b".
            if (c == '"') out += '"';
            out += c;
        }
        return out + '"';
    }
    // An error shows its bare text, without quotes even inside braces.
    if (value.is_object()) {
        const auto it = value.find("error");
        if (it != value.end() && it->is_string()) return it->get<std::string>();
    }
    // Nothing the engine reports today: shown rather than dropped.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The rows of an array value: a flat array is one row.
bool is_row(const nlohmann::json& value) {
    // One nested array is enough to make the value a grid, so [1,[2,3]] is not a row.
    for (const auto& element : value)
        if (element.is_array()) return false;
    return true;
}

}  // namespace

std::string shown_value_text(const nlohmann::json& value) {
    if (!value.is_array()) return scalar_text(value, false);
    if (value.empty()) return "{}";
    if (is_row(value)) {
        // A single value drops its braces and quotes: ["a"] reads a, as does [["a"]] further down.
        if (value.size() == 1) return scalar_text(value[0], false);
        std::string out = "{";
        for (std::size_t c = 0; c < value.size(); ++c)
            out += (c ? "," : "") + scalar_text(value[c], true);
        return out + "}";
    }
    if (value.size() == 1 && value[0].is_array() && value[0].size() == 1)
        return scalar_text(value[0][0], false);
    // Rows are split by semicolons and cells by commas: [[1,2],[3,4]] reads {1,2;3,4}. A bare
    // value among the rows counts as a row of one cell, so [1,[2,3]] reads {1;2,3}.
    std::string out = "{";
    for (std::size_t r = 0; r < value.size(); ++r) {
        if (r) out += ';';
        const nlohmann::json& row = value[r];
        if (!row.is_array()) {
            out += scalar_text(row, true);
            continue;
        }
        for (std::size_t c = 0; c < row.size(); ++c)
            out += (c ? "," : "") + scalar_text(row[c], true);
    }
    return out + "}";
}

std::string first_characters(std::string_view text, std::size_t count) {
    std::size_t starts = 0;
    // The cut falls where character count + 1 starts, so the last kept character has all its
    // bytes: "naïve" cut to 3 gives "naï", four bytes. A count of 0 gives an empty text.
    for (std::size_t at = 0; at < text.size(); ++at)
        if (is_lead_byte(text[at]) && ++starts > count) return std::string(text.substr(0, at));
    return std::string(text);
}

std::string fit_to_width(std::string_view text, float width) {
    ImFont* font = ImGui::GetFont();
    const float size = ImGui::GetFontSize();
    const char* begin = text.data();
    const char* stop = begin + text.size();
    if (font->CalcTextSizeA(size, FLT_MAX, 0, begin, stop).x <= width) return std::string(text);
    static constexpr std::string_view kEllipsis = "…";
    // The ellipsis is three bytes in UTF-8, hence the + 3. Its width is taken off first: with 100
    // to fill and an ellipsis 10 wide, the text gets 90.
    const float room =
        width - font->CalcTextSizeA(size, FLT_MAX, 0, kEllipsis.data(), kEllipsis.data() + 3).x;
    // Not even the ellipsis fits, so nothing is shown.
    if (room < 0) return {};
    // The toolkit stops measuring where the room ends, on a character's start.
    const char* rest = begin;
    font->CalcTextSizeA(size, room, 0, begin, stop, &rest);
    std::string cut(begin, rest);
    return cut + std::string(kEllipsis);
}

}  // namespace calvix::ui::dialogs
