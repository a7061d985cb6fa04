// bench/formula_corpus.h — a fixed corpus of realistic formulas for the
// formula benchmarks: references and ranges (relative, absolute, whole rows
// and columns), functions nested three deep, IF chains, array constants,
// structured references, 3-D references, names and text with quotes, each
// 20 to 120 characters long. The same seed always gives the same corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace calvix::bench {

// Builds random formula text top down: one draw picks a shape, and the shape's builder draws its
// functions, operands and references in turn. One CorpusRandom is passed by reference through all
// the builders, so each draw moves the state that later draws start from. Adding a draw, or an
// entry to a list, therefore changes the formulas that follow even with the same seed.
// formula_corpus drives the process and keeps only the texts of a fitting length.
class CorpusRandom {
  public:
    explicit CorpusRandom(std::uint64_t seed) : state_(seed) {}
    // The state only steps by an odd constant and the mixing works on a copy, so a seed of 0 is as
    // good as another and the state repeats only after 2^64 calls.
    std::uint64_t next() {
        // splitmix64: small, fast and identical on every platform.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        // Multiplying carries bits upwards only, so the shifts first fold the high bits into the
        // low ones. below() takes a remainder and so leans on those low bits.
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n-1. n must be positive: zero would divide by zero, and a negative n would turn
    // into a huge unsigned divisor.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // N comes from the array, so a list can grow without a count to update. The pointer returned
    // is to a string literal, which stays valid even when the array was a temporary made from a
    // braced list.
    template <std::size_t N>
    const char* pick(const char* const (&items)[N]) {
        return items[below(static_cast<int>(N))];
    }

  private:
    std::uint64_t state_;
};

namespace corpus_detail {

inline std::string column(CorpusRandom& r) {
    static const char* const kCols[] = {"A", "B", "C",  "D",  "E",  "F", "G",
                                        "H", "K", "AA", "AB", "BC", "XF"};
    return r.pick(kCols);
}

inline std::string cell(CorpusRandom& r) {
    std::string s;
    // For column B and row 7, styles 0 to 3 give B7, $B$7, $B7 and B$7.
    const int style = r.below(4);  // relative, absolute, mixed both ways
    if (style == 1 || style == 2) s += '$';
    s += column(r);
    if (style == 1 || style == 3) s += '$';
    // Rows run from 1 to 500, since A1 notation has no row 0.
    s += std::to_string(1 + r.below(500));
    return s;
}

inline std::string range(CorpusRandom& r) {
    // Half of the draws fall to default. Columns and cells are drawn independently, so a range may
    // run backwards, as in K:B; whole rows cannot, since the first is at most 20 and the second at
    // least 21.
    switch (r.below(6)) {
        case 0:
            return column(r) + ":" + column(r);
        case 1:
            return std::to_string(1 + r.below(20)) + ":" + std::to_string(21 + r.below(20));
        case 2:
            return "$" + column(r) + "$1:$" + column(r) + "$" + std::to_string(10 + r.below(990));
        default:
            return cell(r) + ":" + cell(r);
    }
}

inline std::string sheet_prefix(CorpusRandom& r) {
    // Each prefix carries its own "!" so that a reference can follow directly. Names with a space
    // or an apostrophe are quoted, with the apostrophe doubled inside.
    static const char* const kSheets[] = {"Data!",      "'Sales 2024'!", "Jan:Mar!", "Summary!",
                                          "'Q1 Plan'!", "'It''s'!",      "Sheet2!"};
    return r.pick(kSheets);
}

inline std::string reference(CorpusRandom& r) {
    // Half of the references are plain cells and a third carry a sheet prefix.
    switch (r.below(6)) {
        case 0:
            return sheet_prefix(r) + cell(r);
        case 1:
            return sheet_prefix(r) + range(r);
        case 2:
            return range(r);
        default:
            return cell(r);
    }
}

inline std::string text_literal(CorpusRandom& r) {
    // The outer quotes belong to the formula text, and a quote inside the text is doubled, as
    // formula syntax asks.
    static const char* const kTexts[] = {
        "\"High\"", "\"n/a\"", "\"\"", "\"He said \"\"hi\"\"\"", "\"Total: \"", "\"Q1\"",
        "\"Yes\"",  "\"No\"",  "\"-\""};
    return r.pick(kTexts);
}

inline std::string name(CorpusRandom& r) {
    static const char* const kNames[] = {"Rate",        "TaxRate",   "Total_Sales",
                                         "Budget.2024", "Threshold", "Data!Limit"};
    return r.pick(kNames);
}

inline std::string structured(CorpusRandom& r) {
    static const char* const kStruct[] = {"Sales[Amount]",
                                          "Sales[[#Headers],[Q1]:[Q4]]",
                                          "[@Price]",
                                          "Orders[[#This Row],[Qty]]",
                                          "Sales[[#Totals],[Amount]]",
                                          "Staff[@[Unit Price]]",
                                          "Sales[#All]"};
    return r.pick(kStruct);
}

inline std::string number(CorpusRandom& r) {
    static const char* const kNumbers[] = {"0",   "1",    "2",    "10",      "100",
                                           "0.5", "1.25", "1E-3", "3.14159", "1000000"};
    return r.pick(kNumbers);
}

inline std::string operand(CorpusRandom& r) {
    switch (r.below(8)) {
        case 0:
            return number(r);
        case 1:
            return name(r);
        case 2:
            return text_literal(r);
        default:
            return reference(r);
    }
}

// argument and function_call call each other, so one has to be declared ahead.
inline std::string function_call(CorpusRandom& r, int depth);

inline std::string argument(CorpusRandom& r, int depth) {
    // The depth is tested first, so at 0 nothing is drawn here and the recursion ends. A call
    // started with depth 2 can hold one of depth 1 and that one of depth 0: three functions deep
    // at most.
    if (depth > 0 && r.below(3) == 0) return function_call(r, depth - 1);
    switch (r.below(10)) {
        case 0:
        case 1:
            return operand(r) + r.pick({"+", "-", "*", "/", "&", ">", "<=", "<>"}) + operand(r);
        case 2:
            return structured(r);
        default:
            return operand(r);
    }
}

inline std::string function_call(CorpusRandom& r, int depth) {
    static const char* const kFuncs[] = {"SUM",     "AVERAGE", "MAX",       "MIN",     "ROUND",
                                         "COUNTIF", "VLOOKUP", "INDEX",     "IFERROR", "TEXT",
                                         "LEN",     "ABS",     "SUMPRODUCT"};
    std::string s = r.pick(kFuncs);
    s += '(';
    // The count ignores which function was picked, so VLOOKUP with a single argument can come out.
    // The text has to parse, not to calculate.
    const int args = 1 + r.below(3);
    for (int i = 0; i < args; ++i) {
        if (i) s += ',';
        s += argument(r, depth);
    }
    s += ')';
    return s;
}

inline std::string if_chain(CorpusRandom& r) {
    std::string s;
    const int links = 1 + r.below(3);
    // Drawn once, before the loop, so that all links of the chain test the same cell.
    const std::string subject = cell(r);
    for (int i = 0; i < links; ++i) {
        // Each IF is left open at its last argument, where the next IF or the closing text goes.
        // Three links on B7 test >90, >80 and >70.
        s += "IF(" + subject + ">" + std::to_string(90 - 10 * i) + "," + text_literal(r) + ",";
    }
    s += text_literal(r);
    // One parenthesis for each IF opened above.
    s += std::string(static_cast<std::size_t>(links), ')');
    return s;
}

inline std::string array_constant(CorpusRandom& r) {
    static const char* const kArrays[] = {"{1,2,3;4,5,6}", "{\"a\",\"b\";TRUE,FALSE}",
                                          "{-1,0.5,#N/A}", "{1;2;3;4}",
                                          "{\"Jan\",\"Feb\",\"Mar\"}"};
    switch (r.below(3)) {
        case 0:
            // The std::string comes first because two character pointers cannot be joined with +.
            return std::string("SUM(") + r.pick(kArrays) + "*" + reference(r) + ")";
        case 1:
            return "VLOOKUP(" + cell(r) + ",{1,\"x\";2,\"y\";3,\"z\"},2,FALSE)";
        default:
            return std::string("INDEX(") + r.pick(kArrays) + ",1,2)";
    }
}

inline std::string formula(CorpusRandom& r) {
    switch (r.below(8)) {
        case 0:
            return if_chain(r);
        case 1:
            return array_constant(r);
        case 2:
            return function_call(r, 2) + r.pick({"+", "*", "&", "-"}) + argument(r, 1);
        case 3:
            return "SUM(" + structured(r) + ")*" + name(r);
        case 4:
            return operand(r) + r.pick({"+", "-", "*", "/"}) + "(" + operand(r) +
                   r.pick({"+", "-"}) + operand(r) + ")" + r.pick({"*", "^", "/"}) + number(r);
        default:
            return function_call(r, 2);
    }
}

}  // namespace corpus_detail

// `count` formulas (without "="), each 20 to 120 characters.
inline std::vector<std::string> formula_corpus(std::size_t count = 1000,
                                               std::uint64_t seed = 20240601) {
    CorpusRandom r(seed);
    std::vector<std::string> out;
    out.reserve(count);
    // The loop counts kept formulas, not tries. Rejected ones still use up draws, and count has no
    // effect on the draws, so a smaller corpus from the same seed is the beginning of a larger
    // one.
    while (out.size() < count) {
        std::string f = corpus_detail::formula(r);
        // SUM([@Price])*Rate has 18 characters and is dropped; INDEX({1;2;3;4},1,2) has exactly 20
        // and stays. Duplicates are not filtered out.
        if (f.size() >= 20 && f.size() <= 120) out.push_back(std::move(f));
    }
    return out;
}

}  // namespace calvix::bench
