// fuzz/eval_fuzz.cpp — libFuzzer target of evaluation and recalculation: the
// input is a formula and a few cell texts, put into a small workbook that
// holds numbers, texts, errors, a spill, a legacy array formula, a defined
// range, a LAMBDA name and a recursive one; the workbook is recalculated in
// full, then again after edits that change a constant, move the formula and
// remove it.
//
// Input: the first byte chooses settings (bit 0 iterative calculation, bit 1
// the 1904 date system, bit 2 Manual mode for the edits); the rest is split
// at line feeds: the first line is the formula (a leading "=" is added when
// missing), the next up to four lines are typed into E1:E4.
//
// Whatever the formula asks for, the recalculation must end within the run's
// time limit, stay within its memory limit, throw nothing and leave every
// formula cell with a value a cell may hold: no NaN, no infinity, no text
// longer than the 131,068 bytes a join may build (function results are held
// to 32,767 characters; the & operator only to that byte budget).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "calc/base/eval_thread.h"
#include "calc/deps/calc_state.h"
#include "calc/pass/recalc.h"
#include "core/cell_input.h"
#include "core/cell_ref.h"
#include "core/clock.h"
#include "core/value.h"
#include "model/defined_name.h"
#include "model/workbook.h"

namespace {

using namespace calvix;

constexpr std::size_t kMaxCellTextBytes = 131'068;
constexpr std::size_t kCellTexts = 4;

// A fixed clock, so that NOW and TODAY give the same serial on every run.
const FixedClock kClock(1717200000000.0);

// Typed text as a cell: "=" starts a formula, anything else is read as a
// user's entry (numbers, dates, booleans, errors, text).
model::Cell typed_cell(std::string_view text, bool date1904) {
    model::Cell cell;
    if (!text.empty() && text.front() == '=') {
        cell.formula = model::FormulaPtr::make(model::Formula::from_text(text));
    } else {
        cell.value = parse_cell_input(text, date1904, kClock).value;
    }
    return cell;
}

void put(model::Workbook& wb, std::uint64_t sheet, std::string_view a1, std::string_view text) {
    const auto ref = parse_cell_ref(a1);
    if (!ref) std::abort();
    if (!wb.sheet_mut(sheet).set_cell(ref->row, ref->col,
                                      typed_cell(text, model::is_1904(wb.date_system)))) {
        std::abort();
    }
}

void name(model::Workbook& wb, std::string n, std::string formula) {
    model::DefinedName defined;
    defined.name = std::move(n);
    defined.set_formula(std::move(formula));
    wb.names.write().push_back(std::move(defined));
}

model::Workbook fixture(std::uint8_t flags) {
    model::Workbook wb = model::Workbook::new_workbook();
    wb.calc.iterative = (flags & 1) != 0;
    if ((flags & 2) != 0) wb.date_system = model::DateSystem::D1904;
    const std::uint64_t other = wb.add_sheet("Data 2").value();
    put(wb, 0, "A1", "1");
    put(wb, 0, "A2", "-2.5");
    put(wb, 0, "A3", "1E+300");
    put(wb, 0, "A4", "45306.75");
    put(wb, 0, "B1", "abc");
    put(wb, 0, "B2", "");
    put(wb, 0, "B3", "#DIV/0!");
    put(wb, 0, "B4", "TRUE");
    put(wb, 0, "C1", "={1,2;3,4}");
    put(wb, 0, "D1", "=A1*2+SUM(C1#)");
    put(wb, 0, "D2", "=Twice(A2)");
    put(wb, 0, "D3", "=B1&A1");
    put(wb, other, "A1", "7");
    put(wb, other, "A2", "=Sheet1!A1+1");
    put(wb, other, "B1", "x y z");
    // A legacy array formula over G1:G3.
    model::Formula block = model::Formula::from_text("A1:A3*2");
    block.set_array(RangeRef{CellRef{0, 6}, CellRef{2, 6}});
    model::Cell anchor;
    anchor.formula = model::FormulaPtr::make(std::move(block));
    if (!wb.sheet_mut(0).set_cell(0, 6, std::move(anchor))) std::abort();
    name(wb, "Twice", "LAMBDA(x,x*2)");
    name(wb, "Down", "LAMBDA(n,IF(n<=0,0,n+Down(n-1)))");
    name(wb, "Data", "Sheet1!$A$1:$A$4");
    name(wb, "Three", "3");
    return wb;
}

// Every value a formula leaves in a cell is one a cell may hold.
void check_value(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Number:
            if (!std::isfinite(v.as_number())) std::abort();
            break;
        case ValueKind::Text:
            if (v.as_text().size() > kMaxCellTextBytes) std::abort();
            break;
        case ValueKind::Array:
            for (const Value& e : v.as_array().data) check_value(e);
            break;
        default:
            break;
    }
}

void check_cells(const model::Workbook& wb) {
    for (std::size_t s = 0; s < wb.sheets.size(); ++s) {
        const model::Sheet& sheet = wb.sheet(s);
        for (std::uint32_t r = 0; r < 8; ++r)
            for (std::uint32_t c = 0; c < 8; ++c) check_value(sheet.value_at(r, c));
    }
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (lines.size() < 1 + kCellTexts) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

void run(std::uint8_t flags, std::string_view rest) {
    const std::vector<std::string_view> lines = split_lines(rest);
    std::string formula(lines.front());
    if (formula.empty() || formula.front() != '=') formula.insert(formula.begin(), '=');

    model::Workbook wb = fixture(flags);
    for (std::size_t i = 1; i < lines.size(); ++i)
        put(wb, 0, std::string("E") + char('0' + i), lines[i]);
    put(wb, 0, "F1", formula);

    calc::CalcState state;
    calc::recalc_all(state, wb, kClock);
    check_cells(wb);

    if ((flags & 4) != 0) wb.calc.mode = model::CalcMode::Manual;
    // A constant the fixture's formulas read changes.
    put(wb, 0, "A1", "-3");
    const calc::CellKey a1{0, 0, 0};
    calc::recalc_changed(state, wb, {&a1, 1}, kClock);
    check_cells(wb);

    // The formula moves next to the spill, where its own spill may collide.
    wb.sheet_mut(0).remove_cell(0, 5);
    put(wb, 0, "C3", formula);
    const std::vector<calc::CellKey> moved{{0, 0, 5}, {0, 2, 2}};
    calc::recalc_changed(state, wb, moved, kClock);
    check_cells(wb);

    wb.sheet_mut(0).remove_cell(2, 2);
    const calc::CellKey gone{0, 2, 2};
    calc::recalc_changed(state, wb, {&gone, 1}, kClock);
    check_cells(wb);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The evaluation's stack guard counts on the stack every evaluating
    // thread of the program gets.
    if (!calc::run_on_eval_stack([&] { run(data[0], rest); })) std::abort();
    return 0;
}
