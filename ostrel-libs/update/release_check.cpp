// ostrel-libs/update/release_check.cpp — the release check.
#include "ostrel-libs/update/release_check.h"

#include <type_traits>

namespace ostrel::update {

// Fetches one page of the release list, lets parse_release_list pick a single candidate and
// reports it only when is_newer accepts it against the running version. Each failure on the way
// ends as CheckFailed with a text, while having nothing to offer is CheckNoUpdate.
std::string release_list_url(const AppIdentity& app) {
    return std::string(app.publish.api_base) + "/repos/" + std::string(app.publish.repository) +
           "/releases?per_page=30";
}

CheckOutcome check_for_release(const AppIdentity& app, const HttpClient& client,
                               std::string_view current_version) {
    std::string current(current_version);
    // When this yields a version, its text replaces the caller's string for the comparison below.
    if (auto v = effective_current_version(app.id, current_version)) current = v->text();
    auto reply = github_request(client, release_list_url(app));
    if (!reply) return CheckFailed{std::move(reply.error())};
    if (std::holds_alternative<GithubRateLimited>(*reply))
        return CheckFailed{"GitHub's request limit was reached"};
    const auto* body = std::get_if<GithubBody>(&*reply);
    if (!body) return CheckNoUpdate{};  // not modified, or a repository without releases
    FeedSite site{std::string(app.publish.web_base), std::string(app.publish.repository)};
    auto best = parse_release_list(body->text, site, false);
    if (!best) return CheckFailed{std::move(best.error())};
    // The list was readable but held no eligible release, which is not a failure.
    if (!*best) return CheckNoUpdate{};
    if (!is_newer((*best)->version, parse_version(current))) return CheckNoUpdate{};
    return CheckFound{std::move(**best)};
}

}  // namespace ostrel::update
