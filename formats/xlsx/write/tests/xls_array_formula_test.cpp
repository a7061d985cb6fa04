// formats/xlsx/write/tests/xls_array_formula_test.cpp — array formulas of an opened
// .xls, one cell wide included, compute element by element as the program
// that wrote the file did, instead of being read as plain formulas with
// their ranges intersected.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/base64_text.h"
#include "formats/xls/tests/xls_builder.h"
#include "formats/xlsx/write/tests/files_registered.h"
#include "model/workbook.h"

namespace calvix::xlsx {
namespace {

using namespace xls_builder;
using nlohmann::json;

// Token helpers beyond the builder's: an area (rows and columns 0-based,
// absolute), a call of a fixed-argument and of a variable-argument built-in
// function by its number.
std::string tok_area(unsigned r1, unsigned r2, unsigned c1, unsigned c2) {
    return Data().u8(0x25).u16(r1).u16(r2).u16(c1).u16(c2).s;
}
std::string tok_func(unsigned number) {
    return Data().u8(0x21).u16(number).s;
}
std::string tok_func_var(unsigned args, unsigned number) {
    return Data().u8(0x22).u8(args).u16(number).s;
}
constexpr unsigned kSum = 4;
constexpr unsigned kNot = 38;
constexpr unsigned kIsBlank = 129;
const std::string kMul = "\x05";

json run(engine::Engine& engine, std::string_view id, const json& params) {
    auto r = engine::run_command(engine, id, params);
    EXPECT_TRUE(r) << id << ": " << (r ? "" : r.error().text());
    return r ? *r : json();
}

const model::Workbook& book_of(engine::Engine& engine) {
    return (*engine.active_document())->workbook();
}

TEST(XlsArrayFormula, OneCellArrayFormulasComputeElementByElement) {
    testing::XlsxFilesRegistered registered;
    // A1:A5 and B1:B5 hold 1 to 5; E5:E9 hold numbers and E10 is empty.
    std::vector<std::string> records;
    for (unsigned r = 0; r < 5; ++r) {
        records.push_back(number(r, 0, r + 1));
        records.push_back(number(r, 1, r + 1));
    }
    for (unsigned r = 4; r < 9; ++r) records.push_back(number(r, 4, 7));
    // Each formula is a FORMULA record that points at its own cell (tExp)
    // and an ARRAY record over that one cell with the tokens. The saved
    // results are 0, so only a computation gives the file's values.
    struct Case {
        unsigned row, col;
        std::string tokens;
        const char* cell;
        const char* formula;
        double value;
    };
    const Case cases[] = {
        // On row 7, inside E5:E10, where an intersection would take E7 alone.
        {6, 6,
         tok_int(1) + tok_area(4, 9, 4, 4) + tok_func(kIsBlank) + tok_func(kNot) + kMul +
             tok_func_var(1, kSum),
         "G7", "SUM(1*NOT(ISBLANK($E$5:$E$10)))", 5},
        // Below A1:B5, where an intersection would give #VALUE!.
        {11, 3, tok_area(0, 4, 0, 0) + tok_area(0, 4, 1, 1) + kMul + tok_func_var(1, kSum), "D12",
         "SUM($A$1:$A$5*$B$1:$B$5)", 55},
    };
    for (const Case& c : cases) {
        records.push_back(formula(c.row, c.col, 0, shared_ref(c.row, c.col)));
        records.push_back(array(c.row, c.row, c.col, c.col, c.tokens));
    }
    Book book;
    book.sheets.push_back({"Sheet1", records});
    engine::Engine engine;
    run(engine, "file.open",
        {{"name", "legacy.xls"}, {"base64", engine::base64_encode(book.file())}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const json cell = run(engine, "cell.get", {{"cell", c.cell}});
        EXPECT_EQ(cell["formula"], std::string("=") + c.formula);
        EXPECT_EQ(cell["value"], c.value) << cell.dump();
        model::CellPtr stored = book_of(engine).sheet(0).cells().get(c.row, c.col);
        ASSERT_TRUE(stored && stored->formula);
        ASSERT_TRUE(stored->formula->array());
        EXPECT_EQ(*stored->formula->array(), (RangeRef{{c.row, c.col}, {c.row, c.col}}));
    }
}

}  // namespace
}  // namespace calvix::xlsx
