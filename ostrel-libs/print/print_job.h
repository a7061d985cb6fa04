// ostrel-libs/print/print_job.h — one print submission inside the library:
// the checked job, what it reports, the spool file's name, and the two
// entry points over a given print system (the public ones use the system's).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "ostrel-libs/print/pdf/print_pdf.h"
#include "ostrel-libs/print/print.h"
#include "ostrel-libs/print/src/spooler.h"

namespace ostrel::print {

struct PrintJob {
    PrinterRecord printer;
    std::filesystem::path spool_path;
    const JobSettings* settings = nullptr;
    const PrintPdf* document = nullptr;
    std::span<const std::uint8_t> pdf;
    double page_width = 0;  // the first page's box with its rotation, points
    double page_height = 0;
    std::size_t page_count = 0;
    bool landscape = false;
};

struct PrintOutcome {
    std::uint32_t job_count = 1;
    std::uint32_t copies_in_document = 1;
    SheetSides copy_sides = SheetSides::Undetermined;
};

// Sends one progress message; waits while the previous one is not taken.
using ProgressSend = std::function<void(std::uint64_t done, std::uint64_t total)>;

std::string spool_file_name(std::string_view document_name);
std::string describe_print_failure(std::uint32_t job, std::uint32_t job_count,
                                   const PrintFailure& failure);
std::string outcome_text(std::size_t page_count, const PrintOutcome& outcome);

calvix::Expected<PrintOutcome, std::string> write_print_job(Spooler& spooler, const PrintJob& job,
                                                            const ProgressSend& send);
calvix::Expected<PrintOutcome, std::string> run_print_job(Spooler& spooler, const PrintJob& job,
                                                          const PrintProgress& on_progress);

std::vector<PrinterInfo> discover_printers_with(Spooler& spooler);
calvix::Expected<std::string, std::string> submit_print_job_with(Spooler& spooler,
                                                                 std::span<const std::uint8_t> pdf,
                                                                 const JobSettings& settings,
                                                                 const PrintProgress& on_progress);

}  // namespace ostrel::print
