// engine/hidden_names/data_name.cpp — classifying and filtering data names.
#include "engine/hidden_names/data_name.h"

#include <algorithm>

#include "core/name_compare.h"
#include "core/unicode.h"

namespace calvix::engine {

namespace {

// Sorts defined names into chunks, slots and ordinary names from their text alone, then adds in
// the filters what the text can't tell: scope and the hidden flag. A parsed key is a view into the
// name's own text, so it must not outlive that name. The key sets given to the filters must
// already be lower case, because just the parsed key is folded before the lookup.
constexpr std::string_view kChunkPrefix = "_cx_";
constexpr std::string_view kSlotPrefix = "_qv_";

bool has_prefix(std::string_view name, std::string_view prefix) noexcept {
    return name.size() >= prefix.size() &&
           eq_ignore_ascii_case(name.substr(0, prefix.size()), prefix);
}

}  // namespace

DataName parse_data_name(std::string_view name) noexcept {
    if (has_prefix(name, kChunkPrefix)) {
        const std::string_view rest = name.substr(kChunkPrefix.size());
        // The last underscore splits key from number, because a key may hold underscores itself:
        // `macro_12_0` gives key `macro_12` and chunk 0.
        const std::size_t cut = rest.rfind('_');
        if (cut == std::string_view::npos || cut == 0) return {};
        const std::string_view digits = rest.substr(cut + 1);
        // Nine digits reach 999,999,999 at most, so the 32-bit sum below can't overflow.
        if (digits.empty() || digits.size() > 9) return {};
        // One spelling per number: `k_1` and `k_01` can't both stand for chunk 1.
        if (digits.size() > 1 && digits[0] == '0') return {};
        std::uint32_t n = 0;
        for (const char c : digits) {
            if (!is_ascii_digit(static_cast<unsigned char>(c))) return {};
            n = n * 10 + static_cast<std::uint32_t>(c - '0');
        }
        return {DataName::Kind::Chunk, rest.substr(0, cut), n};
    }
    if (has_prefix(name, kSlotPrefix) && name.size() > kSlotPrefix.size())
        return {DataName::Kind::Slot, name.substr(kSlotPrefix.size()), 0};
    return {};
}

bool same_data_key(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && eq_ignore_ascii_case(a, b);
}

bool is_data_name(const std::vector<model::DefinedName>& names, std::string_view text) {
    for (const model::DefinedName& name : names) {
        if (name.scope || !eq_ignore_ascii_case(name.name, text)) continue;
        const DataName parsed = parse_data_name(name.name);
        if (parsed.kind == DataName::Kind::Slot) return true;
        // A visible chunk doesn't end the search, since a later name of the same text may be
        // hidden.
        if (parsed.kind == DataName::Kind::Chunk && name.hidden) return true;
    }
    return false;
}

bool is_store_name_of(const model::DefinedName& name, const std::set<std::string>& keys) {
    if (name.scope) return false;
    const DataName parsed = parse_data_name(name.name);
    if (parsed.kind == DataName::Kind::Ordinary) return false;
    if (parsed.kind == DataName::Kind::Chunk && !name.hidden) return false;
    return keys.contains(ascii_lowercase(parsed.key));
}

void remove_names_named(std::vector<model::DefinedName>& names, std::string_view key) {
    std::erase_if(names, [key](const model::DefinedName& n) { return n.name == key; });
}

void remove_store_names(std::vector<model::DefinedName>& names, const std::set<std::string>& keys) {
    std::erase_if(names,
                  [&keys](const model::DefinedName& n) { return is_store_name_of(n, keys); });
}

void remove_watch_name(std::vector<model::DefinedName>& names) {
    remove_names_named(names, "_qv_watch");
}

}  // namespace calvix::engine
