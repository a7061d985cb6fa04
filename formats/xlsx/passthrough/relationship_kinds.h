// formats/xlsx/passthrough/relationship_kinds.h — what kind of part a kept
// relationship points at: its kind (the last segment of its type URI), and
// whether the reader and writer handle that kind of part themselves.
#pragma once

#include <initializer_list>
#include <string_view>

#include "formats/shared/relationships.h"

namespace calvix::xlsx {

// The relationships namespaces whose prefixes mark relationship references.
inline constexpr std::string_view kRelationshipsNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view kStrictRelationshipsNs =
    "http://purl.oclc.org/ooxml/officeDocument/relationships";

// The text after the last '/' of the type (the whole type without one).
std::string_view relationship_kind(const Relationship& r);

// True when the kind equals one of `kinds`, ignoring ASCII case.
bool has_type(const Relationship& r, std::initializer_list<std::string_view> kinds);

// True for an internal relationship to a part kind the reader and writer
// handle themselves (worksheets, styles, comments, drawings, charts, pivot
// and rich-value parts …): such a part is never copied as kept content
// unless the caller allows its kind.
bool is_modelled_part(const Relationship& r);

}  // namespace calvix::xlsx
