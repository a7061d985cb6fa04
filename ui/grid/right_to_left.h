// ui/grid/right_to_left.h — mirroring what the grid painted for a
// right-to-left sheet. The geometry is always laid out left to right; once
// the grid's shapes are in the draw list they are mirrored about the grid's
// vertical axis (x' = axis − x), except that text and pictures must stay
// readable: a run of text is moved whole so that its box lands mirrored,
// and each floating object, or image, is moved whole the same way.
#pragma once

#include <imgui.h>

#include <span>

#include "ui/grid/object_layer.h"

namespace calvix::ui::grid {

// Where the mirrored part of a draw list starts: the command and the
// vertex from which the grid's shapes are mirrored.
struct MirrorStart {
    int command = 0;
    int vertex = 0;
};

// Ends the current command so that what follows starts a command of its
// own (mirroring changes the clip of every command it covers).
MirrorStart begin_mirrored_part(ImDrawList& painter);

// Mirrors the shapes added since `start` about x = axis / 2: lines, fills
// and outlines point by point, text runs and images whole, the `objects`
// whole; the commands' clip rectangles are mirrored with them. What is
// drawn afterwards starts a command of its own with the current clip.
void mirror_right_to_left(ImDrawList& painter, MirrorStart start, float axis,
                          std::span<const ObjectPaintRange> objects);

}  // namespace calvix::ui::grid
