// ui/backstage/print_page.h — the File view's Print page: the print settings
// column (printer, status, the Print tile, Print What, fitting, Page Setup)
// beside the preview of the pages that would print.
//
// The preview is composed by "file.printPreview" only when one of its four
// keys changes (the document, its edit counter, the scope, the fit choice);
// a failed composition is remembered and not retried until then.
#pragma once

#include <vector>

#include "ui/app_state/backstage_state.h"
#include "ui/backstage/backstage_view.h"

namespace calvix::ui::backstage {

void print_page(PageFrame& frame);

// The print parameters of the page's two choices.
Json print_parameters(const PrintPageState& state);
// Composes the preview when its cache is not current; true when it ran.
bool refresh_print_preview(const BackstageContext& view, PrintPageState& state, const Json& params);
// The cached result's "pageList" (empty for a failure or any other shape).
std::vector<Json> preview_page_list(const PrintPageState& state);
// Whether the Print tile takes clicks: always without a print-job service,
// else only with a listed printer chosen and nothing in flight.
bool printing_possible(const BackstageContext& view);

}  // namespace calvix::ui::backstage
