// ui/app_state/backstage_state.h — BackstageState: what the File view keeps while
// it is open, with the Print page's preview.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "ui/app_state/window_state.h"

namespace calvix::ui {

// The results of the recent-workbook check, shared with its worker thread
// (the File view's library defines it; the state only holds it).
struct RecentInfoTable;
namespace backstage {
struct PreviewPicture;
}

// What the Print page keeps between frames: the preview's cache keys and
// result, the page shown and the two choices. Scope 2 means nothing cached,
// so the page's first frame composes a preview. The result is held through
// a pointer, so that the many files that include this state need not parse
// the JSON library: none before the first preview, null after a failed one.
struct PrintPageState {
    std::uint64_t preview_doc = 0;
    std::uint64_t preview_edit = 0;
    std::uint8_t preview_scope = 2;
    bool preview_fit = false;
    std::shared_ptr<const nlohmann::json> preview_result;
    std::uint64_t page_index = 0;
    bool entire_workbook = false;
    bool fit_to_page = false;
    // How often the preview was composed while the page was open.
    std::uint64_t preview_runs = 0;
    // The shown page as the print job draws it, kept until a key changes.
    std::shared_ptr<backstage::PreviewPicture> preview_picture;
};

// The File view while it is open; it starts afresh each time it opens.
struct BackstageState {
    explicit BackstageState(BackstagePage shown = BackstagePage::Home) : page(shown) {}

    BackstagePage page = BackstagePage::Home;
    // "xlsx", "csv", "html" or "pdf".
    std::string save_as_type = "xlsx";
    // The Info page's property fields while one is edited: title, subject,
    // author, company, keywords, description.
    std::array<std::string, 6> property_edits;
    // The recent paths the last check was started for, and its results.
    std::vector<std::string> recent_checked;
    std::shared_ptr<RecentInfoTable> recent_info;
    PrintPageState print_page_state;
};

}  // namespace calvix::ui
