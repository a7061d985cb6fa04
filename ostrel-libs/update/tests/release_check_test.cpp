// ostrel-libs/update/tests/release_check_test.cpp — the release check against
// a loopback API server: what each answer of the release list becomes, and
// the newer-than rule with the running version and its pretend override.
#include "ostrel-libs/update/release_check.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "ostrel-libs/update/tests/loopback_server.h"

namespace ostrel::update {
namespace {
using testing::Connection;
using testing::LoopbackServer;
using testing::Request;

std::string feed(std::initializer_list<const char*> tags) {
    nlohmann::json list = nlohmann::json::array();
    for (const char* tag : tags)
        list.push_back(
            {{"tag_name", tag},
             {"html_url", std::string("https://github.com/maker/calvix/releases/tag/") + tag},
             {"assets", nlohmann::json::array()}});
    return list.dump();
}

struct Answer {
    int status;
    std::string body;
    std::string headers;
};

// The answer the server gives, set by the test between cases. The server's
// worker may still be finishing the previous exchange (closing its socket)
// when the client has its reply and the test moves on, so each worker
// answers from a copy taken under the lock, never from the shared one.
class SharedAnswer {
  public:
    void set(Answer a) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(a);
    }
    Answer get() const {
        std::lock_guard lock(mutex_);
        return answer_;
    }

  private:
    mutable std::mutex mutex_;
    Answer answer_;
};

TEST(ReleaseCheck, AnswersOfTheReleaseList) {
    SharedAnswer answer;
    LoopbackServer api([&](const Request&, Connection& c) {
        const Answer a = answer.get();
        c.respond(a.status, a.body, a.headers);
    });
    std::string base = api.url("");
    const AppIdentity app{
        "calvix",  "Calvix",
        "Pellora", {},
        {},        {},
        {},        PublishSettings{base, "https://github.com", "maker/calvix", ""}};
    HttpClient client;
    client.user_agent = "Calvix/Update";

    struct Case {
        Answer answer;
        const char* current;
        std::string expected;  // "found TAG", "none" or the failure text
    } cases[] = {
        {{404, "{\"message\":\"Not Found\"}", ""}, "10.1.0", "none"},
        {{429, "", ""}, "10.1.0", "GitHub's request limit was reached"},
        {{403, "", "X-RateLimit-Remaining: 0\r\nX-RateLimit-Reset: 99\r\n"},
         "10.1.0",
         "GitHub's request limit was reached"},
        {{503, "", ""}, "10.1.0", "GitHub answered HTTP 503"},
        {{200, "{}", ""}, "10.1.0", "unexpected answer from GitHub"},
        {{200, "[]", ""}, "10.1.0", "none"},
        {{200, feed({"v10.0.0", "v10.2.0", "v10.1.5"}), ""}, "10.1.0", "found v10.2.0"},
        {{200, feed({"v10.1.0"}), ""}, "10.1.0", "none"},
        {{200, feed({"v10.2.0"}), ""}, "not a version", "none"},
        {{200, feed({"v10.2.0"}), ""}, "10.2.0-dev", "none"},
        {{200, feed({"v10.2.0"}), ""}, "10.2.0-rc.1", "found v10.2.0"},
    };
    for (const auto& c : cases) {
        answer.set(c.answer);
        CheckOutcome got = check_for_release(app, client, c.current);
        std::string seen = std::visit(
            [](const auto& o) -> std::string {
                using T = std::decay_t<decltype(o)>;
                if constexpr (std::is_same_v<T, CheckFound>) return "found " + o.release.tag;
                if constexpr (std::is_same_v<T, CheckNoUpdate>) return "none";
                if constexpr (std::is_same_v<T, CheckFailed>) return o.text;
            },
            got);
        EXPECT_EQ(seen, c.expected) << c.answer.status << " " << c.current;
    }
    for (const auto& r : api.requests()) {
        EXPECT_EQ(r.target, "/repos/maker/calvix/releases?per_page=30");
        EXPECT_EQ(r.header("if-none-match"), "");
    }

    // A pretend version decides against the given text.
    answer.set({200, feed({"v10.2.0"}), ""});
    ::setenv("CALVIX_PRETEND_VERSION", "11.0.0", 1);
    EXPECT_TRUE(std::holds_alternative<CheckNoUpdate>(check_for_release(app, client, "10.1.0")));
    ::setenv("CALVIX_PRETEND_VERSION", "9.0.0", 1);
    EXPECT_TRUE(std::holds_alternative<CheckFound>(check_for_release(app, client, "10.5.0")));
    ::unsetenv("CALVIX_PRETEND_VERSION");
}

TEST(ReleaseCheck, AServerThatCannotBeReachedFails) {
    const AppIdentity app{
        "calvix",  "Calvix",
        "Pellora", {},
        {},        {},
        {},        PublishSettings{"http://127.0.0.1:1", "https://github.com", "maker/calvix", ""}};
    HttpClient client;
    auto got = check_for_release(app, client, "10.1.0");
    ASSERT_TRUE(std::holds_alternative<CheckFailed>(got));
    EXPECT_TRUE(std::get<CheckFailed>(got).text.starts_with("couldn't reach GitHub ("))
        << std::get<CheckFailed>(got).text;
}

}  // namespace
}  // namespace ostrel::update
