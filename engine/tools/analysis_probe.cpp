// engine/tools/analysis_probe.cpp — runs one Data Analysis tool on a
// workbook generated from a seed and prints the input columns, the command's
// result and the report's cells as one JSON object, for checks against
// other statistics packages.
//
//   analysis_probe tool NAME SEED ROWS COLS [KIND [PARAMS]]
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
#include "engine/commands/run_command.h"
#include "engine/engine.h"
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
    auto result = engine::run_command(eng, "data.analysisToolPak", params);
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

int usage() {
    std::cerr << "usage: analysis_probe tool NAME SEED ROWS COLS [normal|int|linear [PARAMS]]\n";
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
    return usage();
}
