// engine/json_format/workbook_loader.cpp — the loader's steps after reading.
#include "engine/json_format/workbook_loader.h"

#include "core/json_value.h"
#include "engine/json_format/workbook_file.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

bool equals_ascii_lower(std::string_view text, std::string_view lower) noexcept {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

}  // namespace

bool is_json_workbook_name(std::string_view file_name) noexcept {
    const std::size_t dot = file_name.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view extension = file_name.substr(dot + 1);
    return equals_ascii_lower(extension, "json") || equals_ascii_lower(extension, "qvjson");
}

calvix::Expected<model::Workbook, std::string> load_json_workbook(std::string_view bytes) {
    auto read = workbook_from_json(bytes);
    if (!read) return std::unexpected("not a Tessary JSON workbook: " + read.error().text());
    model::Workbook book = std::move(*read);
    if (book.sheets.empty()) {
        // Nothing of a sheetless file is kept but its macro definitions.
        model::Workbook fresh;
        fresh.pending_macros = std::move(book.pending_macros);
        fresh.pending_macros_dropped = book.pending_macros_dropped;
        return fresh;
    }
    book.styles.write().rebuild_index();
    // The active sheet is view state: one past the last would show nothing,
    // and the first sheet is always there.
    if (book.active_sheet.get() >= book.sheets.size()) book.active_sheet.set(0);
    return book;
}

}  // namespace calvix::engine
