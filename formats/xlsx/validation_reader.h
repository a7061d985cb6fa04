// formats/xlsx/validation_reader.h — a worksheet's data-validation rules, in the
// plain form (ranges in the sqref attribute, formulas as element text) and
// in the extension form (a sqref child, formulas in f children); and the
// range-list and operator readings the conditional-format and protection
// readers share.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "formats/shared/xml/xml_element.h"
#include "model/rules/data_validation.h"
#include "model/rules/rule_operator.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// The ranges of a space-separated range list: the text split at runs of
// Unicode white space, each piece read with parse_range_ref; pieces that are
// no range are left out, the order is kept.
std::vector<RangeRef> parse_sqref(std::string_view text);

// The operator a rule names: "notBetween", "equal", "notEqual",
// "greaterThan", "lessThan", "greaterThanOrEqual", "lessThanOrEqual" (exact);
// Between for "between", anything else and none.
model::RuleOperator compare_operator_from_name(std::optional<std::string_view> name);

// One dataValidation element of either form as a rule; none when none of its
// ranges reads.
std::optional<model::Validation> read_data_validations(const XmlElement& element);

// Appends to the sheet's validations the rule of each dataValidation child
// of a dataValidations element (plain or extension form), in order.
void append_data_validations(const XmlElement& list, model::Sheet& sheet);

}  // namespace calvix::xlsx
