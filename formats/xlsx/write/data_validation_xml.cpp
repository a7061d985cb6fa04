// formats/xlsx/write/data_validation_xml.cpp — data-validation rules.
#include "formats/xlsx/write/data_validation_xml.h"

#include <utility>

#include "core/unicode.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/rule_names.h"
#include "formats/xlsx/write/file_formula.h"
#include "formats/xlsx/write/range_list_text.h"
#include "formats/xlsx/write/xml_pieces.h"

namespace calvix::xlsx {

namespace {

// Any, List and Custom rules compare nothing against bounds, so for them write_data_validation
// writes no operator attribute, even when the rule's stored operator is something other than
// Between.
bool takes_operator(model::ValidationKind kind) {
    return kind != model::ValidationKind::Any && kind != model::ValidationKind::List &&
           kind != model::ValidationKind::Custom;
}

void push_text_attr(std::string& out, std::string_view name, const std::string& text) {
    if (!text.empty()) push_escaped_attr(out, name, text);
}

// An empty text writes no element at all. The text handed on is already escaped by
// dv_formula_text, so it must not be escaped a second time here.
void push_formula(std::string& out, std::string_view element, const std::string& text,
                  const FormulaNames& names) {
    if (!text.empty()) push_text_element(out, element, dv_formula_text(text, names));
}

}  // namespace

std::string dv_formula_text(std::string_view text, const FormulaNames& names) {
    // Trimming comes before the quote test so that spaces in front of a literal list do not hide
    // its opening quote.
    const std::string_view trimmed = trim_white_space(text);
    // A text such as "Yes,No" keeps its quotes and skips formula_for_file, so the defined names
    // have no influence on it; only XML escaping is applied.
    if (!trimmed.empty() && trimmed.front() == '"') return escape_xml_text(trimmed);
    return escape_xml_text(formula_for_file(trimmed, names));
}

void write_data_validation(std::string& out, const model::Validation& v,
                           const FormulaNames& names) {
    out += "<dataValidation type=\"";
    out += validation_kind_name(v.kind);
    out += '"';
    // Only these two styles are written. Without the attribute a reader assumes the format's
    // default, stop.
    if (v.error_style == model::ErrorStyle::Warning) out += R"( errorStyle="warning")";
    if (v.error_style == model::ErrorStyle::Information) out += R"( errorStyle="information")";
    // Between is the format's default operator.
    if (v.op != model::RuleOperator::Between && takes_operator(v.kind)) {
        push_attr(out, "operator", rule_operator_name(v.op));
    }
    if (v.allow_blank) out += R"( allowBlank="1")";
    // The format's flag hides the in-cell list: the opposite of ours.
    if (!v.in_cell_dropdown) out += R"( showDropDown="1")";
    if (v.show_input) out += R"( showInputMessage="1")";
    if (v.show_error) out += R"( showErrorMessage="1")";
    // The four texts are attributes, so they must be appended before the start tag is closed
    // below; empty ones are left out.
    push_text_attr(out, "errorTitle", v.error_title);
    push_text_attr(out, "error", v.error_message);
    push_text_attr(out, "promptTitle", v.input_title);
    push_text_attr(out, "prompt", v.input_message);
    out += " sqref=\"";
    append_sqref_text(out, v.ranges);
    out += "\">";
    push_formula(out, "formula1", v.f1, names);
    // The second formula is optional, and one that is present but empty also writes nothing,
    // because push_formula drops it.
    if (v.f2) push_formula(out, "formula2", *v.f2, names);
    out += "</dataValidation>";
}

void write_data_validations(std::string& out, const model::Sheet& sheet,
                            const FormulaNames& names) {
    std::size_t count = 0;
    // The count uses the same test as the writing loop below, so it matches the elements written:
    // three rules of which one has no ranges give count="2". Change both tests together.
    for (const model::Validation& v : *sheet.validations) count += v.ranges.empty() ? 0 : 1;
    // The format requires at least one rule inside the block, so an empty block must not be
    // written.
    if (count == 0) return;
    out += "<dataValidations count=\"";
    push_decimal(out, count);
    out += "\">";
    for (const model::Validation& v : *sheet.validations) {
        if (!v.ranges.empty()) write_data_validation(out, v, names);
    }
    out += "</dataValidations>";
}

}  // namespace calvix::xlsx
