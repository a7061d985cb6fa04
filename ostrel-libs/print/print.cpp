// ostrel-libs/print/print.cpp — submitting a print job and discovering the
// printers: the checks in their order with their texts, the private spool
// folder (removed on every path) and the discovery list.
#include "ostrel-libs/print/print.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "ostrel-libs/print/capability_probes.h"
#include "ostrel-libs/print/pdf/page_placement.h"
#include "ostrel-libs/print/print_filters.h"
#include "ostrel-libs/print/print_job.h"

namespace ostrel::print {

namespace {

// A folder only this user can enter: "ostrel-print-" and six random
// characters in the temporary folder.
calvix::Expected<std::filesystem::path, std::string> make_spool_folder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    // If the system cannot name a temporary folder, /tmp stands in, and a failure there shows up
    // in `mkdtemp`.
    if (ec) base = "/tmp";
    std::string pattern = (base / "ostrel-print-XXXXXX").string();
    // `mkdtemp` writes the six characters into the buffer itself, so `pattern` must be a writable
    // string and holds the real path afterwards. It creates the folder with access for its owner
    // only.
    if (!mkdtemp(pattern.data())) return std::unexpected(std::string(std::strerror(errno)));
    return std::filesystem::path(pattern);
}

}  // namespace

// Words the result by how the copies were made. Three pages give "spooled 3 sheet(s) 2 times,
// collated" when one document holds both copies, and "spooled 3 sheet(s) as 2 jobs, one per
// collated copy" when each copy was a job.
std::string outcome_text(std::size_t page_count, const PrintOutcome& outcome) {
    const std::string pages = std::to_string(page_count);
    // Known sides mean that the copies were placed inside the document; only otherwise does the
    // job count matter.
    if (outcome.copy_sides != SheetSides::Undetermined)
        return "spooled " + pages + " sheet(s) " + std::to_string(outcome.copies_in_document) +
               " times, collated";
    if (outcome.job_count <= 1) return "spooled " + pages + " sheet(s)";
    return "spooled " + pages + " sheet(s) as " + std::to_string(outcome.job_count) +
           " jobs, one per collated copy";
}

// Checks the document first, then the paper sizes, then the printer. The spool folder is made only
// after all of these pass, so a refused request leaves nothing on disk.
calvix::Expected<std::string, std::string> submit_print_job_with(Spooler& spooler,
                                                                 std::span<const std::uint8_t> pdf,
                                                                 const JobSettings& settings,
                                                                 const PrintProgress& on_progress) {
    const std::string_view bytes(reinterpret_cast<const char*>(pdf.data()), pdf.size());
    auto document = read_print_pdf(bytes);
    if (!document) return std::unexpected(document.error());
    for (const PrintPdfPage& page : document->pages)
        if (!page.annotations_print_as_shown)
            return std::unexpected(
                std::string("flatten annotation print visibility into page content before native "
                            "Windows printing; nothing was "
                            "sent"));
    if (document->pages.empty())
        return std::unexpected(std::string("the print-ready PDF has no pages"));
    // Safe to take only after the test for an empty document. The first page sets the size and the
    // orientation for the whole job.
    const PrintPdfPage& first = document->pages.front();
    double width = first.crop_box[2] - first.crop_box[0],
           height = first.crop_box[3] - first.crop_box[1];
    // A quarter turn swaps the sides: a 612 by 792 page rotated by 90 or 270 prints as 792 by 612,
    // while 180 leaves it alone.
    if (first.rotation % 180 == 90) std::swap(width, height);
    // Without scaling, the pages are checked against the first page's size before any printer is
    // asked for. With fitting on, this check is skipped.
    if (!settings.fit_to_paper) {
        if (auto same = check_paper_sizes(document->pages, width, height, false, 0); !same)
            return std::unexpected(same.error());
    }
    auto printers = spooler.enumerate();
    if (!printers) return std::unexpected(std::string("Failed to enum printer device"));
    std::optional<std::string> default_name;
    for (const PrinterRecord& p : *printers)
        if (p.is_default && !p.name.empty()) default_name = p.name;
    // A printer named in the settings is never replaced by the default, even when it turns out to
    // be unavailable.
    const std::optional<std::string> wanted = settings.printer ? settings.printer : default_name;
    if (!wanted)
        return std::unexpected(std::string("there is no default printer; choose a printer"));
    const auto found = std::ranges::find(*printers, *wanted, &PrinterRecord::name);
    if (found == printers->end())
        return std::unexpected("the printer is not available: " + *wanted +
                               " (reopen Print to refresh the list)");

    auto folder = make_spool_folder();
    if (!folder) return std::unexpected("the print job could not be written: " + folder.error());
    // Removes the folder and its contents on every return below. It is declared before `job` and
    // `outcome`, so it is destroyed after them.
    struct RemoveFolder {
        std::filesystem::path path;
        ~RemoveFolder() {
            std::error_code ec;
            // The overload with an error code reports failure without throwing, which matters in a
            // destructor; a folder that cannot be removed does not change the job's result.
            std::filesystem::remove_all(path, ec);
        }
    } remove_folder{*folder};

    PrintJob job;
    job.printer = *found;
    job.spool_path = *folder / spool_file_name(settings.document_name);
    // The job points to the caller's settings and to the local document, and `pdf` is a view, so
    // the job must not be used after this function returns.
    job.settings = &settings;
    job.document = &*document;
    job.pdf = pdf;
    job.page_width = width;
    job.page_height = height;
    job.page_count = document->pages.size();
    // The half-unit margin keeps nearly square pages in portrait: 600.3 by 600 is not landscape,
    // 601 by 600 is.
    job.landscape = width > height + 0.5;
    auto outcome = run_print_job(spooler, job, on_progress);
    if (!outcome) return std::unexpected(outcome.error());
    return outcome_text(job.page_count, *outcome);
}

// Joins each duplex entry with its printer record, then sorts and removes repeated names. A failed
// enumeration gives an empty list.
std::vector<PrinterInfo> discover_printers_with(Spooler& spooler) {
    auto printers = spooler.enumerate();
    if (!printers) return {};
    std::vector<PrinterInfo> list;
    for (PrinterDuplexEntry& e : collect_printer_duplex_entries(spooler, *printers)) {
        // `record` is an index into `*printers`, so that list must keep its order until the loop
        // ends.
        const PrinterRecord& p = (*printers)[e.record];
        list.push_back({std::move(e.name), p.description, p.is_default, e.duplex_support});
    }
    // The sort puts equal names side by side, which the next step depends on. Being stable, it
    // lets the entry collected first survive among duplicates.
    std::ranges::stable_sort(list, {}, &PrinterInfo::name);
    dedup_printer_names(list);
    return list;
}

std::vector<PrinterInfo> discover_printers() {
    const auto spooler = system_spooler();
    return discover_printers_with(*spooler);
}

calvix::Expected<std::string, std::string> submit_print_job(std::span<const std::uint8_t> pdf,
                                                            const JobSettings& settings,
                                                            const PrintProgress& on_progress) {
    const auto spooler = system_spooler();
    return submit_print_job_with(*spooler, pdf, settings, on_progress);
}

}  // namespace ostrel::print
