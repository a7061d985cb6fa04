#include "ui/editor/cell_editor.h"

#include <gtest/gtest.h>

namespace calvix::ui {
namespace {

// An editor as a new edit leaves it: caret at the end, taken by the host.
CellEditor editing(std::string text, bool semicolons = false) {
    CellEditor e;
    e.text = std::move(text);
    e.caret = e.anchor = char_count(e.text);
    e.semicolon_lists = semicolons;
    return e;
}

TEST(CellEditor, FormulaTexts) {
    struct Case {
        std::string_view text;
        bool formula;
    };
    for (const Case c : {Case{"=", true}, Case{"=5", true}, Case{"+5", true}, Case{"-A1", true},
                         Case{"-x", true}, Case{"-5", false}, Case{"+", false}, Case{"-", false},
                         Case{"", false}, Case{"5+1", false}})
        EXPECT_EQ(editing(std::string(c.text)).is_formula(), c.formula) << c.text;
}

TEST(CellEditor, AcceptsReferenceAfterOperatorsOnly) {
    struct Case {
        std::string_view text;
        bool accepts;
    };
    for (const Case c :
         {Case{"=", true}, Case{"=SUM(A1,  ", true}, Case{"={1,", true}, Case{"=A1", false},
          Case{"=SUM(A1)", false}, Case{"=1%", false}, Case{"=\"a\"", false}, Case{"A1+", false},
          Case{"=  ", true}, Case{"=$", false}})
        EXPECT_EQ(editing(std::string(c.text)).accepts_reference(), c.accepts) << c.text;
    // A caret in the middle counts only the text before it.
    CellEditor e = editing("=A1+B2");
    e.caret = 4;
    EXPECT_TRUE(e.accepts_reference());
}

TEST(CellEditor, PointingReplacesUntilTyping) {
    CellEditor e = editing("=");
    e.point_reference("B2");
    EXPECT_TRUE(e.caret_moved);
    EXPECT_TRUE(e.at_pointed_reference());
    EXPECT_TRUE(e.accepts_reference());
    e.point_reference("C3");
    EXPECT_EQ(e.text, "=C3");

    CellEditor added = editing("=");
    added.point_reference("B2");
    added.add_reference("C3");
    EXPECT_EQ(added.text, "=B2,C3");
    EXPECT_EQ(added.reference_span, (std::pair<std::size_t, std::size_t>{4, 6}));
    added.point_reference("D4");  // replaces only the added reference
    EXPECT_EQ(added.text, "=B2,D4");

    CellEditor semi = editing("=SUM(", true);
    semi.point_reference("A1");
    semi.add_reference("C3");
    EXPECT_EQ(semi.text, "=SUM(A1;C3");

    // Typing after the pointed reference ends the chain.
    CellEditor typed = editing("=");
    typed.point_reference("B2");
    typed.caret_moved = false;  // the host collapsed the selection onto the caret
    typed.anchor = typed.caret;
    typed.insert_text("+");
    EXPECT_FALSE(typed.reference_span);
    typed.point_reference("C3");
    EXPECT_EQ(typed.text, "=B2+C3");
}

TEST(CellEditor, SpansInBytesCaretsInCharacters) {
    CellEditor e = editing("=\"\xC3\xA4\"&");  // ="ä"&
    ASSERT_EQ(e.caret, 5u);
    e.point_reference("A1");
    EXPECT_EQ(e.text, "=\"\xC3\xA4\"&A1");
    EXPECT_EQ(e.reference_span, (std::pair<std::size_t, std::size_t>{6, 8}));
    EXPECT_EQ(e.caret, 7u);
    EXPECT_TRUE(e.at_pointed_reference());
    e.point_reference("$B$2");
    EXPECT_EQ(e.text, "=\"\xC3\xA4\"&$B$2");
    // A span that no longer fits the text counts as absent.
    e.reference_span = std::pair<std::size_t, std::size_t>{6, 40};
    EXPECT_FALSE(e.at_pointed_reference());
    e.reference_span = std::pair<std::size_t, std::size_t>{3, 3};  // inside "ä"
    e.caret = 2;
    EXPECT_FALSE(e.at_pointed_reference());
}

TEST(CellEditor, InsertTextAfterAModelEditIgnoresAStaleAnchor) {
    CellEditor e = editing("=SUM(");
    e.anchor = 0;
    e.caret_moved = true;
    e.suggestion = "x";
    e.candidates = {"SUM"};
    e.insert_text("A1");
    EXPECT_EQ(e.text, "=SUM(A1");
    EXPECT_EQ(e.caret, 7u);
    EXPECT_EQ(e.anchor, 7u);
    EXPECT_TRUE(e.candidates.empty());
    EXPECT_FALSE(e.suggestion);
    e.caret_moved = false;
    e.anchor = 1;
    e.insert_text("X");
    EXPECT_EQ(e.text, "=X");
}

TEST(CellEditor, FunctionAtCaret) {
    using Result = std::optional<std::pair<std::string, std::size_t>>;
    struct Case {
        std::string_view text;
        Result result;
    };
    const Case cases[] = {
        {"=SUM(A1,B2", Result{{"SUM", 1}}},
        {"=IF(A1>0,MAX(1", Result{{"MAX", 0}}},
        {"=CONCAT(\"a,(\",", Result{{"CONCAT", 1}}},
        {"=sum(", Result{{"SUM", 0}}},
        {"=SUM({1,2", std::nullopt},
        {"=(", std::nullopt},
        {"SUM(1", std::nullopt},
        {"=IF(SUM(1,2),T[a,b],", Result{{"IF", 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editing(std::string(c.text)).function_at_caret(), c.result) << c.text;
    EXPECT_EQ(editing("=SUMA(A1;B2;", true).function_at_caret(), (Result{{"SUMA", 2}}));
}

TEST(CellEditor, Candidates) {
    std::vector<std::string> names;
    for (const char* n :
         {"STDEV", "SUBSTITUTE", "SUBTOTAL", "SUM", "SUMIF", "SUMIFS", "SUMPRODUCT", "SUMSQ",
          "SUMX2MY2", "SUMX2PY2", "SUMXMY2", "SWITCH", "SYD", "SU1", "SU2", "SU3"})
        names.emplace_back(n);
    CellEditor e = editing("=1+su");
    e.candidate_index = 20;
    e.update_candidates(names);
    ASSERT_EQ(e.candidates.size(), 12u);
    EXPECT_EQ(e.candidates.front(), "SUBSTITUTE");
    EXPECT_EQ(e.candidates.back(), "SU2");  // the list's order is kept
    EXPECT_EQ(e.candidate_index, 11u);

    for (const char* text : {"=SUMPRODUCT", "=2x", "su", "=A1+"}) {
        CellEditor none = editing(text);
        none.update_candidates(names);
        EXPECT_TRUE(none.candidates.empty()) << text;
        EXPECT_EQ(none.candidate_index, 0u);
    }

    CellEditor pick = editing("=1+sumi");
    pick.update_candidates(names);
    ASSERT_EQ(pick.candidates.size(), 2u);
    pick.candidate_index = 1;
    EXPECT_TRUE(pick.accept_candidate());
    EXPECT_EQ(pick.text, "=1+SUMIFS(");
    EXPECT_EQ(pick.caret, 10u);
    EXPECT_TRUE(pick.candidates.empty());
    EXPECT_FALSE(pick.accept_candidate());
}

TEST(CellEditor, InsertArgumentNames) {
    CellEditor e = editing("=VLOOKUP(");
    ASSERT_TRUE(e.insert_argument_names(0));
    EXPECT_EQ(e.text, "=VLOOKUP(lookup_value,table_array,col_index_num,range_lookup)");
    EXPECT_EQ(e.caret, char_count(e.text));

    CellEditor closed = editing("=SUM()");
    closed.caret = 5;
    ASSERT_TRUE(closed.insert_argument_names(0));
    EXPECT_EQ(closed.text, "=SUM(number1,number2,...)");

    CellEditor bare = editing("=SUM");
    ASSERT_TRUE(bare.insert_argument_names(0));
    EXPECT_EQ(bare.text, "=SUM(number1,number2,...)");

    CellEditor spanish = editing("=SUMA(", true);
    ASSERT_TRUE(spanish.insert_argument_names(1));
    EXPECT_EQ(spanish.text, "=SUMA(número1;número2;...)");

    CellEditor today = editing("=TODAY(");
    ASSERT_TRUE(today.insert_argument_names(0));
    EXPECT_EQ(today.text, "=TODAY()");

    for (const char* text : {"=\"SUM(", "=NOSUCH(", "=2(", "SUM("}) {
        CellEditor refused = editing(text);
        EXPECT_FALSE(refused.insert_argument_names(0)) << text;
        EXPECT_EQ(refused.text, text);
    }
    CellEditor before_paren = editing("=SUM(1)");
    before_paren.caret = 4;
    EXPECT_FALSE(before_paren.insert_argument_names(0));
}

}  // namespace
}  // namespace calvix::ui
