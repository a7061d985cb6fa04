// formats/xlsx/passthrough/sheet_passthrough.h — what of a worksheet the model does
// not hold is kept for the next save: query tables and single-cell tables,
// printer settings, header and footer pictures, the background picture, form
// controls and embedded objects with the VML drawing that draws them. Every
// loss is an import note; nothing here makes the file fail to open.
//
// The worksheet part is read a second time as a stream: only the root's
// direct children are looked at, each skipped whole without building
// anything, and only the few candidate elements of at most 4 MiB are held.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/shared/content_types.h"
#include "formats/shared/limits.h"
#include "formats/shared/xml/xml_tokenizer.h"
#include "formats/xlsx/passthrough/kept_content.h"
#include "formats/xlsx/read_context.h"

namespace calvix::xlsx {

// The xmlns:prefix declarations of the worksheet root, in order.
using NamespaceDeclarations = std::vector<std::pair<std::string, std::string>>;
// (name, markup) of the elements found that may be kept, one per name.
using KeptCandidates = std::vector<std::pair<std::string, std::string>>;

// The sheet's kept content, or null when nothing is kept.
std::shared_ptr<const KeptContent> read_sheet_extras(ContentTypes& types, XlsxReadContext& ctx,
                                                     std::string_view part_name,
                                                     std::string_view sheet_name);

// The scan of the worksheet part and the copies it leads to, into `record`.
void read_sheet_passthrough(ContentTypes& types, XlsxReadContext& ctx, std::string_view part_name,
                            std::string_view sheet_name,
                            std::span<const Relationship> relationships, KeptContent& record,
                            ClaimedParts& claimed);

// The raw value of a start tag's first prefixed id attribute (r:id), when
// it is UTF-8.
std::optional<std::string> element_relationship_id(std::span<const XmlRawAttribute> attributes);

// Adds the element as a candidate under its name (for AlternateContent, the
// name of its Choice's first child) when that name is picture, controls,
// oleObjects or legacyDrawingHF and not yet taken; the root's declarations
// are added to its start tag so that it parses on its own.
void keep_sheet_element(KeptCandidates& candidates, std::string_view markup,
                        std::string_view local_name, const NamespaceDeclarations& declarations);

// The relationships with those ids, one per id in order; none when an id has
// no relationship.
std::optional<std::vector<Relationship>> relationships_for_ids(
    std::span<const Relationship> relationships, std::span<const std::string> ids);

// The relationships that are not external, in order.
std::vector<Relationship> internal_relationships(std::span<const Relationship> relationships);

}  // namespace calvix::xlsx
