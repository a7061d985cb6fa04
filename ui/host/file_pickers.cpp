// ui/host/file_pickers.cpp — dialog filters, the save dialog's proposal and
// the zenity command lines.
#include "ui/host/file_pickers.h"

#include <array>
#include <filesystem>

#include "core/unicode.h"
#include "ui/host/log.h"
#include "ui/host/spawn_program.h"

namespace calvix::ui {

namespace {

// Builds zenity command lines from filter tables, runs them and turns the exit status and output
// into a path, a cancellation or an error sentence. For saving, save_dialog_setup first turns the
// suggested name into a file name and an ordered filter list, which zenity_save_arguments then
// spells out. run_picker does the running, and run_file_dialog wraps it for callers that don't
// need the reason for a failure.
constexpr std::string_view kPickerLog = "Tessary::file_picker";

const std::array<FileFilter, 6> kOpenFilters = {{
    {"Spreadsheets", {"xlsx", "xlsm", "xls", "xlsb", "ods", "csv", "tsv", "txt", "json"}},
    {"Workbook", {"xlsx", "xlsm"}},
    {"Legacy .xls Workbook (import)", {"xls"}},
    {"Binary Workbook (data import)", {"xlsb"}},
    {"OpenDocument Spreadsheet (data import)", {"ods"}},
    {"CSV", {"csv"}},
}};

const std::array<FileFilter, 1> kPictureFilters = {
    {{"Pictures (PNG, JPEG)", {"png", "jpg", "jpeg"}}}};

// save_dialog_setup compares the first extension of an entry with the chosen one, so an entry must
// have at least one, and a new format must also be added to the list of extensions accepted there.
const std::array<FileFilter, 4> kSaveFilters = {{
    {"Workbook (.xlsx)", {"xlsx"}},
    {"CSV UTF-8 (.csv)", {"csv"}},
    {"Web Page (.html)", {"html"}},
    {"PDF (.pdf)", {"pdf"}},
}};

// The CSV entry becomes "--file-filter=CSV | *.csv".
std::string filter_argument(const FileFilter& f) {
    std::string arg = "--file-filter=" + std::string(f.label) + " |";
    for (std::string_view ext : f.extensions) {
        arg += " *.";
        arg += ext;
    }
    return arg;
}

}  // namespace

// The span points into a table that lives as long as the program, so callers may keep it.
std::span<const FileFilter> workbook_open_filters() {
    return kOpenFilters;
}

std::span<const FileFilter> picture_filters() {
    return kPictureFilters;
}

// Folders in the suggestion are dropped: "/tmp/Q1.final.PDF" gives "Q1.final.pdf", and "notes.ods"
// gives "notes.xlsx". A name such as ".csv" is all stem and becomes ".csv.xlsx".
SaveDialogSetup save_dialog_setup(std::string_view suggested) {
    const std::filesystem::path path{std::string(suggested)};
    std::string stem = "Book1";
    if (path.has_filename()) {
        const std::string s = path.stem().string();
        // A stem that isn't valid UTF-8 keeps the "Book1" default.
        if (is_well_formed_utf8(s)) stem = s;
    }
    std::string ext = path.has_filename() ? path.extension().string() : std::string();
    if (!ext.empty()) ext.erase(0, 1);
    // Lowers ASCII letters by hand, so the result doesn't depend on the locale.
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext != "csv" && ext != "pdf" && ext != "xlsx" && ext != "html") ext = "xlsx";
    SaveDialogSetup setup;
    setup.file_name = stem + "." + ext;
    // Two passes put the match first and keep the table's order for the rest: for pdf the list is
    // pdf, xlsx, csv, html.
    for (const FileFilter& f : kSaveFilters)
        if (f.extensions.front() == ext) setup.filters.push_back(f);
    for (const FileFilter& f : kSaveFilters)
        if (f.extensions.front() != ext) setup.filters.push_back(f);
    return setup;
}

std::vector<std::string> zenity_open_arguments(std::span<const FileFilter> filters) {
    std::vector<std::string> args = {"zenity", "--file-selection"};
    for (const FileFilter& f : filters) args.push_back(filter_argument(f));
    return args;
}

std::vector<std::string> zenity_save_arguments(const SaveDialogSetup& setup) {
    std::vector<std::string> args = {"zenity", "--file-selection", "--save", "--confirm-overwrite",
                                     "--filename=" + setup.file_name};
    for (const FileFilter& f : setup.filters) args.push_back(filter_argument(f));
    return args;
}

calvix::Expected<std::optional<std::string>, std::string> run_picker(
    const std::vector<std::string>& arguments) {
    const std::string program = arguments.empty() ? std::string() : arguments.front();
    const auto result = run_and_capture(arguments);
    if (!result) {
        // The person is told what to do; the program and the system's
        // reason are for the log.
        log_warn(kPickerLog,
                 "The file picker (" + program + ") could not start: " + result.error() + ".");
        return std::unexpected(std::string(kNoPickerMessage));
    }
    // zenity answers 1 when cancelled; 255, or a signal, when it failed
    // (no display it can open, a broken installation).
    if (result->exit_status == -1 || result->exit_status == 255) {
        const std::string stopped = "The file picker (" + program + ") stopped with an error.";
        log_warn(kPickerLog, stopped);
        return std::unexpected(stopped);
    }
    // The failure statuses were handled above, so 1 and any other nonzero status count as a
    // cancel.
    if (result->exit_status != 0) return std::nullopt;
    std::string path = result->out;
    // Removes just the one line end that closes the output; a break still left belongs to the name
    // and is refused below.
    if (path.ends_with('\n')) path.pop_back();
    // The answer is one line: a name holding a line break cannot be told
    // from two answers, and any one line of it names another file.
    if (path.find('\n') != std::string::npos)
        return std::unexpected("The file picker (" + program +
                               ") chose a name that holds a line break, which Tessary can't "
                               "use; rename the file or type its path.");
    // An empty or non-UTF-8 answer looks like a cancel to the caller.
    if (path.empty() || !is_well_formed_utf8(path)) return std::nullopt;
    return path;
}

// Folds an error into the same empty result as a cancel, dropping its sentence.
std::optional<std::string> run_file_dialog(const std::vector<std::string>& arguments) {
    auto picked = run_picker(arguments);
    return picked ? std::move(*picked) : std::nullopt;
}

}  // namespace calvix::ui
