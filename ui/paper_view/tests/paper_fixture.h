// The page layout view drawn headless: the bar fixture of the shell's tests
// with the view's context over its App, as the grid's page view hands it.
#pragma once

#include "ui/app/tests/bar_fixture.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/paper_view_context.h"
#include "ui/paper_view/app_paper_view_services.h"

namespace calvix::ui::test {

struct PaperFixture : BarFixture {
    AppPaperViewServices services{app};
    PaperViewContext paper() { return paper_view_context(app, services); }
};

}  // namespace calvix::ui::test
