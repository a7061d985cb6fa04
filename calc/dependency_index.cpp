// calc/dependency_index.cpp — DependencyIndex and rebuild_dependencies.
#include "calc/dependency_index.h"

namespace calvix::calc {

SplitReferences split_references(std::span<const Area>) { return {}; }
void DependencyIndex::index_formula(const CellKey&, std::span<const Area>, bool) {}
void DependencyIndex::unindex_formula(const CellKey&) {}
void DependencyIndex::rebuild_intervals() {}
void DependencyIndex::clear() {}
void DependencyIndex::reserve(std::size_t) {}
std::vector<CellKey> DependencyIndex::formula_cells_in(std::uint64_t, const RangeRef&) const { return {}; }
std::vector<Area> DependencyIndex::precedents_of(const CellKey&) const { return {}; }
void DependencyIndex::dependents_of_cell(std::uint64_t, std::uint32_t, std::uint32_t, std::vector<CellKey>&) const {}
void DependencyIndex::dependents_of_range(std::uint64_t, const RangeRef&, std::vector<CellKey>&) const {}
std::vector<CellKey> DependencyIndex::dependency_closure(std::span<const CellKey>) const { return {}; }
std::size_t DependencyIndex::bytes() const noexcept { return 0; }
const IntervalIndex* DependencyIndex::column_index(std::uint64_t, std::uint32_t) const noexcept { return nullptr; }
const IntervalIndex* DependencyIndex::wide_index(std::uint64_t) const noexcept { return nullptr; }
void rebuild_dependencies(DependencyIndex&, std::vector<CellKey>&, const model::Workbook&) {}

}  // namespace calvix::calc
