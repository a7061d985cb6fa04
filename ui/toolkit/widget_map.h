// ui/toolkit/widget_map.h — where the named widgets of the last drawn frame
// lie on the screen. The interface names the widgets a person aims at
// (dialog fields, buttons, options, ribbon commands) as it draws them, and
// an agent reads the last complete frame's places to click where the
// program really laid them out, instead of guessing from constants.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace calvix::ui::toolkit {

struct WidgetPlace {
    std::string name;
    // The rectangle in points, from the window's top-left corner.
    float x = 0, y = 0, width = 0, height = 0;
    // The toolkit's id of the item and of the window it lies in; 0 for a
    // place noted without an item (a label, a painted control).
    unsigned item = 0, window = 0;
};

class WidgetMap {
  public:
    // The frame being drawn becomes the last one, and a new frame starts
    // empty.
    void next_frame();
    void note(std::string_view name, float x, float y, float width, float height, unsigned item = 0,
              unsigned window = 0);
    // The same for a name made of two parts ("ribbon:" and a command), joined
    // in storage the map keeps rather than in a string of the caller's.
    void note(std::string_view prefix, std::string_view name, float x, float y, float width,
              float height, unsigned item = 0, unsigned window = 0);
    // The places of the last complete frame, in drawing order; a name drawn
    // twice keeps its last place.
    const std::vector<WidgetPlace>& last_frame() const noexcept { return last_; }
    // The places noted so far in the frame being drawn; between frames,
    // those of the frame just finished.
    const std::vector<WidgetPlace>& this_frame() const noexcept { return now_; }

  private:
    std::vector<WidgetPlace> now_, last_;
    // The names of the frame before the last, kept for their storage: a
    // frame names mostly the widgets the one before named, in the same
    // order, so each name is written into the buffer that name had then and
    // drawing a frame allocates no names.
    std::vector<std::string> spare_;
};

// Names the item the toolkit drew last (its rectangle as laid out) in the
// current context's map. Nothing without a current context.
void note_item(std::string_view name);

}  // namespace calvix::ui::toolkit
