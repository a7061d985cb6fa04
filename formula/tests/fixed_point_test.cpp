// formula/tests/fixed_point_test.cpp — printing is a fixed point of parsing:
// for generated formula texts of every node kind, parsing, printing and
// parsing the print again gives the same tree, and printing that gives the
// same text.
//
// The generator writes random but mostly valid formula text: nested operators
// with and without blanks, unary chains, intersections and ranges of
// reference-like operands, quoted and unquoted sheet names, 3-D spans,
// structured references with escapes, array constants, calls, missing
// arguments, the function forms SINGLE, ANCHORARRAY and _TRO_…, and numbers in
// every spelling — in the standard and in the localized convention. The seed
// is fixed, so every run checks the same formulas.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/tests/small_stack.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/tests/expr_dump.h"
#include "formula/walk.h"

namespace calvix::formula {
namespace {

using testing::dump;

// Generates formula texts and sends each through parse, print, parse and print again, expecting
// the same text and the same tree. FormulaGenerator writes a text by random recursive descent,
// check_fixed_point tests one text and counts it in a Tally, and run_generated loops over both and
// then checks the shares in the tally. Two further tests feed fixed texts and the deeply nested
// ones of DeepTrimGenerator into the same check. Texts depend on the seed and on the order of
// draws, so adding, removing or moving a draw changes the formulas that follow it.
class FormulaGenerator {
  public:
    // Both flags must match those given to the parser: localized chooses the separators and the
    // decimal point, and union_at_top allows a separator outside parentheses, which is otherwise
    // not generated.
    FormulaGenerator(std::uint64_t seed, bool localized, bool union_at_top)
        : state_(seed), localized_(localized), union_at_top_(union_at_top) {}

    // One text in five starts with "=". The draw for surrounding blanks is made only when there is
    // no "=", so about 8 in 100 texts (80% times 10%) get a blank at each end. The usual depth is
    // 1 to 6.
    std::string next() {
        std::string out;
        if (chance(20)) out += '=';
        if (!out.empty() || chance(90)) {
            expr(out, 1 + static_cast<int>(pick(6)));
        } else {
            out += ' ';
            expr(out, 3);
            out += ' ';
        }
        if (union_at_top_ && chance(30)) {
            out += arg_sep();
            expr(out, 2);
        }
        return out;
    }

  private:
    // splitmix64: the same sequence on every platform.
    std::uint64_t next_u64() {
        // The state only moves on by a fixed step; the mixing works on a copy and is not fed back.
        // Unsigned arithmetic wraps, so overflow is well defined here.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // n must not be 0, as it is the divisor. Results run from 0 to n - 1; the slight unevenness of
    // the remainder does not matter for such small n.
    std::size_t pick(std::size_t n) { return static_cast<std::size_t>(next_u64() % n); }
    // pick(100) gives 0 to 99, so chance(30) holds for the 30 values 0 to 29.
    bool chance(int percent) { return static_cast<int>(pick(100)) < percent; }
    template <std::size_t N>
    std::string_view one_of(const std::string_view (&items)[N]) {
        return items[pick(N)];
    }

    std::string_view arg_sep() const { return localized_ ? ";" : ","; }
    void blank(std::string& out) {
        // About 12 calls in 100 write a single blank and 3 in 100 a line break with a tab; the
        // other 85 write nothing.
        if (chance(15)) out += chance(80) ? " " : "\n\t";
    }

    // Writes one expression. Nested expressions get a smaller depth, and at 0 or below only a leaf
    // is written, which ends the recursion. Of 20 equally likely cases four are leaves, four
    // chains, three calls and two the special forms.
    void expr(std::string& out, int depth) {
        if (depth <= 0) {
            leaf(out);
            return;
        }
        switch (pick(20)) {
            case 0:
            case 1:
            case 2:
            case 3:
                leaf(out);
                return;
            case 4:
            case 5:
            case 6:
            case 7:
                chain(out, depth);
                return;
            case 8:
            case 9: {
                // Some entries stack two signs, and the operand may itself start with one, so
                // longer unary chains such as --@-x come up as well.
                static constexpr std::string_view kPrefix[] = {"-", "+", "@", "--", "-+", "@-"};
                out += one_of(kPrefix);
                expr(out, depth - 1);
                return;
            }
            case 10:
                expr(out, depth - 1);
                out += chance(80) ? "%" : "%%";
                return;
            case 11:
            case 12:
                paren(out, depth);
                return;
            case 13:
            case 14:
            case 15:
                call(out, depth);
                return;
            case 16:
                array(out);
                return;
            case 17:
                range_or_intersection(out, depth);
                return;
            default:
                special(out, depth);
                return;
        }
    }

    void chain(std::string& out, int depth) {
        static constexpr std::string_view kOps[] = {"+", "-",  "*", "/", "^",  "&",
                                                    "=", "<>", "<", ">", "<=", ">="};
        const std::string_view op = one_of(kOps);
        // Mostly 2 to 4 terms; one chain in ten has 2 to 13.
        const std::size_t terms = 2 + pick(chance(10) ? 12 : 3);
        for (std::size_t i = 0; i < terms; ++i) {
            if (i > 0) {
                blank(out);
                // The operator drawn first is repeated in at least 70 of 100 places, which gives
                // long runs of equal precedence; the others mix precedences within one chain.
                out += chance(70) ? op : one_of(kOps);
                blank(out);
            }
            expr(out, depth - 1);
        }
    }

    // Writes a parenthesised expression, at times extended to a union. Each further member is
    // written with a chance of 25%, so the list ends by itself after a few.
    void paren(std::string& out, int depth) {
        out += '(';
        blank(out);
        expr(out, depth - 1);
        // Inside parentheses a separator is the union operator.
        while (chance(25)) {
            out += arg_sep();
            blank(out);
            // Members after the first are reference-like, as a union joins references and not
            // values.
            refish(out, depth - 1);
        }
        blank(out);
        out += ')';
        // A second pair of parentheses directly after the first makes the first the callee of a
        // call, as in (x)(1).
        if (chance(10)) {
            out += '(';
            expr(out, depth - 1);
            out += ')';
        }
    }

    // Writes a call with 0 to 4 arguments. The names include some in lower or mixed case, some
    // with prefixes, and A1, which reads as a cell unless "(" follows. SINGLE, ANCHORARRAY and
    // _TRO_ALL get arbitrary argument lists here, whereas special gives them one operand.
    void call(std::string& out, int depth) {
        static constexpr std::string_view kFuncs[] = {
            "SUM",         "if",
            "INDEX",       "VLOOKUP",
            "MAX",         "_xlfn.XLOOKUP",
            "_xlws.SORT",  "_xlfn._xlws.FILTER",
            "_xludf.mine", "TRIMRANGE",
            "LOG10",       "F.DIST",
            "NOW",         "A1",
            "Sum",         "LET",
            "SINGLE",      "ANCHORARRAY",
            "_TRO_ALL",    "choose",
            "Données",
        };
        out += one_of(kFuncs);
        out += '(';
        args(out, depth, pick(5));
        if (chance(8)) {
            // A call of the result: LAMBDA(x,x*2)(5), F(1)(2).
            out += '(';
            args(out, depth, pick(3));
        }
    }

    // An argument list after its "(", closing ")" included.
    void args(std::string& out, int depth, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) {
                out += arg_sep();
                blank(out);
            }
            // The separator is already written, so skipping leaves an empty place as in F(1,,2).
            // With a count of 1 the result is F(), the same text as for no arguments.
            if (chance(12)) continue;  // a missing argument
            expr(out, depth - 1);
        }
        // Needs an argument before it: with a count of 0 the separator would make two empty places
        // out of an empty list.
        if (chance(5) && count > 0) out += arg_sep();  // a trailing missing one
        blank(out);
        out += ')';
    }

    // Writes an array constant of 1 to 3 rows by 1 to 3 columns. The column count is drawn once,
    // before the loops, so the rows have equal length. The elements are constants, never
    // expressions.
    void array(std::string& out) {
        const std::size_t rows = 1 + pick(3);
        const std::size_t cols = 1 + pick(3);
        out += '{';
        for (std::size_t r = 0; r < rows; ++r) {
            if (r > 0) out += ';';
            for (std::size_t c = 0; c < cols; ++c) {
                // In the localized convention a comma is the decimal point and a semicolon already
                // parts the rows, so the columns are parted by a backslash: {1,5\2;3\4}.
                if (c > 0) out += localized_ ? "\\" : ",";
                switch (pick(6)) {
                    case 0:
                        out += chance(50) ? "-" : "+";
                        number(out);
                        break;
                    case 1:
                        text(out);
                        break;
                    case 2:
                        boolean(out);
                        break;
                    case 3:
                        error(out);
                        break;
                    default:
                        number(out);
                        break;
                }
            }
        }
        out += '}';
    }

    // Writes two reference-like operands with a colon or a blank between them. Of 100, about 51
    // have a tight colon, 9 a colon with a blank on one side, and 40 only the blank, which is the
    // intersection operator.
    void range_or_intersection(std::string& out, int depth) {
        refish(out, depth - 1);
        if (chance(60)) {
            out += chance(85) ? ":" : (chance(50) ? " :" : ": ");
        } else {
            out += ' ';
        }
        refish(out, depth - 1);
    }

    // Operands that read as references: cells, areas, sheet references,
    // names, table references, INDEX calls, parenthesised references.
    void refish(std::string& out, int depth) {
        switch (pick(9)) {
            case 0:
            case 1:
                ref(out);
                return;
            case 2:
                name(out);
                return;
            case 3:
                structured(out);
                return;
            case 4:
                out += "INDEX(";
                ref(out);
                out += arg_sep();
                number(out);
                out += ')';
                return;
            case 5:
                out += '(';
                ref(out);
                out += ')';
                return;
            case 6:
                out += "#REF!";
                return;
            case 7:
                // The nested pair costs two levels, one here and one in range_or_intersection. At
                // depth 0 or below a plain reference is written, which ends the mutual recursion.
                if (depth > 0) {
                    range_or_intersection(out, depth - 1);
                    return;
                }
                ref(out);
                return;
            default:
                cell(out, true);
                return;
        }
    }

    // Writes the less common forms: function spellings of operators, spill, trims, immediate
    // LAMBDA calls, long chains, and ranges whose sides carry sheet names.
    void special(std::string& out, int depth) {
        switch (pick(12)) {
            case 0:
                out += chance(70) ? "SINGLE(" : "_xlfn.SINGLE(";
                expr(out, depth - 1);
                out += ')';
                return;
            case 1:
                out += "ANCHORARRAY(";
                // Mostly a single cell, which the spill operator can also be written after;
                // otherwise ref may give an area, rows or columns, where the function form is the
                // one to keep.
                if (chance(80)) {
                    sheet_prefix(out);
                    cell(out, false);
                } else {
                    ref(out);
                }
                out += ')';
                return;
            case 2: {
                static constexpr std::string_view kTro[] = {"_TRO_ALL(", "_TRO_LEADING(",
                                                            "_TRO_TRAILING(", "_xlfn._TRO_ALL("};
                out += one_of(kTro);
                // Half of the operands are ranges or intersections, a third single references, and
                // a sixth arbitrary expressions, which cannot be taken for granted as the operand
                // of a trim operator.
                switch (pick(6)) {
                    case 0:
                    case 1:
                        ref(out);
                        break;
                    case 2:
                    case 3:
                    case 4:
                        range_or_intersection(out, depth - 1);
                        break;
                    default:
                        expr(out, depth - 1);
                        break;
                }
                out += ')';
                return;
            }
            case 3:
            case 4:
                // The spill operator after a single cell.
                if (chance(30)) sheet_prefix(out);
                cell(out, false);
                out += '#';
                return;
            case 5:
            case 6:
                trim_operator(out);
                return;
            case 7:
                out += "LAMBDA(x";
                out += arg_sep();
                out += "x*2)(";
                expr(out, depth - 1);
                out += ')';
                return;
            case 8:
                out += "_xleta.";
                out += chance(50) ? "sum" : "Max";
                return;
            case 9: {
                // A long chain of one operator.
                const std::size_t terms = 50 + pick(200);
                for (std::size_t i = 0; i < terms; ++i) {
                    if (i > 0) out += chance(50) ? "+" : "-";
                    if (chance(80)) {
                        cell(out, true);
                    } else {
                        number(out);
                    }
                }
                return;
            }
            case 10:
                // Digits before ":" read as a row range.
                out += std::to_string(1 + pick(50));
                out += chance(50) ? ":" : ":$";
                out += std::to_string(1 + pick(50));
                return;
            default: {
                // References with sheet parts on both sides of ":"; a second
                // sheet other than the first is quoted, or the lexer reads
                // "A1:Other!" as a 3-D span.
                const std::size_t at = out.size();
                sheet_prefix(out, false);
                const std::string first = out.substr(at);
                cell(out, true);
                out += ':';
                if (chance(50)) {
                    out += first;
                } else {
                    out += "'Other'!";
                }
                if (chance(50)) {
                    cell(out, true);
                } else {
                    name(out);
                }
                return;
            }
        }
    }

    // Writes a trim in its operator form, with rows, columns or cells on its sides. One case puts
    // an INDEX call on the right, which is a reference only by its result.
    void trim_operator(std::string& out) {
        static constexpr std::string_view kTrim[] = {".:", ":.", ".:."};
        const std::string_view op = one_of(kTrim);
        if (chance(25)) sheet_prefix(out);
        switch (pick(4)) {
            case 0:
                out += std::to_string(1 + pick(20));
                out += op;
                out += chance(50) ? "$" : "";
                out += std::to_string(1 + pick(20));
                return;
            case 1:
                // A number up to 29 is fine here, since column reduces it to the size of its list.
                out += column(pick(30));
                out += op;
                out += column(pick(30));
                return;
            case 2:
                cell(out, true);
                out += op;
                out += "INDEX(B:B";
                out += arg_sep();
                out += "9)";
                return;
            default:
                cell(out, true);
                out += op;
                cell(out, true);
                return;
        }
    }

    // ---- leaves ----

    void leaf(std::string& out) {
        switch (pick(12)) {
            case 0:
            case 1:
            case 2:
                number(out);
                return;
            case 3:
                text(out);
                return;
            case 4:
                boolean(out);
                return;
            case 5:
                error(out);
                return;
            case 6:
            case 7:
            case 8:
                ref(out);
                return;
            case 9:
                name(out);
                return;
            case 10:
                structured(out);
                return;
            default:
                // Spans are switched off because a name can belong to one sheet but not to a run
                // of sheets.
                sheet_prefix(out, false);
                name(out);
                return;
        }
    }

    // Appends n digits, or nothing for 0. Unless leading_zero_ok is set the first is 1 to 9, so
    // the count of digits is also the count of significant ones.
    void digits(std::string& out, std::size_t n, bool leading_zero_ok) {
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t d = (i == 0 && !leading_zero_ok) ? 1 + pick(9) : pick(10);
            out += static_cast<char>('0' + d);
        }
    }

    void number(std::string& out) {
        const char point = localized_ ? ',' : '.';
        if (chance(2)) {
            // More digits than 15: the print keeps 15 of them.
            digits(out, 16 + pick(6), false);
            if (chance(50)) {
                out += point;
                digits(out, 1 + pick(6), true);
            }
            return;
        }
        switch (pick(7)) {
            case 0:
                digits(out, 1 + pick(4), false);
                return;
            case 1:
                digits(out, 1 + pick(5), false);
                out += point;
                digits(out, 1 + pick(6), true);
                return;
            case 2:
                // No digit before the point, as in .25.
                out += point;
                digits(out, 1 + pick(4), true);
                return;
            case 3:
                digits(out, 1 + pick(3), false);
                if (chance(50)) {
                    out += point;
                    // pick(4) may be 0, which leaves a bare point before the exponent, as in
                    // 12.E5.
                    digits(out, pick(4), true);
                }
                out += chance(50) ? 'e' : 'E';
                if (chance(60)) out += chance(50) ? '+' : '-';
                // At most two exponent digits after at most three digits before the point keep the
                // value far inside the range of a double, so overflow to infinity does not arise.
                digits(out, 1 + pick(2), true);
                return;
            case 4:
                digits(out, 2 + pick(3), true);
                return;  // leading zeros: 007
            case 5:
                out += "0";
                return;
            default:
                digits(out, 1 + pick(2), false);
                return;
        }
    }

    // Writes a text literal of 0 to 4 pieces. A quote appears only doubled, so it cannot end the
    // literal early; separators, a backslash and the error text inside must come through as plain
    // characters.
    void text(std::string& out) {
        static constexpr std::string_view kPieces[] = {"a", "Hello", " ", "\"\"",  "'", "x,y",
                                                       "é", "日本",  ";", "#REF!", "\\"};
        out += '"';
        const std::size_t n = pick(5);
        for (std::size_t i = 0; i < n; ++i) out += one_of(kPieces);
        out += '"';
    }

    void boolean(std::string& out) {
        static constexpr std::string_view kBools[] = {"TRUE", "FALSE", "true", "False"};
        out += one_of(kBools);
    }

    void error(std::string& out) {
        static constexpr std::string_view kErrors[] = {
            "#NULL!", "#DIV/0!",       "#VALUE!", "#REF!",  "#NAME?", "#NUM!",
            "#N/A",   "#GETTING_DATA", "#spill!", "#calc!", "#n/a"};
        out += one_of(kErrors);
    }

    // Picks a column by position, reduced to the list's size so that n may be larger. The list has
    // one, two and three letters, lower case, and XFD, the last column.
    static std::string column(std::size_t n) {
        static constexpr std::string_view kCols[] = {"A",  "B",   "C",  "Z", "AA",
                                                     "AZ", "XFD", "IV", "b", "xe"};
        return std::string(kCols[n % std::size(kCols)]);
    }

    // Writes one cell. With dollars set, column and row each get their "$" on a separate draw, so
    // the four combinations occur; the row 007 has zeros that must not survive as part of the
    // reference.
    void cell(std::string& out, bool dollars) {
        if (dollars && chance(30)) out += '$';
        out += column(pick(10));
        if (dollars && chance(30)) out += '$';
        static constexpr std::string_view kRows[] = {"1",       "2",     "10", "99",
                                                     "1048576", "65536", "007"};
        out += one_of(kRows);
    }

    // Writes a reference, in about a third of cases with a sheet part. Half are single cells;
    // areas, row ranges and column ranges share the rest. The ends are drawn separately, so
    // reversed ranges such as 90:$3 occur.
    void ref(std::string& out) {
        if (chance(35)) sheet_prefix(out);
        switch (pick(6)) {
            case 0:
            case 1:
            case 2:
                cell(out, true);
                return;
            case 3:
                cell(out, true);
                out += ':';
                cell(out, true);
                return;
            case 4:
                if (chance(50)) out += '$';
                out += std::to_string(1 + pick(100));
                out += ':';
                if (chance(50)) out += '$';
                out += std::to_string(1 + pick(100));
                return;
            default:
                if (chance(50)) out += '$';
                out += column(pick(10));
                out += ':';
                if (chance(50)) out += '$';
                out += column(pick(10));
                return;
        }
    }

    // A sheet part; `spans` allows 3-D spans (names take none).
    void sheet_prefix(std::string& out, bool spans = true) {
        // Many of these names need their quotes, for they would otherwise read as something else:
        // a number, a cell, a boolean, or a name cut at a blank, "-" or "!". 'Data' does not need
        // them, and an inner apostrophe is doubled.
        static constexpr std::string_view kSheets[] = {
            "Data!",   "Sheet1!",  "'My Data'!", "'It''s'!",     "'2024'!", "'A1'!",
            "'TRUE'!", "'R1C1'!",  "Jan:Mar!",   "'Jan 1:Mar'!", "'Data'!", "Données!",
            "'a-b'!",  "'x!y'!",   "sheet1!",    "'Jan:Mar'!",   "'.x'!",   "a.b!",
            "'日本'!", "Q1:'Q4'!", "'Q1:Q''4'!",
        };
        std::string_view p = one_of(kSheets);
        if (p == "Q1:'Q4'!") p = "'Q1:Q4'!";  // a quote must cover the whole span
        // A colon here marks a span, quoted or not, and callers that pass spans as false get one
        // plain sheet instead.
        if (!spans && p.find(':') != std::string_view::npos) p = "Data!";
        out += p;
    }

    void name(std::string& out) {
        // Several names come close to other tokens: ABCD1 has one letter too many for a cell, XFE1
        // lies one column past XFD, TRUE1 starts like a boolean, and A1. and .x have a dot where a
        // trim operator could begin or end.
        static constexpr std::string_view kNames[] = {
            "Rate",    "x", "_tax", "tax.rate", "n\\2", "a?b", "R1C1",  "TRUE1",
            "Données", "ß", "日本", "ABCD1",    "A1.",  ".x",  "Sales", "XFE1"};
        std::string_view n = one_of(kNames);
        // Backslash is a separator in the localized convention's arrays only,
        // but keep it out of localized names to stay readable.
        if (localized_ && n == "n\\2") n = "n_2";
        out += n;
    }

    void structured(std::string& out) {
        // The empty entry gives a reference without a table name, so each bracket part is also
        // tried on its own.
        static constexpr std::string_view kTables[] = {"Sales", "",        "Tbl1",
                                                       "tbl.x", "Données", "true"};
        // The parts vary blanks, letter case, empty names, repeated items and escapes. [Q1'[old']]
        // names the column Q1[old], and ['#n] a column #n that is not a special item.
        static constexpr std::string_view kParts[] = {
            "[Amount]",
            "[ Amount ]",
            "[[#Headers],[Q1]:[Q4]]",
            "[#All]",
            "[ #all ]",
            "[@Amount]",
            "[@[Unit Price]]",
            "[@]",
            "[]",
            "[[#This Row],Amount]",
            "[[A] [B]]",
            "[Q1'[old']]",
            "[[#Data],[#Totals],[Q1]]",
            "[a''b]",
            "['#n]",
            "[[@x]]",
            "[[]]",
            "[[#This Row],[]]",
            "[[ x]]",
            "[@[ x]]",
            "[[#This Row],[A]:[B]]",
            "[#This Row]",
            "[[#Data],[#Data]]",
            "[@[a,b]]",
            "[x:y]",
        };
        out += one_of(kTables);
        out += one_of(kParts);
    }

    std::uint64_t state_;
    bool localized_;
    bool union_at_top_;
};

// A tree whose print is known to read back as another tree: one with a
// number of more than 15 significant digits, which the print rounds.
bool has_lossy_node(const Expr& e) {
    // Prints each number on its own and reads it back; one that changes marks the whole tree. For
    // example 12345678901234567 rounded to 15 digits is 12345678901234600, another double.
    // from_chars takes "." as the point whatever the locale.
    bool lossy = false;
    visit(e, [&lossy](Node n) {
        if (!n.is(ExprKind::Number)) return;
        const std::string t = formula_text(n);
        double back = 0;
        std::from_chars(t.data(), t.data() + t.size(), back);
        if (back != n.number()) lossy = true;
    });
    return lossy;
}

// Counts over many checks. Texts the parser refuses are generated minus accepted, and lossy ones
// are among the accepted.
struct Tally {
    std::size_t generated = 0;
    std::size_t accepted = 0;
    std::size_t lossy = 0;
};

// Checks the fixed point for one text; false (with a message) on failure.
::testing::AssertionResult check_fixed_point(const std::string& text, bool localized,
                                             bool union_at_top, Tally& tally) {
    ++tally.generated;
    const auto first = parse_formula(text, localized, union_at_top);
    // Refusing a text is not a failure, since the generator does not promise valid ones. Callers
    // must therefore look at the accepted count, or a parser that refused everything would pass.
    if (!first) return ::testing::AssertionSuccess();
    ++tally.accepted;
    const std::string print1 = formula_text(*first);
    // The print is in the standard convention even for localized input, hence false here.
    // union_at_top is passed on, because a union at the top is printed without parentheses around
    // it.
    const auto second = parse_formula(print1, false, union_at_top);
    if (!second) {
        return ::testing::AssertionFailure()
               << "text: " << text << "\nprint: " << print1
               << "\ndoes not parse: " << second.error().message << " at "
               << second.error().position << "\ntree: " << dump(*first);
    }
    const std::string print2 = formula_text(*second);
    // The texts are compared before the trees, so this part of the check holds for lossy formulas
    // too.
    if (print2 != print1) {
        return ::testing::AssertionFailure()
               << "text: " << text << "\nprint: " << print1 << "\nprint again: " << print2;
    }
    // The first tree still has the digits that the print dropped, so comparing it with the second
    // would fail by design. The second and third both come from rounded text and must agree.
    if (has_lossy_node(*first)) {
        ++tally.lossy;
        // The first print settles it: from there on the trees agree.
        const auto third = parse_formula(print2, false, union_at_top);
        if (!third || !Expr::eq(*second, *third)) {
            return ::testing::AssertionFailure()
                   << "text: " << text << "\nprint: " << print1 << "\nunstable tree";
        }
        return ::testing::AssertionSuccess();
    }
    // An equal second print does not prove equal trees, since two different trees might share one
    // spelling; this comparison rules that out.
    if (!Expr::eq(*first, *second)) {
        return ::testing::AssertionFailure()
               << "text: " << text << "\nprint: " << print1 << "\ntree:       " << dump(*first)
               << "\ntree again: " << dump(*second);
    }
    return ::testing::AssertionSuccess();
}

// Runs the check on count texts from one seed. It stops after 10 failures, so that a broad fault
// does not flood the log; the shares below are then taken over the texts tried so far.
void run_generated(std::uint64_t seed, bool localized, bool union_at_top, std::size_t count) {
    FormulaGenerator gen(seed, localized, union_at_top);
    Tally tally;
    std::size_t failures = 0;
    for (std::size_t i = 0; i < count && failures < 10; ++i) {
        const std::string text = gen.next();
        const auto r = check_fixed_point(text, localized, union_at_top, tally);
        if (!r) {
            ++failures;
            ADD_FAILURE() << r.message();
        }
    }
    // The property is only as strong as the share of texts the parser takes.
    EXPECT_GE(tally.accepted * 100, tally.generated * 90)
        << tally.accepted << " of " << tally.generated;
    // Multiplied out to stay in integers and avoid dividing by zero. With 18000 accepted texts up
    // to 1800 may be lossy; above that, too many would skip the comparison of the first tree with
    // the second.
    EXPECT_LE(tally.lossy * 100, tally.accepted * 10)
        << tally.lossy << " lossy of " << tally.accepted;
    std::printf("%zu generated, %zu accepted, %zu lossy\n", tally.generated, tally.accepted,
                tally.lossy);
}

TEST(FixedPointTest, GeneratedFormulas) {
    run_generated(0x5EED0001, false, false, 20000);
}

TEST(FixedPointTest, GeneratedFormulasWithUnionAtTheTop) {
    run_generated(0x5EED0002, false, true, 5000);
}

// Only the first parse reads the localized text; the later ones read the standard print. Comparing
// their trees thus also shows that both conventions lead to the same tree.
TEST(FixedPointTest, GeneratedLocalizedFormulasPrintInTheStandardConvention) {
    run_generated(0x5EED0003, true, false, 5000);
}

// Hand-picked texts that the generator reaches only by chance.
TEST(FixedPointTest, CornerCases) {
    const char* texts[] = {
        "1 :3",
        "A1 : .x",
        "x :'Data'!A1",
        "TRUE:'Data'!A1",
        "A1. :B2",
        "SINGLE(A1):B1",
        "A1 SINGLE(B1)",
        "ANCHORARRAY(A1) B1",
        "B1:ANCHORARRAY(A1)",
        "Data!A1:ANCHORARRAY(B1)",
        "A1:_TRO_ALL(B1:C2)",
        "_TRO_ALL(x:y)",
        "_TRO_ALL(1 :3)",
        "_TRO_TRAILING(A1:.x)",
        "Data!A:B:'Data'!C1",
        "'A:Data'!B1",
        "Data!A1:'A:Data'!B1",
        "Sales[[@x]]",
        "Sales[[#This Row],[]]",
        "Sales[[]]",
        "'My Data'!Rate:'Data'!Rate",
        "x:Data!A1#",
        "SINGLE(A1#)",
        "@A1#",
        "-A1:B2%",
        "A1:B1:C1",
        "(A1):(B1)",
        "A1:B1 C1:D1%",
        "{1,2;3,4}",
        "{-0}",
        "'A[1'!x",
        "'a]!'!x:y",
        "(VLO,FN%.:1.81)",
        "(a,b%.:c.:d)",
        // Trims beside the tokens the lexer would glue to their operators,
        // and beside the words the parser would pair across them.
        "_TRO_ALL(1:$A1)",
        "_TRO_LEADING(x:3:5) y",
        "_TRO_LEADING(_TRO_LEADING(_TRO_LEADING(x:y):y):y)",
        "N1.:1.:.$A1",
        "_TRO_TRAILING(x:_TRO_LEADING(A1:B2))",
        "_TRO_ALL(_TRO_ALL(x:B2):ANCHORARRAY(C3))",
        "1 .:A:B",
        "_TRO_ALL(1 :A):B",
        "$1 .:2:_TRO_ALL(3:4)",
        "_TRO_ALL(x:-y)%",
        "_TRO_ALL(TRUE:x) y",
        "z _TRO_ALL(\"t\":x)",
        "_TRO_TRAILING(x:'My S'!A1)",
        "x: .L(J)",
        "x: .T[a]",
        // A trimmed row range ends in digits, which drop an intersection
        // blank after them.
        "_TRO_LEADING(3:5) A1",
        "_TRO_ALL(Data!3:5) y",
        "x:_TRO_TRAILING(3:5) y",
        "(_TRO_ALL(3:5)) A1",
        // A name keeps its "_xleta." prefix only beside a range or trim
        // operator, so an "@" over it stays there too.
        "@1:@_xleta.X:y",
        "@_xleta.X.:.y",
        "@_XLETA.ab:.y",
        "-@_xleta.X:y",
        "@@_xleta.X:y1:@_xleta.X:y",
        "@@@_xleta.X.:.y",
        "@-@_xleta.X:y",
        // Row digits before ":" and a function or table whose name starts
        // like a row part would read as a row range.
        "1: $2()",
        "1:\r$2(A1)",
        "12: $3[x]",
    };
    Tally tally;
    for (const char* t : texts) {
        EXPECT_TRUE(check_fixed_point(t, false, false, tally));
    }
    // A refused text passes check_fixed_point, so without this count a corner case the parser no
    // longer takes would drop out unnoticed.
    EXPECT_EQ(tally.accepted, std::size(texts));

    const char* with_union[] = {"VLO,FN%.:1.81", "a,b%%:.c", "x y,z%.:.A1:B2",
                                "a,b%:.x:\u05bba$ta!A1", "q,_TRO_ALL(a%:b)", "x.:-a,b",
                                "a,b%.:.X!#REF!", "a,b%:Y:.A:F!#REF!",
                                // After a trim operator ending in "." an "@"
                                // would end the operator: SINGLE is written.
                                "a,b%:.SINGLE(d)", "a,b%.:.SINGLE(SINGLE(d))", "a,b%:.SINGLE(-d)%",
                                "a,b%:.ANCHORARRAY(SINGLE(d))"};
    // A tally of its own, so that its accepted count can be compared with the size of this list
    // alone.
    Tally union_tally;
    for (const char* t : with_union) {
        EXPECT_TRUE(check_fixed_point(t, false, true, union_tally));
    }
    EXPECT_EQ(union_tally.accepted, std::size(with_union));
}

// Trims nested to the nesting limit and chained over the whole length limit,
// mixed with the operators beside which their spelling changes: every print
// must read back (no deeper than the parser takes) as the same tree, on a
// small stack.
class DeepTrimGenerator {
  public:
    explicit DeepTrimGenerator(std::uint64_t seed) : state_(seed) {}

    // Starts from one word and wraps it 20 to 219 times. The length is tested before each wrap,
    // and a wrap adds only a few short pieces, so a text ends at most slightly above 7000
    // characters.
    std::string next() {
        std::string s(one_of(kWords));
        const int levels = 20 + static_cast<int>(pick(200));
        for (int i = 0; i < levels && s.size() < 7000; ++i) wrap(s);
        return s;
    }

  private:
    static constexpr std::string_view kWords[] = {
        "y",         "B2",   "1",   "Data!C3", "INDEX(A:A,2)", "-x", "@z", "ANCHORARRAY(A1)",
        "'My S'!D4", "TRUE", "A:C", "3:5",     "R.",           "$1"};
    // The words that may stand right after an operator ending in ".". Those of kWords that start
    // with a sign, "@" or a quote are left out, and so are ANCHORARRAY(A1) and "R.".
    static constexpr std::string_view kPlain[] = {"y",    "B2",  "1",   "Data!C3", "INDEX(A:A,2)",
                                                  "TRUE", "A:C", "3:5", "$1"};
    static constexpr std::string_view kOps[] = {".:", ":.", ".:.", ":"};
    static constexpr std::string_view kIntersected[] = {"y",   "B2:C3", "Data!C3", "INDEX(A:A,2)",
                                                        "A1#", "(x)"};
    static constexpr std::string_view kTro[] = {"_TRO_LEADING(", "_TRO_TRAILING(", "_TRO_ALL("};

    // Replaces s by a larger expression with the old s inside, so that each call adds an operator,
    // a function form or a pair of parentheses around what is there.
    void wrap(std::string& s) {
        // Drawn before the case is chosen, even for cases that do not use it, so it takes one draw
        // from the sequence in each call.
        const std::string w(one_of(kWords));
        switch (pick(16)) {
            case 0:
            case 1:
            case 2:
                // The function form puts the old text on the left side of a range: y becomes
                // _TRO_ALL(y:B2).
                s = std::string(one_of(kTro)) + s + ":" + w + ")";
                return;
            case 3:
            case 4:
            case 5:
            case 6:
            case 7: {
                // ":." and ".:." take only a word right after them.
                const std::string_view op = one_of(kOps);
                // Appended without parentheses, so precedence decides what the operator takes as
                // its left side: after -x it is x and not the whole text. A blank comes before the
                // operator in one case of three.
                s += (pick(3) == 0 ? " " : "") + std::string(op) +
                     std::string(op.back() == '.' ? one_of(kPlain) : w);
                return;
            }
            case 8:
                // Here the trim is the right operand of another range, the side on which a plain
                // operator spelling would regroup the chain to the left.
                s = w + ":" + std::string(one_of(kTro)) + s + ":" + w + ")";
                return;
            case 9:
                s = "(" + s + ")";
                return;
            case 10:
                s += "%";
                return;
            case 11:
                s = pick(2) ? "-" + s : "SINGLE(" + s + ")";
                return;
            case 12:
                s = "@" + s;
                return;
            case 13:
                // The parentheses make the whole old text the left operand of the intersection;
                // without them the blank would bind to its last part only.
                s = "(" + s + ") " + std::string(one_of(kIntersected));
                return;
            default:
                // The separator is inside parentheses, so this is a union and also parses with
                // union_at_top off.
                s = "(" + s + "," + w + ")";
                return;
        }
    }

    std::uint64_t next_u64() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t pick(std::uint64_t n) { return next_u64() % n; }
    template <std::size_t N>
    std::string_view one_of(const std::string_view (&items)[N]) {
        return items[pick(N)];
    }

    std::uint64_t state_;
};

TEST(FixedPointTest, DeepAndLongTrimsOnASmallStack) {
    std::vector<std::string> texts;
    // A left chain of trims, each reading the previous one as its left side.
    std::string chain = "A1";
    while (chain.size() < 8000) chain += ".:B1";
    // "A1" and 2000 times ".:B1" make 8002 characters, and as many trims nested on the left.
    texts.push_back(chain);
    std::string mixed = "x";
    while (mixed.size() < 8000) mixed += "%.:y:.2 .:.z";
    // 667 repeats of 12 characters after the "x" make 8005. Each repeat mixes percent, the three
    // trim operators, digits and a blank.
    texts.push_back(mixed);
    // The same nested in function forms up to the nesting limit: printed as
    // operators they nest less, never more.
    std::string nested = "x:y";
    for (int i = 0; i < 254; ++i) nested = "_TRO_LEADING(" + nested + "):A1";
    // With this outer call the text has 255 nested function forms, in 4331 characters, so here the
    // nesting is put to the test and not the length.
    texts.push_back("_TRO_ALL(" + nested + ")");
    DeepTrimGenerator gen(0x5EED0004);
    for (int i = 0; i < 300; ++i) texts.push_back(gen.next());

    Tally tally;
    std::vector<Expr> trees;
    for (const std::string& t : texts) {
        // Each text is checked under both settings, so the tally counts it twice; the setting must
        // not change how these texts round-trip.
        for (const bool union_at_top : {false, true}) {
            EXPECT_TRUE(check_fixed_point(t, false, union_at_top, tally));
            // Parsed once more because check_fixed_point does not hand out its tree. The trees are
            // kept so that the small stack below has only the printing to carry.
            if (auto e = parse_formula(t, false, union_at_top)) trees.push_back(std::move(*e));
        }
    }
    // The parser's own recursion is bounded by the nesting limit; the
    // printer's must not grow with the nesting or the chain at all.
    std::size_t printed = 0;
    calvix::testing::run_on_small_stack([&] {
        for (const Expr& e : trees) printed += formula_text(e).size();
    });
    // Uses the sum of the lengths, so the printing has a result that is checked, and fails if no
    // tree was collected.
    EXPECT_GT(printed, 0u);
    // Most of the generated texts must parse for the check to mean much.
    EXPECT_GE(tally.accepted * 2, tally.generated) << tally.accepted << " of " << tally.generated;
}

}  // namespace
}  // namespace calvix::formula
