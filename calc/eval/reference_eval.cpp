// calc/eval/reference_eval.cpp — A1 reference nodes turned into areas: the
// rectangle as written with its corners put in order, on the context's sheet,
// one named sheet or every sheet of a 3-D span.
#include "calc/eval/reference_eval.h"

#include <algorithm>
#include <optional>

#include "formula/walk.h"
#include "model/workbook.h"

namespace calvix::calc {

calvix::Expected<AreaList, ErrorKind> reference_areas(const model::Workbook& book,
                                                      formula::Node ref,
                                                      std::uint64_t current_sheet) {
    // Corners in order; whole rows span every column, whole columns every row.
    const RangeRef rect = formula::ref_bounds(ref.area());
    std::uint64_t first = current_sheet;
    std::uint64_t last = current_sheet;
    if (ref.sheet_kind() != formula::SheetTarget::Current) {
        const std::optional<std::size_t> a = book.sheet_index(ref.sheet_name());
        if (!a) return std::unexpected(ErrorKind::Ref);
        first = last = *a;
        if (ref.sheet_kind() == formula::SheetTarget::Span) {
            const std::optional<std::size_t> b = book.sheet_index(ref.sheet_last());
            if (!b) return std::unexpected(ErrorKind::Ref);
            // Sheet3:Sheet1 spans the same sheets as Sheet1:Sheet3, always in
            // workbook order.
            first = std::min<std::uint64_t>(*a, *b);
            last = std::max<std::uint64_t>(*a, *b);
        }
    }
    AreaList areas;
    areas.reserve(last - first + 1);
    for (std::uint64_t s = first; s <= last; ++s) areas.push_back(Area::of_range(s, rect));
    return areas;
}

calvix::Expected<AreaList, ErrorKind> eval_reference_node(EvalState& ctx, formula::Node ref) {
    return reference_areas(ctx.host->workbook(), ref, ctx.sheet);
}

}  // namespace calvix::calc
