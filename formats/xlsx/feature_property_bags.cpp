// formats/xlsx/feature_property_bags.cpp — checkbox flags of the feature property
// bags part.
#include "formats/xlsx/feature_property_bags.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/name_compare.h"
#include "core/unicode.h"

namespace calvix::xlsx {

namespace {

// Works out which cell formats show a checkbox. read_feature_property_bags finds the list of
// complements, and checkbox_flags follows each entry through bags that name one another by index,
// giving one flag per entry. xf_has_checkbox then uses the index in a format's extension to pick
// its flag, so flags must keep the order of the entries.
constexpr std::string_view kComplementUri = "{C7286773-470A-42A8-94C5-96B5CB345126}";

bool has_type(const XmlElement& bag, std::string_view type) {
    return bag.attr("type") == type;
}

// The bag a bagId text names, when it reads as an index of the list.
const XmlElement* bag_at(std::span<const XmlElement* const> bags, std::string_view text) {
    text = trim_white_space(text);
    // A leading plus is accepted, so "+2" names the third bag.
    if (text.starts_with('+')) text.remove_prefix(1);
    const auto index = parse_decimal_digits(text, UINT32_MAX);
    if (!index || *index >= bags.size()) return nullptr;
    return bags[*index];
}

// The bag named by the first bagId child of `bag` whose k is `key`, when it
// has the type `type`.
const XmlElement* linked_bag(std::span<const XmlElement* const> bags, const XmlElement& bag,
                             std::string_view key, std::string_view type) {
    for (const XmlElement& child : bag.children) {
        if (child.name != "bagId" || child.attr("k") != key) continue;
        const XmlElement* target = bag_at(bags, child.text);
        // The first child with the key decides: when its target is missing or of another type,
        // later children with that key are not tried.
        return target && has_type(*target, type) ? target : nullptr;
    }
    return nullptr;
}

// The chain is XFComplement, then XFControls, then Checkbox; a break at any link means no
// checkbox.
bool leads_to_checkbox(std::span<const XmlElement* const> bags, const XmlElement& bag_id) {
    const XmlElement* complement = bag_at(bags, bag_id.text);
    if (!complement || !has_type(*complement, "XFComplement")) return false;
    const XmlElement* controls = linked_bag(bags, *complement, "XFControls", "XFControls");
    return controls && linked_bag(bags, *controls, "CellControl", "Checkbox");
}

}  // namespace

CheckboxFlags read_feature_property_bags(const XmlElement& root) {
    const std::vector<const XmlElement*> bags = root.children_named("bag");
    for (const XmlElement* bag : bags) {
        if (!has_type(*bag, "XFComplements")) continue;
        for (const XmlElement& child : bag->children) {
            if (child.name == "a" && child.attr("k") == "MappedFeaturePropertyBags") {
                return checkbox_flags(bags, child);
            }
        }
        // Only the first XFComplements bag counts, even when it lacks the mapped list.
        return {};
    }
    return {};
}

CheckboxFlags checkbox_flags(std::span<const XmlElement* const> bags,
                             const XmlElement& complements) {
    CheckboxFlags flags;
    for (const XmlElement& child : complements.children) {
        if (child.name != "bagId") continue;
        if (flags.size() == kMaxCheckboxFlags) break;
        // A false is stored too, since skipping it would shift the later indexes.
        flags.push_back(leads_to_checkbox(bags, child));
    }
    return flags;
}

bool xf_has_checkbox(const XmlElement& xf, const CheckboxFlags& flags) {
    const XmlElement* ext_list = xf.child("extLst");
    if (!ext_list) return false;
    for (const XmlElement& ext : ext_list->children) {
        if (ext.name != "ext") continue;
        const auto uri = ext.attr("uri");
        if (!uri || !eq_ignore_ascii_case(*uri, kComplementUri)) continue;
        const XmlElement* complement = ext.child("xfComplement");
        if (!complement) continue;
        const auto i = complement->attr_u32("i");
        // An index past the end, as after the cut at kMaxCheckboxFlags, counts as no checkbox, and
        // the search goes on to the next ext.
        if (i && *i < flags.size() && flags[*i]) return true;
    }
    return false;
}

}  // namespace calvix::xlsx
