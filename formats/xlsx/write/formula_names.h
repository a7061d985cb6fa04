// formats/xlsx/write/formula_names.h — FormulaNames: the defined names a
// formula sees where it stands, which decide how a package stores a bare
// word in it.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

// The defined names a formula sees where it stands: those of its sheet and
// the workbook's (`sheet` kWorkbookLevel: the workbook's alone); none without
// a workbook. A bare word in a LAMBDA helper's function argument that one of
// them spells is that name, as evaluation takes it, not a built-in function.
struct FormulaNames {
    static constexpr std::uint64_t kWorkbookLevel = std::numeric_limits<std::uint64_t>::max();

    const model::Workbook* workbook = nullptr;
    std::uint64_t sheet = kWorkbookLevel;

    bool defines(std::string_view name) const noexcept;
};

}  // namespace calvix::xlsx
