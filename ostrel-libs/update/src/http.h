// ostrel-libs/update/src/http.h — the updater's HTTP agents over libcurl
// (OpenSSL, the system's certificate store): API requests, small text
// fetches and the streamed GET the checked download reads. Every status comes
// back as a response; redirects are followed (at most 10).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/expected.h"
#include "ostrel-libs/update/src/proxy.h"

namespace ostrel::update {

enum class Agent : std::uint8_t { Api, DirectApi, Download, DirectDownload };

struct HttpHead {
    long status = 0;
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    // The first header of that (lower-case) name.
    std::optional<std::string_view> header(std::string_view name) const;
};

struct HttpOutcome {
    std::optional<HttpHead> head;  // absent: no response arrived
    std::string error;             // the transport's text; with a head: the body broke off
    bool stopped = false;          // a callback ended the transfer
};

class HttpClient {
  public:
    using HeadFn = std::function<bool(const HttpHead&)>;
    using BodyFn = std::function<bool(std::span<const char>)>;

    std::string user_agent;
    std::optional<ProxySetting> proxy;
    // A certificate file used in place of the system store: tests point it
    // at their own certificate authority. Verification never turns off.
    std::string extra_ca_file;
    // A download response that sends nothing for this long has stalled.
    std::chrono::seconds stall_limit{60};

    // Sends a GET with `agent`. `on_head` sees the final response's head
    // before any body byte, `on_body` each piece of the body; either may
    // return false to stop the transfer.
    HttpOutcome get(Agent agent, std::string_view url,
                    std::span<const std::pair<std::string, std::string>> headers,
                    const HeadFn& on_head, const BodyFn& on_body) const;
};

HttpClient make_http_client(std::string user_agent);

struct GithubBody {
    std::string text;
};
struct GithubNotModified {};
struct GithubNotFound {};
struct GithubRateLimited {};
using GithubReply = std::variant<GithubBody, GithubNotModified, GithubNotFound, GithubRateLimited>;

calvix::Expected<GithubReply, std::string> github_request(const HttpClient& client,
                                                          std::string_view url);
// The body, nothing on 404, or an error text.
calvix::Expected<std::optional<std::string>, std::string> fetch_text(const HttpClient& client,
                                                                     std::string_view url);

inline constexpr std::size_t max_text_body = 4'194'304;
// Checks a body read into memory (at most one byte past the limit).
calvix::Expected<std::string, std::string> check_body_text(std::string body);

bool is_loopback_http_url(std::string_view url);
std::string_view url_host(std::string_view url);
bool is_valid_utf8(std::string_view text);
// A header value that is printable ASCII (and tabs), trimmed; else nothing.
std::optional<std::string_view> printable_header(std::optional<std::string_view> value);

}  // namespace ostrel::update
