// formats/xlsx/passthrough/relationship_ids.h — relationship ids inside kept markup:
// finding the id a kept element refers to, and rebuilding tags or whole
// pieces of markup with every relationship id passed through a mapping.
//
// A relationship reference is an attribute whose prefix some tag of the
// markup bound to a relationships namespace (Transitional or Strict), such as
// r:id on a control. The reader rewrites with a mapping that only records the
// ids, to learn what a piece of markup needs and to refuse markup that does
// not parse; the writer maps the ids read to the ids it writes.
#pragma once

#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "core/function_ref.h"
#include "formats/shared/xml/xml_tokenizer.h"

namespace calvix::xlsx {

// Old id to new id; nothing refuses the id (and the whole rewrite).
using RelationshipIdMapping = FunctionRef<std::optional<std::string>(std::string_view)>;

// The first attribute whose name has a prefix and whose local name (after
// the first ':') is exactly "id", such as r:id; none without one.
std::optional<XmlRawAttribute> find_prefixed_id_attribute(
    std::span<const XmlRawAttribute> attributes);

// One start or empty-element tag (its whole text) rebuilt with its
// relationship references mapped. Declarations of a relationships namespace
// on the tag add their prefix to `prefixes`, which the caller keeps for the
// whole markup. The name and the attributes keep their order; nothing when
// the tag does not parse, a name or id is not UTF-8, or the mapping refuses.
std::optional<std::string> rewrite_relationship_attributes(std::string_view tag,
                                                           std::set<std::string>& prefixes,
                                                           RelationshipIdMapping mapping);

// The markup with every relationship reference passed through `mapping`;
// text, comments and everything between tags come out byte for byte.
// Nothing when the markup is not well-formed (end tags must match), nests
// deeper than 256 elements, is not UTF-8, or the mapping refuses an id.
std::optional<std::string> rewrite_relationship_ids(std::string_view markup,
                                                    RelationshipIdMapping mapping);

}  // namespace calvix::xlsx
