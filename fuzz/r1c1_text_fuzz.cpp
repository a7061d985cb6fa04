// fuzz/r1c1_text_fuzz.cpp — R1C1 reference text on arbitrary bytes and
// formula cells: a conversion never fails other than as the three outcomes,
// and the A1 text it gives for a text without a sheet prefix always parses
// as a reference.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "calc/eval/r1c1_text.h"
#include "core/limits.h"
#include "formula/parser.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    // The formula cell from the first five bytes, kept on the grid.
    const std::uint32_t row =
        (std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 | std::uint32_t(data[2]) << 16) %
        calvix::kMaxRows;
    const std::uint32_t col =
        (std::uint32_t(data[3]) | std::uint32_t(data[4]) << 8) % calvix::kMaxCols;
    const std::string_view text(reinterpret_cast<const char*>(data + 5), size - 5);

    const calvix::calc::R1C1Conversion converted = calvix::calc::r1c1_ref_to_a1(text, row, col);
    if (!converted || !*converted) return 0;
    check(!(*converted)->empty());
    if (text.find('!') == std::string_view::npos) {
        const auto tree = calvix::formula::parse_formula(**converted);
        check(tree.has_value() && tree->root().is(calvix::formula::ExprKind::Ref));
    }
    return 0;
}
