#include "formats/xlsx/pivot/read/pivot_area_formats.h"

#include <cstdint>

namespace calvix::xlsx {

namespace {

// The field number that stands for the data fields in a reference: −2,
// written as its unsigned 32-bit form too.
bool names_the_data_fields(const XmlElement& reference) {
    if (const auto field = reference.attr_i64("field")) return *field == -2 || *field == 4294967294;
    return false;
}

// The data fields whose values `area` covers in full: an area of data cells
// (not labels) whose one reference is to the data fields, listing them.
std::vector<std::uint32_t> covered_data_fields(const XmlElement& area) {
    const std::string_view type = area.attr("type").value_or("normal");
    if (type != "normal" && type != "data") return {};
    if (area.attr_bool("dataOnly") == false || area.attr_bool("labelOnly") == true) return {};
    if (area.attr_bool("grandRow") == true || area.attr_bool("grandCol") == true) return {};
    const XmlElement* references = area.child("references");
    if (!references) return {};
    const std::vector<const XmlElement*> listed = references->children_named("reference");
    if (listed.size() != 1 || !names_the_data_fields(*listed.front())) return {};
    std::vector<std::uint32_t> out;
    for (const XmlElement* x : listed.front()->children_named("x"))
        out.push_back(x->attr_u32("v").value_or(0));
    return out;
}

}  // namespace

std::vector<std::optional<std::string>> value_area_number_formats(
    const XmlElement& root, std::span<const model::Style> dxfs, std::size_t count) {
    std::vector<std::optional<std::string>> out(count);
    const XmlElement* formats = root.child("formats");
    if (!formats || count == 0) return out;
    for (const XmlElement* format : formats->children_named("format")) {
        if (format->attr("action").value_or("formatting") != "formatting") continue;
        const auto dxf = format->attr_u32("dxfId");
        if (!dxf || *dxf >= dxfs.size()) continue;
        const model::SharedText& code = dxfs[*dxf].num_fmt;
        if (code.view() == model::general_format_code().view()) continue;
        const XmlElement* area = format->child("pivotArea");
        if (!area) continue;
        for (const std::uint32_t field : covered_data_fields(*area))
            if (field < count) out[field] = std::string(code.view());
    }
    return out;
}

}  // namespace calvix::xlsx
