// ui/dialogs/tests/confirm_test.cpp — the values reshaped into OK's
// parameters, dialog by dialog.
#include "ui/dialogs/confirm.h"

#include <gtest/gtest.h>

namespace calvix::ui::dialogs {
namespace {

// A record of the dialog `name`; one whose name is no id's ("Series") is
// built as a bare record, which no rule matches.
Json params(const char* name, Json values) {
    if (const std::optional<DialogId> id = dialog_id_of(name))
        return dialog_params(Dialog::make(*id, name, std::move(values)));
    Dialog bare;
    bare.name = name;
    bare.values = std::move(values);
    return dialog_params(bare);
}

TEST(DialogParams, RulesByName) {
    struct Case {
        const char* name;
        Json values;
        Json expected;
    };
    const Json inf_null = Json{{"stop", nullptr}};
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
    for (const Case& c : cases)
        EXPECT_EQ(params(c.name, c.values), c.expected) << c.name << " " << c.values.dump();
}

}  // namespace
}  // namespace calvix::ui::dialogs
