/*
 * Checks the translation of formulas between the stored English form and the Spanish form that is
 * shown and typed, in both directions. Each test builds its own Book, because defined names, cell
 * formats and formulas already stored in it change the result. Showing never fails and falls back
 * to the stored text, while entry can be refused with a message. The last tests cover the depth
 * limit, calls that are still being typed, and the round trip through both directions.
 */
#include "ui/formula_text/formula_localize.h"

#include <gtest/gtest.h>

#include "formula/parser.h"
#include "ui/formula_text/tests/book_fixture.h"

namespace calvix::ui {
namespace {

using test::Book;

// In both tables the first member is the English form and the second the Spanish one, whichever of
// the two is the input.
struct Case {
    std::string_view english;
    std::string_view spanish;
};

// Inside an array constant the column separator becomes a backslash and the row separator stays
// ";", so {1,2;3,4} gives {1\2;3\4}. A comma or point inside a string literal is left alone. A
// name bound by LET hides the function: in LET(SUM,5,SUM(1,2)) neither SUM is renamed, whereas SUM
// within the LAMBDA over x is.
TEST(FormulaLocalize, ShowsTheSpanishForm) {
    const Case cases[] = {
        {"=SUM(A1,B1)", "=SUMA(A1;B1)"},
        {"=SUM(A1,2.5)", "=SUMA(A1;2,5)"},
        {"=IF(A1>0.5,TRUE,FALSE)", "=SI(A1>0,5;VERDADERO;FALSO)"},
        {"={1,2;3,4}", "={1\\2;3\\4}"},
        {"=SUM(1.5)", "=SUMA(1,5)"},
        {"={TRUE,1}", "={VERDADERO\\1}"},
        {"=LET(SUM,5,SUM(1,2))", "=LET(SUM;5;SUM(1;2))"},
        {"=LAMBDA(x,SUM(x))(2)", "=LAMBDA(x;SUMA(x))(2)"},
        {"=(1+SUM(2))", "=(1+SUMA(2))"},
        {"=COUNTIF(A1:A3,\"a,b.c\")", "=CONTAR.SI(A1:A3;\"a,b.c\")"},
        {"=SUM((A1,B1))", "=SUMA((A1;B1))"},
        {"=MAX(1,2)", "=MAX(1;2)"},
    };
    Book book;
    for (const Case& c : cases)
        EXPECT_EQ(localize_formula_text(c.english, true, book.wb, 0), c.spanish) << c.english;
}

TEST(FormulaLocalize, EntersTheEnglishForm) {
    // A missing closing parenthesis is supplied, and function names match in any case. A leading
    // minus makes "-A1" a formula and gains "=", but "-3,5" is a plain number where only the
    // decimal comma changes. "1.234,5", with a grouping point, passes through as typed.
    const Case cases[] = {
        {"=SUM(A1,B1)", "=suma(A1;B1"},
        {"=SUM(A1,2.5)", "=SUMA(A1;2,5)"},
        {"=-A1", "-A1"},
        {"-3.5", "-3,5"},
        {"12.5%", "12,5%"},
        {"1.234,5", "1.234,5"},
        {"inf", "inf"},
        {"=TRUE", "=VERDADERO"},
        {"=TRUE", "=TRUE"},
        {"={TRUE,1}", "={VERDADERO\\1}"},
        {"={TRUE,1}", "={verdadero\\1}"},
        {"=LET(SUMA,5,SUMA(1,2))", "=LET(SUMA;5;SUMA(1;2))"},
        {"=(1+SUM(2))", "=(1+SUMA(2))"},
        {"plain text", "plain text"},
    };
    Book book;
    // The target cell (5, 5) is empty and unformatted, so the result depends on the typed text
    // alone. A refusal shows up as "error" in the comparison.
    for (const Case& c : cases)
        EXPECT_EQ(delocalize_formula_text(c.spanish, true, book.wb, 0, 5, 5).value_or("error"),
                  c.english)
            << c.spanish;
}

// A translation that collides with a defined name would be read back as that name, so the English
// spelling is kept. Separators are still translated, as the ";" in the LET case shows.
TEST(FormulaLocalize, DefinedNamesKeepTheEnglishSpelling) {
    Book book;
    book.name("SUMA");
    book.name("VERDADERO");
    EXPECT_EQ(localize_formula_text("=SUM(A1)", true, book.wb, 0), "=SUM(A1)");
    EXPECT_EQ(localize_formula_text("=LET(x,TRUE,x)", true, book.wb, 0), "=LET(x;TRUE;x)");
    // Read back, the name stays a name and the call of SUMA is not renamed.
    EXPECT_EQ(delocalize_formula_text("=SUMA+VERDADERO", true, book.wb, 0, 0, 0).value(),
              "=SUMA+VERDADERO");
    EXPECT_EQ(delocalize_formula_text("=SUMA(1)", true, book.wb, 0, 0, 0).value(), "=SUMA(1)");
}

// With the Spanish flag off, separators and names stay as they are in both directions; the _xludf.
// prefix is dropped in any letter case.
TEST(FormulaLocalize, OtherLanguagesOnlyHideUdfPrefixes) {
    Book book;
    EXPECT_EQ(localize_formula_text("=SUM(A1,2.5)", false, book.wb, 0), "=SUM(A1,2.5)");
    EXPECT_EQ(delocalize_formula_text("=SUMA(A1;2,5)", false, book.wb, 0, 0, 0).value(),
              "=SUMA(A1;2,5)");
    EXPECT_EQ(localize_formula_text("=_xludf.MYFN(1)+_XLUDF.other(2)", false, book.wb, 0),
              "=MYFN(1)+other(2)");
}

// The prefix is lost from the shown text, so it can only be restored from the formula stored in
// the target cell. Entering exactly the shown text gives the stored formula back, while an edited
// text, MYFN(2), stays without the prefix.
TEST(FormulaLocalize, HiddenUdfPrefixSurvivesAnUnchangedEntry) {
    for (const bool spanish : {false, true}) {
        Book book;
        book.formula(0, 0, "=_xludf.MYFN(1)");
        const std::string shown = localize_formula_text("=_xludf.MYFN(1)", spanish, book.wb, 0);
        EXPECT_EQ(shown, "=MYFN(1)");
        EXPECT_EQ(delocalize_formula_text(shown, spanish, book.wb, 0, 0, 0).value(),
                  "=_xludf.MYFN(1)");
        EXPECT_EQ(delocalize_formula_text("=MYFN(2)", spanish, book.wb, 0, 0, 0).value(),
                  "=MYFN(2)");
    }
}

// Only cell (2, 1) has the "@" format. The same text entered one column to the right is
// translated.
TEST(FormulaLocalize, TextFormattedCellTakesTheTextAsTyped) {
    Book book;
    book.text_format(2, 1);
    EXPECT_EQ(delocalize_formula_text("=SUMA(A1)", true, book.wb, 0, 2, 1).value(), "=SUMA(A1)");
    EXPECT_EQ(delocalize_formula_text("=SUMA(A1)", true, book.wb, 0, 2, 2).value(), "=SUM(A1)");
}

TEST(FormulaLocalize, ParseErrorsComeBackAsText) {
    Book book;
    const auto refused = delocalize_formula_text("=1+", true, book.wb, 0, 0, 0);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().starts_with("There's a problem with this formula"))
        << refused.error();
    // A stored formula that no longer parses is shown as it is.
    EXPECT_EQ(localize_formula_text("=1+", true, book.wb, 0), "=1+");
}

// nested_calls(2) gives "=ABS(ABS(1))". ABS is spelled alike in Spanish, so the shown text equals
// the input.
std::string nested_calls(int levels) {
    std::string text = "=";
    for (int i = 0; i < levels; ++i) text += "ABS(";
    text += "1";
    for (int i = 0; i < levels; ++i) text += ")";
    return text;
}

TEST(FormulaLocalize, NestingLimit) {
    Book book;
    // Calls nested 200 deep parse; a chain of 300 additions is 300 levels of
    // tree below its root.
    const std::string chain = "=" + [] {
        std::string s = "1";
        for (int i = 0; i < 300; ++i) s += "+1";
        return s;
    }();
    // The parser accepts this depth; the limit belongs to the translation steps that walk the
    // tree.
    auto tree = formula::parse_formula(chain);
    ASSERT_TRUE(tree);
    EXPECT_EQ(print_localized_formula(*tree, book.wb, 0).error(), kNestedTooDeeply);
    // Shown in English, refused on entry.
    EXPECT_EQ(localize_formula_text(chain, true, book.wb, 0), chain);
    EXPECT_FALSE(delocalize_formula_text(chain, true, book.wb, 0, 0, 0));

    // 256 levels below the root pass, 257 fail.
    std::string at_limit = "=1";
    for (int i = 0; i < 256; ++i) at_limit += "+1";
    EXPECT_EQ(localize_formula_text(at_limit, true, book.wb, 0), at_limit);
    EXPECT_TRUE(delocalize_formula_text(at_limit, true, book.wb, 0, 0, 0));
    // Collects the names bound while walking the tree, and has to be empty again after a refusal.
    std::vector<std::string> scope;
    auto deep = formula::parse_formula(at_limit + "+1");
    ASSERT_TRUE(deep);
    // delocalize_tree edits the tree in place, so the untouched original is kept to show that a
    // refused tree is left unchanged, with no half-translated part.
    formula::Expr copy = *deep;
    EXPECT_EQ(delocalize_tree(copy, book.wb, 0, scope, 0), std::string(kNestedTooDeeply));
    EXPECT_TRUE(copy.same_tree(*deep));
    EXPECT_TRUE(scope.empty());
    EXPECT_EQ(localize_formula_text(nested_calls(100), true, book.wb, 0), nested_calls(100));
}

// An unfinished call such as "=VLOOKUP(" does not parse as a formula, yet its name is still
// translated. An unknown function keeps its name, and a complete formula gets its separators
// changed too.
TEST(FormulaLocalize, StartedCallsInTheInterfaceSpelling) {
    Book book;
    EXPECT_EQ(localize_function_call_text("=VLOOKUP(", true, book.wb, 0), "=BUSCARV(");
    EXPECT_EQ(localize_function_call_text("=vlookup(", false, book.wb, 0), "=vlookup(");
    EXPECT_EQ(localize_function_call_text("=MYFN(", true, book.wb, 0), "=MYFN(");
    EXPECT_EQ(localize_function_call_text("=SUM(1,2)", true, book.wb, 0), "=SUMA(1;2)");
    // Added only now, because the first check needs BUSCARV to be free.
    book.name("BUSCARV");
    EXPECT_EQ(localize_function_call_text("=VLOOKUP(", true, book.wb, 0), "=VLOOKUP(");
}

TEST(FormulaLocalize, RoundTripOfTheShownForm) {
    Book book;
    for (const std::string_view english :
         {"=SUM(A1:B3,2.25)", "=IF(AND(A1,TRUE),\"x;y\",{1.5,2;3,4})", "=Sheet1!A1*-2.5%",
          "=LET(a,1,b,a+1.5,SUM(a,b))", "=COUNTIF(A:A,\">1\")+NPV(0.1,B1:B4)"}) {
        // Nothing is stored at (9, 9), so the English form must be recovered from the shown text
        // alone.
        const std::string shown = localize_formula_text(english, true, book.wb, 0);
        EXPECT_EQ(delocalize_formula_text(shown, true, book.wb, 0, 9, 9).value_or(""), english)
            << shown;
    }
}

}  // namespace
}  // namespace calvix::ui
