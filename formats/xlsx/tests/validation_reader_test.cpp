// formats/xlsx/tests/validation_reader_test.cpp — range lists, operator names and
// data-validation rules in the plain and the extension form.
#include "formats/xlsx/validation_reader.h"

#include <gtest/gtest.h>

#include "formats/xlsx/tests/xml_fixture.h"
#include "model/styles/style.h"

namespace calvix::xlsx {
namespace {

using model::RuleOperator;
using model::ValidationKind;
using testing::tree;

// Parses range lists, operator names and single data-validation rules from short XML strings and
// compares the model values that come out. Most rule tests go through read_validation, which
// builds the tree and hands its root to the reader; the last test feeds a whole list into a sheet
// instead. Expected ranges are built by the helper here, which dereferences the parse result at
// once, so it must be given text that is a valid range. A rule yields nullopt only when no range
// can be read from it; other unreadable values fall back to defaults.
RangeRef r(std::string_view text) {
    return *parse_range_ref(text);
}

// A bad piece is skipped and its neighbours stay, so "A1 Sheet1!B2 zz99999999 $B$3" gives A1 and
// B3: a sheet prefix is not accepted, while dollar signs are read and dropped. Corners given in
// reverse are put in order, so B2:A1 equals A1:B2.
TEST(ParseSqref, SplitsAtWhiteSpaceAndSkipsPiecesThatAreNoRange) {
    struct Case {
        std::string_view text;
        std::vector<RangeRef> ranges;
    } cases[] = {
        {"A1:B2  D4", {r("A1:B2"), r("D4")}},
        {" \tA1\nC:C ", {r("A1"), r("C:C")}},
        {"A1 Sheet1!B2 zz99999999 $B$3", {r("A1"), r("B3")}},
        // A no-break space and an ideographic space separate too.
        {"A1\xC2\xA0"
         "B2\xE3\x80\x80"
         "C3",
         {r("A1"), r("B2"), r("C3")}},
        {"B2:A1", {r("A1:B2")}},
        {"", {}},
        {"   ", {}},
        {"nothing", {}},
    };
    // The text is streamed into the message because one failing row would otherwise not say which
    // case it was.
    for (const Case& c : cases) EXPECT_EQ(parse_sqref(c.text), c.ranges) << c.text;
}

// Names match case-sensitively: "Equal" is unknown and gives Between, as do an empty and an absent
// name.
TEST(CompareOperatorFromName, ExactNamesElseBetween) {
    struct Case {
        std::optional<std::string_view> name;
        RuleOperator op;
    } cases[] = {
        {"between", RuleOperator::Between},
        {"notBetween", RuleOperator::NotBetween},
        {"equal", RuleOperator::Equal},
        {"notEqual", RuleOperator::NotEqual},
        {"greaterThan", RuleOperator::Greater},
        {"lessThan", RuleOperator::Less},
        {"greaterThanOrEqual", RuleOperator::GreaterOrEqual},
        {"lessThanOrEqual", RuleOperator::LessOrEqual},
        {"Equal", RuleOperator::Between},
        {"", RuleOperator::Between},
        {std::nullopt, RuleOperator::Between},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compare_operator_from_name(c.name), c.op) << c.name.value_or("(none)");
}

// Reads one rule element. The result is empty when the rule is dropped, so callers check it before
// they look at fields unless the input is sure to have a range.
std::optional<model::Validation> read_validation(std::string_view text) {
    return read_data_validations(tree(text));
}

TEST(DataValidationReader, EveryFieldOfAPlainRule) {
    // The flags are written as 1, true and on to show that each spelling counts as set.
    const auto v = read_validation(
        "<dataValidation type='decimal' operator='notBetween' allowBlank='1' showDropDown='1' "
        "showInputMessage='true' showErrorMessage='on' promptTitle='Hint' prompt='A &amp; B' "
        "errorTitle='Oops' error=' Bad ' errorStyle='warning' sqref='A1:A5 C1'>"
        "<formula1> 1.5 </formula1><formula2>$B$1*2</formula2></dataValidation>");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->ranges, (std::vector<RangeRef>{r("A1:A5"), r("C1")}));
    EXPECT_EQ(v->kind, ValidationKind::Decimal);
    EXPECT_EQ(v->op, RuleOperator::NotBetween);
    // Formula text is trimmed, unlike the error message below, which keeps its outer spaces.
    EXPECT_EQ(v->f1, "1.5");
    EXPECT_EQ(v->f2, "$B$1*2");
    EXPECT_TRUE(v->allow_blank);
    // The attribute has the opposite sense of the field: showDropDown='1' hides the arrow in the
    // cell.
    EXPECT_FALSE(v->in_cell_dropdown);
    EXPECT_TRUE(v->show_input && v->show_error);
    EXPECT_EQ(v->input_title, "Hint");
    EXPECT_EQ(v->input_message, "A & B");
    EXPECT_EQ(v->error_title, "Oops");
    EXPECT_EQ(v->error_message, " Bad ");
    EXPECT_EQ(v->error_style, model::ErrorStyle::Warning);
}

TEST(DataValidationReader, DefaultsOfABareRule) {
    // The value yes is not a true spelling, so allow_blank must still equal that of a fresh
    // Validation.
    const auto v = read_validation("<dataValidation sqref='B2' allowBlank='yes'/>");
    ASSERT_TRUE(v);
    model::Validation expected;
    expected.ranges = {r("B2")};
    // Set by hand because a rule without showDropDown does show the arrow.
    expected.in_cell_dropdown = true;
    // Comparing the whole struct also catches a field that the reader sets without being told to.
    EXPECT_EQ(*v, expected);
}

TEST(DataValidationReader, KindsAndErrorStyles) {
    struct Case {
        const char* type;
        ValidationKind kind;
    } kinds[] = {
        {"whole", ValidationKind::Whole},   {"decimal", ValidationKind::Decimal},
        {"list", ValidationKind::List},     {"date", ValidationKind::Date},
        {"time", ValidationKind::Time},     {"textLength", ValidationKind::TextLength},
        {"custom", ValidationKind::Custom}, {"none", ValidationKind::Any},
        {"Whole", ValidationKind::Any},     {"textlength", ValidationKind::Any},
    };
    // Type names are case-sensitive, so "Whole" and "textlength" end as Any, the same kind as
    // "none"; the rule itself is still kept.
    for (const Case& c : kinds) {
        const auto v =
            read_validation("<dataValidation sqref='A1' type='" + std::string(c.type) + "'/>");
        ASSERT_TRUE(v);
        EXPECT_EQ(v->kind, c.kind) << c.type;
    }
    struct Style {
        const char* attr;
        model::ErrorStyle style;
    } styles[] = {{"errorStyle='information'", model::ErrorStyle::Information},
                  {"errorStyle='stop'", model::ErrorStyle::Stop},
                  {"errorStyle='Warning'", model::ErrorStyle::Stop},
                  {"", model::ErrorStyle::Stop}};
    // An absent or unknown style gives Stop, and "Warning" with a capital is unknown.
    for (const Style& s : styles)
        EXPECT_EQ(read_validation("<dataValidation sqref='A1' " + std::string(s.attr) + "/>")
                      ->error_style,
                  s.style)
            << s.attr;
}

// For a list, quoted text is a literal set of items and stays as written, including doubled
// quotes, while anything else is a reference and gets a leading equals sign. Other kinds get no
// sign: "5" stays "5". The _xlfn. prefix is removed, and a formula of only spaces becomes an empty
// string.
TEST(DataValidationReader, FirstFormulaByKind) {
    struct Case {
        const char* type;
        const char* formula1;
        const char* f1;
    } cases[] = {
        {"list", "\"Yes,No\"", "\"Yes,No\""},
        {"list", " \"a\"\"b,c\" ", "\"a\"\"b,c\""},
        {"list", "Lists!$A$1:$A$3", "=Lists!$A$1:$A$3"},
        {"list", "'Other sheet'!$A$1:$A$3", "='Other sheet'!$A$1:$A$3"},
        {"whole", "5", "5"},
        {"custom", "_xlfn.XOR(A1,B1)", "XOR(A1,B1)"},
        {"whole", "   ", ""},
        {"date", "\"x\"", "\"x\""},
    };
    for (const Case& c : cases) {
        const auto v =
            read_validation("<dataValidation sqref='A1' type='" + std::string(c.type) +
                            "'><formula1>" + c.formula1 + "</formula1></dataValidation>");
        ASSERT_TRUE(v);
        EXPECT_EQ(v->f1, c.f1) << c.type << " " << c.formula1;
    }
}

TEST(DataValidationReader, SecondFormulaHasNoQuoteTestAndNoPrefix) {
    // The reader does not check the name of the element it is given, so a bare v serves as a rule
    // here.
    EXPECT_EQ(read_validation("<v sqref='A1' type='list'><formula2>Sheet2!A1</formula2></v>")->f2,
              "Sheet2!A1");
    EXPECT_EQ(read_validation("<v sqref='A1'><formula2>\"q\"</formula2></v>")->f2, "\"q\"");
    // A blank second formula counts as absent, whereas a blank first formula gives an empty
    // string.
    EXPECT_EQ(read_validation("<v sqref='A1'><formula2> \t </formula2></v>")->f2, std::nullopt);
    EXPECT_EQ(read_validation("<v sqref='A1'/>")->f2, std::nullopt);
}

TEST(DataValidationReader, ExtensionFormReadsLikeThePlainForm) {
    // In this form the ranges stand in a sqref child and the formula in an f child, each under a
    // prefix; the reader goes by local names.
    const auto ext = read_validation(
        "<x14:dataValidation xmlns:x14='urn:x14' xmlns:xm='urn:xm' type='list' "
        "allowBlank='1' showErrorMessage='1'><x14:formula1><xm:f>Lists!$A$1:$A$3</xm:f>"
        "</x14:formula1><xm:sqref>D1:D9 F2</xm:sqref></x14:dataValidation>");
    const auto plain = read_validation(
        "<dataValidation type='list' allowBlank='1' showErrorMessage='1' sqref='D1:D9 F2'>"
        "<formula1>Lists!$A$1:$A$3</formula1></dataValidation>");
    ASSERT_TRUE(ext && plain);
    // Equality of the whole rule shows that nothing depends on which form was read.
    EXPECT_EQ(*ext, *plain);
    EXPECT_EQ(ext->f1, "=Lists!$A$1:$A$3");
    // The attribute wins over the child; the child's own text counts when
    // the formula element has no f child.
    const auto both = read_validation(
        "<dataValidation type='whole' sqref='A1'><sqref>B2</sqref><formula1>7</formula1>"
        "<formula2><f>9</f></formula2></dataValidation>");
    EXPECT_EQ(both->ranges, std::vector<RangeRef>{r("A1")});
    EXPECT_EQ(both->f1, "7");
    EXPECT_EQ(both->f2, "9");
}

TEST(DataValidationReader, RuleWithoutReadableRangesIsDropped) {
    // The four inputs cover a missing sqref, one with no valid piece, an empty attribute and a
    // blank child.
    for (const char* text : {"<dataValidation type='whole'><formula1>1</formula1></dataValidation>",
                             "<dataValidation sqref='bad words'/>", "<dataValidation sqref=''/>",
                             "<dataValidation><sqref> </sqref></dataValidation>"})
        EXPECT_FALSE(read_validation(text)) << text;
}

TEST(DataValidationReader, ListAppendsInOrderAndSkipsDroppedRules) {
    model::Sheet sheet("S");
    // Five candidates would be wrong to expect from this list: of its four children, one has no
    // readable range and one is not a dataValidation. The other two arrive in document order,
    // whatever the count attribute says.
    append_data_validations(
        tree("<dataValidations count='3'><dataValidation sqref='A1' type='whole'/>"
             "<dataValidation sqref='nope'/><other sqref='A1'/>"
             "<dataValidation sqref='B1' type='date'/></dataValidations>"),
        sheet);
    ASSERT_EQ(sheet.validations->size(), 2u);
    EXPECT_EQ((*sheet.validations)[0].kind, ValidationKind::Whole);
    EXPECT_EQ((*sheet.validations)[1].kind, ValidationKind::Date);
}

}  // namespace
}  // namespace calvix::xlsx
