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

void FindSetup::read_set(const Json& values) {
    if (!keys_.any_unread()) return;
    if (keys_.unread(What)) what = json_text(values, "what");
    if (keys_.unread(With)) with = json_text(values, "with");
    if (keys_.unread(MatchCase)) match_case = json_flag(values, "matchCase");
    if (keys_.unread(WholeCell)) whole_cell = json_flag(values, "wholeCell");
    if (keys_.unread(Within))
        within = json_text(values, "within") == "workbook" ? FindWithin::Workbook
                                                            : FindWithin::Sheet;
    if (focus_ == Focus::Wanted && values.is_object() && values.contains("focused"))
        focus_ = Focus::SetByAgent;
    keys_.all_read();
}

Json FindSetup::base_params() const {
    return Json{{"what", what},
                {"matchCase", match_case},
                {"wholeCell", whole_cell},
                {"within", within_text(within)}};
}

bool FindSetup::take_focus_request() noexcept {
    if (focus_ != Focus::Wanted) return false;
    focus_ = Focus::Given;
    return true;
}

void FindSetup::show(Json& shown) const {
    if (!keys_.unread(What)) shown["what"] = what;
    if (!keys_.unread(With)) shown["with"] = with;
    if (!keys_.unread(MatchCase)) shown["matchCase"] = match_case;
    if (!keys_.unread(WholeCell)) shown["wholeCell"] = whole_cell;
    if (!keys_.unread(Within)) shown["within"] = within_text(within);
    if (focus_ == Focus::Given) shown["focused"] = true;
}

void FindSetup::take(const std::string& key, const Json&) {
    if (key == "focused") focus_ = Focus::SetByAgent;
    keys_.mark(key);
}

}  // namespace calvix::ui::dialogs
