// engine/helpers/selection_text.cpp — the text form of a selection.
#include "engine/helpers/selection_text.h"

namespace calvix::engine {

std::string selection_text(std::span<const RangeRef> ranges) {
    std::string out;
    for (const RangeRef& range : ranges) {
        if (!out.empty()) out += ',';
        out += range.to_a1();
    }
    return out;
}

}  // namespace calvix::engine
