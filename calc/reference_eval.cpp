// calc/reference_eval.cpp — interim reference nodes: A1 references on the
// current sheet, a named sheet or a span of sheets; structured references
// give #REF! until the table forms arrive.
#include "calc/reference_eval.h"

#include <algorithm>
#include <optional>

#include "core/limits.h"
#include "formula/walk.h"
#include "model/workbook.h"

namespace calvix::calc {

std::expected<AreaList, ErrorKind> eval_reference_node(EvalContext& ctx, formula::Node ref) {
    const RangeRef r = formula::ref_bounds(ref.area());
    const model::Workbook& wb = ctx.host->workbook();
    std::uint64_t first = ctx.sheet;
    std::uint64_t last = ctx.sheet;
    if (ref.sheet_kind() != formula::SheetSpec::Current) {
        const std::optional<std::size_t> a = wb.sheet_index(ref.sheet_name());
        if (!a) return std::unexpected(ErrorKind::Ref);
        first = last = *a;
        if (ref.sheet_kind() == formula::SheetSpec::Span) {
            const std::optional<std::size_t> b = wb.sheet_index(ref.sheet_last());
            if (!b) return std::unexpected(ErrorKind::Ref);
            first = std::min<std::uint64_t>(*a, *b);
            last = std::max<std::uint64_t>(*a, *b);
        }
    }
    AreaList areas;
    for (std::uint64_t s = first; s <= last; ++s) areas.push_back(Area::of_range(s, r));
    return areas;
}

Operand eval_structured_reference(EvalContext&, formula::Node) { return Operand::error(ErrorKind::Ref); }

}  // namespace calvix::calc
