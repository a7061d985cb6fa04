// Tests of lex_formula: token kinds, payloads and positions in both
// conventions, failures, token descriptions and looks_like_ref_part.
#include "formula/lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace calvix::formula {
namespace {

// The tokens as "Kind" or "Kind(payload)" via token_description, joined by
// blanks; RParen, Comma and Eof by their kind names for readability.
std::string kinds(std::string_view text, bool localized = false) {
    // The result holds either the token list or an error with a message and a position, so it has
    // to be tested before it is dereferenced.
    const auto tokens = lex_formula(text, localized);
    // A failure is turned into a string as well, so a table row can expect one like any token
    // list: "A1,B1" in the localized convention gives "error: unexpected character `,` at 2".
    if (!tokens)
        return "error: " + tokens.error().message + " at " +
               std::to_string(tokens.error().position);
    std::string out;
    for (const Token& t : *tokens) {
        if (!out.empty()) out += ' ';
        // For these three kinds token_description gives "`)`", "`,`" and "end of formula", which
        // would be hard to read in a blank-separated list.
        if (t.kind == TokenKind::RParen || t.kind == TokenKind::Comma || t.kind == TokenKind::Eof) {
            out += token_kind_name(t.kind);
        } else {
            out += token_description(t);
        }
    }
    return out;
}

// Many rows fix how a neighbour changes a token. "SUM(" is one Func token that includes the
// parenthesis, while a blank before it leaves Word, Space and LParen. "TRUE" is a Bool, but
// "true[x]" starts with a Word. A number before a colon stays a Word, as in "1:3", where the 3 is
// still a Number.
TEST(LexerTest, TokenSequences) {
    // A dot touching a colon belongs to the trim operator, so "2:.5" ends in 5.0 and not 0.5;
    // "Name.:X" keeps its dot because "Name" does not have the shape of a cell, column or row. An
    // exponent needs digits, so "1e" splits into 1.0 and the word "e". "1e-400" underflows to 0.0,
    // whereas Failures expects "1e400" to be rejected.
    const std::pair<const char*, const char*> cases[] = {
        {"A1 + B1", "Word(\"A1\") Space Op(\"+\") Space Word(\"B1\") Eof"},
        {"\"say \"\"hi\"\"\"", "Text(\"say \\\"hi\\\"\") Eof"},
        {"'Q1:Q4'!B2", "Sheet(\"Q1\", Some(\"Q4\")) Word(\"B2\") Eof"},
        {"'It''s'!A1", "Sheet(\"It's\", None) Word(\"A1\") Eof"},
        {"Jan:Mar!A1", "Sheet(\"Jan\", Some(\"Mar\")) Word(\"A1\") Eof"},
        {"Sheet1!A1:Sheet1!C3",
         "Sheet(\"Sheet1\", None) Word(\"A1\") Colon Sheet(\"Sheet1\", None) Word(\"C3\") Eof"},
        {"Sheet1!A1:SHEET1!C3",
         "Sheet(\"Sheet1\", None) Word(\"A1\") Colon Sheet(\"SHEET1\", None) Word(\"C3\") Eof"},
        {"Data!Rate:Other!X",
         "Sheet(\"Data\", None) Sheet(\"Rate\", Some(\"Other\")) Word(\"X\") Eof"},
        {"#n/a", "Error(NA) Eof"},
        {"#REF!A1", "Error(Ref) Word(\"A1\") Eof"},
        {"#GETTING_DATA", "Error(GettingData) Eof"},
        {"A1#", "Word(\"A1\") Op(\"#\") Eof"},
        {"1:3", "Word(\"1\") Colon Number(3.0) Eof"},
        {"1:$3", "Word(\"1\") Colon Word(\"$3\") Eof"},
        {"2.:5", "Word(\"2\") Trim(Leading) Number(5.0) Eof"},
        {"2:.5", "Word(\"2\") Trim(Trailing) Number(5.0) Eof"},
        {"1.5", "Number(1.5) Eof"},
        {".5", "Number(0.5) Eof"},
        {"1.", "Number(1.0) Eof"},
        {"1e5", "Number(100000.0) Eof"},
        {"2E-3", "Number(0.002) Eof"},
        {"1e", "Number(1.0) Word(\"e\") Eof"},
        {"1E+", "Number(1.0) Word(\"E\") Op(\"+\") Eof"},
        {"1e-400", "Number(0.0) Eof"},
        {"A1.:.C9", "Word(\"A1\") Trim(All) Word(\"C9\") Eof"},
        {"A1:.C9", "Word(\"A1\") Trim(Trailing) Word(\"C9\") Eof"},
        {"A1.:B9", "Word(\"A1\") Trim(Leading) Word(\"B9\") Eof"},
        {"Name.:X", "Word(\"Name.\") Colon Word(\"X\") Eof"},
        {"SUM (A1)", "Word(\"SUM\") Space LParen Word(\"A1\") RParen Eof"},
        {"SUM(A1)", "Func(\"SUM\") Word(\"A1\") RParen Eof"},
        {"true[x]", "Word(\"true\") Struct(\"x\") Eof"},
        {"TRUE", "Bool(true) Eof"},
        {"fAlSe", "Bool(false) Eof"},
        {"Sales[[#Headers],[A]:[B]]", "Word(\"Sales\") Struct(\"[#Headers],[A]:[B]\") Eof"},
        {"T[Q1'[old']]", "Word(\"T\") Struct(\"Q1'[old']\") Eof"},
        {"a<=b<>c>=d<e>f",
         "Word(\"a\") Op(\"<=\") Word(\"b\") Op(\"<>\") Word(\"c\") Op(\">=\") Word(\"d\") "
         "Op(\"<\") "
         "Word(\"e\") Op(\">\") Word(\"f\") Eof"},
        {"1;2", "Number(1.0) Semicolon Number(2.0) Eof"},
        {"{1,2;3}", "LBrace Number(1.0) Comma Number(2.0) Semicolon Number(3.0) RBrace Eof"},
        {"a\\b", "Word(\"a\\\\b\") Eof"},
        {"\xC3\xA9t\xC3\xA9", "Word(\"\xC3\xA9t\xC3\xA9\") Eof"},
        {" \t\r\n", "Space Eof"},
        {"%&*/^@=", "Op(\"%\") Op(\"&\") Op(\"*\") Op(\"/\") Op(\"^\") Op(\"@\") Op(\"=\") Eof"},
    };
    // The input is streamed into the failure message because the loop has no row number to
    // identify the case.
    for (const auto& [text, expected] : cases) EXPECT_EQ(kinds(text), expected) << text;
}

// A range whose two corners are each qualified by the same unquoted sheet:
// the sheet name after a whole column's or row's first corner is a corner
// of its own, not the end of a span of sheets; real spans still lex as spans.
TEST(LexerTest, TwoSidedRanges) {
    // In "Data!A:A:Data!B:B" the second "A" could also open a span "A:Data". It is read as a
    // corner because the sheet after it matches the qualifier of the first corner, ignoring case.
    // "Data!A:B:Other!C1" names a different sheet and "A:A:Data!B1" has no earlier qualifier, so
    // both produce a span.
    const std::pair<const char*, const char*> cases[] = {
        {"Data!A:A:Data!B:B",
         "Sheet(\"Data\", None) Word(\"A\") Colon Word(\"A\") Colon Sheet(\"Data\", None) "
         "Word(\"B\") Colon Word(\"B\") Eof"},
        {"Data!A:A:Data!B5",
         "Sheet(\"Data\", None) Word(\"A\") Colon Word(\"A\") Colon Sheet(\"Data\", None) "
         "Word(\"B5\") Eof"},
        {"Data!$A:$A:data!$B:$B",
         "Sheet(\"Data\", None) Word(\"$A\") Colon Word(\"$A\") Colon Sheet(\"data\", None) "
         "Word(\"$B\") Colon Word(\"$B\") Eof"},
        {"Data!A1:A5:Data!B9",
         "Sheet(\"Data\", None) Word(\"A1\") Colon Word(\"A5\") Colon Sheet(\"Data\", None) "
         "Word(\"B9\") Eof"},
        {"'Data'!A:A:Data!B:B",
         "Sheet(\"Data\", None) Word(\"A\") Colon Word(\"A\") Colon Sheet(\"Data\", None) "
         "Word(\"B\") Colon Word(\"B\") Eof"},
        {"Data!1:1:Data!3:3",
         "Sheet(\"Data\", None) Word(\"1\") Colon Number(1.0) Colon Sheet(\"Data\", None) "
         "Word(\"3\") Colon Number(3.0) Eof"},
        // Spans of sheets, and corners that do not touch or name another sheet.
        {"Sheet1:Sheet3!A1", "Sheet(\"Sheet1\", Some(\"Sheet3\")) Word(\"A1\") Eof"},
        {"SUM(Sheet1:Sheet3!A:A)",
         "Func(\"SUM\") Sheet(\"Sheet1\", Some(\"Sheet3\")) Word(\"A\") Colon Word(\"A\") "
         "RParen Eof"},
        {"Data!A:B:Other!C1",
         "Sheet(\"Data\", None) Word(\"A\") Colon Sheet(\"B\", Some(\"Other\")) Word(\"C1\") Eof"},
        {"Data!A:A :Data!B1",
         "Sheet(\"Data\", None) Word(\"A\") Colon Word(\"A\") Space Colon Sheet(\"Data\", None) "
         "Word(\"B1\") Eof"},
        {"A:A:Data!B1", "Word(\"A\") Colon Sheet(\"A\", Some(\"Data\")) Word(\"B1\") Eof"},
        {"Jan:Mar!A1:Jan:Mar!B2",
         "Sheet(\"Jan\", Some(\"Mar\")) Word(\"A1\") Colon Sheet(\"Jan\", Some(\"Mar\")) "
         "Word(\"B2\") Eof"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(kinds(text), expected) << text;
}

// Both conventions end in the same token kinds: here the semicolon between arguments and the
// backslash between array columns come out as Comma, while a semicolon inside braces stays
// Semicolon.
TEST(LexerTest, LocalizedConvention) {
    // The comma is the decimal mark, so "1.5" breaks into 1.0 and the word ".5". A backslash
    // separates only inside braces; elsewhere it is part of a word. In "A1,B1" the comma has no
    // digit after it and is an error.
    const std::pair<const char*, const char*> cases[] = {
        {"{1,5\\2;3}", "LBrace Number(1.5) Comma Number(2.0) Semicolon Number(3.0) RBrace Eof"},
        {"SUM(1;2)", "Func(\"SUM\") Number(1.0) Comma Number(2.0) RParen Eof"},
        {",5", "Number(0.5) Eof"},
        {"a\\b", "Word(\"a\\\\b\") Eof"},
        {"{a\\b}", "LBrace Word(\"a\") Comma Word(\"b\") RBrace Eof"},
        {"1.5", "Number(1.0) Word(\".5\") Eof"},
        {"A1,B1", "error: unexpected character `,` at 2"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(kinds(text, true), expected) << text;
}

TEST(LexerTest, PositionsAreByteRanges) {
    // The accented letter takes two bytes in UTF-8, so offsets counted in characters would be one
    // too small from the comma onwards.
    const auto tokens = lex_formula("SUM(\xC3\xA9, 'a b'!C3)", false);
    ASSERT_TRUE(tokens.has_value());
    // Pairs of start and exclusive end. Each token starts where the previous one ended, blanks
    // included: the Func token covers "SUM(" as 0 to 4, the sheet token covers its quotes and the
    // "!" as 8 to 14, and Eof is empty at 17.
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected = {
        {0, 4}, {4, 6}, {6, 7}, {7, 8}, {8, 14}, {14, 16}, {16, 17}, {17, 17}};
    // This must stop the test on a mismatch, since the loop below indexes both lists by the same
    // counter.
    ASSERT_EQ(tokens->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*tokens)[i].start, expected[i].first) << i;
        EXPECT_EQ((*tokens)[i].end, expected[i].second) << i;
    }
}

TEST(LexerTest, Failures) {
    struct Case {
        const char* text;
        const char* message;
        // Zero-based byte offset. An unterminated or unbalanced piece is reported at its opening
        // character, a missing "!" just after the closing quote.
        std::uint64_t position;
    };
    // In "T[a']" the apostrophe escapes the bracket, so the "[" at 1 is never closed. "A1 #" fails
    // although "A1#" lexes, because the blank separates the mark from the reference. The literal
    // with the no-break space is split so that the "2" is not taken as another hex digit of the
    // escape. The invalid byte FF is shown as the replacement character U+FFFD.
    const Case cases[] = {
        {"1+\"abc", "unterminated text", 2},
        {"'abc", "unterminated sheet name", 0},
        {"'abc'A1", "expected ! after sheet name", 5},
        {"'abc'", "expected ! after sheet name", 5},
        {"#CIRC!", "unknown error literal", 0},
        {"A1 #", "unknown error literal", 3},
        {"#", "unknown error literal", 0},
        {"x+[a[b]", "unbalanced [", 2},
        {"T[a']", "unbalanced [", 1},
        {"1e400", "number too large `1e400`", 0},
        {"2+1234567890e300", "number too large `1234567890e300`", 2},
        {"1!", "unexpected character `!`", 1},
        {"!", "unexpected character `!`", 0},
        {"Sales[Q1]x]", "unexpected character `]`", 10},
        {"~", "unexpected character `~`", 0},
        {"1+\xC2\xA0"
         "2",
         "unexpected character `\xC2\xA0`", 2},
        {"\xFF", "unexpected character `\xEF\xBF\xBD`", 0},
    };
    for (const Case& c : cases) {
        const auto r = lex_formula(c.text, false);
        // Calling error() needs a failed result, so an input that lexes after all ends the whole
        // test here.
        ASSERT_FALSE(r.has_value()) << c.text;
        EXPECT_EQ(r.error().message, c.message) << c.text;
        EXPECT_EQ(r.error().position, c.position) << c.text;
    }
}

TEST(LexerTest, EofIsAlwaysLast) {
    // Covers no input, ordinary input and input of blanks only; for the empty string Eof is the
    // only token.
    for (const char* text : {"", "A1", "  "}) {
        const auto tokens = lex_formula(text, false);
        ASSERT_TRUE(tokens.has_value());
        const Token& eof = tokens->back();
        EXPECT_EQ(eof.kind, TokenKind::Eof);
        EXPECT_EQ(eof.start, std::string_view(text).size());
        EXPECT_EQ(eof.end, eof.start);
    }
}

// Fields other than the kind keep their defaults, and the tests below rely on that: a Sheet token
// made here has has_last false until it is set.
Token make(TokenKind kind) {
    Token t;
    t.kind = kind;
    return t;
}

TEST(LexerTest, TokenDescriptions) {
    auto number = [](double x) {
        Token t = make(TokenKind::Number);
        t.number = x;
        return token_description(t);
    };
    // Plain decimals always carry a point, and very large or small values switch to an exponent
    // without a plus sign or padding: 9999999999999998 is still written out, 1e16 is not. The
    // digits are just enough to read back the same double, hence the 17 digits for 0.1 + 0.2.
    EXPECT_EQ(number(2), "Number(2.0)");
    EXPECT_EQ(number(0.5), "Number(0.5)");
    EXPECT_EQ(number(0), "Number(0.0)");
    EXPECT_EQ(number(0.0001), "Number(0.0001)");
    EXPECT_EQ(number(9999999999999998), "Number(9999999999999998.0)");
    EXPECT_EQ(number(1e16), "Number(1e16)");
    EXPECT_EQ(number(1.5e-5), "Number(1.5e-5)");
    EXPECT_EQ(number(1.2345e300), "Number(1.2345e300)");
    EXPECT_EQ(number(0.1 + 0.2), "Number(0.30000000000000004)");

    auto with_text = [](TokenKind kind, std::string text) {
        Token t = make(kind);
        t.text = std::move(text);
        return token_description(t);
    };
    EXPECT_EQ(with_text(TokenKind::Op, "*"), "Op(\"*\")");
    // Quotes, backslashes and newlines get short escapes, and another control character becomes
    // its hex code in braces.
    EXPECT_EQ(with_text(TokenKind::Text, "a\"b\\c\n\x01"), "Text(\"a\\\"b\\\\c\\n\\u{1}\")");
    EXPECT_EQ(with_text(TokenKind::Word, "A1"), "Word(\"A1\")");
    EXPECT_EQ(with_text(TokenKind::Func, "SUM"), "Func(\"SUM\")");
    EXPECT_EQ(with_text(TokenKind::Struct, "[#All]"), "Struct(\"[#All]\")");

    Token b = make(TokenKind::Bool);
    b.boolean = true;
    EXPECT_EQ(token_description(b), "Bool(true)");
    Token e = make(TokenKind::Error);
    e.error = ErrorKind::Div0;
    EXPECT_EQ(token_description(e), "Error(Div0)");
    Token tr = make(TokenKind::Trim);
    tr.trim = TrimKind::Leading;
    EXPECT_EQ(token_description(tr), "Trim(Leading)");
    Token s = make(TokenKind::Sheet);
    s.text = "Data";
    EXPECT_EQ(token_description(s), "Sheet(\"Data\", None)");
    s.has_last = true;
    s.last = "Mar";
    EXPECT_EQ(token_description(s), "Sheet(\"Data\", Some(\"Mar\"))");

    EXPECT_EQ(token_description(make(TokenKind::RParen)), "`)`");
    EXPECT_EQ(token_description(make(TokenKind::Comma)), "`,`");
    EXPECT_EQ(token_description(make(TokenKind::Eof)), "end of formula");
    EXPECT_EQ(token_description(make(TokenKind::LParen)), "LParen");
    EXPECT_EQ(token_description(make(TokenKind::RBrace)), "RBrace");
    EXPECT_EQ(token_description(make(TokenKind::Colon)), "Colon");
    EXPECT_EQ(token_description(make(TokenKind::Space)), "Space");
    EXPECT_EQ(token_description(make(TokenKind::Semicolon)), "Semicolon");
}

TEST(LexerTest, TokenEqualityIgnoresPositions) {
    const auto a = lex_formula("A1+2", false);
    const auto b = lex_formula(" A1 + 2", false);
    ASSERT_TRUE(a && b);
    // The second text has Space tokens, so its "A1" is at index 1 and its "+" at index 3; the
    // matching tokens start at different offsets and still compare equal.
    EXPECT_EQ((*a)[0], (*b)[1]);
    EXPECT_EQ((*a)[1], (*b)[3]);
    EXPECT_FALSE((*a)[0] == (*a)[2]);
    Token x = make(TokenKind::Sheet), y = make(TokenKind::Sheet);
    x.text = y.text = "Jan";
    // Only the flag differs, as last is untouched in both, so has_last itself must take part in
    // the comparison.
    y.has_last = true;
    EXPECT_FALSE(x == y);
}

TEST(LexerTest, LooksLikeRefPart) {
    // One to three letters, digits, or letters then digits, each part with an optional "$". "zzz"
    // passes, so only the shape is checked and not whether such a column exists.
    for (const char* yes : {"A", "$XFD", "b7", "$B$7", "12", "$12", "ABC123", "zzz", "A$1"}) {
        EXPECT_TRUE(looks_like_ref_part(yes)) << yes;
    }
    // "ABCD1" and "Sheet1" have too many letters, "A$" has no digits after its "$", and "1A" has
    // the parts in the wrong order.
    for (const char* no : {"A$", "ABCD1", "$$1", "$", "", "A1B", "1A", "A.1", "Sheet1"}) {
        EXPECT_FALSE(looks_like_ref_part(no)) << no;
    }
}

TEST(LexFormulaInto, GivesTheSameTokensOverAReusedList) {
    // Shared by all rounds on purpose: the long first formula is followed by "1", so tokens left
    // over from the previous round would show up as a difference.
    std::vector<Token> tokens;
    for (const std::string_view text :
         {"SUM('My Data'!A1:B2,{1;2},\"x\")", "1", "Jan:Mar!C3+#REF!+TRUE", "A1 B1"}) {
        // An empty return value means success; otherwise it holds the error.
        ASSERT_FALSE(lex_formula_into(text, false, tokens)) << text;
        // Token equality ignores positions, so this compares kinds and payloads but not offsets.
        EXPECT_EQ(tokens, lex_formula(text, false).value()) << text;
    }
    // An error leaves the list as it was.
    const std::vector<Token> before = tokens;
    // The list still holds the tokens of "A1 B1" at this point, so the check for an unchanged list
    // is not made on an empty one.
    const auto error = lex_formula_into("\"open", false, tokens);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, lex_formula("\"open", false).error());
    EXPECT_EQ(tokens, before);
}

}  // namespace
}  // namespace calvix::formula
