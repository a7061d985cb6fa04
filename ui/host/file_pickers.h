// ui/host/file_pickers.h — the file dialogs the host hooks open: which
// filters each shows, the save dialog's file name, and the zenity command
// line that shows them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"

namespace calvix::ui {

struct FileFilter {
    std::string_view label;
    std::vector<std::string_view> extensions;  // without the dot
};

// "Spreadsheets" first, then the single formats.
std::span<const FileFilter> workbook_open_filters();
// "Pictures (PNG, JPEG)".
std::span<const FileFilter> picture_filters();

// The save dialog for a suggested name: the file name it proposes (the
// name's stem, "Book1" when it has none, with its extension when that is csv,
// pdf, xlsx or html, else xlsx) and the four save filters, the chosen
// extension's first.
struct SaveDialogSetup {
    std::string file_name;
    std::vector<FileFilter> filters;
};
SaveDialogSetup save_dialog_setup(std::string_view suggested);

// The arguments of a zenity file dialog (the program name first).
std::vector<std::string> zenity_open_arguments(std::span<const FileFilter> filters);
std::vector<std::string> zenity_save_arguments(const SaveDialogSetup& setup);

// Runs a zenity dialog and gives the chosen path (its one output line), or
// nothing when cancelled, failed, or the path is not valid UTF-8.
std::optional<std::string> run_file_dialog(const std::vector<std::string>& arguments);

// What a person is told when the desktop has no file picker that starts.
inline constexpr std::string_view kNoPickerMessage =
    "No file picker is available on this desktop; type the file's path below.";

// The same, telling a dialog that never showed (its program missing, not
// starting, or ending in an error of its own) or that chose a name holding
// a line break from a cancelled one: the failure is a sentence for the user
// saying why (kNoPickerMessage for a picker that could not start), its
// technical reason logged.
calvix::Expected<std::optional<std::string>, std::string> run_picker(
    const std::vector<std::string>& arguments);

}  // namespace calvix::ui
