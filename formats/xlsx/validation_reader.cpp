// formats/xlsx/validation_reader.cpp — data-validation rules of a worksheet.
#include "formats/xlsx/validation_reader.h"

#include <string>
#include <utility>

#include "core/unicode.h"
#include "formats/xlsx/formula_file_text.h"
#include "formats/xlsx/rule_names.h"

namespace calvix::xlsx {

namespace {

using model::ValidationKind;

// Turns dataValidation elements into model rules and appends them to a sheet. For each element the
// ranges come first, since a rule with no readable range is dropped before the rest is parsed. The
// kind follows, because it decides how the first formula is stored, and then the operator,
// messages and flags. Unknown names do not fail the reading but fall back to Stop, Between or Any.
model::ErrorStyle error_style(std::optional<std::string_view> style) {
    if (style == "warning") return model::ErrorStyle::Warning;
    if (style == "information") return model::ErrorStyle::Information;
    return model::ErrorStyle::Stop;
}

// The trimmed formula text of formula1 or formula2: the text of its f child
// (extension form) or its own text; none when the element is missing or the
// text is empty.
std::optional<std::string_view> formula_text(const XmlElement& element, std::string_view name) {
    const XmlElement* holder = element.child(name);
    if (!holder) return std::nullopt;
    // An f child takes precedence even when it is empty; the holder's own text is then not tried.
    const XmlElement* f = holder->child("f");
    const std::string_view text = trim_white_space(f ? f->text : holder->text);
    if (text.empty()) return std::nullopt;
    return text;
}

std::string attr_text(const XmlElement& element, std::string_view name) {
    return std::string(element.attr(name).value_or(""));
}

bool explicitly_true(const XmlElement& element, std::string_view name) {
    // An optional without a value is not equal to true, so an absent flag reads as false.
    return element.attr_bool(name) == true;
}

}  // namespace

std::vector<RangeRef> parse_sqref(std::string_view text) {
    std::vector<RangeRef> ranges;
    std::size_t pos = 0;
    std::size_t piece_start = 0;
    // Takes the piece from piece_start up to end; the test skips the empty pieces that
    // neighbouring spaces produce.
    const auto take = [&](std::size_t end) {
        if (end > piece_start) {
            if (auto range = parse_range_ref(text.substr(piece_start, end - piece_start)))
                ranges.push_back(*range);
        }
    };
    while (pos < text.size()) {
        // next_code_point moves pos past the character, so its start is kept here as the piece's
        // end. In "A1 B2" the space is at 2: the first piece is [0, 2) and the next starts at 3.
        const std::size_t at = pos;
        if (is_white_space(next_code_point(text, pos))) {
            take(at);
            piece_start = pos;
        }
    }
    // The last piece has no white space after it to close it.
    take(text.size());
    return ranges;
}

model::RuleOperator compare_operator_from_name(std::optional<std::string_view> name) {
    const auto op = name ? rule_operator_named(*name) : std::nullopt;
    return op.value_or(model::RuleOperator::Between);
}

std::optional<model::Validation> read_data_validations(const XmlElement& element) {
    std::string_view ranges_text;
    if (const auto sqref = element.attr("sqref")) {
        ranges_text = *sqref;
    } else if (const XmlElement* child = element.child("sqref")) {
        ranges_text = child->text;
    }
    model::Validation v;
    v.ranges = parse_sqref(ranges_text);
    if (v.ranges.empty()) return std::nullopt;
    const auto type = element.attr("type");
    v.kind = (type ? validation_kind_named(*type) : std::nullopt).value_or(ValidationKind::Any);
    if (const auto f1 = formula_text(element, "formula1")) {
        if (f1->starts_with('"')) {
            v.f1 = std::string(*f1);  // a literal list keeps its quotes
        } else if (v.kind == ValidationKind::List) {
            // A list's source that is not a quoted literal gets a leading "=", which tells the two
            // apart in f1; other kinds are stored without it.
            v.f1 = "=" + formula_from_file(*f1);
        } else {
            v.f1 = formula_from_file(*f1);
        }
    }
    v.op = compare_operator_from_name(element.attr("operator"));
    if (const auto f2 = formula_text(element, "formula2")) v.f2 = formula_from_file(*f2);
    v.allow_blank = explicitly_true(element, "allowBlank");
    // The file's flag hides the arrow; the model's shows it.
    v.in_cell_dropdown = !explicitly_true(element, "showDropDown");
    v.input_title = attr_text(element, "promptTitle");
    v.input_message = attr_text(element, "prompt");
    v.show_input = explicitly_true(element, "showInputMessage");
    v.error_title = attr_text(element, "errorTitle");
    v.error_message = attr_text(element, "error");
    v.error_style = error_style(element.attr("errorStyle"));
    v.show_error = explicitly_true(element, "showErrorMessage");
    return v;
}

void append_data_validations(const XmlElement& list, model::Sheet& sheet) {
    for (const XmlElement& child : list.children) {
        if (child.name != "dataValidation") continue;
        // The validations are opened for writing only once a rule has been read, so a list without
        // usable rules leaves them untouched.
        if (auto rule = read_data_validations(child)) sheet.validations.write().push_back(*rule);
    }
}

}  // namespace calvix::xlsx
