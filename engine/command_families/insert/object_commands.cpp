// engine/command_families/insert/object_commands.cpp — moving, deleting, anchoring and
// editing the text of floating objects.
#include "engine/command_families/insert/object_commands.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/insert/object_bounds.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/limits.h"
#include "model/sheet_objects.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Changes floating objects on the active sheet: moving and sizing them, deleting them, setting how
// they are anchored and replacing the text of a text box. Each command reads an `id`, resolves the
// active sheet and then edits inside a transaction, where the object is looked up again by that
// id. Moving and anchoring share one search over the object lists, deleting has its own, and
// editing text checks the shape against the open document before it starts a transaction. Ids
// beyond 32 bits are clamped by the first three commands and rejected by the text command.
std::optional<std::uint32_t> id_param(const Json& params) {
    const Json* v = param_member(params, "id");
    return v ? saturated_id(*v) : std::nullopt;
}

// A missing kind becomes empty text, and each command deals with that itself: move_object finds no
// object, set_anchor_mode refuses it and delete_object looks among the shapes.
std::string kind_param(const Json& params) {
    return std::string(param_str(params, "kind").value_or(""));
}

// The anchor of the first object of `kind` ("chart", "image", "shape",
// "slicer") with `id`; none for another kind or no such id.
model::Anchor* find_anchor(model::Sheet& sheet, std::string_view kind, std::uint32_t id) {
    // The search reads the list, and write() is called only after a match, so a miss requests no
    // change. The position is carried over as an index because `it` belongs to the list as read,
    // which need not be the one write() returns.
    auto in = [id](auto& cow) -> model::Anchor* {
        const auto& list = *cow;
        const auto it =
            std::find_if(list.begin(), list.end(), [id](const auto& o) { return o.id == id; });
        if (it == list.end()) return nullptr;
        // The pointer leads into the list itself, so it must be used before that list gains or
        // loses entries.
        return &cow.write()[static_cast<std::size_t>(it - list.begin())].anchor;
    };
    if (kind == "chart") return in(sheet.charts);
    if (kind == "image") return in(sheet.images);
    if (kind == "shape") return in(sheet.shapes);
    if (kind == "slicer") return in(sheet.slicers);
    return nullptr;
}

// Removes every entry with the id, whereas find_anchor stops at the first. Checking before write()
// leaves a list without the id untouched.
template <class Cow>
void erase_id(Cow& cow, std::uint32_t id) {
    const auto& list = *cow;
    if (std::none_of(list.begin(), list.end(), [id](const auto& o) { return o.id == id; })) return;
    auto& items = cow.write();
    std::erase_if(items, [id](const auto& o) { return o.id == id; });
}

[[nodiscard]] calvix::Expected<std::size_t, CommandError> object_active_sheet(
    const Engine& engine) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    return static_cast<std::size_t>((*doc)->workbook().active_sheet.get());
}

}  // namespace

std::string_view anchor_mode_text(model::AnchorMode mode) {
    switch (mode) {
        case model::AnchorMode::MoveOnly:
            return "moveOnly";
        case model::AnchorMode::Absolute:
            return "absolute";
        // Leaves the switch for the return below it, which also covers a value outside the three
        // named modes.
        case model::AnchorMode::MoveAndSize:
            break;
    }
    return "moveAndSize";
}

// Clamps instead of failing: 5000000000 gives 4294967295. Negative numbers, floats such as 1.0 and
// text give none.
std::optional<std::uint32_t> saturated_id(const Json& value) {
    // Unsigned has to be tested first, because is_number_integer is true for unsigned values too,
    // and reading a very large one as signed would turn it negative.
    if (value.is_number_unsigned())
        return static_cast<std::uint32_t>(
            std::min<std::uint64_t>(value.get<std::uint64_t>(), UINT32_MAX));
    // Integers built in code rather than parsed may be signed.
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
        return static_cast<std::uint32_t>(
            std::min<std::int64_t>(value.get<std::int64_t>(), UINT32_MAX));
    return std::nullopt;
}

CommandResult move_object(Engine& engine, const Json& params) {
    const auto id = id_param(params);
    if (!id)
        return std::unexpected(CommandError::invalid(command_ids::kObjectMove, "missing `id`"));
    const std::string kind = kind_param(params);
    auto s = object_active_sheet(engine);
    if (!s) return std::unexpected(s.error());
    // `at` is optional: a bad cell is an error, while an absent one leaves the object on its
    // present cell.
    auto at = cell_arg(engine, params, "at", *s);
    if (!at) return std::unexpected(at.error());
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto sheet = tx.sheet_mut(*s);
        if (!sheet) return std::unexpected(sheet.error());
        // Looked up in the writable sheet, so the pointer leads into the data this transaction
        // changes.
        model::Anchor* anchor = find_anchor(**sheet, kind, *id);
        if (!anchor)
            return std::unexpected(
                CommandError::invalid(command_ids::kObjectMove, "no such object"));
        // Each member is applied on its own, so {"dx":5} shifts the object and leaves its cell and
        // size alone.
        if (*at) anchor->cell = **at;
        if (auto dx = param_f64(params, "dx")) anchor->dx = object_offset(*dx);
        if (auto dy = param_f64(params, "dy")) anchor->dy = object_offset(*dy);
        // Sizes are bounded, not refused. A width of 0 becomes 1, while a height of 0 stays 0 so
        // that a horizontal line remains possible.
        if (auto w = param_f64(params, "width")) anchor->width = object_width(*w);
        if (auto h = param_f64(params, "height")) anchor->height = object_height(*h);
        return Json();
    });
}

// An id that isn't found is no error here, unlike in move_object: erase_id does nothing and the
// answer is still null.
CommandResult delete_object(Engine& engine, const Json& params) {
    const auto id = id_param(params);
    if (!id)
        return std::unexpected(CommandError::invalid(command_ids::kObjectDelete, "missing `id`"));
    const std::string kind = kind_param(params);
    auto s = object_active_sheet(engine);
    if (!s) return std::unexpected(s.error());
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto sheet = tx.sheet_mut(*s);
        if (!sheet) return std::unexpected(sheet.error());
        // The last branch takes whatever isn't a chart, image or slicer, so a missing or unknown
        // kind is looked up among the shapes.
        if (kind == "chart")
            erase_id((*sheet)->charts, *id);
        else if (kind == "image")
            erase_id((*sheet)->images, *id);
        else if (kind == "slicer")
            erase_id((*sheet)->slicers, *id);
        else
            erase_id((*sheet)->shapes, *id);
        return Json();
    });
}

CommandResult set_anchor_mode(Engine& engine, const Json& params) {
    const auto id = id_param(params);
    if (!id)
        return std::unexpected(
            CommandError::invalid(command_ids::kObjectSetAnchorMode, "missing `id`"));
    const std::string kind = kind_param(params);
    // Slicers are turned away here although find_anchor knows them, so the check has to stay ahead
    // of the lookup.
    if (kind != "chart" && kind != "image" && kind != "shape")
        return std::unexpected(CommandError::invalid(command_ids::kObjectSetAnchorMode,
                                                     "kind must be chart, image or shape"));
    const auto mode = anchor_mode_arg(params);
    if (!mode)
        return std::unexpected(CommandError::invalid(
            command_ids::kObjectSetAnchorMode, "mode must be moveAndSize, moveOnly or absolute"));
    auto s = object_active_sheet(engine);
    if (!s) return std::unexpected(s.error());
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto sheet = tx.sheet_mut(*s);
        if (!sheet) return std::unexpected(sheet.error());
        model::Anchor* anchor = find_anchor(**sheet, kind, *id);
        if (!anchor)
            return std::unexpected(
                CommandError::invalid(command_ids::kObjectSetAnchorMode, "no such object"));
        anchor->mode = *mode;
        // Answers with the mode in the same words that the parameter accepts.
        return Json{{"mode", anchor_mode_text(*mode)}};
    });
}

CommandResult set_shape_text(Engine& engine, const Json& params) {
    const Json* id_value = param_member(params, "id");
    std::optional<std::uint32_t> id;
    // Stricter than saturated_id: an id above 4294967295 is refused, since clamping it could hit
    // the shape that has the highest id. The signed branch also rules out negative numbers, which
    // makes the unsigned read below correct.
    if (id_value && id_value->is_number_integer() &&
        (id_value->is_number_unsigned() ? id_value->get<std::uint64_t>() <= UINT32_MAX
                                        : id_value->get<std::int64_t>() >= 0 &&
                                              id_value->get<std::int64_t>() <= INT64_C(4294967295)))
        id = static_cast<std::uint32_t>(id_value->get<std::uint64_t>());
    if (!id)
        return std::unexpected(
            CommandError::invalid(command_ids::kShapeSetText, "`id` must be a text box id"));
    const Json* text_value = param_member(params, "text");
    // The type check must precede get_ref, which throws when the value isn't a string. The
    // reference points into `params`, so no copy is made until the text is stored.
    if (!text_value || !text_value->is_string())
        return std::unexpected(
            CommandError::invalid(command_ids::kShapeSetText, "`text` must be a string"));
    const std::string& text = text_value->get_ref<const std::string&>();
    // The limit is in characters, not bytes: é takes two bytes in UTF-8 but has one lead byte. A
    // text of exactly the limit passes.
    if (count_lead_bytes_up_to(text, kMaxTextBoxChars) > kMaxTextBoxChars)
        return std::unexpected(CommandError::invalid(command_ids::kShapeSetText,
                                                     "`text` is longer than 32,767 characters"));
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const std::size_t s = (*doc)->workbook().active_sheet.get();
    const model::Sheet* sheet = (*doc)->workbook().find_sheet(s);
    const model::Shape* shape = nullptr;
    if (sheet)
        for (const model::Shape& sh : *sheet->shapes)
            if (sh.id == *id) {
                shape = &sh;
                break;
            }
    if (!shape)
        return std::unexpected(
            CommandError::invalid(command_ids::kShapeSetText, "no such text box"));
    if (shape->kind != model::ShapeKind::TextBox)
        return std::unexpected(
            CommandError::invalid(command_ids::kShapeSetText, "the shape is not a text box"));
    // `sheet` can't be null here, since the shape was found on it. Protection is tested after the
    // shape, so a wrong id or kind is reported first, on a protected sheet as well.
    if (sheet->protection->has_value())
        return std::unexpected(CommandError::protection(
            "The cell or chart you're trying to change is on a protected sheet."));
    // Setting the text it already has returns before commit, so no transaction is started for it.
    if (shape->text.view() == text) return Json();
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto writable = tx.sheet_mut(s);
        if (!writable) return std::unexpected(writable.error());
        auto& shapes = (*writable)->shapes.write();
        // The search is repeated because `shape` points into the document as read, while the edit
        // has to reach the transaction's own list.
        const auto it = std::find_if(shapes.begin(), shapes.end(),
                                     [&](const model::Shape& sh) { return sh.id == *id; });
        if (it == shapes.end())
            return std::unexpected(
                CommandError::invalid(command_ids::kShapeSetText, "no such text box"));
        it->text = model::SharedText(text);
        return Json();
    });
}

}  // namespace calvix::engine
