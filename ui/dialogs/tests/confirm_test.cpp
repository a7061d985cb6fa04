// ui/dialogs/tests/confirm_test.cpp — the values reshaped into OK's
// parameters, dialog by dialog.
#include "ui/dialogs/confirm.h"

#include <gtest/gtest.h>

#include "ui/dialogs/form_fields.h"

namespace calvix::ui::dialogs {
namespace {

// A record of the dialog `name`; one whose name is no id's ("Series") is
// built as a bare record, which no rule matches.
Json params(const char* name, Json values) {
    // Whichever branch runs moves the values out of this by-value parameter, so the caller's table
    // row stays whole and can still be dumped in the failure text.
    if (const std::optional<DialogId> id = dialog_id_of(name))
        return dialog_params(Dialog::make(*id, name, std::move(values)));
    Dialog bare;
    bare.name = name;
    bare.values = std::move(values);
    return dialog_params(bare);
}

// Rows give a dialog's name, the values as its boxes hold them and the exact object OK sends.
// Whole objects are compared, so a key left in by mistake fails a row just as a missing one does.
TEST(DialogParams, RulesByName) {
    // The rows fill these members by position, so their order must stay name, values, expected.
    struct Case {
        const char* name;
        Json values;
        Json expected;
    };
    // A stop of "inf" is sent as a null under its key, which differs from a stop of "" or " 3",
    // where the key itself is gone.
    const Json inf_null = Json{{"stop", nullptr}};
    // Several rows differ by one detail. "b,d" becomes B and D, "b," keeps an empty second name,
    // and three blanks stay plain text. "Workbook" as a scope is dropped while "workbook" is sent.
    // The delimiters list the tab before the space. For dataValidation, formula2 is sent with
    // notBetween but dropped with greater, a list loses its operator and formula2, and without a
    // type nothing is sent.
    const Case cases[] = {
        {"journal", Json::object(), Json::object()},
        {"anything", Json::object(), Json::object()},
        {"series", {{"stop", "12.5"}}, {{"stop", 12.5}}},
        {"series", {{"stop", ""}}, Json::object()},
        {"series", {{"stop", " 3"}}, Json::object()},
        {"series", {{"stop", "inf"}}, inf_null},
        {"series", {{"stop", 4}}, Json::object()},
        {"Series", {{"stop", "4"}}, {{"stop", "4"}}},
        {"cfQuick", {{"type", "top"}, {"n", 3}}, {{"rule", {{"type", "top"}, {"n", 3}}}}},
        {"subtotal", {{"columns", "b,d"}}, {{"columns", {"B", "D"}}}},
        {"subtotal", {{"columns", "b,"}}, {{"columns", {"B", ""}}}},
        {"subtotal", {{"columns", "   "}}, {{"columns", "   "}}},
        {"removeDuplicates",
         {{"columnsText", " a , c"}},
         {{"columnsText", " a , c"}, {"columns", {"A", "C"}}}},
        {"defineName", {{"scope", "Workbook"}, {"oldScope", "Sheet1"}}, {{"oldScope", "Sheet1"}}},
        {"defineName", {{"scope", "workbook"}}, {{"scope", "workbook"}}},
        {"textToColumns",
         {{"tab", false}, {"semicolon", false}, {"comma", false}, {"space", false}},
         {{"tab", false},
          {"semicolon", false},
          {"comma", false},
          {"space", false},
          {"delimiters", Json::array()}}},
        {"textToColumns",
         {{"space", true}, {"tab", true}},
         {{"space", true}, {"tab", true}, {"delimiters", {"\t", " "}}}},
        {"advancedFilter",
         {{"action", "inPlace"}, {"copyTo", "E1"}, {"criteria", "G1:G2"}},
         {{"criteria", "G1:G2"}}},
        {"advancedFilter",
         {{"action", "copy"}, {"copyTo", "E1"}, {"criteria", " "}},
         {{"copyTo", "E1"}}},
        {"dataValidation",
         {{"operator", "between"}, {"formula1", "1"}, {"formula2", "2"}, {"dropdown", true}},
         Json::object()},
        {"dataValidation",
         {{"type", "whole"}, {"operator", "greater"}, {"formula1", "1"}, {"formula2", "2"}},
         {{"type", "whole"}, {"operator", "greater"}, {"formula1", "1"}}},
        {"dataValidation",
         {{"type", "decimal"}, {"operator", "notBetween"}, {"formula1", "1"}, {"formula2", "2"}},
         {{"type", "decimal"}, {"operator", "notBetween"}, {"formula1", "1"}, {"formula2", "2"}}},
        {"dataValidation",
         {{"type", "list"},
          {"operator", "between"},
          {"formula1", "a,b"},
          {"formula2", "2"},
          {"dropdown", true}},
         {{"type", "list"}, {"formula1", "a,b"}, {"dropdown", true}}},
        {"allowEditRanges",
         {{"title", "R"}, {"range", " "}, {"password", "pw"}, {"removePassword", true}},
         {{"title", "R"}, {"password", ""}}},
    };
    // EXPECT lets the remaining rows run after a failure, and the name with the dumped values
    // tells apart rows of the same dialog.
    for (const Case& c : cases)
        EXPECT_EQ(params(c.name, c.values), c.expected) << c.name << " " << c.values.dump();
}

// A number box's whole value goes as a whole number, whatever the command
// reads it with; a fraction, a text box's text and a value no box holds go
// as they are. (Compared as dumps: 2.0 and 2 are equal JSON numbers.)
TEST(DialogParams, ANumberBoxsWholeValueGoesAsAWholeNumber) {
    // The record is filled by hand because the outcome hangs on which kind of box, if any, the
    // form has under each key.
    Dialog d;
    d.name = "bare";
    d.form = {form::number("to", "To:"), form::number("by", "By:"), form::number("huge", "Huge:"),
              form::text("label", "Label:")};
    // 1e300 is a whole value too, but far beyond any 64-bit integer, so it has to stay a floating
    // number. "label" belongs to a text box and "other" to no box, so 3.0 and 4.0 keep their
    // fraction point in the dump.
    d.values = Json{{"to", 2.0}, {"by", 0.5}, {"huge", 1e300}, {"label", 3.0}, {"other", 4.0}};
    EXPECT_EQ(
        dialog_params(d).dump(),
        (Json{{"to", 2}, {"by", 0.5}, {"huge", 1e300}, {"label", 3.0}, {"other", 4.0}}).dump());
}

// A parameter the command could not read is named by the field it came
// from; any other refusal keeps the command's words.
TEST(DialogRefusal, WordsAMissingParameterByItsField) {
    // One label ends in a colon, which the sentence leaves out, and the other is empty, so a
    // missing `copy` has no words to be named by.
    Dialog d;
    d.name = "bare";
    d.form = {form::number("to", "Before sheet (position, 0 = first):"), form::check("copy", "")};
    using engine::CommandError;
    struct Case {
        CommandError error;
        const char* text;
    };
    // `sheet` has no field in the form and gets the same general sentence as the unlabelled
    // `copy`. The page.setup row names `to`, which is a field, yet keeps its words: naming a field
    // is not enough, the text has to say it is missing.
    const Case cases[] = {
        {CommandError::invalid("sheet.move", "missing `to`"),
         "The entry in \u201CBefore sheet (position, 0 = first)\u201D isn't valid."},
        {CommandError::invalid("sheet.move", "missing `copy`"), "One of the entries isn't valid."},
        {CommandError::invalid("sheet.move", "missing `sheet`"), "One of the entries isn't valid."},
        {CommandError::invalid("page.setup", "`to` is not a row range: `x`"),
         "`to` is not a row range: `x`"},
        {CommandError::invalid("sheet", "no such sheet"), "no such sheet"},
        {CommandError::message("The workbook is protected and cannot be changed."),
         "The workbook is protected and cannot be changed."},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal_text(d, c.error), c.text) << c.error.text();
}

}  // namespace
}  // namespace calvix::ui::dialogs
