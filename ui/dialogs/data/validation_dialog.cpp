// ui/dialogs/data/validation_dialog.cpp — the Data Validation dialog: the
// values taken from the rule over the active cell, its typed state
// (validation_setup.h), and the form rebuilt when the chosen type or
// comparison changes.
#include "engine/command_families/command_ids.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/rules/data_validation.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/dialogs/data/data_dialogs.h"
#include "ui/dialogs/form_fields.h"
#include "ui/dialogs/lists/dialog_lists.h"
#include "ui/host/ui_state.h"

namespace calvix::ui::dialogs {

namespace {

// The form and the option tables compare keys such as "notBetween" letter for letter, so an enum's
// text passes through lower_first before it goes into the values.
template <class E>
std::string lower_name(E value) {
    return lower_first(Json(std::string(model::enum_text(value))));
}

// Built once, at the first call, and handed out by reference from then on. The keys are the ones
// validation_form branches on and kTypes in validation_setup.cpp lists, so a new type has to be
// added in all three places.
const form::Options& type_options() {
    static const form::Options options{{"any", "Any value"},
                                       {"whole", "Whole number"},
                                       {"decimal", "Decimal"},
                                       {"list", "List"},
                                       {"date", "Date"},
                                       {"time", "Time"},
                                       {"textLength", "Text length"},
                                       {"custom", "Custom"}};
    return options;
}

// The same keys stand in kOperators. validation_form also picks its captions and the number of
// formula rows by them, and a key it does not name gets one row with the single-value caption.
const form::Options& operator_options() {
    static const form::Options options{{"between", "between"},
                                       {"notBetween", "not between"},
                                       {"equal", "equal to"},
                                       {"notEqual", "not equal to"},
                                       {"greater", "greater than"},
                                       {"less", "less than"},
                                       {"greaterOrEqual", "greater than or equal to"},
                                       {"lessOrEqual", "less than or equal to"}};
    return options;
}

// The type and comparison the form was built for.
struct FormDrawn final : DialogBodyState {
    // An empty type and comparison are legal states, so they cannot also mean "nothing drawn yet";
    // this flag makes the first frame build the form whatever the setup holds.
    bool built = false;
    std::optional<ValidationType> type;
    std::optional<ValidationOperator> op;
};

}  // namespace

Json validation_values(const engine::Engine& engine) {
    // These defaults stand when there is no document, the active sheet index is out of range, or
    // no rule covers the active cell. The formulas, titles and messages are then absent from the
    // values rather than empty.
    Json values{{"type", "list"},
                {"operator", "between"},
                {"ignoreBlank", true},
                {"dropdown", true},
                {"errorStyle", "stop"}};
    auto doc = engine::active_document(engine);
    if (!doc) return values;
    const model::Workbook& wb = (*doc)->workbook();
    if ((*doc)->active_sheet() >= wb.sheets.size()) return values;
    const CellRef at = (*doc)->selection.active;
    // Rules are tried in their stored order and the first one covering the active cell fills the
    // values; the break keeps a later overlapping rule from overwriting them.
    for (const model::Validation& rule : *wb.sheet((*doc)->active_sheet()).validations) {
        // Both ends of a range count as inside: for rows 2 to 5, an active cell in row 5 is
        // covered and one in row 6 is not. One matching range of the rule is enough.
        const bool covers = std::ranges::any_of(rule.ranges, [&](const RangeRef& r) {
            return r.start.row <= at.row && at.row <= r.end.row && r.start.col <= at.col &&
                   at.col <= r.end.col;
        });
        if (!covers) continue;
        values["type"] = lower_name(rule.kind);
        values["operator"] = lower_name(rule.op);
        values["errorStyle"] = lower_name(rule.error_style);
        values["formula1"] = rule.f1;
        // A rule without a second formula leaves the key out, so that case stays distinct from an
        // empty text.
        if (rule.f2) values["formula2"] = *rule.f2;
        values["ignoreBlank"] = rule.allow_blank;
        values["dropdown"] = rule.in_cell_dropdown;
        values["inputTitle"] = rule.input_title;
        values["inputMessage"] = rule.input_message;
        values["errorTitle"] = rule.error_title;
        values["errorMessage"] = rule.error_message;
        break;
    }
    return values;
}

// The rows depend on the type, and for the comparison types on the operator as well. "any", or a
// text that is no known type, matches no branch and gets just the Allow choice and the three
// closing rows.
std::vector<DialogField> validation_form(const std::string& type, const std::string& op) {
    std::vector<DialogField> form{{DialogField::Kind::Choice, "type", "Allow", type_options()}};
    const DialogField ignore_blank{DialogField::Kind::Check, "ignoreBlank", "Ignore blank"};
    if (type == "list") {
        form.push_back({DialogField::Kind::Text, "formula1", "Source:"});
        form.push_back(ignore_blank);
        form.push_back({DialogField::Kind::Check, "dropdown", "In-cell dropdown"});
    } else if (type == "custom") {
        form.push_back({DialogField::Kind::Text, "formula1", "Formula:"});
        form.push_back(ignore_blank);
    } else if (type == "whole" || type == "decimal" || type == "textLength" || type == "date" ||
               type == "time") {
        // For a whole number, "between" gives Minimum and Maximum rows, "greater" a lone Minimum,
        // "less" a lone Maximum and "equal" a lone Value. A lone bound is still edited as
        // formula1, even when its caption is Maximum; formula2 appears only with the two range
        // comparisons.
        const bool two = op == "between" || op == "notBetween";
        const bool lower = op == "greater" || op == "greaterOrEqual";
        const bool upper = op == "less" || op == "lessOrEqual";
        struct Labels {
            const char *low, *high, *single;
        };
        const Labels labels = type == "date"   ? Labels{"Start date:", "End date:", "Date:"}
                              : type == "time" ? Labels{"Start time:", "End time:", "Time:"}
                                               : Labels{"Minimum:", "Maximum:", "Value:"};
        form.push_back({DialogField::Kind::Choice, "operator", "Data", operator_options()});
        form.push_back({DialogField::Kind::Text, "formula1",
                        two || lower ? labels.low
                        : upper      ? labels.high
                                     : labels.single});
        if (two) form.push_back({DialogField::Kind::Text, "formula2", labels.high});
        form.push_back(ignore_blank);
    }
    // These rows close the form for every type. The input and error titles get no row, though
    // validation_values fills them in and ValidationSetup keeps them as texts.
    form.push_back({DialogField::Kind::Text, "inputMessage", "Input message:"});
    form.push_back({DialogField::Kind::Choice,
                    "errorStyle",
                    "Error style",
                    {{"stop", "Stop"}, {"warning", "Warning"}, {"information", "Information"}}});
    form.push_back({DialogField::Kind::Text, "errorMessage", "Error message:"});
    return form;
}

// The form made here is a starting one for "any", even when the values name another type. The
// first frame of data_validation_dialog replaces it with one fitting the setup.
Dialog data_validation_record(const engine::Engine& engine) {
    return Dialog::form_dialog(DialogId::DataValidation, "Data Validation",
                               engine::command_ids::kDataValidation,
                               validation_form("any", "between"), validation_values(engine));
}

ValidationSetup& validation_setup(Dialog& d) {
    return typed_state_of<ValidationSetup>(d, *d.values);
}

void data_validation_dialog(BodyFrame& frame) {
    Dialog& d = frame.dialog;
    const ValidationSetup& setup = validation_setup(d);
    FormDrawn& drawn = body_state<FormDrawn>(d);
    // The check runs before the rows are drawn, so a type or comparison changed later in the frame
    // rebuilds the form at the next one, and the row list is not replaced while it is being
    // walked.
    if (!drawn.built || drawn.type != setup.type || drawn.op != setup.op) {
        // A rebuild loses no input: the fields carry kinds, keys and captions, while the entered
        // texts and flags live in the setup. Going from "between" to "equal" drops the formula2
        // row, but this step leaves the setup's formula2 as it was.
        d.form = validation_form(std::string(validation_type_key(setup.type)),
                                 std::string(validation_operator_key(setup.op)));
        drawn.built = true;
        drawn.type = setup.type;
        drawn.op = setup.op;
    }
    form_rows(d, frame.host.settings.language);
    dialog_button_row(frame.context, frame.host.settings.language, frame.outcome, frame.take_keys);
}

}  // namespace calvix::ui::dialogs
