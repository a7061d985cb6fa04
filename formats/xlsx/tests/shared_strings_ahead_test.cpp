// formats/xlsx/tests/shared_strings_ahead_test.cpp — a package whose shared strings
// are read on a thread of their own beside the sheets against the same
// package read in turn: the same cells, notes and errors, with the part
// large, damaged, failing, or past the package's budget alone or together
// with the sheets.
#include "formats/xlsx/shared_strings_ahead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/limits.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/package_builder.h"

namespace calvix::xlsx {
namespace {

using testing::PackageParts;
using testing::worksheet_xml;

constexpr RangeRef kWholeSheet{{0, 0}, {kMaxRows - 1, kMaxCols - 1}};

// `count` items; every 97th carries a phonetic reading, some of them a
// second, different reading of a text seen before, and one a bad run.
std::string sst_of(std::uint32_t count) {
    std::string sst = "<sst>";
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string text = "t" + std::to_string(i % 5000);
        sst += "<si><t>" + text + "</t>";
        if (i % 97 == 0)
            sst += "<rPh sb=\"0\" eb=\"" + std::string(i % 3 == 0 ? "9" : "1") + "\"><t>r" +
                   std::to_string(i % 2) + "</t></rPh>";
        sst += "</si>";
    }
    return sst + "</sst>";
}

// The part cut short inside a comment before its item 17,500 or so.
std::string damaged(const std::string& sst) {
    return sst.substr(0, sst.find("<si>", 400'000)) + "<si><t>c<!--";
}

// Rows whose cells name shared strings from the end of the part first, and
// some past its end.
std::string rows_of(std::uint32_t rows, std::uint32_t strings) {
    std::string data;
    for (std::uint32_t r = 1; r <= rows; ++r) {
        const std::string n = std::to_string(r);
        data += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>" +
                std::to_string(strings - 1 - (r * 13) % strings) + "</v></c><c r=\"B" + n +
                "\"><v>" + n + "</v></c>";
        if (r % 500 == 0)
            data += "<c r=\"C" + n + "\" t=\"s\"><v>" + std::to_string(strings + r) + "</v></c>";
        data += "</row>";
    }
    return data;
}

struct Reading {
    std::string error;
    ImportNotes notes;
    std::optional<model::Workbook> workbook;
};

Reading read(std::string_view bytes, PackageLimits limits, bool ahead) {
    limits.parse_ahead_bytes = ahead ? 0 : UINT64_MAX;
    auto read = read_xlsx_package(bytes, limits);
    Reading out;
    if (!read) {
        out.error = read.error().display();
        return out;
    }
    out.notes = std::move(read->notes);
    out.workbook = std::move(read->workbook);
    return out;
}

void expect_same(const Reading& in_turn, const Reading& ahead) {
    EXPECT_EQ(in_turn.error, ahead.error);
    EXPECT_EQ(in_turn.notes, ahead.notes);
    ASSERT_EQ(in_turn.workbook.has_value(), ahead.workbook.has_value());
    if (!in_turn.workbook) return;
    const model::Workbook& a = *in_turn.workbook;
    const model::Workbook& b = *ahead.workbook;
    EXPECT_TRUE(*a.phonetics == *b.phonetics);
    ASSERT_EQ(a.sheets.size(), b.sheets.size());
    for (std::size_t s = 0; s < a.sheets.size(); ++s) {
        std::size_t count = 0;
        for (const auto& c : a.sheet(s).cells().range_iter(kWholeSheet)) {
            ++count;
            model::CellPtr other = b.sheet(s).cells().get(c.row, c.col);
            ASSERT_NE(other, nullptr) << "sheet " << s << " row " << c.row << " col " << c.col;
            EXPECT_TRUE(c.cell.eq(*other)) << "row " << c.row << " col " << c.col << ": "
                                           << c.cell.input_text() << " vs " << other->input_text();
        }
        std::size_t other_count = 0;
        for ([[maybe_unused]] const auto& c : b.sheet(s).cells().range_iter(kWholeSheet))
            ++other_count;
        EXPECT_EQ(count, other_count);
    }
}

struct Case {
    const char* what;
    std::string sst;
    std::uint32_t strings;  // the items the rows refer to
    PackageLimits limits;
    std::vector<testing::TestEntry> extra;  // a shared-strings part of its own
};

PackageLimits with_budget(std::uint64_t package_bytes, std::uint64_t part_bytes = kMaxPartBytes) {
    PackageLimits limits;
    limits.max_package_bytes = package_bytes;
    limits.max_part_bytes = part_bytes;
    return limits;
}

TEST(SharedStringsAhead, ReadsTheSameAsInTurn) {
    const std::string large = sst_of(60'000);
    const std::string cut = large.substr(0, large.size() / 2);
    const std::string bad = damaged(large);
    // The sizes of the parts inflated, for budgets around them.
    const std::uint64_t sst_bytes = large.size();
    const std::uint64_t sheet_bytes = worksheet_xml(rows_of(3000, 60'000)).size();
    std::vector<Case> cases;
    cases.push_back({"large", large, 60'000, {}, {}});
    cases.push_back({"cut short", cut, 60'000, {}, {}});
    cases.push_back({"damaged", bad, 60'000, {}, {}});
    cases.push_back({"few", sst_of(3), 3, {}, {}});
    cases.push_back({"failing crc",
                     "",
                     60'000,
                     {},
                     {{"xl/sharedStrings.xml", large, true, std::nullopt, 1234u}}});
    cases.push_back({"part too large", large, 60'000, with_budget(kMaxPackageBytes, 100'000), {}});
    cases.push_back(
        {"the part alone past the budget", large, 60'000, with_budget(sst_bytes / 2), {}});
    // Each fits what is left beside the parts before it, both together do
    // not: only reading in turn tells which part is refused.
    cases.push_back({"the part and a sheet past the budget",
                     large,
                     60'000,
                     with_budget(sst_bytes + sheet_bytes / 2),
                     {}});
    cases.push_back({"the part and two sheets within the budget",
                     large,
                     60'000,
                     with_budget(sst_bytes + 2 * sheet_bytes + 100'000),
                     {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackageParts def;
        def.shared_strings = c.sst;
        def.sheets = {{"One", worksheet_xml(rows_of(3000, c.strings))},
                      {"Two", worksheet_xml(rows_of(50, c.strings))}};
        if (!c.extra.empty()) {
            def.workbook_rels = "<Relationship Id=\"rIdS\" Type=\"" + testing::kRelNs +
                                "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
            def.extra = c.extra;
        }
        const std::string bytes = testing::build_package(def);
        const Reading in_turn = read(bytes, c.limits, false);
        const Reading ahead = read(bytes, c.limits, true);
        expect_same(in_turn, ahead);
    }
}

// The part's notes keep their place before those of the sheet read
// meanwhile, and a text the sheet names before the part has come that far
// is waited for.
TEST(SharedStringsAhead, NotesKeepTheirPlaceAndCellsGetTheirTexts) {
    PackageParts def;
    def.shared_strings = damaged(sst_of(60'000));
    def.sheets = {{"One", worksheet_xml(rows_of(4000, 60'000))}};
    const Reading ahead = read(testing::build_package(def), {}, true);
    ASSERT_TRUE(ahead.workbook);
    // After the styles' note, before the sheet's.
    ASSERT_EQ(ahead.notes.size(), 3u) << ::testing::PrintToString(ahead.notes);
    EXPECT_EQ(ahead.notes[0], "no styles part");
    EXPECT_EQ(ahead.notes[1].rfind("shared strings are damaged", 0), 0u) << ahead.notes[1];
    EXPECT_EQ(ahead.notes[2], "some cells refer to missing shared strings");
    const model::Sheet& sheet = ahead.workbook->sheet(0);
    // Row 1 names item 59,986, past the damage; row 3300 item 17,099.
    EXPECT_EQ(sheet.cells().get(0, 0), nullptr);
    model::CellPtr named = sheet.cells().get(3299, 0);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->value.as_text(), "t2099");
}

}  // namespace
}  // namespace calvix::xlsx
