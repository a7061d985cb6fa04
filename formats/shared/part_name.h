// formats/shared/part_name.h — names of package parts: the lookup key, the split into
// folder and file name, and the resolution of relationship targets.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calvix::xlsx {

// A copy with ASCII letters lower-cased and every other byte kept: the case
// rule of package names, extensions and reserved defined names.
std::string ascii_lower(std::string_view text);

// The lookup key of a part name: backslashes become '/', leading '/' are
// removed, ASCII letters are lower-cased. /XL/Book.xml and xl\book.xml name
// the same part.
std::string part_key(std::string_view name);

struct SplitPartName {
    std::optional<std::string_view> folder;  // none when the name holds no '/'
    std::string_view file;
};

// Leading '/' removed, then split at the last '/'.
SplitPartName split_part_name(std::string_view name);

// The part name a relationship target stands for, seen from `folder`:
// backslashes become '/', a '#' fragment is dropped, a target starting with
// '/' is taken from the package root, empty and "." segments are skipped and
// ".." removes one segment but never climbs above the root. No leading '/'.
std::string resolve_part_target(std::optional<std::string_view> folder, std::string_view target);

}  // namespace calvix::xlsx
