// ui/app_state/action_notes.cpp — action_note.
#include "ui/app_state/action_notes.h"

#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"

namespace calvix::ui {

namespace {

// Picks the fields to read by command id and builds one sentence from them. A field that is absent
// or of the wrong type gives no note rather than an exception: count checks the numbers, while
// rows and remain choose singular or plural.
std::optional<std::uint64_t> count(const nlohmann::json& reply, const char* key) {
    const auto it = reply.find(key);
    // The order matters: the iterator is tested before it is read, and the type before the
    // conversion.
    if (it == reply.end() || !it->is_number_integer() || it->get<std::int64_t>() < 0)
        return std::nullopt;
    return it->get<std::uint64_t>();
}

std::string rows(std::uint64_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? " row" : " rows");
}

std::string remain(std::uint64_t n) {
    // 1 gives "1 unique row remains." and 5 gives "5 unique rows remain."
    return rows(n, "unique") + (n == 1 ? " remains." : " remain.");
}

}  // namespace

std::optional<std::string> action_note(std::string_view id, const nlohmann::json& reply) {
    if (!reply.is_object()) return std::nullopt;
    if (id == engine::command_ids::kDataRemoveDuplicates) {
        const auto removed = count(reply, "removed");
        const auto remaining = count(reply, "remaining");
        if (!removed || !remaining) return std::nullopt;
        if (*removed == 0) return "No duplicate rows found; " + remain(*remaining);
        // For 3 removed and 1 remaining: "Removed 3 duplicate rows; 1 unique row remains."
        return "Removed " + rows(*removed, "duplicate") + "; " + remain(*remaining);
    }
    if (id == engine::command_ids::kFileExportPdf) {
        const auto path = reply.find("path");
        if (path == reply.end() || !path->is_string()) return std::nullopt;
        return "Exported as PDF to " + path->get<std::string>();
    }
    return std::nullopt;
}

}  // namespace calvix::ui
