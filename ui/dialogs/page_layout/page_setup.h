// ui/dialogs/page_layout/page_setup.h — the Page Setup dialog: its Page,
// Margins, Header/Footer and Sheet pages over the active sheet's print
// settings, confirmed in one "pageLayout.pageSetup".
#pragma once

#include "ui/app_state/dialog.h"

namespace calvix::ui::dialogs {

struct BodyFrame;
struct SharedValues;

// The record Page Setup opens with: every row of every page, their values
// read from the active sheet (a new sheet's settings without one), its typed
// state taken from them, and the page named by the opening's "tab" ("Page"
// unless it names another).
Dialog page_setup_record(const SharedValues& shared, const Json& params);

// The page tabs and the rows of the page shown, then OK and Cancel.
void page_setup_body(BodyFrame& frame);

// The dialog's values reshaped for "pageLayout.pageSetup": the six margins
// go in "margins", the header and footer texts under "header" and
// "footer", and the scaling choice keeps either the percentage or the
// page counts.
void page_setup_params(Json& params);

}  // namespace calvix::ui::dialogs
