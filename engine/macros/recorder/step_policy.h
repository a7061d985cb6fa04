// engine/macros/recorder/step_policy.h — which commands may run as macro
// steps: freely, only once the run is approved, only with the macro's
// permission to touch files, or never; and whether a step writes a file.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/macros/recorder/file_use.h"

namespace calvix::engine {

struct StepPolicy {
    enum class Kind : std::uint8_t { Allowed, NeedsApproval, NeedsFilePermission, Refused };
    Kind kind = Kind::Allowed;
    // Why the step needs something or is refused; empty when allowed.
    std::string_view reason;

    friend bool operator==(const StepPolicy&, const StepPolicy&) = default;
};

// The policy for command `id`, whose row says it uses files as `files`, with
// `params`; `untrusted` when the macro came with a workbook the user opened.
StepPolicy macro_step_policy(std::string_view id, FileUse files, const nlohmann::json& params,
                             bool untrusted);

// True for a file-writing command (print, export, save as bytes) given a
// "path" that isn't null.
bool step_writes_file(FileUse files, const nlohmann::json& params);

}  // namespace calvix::engine
