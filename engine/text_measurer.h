// engine/text_measurer.h — TextMeasurer: how the engine asks the interface
// for the width of a line of text, apart from the Engine that holds one.
#pragma once

#include <functional>
#include <string_view>

namespace calvix::model {
struct Style;
}  // namespace calvix::model

namespace calvix::engine {

// The width in pixels of one line of text in a cell style's font; `exact`
// asks for a real layout, otherwise a cheaper sum of advances will do.
using TextMeasurer = std::function<float(std::string_view, const model::Style&, bool)>;

}  // namespace calvix::engine
