// ostrel-libs/print/src/cups_spooler.cpp — the print system through CUPS:
// printers from the destination list, capabilities from the destination's
// IPP attributes, and one job per spool file followed until the scheduler
// reports it completed, aborted or cancelled. The server is whatever the
// environment names (CUPS_SERVER), never set on one thread: libcups keeps
// its server per thread.
#include <cups/cups.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

#include "ostrel-libs/print/src/spooler.h"

namespace ostrel::print {

namespace {

// Bounds the wait in follow, which starts once the whole document has been handed over; the time
// spent sending it is not counted.
constexpr std::chrono::seconds kJobTimeout{120};
// Pause between two status requests. The requests take time of their own, so the 120 s limit
// allows at most about 1200 of them.
constexpr std::chrono::milliseconds kPoll{100};

// Frees a destination array on every way out of a scope. The count has to match the array, since
// cupsFreeDests walks that many entries. A copy would free the same array twice, so an instance
// stays where it was made.
struct Dests {
    cups_dest_t* list = nullptr;
    int count = 0;
    ~Dests() { cupsFreeDests(count, list); }
};

// One blocking connection per operation, given 30 seconds to be established. A failed connect
// leaves http null, so callers test it before use. It is declared ahead of the other owners in
// each method, because locals are destroyed in reverse order and the connection then closes last.
struct Http {
    http_t* http = nullptr;
    Http() {
        http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                            30'000, nullptr);
    }
    ~Http() {
        if (http) httpClose(http);
    }
};

struct DestInfo {
    cups_dinfo_t* info = nullptr;
    ~DestInfo() {
        if (info) cupsFreeDestInfo(info);
    }
};

// The strings are copied, so the result outlives the attribute. A null attribute (one the printer
// does not report) gives an empty list, and a value that is not a string is skipped.
std::vector<std::string> strings_of(ipp_attribute_t* a) {
    std::vector<std::string> out;
    for (int i = 0; a && i < ippGetCount(a); ++i)
        if (const char* s = ippGetString(a, i, nullptr)) out.emplace_back(s);
    return out;
}

// Folds a missing attribute and a missing string into "", so callers have one case to test.
std::string first_string(ipp_attribute_t* a) {
    const char* s = a ? ippGetString(a, 0, nullptr) : nullptr;
    return s ? s : "";
}

// Converts to micrometres: an A4 width of 21000 becomes 210000. Zero and negative values become 0
// before the cast, as a negative number would otherwise turn into a huge unsigned one. The result
// is filled by position, so the order left, bottom, right, top must follow the declaration of
// MediaSizeEntry.
MediaSizeEntry entry_of(const cups_size_t& size) {
    // CUPS measures in hundredths of a millimetre.
    auto microns = [](int v) { return v > 0 ? static_cast<std::uint32_t>(v) * 10u : 0u; };
    return {size.media,           microns(size.width), microns(size.length), microns(size.left),
            microns(size.bottom), microns(size.right), microns(size.top)};
}

// Holds no state between calls: each operation opens its own connection and looks the printer up
// again by name. Printing goes through create job, start document, write data and finish document
// in that order, and then follow polls the job to its end.
class CupsSpooler final : public Spooler {
  public:
    calvix::Expected<std::vector<PrinterRecord>, std::string> enumerate() override {
        Http conn;
        if (!conn.http) return std::unexpected(std::string(cupsLastErrorString()));
        Dests dests;
        dests.count = cupsGetDests2(conn.http, &dests.list);
        // A count of zero is ambiguous, so the last status decides: an error status is reported,
        // while a success status means there are no printers and gives an empty list.
        if (dests.count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
            return std::unexpected(std::string(cupsLastErrorString()));
        std::vector<PrinterRecord> out;
        for (int i = 0; i < dests.count; ++i) {
            if (dests.list[i].instance) continue;  // instances are option sets of a queue
            const char* info =
                cupsGetOption("printer-info", dests.list[i].num_options, dests.list[i].options);
            out.push_back({dests.list[i].name, info ? info : "", dests.list[i].is_default != 0});
        }
        return out;
    }

    // Gives nothing when the server cannot be reached, the printer is unknown or its details
    // cannot be fetched. Past that point a missing attribute is no failure; its field stays empty
    // or keeps its initial value.
    std::optional<PrinterCapabilities> capabilities(const std::string& printer) override {
        Http conn;
        if (!conn.http) return std::nullopt;
        cups_dest_t* dest = cupsGetNamedDest(conn.http, printer.c_str(), nullptr);
        if (!dest) return std::nullopt;
        // cupsGetNamedDest returns a single allocated destination, which is released as an array
        // of one. The plain dest pointer stays usable as long as owner is in scope.
        Dests owner{dest, 1};
        DestInfo info{cupsCopyDestInfo(conn.http, dest)};
        if (!info.info) return std::nullopt;
        PrinterCapabilities caps;
        const int count =
            cupsGetDestMediaCount(conn.http, dest, info.info, CUPS_MEDIA_FLAGS_DEFAULT);
        for (int i = 0; i < count; ++i) {
            cups_size_t size{};
            // An index that cannot be read is left out, so the list may be shorter than count.
            if (cupsGetDestMediaByIndex(conn.http, dest, info.info, i, CUPS_MEDIA_FLAGS_DEFAULT,
                                        &size))
                caps.media.push_back(entry_of(size));
        }
        cups_size_t size{};
        if (cupsGetDestMediaDefault(conn.http, dest, info.info, CUPS_MEDIA_FLAGS_DEFAULT, &size))
            caps.default_media = entry_of(size);
        // The attributes returned by these two helpers belong to info and must not be deleted
        // here. Their values are copied into caps before info goes out of scope.
        auto supported = [&](const char* name) {
            return cupsFindDestSupported(conn.http, dest, info.info, name);
        };
        auto by_default = [&](const char* name) {
            return cupsFindDestDefault(conn.http, dest, info.info, name);
        };
        caps.sides = strings_of(supported(CUPS_SIDES));
        // An empty answer leaves the initial default_sides of the record in place, unlike the
        // colour mode and scaling defaults, which are overwritten even with an empty string.
        if (const std::string s = first_string(by_default(CUPS_SIDES)); !s.empty())
            caps.default_sides = s;
        caps.color_modes = strings_of(supported(CUPS_PRINT_COLOR_MODE));
        caps.default_color_mode = first_string(by_default(CUPS_PRINT_COLOR_MODE));
        for (const std::string& h : strings_of(supported("multiple-document-handling")))
            caps.collates = caps.collates || h == "separate-documents-collated-copies";
        // Takes the upper end of the supported range, so 1-999 gives 999. Starting at 1 and taking
        // the maximum with 1 keeps the result at one copy or more and the cast free of negative
        // values.
        if (ipp_attribute_t* copies = supported(CUPS_COPIES)) {
            int upper = 1;
            ippGetRange(copies, 0, &upper);
            caps.copies_max = static_cast<std::uint32_t>(std::max(upper, 1));
        }
        if (ipp_attribute_t* o = supported(CUPS_ORIENTATION))
            for (int i = 0; i < ippGetCount(o); ++i)
                caps.orientations.push_back(ippGetInteger(o, i));
        // A default can also be reported with a tag that carries no value, so the tag is checked
        // before the integer is read.
        if (ipp_attribute_t* o = by_default(CUPS_ORIENTATION);
            o && ippGetValueTag(o) == IPP_TAG_ENUM)
            caps.default_orientation = ippGetInteger(o, 0);
        caps.scaling = strings_of(supported("print-scaling"));
        caps.default_scaling = first_string(by_default("print-scaling"));
        // One page per sheet is the same as no setting, so number_up is set from 2 upwards.
        if (ipp_attribute_t* n = by_default(CUPS_NUMBER_UP);
            n && ippGetValueTag(n) == IPP_TAG_INTEGER && ippGetInteger(n, 0) > 1)
            caps.number_up = static_cast<std::uint32_t>(ippGetInteger(n, 0));
        return caps;
    }

    calvix::Expected<void, PrintFailure> print_file(
        const std::string& printer, const std::filesystem::path& spool, const SpoolTicket& ticket,
        const std::function<void(std::uint64_t)>& pages_done) override {
        auto fail = [](const char* text, std::string cause) {
            return std::unexpected(PrintFailure{text, {std::move(cause)}});
        };
        // Opened before the server is contacted, so an unreadable file leaves no job behind.
        std::ifstream in(spool, std::ios::binary);
        if (!in) return fail("Failed to open the document", "the spool file cannot be read");
        Http conn;
        if (!conn.http) return fail("Failed to start job", cupsLastErrorString());
        cups_dest_t* dest = cupsGetNamedDest(conn.http, printer.c_str(), nullptr);
        if (!dest) return fail("Failed to start job", cupsLastErrorString());
        Dests owner{dest, 1};
        DestInfo info{cupsCopyDestInfo(conn.http, dest)};
        if (!info.info) return fail("Failed to start job", cupsLastErrorString());

        cups_option_t* options = nullptr;
        int n = 0;
        // Each add may move the array and returns the new count, so both n and options must be
        // carried from call to call.
        n = cupsAddIntegerOption(CUPS_COPIES, static_cast<int>(ticket.copies), n, &options);
        n = cupsAddOption("multiple-document-handling",
                          ticket.collated ? "separate-documents-collated-copies"
                                          : "separate-documents-uncollated-copies",
                          n, &options);
        // An empty setting is not sent at all, which leaves the choice to the queue. The same
        // holds for colour mode, media and scaling below.
        if (!ticket.sides.empty()) n = cupsAddOption(CUPS_SIDES, ticket.sides.c_str(), n, &options);
        if (!ticket.color_mode.empty())
            n = cupsAddOption(CUPS_PRINT_COLOR_MODE, ticket.color_mode.c_str(), n, &options);
        if (ticket.media) n = cupsAddOption(CUPS_MEDIA, ticket.media->name.c_str(), n, &options);
        n = cupsAddIntegerOption(CUPS_ORIENTATION, ticket.orientation, n, &options);
        if (!ticket.scaling.empty())
            n = cupsAddOption("print-scaling", ticket.scaling.c_str(), n, &options);
        // Takes its copies of the count and pointer after the last add; made earlier, it would
        // hold a stale array. From here every return frees the options.
        struct Options {
            int n;
            cups_option_t* list;
            ~Options() { cupsFreeOptions(n, list); }
        } owned{n, options};

        const std::string title =
            spool.filename().empty() ? spool.string() : spool.filename().string();
        int job_id = 0;
        if (cupsCreateDestJob(conn.http, dest, info.info, &job_id, title.c_str(), n, options) >
            IPP_STATUS_OK_EVENTS_COMPLETE)
            return fail("Failed to start job", cupsLastErrorString());
        // Once the job exists, each failure up to the end of the upload has to cancel it, or it
        // would stay in the queue without a complete document.
        auto cancel = [&] { cupsCancelDestJob(conn.http, dest, job_id); };
        if (cupsStartDestDocument(conn.http, dest, info.info, job_id, title.c_str(),
                                  CUPS_FORMAT_PDF, 0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
            // Copied before cancelling, because the cancel request sets the last error anew.
            std::string cause = cupsLastErrorString();
            cancel();
            return fail("Failed to start job", std::move(cause));
        }
        std::vector<char> buffer(1 << 16);
        while (in) {
            // The final, short read puts the stream in a failed state but still counts its bytes,
            // so they are sent before the loop ends. A 100000-byte file goes out as 65536 and then
            // 34464 bytes.
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const std::streamsize got = in.gcount();
            if (got > 0 &&
                cupsWriteRequestData(conn.http, buffer.data(), static_cast<std::size_t>(got)) !=
                    HTTP_STATUS_CONTINUE) {
                cupsFinishDestDocument(conn.http, dest, info.info);
                std::string cause = cupsLastErrorString();
                cancel();
                return fail("Failed to start job", std::move(cause));
            }
        }
        if (cupsFinishDestDocument(conn.http, dest, info.info) > IPP_STATUS_OK_EVENTS_COMPLETE) {
            std::string cause = cupsLastErrorString();
            cancel();
            return fail("Failed to start job", std::move(cause));
        }
        return follow(conn.http, dest, job_id, pages_done);
    }

  private:
    // Waits for the job's end: only completed is success. On the way, the
    // pages the scheduler counts as printed ("job-impressions-completed")
    // are reported as they grow.
    static calvix::Expected<void, PrintFailure> follow(
        http_t* http, cups_dest_t* dest, int job_id,
        const std::function<void(std::uint64_t)>& pages_done) {
        // Highest count reported so far, so the callback sees rising numbers: polls of 0, 2, 2, 5
        // call it with 2 and 5.
        std::uint64_t pages = 0;
        // The steady clock keeps a change of the system time from shortening or stretching the
        // wait.
        const auto deadline = std::chrono::steady_clock::now() + kJobTimeout;
        char uri[HTTP_MAX_URI];
        // The URI names the job; the request itself travels over the connection already open,
        // whatever host the URI shows.
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                         "/jobs/%d", job_id);
        for (;;) {
            ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                         cupsUser());
            // cupsDoRequest frees the request, while the response is ours to delete. Without a
            // response state stays 0, which matches no final state, so the poll is repeated until
            // the deadline.
            ipp_t* response = cupsDoRequest(http, request, "/");
            int state = 0;
            std::string reason;
            if (response) {
                if (ipp_attribute_t* s = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
                    state = ippGetInteger(s, 0);
                if (ipp_attribute_t* done =
                        ippFindAttribute(response, "job-impressions-completed", IPP_TAG_INTEGER);
                    done && ippGetInteger(done, 0) > 0 &&
                    static_cast<std::uint64_t>(ippGetInteger(done, 0)) > pages) {
                    pages = static_cast<std::uint64_t>(ippGetInteger(done, 0));
                    if (pages_done) pages_done(pages);
                }
                // Copied into a string because the attribute dies with the response. The printer's
                // message is preferred, and the state keyword stands in when there is none.
                reason = first_string(
                    ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT));
                if (reason.empty())
                    reason = first_string(
                        ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD));
                ippDelete(response);
            }
            if (state == IPP_JSTATE_COMPLETED) return {};
            if (state == IPP_JSTATE_ABORTED || state == IPP_JSTATE_CANCELED)
                return std::unexpected(
                    PrintFailure{"Print job failed, was canceled, or timed out",
                                 {reason.empty() ? std::string("job stopped") : reason}});
            // Tested after the job state, so a job found completed on the last poll still counts
            // as a success.
            if (std::chrono::steady_clock::now() >= deadline) {
                cupsCancelDestJob(http, dest, job_id);
                return std::unexpected(
                    PrintFailure{"Print job failed, was canceled, or timed out", {"timed out"}});
            }
            std::this_thread::sleep_for(kPoll);
        }
    }
};

}  // namespace

std::unique_ptr<Spooler> system_spooler() {
    return std::make_unique<CupsSpooler>();
}

}  // namespace ostrel::print
