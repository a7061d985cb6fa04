// formats/xlsx/write/tests/array_positions_open_test.cpp — every position the
// function catalogue hands a range or an array whole, reached by an
// operation over a range in a plain formula of a file: where a program
// without dynamic arrays evaluates that position as an array, the opened
// formula computes what the same formula typed here gives; everywhere else
// the operation takes the operands of the formula's own row, as that
// program does, and shows the @ that says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/base64_text.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/write/tests/files_registered.h"
#include "functions/catalogue.h"

// A namespace of its own: the tests compile in batches with others.
namespace calvix::xlsx::array_positions_open_tests {
namespace {

using nlohmann::json;

// The operation put at the position under test.
constexpr std::string_view kOperation = "A1:A10*1";

// The positions such a program evaluates as arrays (what LibreOffice
// computes alike in any row for a plain formula of an xlsx file), by
// function: "all", or the 0-based positions.
struct ArrayPositions {
    std::string_view name;
    std::vector<std::uint32_t> positions;  // empty: every position
};

const std::vector<ArrayPositions>& array_positions() {
    static const std::vector<ArrayPositions> table = {
        {"SUMPRODUCT", {}},
        {"SUMX2MY2", {}},
        {"SUMX2PY2", {}},
        {"SUMXMY2", {}},
        {"MMULT", {}},
        {"MDETERM", {}},
        {"MINVERSE", {}},
        {"TRANSPOSE", {}},
        {"FREQUENCY", {}},
        {"CORREL", {}},
        {"PEARSON", {}},
        {"RSQ", {}},
        {"SLOPE", {}},
        {"INTERCEPT", {}},
        {"STEYX", {}},
        {"COVAR", {}},
        {"COVARIANCE.P", {}},
        {"COVARIANCE.S", {}},
        {"FTEST", {}},
        {"F.TEST", {}},
        {"TTEST", {0, 1}},
        {"T.TEST", {0, 1}},
        {"LINEST", {}},
        {"LOGEST", {}},
        {"TREND", {}},
        {"GROWTH", {}},
        {"FORECAST", {1, 2}},
        {"FORECAST.LINEAR", {1, 2}},
        {"FORECAST.ETS", {1, 2}},
        {"FORECAST.ETS.CONFINT", {1, 2}},
        {"FORECAST.ETS.SEASONALITY", {0, 1}},
        {"FORECAST.ETS.STAT", {0, 1}},
        {"LOOKUP", {1, 2}},
        {"MATCH", {1}},
        {"XMATCH", {1}},
        {"VLOOKUP", {1}},
        {"HLOOKUP", {1}},
        {"XLOOKUP", {1, 2}},
        // The criteria ranges and the ranges summed beside them.
        {"COUNTIF", {0}},
        {"SUMIF", {0, 2}},
        {"AVERAGEIF", {0, 2}},
        {"COUNTIFS", {0, 2}},
        {"SUMIFS", {0, 1, 3}},
        {"AVERAGEIFS", {0, 1, 3}},
        {"MINIFS", {0, 1, 3}},
        {"MAXIFS", {0, 1, 3}},
    };
    return table;
}

bool evaluated_as_array(std::string_view name, std::uint32_t position) {
    for (const ArrayPositions& entry : array_positions())
        if (entry.name == name)
            return entry.positions.empty() ||
                   std::ranges::find(entry.positions, position) != entry.positions.end();
    return false;
}

struct Case {
    std::string name;
    std::uint32_t position = 0;
    std::string formula;  // as typed, without the "="
};

// A call of every catalogue function with the operation at each position
// taken whole: its other whole positions get B1:B10, the rest 2 (a text of
// a criterion where one is due), up to four arguments.
std::vector<Case> catalogue_cases() {
    std::vector<Case> cases;
    for (const functions::FunctionEntry& entry : functions::function_catalogue_init().entries()) {
        if (functions::is_own_form(entry.lazy_form) || !entry.listed || entry.is_volatile) continue;
        if (entry.lambda_at != functions::kNoArgPosition) continue;
        std::uint32_t count = std::max<std::uint32_t>(entry.min_args, 1);
        while (count < 4 && count < entry.max_args &&
               entry.kind_at(count) == functions::ArgKind::Whole)
            ++count;
        count = std::min<std::uint32_t>(count, std::max<std::uint32_t>(entry.max_args, 1));
        for (std::uint32_t p = 0; p < count; ++p) {
            if (entry.kind_at(p) != functions::ArgKind::Whole) continue;
            std::string call = std::string(entry.name) + "(";
            for (std::uint32_t i = 0; i < count; ++i) {
                if (i) call += ',';
                if (i == p)
                    call += kOperation;
                else if (entry.kind_at(i) == functions::ArgKind::Whole)
                    call += "B1:B10";
                else
                    call += "2";
            }
            cases.push_back({std::string(entry.name), p, call + ")"});
        }
    }
    return cases;
}

std::string xml_escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// Far enough apart that a typed formula's spill meets no other.
constexpr std::uint32_t kFirstRow = 15;
constexpr std::uint32_t kRowStep = 16;

std::uint32_t case_row(std::size_t k) {
    return kFirstRow + static_cast<std::uint32_t>(k) * kRowStep;
}

// A1:A10 1 to 10 (the first negative), B1:B10 numbers of their own; with
// `cases`, each one's formula as a plain file formula in column D of its row.
std::string package(const std::vector<Case>* cases) {
    std::string rows;
    for (std::uint32_t r = 1; r <= 10; ++r) {
        const std::string n = std::to_string(r);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" +
                std::to_string(r == 1 ? -1 : static_cast<int>(r)) + "</v></c><c r=\"B" + n +
                "\"><v>" + std::to_string(r * r % 7 + 1) + "</v></c></row>";
    }
    if (cases)
        for (std::size_t k = 0; k < cases->size(); ++k) {
            const std::string n = std::to_string(case_row(k));
            rows += "<row r=\"" + n + "\"><c r=\"D" + n + "\"><f>" +
                    xml_escaped((*cases)[k].formula) + "</f></c></row>";
        }
    testing::PackageParts parts;
    parts.sheets.emplace_back("Sheet1", testing::worksheet_xml(rows));
    return testing::build_package(parts);
}

json run(engine::Engine& engine, std::string_view id, const json& params) {
    auto r = engine::run_command(engine, id, params);
    EXPECT_TRUE(r) << id << ": " << (r ? "" : r.error().text());
    return r ? *r : json();
}

void open(engine::Engine& engine, const std::string& bytes) {
    run(engine, "file.open", {{"name", "legacy.xlsx"}, {"base64", engine::base64_encode(bytes)}});
}

bool same_value(const json& a, const json& b) {
    if (a.is_number() && b.is_number())
        return a.get<double>() == b.get<double>() ||
               std::abs(a.get<double>() - b.get<double>()) <=
                   1e-14 * std::max(std::abs(a.get<double>()), std::abs(b.get<double>()));
    return a == b;
}

TEST(ArrayPositionsOpen, EveryWholePositionOfTheCatalogueKeepsItsLegacyMeaning) {
    testing::XlsxFilesRegistered registered;
    const std::vector<Case> cases = catalogue_cases();
    ASSERT_GT(cases.size(), 100u);
    engine::Engine reading, typing;
    open(reading, package(&cases));
    open(typing, package(nullptr));
    for (std::size_t k = 0; k < cases.size(); ++k)
        run(typing, "cell.set",
            {{"cell", "D" + std::to_string(case_row(k))}, {"input", "=" + cases[k].formula}});

    const std::string intersected = "@" + std::string(kOperation);
    std::size_t as_arrays = 0;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.formula);
        const json at = {{"cell", "D" + std::to_string(case_row(k))}};
        const json read = run(reading, "cell.get", at);
        const std::string shown = read["formula"].get<std::string>();
        if (evaluated_as_array(c.name, c.position)) {
            ++as_arrays;
            EXPECT_EQ(shown.find(intersected), std::string::npos) << shown;
            const json typed = run(typing, "cell.get", at);
            EXPECT_TRUE(same_value(read["value"], typed["value"]))
                << "read " << read["value"].dump() << ", typed " << typed["value"].dump();
        } else {
            EXPECT_NE(shown.find(intersected), std::string::npos) << shown;
        }
    }
    // Every function of the list was reached through the catalogue.
    for (const ArrayPositions& entry : array_positions())
        EXPECT_TRUE(std::ranges::any_of(cases, [&](const Case& c) { return c.name == entry.name; }))
            << entry.name;
    EXPECT_GT(as_arrays, 60u);
}

}  // namespace
}  // namespace calvix::xlsx::array_positions_open_tests
