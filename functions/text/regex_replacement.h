// functions/text/regex_replacement.h — the replacement text of REGEXREPLACE:
// parsed once into pieces, expanded for each match.
//
// Syntax: "$$" is a dollar sign; "$n" and "${n}" insert group n; "$name" and
// "${name}" the group of that name; any other dollar sign is literal.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace calvix::functions {

struct GroupName {
    std::string name;
    friend bool operator==(const GroupName&, const GroupName&) = default;
};

// Literal text, a group number, or a group name (possibly empty).
using ReplacementPiece = std::variant<std::string, std::uint64_t, GroupName>;

std::vector<ReplacementPiece> parse_replacement(std::string_view replacement);

// Appends the expansion of one match to `out`: `groups[i]` is the text of
// group i (data() null when it did not take part), `names` maps names to
// numbers. False, with nothing more appended, when `out` would reach
// max_bytes + 1 bytes.
bool expand_replacement(const std::vector<ReplacementPiece>& pieces,
                        const std::vector<std::string_view>& groups,
                        const std::map<std::string, int>& names, std::string& out,
                        std::size_t max_bytes);

}  // namespace calvix::functions
