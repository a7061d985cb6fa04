// formats/shared/content_types.h — ContentTypes: the content-type table of a package
// and the budgets of the content the pass-through may keep from it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "formats/shared/package.h"

namespace calvix::xlsx {

// Every namespace and relationship-type URI of the Strict flavour begins so.
inline constexpr std::string_view kStrictUriPrefix = "http://purl.oclc.org/";

struct ContentTypes {
    std::map<std::string, std::string> defaults;   // lower-cased extension -> type
    std::map<std::string, std::string> overrides;  // part key -> type
    // True when the table was read and the package is not Strict: only then
    // are unmodelled parts kept for the next save.
    bool keep_parts = true;
    bool strict = false;
    std::uint64_t kept_bytes_left = kMaxKeptBytes;
    std::uint32_t kept_parts_left = kMaxKeptParts;
};

// Never fails: problems only turn keep_parts off.
ContentTypes read_content_types(Package& package);

// The content type the table gives the part of lookup key `key` (see
// part_key): its override, else the default of its extension; null for none.
const std::string* content_type_of(const ContentTypes& types, const std::string& key);

}  // namespace calvix::xlsx
