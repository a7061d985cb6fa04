// formats/xlsx/cell_pictures.h — pictures placed in cells, read from the rich-value
// chain of a package: the cell's value-metadata index, the metadata part,
// the rich value, its image relationship and the media part.
//
// The chain is read once per workbook, before the sheets, into a list the
// cells reader looks each `vm` up in. Only PNG and JPEG images within the
// size limits below are taken; anything else leaves its cells with their
// cached values and an import note.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/expected.h"
#include "formats/shared/limits.h"
#include "formats/shared/relationships.h"
#include "formats/shared/xlsx_error.h"
#include "formats/shared/xml/xml_element.h"
#include "formats/xlsx/read_context.h"
#include "model/cells/cell_picture.h"

namespace calvix::xlsx {

// The target of the one internal relationship of that kind; none (with a
// note) when one is external or two name different parts, none (silently)
// when there is none.
std::optional<std::string> find_related_part(XlsxReadContext& ctx,
                                             std::span<const PartRelationship> rels,
                                             std::string_view kind);

// The part's tree when its root has the expected name; none with a note for
// a missing, damaged or unexpected part; a too-large read is an error.
[[nodiscard]] calvix::Expected<std::optional<XmlElement>, XlsxError> read_cell_picture_xml(
    XlsxReadContext& ctx, std::string_view part, std::string_view root);

// The element's children of that name; more than 100,000 is an error. A
// `count` attribute that does not match gives a note.
[[nodiscard]] calvix::Expected<std::vector<const XmlElement*>, XlsxError> children_with_count(
    XlsxReadContext& ctx, const XmlElement& element, std::string_view name);

// The text of a rich value's field by its key's name and kind character;
// none when the key is missing, repeated, of another kind or has no value.
std::optional<std::string_view> rich_value_field(std::span<const XmlElement* const> keys,
                                                 std::span<const XmlElement* const> values,
                                                 std::string_view name, char kind);

// Pictures already made in one read, by (image part key, alternative text),
// and the picture bytes taken so far.
struct CellPictureCache {
    std::map<std::pair<std::string, std::string>, model::CellPicturePtr> pictures;
    std::uint64_t total_bytes = 0;
};

// The picture one rich value describes, or none.
std::optional<model::CellPicturePtr> check_cell_picture(
    XlsxReadContext& ctx, const XmlElement& rich_value,
    std::span<const XmlElement* const> structures, std::span<const XmlElement* const> image_refs,
    std::span<const PartRelationship> image_rels, CellPictureCache& cache);

// One entry per value-metadata block, in order: the picture a cell whose
// `vm` is n (entry n - 1) shows, or none. Empty when the chain cannot be
// read; an error only for a too-large part, too many records or a
// relationship list that cannot be read.
[[nodiscard]] calvix::Expected<std::vector<std::optional<model::CellPicturePtr>>, XlsxError>
read_cell_pictures(XlsxReadContext& ctx, std::span<const PartRelationship> workbook_rels);

}  // namespace calvix::xlsx
