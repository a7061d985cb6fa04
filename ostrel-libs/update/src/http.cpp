// ostrel-libs/update/src/http.cpp — libcurl behind the updater's agents.
#include "ostrel-libs/update/src/http.h"

#include <curl/curl.h>

#include <charconv>
#include <memory>
#include <mutex>

#include "ostrel-libs/update/src/fill.h"

namespace ostrel::update {
namespace {

// Runs blocking GET requests through libcurl and turns the results into replies the updater can
// act on. HttpClient::get drives one transfer: on_header and on_write are called by curl and share
// a Transfer, which hands the final response head to the caller before any body bytes. get_text
// builds on it to collect a bounded UTF-8 body, and github_request and fetch_text map the status
// of that reply to outcomes. Global curl setup happens once, at the first request.
void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Also drops the CR LF that curl leaves at the end of each header line.
std::string_view trim_ascii(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// State of one transfer, shared by the two curl callbacks and get(). The callback pointers are
// borrowed and must stay valid until curl_easy_perform returns.
struct Transfer {
    const HttpClient::HeadFn* on_head;
    const HttpClient::BodyFn* on_body;
    HttpHead head;
    bool head_sent = false;
    bool head_ok = true;
    bool stopped = false;

    // Delivers the head at most once and remembers the answer, so on_write may call it for every
    // chunk and get() once more at the end.
    bool send_head() {
        if (!head_sent) {
            head_sent = true;
            head_ok = (*on_head)(head);
        }
        return head_ok;
    }
};

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // A new response of a redirect chain (or after "100 Continue").
        t->head = HttpHead{};
        // In "HTTP/1.1 200 OK" the space is at index 8; parsing starts at 9 and stops after 200.
        std::size_t sp = line.find(' ');
        if (sp != line.npos) {
            long status = 0;
            std::from_chars(line.data() + sp + 1, line.data() + line.size(), status);
            t->head.status = status;
        }
        // Curl aborts the transfer when a callback returns anything but the number of bytes it was
        // given.
        return size * count;
    }
    // Splits at the first colon only, so colons inside a value survive. The blank line that ends
    // the headers has none and is ignored.
    std::size_t colon = line.find(':');
    if (colon != line.npos)
        t->head.headers.emplace_back(lower(trim_ascii(line.substr(0, colon))),
                                     std::string(trim_ascii(line.substr(colon + 1))));
    return size * count;
}

std::size_t on_write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    // The head goes out with the first body bytes rather than as headers arrive, because an
    // earlier header block may belong to a redirect.
    if (!t->send_head() || !(*t->on_body)(std::span<const char>(data, size * count))) {
        // Lets get() tell a stop asked for by the caller from a network failure; curl reports an
        // error in both cases.
        t->stopped = true;
        return CURL_WRITEFUNC_ERROR;
    }
    return size * count;
}

// Reduces the authority to the bare host for the proxy bypass test: "user@host:81" becomes "host".
// A bracketed IPv6 host keeps its brackets, and its inner colons are not taken for a port.
std::string host_of(std::string_view url) {
    std::string_view host = url_host(url);
    if (std::size_t at = host.rfind('@'); at != host.npos) host.remove_prefix(at + 1);
    if (host.starts_with("[")) return std::string(host.substr(0, host.find(']') + 1));
    return std::string(host.substr(0, host.find(':')));
}

bool proxy_header_ok(std::string_view v) {
    for (char c : v)
        if (!((c >= ' ' && c <= '~') || c == '\t')) return false;
    return true;
}

}  // namespace

// The comparison is exact and stored names are lower case, so pass a lower-case name. The first
// match wins, and the view is valid only while this head lives.
std::optional<std::string_view> HttpHead::header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (k == name) return std::string_view(v);
    return std::nullopt;
}

// A value with any byte outside printable ASCII and tab is treated as absent.
std::optional<std::string_view> printable_header(std::optional<std::string_view> value) {
    if (!value || !proxy_header_ok(*value)) return std::nullopt;
    return trim_ascii(*value);
}

// Blocks until the transfer ends. The outcome carries a head only if on_head was called, stopped
// if a callback refused, and an error text whenever curl failed, which includes a refusal during
// the body.
HttpOutcome HttpClient::get(Agent agent, std::string_view url,
                            std::span<const std::pair<std::string, std::string>> headers,
                            const HeadFn& on_head, const BodyFn& on_body) const {
    global_init();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> list(nullptr, curl_slist_free_all);
    if (!curl) return {std::nullopt, "the HTTP client could not start", false};
    // The view need not end in a null character, which curl's C interface requires.
    std::string url_text(url);
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url_text.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same two schemes, so a server cannot send the transfer on to
    // another protocol.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, user_agent.c_str());
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for timeouts, which would be unsound in a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, 262144L);
    if (!extra_ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, extra_ca_file.c_str());
    // The two direct agents never use the configured proxy; the others use it unless the host is
    // on its bypass list.
    bool direct = agent == Agent::DirectApi || agent == Agent::DirectDownload;
    std::string proxy_url;
    if (!direct && proxy && !bypasses_proxy(*proxy, host_of(url))) {
        proxy_url = fill("{}://{}:{}", proxy_scheme(proxy->protocol), proxy->host, proxy->port);
        curl_easy_setopt(c, CURLOPT_PROXY, proxy_url.c_str());
        if (proxy->user) curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, proxy->user->c_str());
        if (proxy->password) curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, proxy->password->c_str());
    } else {
        // An empty proxy turns off curl's own reading of the environment.
        curl_easy_setopt(c, CURLOPT_PROXY, "");
    }
    if (agent == Agent::Api || agent == Agent::DirectApi) {
        // Text requests have 20 seconds in total. Downloads get no total limit, since their length
        // is unknown; they are bounded by connect time and by stalling instead.
        curl_easy_setopt(c, CURLOPT_TIMEOUT, 20L);
        if (agent == Agent::DirectApi) curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 5L);
    } else {
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
        // A response that stops sending counts as dropped.
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(stall_limit.count()));
    }
    for (const auto& [name, value] : headers) {
        curl_slist* next = curl_slist_append(list.get(), (name + ": " + value).c_str());
        // Appending to a non-empty list returns the same head pointer. Without the release, reset
        // would free the list it had just been given.
        if (next) list.release(), list.reset(next);
    }
    // Curl keeps this pointer without copying the list, so the list must outlive
    // curl_easy_perform.
    if (list) curl_easy_setopt(c, CURLOPT_HTTPHEADER, list.get());
    Transfer t{&on_head, &on_body, {}, false, true, false};
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    CURLcode rc = curl_easy_perform(c);
    HttpOutcome out;
    out.stopped = t.stopped;
    if (rc == CURLE_OK) {
        // A response without a body never reaches on_write, so its head is delivered here.
        if (!t.send_head()) out.stopped = true;
        out.head = std::move(t.head);
        return out;
    }
    // A head the caller never saw is left out, which get_text takes to mean that no answer came.
    if (t.head_sent) out.head = std::move(t.head);
    out.error = curl_easy_strerror(rc);
    return out;
}

HttpClient make_http_client(std::string user_agent) {
    HttpClient client;
    client.user_agent = std::move(user_agent);
    // The proxy is looked up once, when the client is made, and used for all its requests.
    client.proxy = proxy_settings();
    return client;
}

bool is_valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t n = (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // A lead byte of C0 or C1 could only start an overlong two-byte form, so it is refused
        // before decoding.
        if (n == 0 || i + n > s.size() || (n == 2 && b < 0xc2)) return false;
        char32_t cp = n == 2 ? (b & 0x1f) : n == 3 ? (b & 0x0f) : (b & 0x07);
        for (std::size_t k = 1; k < n; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (cb & 0x3f);
        }
        // Refuses overlong forms, values past 0x10ffff and surrogates. E0 80 80 decodes to 0,
        // below 0x800; ED A0 80 decodes to 0xD800.
        if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff)) ||
            (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += n;
    }
    return true;
}

// The size is tested first, so an oversized body cut in the middle of a character is reported as
// too large and not as bad UTF-8.
calvix::Expected<std::string, std::string> check_body_text(std::string body) {
    if (body.size() > max_text_body)
        return std::unexpected(fill("the answer is larger than {} bytes", max_text_body));
    if (!is_valid_utf8(body))
        return std::unexpected(std::string("stream did not contain valid UTF-8"));
    return body;
}

namespace {

// An answer that did arrive. The body may still hold an error, so a caller can judge the status
// without a readable body.
struct TextReply {
    long status = 0;
    HttpHead head;
    calvix::Expected<std::string, std::string> body;
};

// A GET whose body is read into memory, one byte past the text limit at most.
std::optional<TextReply> get_text(const HttpClient& client, Agent agent, std::string_view url,
                                  std::span<const std::pair<std::string, std::string>> headers,
                                  std::string& transport_error) {
    std::string body;
    HttpHead seen;
    auto outcome = client.get(
        agent, url, headers,
        [&](const HttpHead& h) {
            seen = h;
            return true;
        },
        [&](std::span<const char> bytes) {
            // Room for one byte past the limit is what lets check_body_text see that the answer
            // was too large. The callback stops the transfer at that point, so the subtraction
            // cannot wrap.
            std::size_t room = max_text_body + 1 - body.size();
            body.append(bytes.data(), std::min(room, bytes.size()));
            return body.size() <= max_text_body;
        });
    if (!outcome.head) {
        transport_error = outcome.error;
        return std::nullopt;
    }
    TextReply reply{outcome.head->status, *outcome.head, {}};
    // A stop here means the size limit was hit, so it goes to check_body_text for the proper
    // message instead of curl's generic write error.
    if (!outcome.error.empty() && !outcome.stopped)
        reply.body = std::unexpected(outcome.error);
    else
        reply.body = check_body_text(std::move(body));
    return reply;
}

bool whole_signed_number(std::string_view v) {
    std::string_view digits = v;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
    if (digits.empty()) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    // from_chars accepts "-" but not "+", so only a plus sign is dropped. "120" and "+120" pass;
    // "1.5", a date, or a number too large for 64 bits does not.
    std::string_view number = v[0] == '-' ? v : digits;
    std::int64_t n = 0;
    auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    return ec == std::errc{} && p == number.data() + number.size();
}

}  // namespace

// Not modified, not found and rate limited are successful replies that the caller must tell apart;
// errors are texts ready to show.
calvix::Expected<GithubReply, std::string> github_request(const HttpClient& client,
                                                          std::string_view url) {
    static const std::pair<std::string, std::string> headers[] = {
        {"Accept", "application/vnd.github+json"}, {"X-GitHub-Api-Version", "2022-11-28"}};
    std::string error;
    auto reply = get_text(client, Agent::Api, url, headers, error);
    if (!reply) return std::unexpected(fill("couldn't reach GitHub ({})", error));
    switch (reply->status) {
        case 200:
            if (!reply->body)
                return std::unexpected(
                    fill("unreadable answer from GitHub ({})", reply->body.error()));
            return GithubBody{std::move(*reply->body)};
        case 304:
            return GithubNotModified{};
        case 404:
            return GithubNotFound{};
        case 403:
        case 429: {
            auto remaining = printable_header(reply->head.header("x-ratelimit-remaining"));
            auto retry = printable_header(reply->head.header("retry-after"));
            // 429 always counts as rate limiting. 403 does so only with an exhausted quota or a
            // numeric retry-after; with 12 requests remaining and no retry-after it is a refusal.
            if ((remaining && *remaining == "0") || (retry && whole_signed_number(*retry)) ||
                reply->status == 429)
                return GithubRateLimited{};
            return std::unexpected(fill("GitHub refused the request (HTTP {})", reply->status));
        }
        default:
            return std::unexpected(fill("GitHub answered HTTP {}", reply->status));
    }
}

// A 404 succeeds with an empty optional, so callers can tell a missing file from a failed request.
// Loopback addresses are asked directly, because a proxy would resolve them to its own machine.
calvix::Expected<std::optional<std::string>, std::string> fetch_text(const HttpClient& client,
                                                                     std::string_view url) {
    std::string error;
    auto reply =
        get_text(client, is_loopback_http_url(url) ? Agent::DirectApi : Agent::Api, url, {}, error);
    if (!reply) return std::unexpected(fill("couldn't reach {} ({})", url_host(url), error));
    if (reply->status == 404) return std::optional<std::string>{};
    if (reply->status != 200)
        return std::unexpected(fill("{} answered HTTP {}", url_host(url), reply->status));
    if (!reply->body) return std::unexpected(fill("unreadable answer ({})", reply->body.error()));
    return std::optional<std::string>(std::move(*reply->body));
}

bool is_loopback_http_url(std::string_view url) {
    if (!url.starts_with("http://")) return false;
    std::string_view rest = url.substr(7);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // The last colon separates the port, so "[::1]:80" splits correctly. A port is required:
    // "localhost" alone is refused.
    std::size_t colon = authority.rfind(':');
    if (colon == authority.npos) return false;
    std::string_view host = authority.substr(0, colon), port = authority.substr(colon + 1);
    if (host != "[::1]" && host != "127.0.0.1" && host != "localhost") return false;
    if (port.starts_with("+")) port.remove_prefix(1);
    if (port.empty() || port[0] == '+' || port[0] == '-') return false;
    // The 16-bit type sets the range, so 70000 overflows and is refused, as is trailing text such
    // as "80x".
    std::uint16_t n = 0;
    auto [p, ec] = std::from_chars(port.data(), port.data() + port.size(), n);
    return ec == std::errc{} && p == port.data() + port.size();
}

// Returns a view into the argument that still includes any port; host_of trims it further. Text
// without "://" comes back whole.
std::string_view url_host(std::string_view url) {
    std::size_t sep = url.find("://");
    if (sep == url.npos) return url;
    std::string_view rest = url.substr(sep + 3);
    return rest.substr(0, rest.find('/'));
}

}  // namespace ostrel::update
