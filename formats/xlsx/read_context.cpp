// formats/xlsx/read_context.cpp — the default indexed palette.
#include "formats/xlsx/read_context.h"

#include "model/styles/indexed_colors.h"

namespace calvix::xlsx {

// Builds one palette from the model's default indexed colours on the first call and returns that
// same vector by reference afterwards.
const IndexedPalette& default_indexed_palette() {
    static const IndexedPalette palette(model::kDefaultIndexedColors.begin(),
                                        model::kDefaultIndexedColors.end());
    return palette;
}

}  // namespace calvix::xlsx
