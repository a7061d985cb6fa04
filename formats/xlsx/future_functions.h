// formats/xlsx/future_functions.h — the file prefixes of the newer worksheet
// functions: a file stores them as "_xlfn.NAME" (or "_xlfn._xlws.NAME").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calvix::xlsx {

// The prefixed name a function is stored under, or none when it needs no
// prefix. The name is matched ignoring ASCII case.
std::optional<std::string> xlfn_prefixed_name(std::string_view name);

}  // namespace calvix::xlsx
