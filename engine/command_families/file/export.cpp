// engine/command_families/file/export.cpp — "file.exportCsv" and "file.exportHtml": one
// sheet written to a file without touching the document (no new version, no
// change of path, title or saved state), the same bytes as a save as that
// format and written the same way.
#include <nlohmann/json.hpp>

#include "engine/command_families/file/file_handlers.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "engine/files/workbook_encoding.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

CommandResult file_export(Engine& engine, const Json& params, std::string_view extension) {
    const std::optional<std::string_view> given = param_str(params, "path");
    if (!given) return std::unexpected(CommandError::invalid("file.export", "missing `path`"));
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    // A copy shares every sheet; only its active sheet may differ.
    model::Workbook copy = (*active)->workbook();
    if (params.is_object() && params.contains("sheet")) {
        auto sheet = sheet_arg(engine, params);
        if (!sheet) return std::unexpected(sheet.error());
        copy.active_sheet.set(*sheet);
    }
    std::string path(*given);
    const std::string suffix = "." + std::string(extension);
    if (!path.ends_with(suffix)) path += suffix;
    // Written as it is made, as a save is: the sheet's text is never held
    // whole, and one over the size limit is refused while it streams.
    auto written = write_workbook_file(copy, path, std::nullopt);
    if (!written) return std::unexpected(CommandError::message(std::move(written.error())));
    return Json{{"bytes", written->size}, {"path", path}};
}

}  // namespace

CommandResult file_export_csv(Engine& engine, const Json& params) {
    return file_export(engine, params, "csv");
}

CommandResult file_export_html(Engine& engine, const Json& params) {
    return file_export(engine, params, "html");
}

}  // namespace calvix::engine
