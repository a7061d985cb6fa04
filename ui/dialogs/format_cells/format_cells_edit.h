// ui/dialogs/format_cells/format_cells_edit.h — FormatCellsEdit: the style
// Format Cells edits, held typed for the dialog's life, with the members the
// user moved; and the patch OK sends.
//
// The pages read and write the Style's fields each frame. JSON is made only
// where it leaves the dialog: the patch on OK, and the values an agent reads
// (the style it was read from with the moved members over it, as before).
// An agent's whole style replaces the edit, moved members and all.
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/styles/style.h"
#include "ui/app_state/dialog.h"

namespace calvix::ui::dialogs {

// Where a control wrote: a member path such as {"font", "bold"}, or
// {"num_fmt", ""} for a member that is no record. The texts are literals.
using MemberPath = std::array<std::string_view, 2>;

// The members of `edited` that differ from `opened`, as a partial style:
// records compare member by member, a colour and every other value count
// whole. An empty object when nothing changed.
Json style_patch(const Json& opened, const Json& edited);

class FormatCellsEdit final : public TypedDialogState {
  public:
    // Edits `opened`, a style's JSON form as "cell.get" gives it; an
    // unreadable or null one is edited as the default style, from both sides.
    explicit FormatCellsEdit(Json opened);

    // The style the pages show and change.
    model::Style& style() noexcept { return style_; }
    // The style opened, in its JSON form.
    const Json& opened() const noexcept { return opened_; }
    // Keeps the members the pages moved this frame, each once.
    void note_moved(std::span<const MemberPath> moved);
    // The edited style's JSON form as the dialog's values show it.
    Json edited_json() const;
    // The parameters OK sends the Format Cells command: {"style": patch}
    // with what differs from the opened style; none when nothing does.
    std::optional<Json> command_params() const;

    void show(Json& shown) const override;
    void take(const std::string& key, const Json& value) override;

  private:
    Json opened_;
    // The JSON the style was read from: the opened one, or an agent's.
    Json read_from_;
    bool readable_ = true;
    model::Style style_;
    std::vector<MemberPath> moved_;
};

}  // namespace calvix::ui::dialogs
