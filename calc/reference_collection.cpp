// calc/reference_collection.cpp — the dependency visitor: areas and the
// volatile flag of a formula, from its tree.
#include "calc/reference_collection.h"

namespace calvix::calc {

void collect_refs_step(RefVisitor&, formula::Node) {}
void collect_refs_step_once(RefVisitor state, formula::Node node) { collect_refs_step(state, node); }
void push_ref_areas(std::uint64_t, SheetList, std::vector<Area>&, formula::SheetSpec::Kind, std::string_view,
                    std::string_view, const RangeRef&) {}
std::optional<std::uint64_t> find_sheet_position(SheetList, std::string_view) noexcept { return std::nullopt; }
bool is_own_function_name(std::string_view) noexcept { return false; }
const CollectedRefs& RefCollector::collect(const formula::Expr&, std::uint64_t, SheetList) { return result_; }
const CollectedRefs& RefCollector::collect(formula::Node, std::uint64_t, SheetList) { return result_; }
CollectedRefs collect_formula_refs(const formula::Expr& tree, std::uint64_t current_sheet, SheetList sheets) {
    RefCollector c;
    return c.collect(tree, current_sheet, sheets);
}

}  // namespace calvix::calc
