// formats/xlsx/write/tests/data_validation_xml_test.cpp — dataValidation elements and
// the dataValidations block.
#include "formats/xlsx/write/data_validation_xml.h"

#include <gtest/gtest.h>

#include "formats/xlsx/write/tests/rules_test_support.h"

namespace calvix::xlsx {
namespace {

using model::RuleOperator;
using model::Validation;
using model::ValidationKind;

// Checks the XML of data validation rules, first one element at a time and then as the block for a
// whole sheet. The rule helper builds a Validation on B2, element writes and parses it, and the
// tests compare the complete text, so a changed attribute order fails as surely as a changed
// value. The block test puts rules into a sheet and checks which of them are written and counted.
const RangeRef kB2{{1, 1}, {1, 1}};

// Leaves the second formula out unless a caller gives one, and sets none of the flags or texts for
// messages, so the expected elements show only what a test changes.
Validation rule(ValidationKind kind, RuleOperator op, std::string f1,
                std::optional<std::string> f2 = std::nullopt) {
    Validation v;
    v.ranges = {kB2};
    v.kind = kind;
    v.op = op;
    v.f1 = std::move(f1);
    v.f2 = std::move(f2);
    // The file's attribute works the other way round: showDropDown="1" hides the arrow. True here
    // therefore writes nothing, and false writes the attribute.
    v.in_cell_dropdown = true;
    return v;
}

std::string element(const Validation& v) {
    std::string out;
    write_data_validation(out, v);
    testing::parse_fragment(out);
    return out;
}

TEST(DataValidationXml, KindsOperatorsAndFormulas) {
    struct Case {
        Validation v;
        std::string xml;
    };
    // Same rule as the first case except for the dropdown flag, so the attribute is the only
    // difference. The kind is Whole, which shows that the flag is written for kinds other than a
    // list too.
    Validation hidden_list = rule(ValidationKind::Whole, RuleOperator::Between, "1", "10");
    hidden_list.in_cell_dropdown = false;
    // Between is the default operator and is left out, while NotBetween, Equal and the others are
    // named. Formulas lose the spaces around them and the leading "=", so " =$A$1:$A$3 " becomes
    // $A$1:$A$3. Blank formula text gives no element at all: the "any value" rule has no formula1,
    // and the TextLength rule, whose second formula is present but blank, has no formula2.
    const Case cases[] = {
        {rule(ValidationKind::Whole, RuleOperator::Between, "1", "10"),
         R"(<dataValidation type="whole" sqref="B2"><formula1>1</formula1>)"
         R"(<formula2>10</formula2></dataValidation>)"},
        {hidden_list,
         R"(<dataValidation type="whole" showDropDown="1" sqref="B2"><formula1>1</formula1>)"
         R"(<formula2>10</formula2></dataValidation>)"},
        {rule(ValidationKind::Whole, RuleOperator::Greater, "5"),
         R"(<dataValidation type="whole" operator="greaterThan" sqref="B2">)"
         R"(<formula1>5</formula1></dataValidation>)"},
        // A list, a custom rule and "any value" take no operator.
        {rule(ValidationKind::List, RuleOperator::Greater, "\"Yes,No\""),
         R"(<dataValidation type="list" sqref="B2"><formula1>"Yes,No"</formula1></dataValidation>)"},
        {rule(ValidationKind::List, RuleOperator::Between, " =$A$1:$A$3 "),
         R"(<dataValidation type="list" sqref="B2"><formula1>$A$1:$A$3</formula1>)"
         R"(</dataValidation>)"},
        {rule(ValidationKind::Custom, RuleOperator::LessOrEqual, "=AND(B2>0,B2<\"a&b\")"),
         R"(<dataValidation type="custom" sqref="B2"><formula1>AND(B2&gt;0,B2&lt;"a&amp;b")</formula1>)"
         R"(</dataValidation>)"},
        {rule(ValidationKind::Any, RuleOperator::NotEqual, ""),
         R"(<dataValidation type="none" sqref="B2"></dataValidation>)"},
        {rule(ValidationKind::TextLength, RuleOperator::LessOrEqual, "=CONCAT(\"ab\")", ""),
         R"(<dataValidation type="textLength" operator="lessThanOrEqual" sqref="B2">)"
         R"(<formula1>_xlfn.CONCAT("ab")</formula1></dataValidation>)"},
        // Text the formula parser refuses is written as typed, less its "=".
        {rule(ValidationKind::Decimal, RuleOperator::NotBetween, "=SUM(", "2.5"),
         R"(<dataValidation type="decimal" operator="notBetween" sqref="B2">)"
         R"(<formula1>SUM(</formula1><formula2>2.5</formula2></dataValidation>)"},
        {rule(ValidationKind::Date, RuleOperator::Equal, "45000"),
         R"(<dataValidation type="date" operator="equal" sqref="B2"><formula1>45000</formula1>)"
         R"(</dataValidation>)"},
        {rule(ValidationKind::Time, RuleOperator::Less, "0.5"),
         R"(<dataValidation type="time" operator="lessThan" sqref="B2"><formula1>0.5</formula1>)"
         R"(</dataValidation>)"},
    };
    for (const Case& c : cases) EXPECT_EQ(element(c.v), c.xml);
}

// Every optional attribute is set at once so that their order is fixed by one string. The line
// break in the input message must be written as &#10;, because an XML reader turns a raw line
// break in an attribute into a space.
TEST(DataValidationXml, FlagsTextsAndStylesInAttributeOrder) {
    Validation v = rule(ValidationKind::Whole, RuleOperator::Equal, "3");
    // Several ranges are joined with a space in sqref, and a range of one cell is written as a
    // single address: A1:A5 C1.
    v.ranges = {{{0, 0}, {4, 0}}, {{0, 2}, {0, 2}}};
    v.error_style = model::ErrorStyle::Warning;
    v.allow_blank = true;
    v.show_input = true;
    v.show_error = true;
    v.error_title = "Bad \"value\"";
    v.error_message = "Use 3 & only 3";
    v.input_title = "Hint";
    v.input_message = "Line 1\nLine 2";
    EXPECT_EQ(element(v),
              R"(<dataValidation type="whole" errorStyle="warning" operator="equal" )"
              R"(allowBlank="1" showInputMessage="1" showErrorMessage="1" )"
              R"(errorTitle="Bad &quot;value&quot;" error="Use 3 &amp; only 3" promptTitle="Hint" )"
              R"(prompt="Line 1&#10;Line 2" sqref="A1:A5 C1"><formula1>3</formula1>)"
              R"(</dataValidation>)");
    v.error_style = model::ErrorStyle::Information;
    EXPECT_NE(element(v).find(R"(type="whole" errorStyle="information" operator)"),
              std::string::npos);
}

TEST(DataValidationXml, BlockCountsOnlyRulesWithRanges) {
    model::Sheet sheet("S");
    // A rule without ranges has nothing to put in sqref, so it is left out.
    Validation no_range = rule(ValidationKind::Whole, RuleOperator::Between, "1", "2");
    no_range.ranges.clear();
    sheet.validations.write().push_back(no_range);
    std::string out;
    write_data_validations(out, sheet, {});
    // With no rule to write, the enclosing element is left out too, so no block with a count of 0
    // appears.
    EXPECT_EQ(out, "");

    // The sheet now holds two rules, the first still without ranges. The count must be 1, the
    // number of elements written and not the number stored.
    sheet.validations.write().push_back(rule(ValidationKind::Whole, RuleOperator::Greater, "0"));
    write_data_validations(out, sheet, {});
    EXPECT_EQ(out,
              R"(<dataValidations count="1"><dataValidation type="whole" operator="greaterThan" )"
              R"(sqref="B2"><formula1>0</formula1></dataValidation></dataValidations>)");
    testing::parse_fragment(out);
}

}  // namespace
}  // namespace calvix::xlsx
