// The pivot statistics of a generated source against LibreOffice Calc's:
// scripts/pivot_lo_check.sh writes the source and Calc's results into the
// folder PIVOT_PEER_DIR names and runs this suite; without it the suite is
// skipped.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/pivot/tests/pivot_fixture.h"

namespace calvix::engine {
namespace {

using F = model::PivotFunc;

std::vector<std::string> split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, sep)) out.push_back(part);
    // getline ends without a last empty part when the line ends in the separator, so "a,b," would
    // give two parts; this adds the third. An empty line gives no parts at all.
    if (!line.empty() && line.back() == sep) out.emplace_back();
    return out;
}

// Two sums of the same numbers in another order can differ in the last bits of a double. Fifteen
// significant digits hide that: 0.1 + 0.2 and 0.3 both become "0.3".
std::string digits15(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", x);
    return buf;
}

TEST(PivotPeer, ItemStatisticsAgreeWithLibreOfficeCalc) {
    const char* dir = std::getenv("PIVOT_PEER_DIR");
    if (!dir) GTEST_SKIP() << "PIVOT_PEER_DIR is not set (scripts/pivot_lo_check.sh sets it)";
    std::ifstream csv(std::string(dir) + "/source.csv");
    ASSERT_TRUE(csv) << "no source.csv";
    model::Workbook wb;
    model::Sheet& sheet = wb.sheet_mut(0);
    std::string line;
    std::uint32_t row = 0;
    while (std::getline(csv, line)) {
        const std::vector<std::string> cells = split(line, ',');
        for (std::uint32_t c = 0; c < cells.size(); ++c) {
            // A cell left unset is blank in the sheet, which is what gives the report its
            // "(blank)" region.
            if (cells[c].empty()) continue;
            // The header row and the first two columns stay text; only later columns go through
            // stod, which throws on text that is no number.
            const bool number = row > 0 && c >= 2;
            ASSERT_TRUE(sheet.set_value(
                row, c,
                number ? Value::number(std::stod(cells[c])) : Value::text_from_str(cells[c])));
        }
        ++row;
    }
    ASSERT_EQ(row, 10'001u);

    const F funcs[] = {F::Sum, F::Count, F::Average, F::StdDev};
    std::map<std::string, std::vector<double>> ours;
    // One report is computed for each function, and each appends to its label's list, so
    // ours[label][k] belongs to funcs[k]. The columns after the label in peer.tsv must keep this
    // order.
    for (std::size_t k = 0; k < std::size(funcs); ++k) {
        model::PivotTable p;
        p.source = "Sheet1!A1:D10001";
        p.rows.push_back(test::field("Region"));
        p.values.push_back(test::value("Sales", funcs[k], "v"));
        const PivotReport report = test::compute_or_fail(wb, p);
        // Row 0 is the header and the last row the grand total; neither is an item.
        for (std::size_t i = 1; i + 1 < report.rows.size(); ++i) {
            const std::string label(report.rows[i][0].value.as_text());
            ours[label].push_back(report.rows[i][1].value.as_number());
        }
    }
    std::ifstream peer(std::string(dir) + "/peer.tsv");
    ASSERT_TRUE(peer) << "no peer.tsv";
    std::size_t items = 0;
    while (std::getline(peer, line)) {
        const std::vector<std::string> parts = split(line, '\t');
        ASSERT_EQ(parts.size(), 5u) << line;
        const std::string label = parts[0] == "(empty)" ? "(blank)" : parts[0];
        // Checked first because operator[] below would insert an empty list for an unknown label,
        // and [k] would then read past its end.
        ASSERT_TRUE(ours.contains(label)) << label;
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(digits15(ours[label][k]), digits15(std::stod(parts[k + 1])))
                << label << " statistic " << k;
        ++items;
    }
    EXPECT_EQ(items, ours.size());
    EXPECT_EQ(items, 21u);  // 20 regions and the blank
}

}  // namespace
}  // namespace calvix::engine
