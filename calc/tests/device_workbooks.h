// calc/tests/device_workbooks.h — the workbooks of the device comparison
// (calc/tests/device_compare.h), generated over whole columns and rows.
//
// A workbook holds four read columns A:D of values of every kind (numbers,
// -0, magnitudes near 1e308 and 1e-308, fractions whose sums are exact in no
// order, texts, numbers stored as text, logicals, errors, blanks, formula
// cells), spills and legacy arrays of one and of several rows standing in
// them and beside them (E), criteria cells in G1:G4 and formulas from H5 on,
// each family the devices reach written over whole columns, whole rows and
// bounded ranges, some filled down a few rows. Rounds of edits (values,
// spills and formulas changed, cells cleared), full recalculations, undo and
// redo follow; the pass runs on one thread or several. Some workbooks hold
// more: sixteen and more read columns I:Y beyond the formulas, read whole
// (a criteria range of 16 columns, a stack of them, a call that pairs them
// with a spill of a whole column in AH); a value or a format in the sheet's
// last cell; a second sheet the formulas read; rests that do not add
// exactly (x+0.1 over a whole column or row); cells typed again with what
// they held. No GoogleTest here: the fuzz target builds it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "core/value.h"

namespace calvix::calc::device_testing {

// Where the generator's choices come from: a seeded sequence, or the bytes
// of a fuzz input, three a choice, and once they are spent a sequence seeded
// by them (a short input still makes a whole workbook).
class Choices {
  public:
    explicit Choices(std::uint64_t seed) : state_(seed) {}
    Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {
        state_ = 0xCBF29CE484222325ull;  // FNV-1a
        for (std::size_t i = 0; i < size; ++i) state_ = (state_ ^ data[i]) * 0x100000001B3ull;
    }

    // A number in [0, n), n at least 1.
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }
    bool percent(std::uint32_t p) { return below(100) < p; }
    template <class T, std::size_t N>
    const T& pick(const T (&options)[N]) {
        return options[below(N)];
    }

  private:
    std::uint64_t next() {
        if (at_ + 3 <= size_) {
            const std::uint64_t v =
                std::uint64_t{data_[at_]} << 16 | data_[at_ + 1] << 8 | data_[at_ + 2];
            at_ += 3;
            return v;
        }
        // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::uint64_t state_ = 0;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t at_ = 0;
};

// One cell written: a value, a formula ("=…"), a legacy array formula over
// `block`, or the cell cleared.
struct CellWrite {
    CellRef at;
    Value value;
    std::string formula;
    std::optional<RangeRef> block;
    bool clear = false;
    std::uint32_t sheet = 0;  // index of the sheet written
    bool bold = false;        // the cell's style sets bold (a format alone, without a value)
};

struct Round {
    enum class Kind { Edit, RecalcAll, Undo, Redo };
    Kind kind = Kind::Edit;
    std::vector<CellWrite> writes;
};

struct Script {
    std::vector<Round> rounds;
    unsigned threads = 1;
    std::uint32_t sheets = 1;  // Sheet1, Sheet2, …
};

// ---------------------------------------------------------------------------
// Texts of cells and values, for the report of a difference.

inline std::string a1_of(CellRef at) {
    return CellRef{at.row, at.col}.to_a1();
}

inline std::string value_text(const Value& v) {
    char buf[40];
    switch (v.kind()) {
        case ValueKind::Empty:
            return "(blank)";
        case ValueKind::Number:
            std::snprintf(buf, sizeof buf, "%.17g", v.as_number());
            return buf;
        case ValueKind::Bool:
            return v.as_bool() ? "TRUE" : "FALSE";
        case ValueKind::Error:
            return std::string(error_literal(v.as_error()));
        case ValueKind::Text:
            return "\"" + std::string(v.as_text()) + "\"";
        default:
            return "(array)";
    }
}

inline std::string write_text(const CellWrite& w) {
    std::string s = (w.sheet == 0 ? "" : "Sheet" + std::to_string(w.sheet + 1) + "!") +
                    a1_of(w.at) + (w.bold ? " bold" : "") + " ";
    if (w.clear) return s + "cleared";
    if (w.block) return s + "{" + w.formula + "} over " + w.block->to_a1();
    if (!w.formula.empty()) return s + w.formula;
    return s + value_text(w.value);
}

// The script as lines, to reproduce a difference by hand.
inline std::string script_text(const Script& script) {
    std::string s = "threads " + std::to_string(script.threads) + ", sheets " +
                    std::to_string(script.sheets) + "\n";
    for (const Round& r : script.rounds) {
        switch (r.kind) {
            case Round::Kind::Edit:
                s += "edit:";
                break;
            case Round::Kind::RecalcAll:
                s += "recalculate all\n";
                continue;
            case Round::Kind::Undo:
                s += "undo\n";
                continue;
            case Round::Kind::Redo:
                s += "redo\n";
                continue;
        }
        for (const CellWrite& w : r.writes) s += "  " + write_text(w) + "\n";
    }
    return s;
}

// ---------------------------------------------------------------------------
// The generator.

class Generator {
  public:
    explicit Generator(Choices& c) : c_(c) {}

    Script script() {
        Script s;
        s.threads = c_.percent(35) ? 4 : 1;
        rows_ = c_.percent(20) ? 1100 : 3 + c_.below(12);
        powers_ = c_.percent(70);
        constants_ = c_.percent(30);
        wide_ = rows_ < 100 && c_.percent(30);
        s.sheets = sheets_ = c_.percent(25) ? 2 : 1;
        Round first;
        for (std::uint32_t col = 0; col < 4; ++col)
            for (std::uint32_t r = 0; r < rows_; ++r)
                if (!c_.percent(rows_ > 100 ? 0 : 12)) first.writes.push_back(data_cell(r, col));
        if (wide_) {
            for (std::uint32_t col = kFirstWideCol; col <= kLastWideCol; ++col)
                for (std::uint32_t r = 0; r < rows_; ++r)
                    if (c_.percent(70)) first.writes.push_back(wide_cell(r, col));
        }
        if (c_.percent(wide_ ? 60 : 15)) first.writes.push_back(tall_spill());
        for (std::uint32_t sheet = 1; sheet < sheets_; ++sheet)
            for (std::uint32_t col = 0; col < 4; ++col)
                for (std::uint32_t r = 0; r < rows_ && r < 20; ++r)
                    if (c_.percent(60)) {
                        CellWrite w = data_cell(r, col);
                        w.sheet = sheet;
                        first.writes.push_back(std::move(w));
                    }
        numbers_ = rows_ < 100 && c_.percent(50);
        if (numbers_)
            for (std::uint32_t r = 0; r < rows_; ++r) first.writes.push_back(numbers_cell(r));
        if (c_.percent(wide_ ? 40 : 10)) first.writes.push_back(last_cell());
        typed_ = first.writes;
        const std::uint32_t spills = c_.below(4);
        for (std::uint32_t i = 0; i < spills; ++i) first.writes.push_back(spill_cell());
        for (std::uint32_t r = 0; r < 4; ++r) first.writes.push_back(criteria_cell(r));
        const std::uint32_t formulas = 2 + c_.below(4);
        // The first of the devices' own families, whatever the workbook.
        for (std::uint32_t i = 0; i < formulas; ++i) add_formula(first.writes, i == 0);
        s.rounds.push_back(std::move(first));
        const std::uint32_t rounds = c_.below(3);
        for (std::uint32_t i = 0; i < rounds; ++i) s.rounds.push_back(later_round());
        return s;
    }

  private:
    static constexpr std::uint32_t kFirstFormulaRow = 4;  // H5
    // The wide read columns: I:X is sixteen whole columns, I:Y seventeen,
    // and the tall spill stands in AH.
    static constexpr std::uint32_t kFirstWideCol = 8;   // I
    static constexpr std::uint32_t kLastWideCol = 24;   // Y
    static constexpr std::uint32_t kTallSpillCol = 33;  // AH

    // A number of the wide columns, now and then another value.
    CellWrite wide_cell(std::uint32_t row, std::uint32_t col) {
        static const double kNumbers[] = {1, 2, 3, 7, 100, 101, 160, 0.1, -1, 1e16, -1e16};
        CellWrite w;
        w.at = CellRef{row, col};
        w.value = c_.percent(80) ? Value::number(c_.pick(kNumbers)) : data_value();
        return w;
    }
    // A number of the numbers' column F: sums of them round, and their order
    // of addition shows.
    CellWrite numbers_cell(std::uint32_t row) {
        static const double kNumbers[] = {1, 0.1, 1e16, -1e16, 0.7, 3, -0.3, 2.5};
        CellWrite w;
        w.at = CellRef{row, 5};  // F
        w.value = Value::number(c_.pick(kNumbers));
        return w;
    }
    // A spill of a whole column (or most of one) in AH.
    CellWrite tall_spill() {
        static const char* const kSpills[] = {"=SEQUENCE(1048576)", "=SEQUENCE(1048575)",
                                              "=SEQUENCE(1048576,1,0.1)"};
        CellWrite w;
        w.at = CellRef{0, kTallSpillCol};
        w.formula = c_.pick(kSpills);
        return w;
    }
    // The sheet's last cell: a value, or only a format.
    CellWrite last_cell() {
        CellWrite w;
        w.at = CellRef{1048575, 16383};  // XFD1048576
        if (c_.percent(50)) {
            w.bold = true;
        } else {
            w.value = Value::number(c_.percent(50) ? 1 : 0.1);
        }
        return w;
    }

    Value data_value() {
        static const double kNumbers[] = {
            1, 2, 3, -1, 0, 0.1, 0.2, 0.3, 1e16, -1e16, 100, 500000, 1048576, 2.5, -7,
        };
        static const double kFar[] = {
            8.98846567431158e307,
            -8.98846567431158e307,
            1e308,
            -1e308,
            1.7976931348623157e308,
            1e-308,
            -1e-308,
            4.9e-324,
            2.2250738585072014e-308,
        };
        static const char* const kTexts[] = {"k1", "k2", "k1", "abc", "", "5", "0", "TRUE", "k*"};
        static const ErrorKind kErrors[] = {ErrorKind::NA, ErrorKind::Div0, ErrorKind::Value};
        const std::uint32_t kind = c_.below(100);
        if (kind < 38) return Value::number(c_.pick(kNumbers));
        if (kind < 48) return Value::number(c_.pick(kFar));
        if (kind < 52) return Value::number(-0.0);
        if (kind < 74) return Value::text_from_str(c_.pick(kTexts));
        if (kind < 82) return Value::boolean(c_.percent(50));
        if (kind < 88) return Value::error(c_.pick(kErrors));
        return Value();
    }

    CellWrite data_cell(std::uint32_t row, std::uint32_t col) {
        CellWrite w;
        w.at = CellRef{row, col};
        if (c_.percent(rows_ > 100 || constants_ ? 0 : 6)) {
            static const char* const kFormulas[] = {"=ROW()*2", "=1/0", "=\"k\"&MOD(ROW(),2)",
                                                    "=-0", "=ROW()-3"};
            w.formula = c_.pick(kFormulas);
            return w;
        }
        if (rows_ > 100) {
            // A long column: zeros under a few numbers near the top of the
            // range whose sums in the cells' order stay within it.
            w.value = Value::number(row < 3 || (!powers_ && c_.percent(1)) ? large() : 0.0);
            return w;
        }
        w.value = data_value();
        return w;
    }

    // Powers of two (sums exact in any order while they stay in range), or
    // numbers of many bits.
    double large() {
        static const double kPowers[] = {8.98846567431158e307, -8.98846567431158e307,
                                         4.49423283715579e307, -8.98846567431158e307};
        static const double kMixed[] = {
            8.98846567431158e307, -8.98846567431158e307, 1e308, -1e308, 1, -0.1};
        return powers_ ? c_.pick(kPowers) : c_.pick(kMixed);
    }

    // A spill or a legacy array in a read column, below the data, or beside
    // the read columns (E).
    CellWrite spill_cell() {
        static const char* const kSpills[] = {
            "=SEQUENCE(3)",     "=SORT(C1:C3)",
            "={1;2;3}",         "=SEQUENCE(2,1,5)",
            "=SEQUENCE(1,1)",   "=SEQUENCE(1,2)",
            "=C1:C3*2",         "=TRANSPOSE({\"k1\",\"k2\"})",
            "=SEQUENCE(4,1,0)", "=IF(SEQUENCE(3),\"k1\")",
        };
        CellWrite w;
        const std::uint32_t col = constants_ ? 4 : c_.below(5);
        const std::uint32_t row = col == 4 ? c_.below(rows_ + 2) : rows_ + c_.below(4);
        w.at = CellRef{row, col};
        if (c_.percent(30)) {
            const std::uint32_t height = c_.percent(50) ? 1 : 2 + c_.below(2);
            w.block = RangeRef{w.at, CellRef{row + height - 1, col}};
            static const char* const kArrays[] = {"=C1:C3*3", "=A1:A3", "=ROW(A1:A3)", "=-B1:B3"};
            w.formula = c_.pick(kArrays);
            return w;
        }
        w.formula = c_.pick(kSpills);
        return w;
    }

    CellWrite criteria_cell(std::uint32_t row) {
        static const char* const kTexts[] = {"k1", ">0", "<=2",  "<>k1", "k*",
                                             "=",  "<>", ">=-1", "?1"};
        CellWrite w;
        w.at = CellRef{row, 6};  // G
        // A header the database functions find among the read columns'.
        if (row == 0 && c_.percent(35)) {
            w.formula = c_.percent(50) ? "=$A$1" : "=$B$1";
            return w;
        }
        if (c_.percent(60)) {
            w.value = Value::text_from_str(c_.pick(kTexts));
        } else {
            w.value = data_value();
        }
        return w;
    }

    std::string col() { return std::string(1, char('A' + c_.below(4))); }
    // The lines a formula reads: whole columns, columns bounded by the data,
    // or whole rows (the column's letter naming one of the rows 1 to 4).
    enum class Shape { Column, Bounded, Row };
    Shape shape() {
        const std::uint32_t p = c_.below(100);
        return p < 35 ? Shape::Column : p < 65 || rows_ > 100 ? Shape::Bounded : Shape::Row;
    }
    std::string line(Shape shape, const std::string& x) {
        const std::string on = sheets_ > 1 && c_.percent(25) ? "Sheet2!" : "";
        switch (shape) {
            case Shape::Column:
                return on + x + ":" + x;
            case Shape::Bounded:
                return on + "$" + x + "$1:$" + x + "$" + std::to_string(rows_);
            case Shape::Row:
                break;
        }
        const std::string r = std::to_string(1 + (x[0] - 'A'));
        return r + ":" + r;
    }
    std::string range(const std::string& x) { return line(shape(), x); }
    // A cell and a rectangle of the read columns, as a call over a few
    // neighbours names them.
    std::string few_cells() {
        // Most of the time in the numbers' column F, when there is one: its
        // sums are exact in no order.
        if (numbers_ && c_.percent(60)) {
            const std::string r = std::to_string(1 + c_.below(rows_));
            const std::string s = std::to_string(1 + c_.below(rows_));
            const std::string t = std::to_string(1 + c_.below(rows_));
            return "F" + r + ",F" + s + ":F" + t;
        }
        const std::string x = col(), y = col();
        const std::string r = std::to_string(1 + c_.below(rows_));
        const std::string s = std::to_string(1 + c_.below(rows_));
        return col() + r + "," + x + (c_.percent(50) ? "$" : "") + r + ":" + y + s;
    }
    std::string number() {
        static const char* const kNumbers[] = {"0",   "1",      "2",       "3",       "5",
                                               "100", "500000", "1048576", "1048577", "-1",
                                               "0.5", "1E+308", "0.1",     "0.3"};
        return c_.pick(kNumbers);
    }
    std::string criterion() {
        static const char* const kWritten[] = {"\"k1\"", "\">0\"",         "\"<2\"", "\"<>k1\"",
                                               "\"k*\"", "\"\"",           "\"<>\"", "2",
                                               "TRUE",   "\">=\"&-1E+308", "\"=0\"", "\"#N/A\""};
        static const char* const kComputed[] = {"\">\"&(ROW()-100)", "\"<\"&(ROW()-5)",
                                                "\">\"&$G$1", "\"<>\"&$G$2", "\">=\"&ROW()"};
        const std::uint32_t how = c_.below(3);
        if (how == 0) return c_.pick(kWritten);
        if (how == 1) return "$G$" + std::to_string(1 + c_.below(4));
        return c_.pick(kComputed);
    }
    std::string lookup_value() {
        static const char* const kValues[] = {"\"k1\"", "\"k2\"", "2", "0",
                                              "TRUE",   "\"\"",   "5", "3"};
        if (c_.percent(25)) return "$G$" + std::to_string(1 + c_.below(4));
        return c_.pick(kValues);
    }
    std::string op() {
        static const char* const kOps[] = {
            "=", "<>", "<", "<=", ">", ">=", "+", "-", "*", "/", "^"};
        return c_.pick(kOps);
    }
    // An array that stands for a whole column beside ROW of one.
    std::string rest_array(const std::string& y) {
        const std::string n = number();
        switch (c_.below(5)) {
            case 0:
                return y + ":" + y + "+" + n;
            case 1:
                return "(" + y + ":" + y + "*0+" + n + ")";
            case 2:
                return "(" + y + ":" + y + ">" + n + ")";
            case 3:
                return y + ":" + y;
            default:
                return "(" + y + ":" + y + "-" + n + ")";
        }
    }
    std::string line_numbers(const std::string& x) {
        switch (c_.below(4)) {
            case 0:
                return "(ROW(" + x + ":" + x + ")-1)";
            case 1:
                return "(ROW(" + x + ":" + x + ")+2)";
            default:
                return "ROW(" + x + ":" + x + ")";
        }
    }

    std::string criteria_formula() {
        const Shape sh = shape();
        const std::string rx = line(sh, col()), ry = line(sh, col()), rz = line(sh, col());
        switch (c_.below(9)) {
            case 0:
                return "=SUMIF(" + rx + "," + criterion() + (c_.percent(50) ? "," + ry : "") + ")";
            case 1:
                return "=COUNTIF(" + rx + "," + criterion() + ")";
            case 2:
                return "=AVERAGEIF(" + rx + "," + criterion() + "," + ry + ")";
            case 3:
                return "=SUMIFS(" + ry + "," + rx + "," + criterion() +
                       (c_.percent(40) ? "," + rz + "," + criterion() : "") + ")";
            case 4:
                return "=COUNTIFS(" + rx + "," + criterion() +
                       (c_.percent(50) ? "," + rz + "," + criterion() : "") + ")";
            case 5:
                return "=AVERAGEIFS(" + ry + "," + rx + "," + criterion() + ")";
            case 6:
                return "=MINIFS(" + ry + "," + rx + "," + criterion() + ")";
            case 7:
                return "=MAXIFS(" + ry + "," + rx + "," + criterion() + ")";
            default:
                return database_formula();
        }
    }
    // A database function over the read columns (whole, bounded by the
    // data, or the rows 1 to 4), the criteria in G: two rows, four, or the
    // whole column, whose blank rows past the used cells select every
    // record; the field none, a number (past the read columns too) or a
    // header read from the database.
    std::string database_formula() {
        static const char* const kFns[] = {"DSUM",   "DAVERAGE", "DCOUNT", "DCOUNTA",
                                           "DGET",   "DMAX",     "DMIN",   "DPRODUCT",
                                           "DSTDEV", "DSTDEVP",  "DVAR",   "DVARP"};
        static const char* const kFields[] = {"", "1", "2", "4", "9", "$A$1", "$C$1"};
        static const char* const kCriteria[] = {"G1:G2", "G1:G4", "G:G", "G2:G3"};
        const std::uint32_t p = c_.below(100);
        const std::string db = p < 55   ? std::string("A:D")
                               : p < 85 ? "$A$1:$D$" + std::to_string(rows_)
                                        : std::string("1:4");
        const std::string fn = c_.pick(kFns);
        // DCOUNT and DCOUNTA count the selected records without a field.
        const bool counts = fn == "DCOUNT" || fn == "DCOUNTA";
        const std::string field = counts && c_.percent(50) ? "" : c_.pick(kFields);
        return "=" + fn + "(" + db + "," + field + "," + c_.pick(kCriteria) + ")";
    }
    std::string grouping_formula() {
        const std::string x = col(), y = col(), z = col();
        const Shape sh = shape();
        const std::string lx = line(sh, x), ly = line(sh, y), lz = line(sh, z);
        static const char* const kFns[] = {"SUM", "COUNT", "MAX", "MIN", "COUNTA", "AVERAGE"};
        const std::string fn = c_.pick(kFns);
        switch (c_.below(4)) {
            case 0:
                return "=ROWS(GROUPBY(" + lx + "," + ly + "," + fn + ",0,0))";
            case 1:
                return "=INDEX(GROUPBY(" + lx + "," + ly + "," + fn + ",0,0)," +
                       std::to_string(1 + c_.below(3)) + ",2)";
            case 2:
                return "=COLUMNS(PIVOTBY(" + lx + "," + lz + "," + ly + "," + fn + ",0,0,0,0))";
            default:
                return "=TAKE(GROUPBY(" + lx + "," + ly + "," + fn + ",0,0),3)";
        }
    }

    std::string line_formula() {
        const std::string x = col(), y = col();
        const std::string rows = line_numbers(x);
        const std::string other = rest_array(y);
        // = and <> half the time: one number inside a run may equal a rest.
        const std::string o = c_.percent(50) ? (c_.percent(50) ? "=" : "<>") : op();
        const bool left = c_.percent(70);
        const std::string cmp = left ? rows + o + other : other + o + rows;
        // Whole rows are read whole (they keep no rest), at a sixty-fourth
        // of a whole column's cost.
        switch (c_.percent(20) ? 8 : c_.below(8)) {
            case 0:
                return "=SUM(--(" + cmp + "))";
            case 1:
                return "=MATCH(TRUE," + cmp + ",0)";
            case 2:
                return "=XMATCH(TRUE," + cmp + ")";
            case 3:
                return "=MAX(--(" + cmp + "))";
            case 4:
                return "=ROWS(FILTER(ROW(" + x + ":" + x + ")," + cmp + "))";
            case 5:
                return "=XLOOKUP(TRUE," + cmp + ",ROW(" + x + ":" + x + "))";
            case 6:
                return "=SUMPRODUCT(--(" + cmp + "))";
            case 7:
                return "=SUM(IF(" + y + ":" + y + ">" + number() + "," + rows + ",0))";
            default:
                // Whole rows: COLUMN of a line beside a row read early.
                return "=SUM(--(COLUMN(" + std::to_string(1 + c_.below(3)) + ":" +
                       std::to_string(1 + c_.below(3)) + ")" + o + "(" +
                       std::to_string(1 + c_.below(4)) + ":" + std::to_string(1 + c_.below(4)) +
                       "+" + number() + ")))";
        }
    }

    std::string lookup_formula() {
        const std::string x = col(), y = col();
        const Shape sh = shape();
        const std::string lx = line(sh, x), ly = line(sh, y);
        const std::string v = lookup_value();
        switch (c_.below(8)) {
            case 0:
                return "=MATCH(" + v + "," + lx + ",0)";
            case 1:
                return "=MATCH(" + v + "," + lx + ",1)";
            case 2:
                return "=XMATCH(" + v + "," + lx + ",0," + (c_.percent(50) ? "-1" : "1") + ")";
            case 3:
                return "=XLOOKUP(" + v + "," + lx + "," + ly + ",\"none\")";
            case 4:
                return "=VLOOKUP(" + v + ",A:D," + std::to_string(1 + c_.below(4)) + ",FALSE)";
            case 5:
                return "=INDEX(" + ly + ",MATCH(" + v + "," + lx + ",0))";
            case 6:
                return "=HLOOKUP(" + v + "," + std::to_string(1 + c_.below(2)) + ":" +
                       std::to_string(3 + c_.below(2)) + ",2,FALSE)";
            default:
                return "=COUNT(MATCH(" + v + "," + lx + ",0))";
        }
    }

    std::string order_formula() {
        const std::string x = col(), y = col();
        const Shape sh = shape();
        const std::string lx = line(sh, x), ly = line(sh, y);
        const std::string rx = lx;
        const std::string k = std::to_string(1 + c_.below(3));
        switch (c_.below(12)) {
            case 0:
                return "=MAX(" + rx + ")";
            case 1:
                return "=MIN(" + rx + ")";
            case 10:
                return "=MAX(" + few_cells() + ")";
            case 11:
                return "=MIN(" + few_cells() + ")";
            case 2:
                return "=LARGE(" + rx + "," + k + ")";
            case 3:
                return "=SMALL(" + rx + "," + k + ")";
            case 4:
                return "=MEDIAN(" + rx + ")";
            case 5:
                return "=RANK(" + lookup_value() + "," + rx + ")";
            case 6:
                return "=MAX(ROW(" + lx + ")*(" + ly + ">" + number() + "))";
            case 7:
                return "=LARGE(" + ly + "*" + number() + "," + k + ")";
            case 8:
                return "=PERCENTILE(" + rx + ",0.5)";
            default:
                return "=MIN(" + line_numbers(x) + op() + ly + ")";
        }
    }

    std::string aggregate_formula() {
        const std::string x = col(), y = col();
        const Shape sh = shape();
        const std::string lx = line(sh, x), ly = line(sh, y);
        const std::string rx = lx;
        switch (c_.below(13)) {
            case 10:
                return "=SUM(" + few_cells() + ")";
            case 11:
                return "=AVERAGE(" + few_cells() + ")" + op() + number();
            case 12:
                return "=SUM(" + few_cells() + ")*2-MAX(" + few_cells() + ")+MIN(" + few_cells() +
                       ")";
            case 0:
                return "=SUM(" + rx + ")";
            case 1:
                return "=COUNT(" + rx + ")";
            case 2:
                return "=COUNTA(" + rx + ")";
            case 3:
                return "=COUNTBLANK(" + rx + ")";
            case 4:
                return "=AVERAGE(" + rx + ")";
            case 5:
                return "=SUMPRODUCT(" + lx + "," + ly + ")";
            case 6:
                return "=SUMPRODUCT((" + lx + ">" + number() + ")*" + ly + ")";
            case 7:
                return "=SUM(" + lx + "*" + ly + ")";
            case 8:
                return "=SUM(" + std::to_string(1 + c_.below(4)) + ":" +
                       std::to_string(1 + c_.below(4)) + ")";
            default:
                return "=SUMPRODUCT(--(" + lx + "=" + lookup_value() + "))";
        }
    }

    std::string formula() {
        // A long column is read by the criteria functions most: their
        // summaries and sorted views start at a thousand cells.
        if (rows_ > 100 && c_.percent(50)) return criteria_formula();
        if (wide_ && c_.percent(50)) return wide_formula();
        if (c_.percent(40)) return device_formula();
        switch (c_.below(7)) {
            case 0:
            case 1:
                return criteria_formula();
            case 2:
                return line_formula();
            case 3:
                return lookup_formula();
            case 4:
                return c_.percent(50) ? order_formula() : grouping_formula();
            case 5:
                return database_formula();
            default:
                return aggregate_formula();
        }
    }

    // A range of the wide columns: sixteen or seventeen of them.
    std::string wide() { return c_.percent(50) ? "I:X" : "I:Y"; }
    // Formulas over the wide columns, and calls that pair them with AH.
    std::string wide_formula() {
        const std::string w = wide();
        switch (c_.below(10)) {
            case 0:
                return "=COUNTIFS(" + w + "," + criterion() + ")";
            case 1:
                return "=SUMIFS(" + w + "," + w + "," + criterion() + ")";
            case 2:
                return std::string(c_.percent(50) ? "=MAXIFS(" : "=MINIFS(") + w + "," + w + "," +
                       criterion() + ")";
            case 3:
                return "=AVERAGEIFS(" + w + "," + w + "," + criterion() + ")";
            case 4:
                return std::string(c_.percent(50) ? "=COUNT(VSTACK(" : "=SUM(VSTACK(") + w + "))";
            case 5: {
                static const char* const kFns[] = {"COUNTA",   "MAX", "MIN",  "MEDIAN",
                                                   "AVERAGEA", "SUM", "COUNT"};
                return "=" + std::string(c_.pick(kFns)) + "(" + w + ",AH:AH)";
            }
            case 6:
                return "=SUBTOTAL(" + std::string(c_.percent(50) ? "9" : "3") + "," + w + ")";
            case 7:
                return "=SUM(" + w + ")";
            case 8:
                // A call that pairs the cells of its ranges, or an operator
                // over the wide columns: sixteen whole columns pass the
                // array limit, and the plain evaluation steps every element
                // where the devices step the rest once.
                if (c_.percent(50)) return "=SUMPRODUCT(" + w + "," + w + ")";
                return "=SUMPRODUCT(--(" + w + ">" + number() + "))";
            default:
                return "=COUNTIF(" + w + "," + criterion() + ")";
        }
    }

    // The functions of the devices the other families reach seldom: the
    // subtotals' walks, sorts by number keys, LAMBDA applied over rests,
    // IF and a sign over rests, stacks, rests that do not add exactly.
    std::string device_formula() {
        const std::string x = col(), y = col();
        const Shape sh = shape();
        const std::string lx = line(sh, x), ly = line(sh, y);
        // The rests that do not add exactly are read over the numbers' column
        // where there is one: a text or an error elsewhere makes the whole an
        // error.
        const std::string wx = numbers_ && c_.percent(60) ? "F:F" : x + ":" + x;
        const std::string wy = y + ":" + y;
        const std::string n = number();
        // A LAMBDA is called once an element on the plain side: a million
        // calls over a whole column take seconds a recalculation under the
        // sanitizers, so one formula of a workbook calls it over a whole
        // column (where the devices call it once for the rest) and the
        // others over whole rows (read whole, 16,384 cells).
        const std::string rx = line(Shape::Row, x), ry = line(Shape::Row, y);
        const auto lambda_over = [&](const std::string& whole) {
            if (lambda_column_) return rx;
            lambda_column_ = true;
            return whole;
        };
        // The cases in turn from a chosen one, a workbook's second a stride
        // on from its first: over a run of workbooks, each case comes about
        // as often, so a short run reaches every device.
        if (device_case_ == kDeviceCases) device_case_ = c_.below(kDeviceCases);
        const std::uint32_t which = device_case_;
        device_case_ = (device_case_ + 7) % kDeviceCases;
        switch (which) {
            case 0: {
                // Over the read columns, or a column that spills stand in.
                static const char* const kFns[] = {"1", "2", "3", "4", "5", "9", "101", "109"};
                const std::string over = c_.percent(30) ? (c_.percent(50) ? "E:E" : "AH:AH") : lx;
                return "=SUBTOTAL(" + std::string(c_.pick(kFns)) + "," + over + ")";
            }
            case 1: {
                static const char* const kFns[] = {"1", "4", "9", "14", "15"};
                const std::string fn = c_.pick(kFns);
                const bool k = fn == "14" || fn == "15";
                return "=AGGREGATE(" + fn + "," + std::to_string(c_.below(8)) + "," + lx +
                       (k ? ",2" : "") + ")";
            }
            case 2:
                return "=INDEX(SORT(" + lx + ",1," + (c_.percent(50) ? "1" : "-1") + ")," +
                       std::to_string(1 + c_.below(3)) + ")";
            case 3:
                return "=INDEX(SORTBY(" + lx + "," + ly + "," + (c_.percent(50) ? "1" : "-1") +
                       ")," + std::to_string(1 + c_.below(3)) + ")";
            case 4:
                return "=SUM(TAKE(SORT(" + wx + "+" + n + "),3))";
            case 5:
                return "=SUM(MAP(" + lambda_over(wx) + ",LAMBDA(v,v*2+" + n + ")))";
            case 6:
                return "=SUM(BYCOL(" + rx.substr(0, rx.find(':')) + ":" +
                       ry.substr(ry.find(':') + 1) + ",LAMBDA(c,COUNT(c))))";
            case 7:
                return "=SUM(BYCOL(" + wx + "+" + n + ",LAMBDA(c,MAX(c))))";
            case 8:
                return "=SUM(MAP(" + rx + "," + ry + "+" + n + ",LAMBDA(a,b,b-1)))";
            case 9:
                return "=SUM(IF(" + wy + ">" + n + "," + wx + "+" + n + ",-1))";
            case 10:
                return "=SUM(-(" + wx + "+" + n + "))";
            case 11:
                return "=COUNT(VSTACK(" + wx + "," + wy + "+" + n + "))";
            case 12:
                return "=SUMPRODUCT(" + wx + "+" + n + ")";
            case 13:
                return "=SUM(" + wx + "+" + n + ")";
            case 14: {
                const std::string r = std::to_string(1 + c_.below(3));
                return std::string(c_.percent(50) ? "=SUM(" : "=SUMPRODUCT(") + "1:" + r + "+" + n +
                       ")";
            }
            case 15:
                return "=SUM(" + few_cells() + ")";
            case 16:
                return "=AVERAGE(" + wx + "+" + n + ")";
            case 21:
                return "=SUM(IF(" + wy + ">" + n + ",ROW(" + wx + "),0))";
            case 22: {
                // The spill of a whole column in AH, read whole.
                static const char* const kFns[] = {"SUM", "AVERAGE", "COUNT", "MAX", "SUMSQ"};
                return "=" + std::string(c_.pick(kFns)) + "(AH:AH)";
            }
            case 17:
                return "=SUM(INDEX(" + wx + "," + wy + "*0+" + std::to_string(1 + c_.below(3)) +
                       "))";
            case 18:
                return "=REDUCE(0," + lambda_over(wx) + "*0+" + n + ",LAMBDA(a,v,a+v))";
            case 19:
                // Rests that differ from column to column.
                switch (c_.below(3)) {
                    case 0:
                        return "=SUM((A:B+" + n + ")*{1,2})";
                    case 1:
                        return "=SUM((" + wx + "-" + n + ")*{1,2,3})";
                    default:
                        return "=SUM(" + wx + "+{0.1,1})";
                }
            case 20:
                return c_.percent(50) ? "=SUM(ABS(" + wx + "-" + n + "))"
                                      : "=SUM(ROUND(" + wx + "+" + n + ",0))";
            default:
                return "=SUM(SCAN(0," + rx + ",LAMBDA(a,v,a+N(v))))";
        }
    }

    // A formula in H, filled down a few rows (the same text, read at each
    // row for ROW()), or one in I beside them.
    // Formula cells a workbook holds at most: every edit evaluates the ones
    // over whole columns again, a million cells each with the devices off,
    // and a fuzz input must end within its time limit.
    static constexpr std::uint32_t kMaxFormulaCells = 8;

    void add_formula(std::vector<CellWrite>& writes, bool device = false) {
        if (next_row_ >= kMaxFormulaCells) return;
        const std::string text = device ? device_formula() : formula();
        // A long column's readers come in twos at least: a pass keeps what
        // it reads twice.
        const std::uint32_t copies = c_.percent(rows_ > 100 ? 80 : 15) ? 2 + c_.below(2) : 1;
        for (std::uint32_t i = 0; i < copies && next_row_ < kMaxFormulaCells; ++i) {
            CellWrite w;
            w.at = CellRef{kFirstFormulaRow + next_row_++, 7};
            w.formula = text;
            writes.push_back(std::move(w));
        }
    }

    Round later_round() {
        Round r;
        const std::uint32_t kind = c_.below(10);
        if (kind == 0) {
            r.kind = Round::Kind::Undo;
            return r;
        }
        if (kind == 1) {
            r.kind = Round::Kind::Redo;
            return r;
        }
        if (kind == 2) {
            r.kind = Round::Kind::RecalcAll;
            return r;
        }
        const std::uint32_t writes = 1 + c_.below(3);
        for (std::uint32_t i = 0; i < writes; ++i) {
            switch (c_.below(5)) {
                case 0:
                    r.writes.push_back(spill_cell());
                    break;
                case 1:
                    add_formula(r.writes);
                    break;
                case 2: {
                    CellWrite w;
                    w.at = CellRef{c_.below(rows_ + 4), c_.below(5)};
                    w.clear = true;
                    r.writes.push_back(w);
                    break;
                }
                case 3:
                    r.writes.push_back(criteria_cell(c_.below(4)));
                    break;
                case 4:
                    // A cell typed again with what the first round wrote.
                    if (!typed_.empty() && c_.percent(40)) {
                        r.writes.push_back(
                            typed_[c_.below(static_cast<std::uint32_t>(typed_.size()))]);
                        break;
                    }
                    [[fallthrough]];
                default:
                    if (numbers_ && c_.percent(30)) {
                        r.writes.push_back(numbers_cell(c_.below(rows_)));
                        break;
                    }
                    r.writes.push_back(data_cell(c_.below(rows_ + 2), c_.below(4)));
                    break;
            }
        }
        return r;
    }

    Choices& c_;
    std::uint32_t rows_ = 3;
    bool powers_ = false;
    // The read columns hold constants alone (spills stand beside them): the
    // walks over stored cells search them where they are stored.
    bool constants_ = false;
    std::uint32_t next_row_ = 0;
    bool wide_ = false;           // the wide columns I:Y hold data
    bool lambda_column_ = false;  // a LAMBDA is called over a whole column
    bool numbers_ = false;        // F holds numbers alone
    static constexpr std::uint32_t kDeviceCases = 24;
    std::uint32_t device_case_ = kDeviceCases;  // the next case of device_formula, once chosen
    std::uint32_t sheets_ = 1;
    std::vector<CellWrite> typed_;  // the first round's writes
};

inline Script generated(Choices& choices) {
    return Generator(choices).script();
}

}  // namespace calvix::calc::device_testing
