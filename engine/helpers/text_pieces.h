// engine/helpers/text_pieces.h — small text readers the families share: the
// words of a text (flash fill) and the points of an ink stroke.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace calvix::engine {

// The maximal runs of word characters (letters and digits of any script, and
// the ASCII apostrophe), in order.
std::vector<std::string> split_words(std::string_view text);

// The (x, y) pairs of an ink stroke's point text "x,y;x,y;…": pieces without a
// comma, or with a part that is not a whole decimal number, and points that
// are not finite (inf, nan, or beyond the float range such as 1e39), are
// skipped.
std::vector<std::pair<float, float>> parse_ink_points(std::string_view text);

}  // namespace calvix::engine
