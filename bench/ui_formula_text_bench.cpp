// bench/ui_formula_text_bench.cpp — the formula text work of a cell edit:
// the reference scan of long formulas (run on every change of the edited
// text) and the Spanish form of typed formulas turned back into English
// (run on every entry).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "model/workbook.h"
#include "ui/formula_text/formula_localize.h"
#include "ui/formula_text/formula_references.h"

namespace {

// A formula of about 2,000 characters holding 200 references of every form.
std::string long_formula(int seed) {
    // The seed shifts which form comes first: seed 0 opens with A1, seed 2 with Sheet2!D4.
    const std::string pieces[] = {"A1", "$B$2:C30", "Sheet2!D4", "'My Data'!E5:F9", "G:H", "AA100"};
    std::string text = "=SUM(";
    for (int i = 0; i < 200; ++i) {
        if (i > 0) text += i % 3 == 0 ? "+" : ",";
        // The IF wrapper adds only constants and a string, so each pass still contributes one
        // reference. With seed 0 the text starts =SUM(IF(A1>1,2,"x"),$B$2:C30.
        if (i % 7 == 0) text += "IF(";
        text += pieces[(i + seed) % 6];
        if (i % 7 == 0) text += ">1,2,\"x\")";
    }
    text += ")";
    return text;
}

void BM_FormulaReferences(benchmark::State& state) {
    std::vector<std::string> formulas;
    std::size_t chars = 0;
    for (int seed = 0; seed < 8; ++seed) {
        formulas.push_back(long_formula(seed));
        chars += formulas.back().size();
        // Checked before timing: a range such as $B$2:C30 or G:H has to count as one reference,
        // and a repeated one counts again, or the total would not be 200.
        if (calvix::ui::formula_references(formulas.back()).size() != 200) {
            std::cerr << "the bench formula should hold 200 references\n";
            std::abort();
        }
    }
    std::size_t i = 0, scanned = 0;
    for (auto _ : state) {
        auto refs = calvix::ui::formula_references(formulas[i]);
        benchmark::DoNotOptimize(refs.data());
        // Items are characters, not formulas, so the rate stays comparable if the formula length
        // changes.
        scanned += formulas[i].size();
        if (++i == formulas.size()) i = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(scanned));
    state.SetBytesProcessed(static_cast<std::int64_t>(scanned));
    state.counters["chars_per_formula"] = static_cast<double>(chars) / formulas.size();
}
BENCHMARK(BM_FormulaReferences);

void BM_DelocalizeFormula(benchmark::State& state) {
    // Semicolons separate arguments and commas mark decimals, as in 2,5. The third formula also
    // holds a semicolon inside a string, and the fourth uses LET names x and y beside function
    // names.
    const std::vector<std::string> formulas = {
        "=SI(SUMA(A1:A10;B2)>2,5;PROMEDIO(C1:C9);CONTAR.SI(D1:D20;\">0\"))+BUSCARV(E1;F1:G9;2)",
        "=SUMAR.SI(Hoja1!A1:A50;\">=10\";B1:B50)*1,21-PAGO(0,05/12;360;-150000)+VNA(0,1;C1:C9)",
        "=SI(Y(A1>0;B1<5,5);\"dentro;fuera\";SI.ERROR(BUSCARV(A1;$D$1:$F$99;3;FALSO);0))*2,5",
        "=LET(x;SUMA(A1:A9);y;PROMEDIO(B1:B9);SI(x>y;x-y;VERDADERO))+HOY()-CONTAR(C1:C99)+1,5",
    };
    // The second formula refers to Hoja1, so the workbook gets a sheet of that name.
    calvix::model::Workbook workbook;
    (void)workbook.add_sheet("Hoja1");
    double chars = 0;
    for (const std::string& f : formulas) {
        chars += static_cast<double>(f.size());
        // A formula that gives no result stops the run here, because the timed loop does not look
        // at the result.
        if (!calvix::ui::delocalize_formula_text(f, true, workbook, 0, 0, 0)) {
            std::cerr << "bench formula does not convert: " << f << "\n";
            std::abort();
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        auto english = calvix::ui::delocalize_formula_text(formulas[i], true, workbook, 0, 0, 0);
        benchmark::DoNotOptimize(english);
        if (++i == formulas.size()) i = 0;
    }
    // Items here are whole formulas, taken in turn from the four.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["chars_per_formula"] = chars / static_cast<double>(formulas.size());
}
BENCHMARK(BM_DelocalizeFormula);

}  // namespace

BENCHMARK_MAIN();
