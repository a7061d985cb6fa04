// formats/xlsx/name_matching.cpp — name tests of the xlsx readers and writers.
#include "formats/xlsx/name_matching.h"

#include <unordered_set>

#include "core/unicode.h"
#include "formats/shared/part_name.h"

namespace calvix::xlsx {

namespace {

// Compares and classifies names by character rather than by byte. Sheet tests cut both sides to
// this many characters and then fold ASCII case, while the missing-name test folds by full Unicode
// rules and set extension compares exact bytes. The functions keep no state between calls.
constexpr std::size_t kSheetNameChars = 31;

}  // namespace

// The cut falls between code points, never inside one: three characters of "Größe" are four bytes.
// A count beyond the end returns the whole text. The result views the caller's text and must not
// outlive it.
std::string_view first_chars(std::string_view text, std::size_t count) noexcept {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) (void)next_code_point(text, pos);
    return text.substr(0, pos);
}

// Two longer names that agree in their first 31 characters count as the same sheet.
bool sheet_name_matches(std::span<const std::string> sheet_names, std::string_view name) {
    const std::string key = ascii_lower(first_chars(name, kSheetNameChars));
    for (const std::string& sheet : sheet_names)
        if (ascii_lower(first_chars(sheet, kSheetNameChars)) == key) return true;
    return false;
}

bool names_refer_to_sheets(std::span<const std::string> texts,
                           std::span<const std::string> sheet_names,
                           FunctionRef<std::vector<std::string>(std::string_view)> names_in_text) {
    for (const std::string& text : texts)
        for (const std::string& name : names_in_text(text))
            if (sheet_name_matches(sheet_names, name)) return true;
    return false;
}

bool starts_like_identifier(std::string_view text) {
    if (text.empty()) return false;
    std::size_t pos = 0;
    const char32_t c = next_code_point(text, pos);
    if (is_ascii_letter(c) || c == U'_') return true;
    // Digits and punctuation fail here, so "1st" does not qualify although its characters are all
    // name characters.
    return c > 0xA9 && is_alphabetic(c);
}

bool has_non_name_char(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = next_code_point(text, pos);
        if (c == U'.' || c == U'_') continue;
        if (!is_alphanumeric(c)) return true;
    }
    return false;
}

std::vector<bool> names_missing_from(std::span<const std::string> names,
                                     std::span<const std::string> texts) {
    std::unordered_set<std::string> lowered;
    for (const std::string& text : texts) lowered.insert(lowercase_full(text));
    std::vector<bool> missing;
    missing.reserve(names.size());
    // Flags follow the order of the names, and a repeated name gets a flag each time.
    for (const std::string& name : names)
        missing.push_back(!lowered.contains(lowercase_full(name)));
    return missing;
}

// Expansion goes one level deep: added members are not looked up as keys themselves. Names without
// a set are skipped.
void extend_with_named_sets(std::set<std::string>& set, std::span<const std::string> names,
                            const std::map<std::string, std::set<std::string>>& named) {
    for (const std::string& name : names)
        if (const auto it = named.find(name); it != named.end())
            set.insert(it->second.begin(), it->second.end());
}

}  // namespace calvix::xlsx
