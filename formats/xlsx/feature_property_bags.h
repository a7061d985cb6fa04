// formats/xlsx/feature_property_bags.h — checkbox cell formats: the feature property
// bags part read into one flag per complement entry, and the test of a cell
// format (xf element) against those flags.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "formats/shared/limits.h"
#include "formats/shared/xml/xml_element.h"

namespace calvix::xlsx {

// Index i tells whether complement i of the package makes a cell a checkbox.
using CheckboxFlags = std::vector<bool>;

// One flag per bagId of the complements array: whether that complement
// leads, through its controls bag, to a bag of type Checkbox. Empty when the
// part has no complements array.
CheckboxFlags read_feature_property_bags(const XmlElement& root);

// The flag of each bagId child of `complements` (at most kMaxCheckboxFlags),
// with `bags` the root's bag elements in document order.
CheckboxFlags checkbox_flags(std::span<const XmlElement* const> bags,
                             const XmlElement& complements);

// Whether the cell format's extension names a complement whose flag is set.
bool xf_has_checkbox(const XmlElement& xf, const CheckboxFlags& flags);

}  // namespace calvix::xlsx
