// fuzz/biff_formula_fuzz.cpp — the BIFF8 formula decoder on arbitrary token
// and extra bytes in each mode against fixed link tables. The first byte
// picks the mode and where the tokens end; a decoded tree is printed, parsed
// back and given to the array-use analysis, which must not fail either.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/xls/formula/biff_formula.h"
#include "formats/xlsx/array_use/array_use.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "model/workbook.h"

namespace {

calvix::xlsx::XlsLinkTables link_tables() {
    calvix::xlsx::XlsLinkTables t;
    t.sheet_names = {"Sheet1", "Two Words", "Last"};
    t.defined_names = {"Rate", "", "Dropped", "Print_Area"};
    t.name_failed = {0, 0, 1};
    calvix::xlsx::XlsSupBook self;
    self.internal = true;
    self.external_names = {"Local"};
    calvix::xlsx::XlsSupBook other;
    other.external_names = {"Far"};
    calvix::xlsx::XlsSupBook addin;
    addin.add_in = true;
    addin.external_names = {"_xlfn.IFERROR", "myfunc"};
    t.supbooks = {self, other, addin};
    t.sheet_links = {{0, 0, 0}, {0, 0, 2}, {0, -1, -1}, {1, 0, 0}, {2, 0, 0}};
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace calvix;
    if (size == 0) return 0;
    static const xlsx::XlsLinkTables links = link_tables();
    static const model::Workbook book;
    const auto mode = static_cast<xlsx::BiffFormulaMode>(data[0] % 3);
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = rest.size() * (data[0] >> 2) / 63;
    const std::string_view tokens = rest.substr(0, split);
    const std::string_view extra = rest.substr(split);
    auto tree = xlsx::decode_biff_formula(tokens, extra, 7, 3, mode, links);
    if (!tree) return 0;
    const std::string text = formula::formula_text(*tree);
    auto parsed = formula::parse_formula(text, false, mode == xlsx::BiffFormulaMode::DefinedName);
    if (!parsed) return 0;
    xlsx::ArrayUseContext context{book, 7, 3, {}, xlsx::kArrayUseVisitBudget};
    (void)xlsx::analyze_array_use(context, parsed->root(), 0, false, 0);
    return 0;
}
