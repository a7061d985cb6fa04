// engine/command_families/insert/picture_command.cpp — check_cell_picture and
// insert_picture.
#include "engine/command_families/insert/picture_command.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/image_header.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/insert/active_sheet.h"
#include "engine/command_families/insert/object_bounds.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/guards.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/files/base64_text.h"
#include "engine/files/cell_picture_limits.h"
#include "engine/files/picture_size.h"
#include "engine/files/read_file.h"
#include "engine/limits.h"
#include "model/cells/cell_picture.h"
#include "model/objects/picture.h"
#include "model/sheet.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Takes picture bytes from Base64 text or a file and either sets them as a cell's picture or adds
// a floating image to the active sheet. insert_picture settles the placement, loads the bytes and
// moves them into one of two helpers; without bytes it only queues a dialog request. The in-cell
// path must first pass check_cell_picture and the sheet's protection test, while the floating path
// needs a size limit and tolerates an unreadable header. Both helpers prepare the model object
// first and change the sheet inside a single commit.
constexpr std::string_view kSubject = command_ids::kInsertPicture;

CommandError refuse(std::string_view message) {
    return CommandError::invalid(kSubject, message);
}

// Looks at the first four signature bytes only, which is enough to pick a default media type but
// does not show that the picture can be decoded.
bool is_png(std::span<const std::uint8_t> b) {
    return b.size() >= 4 && b[0] == 0x89 && b[1] == 0x50 && b[2] == 0x4E && b[3] == 0x47;
}

// Other formats the content may be recognised as, which cells refuse.
bool is_other_picture(std::span<const std::uint8_t> b) {
    auto starts = [&](std::string_view sig) {
        // The length test comes first, so input shorter than a signature is no match and
        // std::equal never reads past its end.
        return b.size() >= sig.size() &&
               std::equal(sig.begin(), sig.end(), b.begin(),
                          [](char c, std::uint8_t x) { return static_cast<std::uint8_t>(c) == x; });
    };
    return starts("GIF87a") || starts("GIF89a") || starts("BM") || starts("II*") ||
           starts("MM\0*") || (starts("RIFF") && b.size() >= 12 && b[8] == 'W' && b[9] == 'E');
}

CommandResult picture_in_cell(Engine& engine, const Json& params, std::vector<std::uint8_t> bytes) {
    // The check has to see the bytes before they are moved into the picture below, since the
    // vector no longer holds them afterwards.
    auto mime = check_cell_picture(bytes);
    if (!mime) return std::unexpected(refuse(mime.error()));
    auto active = active_sheet_of(engine);
    if (!active) return std::unexpected(active.error());
    CellRef cell = active->doc->selection.active;
    if (auto at = param_str(params, "at")) {
        auto parsed = parse_cell_ref(*at);
        if (!parsed) return std::unexpected(refuse("invalid cell address"));
        cell = *parsed;
    }
    const model::Sheet& sheet = *active->sheet;
    // A merged area keeps its picture in its start cell, so with B2:D4 merged a request for C3
    // becomes B2. This precedes the protection test, which must judge the cell that will really
    // change.
    if (auto merge = sheet.merge_at(cell.row, cell.col)) cell = merge->start;
    if (sheet.protection->has_value()) {
        const model::Workbook& wb = active->doc->workbook();
        // On a protected sheet the edit is refused only when the cell's style is locked and
        // check_edit_ranges also objects; an unlocked cell passes without the ranges being
        // consulted.
        if (wb.styles->get(sheet.style_at(cell.row, cell.col)).protection.locked &&
            check_edit_ranges(sheet, cell.row, cell.col, active->doc->unlocked_ranges))
            return std::unexpected(CommandError::protection(
                "The cell you're trying to change is on a protected sheet."));
    }
    model::CellPicture picture;
    picture.data = model::SharedBytes(std::move(bytes));
    picture.mime = *mime;
    picture.alt = std::string(param_str(params, "alt").value_or(""));
    const std::size_t s = active->index;
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        // The index was taken before the transaction began, so it is tested against the
        // transaction's own workbook before being used.
        if (s >= tx.workbook.sheets.size())
            return std::unexpected(CommandError::message("no such sheet"));
        model::Sheet& target = tx.workbook.sheet_mut(s);
        if (auto w = target.set_cell_picture(cell.row, cell.col,
                                             model::CellPicturePtr::make(std::move(picture)));
            !w)
            return std::unexpected(CommandError::message(w.error()));
        // Reached only once the picture has been set, so a failed set records no cell.
        tx.record(s, cell.row, cell.col);
        return Json{{"cell", cell.to_a1()}, {"placement", "cell"}};
    });
}

CommandResult picture_over_cells(Engine& engine, const Json& params,
                                 std::vector<std::uint8_t> bytes) {
    if (bytes.size() > kMaxPictureBytes) return std::unexpected(refuse("image larger than 64 MB"));
    // A media type given by the caller is taken as it stands; the signature is consulted only for
    // the default.
    std::string mime(
        param_str(params, "mime").value_or(is_png(bytes) ? "image/png" : "image/jpeg"));
    const auto size = image_pixel_size(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // An unreadable header is not an error here: the picture is then laid out as if it were 320 by
    // 240 pixels.
    const double w = size ? size->first : 320, h = size ? size->second : 240;
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*doc)->workbook();
    auto id = wb.next_object_id();
    if (!id) return std::unexpected(CommandError::message(id.error()));
    const std::size_t s = wb.active_sheet.get();
    auto at = cell_arg(engine, params, "at", s);
    if (!at) return std::unexpected(at.error());
    model::Image image;
    image.id = *id;
    image.anchor.cell = at->value_or((*doc)->selection.active);
    // Shrinks wide pictures to the default width and never enlarges small ones, because the factor
    // is capped at 1. A picture twice the default width gets 0.5, which halves its height too. The
    // inner max keeps a zero width from dividing by zero.
    const float scale =
        std::min(kMaxPictureDefaultWidth / static_cast<float>(std::max(w, 1.0)), 1.0f);
    // An explicit width replaces the scaled one without touching the height, and the other way
    // round, so giving just one of them changes the proportions.
    image.anchor.width =
        object_width(param_f64(params, "width").value_or(static_cast<float>(w) * scale));
    image.anchor.height =
        object_height(param_f64(params, "height").value_or(static_cast<float>(h) * scale));
    image.anchor.mode = anchor_mode_arg(params).value_or(model::AnchorMode::MoveOnly);
    image.data = model::SharedBytes(std::move(bytes));
    image.mime = std::move(mime);
    image.alt = std::string(param_str(params, "alt").value_or(""));
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        if (s >= tx.workbook.sheets.size())
            return std::unexpected(CommandError::message("no such sheet"));
        // Moves the image out of the enclosing function, so this body can do its work only once;
        // the returned id comes from the separate copy.
        tx.workbook.sheet_mut(s).images.write().push_back(std::move(image));
        return Json{{"image", *id}};
    });
}

}  // namespace

// Tests run from cheap to costly: encoded size, format, header dimensions, then a full decode.
// Each failure returns its own text without the command's subject, which picture_in_cell adds
// through refuse.
calvix::Expected<std::string, std::string> check_cell_picture(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kCellPictureMaxEncoded)
        return std::unexpected("cell pictures must be at most 16 MiB");
    const auto format = image_format(bytes);
    if (!format) {
        if (is_other_picture(bytes)) return std::unexpected("cell pictures support PNG and JPEG");
        return std::unexpected("choose a valid PNG or JPEG picture");
    }
    const auto header = read_image_header(bytes);
    if (!header) return std::unexpected("invalid image dimensions");
    // Refusing large dimensions from the header alone avoids decoding a small file that would
    // unpack into a huge bitmap.
    if (!within_limits(*header, kCellPictureLimits))
        return std::unexpected(
            "cell pictures are limited to 8192 pixels per side and 16 million pixels");
    // The decoded pixels are discarded; decoding only proves that it can be done within the
    // limits, and the cell keeps the encoded bytes.
    if (!decode_image(bytes, kCellPictureLimits))
        return std::unexpected("picture cannot be decoded within the 64 MiB limit");
    return std::string(*format == ImageFormat::Png ? "image/png" : "image/jpeg");
}

CommandResult insert_picture(Engine& engine, const Json& params) {
    std::string placement = "overCells";
    const bool bare = !params.is_object() || params.empty();
    if (!bare) {
        if (auto p = param_str(params, "placement")) {
            if (*p != "cell" && *p != "overCells")
                return std::unexpected(refuse("placement must be cell or overCells"));
            placement = std::string(*p);
        }
    }
    std::optional<std::vector<std::uint8_t>> bytes;
    if (!bare) {
        // Base64 text wins over a path when both are given, and if it is malformed the command
        // fails rather than trying the path.
        if (auto b64 = param_str(params, "base64")) {
            bytes = base64_decode(*b64);
            if (!bytes) return std::unexpected(refuse("invalid base64"));
        } else if (auto path = param_str(params, "path")) {
            auto read = read_file_checked(*path);
            if (!read) return std::unexpected(CommandError::message(read.error()));
            bytes.emplace(read->begin(), read->end());
        }
    }
    if (!bytes) {
        // The chosen placement travels with the dialog request so that it is not lost, and the
        // command itself succeeds with a null result and no change to the workbook.
        engine.ui_requests.push_back(UiRequest::open_dialog(
            RequestedDialog::InsertPicture, JsonValue(Json{{"placement", placement}})));
        return Json();
    }
    if (placement == "cell") return picture_in_cell(engine, params, std::move(*bytes));
    return picture_over_cells(engine, params, std::move(*bytes));
}

}  // namespace calvix::engine
