// model/workbook_sheet_names.cpp — Workbook: finding a sheet by name, the
// default name of a new sheet and the rules a sheet name must pass.
#include <array>
#include <charconv>
#include <vector>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "model/workbook.h"

namespace calvix::model {

namespace {

// The longest sheet name, in characters (Unicode scalar values): references
// and files carry sheet names, and every reader limits them to this.
constexpr std::size_t kMaxSheetNameChars = 31;
// The refusal's message names the number.
static_assert(kMaxSheetNameChars == 31);

constexpr std::string_view kDefaultPrefix = "Sheet";

// The number n when `name` is "Sheet" and n in decimal without leading zeros
// (ASCII case ignored in the word), else 0.
std::size_t default_name_number(std::string_view name) noexcept {
    if (name.size() <= kDefaultPrefix.size() ||
        !eq_ignore_ascii_case(name.substr(0, kDefaultPrefix.size()), kDefaultPrefix)) {
        return 0;
    }
    const std::string_view digits = name.substr(kDefaultPrefix.size());
    if (digits.front() == '0') return 0;
    std::size_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return ec == std::errc() && end == digits.data() + digits.size() ? n : 0;
}

std::size_t count_chars(std::string_view text) noexcept {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) next_code_point(text, pos);
    return count;
}

}  // namespace

std::optional<std::size_t> Workbook::sheet_index(std::string_view name) const noexcept {
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (eq_ignore_ascii_case(sheets[i]->name, name)) return i;
    }
    return std::nullopt;
}

std::string Workbook::next_sheet_name() const {
    // Among Sheet1 … Sheet(k+1) at least one is free when k sheets exist, so
    // only the numbers up to k+1 need marking: one pass, no repeated search.
    std::vector<bool> taken(sheets.size() + 2, false);
    for (const SheetPtr& sheet : sheets) {
        const std::size_t n = default_name_number(sheet->name);
        if (n < taken.size()) taken[n] = true;
    }
    std::size_t n = 1;
    while (taken[n]) ++n;
    std::array<char, 24> digits{};
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), n);
    std::string name(kDefaultPrefix);
    name.append(digits.data(), end);
    return name;
}

std::expected<void, std::string> Workbook::check_sheet_name(
    std::string_view name, std::optional<std::size_t> except) const {
    auto refuse = [](std::string_view message) { return std::unexpected(std::string(message)); };
    if (name.empty()) return refuse("A sheet name can't be blank.");
    if (count_chars(name) > kMaxSheetNameChars)
        return refuse("A sheet name can't be longer than 31 characters.");
    if (name.find_first_of(":\\/?*[]") != std::string_view::npos) {
        return refuse("A sheet name can't contain any of these characters: : \\ / ? * [ ]");
    }
    if (name.front() == '\'' || name.back() == '\'')
        return refuse("A sheet name can't begin or end with an apostrophe.");
    if (eq_ignore_ascii_case(name, "History")) return refuse("\"History\" is a reserved name.");
    const std::optional<std::size_t> found = sheet_index(name);
    if (found && found != except) return refuse("That name is already taken. Try a different one.");
    return {};
}

}  // namespace calvix::model
