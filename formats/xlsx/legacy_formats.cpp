// formats/xlsx/legacy_formats.cpp — legacy number-format styles and chart cell texts.
#include "formats/xlsx/legacy_formats.h"

#include "core/limits.h"
#include "formats/shared/builtin_number_format.h"
#include "formats/shared/part_name.h"

namespace calvix::xlsx {

// Resolves number-format ids to style indexes and reads the text of a cell found by offset from an
// origin. The style list has one entry per id in input order, so a caller can index it by the id's
// position. The two functions share no state; only the first changes its argument, by interning
// styles.
std::vector<std::uint32_t> legacy_format_styles(std::span<const std::uint32_t> format_ids,
                                                const std::map<std::uint32_t, std::string>& custom,
                                                model::StyleTable& styles) {
    std::vector<std::uint32_t> out;
    out.reserve(format_ids.size());
    for (const std::uint32_t id : format_ids) {
        std::string_view code = "General";
        if (const auto it = custom.find(id); it != custom.end()) {
            code = it->second;
        } else if (const auto builtin = builtin_number_format(id)) {
            code = *builtin;
        }
        // The comparison ignores ASCII case and also covers custom codes, so a custom "GENERAL"
        // gives style 0 and interns nothing.
        if (ascii_lower(code) == "general") {
            out.push_back(0);
            continue;
        }
        model::Style style;
        style.font.name = "Calibri";
        style.font.size = 11.0f;
        style.num_fmt = model::SharedText(code);
        out.push_back(styles.intern(std::move(style)));
    }
    return out;
}

std::string chart_cell_text(CellRef origin, std::int64_t row_offset, std::int64_t col_offset,
                            const model::Sheet& sheet) {
    std::int64_t row = 0;
    std::int64_t col = 0;
    // Signed overflow is undefined in C++, so the sums are checked as they are made.
    if (__builtin_add_overflow(std::int64_t{origin.row}, row_offset, &row) ||
        __builtin_add_overflow(std::int64_t{origin.col}, col_offset, &col))
        return {};
    // The range test must precede the narrowing casts: row 5 moved by -6 is -1, which would become
    // 4294967295 as unsigned.
    if (row < 0 || col < 0 || row > kLastRow || col > kLastCol) return {};
    const Value value =
        sheet.value_at(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col));
    if (value.is_empty()) return {};
    if (value.is_error()) return std::string(error_literal(value.as_error()));
    auto text = value.to_text();
    // A value that has no text form gives an empty string.
    return text ? std::move(*text) : std::string();
}

}  // namespace calvix::xlsx
