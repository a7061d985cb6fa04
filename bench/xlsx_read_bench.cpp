// bench/xlsx_read_bench.cpp — reading whole xlsx packages from bytes in
// memory on one thread: values with shared strings, plain formulas, and the
// peak memory a large read costs per cell, and packages of many sheets. The packages are built by
// the benchmark itself (DEFLATE level 6).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>

#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/package_builder.h"

namespace {

using namespace calvix::xlsx;

// Printer settings and a form control with its drawing after the cells: the
// sheet pass-through reads the whole worksheet a second time.
void add_kept_content(testing::PackageParts& def, std::string& after) {
    const std::string rel_ns = testing::kRelNs;
    // The three r:id values have to match the relationship ids listed below. The caller hands this
    // text to worksheet_xml, which puts it behind the cells.
    after =
        "<pageSetup r:id=\"rId1\"/><legacyDrawing r:id=\"rId2\"/>"
        "<controls><control shapeId=\"1025\" r:id=\"rId3\" name=\"Button 1\"/></controls>";
    def.content_types =
        "<Default Extension=\"bin\" ContentType=\"application/vnd.openxmlformats-officedocument."
        "spreadsheetml.printerSettings\"/>";
    // The Type is the relationships namespace, a slash and the kind, so "ctrlProp" ends up as the
    // last segment of that URI.
    const auto rel = [&](const char* id, const char* kind, const char* target) {
        return std::string("<Relationship Id=\"") + id + "\" Type=\"" + rel_ns + "/" + kind +
               "\" Target=\"" + target + "\"/>";
    };
    // Targets are relative to xl/worksheets, where the sheet lives: "../ctrlProps/ctrlProp1.xml"
    // resolves to xl/ctrlProps/ctrlProp1.xml. Renaming a part here means changing its target as
    // well.
    def.extra = {
        {"xl/worksheets/_rels/sheet1.xml.rels",
         "<Relationships xmlns=\"" + testing::kPkgRelNs + "\">" +
             rel("rId1", "printerSettings", "../printerSettings/printerSettings1.bin") +
             rel("rId2", "vmlDrawing", "../drawings/vmlDrawing1.vml") +
             rel("rId3", "ctrlProp", "../ctrlProps/ctrlProp1.xml") + "</Relationships>"},
        {"xl/printerSettings/printerSettings1.bin", std::string(4096, '\x01')},
        {"xl/drawings/vmlDrawing1.vml",
         "<xml><v:shape id=\"_x0000_s1025\"><x:ClientData ObjectType=\"Button\"/></v:shape></xml>"},
        {"xl/ctrlProps/ctrlProp1.xml", "<formControlPr objectType=\"Button\"/>"},
    };
}

// Rows of `cols` cells: even columns numbers, odd columns shared strings.
std::string values_package(std::uint32_t rows, std::uint32_t cols, std::uint32_t distinct,
                           bool kept = false) {
    testing::PackageParts def;
    std::string sst = "<sst>";
    for (std::uint32_t i = 0; i < distinct; ++i)
        sst += "<si><t>text " + std::to_string(i) + "</t></si>";
    def.shared_strings = sst + "</sst>";
    std::string data;
    // About 24 bytes a cell is an estimate that spares regrowing the string; longer cells still
    // fit, at the price of a reallocation. The product is taken in size_t.
    data.reserve(std::size_t{rows} * cols * 24);
    // Counts shared string cells across rows and is not reset for each row. With 100,000 rows of
    // 10 columns there are 500,000 such cells, so each of 10,000 strings is referred to 50 times.
    std::uint32_t next = 0;
    for (std::uint32_t r = 1; r <= rows; ++r) {
        data += "<row r=\"" + std::to_string(r) + "\">";
        for (std::uint32_t c = 0; c < cols; ++c) {
            // Row 1 starts with 7.25, then string 0, then 9.25. The cells carry no r attribute, so
            // their column follows from their place in the row.
            if (c % 2 == 0) {
                data += "<c><v>" + std::to_string(r * 7 + c) + ".25</v></c>";
            } else {
                // The index wraps at `distinct`, which must not be 0 once there is a second
                // column.
                data += "<c t=\"s\"><v>" + std::to_string(next++ % distinct) + "</v></c>";
            }
        }
        data += "</row>";
    }
    std::string after;
    if (kept) add_kept_content(def, after);
    def.sheets = {{"Values", testing::worksheet_xml(data, after)}};
    return testing::build_package(def);
}

// One formula a row in column B: row 3 holds A3*2+1. Column A stays empty and counts as 0, so the
// cached value 1 is what each formula gives.
std::string formulas_package(std::uint32_t rows) {
    testing::PackageParts def;
    std::string data;
    data.reserve(std::size_t{rows} * 48);
    for (std::uint32_t r = 1; r <= rows; ++r) {
        const std::string n = std::to_string(r);
        data += "<row r=\"" + n + "\"><c r=\"B" + n + "\"><f>A" + n + "*2+1</f><v>1</v></c></row>";
    }
    def.sheets = {{"Formulas", testing::worksheet_xml(data)}};
    return testing::build_package(def);
}

// The result is destroyed on return, so the time measured by the callers includes freeing the
// workbook as well as reading it.
void read_or_fail(benchmark::State& state, const std::string& bytes) {
    auto result = read_xlsx_package(bytes);
    if (!result) {
        state.SkipWithError(result.error().display().c_str());
        return;
    }
    benchmark::DoNotOptimize(result->workbook.sheets.size());
}

void BM_XlsxReadValues(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles on an
    // iteration count; the package is then built once, outside the timed loop.
    static const std::string bytes = values_package(100000, 10, 10000);
    for (auto _ : state) read_or_fail(state, bytes);
    // 100,000 rows of 10 cells make the 1,000,000 items; change this figure together with the
    // package's size.
    state.SetItemsProcessed(state.iterations() * 1000000);
    state.counters["package_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_XlsxReadValues)->Unit(benchmark::kMillisecond);

// The same package with content kept for the next save.
void BM_XlsxReadKept(benchmark::State& state) {
    static const std::string bytes = values_package(100000, 10, 10000, true);
    for (auto _ : state) {
        auto result = read_xlsx_package(bytes);
        // Also demands the kept parts, so that a read that dropped them cannot pass for a fast
        // one. The result is tested first, since the workbook exists only on success.
        if (!result || !result->workbook.sheet(0).kept_parts) {
            state.SkipWithError("the kept content was not read");
            return;
        }
        benchmark::DoNotOptimize(result->workbook.sheets.size());
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
    state.counters["package_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_XlsxReadKept)->Unit(benchmark::kMillisecond);

void BM_XlsxReadFormulas(benchmark::State& state) {
    static const std::string bytes = formulas_package(1000000);
    for (auto _ : state) read_or_fail(state, bytes);
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_XlsxReadFormulas)->Unit(benchmark::kMillisecond);

// A package of `sheets` sheets of one cell each: opening it checks every
// sheet's name against those before it.
std::string many_sheets_package(std::size_t sheets) {
    testing::PackageParts def;
    def.sheets.reserve(sheets);
    // One worksheet text serves every sheet, so the sheets differ only in their names, Sheet1,
    // Sheet2 and so on.
    const std::string xml = testing::worksheet_xml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    for (std::size_t i = 0; i < sheets; ++i)
        def.sheets.emplace_back("Sheet" + std::to_string(i + 1), xml);
    return testing::build_package(def);
}

void BM_OpenManySheets(benchmark::State& state) {
    const auto sheets = static_cast<std::size_t>(state.range(0));
    // Not static, unlike the packages above: the size depends on the argument, and a static would
    // keep the first argument's package for the second.
    const std::string bytes = many_sheets_package(sheets);
    for (auto _ : state) {
        auto result = read_xlsx_package(bytes);
        if (!result || result->workbook.sheets.size() != sheets) {
            // The error is asked for only when there is no result; otherwise the read succeeded
            // with the wrong number of sheets.
            state.SkipWithError(result ? "sheets are missing" : result.error().display().c_str());
            return;
        }
        benchmark::DoNotOptimize(result->workbook.sheets.size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sheets));
}
// With two sizes a factor of ten apart, a cost that grows faster than the number of sheets shows
// as a drop in items per second.
BENCHMARK(BM_OpenManySheets)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A figure of /proc/self/status in bytes (VmRSS, VmHWM), 0 when unknown.
double status_bytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Matches only at the start of the line, and with the colon, so a key cannot match a
        // longer name that begins with it.
        if (line.rfind(key + ":", 0) == 0) {
            // What remains is padding, a number and the unit. Extraction skips the padding and
            // stops before the unit: "1234 kB" reads as 1234 and returns 1,263,616.
            std::istringstream in(line.substr(key.size() + 1));
            double kb = 0;
            in >> kb;
            return kb * 1024;
        }
    }
    return 0;
}

void BM_XlsxReadPeak(benchmark::State& state) {
    constexpr std::uint32_t kRows = 1000000;
    constexpr std::uint32_t kCols = 10;
    const std::string bytes = values_package(kRows, kCols, 10000);
    for (auto _ : state) {
        // Hands free heap pages left from building the package back to the system. Otherwise they
        // would count in `before`, and the read could reuse them without raising the peak.
        malloc_trim(0);
        // Reset the high-water mark so that only the read's own peak counts.
        { std::ofstream("/proc/self/clear_refs") << "5"; }
        // The stream above is closed at the end of its block, so the reset has been written by
        // now. The package bytes are resident before and during the read, and so largely cancel
        // out in the difference.
        const double before = status_bytes("VmRSS");
        auto result = read_xlsx_package(bytes);
        const double peak = status_bytes("VmHWM");
        if (!result) {
            state.SkipWithError(result.error().display().c_str());
            return;
        }
        // A growth of 500,000,000 bytes over the 10,000,000 cells would show as 50. The counter is
        // assigned, not added up, so it holds the last iteration's figure.
        state.counters["read_peak_bytes_per_cell"] = (peak - before) / (double{kRows} * kCols);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_XlsxReadPeak)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
