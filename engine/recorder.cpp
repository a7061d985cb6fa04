// engine/recorder.cpp — the macro recorder: its steps' JSON and byte cost,
// the limits on what it keeps, attached sub-recordings and the roll-back of
// steps made inside a cancelled undo group.
#include "engine/recorder.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/journal.h"
#include "model/saturating.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

using model::saturating_add;

// The compact size of a list of [id, params] pairs.
std::uint64_t attached_cost(const AttachedCommands& commands) {
    // Two outer brackets and a comma between pairs; the 3 added for each pair is its own brackets
    // and comma. One pair ["a",null] gives 2 + 0 + 3 + 3 + 4 = 12, the length of [["a",null]].
    std::uint64_t bytes = 2 + (commands.empty() ? 0 : commands.size() - 1);
    for (const auto& [id, params] : commands)
        bytes = saturating_add(
            bytes, saturating_add(
                       3, saturating_add(json_string_size(id).bytes, params.compact_size().bytes)));
    return bytes;
}

}  // namespace

JsonValue record_toggle_state(const JsonValue& params, const Json& result) {
    if (!result.is_object()) return params;
    const auto on = result.find("on");
    if (on == result.end() || !on->is_boolean()) return params;
    if (params.is_null()) return JsonValue(Json{{"on", *on}});
    // An "on" already among the parameters wins over the result's, and parameters that are neither
    // null nor an object have no place for one.
    if (!params.get().is_object() || params.get().contains("on")) return params;
    Json copy = params.get();
    copy["on"] = *on;
    return JsonValue(std::move(copy));
}

std::uint64_t next_recording_number() {
    static std::atomic<std::uint64_t> counter{0};
    return next_process_number(counter);
}

std::string RecordedCommand::to_json() const {
    const auto text = [](const Json& j) {
        // With the replace handler, bytes that are not valid UTF-8 become U+FFFD; the default
        // handler would throw on them.
        return j.dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    return "{\"doc\":" + std::to_string(doc) + ",\"sheet\":" + std::to_string(sheet) +
           ",\"sheetName\":" + text(Json(sheet_name)) +
           ",\"selection\":" + text(selection_json(selection)) + ",\"id\":" + text(Json(id)) +
           ",\"params\":" + text(params.get()) + "}";
}

std::uint64_t RecordedCommand::byte_cost() const {
    // The fixed punctuation and keys of to_json().
    constexpr std::uint64_t fixed =
        std::string_view("{\"doc\":,\"sheet\":,\"sheetName\":,\"selection\":,\"id\":,\"params\":}")
            .size();
    // Follows to_json() part by part: a key added or renamed there has to change here too, or the
    // byte limit is checked against a wrong length.
    std::uint64_t bytes = fixed + std::to_string(doc).size() + std::to_string(sheet).size();
    bytes = saturating_add(bytes, json_string_size(sheet_name).bytes);
    bytes = saturating_add(bytes, json_compact_size(selection_json(selection)).bytes);
    bytes = saturating_add(bytes, json_string_size(id).bytes);
    return saturating_add(bytes, params.compact_size().bytes);
}

bool recorder_push(MacroRecorder& recorder, RecordedCommand step) {
    // After one refusal every later step is refused as well, even one that would fit, so no kept
    // step follows a missing one.
    if (recorder.refused == 0 && recorder.steps.size() < recorder.max_steps) {
        const std::uint64_t cost = step.byte_cost();
        if (saturating_add(recorder.bytes, cost) > kRecorderMaxBytes) {
            recorder.refused = 1;
            return false;
        }
        recorder.bytes += cost;
        recorder.steps.push_back(std::move(step));
        recorder.sequence.push_back(recorder.next_sequence);
        // Stops at the largest value, since wrapping to 0 would put new steps below the threshold
        // of a later roll-back.
        if (recorder.next_sequence != UINT64_MAX) ++recorder.next_sequence;
        return true;
    }
    if (recorder.refused != UINT64_MAX) ++recorder.refused;
    return false;
}

void recorder_attach(MacroRecorder& recorder, AttachedCommands commands) {
    if (recorder.steps.empty()) return;
    const std::uint64_t cost = attached_cost(commands);
    // A list that does not fit is dropped whole; its step stays and `refused` is not raised.
    if (saturating_add(recorder.bytes, cost) > kRecorderMaxBytes) return;
    recorder.bytes += cost;
    recorder.attached[recorder.steps.size() - 1] = std::move(commands);
}

void recorder_rollback(MacroRecorder& recorder, std::uint64_t recording, std::uint64_t sequence,
                       std::uint64_t doc) {
    // Sequence numbers compare only within one recording. For another recording the threshold 0
    // matches every step of `doc`.
    const std::uint64_t threshold = recording == recorder.recording_number ? sequence : 0;
    const auto removed = [&](std::size_t i) {
        return recorder.steps[i].doc == doc && recorder.sequence[i] >= threshold;
    };
    bool any = false;
    for (std::size_t i = 0; i < recorder.steps.size() && !any; ++i) any = removed(i);
    if (!any) return;
    std::vector<RecordedCommand> steps;
    std::vector<std::uint64_t> seq;
    std::map<std::size_t, AttachedCommands> attached;
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < recorder.steps.size(); ++i) {
        if (removed(i)) continue;
        // The costs are read before the step and its list are moved from.
        bytes = saturating_add(bytes, recorder.steps[i].byte_cost());
        if (auto it = recorder.attached.find(i); it != recorder.attached.end()) {
            bytes = saturating_add(bytes, attached_cost(it->second));
            // The lists are keyed by step index, so each takes its step's new one: steps.size()
            // before the push below. When step 1 of 0, 1, 2 goes, the list at 2 moves to 1.
            attached[steps.size()] = std::move(it->second);
        }
        steps.push_back(std::move(recorder.steps[i]));
        seq.push_back(recorder.sequence[i]);
    }
    recorder.steps = std::move(steps);
    recorder.sequence = std::move(seq);
    recorder.attached = std::move(attached);
    // The recount frees the removed steps' room; next_sequence keeps its value, so their numbers
    // are not given out again.
    recorder.bytes = bytes;
}

}  // namespace calvix::engine
