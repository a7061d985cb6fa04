// engine/command_families/data/validation/validation_check.cpp — the validation check of
// one proposed input.
#include "engine/command_families/data/validation/validation_check.h"

#include <algorithm>
#include <cmath>

#include "core/cell_input.h"
#include "core/unicode.h"
#include "engine/command_families/data/validation/validation_eval.h"
#include "engine/command_families/data/validation/validation_list.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Unicode scalar values, not bytes.
double char_count(std::string_view text) noexcept {
    // Each decoding step moves pos past one character, so n counts characters: "héllo" is six
    // bytes but gives 5. The result is a double so that it can be compared with the bounds
    // directly.
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); ++n) (void)next_code_point(text, pos);
    return static_cast<double>(n);
}

// Judges one input by one rule. List and text-length rules look at the text as typed, number, date
// and time rules at the parsed value, and custom rules only at the workbook passed in, which must
// therefore already hold the proposed value in the cell.
bool passes(const model::Workbook& workbook, std::uint64_t sheet, CellRef cell,
            const model::Validation& rule, std::string_view input, const Value& proposed,
            const Clock& clock) {
    using Kind = model::ValidationKind;
    // The anchor is the start of the first range even when a later range holds the cell, because
    // the formulas are written relative to that one corner.
    const CellRef anchor = rule.ranges.empty() ? cell : rule.ranges.front().start;
    // The bounds are evaluated only when this is called, so an input of the wrong type is refused
    // without running any formula.
    const auto bounds_hold = [&](double x) {
        const std::optional<double> b1 =
            eval_validation_bound(workbook, sheet, cell, anchor, rule.f1, clock);
        const std::optional<double> b2 =
            rule.f2 ? eval_validation_bound(workbook, sheet, cell, anchor, *rule.f2, clock)
                    : std::nullopt;
        return compare_with_bounds(rule.op, x, b1, b2);
    };
    switch (rule.kind) {
        case Kind::Any:
            return true;
        case Kind::List:
            return contains_ignore_case(validation_list_items(workbook, sheet, rule, clock), input);
        case Kind::Whole:
        case Kind::Decimal:
        case Kind::Date:
        case Kind::Time: {
            if (!proposed.is_number()) return false;
            const double x = proposed.as_number();
            // The fraction is tested on the value, not the text: "2.0" leaves 0 and passes, "2.5"
            // leaves 0.5 and is refused. Truncation toward zero makes this work for negative
            // numbers too.
            if (rule.kind == Kind::Whole && x - std::trunc(x) != 0) return false;
            return bounds_hold(x);
        }
        case Kind::TextLength:
            return bounds_hold(char_count(input));
        case Kind::Custom: {
            // The result may have no logical reading, as with an error; such a formula refuses the
            // input just as FALSE does.
            const auto truth =
                eval_validation_formula(workbook, sheet, cell, anchor, rule.f1, clock).to_bool();
            return truth && *truth;
        }
    }
    return false;
}

}  // namespace

// The pointer returned points into the sheet's own list, so it must not be used after that list is
// changed or destroyed.
const model::Validation* governing_validation(const model::Sheet& sheet, CellRef cell) noexcept {
    for (const model::Validation& rule : *sheet.validations)
        if (std::any_of(rule.ranges.begin(), rule.ranges.end(),
                        [&](const RangeRef& r) { return r.contains(cell); }))
            return &rule;
    return nullptr;
}

std::optional<ValidationFailure> check_validation_input(const model::Workbook& workbook,
                                                        std::uint64_t sheet, std::uint32_t row,
                                                        std::uint32_t col, std::string_view input,
                                                        const Clock& clock) {
    const model::Sheet* target = workbook.find_sheet(sheet);
    // The cheap exits come first, so an input that no rule can refuse is neither parsed nor causes
    // a workbook copy.
    if (!target || target->validations->empty()) return std::nullopt;
    const CellRef cell{row, col};
    const model::Validation* rule = governing_validation(*target, cell);
    if (!rule || rule->kind == model::ValidationKind::Any || !rule->show_error ||
        (input.empty() && rule->allow_blank))
        return std::nullopt;

    // The workbook's date system decides which serial number a typed date becomes, so it has to be
    // the one the cell itself would use.
    const Value proposed =
        parse_cell_input(input, model::is_1904(workbook.date_system), clock).value;
    bool accepted = false;
    // When the cell already shows the proposed value, the formulas see the right thing in the
    // workbook as it stands and no copy is needed.
    if (proposed.eq(target->value_at(row, col))) {
        accepted = passes(workbook, sheet, cell, *rule, input, proposed, clock);
    } else {
        // The rule's formulas must see the value as if it were entered: a
        // copy of the workbook holds it, with no formula and the cell's
        // effective style, and is dropped afterwards.
        model::Workbook scratch = workbook;
        (void)scratch.sheet_mut(sheet).set_value(row, col, proposed);
        // The rule still belongs to the original workbook, so writing to the scratch copy does not
        // disturb it.
        accepted = passes(scratch, sheet, cell, *rule, input, proposed, clock);
    }
    if (accepted) return std::nullopt;
    std::string message =
        rule->error_message.empty() ? std::string(kDefaultValidationMessage) : rule->error_message;
    // The rule is copied into the failure, which stays valid after the workbook changes.
    return ValidationFailure{*rule, std::move(message)};
}

}  // namespace calvix::engine
