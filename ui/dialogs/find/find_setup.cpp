// ui/dialogs/find/find_setup.cpp — the Find and Replace dialog's typed
// state: read from its values when they were set, written back to JSON only
// for an agent who looks and for the commands its buttons send.
#include "ui/dialogs/find/find_setup.h"

#include "ui/dialogs/json_reads.h"

namespace calvix::ui::dialogs {

namespace {

const char* within_text(FindWithin within) {
    return within == FindWithin::Workbook ? "workbook" : "sheet";
}

}  // namespace

// Only keys still flagged are read, so text typed into a field since the last read is not
// overwritten by the older value in `values`.
void FindSetup::read_set(const Json& values) {
    if (!unread_.any()) return;
    if (unread_.test(What)) what = json_text(values, "what");
    if (unread_.test(With)) with = json_text(values, "with");
    if (unread_.test(MatchCase)) match_case = json_flag(values, "matchCase");
    if (unread_.test(WholeCell)) whole_cell = json_flag(values, "wholeCell");
    if (unread_.test(Within))
        within =
            json_text(values, "within") == "workbook" ? FindWithin::Workbook : FindWithin::Sheet;
    // Presence alone counts: even "focused": false keeps the box from asking. Once the focus was
    // given, this changes nothing.
    if (focus_ == Focus::Wanted && values.is_object() && values.contains("focused"))
        focus_ = Focus::SetByAgent;
    unread_.clear();
}

Json FindSetup::base_params() const {
    return Json{{"what", what},
                {"matchCase", match_case},
                {"wholeCell", whole_cell},
                {"within", within_text(within)}};
}

// Answers true once at most, as asking moves the state on. Call it after the first read_set, or a
// "focused" among the opening values comes too late.
bool FindSetup::take_focus_request() noexcept {
    if (focus_ != Focus::Wanted) return false;
    focus_ = Focus::Given;
    return true;
}

// An unread key keeps what `shown` already holds: "within" set to "all" stays "all" until read_set
// makes it Sheet, then shows "sheet".
void FindSetup::show(Json& shown) const {
    if (!unread_.test(What)) shown["what"] = what;
    if (!unread_.test(With)) shown["with"] = with;
    if (!unread_.test(MatchCase)) shown["matchCase"] = match_case;
    if (!unread_.test(WholeCell)) shown["wholeCell"] = whole_cell;
    if (!unread_.test(Within)) shown["within"] = within_text(within);
    if (focus_ == Focus::Given) shown["focused"] = true;
}

// The value itself is not kept; the flag makes the next read_set fetch it from the values.
void FindSetup::take(const std::string& key, const Json&) {
    if (key == "focused") focus_ = Focus::SetByAgent;
    unread_.set(std::string_view(key));
}

}  // namespace calvix::ui::dialogs
