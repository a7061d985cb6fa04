// engine/command_families/macros/macro_record_command.cpp — "macro.record": starting a
// recording (name, shortcut and description checked and kept, the starting
// selection captured), cancelling it, and stopping it, which turns the log
// into a macro saved through "macro.save".
#include <nlohmann/json.hpp>

#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/macros/macro_handlers.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/json_format/macro_records.h"
#include "engine/macros/macro_definition.h"
#include "engine/macros/macro_names.h"
#include "engine/macros/recorder/macro_recorder.h"
#include "engine/macros/recorder/recorded_input.h"
#include "model/limits.h"
#include "model/saturating.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Runs a recording from start to end behind a single command: types are checked first, then the
// parameters and the presence of a recorder decide between cancelling, starting and stopping.
// Starting keeps the chosen options and the current selection on the engine, beside the recorder.
// Stopping takes both off the engine, builds a macro from the log and saves it by running the save
// command in the document where recording began. A failed stop puts both back so that recording
// goes on, unless that document has been closed.
constexpr std::string_view kCommand = command_ids::kMacroRecord;

// Counts code points, not bytes, by letting next_code_point move `pos` on: "né" is three bytes in
// UTF-8 and counts as 2.
std::size_t char_count(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); ++n) next_code_point(text, pos);
    return n;
}

// Cuts on a code point boundary, so a character of several bytes is not split: "né!" with a limit
// of 2 stops at byte 3 and gives "né". Shorter text comes back whole.
std::string first_chars(std::string_view text, std::size_t limit) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < limit && pos < text.size(); ++i) next_code_point(text, pos);
    return std::string(text.substr(0, pos));
}

// Reads the selection as it is at the moment of the call, which is why a start must capture it
// before the user moves on. The input is inferred for relative recordings only, and the sheet name
// keeps its default when the sheet isn't found.
RecordingStart capture_start(const Document& doc, bool relative) {
    RecordingStart start;
    const model::Workbook& book = doc.workbook();
    start.sheet = doc.active_sheet();
    if (const model::Sheet* sheet = book.find_sheet(start.sheet)) start.sheet_name = sheet->name;
    start.selection = doc.selection;
    start.document = doc.id;
    start.relative = relative;
    if (relative)
        start.input = infer_recorded_input(book, start.sheet, reference_range(doc.selection));
    return start;
}

// Lets the later code read these parameters without checking types again. For the texts null
// counts as absent, so a null `name` passes while the number 5 is refused.
std::optional<CommandError> check_types(const Json& params) {
    for (std::string_view key : {"stop", "cancel", "relative"}) {
        if (!param_bool(params, key, false, BoolType::Strict))
            return CommandError::invalid_fmt(kCommand,
                                             "`" + std::string(key) + "` must be true or false");
    }
    for (std::string_view key : {"name", "description", "shortcut"}) {
        if (param_member(params, key, NullIs::Absent) && !params.at(std::string(key)).is_string())
            return CommandError::invalid_fmt(kCommand, "`" + std::string(key) + "` must be text");
    }
    return std::nullopt;
}

// Nothing on the engine changes until every parameter has been accepted, so a refused start leaves
// no half-begun recording behind.
CommandResult start_recording_command(Engine& engine, const Json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& book = (*doc)->workbook();
    std::optional<std::string> name;
    // A blank name counts as none: it stays unset here and the name is settled when the recording
    // stops.
    if (const std::string_view wanted = trim_white_space(param_str(params, "name").value_or(""));
        !wanted.empty()) {
        auto valid = validate_new_macro_name(book, wanted);
        if (!valid) return std::unexpected(CommandError::invalid(kCommand, valid.error()));
        name = std::move(*valid);
    }
    std::optional<std::string> shortcut;
    if (const std::string_view text = trim_white_space(param_str(params, "shortcut").value_or(""));
        !text.empty()) {
        const std::optional<char> letter = parse_macro_shortcut(text);
        if (!letter)
            return std::unexpected(CommandError::invalid(
                kCommand, "`shortcut` must be one letter from A to Z (used as Ctrl+Shift+letter)"));
        if (auto free = check_shortcut_free(book, name.value_or(""), *letter); !free)
            return std::unexpected(CommandError::invalid(kCommand, free.error()));
        shortcut = shortcut_label(*letter);
    }
    std::optional<std::string> description;
    if (auto text = param_str(params, "description")) {
        // Too long a description is refused here, before anything has been recorded; at the stop
        // the same limit shortens the text instead. The limit counts characters, so 4096 two-byte
        // letters still pass.
        if (char_count(*text) > model::kMacroDescriptionChars)
            return std::unexpected(CommandError::invalid(
                kCommand, "`description` can be at most 4096 characters long"));
        description = std::string(*text);
    }
    const bool relative = param_bool(params, "relative").value_or(true);
    auto start = std::make_shared<RecordingStart>(capture_start(**doc, relative));
    start->name = name;
    start->shortcut = shortcut;
    start->description = description;
    // Built before `start` is moved onto the engine, because it reads the selection through that
    // pointer, which is null after the move.
    Json result = {{"recording", true}, {"relative", relative}};
    if (relative) result["input"] = reference_range(start->selection).to_a1();
    if (name) result["name"] = *name;
    engine.start_recording();
    engine.recording_start = std::move(start);
    return result;
}

// The log as the recorder reads it, with each run's nested commands.
std::vector<RecordedEntry> log_entries(const MacroRecorder& recorder) {
    std::vector<RecordedEntry> log;
    log.reserve(recorder.steps.size());
    for (std::size_t i = 0; i < recorder.steps.size(); ++i) {
        const RecordedCommand& step = recorder.steps[i];
        RecordedEntry entry{step, {}};
        // `attached` is keyed by a step's position in the log, so the index finds the nested
        // commands. A step without an entry keeps the empty value it was built with.
        if (auto nested = recorder.attached.find(i); nested != recorder.attached.end())
            entry.nested = nested->second;
        log.push_back(std::move(entry));
    }
    return log;
}

CommandResult stop_recording(Engine& engine, const Json& params) {
    // With the recorder off the engine, the save command run further down can't add itself to the
    // log being saved.
    std::optional<MacroRecorder> recorder = std::exchange(engine.recorder, std::nullopt);
    std::shared_ptr<const RecordingStart> kept_start =
        std::exchange(engine.recording_start, nullptr);
    // Moves both values back to the engine, so it can run once only and its result must be
    // returned at once. It also needs the recorder intact until then, which is why log_entries
    // copies the steps and doesn't move them.
    auto keep_recording = [&](CommandError error) -> CommandResult {
        engine.recorder = std::move(recorder);
        engine.recording_start = std::move(kept_start);
        return std::unexpected(std::move(error));
    };
    std::size_t doc_index = 0;
    Document* doc = nullptr;
    if (kept_start) {
        doc = engine.document_by_id(kept_start->document, &doc_index);
        // The recording is given up here and not put back: its document is gone, so another stop
        // would fail in the same way.
        if (!doc)
            return std::unexpected(
                CommandError::message("The workbook where recording started was closed, so the "
                                      "recording was not saved."));
    } else {
        if (!engine.has_active_document()) return keep_recording(CommandError::no_workbook());
        doc_index = engine.active_doc;
        doc = &engine.documents[doc_index];
    }
    if (engine.macro_run && std::ranges::find(engine.macro_run->held_documents, doc->id) !=
                                engine.macro_run->held_documents.end())
        return keep_recording(
            CommandError::not_available(kCommand, "Finish or stop the macro first"));
    // When no start was kept, the document's present selection stands in for it and the recording
    // counts as relative.
    const RecordingStart start = kept_start ? *kept_start : capture_start(*doc, true);
    const model::Workbook& book = doc->workbook();

    // A name given at the stop wins over the one from the start, and a blank one counts as not
    // given. The start checked its name against the workbook of that moment, so unique_macro_name
    // looks again now that other macros may have been added.
    std::optional<std::string> wanted;
    if (const std::string_view given = trim_white_space(param_str(params, "name").value_or(""));
        !given.empty()) {
        wanted = std::string(given);
    } else {
        wanted = start.name;
    }
    const std::string name = wanted ? unique_macro_name(book, *wanted) : next_macro_name(book);

    RecorderResult recorded = macro_recorder(
        name, start, recorder ? log_entries(*recorder) : std::vector<RecordedEntry>{},
        command_file_use);
    model::Macro& macro = recorded.macro;
    std::uint64_t dropped = recorded.dropped;
    // Steps over the limit are cut from the end, so the earliest ones stay. A macro three steps
    // too long loses its last three, and `dropped` grows by 3.
    if (macro.steps.size() > model::kMacroSteps) {
        dropped = model::saturating_add(dropped, macro.steps.size() - model::kMacroSteps);
        macro.steps.erase(macro.steps.begin() + model::kMacroSteps, macro.steps.end());
    }
    const std::optional<std::string_view> description_param = param_str(params, "description");
    // Only a missing description falls back to the one from the start; an empty text given at the
    // stop replaces it.
    const std::optional<std::string> description =
        description_param ? std::optional<std::string>(*description_param) : start.description;
    if (description) macro.description = first_chars(*description, model::kMacroDescriptionChars);
    dropped = model::saturating_add(dropped, fit_macro_steps(macro));
    std::optional<std::string> shortcut_dropped;
    if (start.shortcut) {
        const std::optional<char> letter = parse_macro_shortcut(*start.shortcut);
        // Checked again because the workbook may have changed since the start and the final name
        // is known only now. A shortcut that is no longer free doesn't stop the save: the macro
        // goes without it and the reply names it under `shortcutDropped`.
        if (letter && check_shortcut_free(book, macro.name, *letter)) {
            macro.shortcut = start.shortcut;
        } else {
            shortcut_dropped = start.shortcut;
        }
    }
    Json inputs = Json::array();
    for (const model::NamedInput& input : macro.inputs) inputs.push_back(input.name);

    const std::size_t active_before = engine.active_doc;
    // The id is copied because running the save may change the engine's documents; from there on
    // the document is looked up again by id and `doc` is not used.
    const std::uint64_t doc_id = doc->id;
    engine.activate_document(doc_index);
    CommandResult saved = run_command(engine, command_ids::kMacroSave,
                                      Json{{"macro", to_json_value(macro)}, {"replace", false}});
    // Runs whether or not the save worked, so a failure also returns to the earlier document. If
    // that index no longer exists, the recorded document's index is used.
    engine.activate_document(active_before < engine.documents.size() ? active_before : doc_index);
    if (!saved) return keep_recording(std::move(saved.error()));

    // Only the user approves a macro: a recording stopped by another command
    // (a script, a macro step) leaves no approval behind.
    if (engine.depth < 2) {
        if (const Document* target = engine.document_by_id(doc_id)) {
            // The approval is made from the macro as it now stands in the workbook, not from the
            // local copy that was sent to be saved.
            const model::Workbook& now = target->workbook();
            if (auto index = macro_index_by_name(now, macro.name))
                engine.approved_macros.insert({doc_id, macro_json_text((*now.macros)[*index])});
        }
    }
    // The recorder still holds its value here, since only a failed stop moves it back. Its
    // refusals join the losses from conversion, the step limit and fitting in one count.
    if (recorder) dropped = model::saturating_add(dropped, recorder->refused);
    Json result = {{"recording", false},          {"saved", name},
                   {"steps", macro.steps.size()}, {"dropped", dropped},
                   {"skipped", recorded.skipped}, {"inputs", std::move(inputs)}};
    if (shortcut_dropped) result["shortcutDropped"] = *shortcut_dropped;
    return result;
}

}  // namespace

// A call with neither `stop` nor `cancel` acts as a switch: it starts a recording when none is
// running and stops the one that is. `stop: false` is refused during a recording and otherwise
// starts one.
CommandResult macro_record(Engine& engine, const Json& raw) {
    const Json params = raw.is_object() ? raw : Json::object();
    if (auto error = check_types(params)) return std::unexpected(std::move(*error));
    const bool recording = engine.recorder.has_value();
    // The dereference relies on check_types having accepted `cancel` and on the fallback for a
    // missing one.
    if (*param_bool(params, "cancel", false)) {
        for (std::string_view key : {"stop", "relative", "name", "description", "shortcut"}) {
            if (param_member(params, key, NullIs::Absent))
                return std::unexpected(CommandError::invalid_fmt(
                    kCommand, "`cancel: true` ends the recording without saving it, so `" +
                                  std::string(key) + "` would be ignored"));
        }
        engine.recorder.reset();
        engine.recording_start.reset();
        // Cancelling when nothing is being recorded is no error; `cancelled` is then false.
        return Json{{"recording", false}, {"cancelled", recording}};
    }
    const std::optional<bool> stop = param_bool(params, "stop");
    if (stop == false && recording)
        return std::unexpected(CommandError::invalid(
            kCommand,
            "a recording is in progress, and this call stops it: pass `stop: true`, or `cancel: "
            "true` to end it unsaved"));
    // These parameters are refused before the check for a missing recording, so `stop: true` with
    // a `shortcut` fails even when nothing is being recorded.
    if (stop == true || (recording && !stop)) {
        for (std::string_view key : {"relative", "shortcut"}) {
            if (param_member(params, key, NullIs::Absent))
                return std::unexpected(CommandError::invalid_fmt(
                    kCommand, "`" + std::string(key) + "` is chosen when recording starts"));
        }
    }
    if (stop == true && !recording) return Json{{"recording", false}};
    if (!recording) return start_recording_command(engine, params);
    return stop_recording(engine, params);
}

}  // namespace calvix::engine
