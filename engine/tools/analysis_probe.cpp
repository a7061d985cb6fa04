// engine/tools/analysis_probe.cpp — runs one Data Analysis tool on a
// workbook generated from a seed and prints the input columns, the command's
// result and the report's cells as one JSON object, for checks against
// other statistics packages.
//
//   analysis_probe tool NAME SEED ROWS COLS [KIND [PARAMS]]
//   analysis_probe solve MODEL
//
// Sheet1 gets COLS columns of ROWS numbers each, drawn from SEED: KIND
// "normal" (the default; column c centred on c/2, spread 1 + c/4, three
// decimals), "int" (whole numbers 1 to 9, with ties) or "linear" (column A a
// noisy linear function of the others, for regression). PARAMS is a JSON
// object handed to "data.analysisToolPak" over these defaults: tool NAME,
// range A1 to the last data cell, range1 column A, range2 column B, inputY
// column A, inputX the other columns, the report on a new sheet "Report".
//
// Output: {"tool", "seed", "params", "data": [column, …], "result",
// "report": [row, …], "percent": [[row, col], …]} with a report cell as a
// number, a text, {"error": literal} or null, and the report cells shown as
// percentages ("0.00%") listed by their place in the report; an
// error of the command prints {"error": text}. Exit 0 on success, 2 on a
// command error, 1 on bad arguments.
//
// The solve mode builds a worksheet model from MODEL, a JSON object: "c"
// (objective coefficients, n of them), optional "q" and "t" (the objective
// gains sum q_j·(x_j − t_j)²), "A" (rows of n coefficients), "b" and "ops"
// (each row's right side and "<=", ">=" or "="), optional "upper" (a bound per
// variable, null for none), "int" and "bin" (variable indices), "goal"
// ("max" or "min"), "method", "maxEvaluations", "integerOptimality", "start"
// and "limits" (true: also a Limits report). Variables sit in row 1 from B1,
// the coefficients in rows 2 to 4, the constraint rows from row 5 with their
// SUMPRODUCT in column A and the objective in A1. Output: {"result": the
// data.solver result, "limits": [[lower, upper], …]} with a limit as a
// number, "Unbounded" or {"error": "#N/A"}.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/cells/formula.h"
#include "model/workbook.h"

namespace {

using Json = nlohmann::json;
using namespace calvix;

std::optional<std::uint64_t> read_count(std::string_view text) {
    std::uint64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

double three_decimals(double x) {
    return std::round(x * 1000.0) / 1000.0;
}

// columns[c][r]: the generated numbers.
std::vector<std::vector<double>> generate(std::uint64_t seed, std::uint32_t rows,
                                          std::uint32_t cols, std::string_view kind) {
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::uniform_int_distribution<int> digit(1, 9);
    std::vector<std::vector<double>> out(cols, std::vector<double>(rows));
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < cols; ++c)
            out[c][r] = kind == "int" ? digit(rng)
                                      : three_decimals(normal(rng) * (1.0 + c / 4.0) + c / 2.0);
    if (kind == "linear" && cols > 1) {
        for (std::uint32_t r = 0; r < rows; ++r) {
            double y = 1.0 + normal(rng);
            for (std::uint32_t c = 1; c < cols; ++c) y += 0.5 * c * out[c][r];
            out[0][r] = three_decimals(y);
        }
    }
    return out;
}

Json cell_json(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Number:
            return v.as_number();
        case ValueKind::Text:
            return std::string(v.as_text());
        case ValueKind::Bool:
            return v.as_bool();
        case ValueKind::Error:
            return Json{{"error", std::string(error_literal(v.as_error()))}};
        default:
            return nullptr;
    }
}

std::string cell_text(std::uint32_t row, std::uint32_t col) {
    return CellRef{row, col}.to_a1();
}

int run_tool(std::string_view name, std::uint64_t seed, std::uint32_t rows, std::uint32_t cols,
             std::string_view kind, const Json& extra) {
    const auto data = generate(seed, rows, cols, kind);
    model::Workbook book;
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t c = 0; c < cols; ++c)
        for (std::uint32_t r = 0; r < rows; ++r)
            (void)sheet.set_value(r, c, Value::number(data[c][r]));

    Json params{{"tool", name},
                {"range", "A1:" + cell_text(rows - 1, cols - 1)},
                {"range1", "A1:" + cell_text(rows - 1, 0)},
                {"range2", cols > 1 ? "B1:" + cell_text(rows - 1, 1) : "A1:A1"},
                {"inputY", "A1:" + cell_text(rows - 1, 0)},
                {"inputX", cols > 1 ? "B1:" + cell_text(rows - 1, cols - 1) : "A1:A1"},
                {"outputTo", "newSheet"},
                {"newSheet", "Report"}};
    if (extra.is_object())
        for (const auto& [key, value] : extra.items()) params[key] = value;

    engine::Engine eng;
    eng.add_document(engine::Document(std::move(book), "Probe", std::nullopt, false));
    auto result = engine::run_command(eng, engine::command_ids::kDataAnalysisToolPak, params);
    if (!result) {
        std::cout << Json{{"error", result.error().text()}}.dump() << "\n";
        return 2;
    }
    Json out{{"tool", name}, {"seed", seed}, {"params", params}, {"result", *result}};
    Json columns = Json::array();
    for (const auto& column : data) columns.push_back(column);
    out["data"] = std::move(columns);
    Json report = Json::array();
    Json percent = Json::array();
    if (result->contains("rows")) {
        const model::Workbook& done = eng.documents.at(eng.active_doc).workbook();
        const auto index = done.sheet_index((*result)["sheet"].get<std::string>());
        const auto top_left = parse_range_ref((*result)["range"].get<std::string>());
        if (index && top_left) {
            const model::Sheet& target = done.sheet(*index);
            const auto report_rows = (*result)["rows"].get<std::uint32_t>();
            const auto report_cols = (*result)["cols"].get<std::uint32_t>();
            for (std::uint32_t r = 0; r < report_rows; ++r) {
                Json line = Json::array();
                for (std::uint32_t c = 0; c < report_cols; ++c) {
                    const std::uint32_t row = top_left->start.row + r;
                    const std::uint32_t col = top_left->start.col + c;
                    line.push_back(cell_json(target.value_at(row, col)));
                    if (done.styles.get().get(target.style_at(row, col)).num_fmt.view() == "0.00%")
                        percent.push_back(Json::array({r, c}));
                }
                report.push_back(std::move(line));
            }
        }
    }
    out["report"] = std::move(report);
    out["percent"] = std::move(percent);
    std::cout << out.dump() << "\n";
    return 0;
}

void put_formula(model::Sheet& sheet, std::uint32_t row, std::uint32_t col,
                 const std::string& text) {
    model::Cell cell;
    cell.formula = model::FormulaPtr::make(model::Formula::from_text(text));
    (void)sheet.set_cell(row, col, std::move(cell));
}

int run_solve(const Json& problem) {
    const Json c = problem.value("c", Json::array());
    const std::uint32_t n = static_cast<std::uint32_t>(c.size());
    if (n == 0 || n > 200) return 1;
    const Json A = problem.value("A", Json::array());
    const Json b = problem.value("b", Json::array());
    const Json ops = problem.value("ops", Json::array());
    const Json q = problem.value("q", Json::array());
    const Json t = problem.value("t", Json::array());
    const Json start = problem.value("start", Json::array());
    model::Workbook book;
    model::Sheet& sheet = book.sheet_mut(0);
    const std::string last = column_letters(n);
    const auto row_range = [&](std::uint32_t r) {
        return "$B$" + std::to_string(r) + ":$" + last + "$" + std::to_string(r);
    };
    for (std::uint32_t j = 0; j < n; ++j) {
        const double x0 = j < start.size() ? start[j].get<double>() : 0.0;
        (void)sheet.set_value(0, j + 1, Value::number(x0));
        (void)sheet.set_value(1, j + 1, Value::number(c[j].get<double>()));
        (void)sheet.set_value(2, j + 1, Value::number(j < q.size() ? q[j].get<double>() : 0.0));
        (void)sheet.set_value(3, j + 1, Value::number(j < t.size() ? t[j].get<double>() : 0.0));
    }
    std::string objective = "SUMPRODUCT(" + row_range(1) + "," + row_range(2) + ")";
    if (!q.empty())
        objective +=
            "+SUMPRODUCT(" + row_range(3) + ",(" + row_range(1) + "-" + row_range(4) + ")^2)";
    put_formula(sheet, 0, 0, objective);
    Json constraints = Json::array();
    for (std::uint32_t i = 0; i < A.size(); ++i) {
        const std::uint32_t r = 4 + i;
        for (std::uint32_t j = 0; j < n && j < A[i].size(); ++j)
            (void)sheet.set_value(r, j + 1, Value::number(A[i][j].get<double>()));
        put_formula(sheet, r, 0, "SUMPRODUCT(" + row_range(1) + "," + row_range(r + 1) + ")");
        constraints.push_back(Json{{"lhs", cell_text(r, 0)},
                                   {"op", i < ops.size() ? ops[i] : Json("<=")},
                                   {"rhs", i < b.size() ? b[i] : Json(0)}});
    }
    if (const auto up = problem.find("upper"); up != problem.end() && up->is_array())
        for (std::uint32_t j = 0; j < n && j < up->size(); ++j)
            if ((*up)[j].is_number())
                constraints.push_back(
                    Json{{"lhs", cell_text(0, j + 1)}, {"op", "<="}, {"rhs", (*up)[j]}});
    for (const char* kind : {"int", "bin"})
        for (const Json& j : problem.value(kind, Json::array()))
            constraints.push_back(cell_text(0, j.get<std::uint32_t>() + 1) + " " + kind);
    Json params{{"objective", "A1"},
                {"goal", problem.value("goal", "max")},
                {"variables", "B1:" + cell_text(0, n)},
                {"constraints", constraints},
                {"method", problem.value("method", "simplex")},
                {"saveModel", true}};
    for (const char* key : {"maxEvaluations", "integerOptimality", "nonNegative"})
        if (problem.contains(key)) params[key] = problem[key];

    engine::Engine eng;
    eng.add_document(engine::Document(std::move(book), "Probe", std::nullopt, false));
    auto result = engine::run_command(eng, engine::command_ids::kDataSolver, params);
    if (!result) {
        std::cout << Json{{"error", result.error().text()}}.dump() << "\n";
        return 2;
    }
    Json out{{"result", *result}};
    if (problem.value("limits", false) && result->value("changed", false)) {
        auto report = engine::run_command(eng, engine::command_ids::kDataSolverReport,
                                          Json{{"reports", Json::array({"limits"})}});
        if (!report) {
            std::cout << Json{{"error", report.error().text()}}.dump() << "\n";
            return 2;
        }
        const model::Workbook& done = eng.documents.at(eng.active_doc).workbook();
        const auto index = done.sheet_index((*report)["sheets"][0].get<std::string>());
        Json limits = Json::array();
        if (index)
            for (std::uint32_t j = 0; j < n; ++j) {
                const model::Sheet& s = done.sheet(*index);
                limits.push_back(Json::array(
                    {cell_json(s.value_at(7 + j, 4)), cell_json(s.value_at(7 + j, 6))}));
            }
        out["limits"] = std::move(limits);
    }
    std::cout << out.dump() << "\n";
    return 0;
}

int usage() {
    std::cerr << "usage: analysis_probe tool NAME SEED ROWS COLS [normal|int|linear [PARAMS]]\n"
                 "       analysis_probe solve MODEL\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() >= 5 && args[0] == "tool") {
        const auto seed = read_count(args[2]);
        const auto rows = read_count(args[3]);
        const auto cols = read_count(args[4]);
        if (!seed || !rows || !cols || *rows == 0 || *cols == 0 || *rows > 1'000'000 || *cols > 256)
            return usage();
        const std::string_view kind = args.size() > 5 ? args[5] : "normal";
        if (kind != "normal" && kind != "int" && kind != "linear") return usage();
        Json extra = Json::object();
        if (args.size() > 6) {
            extra = Json::parse(args[6], nullptr, false);
            if (!extra.is_object()) return usage();
        }
        return run_tool(args[1], *seed, static_cast<std::uint32_t>(*rows),
                        static_cast<std::uint32_t>(*cols), kind, extra);
    }
    if (args.size() == 2 && args[0] == "solve") {
        const Json problem = Json::parse(args[1], nullptr, false);
        if (!problem.is_object()) return usage();
        const int rc = run_solve(problem);
        return rc == 1 ? usage() : rc;
    }
    return usage();
}
