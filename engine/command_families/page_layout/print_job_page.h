// engine/command_families/page_layout/print_job_page.h — one page of the active
// document's print job, drawn as the print job draws it and kept as its
// drawing operations, for a preview that shows what the printer gets.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "pdf/pdf_document.h"

namespace calvix::engine {

class Engine;

// The job's page `page` (from 0, in print order) for the print parameters
// `params` ("sheets", "range", "fitToPage", read as "file.printPreview"
// reads them), drawn into a recording PDF page; an error for bad
// parameters, no active document or a page the job does not have.
calvix::Expected<pdf::PdfPage, CommandError> draw_print_job_page(const Engine& engine,
                                                                 const nlohmann::json& params,
                                                                 std::size_t page);

}  // namespace calvix::engine
