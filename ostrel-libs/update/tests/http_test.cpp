// ostrel-libs/update/tests/http_test.cpp — API requests, text fetches and the
// URL rules, against loopback servers: plain HTTP, TLS with a certificate
// authority made for the test, and a pretend proxy.
#include "ostrel-libs/update/src/http.h"

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

#include "ostrel-libs/update/tests/loopback_server.h"
#include "ostrel-libs/update/tests/tls_server.h"

namespace ostrel::update {
namespace {
namespace fs = std::filesystem;
using testing::Connection;
using testing::LoopbackServer;
using testing::Request;

// Drives github_request and fetch_text over real loopback connections, and checks the proxy and
// URL rules beside them. In the request tests a server's handler decides the answer, and the test
// compares what the client makes of it. Every client starts from test_client, whose user agent the
// status test expects to see arrive at the server; a test that needs a proxy or an extra
// certificate authority adds it to its own client. The table-driven tests print the input of a
// failing row.
HttpClient test_client() {
    HttpClient c;
    c.user_agent = "Tessary/Update";
    return c;
}

// Two headers turn a 403 into "limited": x-ratelimit-remaining when its trimmed text is exactly
// "0", and retry-after when it holds an integer. So " 0 " counts but "00" does not, and "-3"
// counts but "soon" does not. A 429 needs no header at all.
TEST(Http, GithubStatuses) {
    struct Case {
        int status;
        std::string headers;
        std::string outcome;  // "body", "not modified", "not found", "limited" or the error
    } cases[] = {
        {200, "", "body"},
        {304, "", "not modified"},
        {404, "", "not found"},
        {403, "x-ratelimit-remaining: 0\r\n", "limited"},
        {403, "x-ratelimit-remaining:  0 \r\n", "limited"},
        {403, "x-ratelimit-remaining: 00\r\n", "GitHub refused the request (HTTP 403)"},
        {403, "x-ratelimit-remaining: 5\r\n", "GitHub refused the request (HTTP 403)"},
        {403, "retry-after: -3\r\n", "limited"},
        {403, "retry-after: soon\r\n", "GitHub refused the request (HTTP 403)"},
        {429, "", "limited"},
        {500, "", "GitHub answered HTTP 500"},
    };
    for (const auto& c : cases) {
        // A new server for each row, since the handler captures that row by reference. The header
        // expectations run inside the handler, so they check what was really sent.
        LoopbackServer server([&](const Request& r, Connection& conn) {
            EXPECT_EQ(r.header("accept"), "application/vnd.github+json");
            EXPECT_EQ(r.header("x-github-api-version"), "2022-11-28");
            EXPECT_EQ(r.header("user-agent"), "Tessary/Update");
            conn.respond(c.status, "[]", c.headers);
        });
        auto reply = github_request(test_client(), server.url("/repos/a/b/releases?per_page=30"));
        // The reply has two layers: an error, or a variant of outcomes. The last branch is a
        // catch-all, so an alternative added to the variant would show up here as "limited".
        std::string got = !reply                                              ? reply.error()
                          : std::holds_alternative<GithubBody>(*reply)        ? "body"
                          : std::holds_alternative<GithubNotModified>(*reply) ? "not modified"
                          : std::holds_alternative<GithubNotFound>(*reply)    ? "not found"
                                                                              : "limited";
        EXPECT_EQ(got, c.outcome) << c.status << " " << c.headers;
    }
}

TEST(Http, BodyLimitAndEncoding) {
    // The client gives up on the long answer before it has all of it, so the
    // server's thread may still be sending it when the next body is set: it
    // sends a copy taken under the lock.
    std::mutex mutex;
    std::string body;
    const auto set_body = [&](std::string text) {
        std::lock_guard lock(mutex);
        body = std::move(text);
    };
    LoopbackServer server([&](const Request&, Connection& c) {
        std::string answer;
        {
            // The lock covers only the copy. Held during respond, it would make set_body wait
            // until the whole answer had been sent.
            std::lock_guard lock(mutex);
            answer = body;
        }
        c.respond(200, answer);
    });
    // The limit is inclusive: a body of exactly max_text_body bytes passes and one byte more
    // fails. The error text below also pins the constant to 4194304, which is 4 * 1024 * 1024.
    set_body(std::string(max_text_body, 'a'));
    auto ok = github_request(test_client(), server.url("/x"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::get<GithubBody>(*ok).text.size(), max_text_body);
    set_body(std::string(max_text_body + 1, 'a'));
    auto big = github_request(test_client(), server.url("/x"));
    ASSERT_FALSE(big);
    EXPECT_EQ(big.error(),
              "unreadable answer from GitHub (the answer is larger than 4194304 bytes)");
    // The byte 0xff can't occur in UTF-8, so decoding fails on the first byte. This goes through
    // fetch_text, whose message lacks the "from GitHub" that github_request adds.
    set_body("\xff\xfe");
    auto bad = fetch_text(test_client(), server.url("/x"));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "unreadable answer (stream did not contain valid UTF-8)");
}

TEST(Http, FetchText) {
    LoopbackServer server([](const Request& r, Connection& c) {
        if (r.target == "/missing")
            c.respond(404, "gone");
        else if (r.target == "/broken")
            c.respond(502, "");
        else
            c.respond(200, "sums");
    });
    auto ok = fetch_text(test_client(), server.url("/sums"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->value_or(""), "sums");
    auto missing = fetch_text(test_client(), server.url("/missing"));
    ASSERT_TRUE(missing);
    // The outer value says the exchange worked and the inner optional is empty: a 404 means there
    // is no such file, while the 502 below is an error.
    EXPECT_FALSE(*missing);
    auto broken = fetch_text(test_client(), server.url("/broken"));
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error(), "127.0.0.1:" + std::to_string(server.port()) + " answered HTTP 502");
}

TEST(Http, LoopbackUrlsAndHosts) {
    struct Case {
        const char* url;
        bool loopback;
    } cases[] = {
        {"http://localhost:8080/a/b", true}, {"http://[::1]:65535", true},
        {"http://127.0.0.1:+80/x", true},    {"http://localhost/a", false},
        {"http://localhost:65536/", false},  {"https://localhost:80/", false},
        {"http://LOCALHOST:80/", false},     {"http://localhost:/", false},
        {"http://127.0.0.2:80/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_loopback_http_url(c.url), c.loopback) << c.url;
    // Without a scheme the whole text comes back; with one, the part up to the path is kept,
    // including the user name and port.
    EXPECT_EQ(url_host("no scheme here"), "no scheme here");
    EXPECT_EQ(url_host("https://u@h:8443/p/q"), "u@h:8443");
}

// A proxy on 127.0.0.1 that answers every request itself, as an HTTP proxy
// answers one for a host it reaches; the request never leaves the machine.
TEST(Http, ProxyFromEnvironmentAndLoopbackStaysDirect) {
    // A client sends a proxy the full URL in the request line, so r.target shows both that the
    // proxy was used and for which address.
    LoopbackServer proxy(
        [](const Request& r, Connection& c) { c.respond(200, "via proxy " + r.target); });
    LoopbackServer origin([](const Request&, Connection& c) { c.respond(200, "direct"); });
    // Port 1 only marks which variable won; no request goes there, because that entry is erased
    // before the first fetch. The NO_PROXY text has stray spaces and a trailing comma to show that
    // pieces are trimmed and empty ones dropped.
    std::map<std::string, std::string> env{
        {"HTTP_PROXY", "http://127.0.0.1:" + std::to_string(proxy.port())},
        {"https_proxy", "http://127.0.0.1:1"},
        {"NO_PROXY", " .internal , *.corp,"},
    };
    auto setting = proxy_settings_from([&](const char* name) -> std::optional<std::string> {
        auto it = env.find(name);
        return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    ASSERT_TRUE(setting);
    // HTTPS_PROXY/https_proxy come before HTTP_PROXY.
    EXPECT_EQ(setting->port, 1);
    // The listed entries come first, with "*.corp" reduced to the suffix ".corp", and then the
    // three loopback names that are added without being asked for.
    std::vector<NoProxyEntry> expected{{NoProxyKind::Suffix, ".internal"},
                                       {NoProxyKind::Suffix, ".corp"},
                                       {NoProxyKind::Exact, "localhost"},
                                       {NoProxyKind::Exact, "127.0.0.1"},
                                       {NoProxyKind::Exact, "[::1]"}};
    EXPECT_EQ(setting->no_proxy, expected);

    // The settings are a snapshot of the environment, so they must be read again after the erase.
    // Now HTTP_PROXY is the one left and names the running proxy.
    env.erase("https_proxy");
    setting = proxy_settings_from([&](const char* name) -> std::optional<std::string> {
        auto it = env.find(name);
        return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    ASSERT_TRUE(setting);
    HttpClient client = test_client();
    client.proxy = setting;
    // A name that resolves nowhere: only the proxy can answer it.
    auto proxied = fetch_text(client, "http://updates.example.invalid/sums");
    ASSERT_TRUE(proxied) << proxied.error();
    EXPECT_EQ(proxied->value_or(""), "via proxy http://updates.example.invalid/sums");
    auto direct = fetch_text(client, origin.url("/sums"));
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->value_or(""), "direct");
    // Hosts are compared without regard to case, and the suffix keeps its dot: "Build.Internal"
    // ends in ".internal", but the bare "internal" does not.
    EXPECT_TRUE(bypasses_proxy(*setting, "Build.Internal"));
    EXPECT_FALSE(bypasses_proxy(*setting, "internal"));
}

// The place of the star picks the kind: leading gives a suffix, trailing gives a prefix, and one
// in the middle stays a literal character. A trailing dot alone also makes a prefix. Text is
// stored in lower case.
TEST(Http, NoProxyEntries) {
    struct Case {
        const char* piece;
        NoProxyEntry entry;
    } cases[] = {
        {"*", {NoProxyKind::Any, "*"}},
        {".Corp", {NoProxyKind::Suffix, ".corp"}},
        {"*.inner", {NoProxyKind::Suffix, ".inner"}},
        {"*inner", {NoProxyKind::Suffix, "inner"}},
        {"10.1.*", {NoProxyKind::Prefix, "10.1."}},
        {"10.1.", {NoProxyKind::Prefix, "10.1."}},
        {"a*b", {NoProxyKind::Exact, "a*b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(make_no_proxy_entry(c.piece), c.entry) << c.piece;
}

// --- TLS on the loopback server ---------------------------------------------

std::string secure_answer(const Request&) {
    return testing::http_answer(200, "secure");
}

TEST(Http, TlsVerificationStaysOn) {
    using namespace testing;
    Key ca_key = new_key(), server_key = new_key();
    // The null issuer makes a certificate that signs itself. leaf and self share one key and one
    // name, so only who signed them can explain a different result.
    Cert ca = make_cert(ca_key.get(), "Tessary Test CA", nullptr, nullptr, true);
    Cert leaf = make_cert(server_key.get(), "127.0.0.1", ca.get(), ca_key.get(), false);
    Cert self = make_cert(server_key.get(), "127.0.0.1", nullptr, nullptr, false);
    // The process id in the name keeps test programs running at the same time from overwriting
    // each other's file.
    fs::path ca_file =
        fs::temp_directory_path() / ("ostrel_update_ca_" + std::to_string(::getpid()) + ".pem");
    {
        FILE* f = std::fopen(ca_file.c_str(), "w");
        PEM_write_X509(f, ca.get());
        std::fclose(f);
    }
    {
        TlsServer self_signed(server_key.get(), self.get(), secure_answer);
        HttpClient client = test_client();
        EXPECT_FALSE(fetch_text(client, self_signed.url()));
        // The extra authority did not sign this certificate, so the fetch must still fail: the
        // setting adds one trusted signer and does not turn verification off.
        client.extra_ca_file = ca_file.string();
        EXPECT_FALSE(fetch_text(client, self_signed.url()));
    }
    TlsServer signed_by_ca(server_key.get(), leaf.get(), secure_answer);
    HttpClient client = test_client();
    EXPECT_FALSE(
        fetch_text(client, signed_by_ca.url()));  // the system store does not know the test CA
    // The same client that was just refused now succeeds, which shows that this setting alone
    // makes the difference and that it is taken up on the next fetch.
    client.extra_ca_file = ca_file.string();
    auto ok = fetch_text(client, signed_by_ca.url());
    ASSERT_TRUE(ok) << ok.error();
    EXPECT_EQ(ok->value_or(""), "secure");
    fs::remove(ca_file);
}

}  // namespace
}  // namespace ostrel::update
