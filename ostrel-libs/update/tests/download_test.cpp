// ostrel-libs/update/tests/download_test.cpp — the checked resumable download
// against a loopback server that answers with whole files, ranges, drops,
// stalls, wrong bytes and refusals. The download's clock is a pretend one, so
// the pauses between attempts cost no time.
#include "ostrel-libs/update/download.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "ostrel-libs/update/tests/file_helpers.h"
#include "ostrel-libs/update/tests/loopback_server.h"

namespace ostrel::update {
namespace {
namespace fs = std::filesystem;
using testing::Connection;
using testing::LoopbackServer;
using testing::read_file;
using testing::Request;
using testing::write_file;

std::string random_bytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen());
    return s;
}

std::string digest_of(std::string_view bytes, const fs::path& scratch) {
    write_file(scratch, bytes);
    auto d = sha256_file_hex(scratch);
    fs::remove(scratch);
    return d.value_or("");
}

// The first byte position a "Range: bytes=N-" asks for (0 without one).
std::size_t range_start(const Request& r) {
    std::string range = r.header("range");
    return range.empty() ? 0 : std::stoull(range.substr(6));
}

// A whole file, or the asked-for part of it as a 206.
void serve_file(const Request& r, Connection& c, const std::string& file) {
    std::size_t from = range_start(r);
    if (from == 0) {
        c.respond(200, file);
        return;
    }
    if (from >= file.size()) {
        c.respond(416, "");
        return;
    }
    c.respond(206, std::string_view(file).substr(from),
              "Content-Range: bytes " + std::to_string(from) + "-" +
                  std::to_string(file.size() - 1) + "/" + std::to_string(file.size()) + "\r\n");
}

class Download : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testing::fresh_test_folder("dl");
        file = random_bytes(300'000, 7);
        sha = digest_of(file, dir / "scratch");
        client.user_agent = "Tessary/Update";
    }
    void TearDown() override { fs::remove_all(dir); }

    calvix::Expected<void, std::string> run(const LoopbackServer& server,
                                            std::uint64_t expected_size,
                                            std::string_view path = "/file") {
        std::string url = server.url(path);
        DownloadRequest req{client,
                            url,
                            dest(),
                            expected_size,
                            sha,
                            control,
                            [this](const DownloadProgress& p) {
                                events.push_back(p);
                                if (on_progress) on_progress(p);
                            },
                            clock(),
                            size_limit};
        return download_checked(req);
    }

    DownloadClock clock() {
        return {[this] { return std::chrono::steady_clock::time_point(slept); },
                [this](std::chrono::milliseconds d) { slept += d; }};
    }

    fs::path dest() const { return dir / "calvix.zip"; }
    fs::path part(std::uint64_t size) const { return partial_path(dest(), size); }

    fs::path dir;
    std::string file, sha;
    HttpClient client;
    DownloadControl control{0};
    std::vector<DownloadProgress> events;
    std::function<void(const DownloadProgress&)> on_progress;
    std::chrono::milliseconds slept{0};
    std::uint64_t size_limit = unsigned_size_cap;
};

TEST_F(Download, WholeFileLandsVerified) {
    LoopbackServer server([&](const Request& r, Connection& c) { serve_file(r, c, file); });
    ASSERT_TRUE(run(server, file.size()));
    EXPECT_EQ(read_file(dest()), file);
    EXPECT_FALSE(fs::exists(part(file.size())));
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("accept-encoding"), "identity");
    EXPECT_EQ(requests[0].header("range"), "");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().done, file.size());
    // Already in place: no request at all the second time.
    ASSERT_TRUE(run(server, file.size()));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(Download, PartialFileResumesWithRange) {
    write_file(part(file.size()), std::string_view(file).substr(0, 100'000));
    LoopbackServer server([&](const Request& r, Connection& c) { serve_file(r, c, file); });
    ASSERT_TRUE(run(server, file.size()));
    EXPECT_EQ(read_file(dest()), file);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].header("range"), "bytes=100000-");
}

TEST_F(Download, FullAnswerToRangeStartsOver) {
    write_file(part(file.size()), std::string(100'000, 'x'));  // garbage that a restart must drop
    LoopbackServer server([&](const Request&, Connection& c) { c.respond(200, file); });
    ASSERT_TRUE(run(server, file.size()));
    EXPECT_EQ(read_file(dest()), file);
}

TEST_F(Download, DropResumesAfterPause) {
    std::atomic<int> calls{0};
    LoopbackServer server([&](const Request& r, Connection& c) {
        if (calls++ == 0) {
            // Promise the whole file, send a third, hang up.
            c.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(file.size()) +
                   "\r\n\r\n");
            c.send(std::string_view(file).substr(0, 100'000));
            return;
        }
        serve_file(r, c, file);
    });
    ASSERT_TRUE(run(server, file.size()));
    EXPECT_EQ(read_file(dest()), file);
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].header("range"), "bytes=100000-");
    EXPECT_EQ(slept, std::chrono::seconds(1));
    bool waited = false;
    for (const auto& e : events)
        waited = waited || (e.kind == 1 && e.done == 100'000 && e.total == file.size());
    EXPECT_TRUE(waited);
}

TEST_F(Download, FinalFailures) {
    struct Case {
        const char* name;
        std::function<void(const Request&, Connection&)> answer;
        std::uint64_t expected_size;
        std::string text;
    } cases[] = {
        {"gone", [](const Request&, Connection& c) { c.respond(404, "no"); }, 300'000,
         "the file is no longer on the release page"},
        {"gone410", [](const Request&, Connection& c) { c.respond(410, "no"); }, 300'000,
         "the file is no longer on the release page"},
        {"wrong size", [this](const Request&, Connection& c) { c.respond(200, file + "x"); },
         300'000, "the server offered 300001 bytes, but the release lists 300000"},
        {"gzip",
         [this](const Request&, Connection& c) {
             c.respond(200, file, "Content-Encoding: gzip\r\n");
         },
         300'000, "unexpected Content-Encoding 'gzip' on binary artifact download"},
        {"empty encoding",
         [this](const Request&, Connection& c) { c.respond(200, file, "Content-Encoding:\r\n"); },
         300'000, "unexpected Content-Encoding '' on binary artifact download"},
        {"past the cap",
         [this](const Request&, Connection& c) {
             // No length: the body runs on past the size the release lists.
             c.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
             c.send(file);
             c.send(std::string(400'000, 'z'));
         },
         300'000, "the server sent more than the permitted size of 300000 bytes"},
    };
    for (auto& c : cases) {
        LoopbackServer server(c.answer);
        auto r = run(server, c.expected_size);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error(), c.text) << c.name;
        EXPECT_FALSE(fs::exists(dest())) << c.name;
        EXPECT_LE(read_file(part(c.expected_size)).size(), c.expected_size) << c.name;
    }
}

// The signed size bounds the file whatever the feed or the server claims:
// the first byte past it ends the download, and the refused bytes are gone.
TEST_F(Download, NothingPastTheSignedSizeIsKept) {
    size_limit = file.size();
    const std::string limit_text = std::to_string(size_limit);
    const std::string too_long = file + "xyz";
    // Answers in pieces of 100,000 bytes, each promising more and hanging up,
    // resuming wherever asked, with no end in sight; the 20th answer says
    // the file is gone, so a download without a bound still ends.
    std::atomic<int> pieces{0};
    auto endless = [&](const Request& r, Connection& c) {
        if (pieces++ == 20) {
            c.respond(404, "");
            return;
        }
        std::size_t from = range_start(r);
        c.send(from == 0 ? std::string("HTTP/1.1 200 OK\r\nContent-Length: 250000\r\n\r\n")
                         : "HTTP/1.1 206 X\r\nContent-Length: 250000\r\nContent-Range: bytes " +
                               std::to_string(from) + "-/*\r\n\r\n");
        c.send(std::string(100'000, 'e'));
    };
    struct Case {
        const char* what;
        std::function<void(const Request&, Connection&)> answer;
        std::uint64_t feed_size;
        std::string stale_partial;  // left by an earlier run
        std::string text;
        std::size_t requests;
    } cases[] = {
        {"feed claims a terabyte", [&](const Request& r, Connection& c) { serve_file(r, c, file); },
         1'099'511'627'776, std::string(5000, 's'),
         "the download exceeds the permitted size of " + limit_text + " bytes", 0},
        {"no size, body runs on",
         [&](const Request&, Connection& c) {
             c.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
             c.send(too_long);
         },
         0, "", "the server sent more than the permitted size of " + limit_text + " bytes", 1},
        {"no size, length past the bound",
         [&](const Request&, Connection& c) { c.respond(200, too_long); }, 0,
         std::string(5000, 's'),
         "the download exceeds the permitted size of " + limit_text + " bytes", 1},
        {"no size, range past the bound",
         [&](const Request& r, Connection& c) {
             c.respond(206, "abc",
                       "Content-Range: bytes " + std::to_string(range_start(r)) + "-/*\r\n");
         },
         0, too_long, "the download exceeds the permitted size of " + limit_text + " bytes", 1},
        {"no size, drops and resumes", endless, 0, "",
         "the server sent more than the permitted size of " + limit_text + " bytes", 4},
    };
    for (auto& c : cases) {
        pieces = 0;
        if (!c.stale_partial.empty()) write_file(part(c.feed_size), c.stale_partial);
        LoopbackServer server(c.answer);
        auto r = run(server, c.feed_size);
        ASSERT_FALSE(r) << c.what;
        EXPECT_EQ(r.error(), c.text) << c.what;
        EXPECT_EQ(server.requests().size(), c.requests) << c.what;
        EXPECT_FALSE(fs::exists(dest())) << c.what;
        EXPECT_FALSE(fs::exists(part(c.feed_size))) << c.what;
        for (const auto& e : events) EXPECT_LE(e.done, size_limit) << c.what;
        events.clear();
    }
    // A file of exactly the signed size, with no size in the feed, is whole.
    LoopbackServer server([&](const Request&, Connection& c) {
        c.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        c.send(file);
    });
    ASSERT_TRUE(run(server, 0));
    EXPECT_EQ(read_file(dest()), file);
}

TEST_F(Download, IdentityEncodingIsAccepted) {
    LoopbackServer server([&](const Request&, Connection& c) {
        c.respond(200, file, "Content-Encoding: IDENTITY\r\n");
    });
    EXPECT_TRUE(run(server, file.size()));
}

TEST_F(Download, MismatchDownloadsOnceMoreThenGivesUp) {
    std::string wrong = random_bytes(file.size(), 8);
    std::atomic<int> calls{0};
    LoopbackServer server([&](const Request&, Connection& c) { c.respond(200, wrong); });
    auto r = run(server, file.size());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(),
              "the download doesn't match its published checksum, so it wasn't installed");
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_FALSE(fs::exists(dest()));
    EXPECT_FALSE(fs::exists(part(file.size())));

    LoopbackServer once(
        [&](const Request&, Connection& c) { c.respond(200, calls++ == 0 ? wrong : file); });
    ASSERT_TRUE(run(once, file.size()));
    EXPECT_EQ(read_file(dest()), file);
}

TEST_F(Download, RangeNotSatisfiableMeansComplete) {
    // The size is unknown, so only the server can say the partial file is whole.
    write_file(part(0), file);
    LoopbackServer server([&](const Request& r, Connection& c) { serve_file(r, c, file); });
    ASSERT_TRUE(run(server, 0));
    EXPECT_EQ(read_file(dest()), file);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(Download, NoProgressPausesAfterEightAttempts) {
    LoopbackServer server([](const Request&, Connection& c) { c.respond(503, "busy"); });
    auto r = run(server, file.size());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "paused");
    EXPECT_EQ(server.requests().size(), 8u);
    EXPECT_EQ(slept, std::chrono::seconds(1 + 2 + 4 + 8 + 16 + 30 + 30));
}

TEST_F(Download, PauseKeepsAndCancelDeletesThePartialFile) {
    LoopbackServer server([&](const Request& r, Connection& c) { serve_file(r, c, file); });
    on_progress = [&](const DownloadProgress& p) {
        if (p.done > 0) control = 1;
    };
    auto r = run(server, file.size());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "paused");
    auto kept = fs::file_size(part(file.size()));
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, file.size());
    EXPECT_FALSE(fs::exists(dest()));

    // A later call takes the partial file up again.
    control = 0;
    on_progress = nullptr;
    ASSERT_TRUE(run(server, file.size()));
    EXPECT_EQ(read_file(dest()), file);
    EXPECT_EQ(server.requests().back().header("range"), "bytes=" + std::to_string(kept) + "-");

    fs::remove(dest());
    on_progress = [&](const DownloadProgress& p) {
        if (p.done > 0) control = 2;
    };
    control = 0;
    r = run(server, file.size());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "cancelled");
    EXPECT_FALSE(fs::exists(part(file.size())));
    EXPECT_FALSE(fs::exists(dest()));
}

TEST_F(Download, RedirectIsFollowed) {
    LoopbackServer server([&](const Request& r, Connection& c) {
        if (r.target == "/moved")
            c.respond(302, "", "Location: /file\r\n");
        else
            serve_file(r, c, file);
    });
    ASSERT_TRUE(run(server, file.size(), "/moved"));
    EXPECT_EQ(read_file(dest()), file);
}

TEST_F(Download, StalledResponseCountsAsDropped) {
    client.stall_limit = std::chrono::seconds(1);
    std::atomic<int> calls{0};
    std::atomic<bool> client_gave_up{false};
    LoopbackServer server([&](const Request& r, Connection& c) {
        if (calls++ == 0) {
            c.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(file.size()) +
                   "\r\n\r\n");
            c.send(std::string_view(file).substr(0, 50'000));
            // Silent until the client hangs up: only its stall limit ends
            // the answer, however slow the machine.
            client_gave_up = c.wait_for_hangup(std::chrono::seconds(60));
            return;
        }
        serve_file(r, c, file);
    });
    ASSERT_TRUE(run(server, file.size()));
    EXPECT_TRUE(client_gave_up);
    EXPECT_EQ(read_file(dest()), file);
    EXPECT_EQ(server.requests()[1].header("range"), "bytes=50000-");
}

TEST_F(Download, ChecksIntakeBeforeAnyRequest) {
    LoopbackServer server([&](const Request& r, Connection& c) { serve_file(r, c, file); });
    sha = "abc";
    auto r = run(server, file.size());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(),
              "the release publishes no valid checksum for this file, so it wasn't downloaded");
    EXPECT_TRUE(server.requests().empty());
}

TEST(DownloadRules, PausesAndNames) {
    int expected[] = {1, 2, 4, 8, 16, 30, 30};
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(retry_pause(n).count(), expected[n - 1]);
    EXPECT_EQ(partial_path("/d/setup.msi", 48213504), fs::path("/d/setup.msi.48213504.part"));
    EXPECT_EQ(control_stop_message(1), "paused");
    EXPECT_EQ(control_stop_message(2), "cancelled");
    EXPECT_FALSE(control_stop_message(3));
    EXPECT_TRUE(is_identity_encoding("IdEnTiTy"));
    EXPECT_FALSE(is_identity_encoding("identity "));
}

}  // namespace
}  // namespace ostrel::update
