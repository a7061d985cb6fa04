// formats/xlsx/passthrough/relationship_kinds.cpp — relationship kinds.
#include "formats/xlsx/passthrough/relationship_kinds.h"

#include <algorithm>
#include <array>

#include "formats/shared/part_name.h"

namespace calvix::xlsx {

namespace {

// Lower case, sorted for the binary search.
constexpr std::array<std::string_view, 40> kModelledKinds = {
    "calcchain",
    "chart",
    "chartcolorstyle",
    "chartex",
    "chartsheet",
    "chartstyle",
    "chartusershapes",
    "comments",
    "core-properties",
    "dialogsheet",
    "drawing",
    "extended-properties",
    "officedocument",
    "person",
    "pivotcachedefinition",
    "pivotcacherecords",
    "pivottable",
    "powerpivotdata",
    "rdarray",
    "rdrichvalue",
    "rdrichvaluestructure",
    "rdrichvaluetypes",
    "rdrichvaluewebimage",
    "rdsupportingpropertybag",
    "rdsupportingpropertybagstructure",
    "richvaluerel",
    "sharedstrings",
    "sheetmetadata",
    "slicer",
    "slicercache",
    "styles",
    "table",
    "theme",
    "threadedcomment",
    "timeline",
    "timelinecache",
    "vbaproject",
    "vmldrawing",
    "worksheet",
    "xlmacrosheet",
};
// The binary search would silently miss entries in a list that is out of order, so a misplaced
// addition stops the build here. New entries must also be lower case, because the kind is lowered
// before it is looked up.
static_assert(std::ranges::is_sorted(kModelledKinds));

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ascii_lower(a) == ascii_lower(b);
}

}  // namespace

// The view points into r.type and is valid only as long as that string. A type ending in
// "/relationships/vmlDrawing" gives "vmlDrawing", and one that ends in '/' gives an empty kind.
std::string_view relationship_kind(const Relationship& r) {
    const std::string_view type = r.type;
    const std::size_t slash = type.rfind('/');
    return slash == std::string_view::npos ? type : type.substr(slash + 1);
}

bool has_type(const Relationship& r, std::initializer_list<std::string_view> kinds) {
    const std::string_view kind = relationship_kind(r);
    return std::ranges::any_of(kinds,
                               [&](std::string_view k) { return equal_ignoring_case(kind, k); });
}

bool is_modelled_part(const Relationship& r) {
    // An external relationship has no part in the package to handle, whatever its kind says.
    if (r.external) return false;
    return std::ranges::binary_search(kModelledKinds, ascii_lower(relationship_kind(r)));
}

}  // namespace calvix::xlsx
