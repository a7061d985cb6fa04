// ui/dialogs/data/sort_setup.h — SortSetup: the Sort dialog's state, typed:
// the header flag and the levels, each a column, what it sorts on and its
// order. The level rows edit it in place each frame.
//
// Agents read and set it as the values "header" and "levels": what they set
// shows as they set it until the next frame reads it, and from then on as
// the rows wrote it (a column in capitals, "by" and "order" always there),
// as the values did when the rows wrote them every frame. A level's members
// the rows do not edit (an agent's "customList" or "row") are kept and sent.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ui/app_state/dialog.h"

namespace calvix::ui::dialogs {

struct SortLevel {
    std::string column = "A";
    // What the level sorts on: "values", "cellColor", "fontColor", …
    std::string by = "values";
    bool descending = false;
    // The level's other members, sent as they came.
    Json others = Json::object();

    // The level as "data.sort" takes it in "keys".
    Json to_json() const;
};

class SortSetup final : public TypedDialogState {
  public:
    bool header = true;
    std::vector<SortLevel> levels;

    // Reads from `values` each of "header" and "levels" that was set since
    // it was last read, or never read (at the dialog's first frame).
    void read_set(const Json& values);
    // The levels as "data.sort" takes them in "keys".
    Json keys() const;

    void show(Json& shown) const override;
    void take(const std::string& key, const Json& value) override;

  private:
    bool header_unread_ = true;
    bool levels_unread_ = true;
};

}  // namespace calvix::ui::dialogs
