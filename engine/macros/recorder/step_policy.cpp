// engine/macros/recorder/step_policy.cpp — the macro step policy.
#include "engine/macros/recorder/step_policy.h"

#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"

namespace calvix::engine {

namespace {

// A member "path" holding anything but null.
bool has_path(const nlohmann::json& params) {
    if (!params.is_object()) return false;
    const auto path = params.find("path");
    return path != params.end() && !path->is_null();
}

// Reached when no rule has refused the step or asked for file permission, so the macro's origin
// alone decides.
StepPolicy by_trust(bool untrusted) {
    if (untrusted) return {StepPolicy::Kind::NeedsApproval, "came with a workbook you opened"};
    return {StepPolicy::Kind::Allowed, {}};
}

// The policy keeps a view of `reason`, not a copy, so the text must outlive it; the callers here
// pass string literals.
StepPolicy refused(std::string_view reason) {
    return {StepPolicy::Kind::Refused, reason};
}

}  // namespace

// The first matching test returns, so the order of the tests is part of the policy.
StepPolicy macro_step_policy(std::string_view id, FileUse files, const nlohmann::json& params,
                             bool untrusted) {
    if (id == command_ids::kEditUndo || id == command_ids::kEditRedo)
        return refused("a macro is undone as one step after it runs");
    if (id == command_ids::kViewNewWindow || id == command_ids::kViewHideWindow ||
        id == command_ids::kViewUnhideWindow)
        return refused("macros don't open, hide or show windows");
    // Comes before the "file." test, so a writing command with such an id is judged by its path:
    // "/tmp/a.pdf" needs file permission, while a missing or null path leaves it to by_trust.
    if (files == FileUse::Writes) {
        if (has_path(params)) return {StepPolicy::Kind::NeedsFilePermission, "writes a file"};
        return by_trust(untrusted);
    }
    // Has to precede the prefix tests, or one of them could refuse it.
    if (id == command_ids::kFileProperties) return by_trust(untrusted);
    if (id.starts_with("file."))
        return refused("macros don't open, save, close or create workbooks");
    if (id.starts_with("app.")) return refused("macros don't change the app");
    if (id.starts_with("window.")) return refused("macros don't switch windows");
    if (id.starts_with("automate."))
        return refused("macros don't record or run scripts or other macros");
    if (id.starts_with("macro.")) return refused("macros don't record or run other macros");
    // Comes after the prefix tests, so a path can't rescue a reading command from a refused
    // family.
    if (files == FileUse::Reads && has_path(params))
        return {StepPolicy::Kind::NeedsFilePermission, "reads a file"};
    return by_trust(untrusted);
}

bool step_writes_file(FileUse files, const nlohmann::json& params) {
    return files == FileUse::Writes && has_path(params);
}

}  // namespace calvix::engine
