// ui/dialogs/find/find_setup.h — FindSetup: the Find and Replace dialog's
// state, typed: the search and replacement texts, the two match options and
// where to look; and the parameters every search sends, built from it.
//
// Agents read and set it as the values "what", "with", "matchCase",
// "wholeCell" and "within": a value set shows as set until the next frame
// reads it into its field, and as the field holds it from then on, as the
// values did when the body rewrote them every frame. They see "focused"
// true once the search box was given the focus; an agent who sets
// "focused" keeps the box from asking for it.
#pragma once

#include <cstdint>
#include <string>

#include "ui/app_state/dialog.h"
#include "ui/dialogs/typed_state.h"

namespace calvix::ui::dialogs {

enum class FindWithin : std::uint8_t { Sheet, Workbook };

class FindSetup final : public TypedDialogState {
  public:
    std::string what;
    std::string with;
    bool match_case = false;
    bool whole_cell = false;
    FindWithin within = FindWithin::Sheet;

    // Reads from `values` each key set since it was last read: a text that
    // is no string is empty, a flag that is no boolean is off, and "within"
    // is the workbook only for "workbook".
    void read_set(const Json& values);
    // The parameters every search sends: "what", "matchCase", "wholeCell"
    // and "within" ("workbook" or "sheet").
    Json base_params() const;
    // True at the first frame that asks, unless an agent set "focused".
    bool take_focus_request() noexcept;

    void show(Json& shown) const override;
    void take(const std::string& key, const Json& value) override;

  private:
    enum Key : std::size_t { What, With, MatchCase, WholeCell, Within };
    enum class Focus : std::uint8_t { Wanted, Given, SetByAgent };
    // The keys set since the body last read them; all of them before the
    // first frame, which reads the values the dialog opened with.
    KeyFlags<5> unread_{{"what", "with", "matchCase", "wholeCell", "within"}, true};
    Focus focus_ = Focus::Wanted;
};

}  // namespace calvix::ui::dialogs
