// ui/ribbon/menus/circular_references.h — the Circular References list of
// the Error Checking menu: the active document's circular cells as entries,
// and the scrolling frame that holds them.
#pragma once

#include <cstddef>
#include <vector>

#include "ui/widgets/combo_instances.h"

namespace calvix::ui {

struct RibbonContext;

// The list shows this many entries at most.
inline constexpr std::size_t kCircularReferenceListMax = 100;

// The first distinct circular cells of the active document in the engine's
// order, on sheets that still exist, at most kCircularReferenceListMax;
// empty without a document.
std::vector<CircularReference> circular_reference_list(const RibbonContext& ribbon);

// The list in its scroll area ("circular_references", at most 400 points
// high); a chosen entry selects its cell.
void circular_references_frame(const std::vector<CircularReference>& entries,
                               const RibbonContext& ribbon);

}  // namespace calvix::ui
