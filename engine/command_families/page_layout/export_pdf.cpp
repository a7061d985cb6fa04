// engine/command_families/page_layout/export_pdf.cpp — the print job and its commands:
// "file.exportPdf" writes or returns a PDF of the composed pages, and
// "file.print" returns the PDF the print dialog submits, and one page of
// the same job is drawn for the print preview. None changes the document:
// the job reads the one workbook version it started with.
#include <nlohmann/json.hpp>

#include "core/clock.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/page_layout/page_layout_commands.h"
#include "engine/command_families/page_layout/print_job_page.h"
#include "engine/command_families/print/print_args.h"
#include "engine/command_families/print/render_pages.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "engine/files/atomic_write.h"
#include "engine/files/base64_text.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Composes the active document into pages and hands them out as a PDF file, as base64 text or as
// one drawn page. The two commands and the preview begin with the same composed job, which carries
// the workbook version, the layouts and the names that drawing needs, so they share one way of
// dividing the document into pages. Whether pages were cut travels from the job through the PDF
// into the reply, where it becomes a warning.
std::optional<std::string> path_param(const Json& params) {
    const auto path = param_str(params, "path");
    if (!path || path->empty()) return std::nullopt;
    return std::string(*path);
}

// The cast views the string's own bytes as unsigned without copying them. The length comes from
// size(), so zero bytes inside a PDF don't end it early.
std::string base64_of(const std::string& bytes) {
    return base64_encode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

}  // namespace

namespace {

// What a job prints: the version it started with and its composed pages.
struct PrintJobPages {
    WorkbookPtr version;
    std::vector<PrintLayout> layouts;
    std::string display_name;
    std::string path;
    bool cut = false;
};

// Parameters are parsed before the document is looked up, so a bad parameter is reported even when
// no workbook is open.
calvix::Expected<PrintJobPages, CommandError> compose_print_job(const Engine& engine,
                                                                const Json& params,
                                                                std::string_view command) {
    const auto args = parse_print_args(params, command);
    if (!args) return std::unexpected(args.error());
    const auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    // The job holds its own handle on the version it prints.
    PrintJobPages job{
        (*doc)->workbook_ptr(), {}, (*doc)->display_name(), (*doc)->path.value_or("")};
    // Reads the job's own version, as the later drawing does, so layouts and cell contents can't
    // come from different states of the workbook. The cut is worked out from these layouts and has
    // to follow them.
    job.layouts = compose_print_pages(*job.version, *args);
    job.cut = print_job_cut(*job.version, *args, job.layouts);
    return job;
}

}  // namespace

calvix::Expected<RenderedPdf, CommandError> print_document_to_pdf(const Engine& engine,
                                                                  const Json& params,
                                                                  std::string_view command) {
    const auto job = compose_print_job(engine, params, command);
    if (!job) return std::unexpected(job.error());
    RenderedPdf pdf = render_pages_to_pdf(*job->version, job->layouts, job->display_name, job->path,
                                          system_clock());
    // The job ends with this function, so the flag is copied onto the PDF for the reply to use.
    pdf.cut = job->cut;
    return pdf;
}

void add_print_cut_warning(Json& reply, bool cut) {
    // The warning spells the limit out as text, so changing the constant alone stops the build
    // here until the wording is changed too.
    static_assert(kMaxPrintPages == 2'000, "the warning names the page limit");
    // A job that wasn't cut gets no `warnings` key at all, not an empty list.
    if (cut) reply["warnings"] = Json::array({"Only the first 2,000 pages are printed."});
}

// Composes the whole job again on each call, then returns the first page of what was drawn. `page`
// counts from zero and the error text from one: asking for 4 in a job of three pages reports "no
// page 5".
calvix::Expected<pdf::PdfPage, CommandError> draw_print_job_page(const Engine& engine,
                                                                 const Json& params,
                                                                 std::size_t page) {
    const auto job = compose_print_job(engine, params, command_ids::kFilePrintPreview);
    if (!job) return std::unexpected(job.error());
    pdf::PdfDocument doc = draw_print_pages(*job->version, job->layouts, job->display_name,
                                            job->path, system_clock(), {page, true});
    if (doc.pages.empty())
        return std::unexpected(
            CommandError::invalid_fmt(command_ids::kFilePrintPreview,
                                      "the print job has no page " + std::to_string(page + 1)));
    // `doc` is a local about to end, so its page is moved out; without the move the page would be
    // copied.
    return std::move(doc.pages.front());
}

namespace page_layout {

// With a path the PDF goes to the file and the reply names the path without the base64 text; with
// no path, or an empty one, the reply carries the PDF itself.
CommandResult export_pdf(Engine& engine, const Json& params) {
    auto pdf = print_document_to_pdf(engine, params, command_ids::kFileExportPdf);
    if (!pdf) return std::unexpected(pdf.error());
    if (const auto path = path_param(params)) {
        if (auto written = write_file_atomically(*path, pdf->bytes); !written)
            return std::unexpected(CommandError::message(written.error()));
        Json result{{"pages", pdf->pages}, {"bytes", pdf->bytes.size()}, {"path", *path}};
        add_print_cut_warning(result, pdf->cut);
        return result;
    }
    // `bytes` is the size of the PDF, not of the base64 text, which is about a third longer: 3,000
    // bytes become 4,000 characters.
    Json result{
        {"pages", pdf->pages}, {"bytes", pdf->bytes.size()}, {"base64", base64_of(pdf->bytes)}};
    add_print_cut_warning(result, pdf->cut);
    return result;
}

// Unlike the export, a successful reply holds the base64 text whether or not a path is given; the
// path only adds a copy on disk. If that write fails, the command returns the error and the
// rendered PDF is not returned.
CommandResult print(Engine& engine, const Json& params) {
    auto pdf = print_document_to_pdf(engine, params, command_ids::kFilePrint);
    if (!pdf) return std::unexpected(pdf.error());
    Json result{
        {"pages", pdf->pages}, {"bytes", pdf->bytes.size()}, {"base64", base64_of(pdf->bytes)}};
    if (const auto path = path_param(params)) {
        if (auto written = write_file_atomically(*path, pdf->bytes); !written)
            return std::unexpected(CommandError::message(written.error()));
        result["path"] = *path;
    }
    add_print_cut_warning(result, pdf->cut);
    return result;
}

}  // namespace page_layout

}  // namespace calvix::engine
