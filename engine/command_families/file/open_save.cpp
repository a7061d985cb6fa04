// engine/command_families/file/open_save.cpp — "file.open", "file.save", "file.saveAs" and
// "file.saveBytes": bytes from a file or from Base64 into a new document, and
// a document's workbook out to a file or back as Base64.
//
// Opening passes no trust of its own: a document's stored scripts stay
// disabled until trusted whether it came from a file or not (the document
// decides that from the scripts it holds). A failure at any step leaves the
// documents and the target file as they were.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "core/json_value.h"
#include "core/name_compare.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/file/file_handlers.h"
#include "engine/command_families/file/notes_message.h"
#include "engine/command_families/file/refused_arrays_note.h"
#include "engine/command_families/page_layout/page_layout_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "engine/files/atomic_write.h"
#include "engine/files/base64_text.h"
#include "engine/files/file_format.h"
#include "engine/files/file_pages.h"
#include "engine/files/read_file.h"
#include "engine/files/sniff.h"
#include "engine/files/workbook_encoding.h"
#include "engine/files/workbook_loading.h"
#include "engine/helpers/sheet_walks.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

void queue_dialog(Engine& engine, RequestedDialog dialog) {
    engine.ui_requests.push_back(UiRequest::open_dialog(dialog, JsonValue(Json::object())));
}

void queue_message(Engine& engine, std::string text) {
    engine.ui_requests.push_back(UiRequest::message(std::move(text)));
}

std::optional<std::string> absolute_path(std::string_view path) {
    if (path.empty()) return std::nullopt;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    if (error) return std::nullopt;
    return absolute.string();
}

// The untouched blank workbook the program starts with, which the first
// opened file replaces.
bool is_startup_workbook(const Engine& engine) {
    if (engine.documents.size() != 1 || engine.active_doc != 0) return false;
    const Document& doc = engine.documents[0];
    if (doc.path || doc.edited() || !doc.undo.empty()) return false;
    const model::Workbook& book = doc.workbook();
    for (std::size_t i = 0; i < book.sheets.size(); ++i)
        if (!book.sheet(i).cells().empty()) return false;
    return true;
}

CommandError open_save_error(std::string text) {
    return CommandError::message(text);
}

}  // namespace

CommandResult file_open(Engine& engine, const Json& params) {
    const std::optional<std::string_view> base64 = param_str(params, "base64");
    const std::optional<std::string_view> path = param_str(params, "path");
    std::string bytes;
    std::string source;
    if (base64) {
        std::optional<std::vector<std::uint8_t>> decoded = base64_decode(*base64);
        if (!decoded)
            return std::unexpected(CommandError::invalid(command_ids::kFileOpen, "invalid base64"));
        bytes.assign(decoded->begin(), decoded->end());
        source = std::string(param_str(params, "name").value_or("Book.xlsx"));
    } else if (path) {
        for (std::size_t i = 0; i < engine.documents.size(); ++i) {
            const Document& doc = engine.documents[i];
            if (doc.path && *doc.path == *path) {
                engine.activate_document(i);
                return Json{{"alreadyOpen", true}, {"index", i}};
            }
        }
        auto read = read_file_checked(*path);
        if (!read) return std::unexpected(open_save_error(std::move(read.error())));
        bytes = std::move(*read);
        source = std::string(*path);
    } else {
        queue_dialog(engine, RequestedDialog::Open);
        return Json();
    }

    // Bytes read from a file are this opening's own: their pages go back as
    // the reading goes through them, and come again from the file if read
    // twice.
    std::optional<FilePages> pages;
    if (path) pages.emplace(bytes, std::string(*path));
    const SniffedBytes file(bytes, pages ? &*pages : nullptr);
    const SniffedFormat kind = file.kind();
    const bool encrypted = kind == SniffedFormat::EncryptedPackage;
    std::optional<std::string> password;
    if (auto p = param_str(params, "password")) password = std::string(*p);
    const bool csv_as_text = param_bool(params, "csvAsText").value_or(false);
    auto loaded = open_workbook_file(source, file, password, csv_as_text);
    if (!loaded)
        return std::unexpected(loaded.error().needs_password
                                   ? CommandError::needs_password(source)
                                   : open_save_error(std::move(loaded.error().text)));
    bytes.clear();
    bytes.shrink_to_fit();

    model::Workbook& book = loaded->workbook;
    std::optional<std::string> source_path = path ? absolute_path(*path) : std::optional(source);

    const std::optional<FileFormat> source_format = format_from_extension(source);
    const bool imported = source_format == FileFormat::Xls || source_format == FileFormat::Xlsb ||
                          source_format == FileFormat::Ods || kind == SniffedFormat::Xlsb ||
                          kind == SniffedFormat::Ods || kind == SniffedFormat::Xls;
    std::string title;
    if (imported) {
        title = file_stem(source).value_or("Book") + " (imported).xlsx";
    } else {
        const std::string_view name = path_file_name(source);
        title = name.empty() ? "Book" : std::string(name);
    }
    std::optional<std::string> doc_path;
    if (path && !imported && !encrypted) doc_path = std::string(*path);

    if (is_startup_workbook(engine)) engine.remove_document(0);
    std::vector<std::string> notes = std::move(loaded->notes);
    const std::optional<std::string_view> macros =
        loaded->macros_dropped         ? std::optional<std::string_view>(kOpenMacrosDropped)
        : book.vba_project.has_value() ? std::optional<std::string_view>(kOpenMacrosKept)
                                       : std::nullopt;
    // Whatever came in from a file (a path or its bytes) is untrusted: its
    // macros ask before they run.
    const std::size_t index = engine.add_document(Document(
        std::move(book), std::move(title), std::move(doc_path), true, std::move(source_path)));

    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    if (const calc::RefusedArrays& refused = (*active)->calc.refused_arrays; !refused.empty())
        notes.push_back(refused_arrays_note((*active)->workbook(), refused));
    if (std::optional<std::string> message = open_notes_message(notes))
        queue_message(engine, std::move(*message));
    Json reply{{"index", index},
               {"sheets", sheet_names((*active)->workbook())},
               {"title", (*active)->display_name()},
               {"warnings", notes}};
    if (macros) reply["macros"] = *macros;
    return reply;
}

CommandResult file_save(Engine& engine, const Json& params) {
    std::string target;
    if (auto p = param_str(params, "path")) {
        target = std::string(*p);
    } else if (engine.has_active_document() && engine.documents[engine.active_doc].path) {
        target = *engine.documents[engine.active_doc].path;
    } else {
        queue_dialog(engine, RequestedDialog::SaveAs);
        return Json();
    }
    const std::optional<std::string_view> ext = file_name_extension(path_file_name(target));
    if (ext && eq_ignore_ascii_case(*ext, "pdf"))
        return page_layout::export_pdf(engine, Json{{"path", target}});
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    Document& doc = **active;

    const std::optional<FileFormat> format = format_from_extension(target);
    const std::string_view source = doc.source_path() ? *doc.source_path() : std::string_view();
    // A format that cannot be saved is refused before the disk is touched;
    // otherwise the encoder's pieces are written into the file as they are
    // made.
    if (auto refused = save_refusal(target, format))
        return std::unexpected(open_save_error(std::move(*refused)));
    auto written = write_workbook_file(doc.workbook(), target, format, source);
    if (!written) return std::unexpected(open_save_error(std::move(written.error())));
    const EncodedSummary& encoded = *written;

    if (format == FileFormat::Xlsx || format == FileFormat::Json) {
        // The document now stands for this file.
        if (std::optional<std::string> absolute = absolute_path(target))
            doc.set_source_path(std::move(absolute));
        doc.saved_workbook = doc.workbook_ptr();
        doc.path = target;
    }
    Json reply{{"bytes", encoded.size}, {"path", target}};
    if (!encoded.left_out.empty()) {
        // Shown like the notes of an open: the file is saved, without these.
        const std::vector<std::string_view> shown(encoded.left_out.begin(), encoded.left_out.end());
        queue_message(engine, "Some content could not be saved in " +
                                  std::string(path_file_name(target)) + ":\n\n" +
                                  notes_text(shown, " more items were not saved."));
        reply["leftOut"] = encoded.left_out;
    }
    return reply;
}

CommandResult file_save_as(Engine& engine, const Json& params) {
    if (param_str(params, "path")) return file_save(engine, params);
    queue_dialog(engine, RequestedDialog::SaveAs);
    return Json();
}

CommandResult file_save_bytes(Engine& engine, const Json& params) {
    const std::string format(param_str(params, "format").value_or("xlsx"));
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    const Document& doc = **active;
    const std::string name = file_stem(doc.display_name()).value_or("Book") + "." + format;
    auto bytes = encode_workbook_for_path(doc.workbook(), name);
    if (!bytes) return std::unexpected(open_save_error(std::move(bytes.error())));
    const std::string text = std::move(*bytes).joined();
    return Json{{"base64", base64_encode(text)}, {"bytes", text.size()}, {"name", name}};
}

}  // namespace calvix::engine
