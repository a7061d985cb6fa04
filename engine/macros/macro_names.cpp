// engine/macros/macro_names.cpp — macro lookup, naming and shortcut letters.
#include "engine/macros/macro_names.h"

#include <array>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/macros/macro_definition.h"
#include "model/limits.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// One reserved letter with the title that check_shortcut_free quotes when it refuses it. Letters
// are stored as capitals because they are compared after the wanted letter has been raised to a
// capital.
struct BuiltInLetter {
    char letter;
    std::string_view title;
};

// The Ctrl+Shift letters the program's own commands use.
constexpr std::array<BuiltInLetter, 10> kBuiltInLetters{{
    {'F', "Format Cells (Font) or Filter"},
    {'G', "Workbook Statistics"},
    {'H', "Replace"},
    {'J', "Ungroup"},
    {'K', "Group"},
    {'L', "Filter"},
    {'R', "Sort"},
    {'S', "Save As"},
    {'T', "AutoSum"},
    {'Z', "Redo"},
}};

// Must follow the same rule as same_macro_name, trimmed and without regard to ASCII case, or
// NameUniquifier would hand out names that the lookup treats as duplicates.
std::string taken_key(std::string_view name) {
    return ascii_lowercase(trim_white_space(name));
}

// Counts code points, not bytes, so "é" in UTF-8 is one character although it takes two bytes.
std::size_t char_count(std::string_view text) noexcept {
    std::size_t n = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        next_code_point(text, pos);
        ++n;
    }
    return n;
}

// The first `n` characters of `text`.
std::string_view first_chars(std::string_view text, std::size_t n) noexcept {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n && pos < text.size(); ++i) next_code_point(text, pos);
    return text.substr(0, pos);
}

}  // namespace

bool same_macro_name(std::string_view a, std::string_view b) noexcept {
    return eq_ignore_ascii_case(trim_white_space(a), trim_white_space(b));
}

// The first match in list order wins, and the index holds only until the list changes.
std::optional<std::size_t> macro_index_by_name(const model::Workbook& workbook,
                                               std::string_view name) {
    const auto& macros = *workbook.macros;
    for (std::size_t i = 0; i < macros.size(); ++i) {
        if (same_macro_name(macros[i].name, name)) return i;
    }
    return std::nullopt;
}

// Kept macros are raw JSON, so nothing is assumed about their shape; one without a text name gives
// none and blocks no name.
std::optional<std::string> kept_macro_name_of(const nlohmann::json& kept) {
    if (!kept.is_object()) return std::nullopt;
    const auto name = kept.find("name");
    if (name == kept.end() || !name->is_string()) return std::nullopt;
    return std::string(trim_white_space(name->get_ref<const std::string&>()));
}

// Gives the stored spelling, not the one asked for, so that messages can quote the macro as it is
// kept.
std::optional<std::string> kept_macro_name(const model::Workbook& workbook, std::string_view name) {
    for (const JsonValue& kept : *workbook.kept_macros) {
        auto stored = kept_macro_name_of(kept.get());
        if (stored && same_macro_name(*stored, name)) return stored;
    }
    return std::nullopt;
}

// All checks use the name held by the probe, and that is the name returned, so callers should
// store the result and not `wanted`.
calvix::Expected<std::string, std::string> validate_new_macro_name(const model::Workbook& workbook,
                                                                   std::string_view wanted) {
    const model::Macro probe = model::Macro::named(wanted);
    if (auto valid = probe.validate(); !valid) return std::unexpected(std::move(valid.error()));
    if (macro_index_by_name(workbook, probe.name)) {
        return std::unexpected("A macro called \u201C" + probe.name +
                               "\u201D already exists. Choose another name.");
    }
    if (auto kept = kept_macro_name(workbook, probe.name)) {
        return std::unexpected("A macro called \u201C" + *kept +
                               "\u201D is kept from a newer version of Tessary. Choose another "
                               "name.");
    }
    return probe.name;
}

std::string next_macro_name(const model::Workbook& workbook) {
    // Counts from 1 on each call, so gaps are filled: with Macro1 and Macro3 present the result is
    // Macro2.
    for (std::uint64_t n = 1;; ++n) {
        std::string candidate = "Macro" + std::to_string(n);
        if (!macro_index_by_name(workbook, candidate) && !kept_macro_name(workbook, candidate))
            return candidate;
    }
}

bool NameUniquifier::is_taken(std::string_view name) const {
    return taken_.contains(taken_key(name));
}

void NameUniquifier::take(std::string_view name) {
    taken_.insert(taken_key(name));
}

// The result isn't recorded as taken; a caller naming several macros calls take() after each, or a
// free name could be given out twice.
std::string NameUniquifier::make_unique(std::string_view wanted) {
    const std::string base = wanted.empty() ? std::string("Macro") : std::string(wanted);
    if (!is_taken(base)) return base;
    const std::size_t base_chars = char_count(base);
    std::uint64_t i = 2;
    for (;;) {
        const std::string suffix = " (" + std::to_string(i) + ")";
        const std::size_t suffix_chars = suffix.size();  // ASCII only
        std::string prefix;
        // True while the suffix fits the limit, which keeps the subtraction below from going under
        // zero. With a limit of 20, " (2)" leaves 16 characters of the base and " (10)" leaves 15.
        if (suffix_chars < model::kMacroNameChars + 1) {
            const std::size_t keep = model::kMacroNameChars - suffix_chars;
            // Trimmed again because the cut can fall right after a space, which would put two
            // spaces before the bracket.
            prefix = std::string(trim_white_space(keep >= base_chars ? std::string_view(base)
                                                                     : first_chars(base, keep)));
        }
        // The memo holds the next number to try for a prefix and suffix length, so many macros of
        // the same name don't each count up from 2. The length is part of the key because a longer
        // number may shorten the prefix.
        auto memo = memo_.find({prefix, suffix.size()});
        if (memo != memo_.end() && memo->second > i) {
            i = memo->second;
            // Starts over instead of going on, since the new number may have more digits: a jump
            // from 2 to 10 needs a longer suffix, perhaps a shorter prefix, and another memo
            // entry.
            continue;
        }
        // Ends the search before i + 1 would wrap to 0.
        if (i == std::numeric_limits<std::uint64_t>::max()) return base;
        memo_[{prefix, suffix.size()}] = i + 1;
        std::string candidate = prefix + suffix;
        if (!is_taken(candidate)) return candidate;
        ++i;
    }
}

// Kept macros count as taken too, in line with validate_new_macro_name.
std::string unique_macro_name(const model::Workbook& workbook, std::string_view wanted) {
    NameUniquifier names;
    for (const model::Macro& macro : *workbook.macros) names.take(macro.name);
    for (const JsonValue& kept : *workbook.kept_macros) {
        if (auto name = kept_macro_name_of(kept.get())) names.take(*name);
    }
    return names.make_unique(wanted);
}

calvix::Expected<void, std::string> check_shortcut_free(const model::Workbook& workbook,
                                                        std::string_view macro_name, char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    for (const BuiltInLetter& builtin : kBuiltInLetters) {
        if (builtin.letter == letter) {
            return std::unexpected(shortcut_label(letter) + " is " + std::string(builtin.title) +
                                   ". Choose another letter.");
        }
    }
    for (const model::Macro& macro : *workbook.macros) {
        // The macro being edited is skipped, so it can keep its own letter.
        if (same_macro_name(macro.name, macro_name) || !macro.shortcut) continue;
        // A stored shortcut that doesn't parse gives none, which equals no letter and so blocks
        // nothing.
        if (parse_macro_shortcut(*macro.shortcut) == letter) {
            return std::unexpected(shortcut_label(letter) + " already runs macro \u201C" +
                                   macro.name + "\u201D. Choose another letter.");
        }
    }
    return {};
}

}  // namespace calvix::engine
