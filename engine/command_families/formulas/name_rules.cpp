// engine/command_families/formulas/name_rules.cpp — valid names, R1C1-like texts, name
// identity, program data names and scope texts.
#include "engine/command_families/formulas/name_rules.h"

#include <algorithm>
#include <set>

#include "core/cell_ref.h"
#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/hidden_names/data_name.h"
#include "engine/limits.h"
#include "model/defined_name.h"
#include "model/file_reserved_name.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Empty text passes, so the row or column number after R or C may be missing.
bool ascii_digits(std::string_view text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// "C", "c7", "R", "RC" and "R12C3" all match in either case; "Rate" does not, because its "a" is
// neither a digit nor C.
bool looks_like_r1c1(std::string_view text) {
    if (text.empty()) return false;
    const auto is = [](char c, char letter) { return c == letter || c == letter - 'A' + 'a'; };
    if (is(text[0], 'C')) return ascii_digits(text.substr(1));
    if (!is(text[0], 'R')) return false;
    std::size_t i = 1;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == text.size()) return true;
    // For "R12C3", `i` stops at 3, on the C, and the remaining "3" must be all digits.
    return is(text[i], 'C') && ascii_digits(text.substr(i + 1));
}

bool is_valid_defined_name(std::string_view text) {
    // The encoding is checked before any code point is decoded below.
    if (text.empty() || !is_well_formed_utf8(text)) return false;
    std::size_t pos = 0;
    const char32_t first = next_code_point(text, pos);
    if (!(first == '_' || first == '\\' || is_alphabetic(first))) return false;
    std::size_t chars = 1;
    while (pos < text.size()) {
        const char32_t c = next_code_point(text, pos);
        // The limit counts code points, not bytes, and the first is already counted, so a name of
        // exactly kMaxNameChars passes.
        if (++chars > kMaxNameChars) return false;
        if (!(is_alphanumeric(c) || c == '.' || c == '?' || c == '\\' || c == '_')) return false;
    }
    // Only a text that is a cell reference to its very end is refused here; one with something
    // left over goes on.
    if (const auto prefix = parse_cell_ref_prefix(text); prefix && prefix->rest.empty())
        return false;
    return !looks_like_r1c1(text) && !model::is_file_reserved_name(text);
}

bool same_name(std::string_view a, std::string_view b) noexcept {
    return eq_ignore_ascii_case(a, b);
}

// Only names of workbook scope count. A slot name matches whether hidden or visible, a chunk name
// only when hidden.
bool is_program_data_name(const model::Workbook& workbook, std::string_view text) {
    for (const model::DefinedName& name : *workbook.names) {
        if (name.scope || !same_name(name.name, text)) continue;
        const DataName kind = parse_data_name(name.name);
        if (kind.kind == DataName::Kind::Slot) return true;
        if (kind.kind == DataName::Kind::Chunk && name.hidden) return true;
    }
    return false;
}

// The outer optional is empty when no sheet has that name; the inner one is empty for workbook
// scope. Callers must test the two separately.
std::optional<std::optional<std::uint64_t>> scope_from_text(const model::Workbook& workbook,
                                                            std::string_view text) {
    // Compared exactly and before the sheets, so a sheet called "Workbook" cannot be chosen by
    // this text.
    if (text == "Workbook") return std::optional<std::uint64_t>();
    const std::optional<std::size_t> sheet = workbook.sheet_index(text);
    if (!sheet) return std::nullopt;
    return std::optional<std::uint64_t>(*sheet);
}

std::vector<ScopedName> names_in_scope(const model::Workbook& workbook) {
    const std::uint64_t active = workbook.active_sheet.get();
    std::vector<ScopedName> out;
    std::vector<std::string> keys;
    std::set<std::string> local;
    for (const model::DefinedName& n : *workbook.names) {
        // An empty scope also compares unequal to `active`, so workbook names wait for the second
        // pass.
        if (n.hidden || n.scope != active) continue;
        local.insert(lowercase_full(n.name));
        out.push_back({n.name, "=" + n.formula});
    }
    for (const model::DefinedName& n : *workbook.names) {
        // A visible name of the active sheet shadows the workbook name that lowercases alike; a
        // hidden one was never put in `local`, so it shadows nothing.
        if (n.hidden || n.scope || local.contains(lowercase_full(n.name))) continue;
        out.push_back({n.name, "=" + n.formula});
    }
    if (out.size() < 2) return out;
    // Lowercased keys are made once and sorted with their indexes. Each index occurs once, so
    // every entry is moved out of `out` only once.
    std::vector<std::pair<std::string, std::size_t>> order;
    order.reserve(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) order.emplace_back(lowercase_full(out[i].name), i);
    std::ranges::stable_sort(order, {}, &std::pair<std::string, std::size_t>::first);
    std::vector<ScopedName> sorted;
    sorted.reserve(out.size());
    for (const auto& [key, i] : order) sorted.push_back(std::move(out[i]));
    return sorted;
}

// "Net Sales" gives "Net_Sales". "Q1" reads as a cell and "2024" starts with a digit, so they
// become "_Q1" and "_2024".
std::optional<std::string> label_to_name(std::string_view label) {
    label = trim_white_space(label);
    std::string name;
    for (std::size_t pos = 0; pos < label.size();) {
        const std::size_t start = pos;
        const char32_t c = next_code_point(label, pos);
        if (c == '.' || is_alphanumeric(c))
            name.append(label.substr(start, pos - start));
        else
            name += '_';
    }
    if (!name.empty() && !is_valid_defined_name(name)) name.insert(0, 1, '_');
    // An empty label, or one too long, still fails here and gives no name.
    if (!is_valid_defined_name(name)) return std::nullopt;
    return name;
}

}  // namespace calvix::engine
