// ui/grid/zoom_steps.h — how the sheet's zoom moves: the next stop of the
// zoom presets for a wheel notch or pinch, and one frame of the zoom
// animation. Zoom values are whole percentages.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace calvix::ui::grid {

// The zoom presets, ascending (percent).
std::span<const std::uint16_t> zoom_presets() noexcept;

// The presets strictly above `current` (zoom_in) or strictly below it, in
// table order.
std::vector<std::uint16_t> zoom_candidates(std::span<const std::uint16_t> presets, bool zoom_in,
                                           std::uint16_t current);

// The next zoom from `current` (clamped to 10 … 400): the nearest preset in
// that direction that is 100 or at least 5 % away, else the farthest one;
// the clamped zoom when there is none.
std::uint16_t zoom_step(std::uint16_t current, bool zoom_in);

// The zoom shown in this frame of an animation from `shown` toward `target`
// covering `fraction` (0 … 1) of their ratio geometrically; it always moves
// at least one percent while the two differ.
std::uint16_t ease_zoom(std::uint16_t shown, std::uint16_t target, float fraction) noexcept;

}  // namespace calvix::ui::grid
