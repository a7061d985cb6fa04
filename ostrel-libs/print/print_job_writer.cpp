// ostrel-libs/print/print_job_writer.cpp — one job from a validated ticket:
// who makes the copies, the pages fitted to the ticket's paper, the spool
// file written, then printed once per print job. Nothing reaches the
// printer before the ticket, the copies and the paper are all settled.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <variant>

#include "ostrel-libs/print/pdf/rewrite_print_pdf.h"
#include "ostrel-libs/print/print_job.h"
#include "ostrel-libs/print/print_ticket.h"
#include "ostrel-libs/print/src/print_ticket_provider.h"
#include "ostrel-libs/print/ticket_readers.h"

namespace ostrel::print {

namespace {

// Who makes the copies. With the defaults the printer makes them from the merged ticket in one
// job; job_count above 1 means one job per copy, and copies_in_document above 1 means the library
// repeats the pages inside the spooled file. copy_sides is set only in that last case, so later
// code tests it to tell whether copies are to be laid into the document.
struct CopyPlan {
    MergedTicket merged;
    std::uint32_t job_count = 1;
    std::uint32_t copies_in_document = 1;
    SheetSides copy_sides = SheetSides::Undetermined;
};

// Merges and checks the ticket, asking the printer for its capability flags only when the first
// check fails or collation matters. The checks run before anything is spooled, and each error is
// returned as the text the user sees.
calvix::Expected<CopyPlan, std::string> settle_ticket(Spooler& spooler, const PrintJob& job) {
    const JobSettings& settings = *job.settings;
    auto merged = merge_print_ticket(spooler, job.printer.name, settings, job.page_width,
                                     job.page_height, job.landscape);
    if (!merged) return std::unexpected(merged.error());
    CopyPlan plan{std::move(*merged)};
    const auto first =
        verify_ticket(plan.merged.ticket, settings, job.page_count, CapabilityFlags{});
    // Collation makes a difference only with at least two pages and two copies; a one-page
    // document comes out the same either way.
    const bool collating = settings.collate && job.page_count >= 2 && settings.copies >= 2;
    if (first && !collating) return plan;

    const CapabilityFlags flags = printer_capability_flags(spooler, job.printer.name);
    if (collating && flags.collate == TriState::No) {
        // The printer cannot collate: the library makes the copies.
        JobSettings single = settings;
        // The ticket is merged again for one copy, because the library's own copies would
        // otherwise be multiplied by the printer's.
        single.copies = 1;
        auto again = merge_print_ticket(spooler, job.printer.name, single, job.page_width,
                                        job.page_height, job.landscape);
        if (!again) return std::unexpected(again.error());
        if (auto ok = verify_ticket(again->ticket, single, job.page_count, flags); !ok)
            return std::unexpected(ok.error());
        plan.merged = std::move(*again);
        const std::uint32_t copies = expected_copies(settings.copies);
        // The sides are read from the merged ticket, not from the settings, since they decide how
        // copies can share a file. For 3 copies, known sides give one job with 3 copies in it;
        // undetermined sides give 3 jobs of one copy.
        const SheetSides sides = read_ticket_sides(plan.merged.ticket);
        if (sides == SheetSides::Undetermined) {
            plan.job_count = copies;
        } else {
            plan.copies_in_document = copies;
            plan.copy_sides = sides;
        }
        return plan;
    }
    if (!first) {
        // The first check ran without knowing the printer's flags, so its failure is not final:
        // the same ticket is checked again with them, and only this result counts.
        if (auto second = verify_ticket(plan.merged.ticket, settings, job.page_count, flags);
            !second)
            return std::unexpected(second.error());
    }
    return plan;
}

// The pages of the file that is spooled: the job's own, unless the library
// laid copies into it.
std::uint64_t spooled_page_count(const PrintJob& job, const CopyPlan& plan,
                                 std::string_view spooled) {
    // Also holds after the pages were fitted to paper, as that rewrite makes a single copy.
    if (plan.copy_sides == SheetSides::Undetermined) return job.page_count;
    // The laid-out file is read back for its real count. If it cannot be read, pages times copies
    // stands in, such as 5 × 3 = 15; the number is used for progress only.
    if (const auto read = read_print_pdf(spooled)) return read->pages.size();
    return std::uint64_t{job.page_count} * plan.copies_in_document;
}

std::string file_error(const std::string& detail) {
    return "the print job could not be written: " + detail;
}

}  // namespace

// Here job is the number of jobs already completed, so 2 of 5 tells the user how many copies not
// to print again. With 0 the text is just the failure followed by its causes, joined by colons.
std::string describe_print_failure(std::uint32_t job, std::uint32_t job_count,
                                   const PrintFailure& failure) {
    std::string text = failure.text;
    for (const std::string& cause : failure.causes) text += ": " + cause;
    if (job > 0)
        text = std::to_string(job) + " of " + std::to_string(job_count) +
               " copies were sent, each as a job of its own, and the next was not: " + text;
    return text;
}

// Runs the whole job on the calling thread and calls send synchronously. job.settings and
// job.document must be non-null, and job.pdf must stay alive until it returns.
calvix::Expected<PrintOutcome, std::string> write_print_job(Spooler& spooler, const PrintJob& job,
                                                            const ProgressSend& send) {
    const JobSettings& settings = *job.settings;
    auto plan = settle_ticket(spooler, job);
    if (!plan) return std::unexpected(plan.error());

    // The paper: the ticket's, fitted within the printer's margin, or the
    // PDF's own size.
    calvix::Expected<std::vector<PagePlacement>, std::string> placements;
    if (settings.fit_to_paper) {
        const double margin =
            printable_margin_points(spooler, job.printer.name, plan->merged.ticket);
        // Microns to points, 25,400 microns being 72 points: 210,000 × 72 / 25,400 is about
        // 595.28.
        const double w = plan->merged.paper_width * 72.0 / 25'400.0;
        const double h = plan->merged.paper_height * 72.0 / 25'400.0;
        // The two sides are sorted first, so the ticket's own order of width and height does not
        // matter; the job's orientation decides which becomes the width.
        const double longer = std::max(w, h), shorter = std::min(w, h);
        placements = job.landscape
                         ? check_paper_sizes(job.document->pages, longer, shorter, true, margin)
                         : check_paper_sizes(job.document->pages, shorter, longer, true, margin);
    } else {
        placements =
            check_paper_sizes(job.document->pages, job.page_width, job.page_height, false, 0);
    }
    if (!placements) return std::unexpected(placements.error());

    // A view of the bytes to spool: the caller's PDF at first, later possibly the rewritten
    // string, which is declared out here so that it outlives the view.
    std::string_view spooled(reinterpret_cast<const char*>(job.pdf.data()), job.pdf.size());
    std::string rewritten;
    if (plan->copy_sides != SheetSides::Undetermined) {
        const Sides sides =
            plan->copy_sides == SheetSides::Duplex ? Sides::TwoSided : Sides::OneSided;
        RewriteResult r =
            rewrite_print_pdf(*job.document, *placements, plan->copies_in_document, sides);
        if (auto* e = std::get_if<RewriteError>(&r)) return std::unexpected(e->message);
        // Output equal to the input means no copies were added, so it is handled like a rewrite
        // that gave no document.
        if (auto* ok = std::get_if<RewrittenPdf>(&r); ok && ok->bytes != spooled) {
            rewritten = std::move(ok->bytes);
            spooled = rewritten;
        } else {
            // The copies could not be laid into the document: one job each.
            plan->copy_sides = SheetSides::Undetermined;
            // For 3 planned copies this gives 3 jobs, each printing the file once. Clearing
            // copy_sides also lets the single-copy rewrite below run.
            plan->job_count = plan->copies_in_document;
        }
    }
    // Without placements the caller's PDF is spooled byte for byte.
    if (plan->copy_sides == SheetSides::Undetermined && !placements->empty()) {
        RewriteResult r = rewrite_print_pdf(*job.document, *placements, 1, Sides::SeparatePasses);
        if (auto* e = std::get_if<RewriteError>(&r)) return std::unexpected(e->message);
        if (auto* ok = std::get_if<RewrittenPdf>(&r)) {
            rewritten = std::move(ok->bytes);
            spooled = rewritten;
        }
    }

    {
        std::ofstream out(job.spool_path, std::ios::binary | std::ios::trunc);
        if (!out) return std::unexpected(file_error(std::strerror(errno)));
        out.write(spooled.data(), static_cast<std::streamsize>(spooled.size()));
        // Flushed before the check so that a full disk shows up here; an error on closing in the
        // destructor would go unnoticed. The enclosing block closes the file before it is printed.
        out.flush();
        if (!out) return std::unexpected(file_error(std::strerror(errno)));
    }

    // The print system's own options for the validated ticket.
    const auto provider = PrintTicketProvider::open(spooler, job.printer.name);
    auto options = provider ? provider->spool_ticket(plan->merged.ticket)
                            : std::unexpected(std::string("Failed to open print ticket provider"));
    // No job has been sent yet, hence the 0: the text starts with "Failed to start job".
    if (!options)
        return std::unexpected(
            describe_print_failure(0, plan->job_count, {"Failed to start job", {options.error()}}));
    // Progress goes page by page: before each job's first page, then after
    // every page the print system reports finished; pages it did not report
    // one by one are reported when their job has completed.
    const std::uint64_t n = spooled_page_count(job, *plan, spooled);
    const std::uint64_t total = n * plan->job_count;
    for (std::uint32_t j = 0; j < plan->job_count; ++j) {
        send(j * n, total);
        std::uint64_t reported = 0;
        // Takes the pages finished so far in this job, not an increment. Repeated or lower counts
        // send nothing, and counts above n are cut to n. With n = 4 in the second job, a first
        // call with 2 sends 5 and 6.
        const auto report = [&](std::uint64_t pages) {
            for (; reported < std::min(pages, n); ++reported) send(j * n + reported + 1, total);
        };
        auto printed = spooler.print_file(job.printer.name, job.spool_path, *options, report);
        // A failure ends the loop; j is both this job's index and the number of jobs completed
        // before it.
        if (!printed)
            return std::unexpected(describe_print_failure(j, plan->job_count, printed.error()));
        report(n);
    }
    return PrintOutcome{plan->job_count, plan->copies_in_document, plan->copy_sides};
}

}  // namespace ostrel::print
