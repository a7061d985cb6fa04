// ostrel-libs/update/release_check.h — whether a newer release than the
// running copy is published: one page of the repository's release list, its
// best eligible release, and the newer-than rule.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "ostrel-libs/update/app_identity.h"
#include "ostrel-libs/update/release_feed.h"
#include "ostrel-libs/update/src/http.h"

namespace ostrel::update {

struct CheckFound {
    Release release;
};
struct CheckNoUpdate {};
struct CheckFailed {
    std::string text;
};
using CheckOutcome = std::variant<CheckFound, CheckNoUpdate, CheckFailed>;

// The address of the first page (30 releases) of the repository's list.
std::string release_list_url(const AppIdentity& app);

// Blocks for the request; call it on a worker thread.
CheckOutcome check_for_release(const AppIdentity& app, const HttpClient& client,
                               std::string_view current_version);

}  // namespace ostrel::update
