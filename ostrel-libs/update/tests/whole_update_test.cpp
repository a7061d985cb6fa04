// ostrel-libs/update/tests/whole_update_test.cpp — a whole update on
// 127.0.0.1: a portable copy in a temporary folder, built with a test key,
// is offered release 99.0.0 by an HTTPS server signed by a test authority.
// Accepting it downloads, proves, records and starts the helper, which
// replaces the copy once its parent has exited and starts the new
// executable. Tampered files are refused and leave everything as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "ostrel-libs/update/download.h"
#include "ostrel-libs/update/install_kind.h"
#include "ostrel-libs/update/tests/file_helpers.h"
#include "ostrel-libs/update/tests/stand_in_parent.h"
#include "ostrel-libs/update/tests/test_signer.h"
#include "ostrel-libs/update/tests/tls_server.h"
#include "ostrel-libs/update/tests/zip_helpers.h"
#include "ostrel-libs/update/updater.h"
#include "test_support/test_paths.h"

namespace ostrel::update {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::read_file;
using testing::write_file;

// Drives the updater against a local server whose answers come from the fixture's file map, with
// small shell scripts as the old and new program. SetUp() packs, lists and signs the release;
// plan() then runs the install with a sleeping process as the parent to wait for. One test goes
// through Updater and its worker threads, while the others call plan() directly and look at the
// refusal text and at what is left on disk. The fixture's parent field holds the sleeper's process
// id from plan() until it is reaped.
const std::string archive_name = "calvix-99.0.0-linux-x86_64-portable.zip";

// The script's only effect is to write the given word to the marker file, which tells a test which
// copy was started. The path goes between single quotes in the shell text, so it may hold spaces
// but no single quote.
std::string stand_in_program(const fs::path& marker, const char* which) {
    // Written aside and renamed, so a marker that exists is whole.
    const std::string m = "'" + marker.string() + "'";
    return std::string("#!/bin/sh\necho ") + which + " > " + m + ".tmp && mv " + m + ".tmp " + m +
           "\n";
}

// The life is passed to sleep as text: "0" ends at once, "60" lasts until a test ends it. plan()
// takes a result of zero or less as a failed start.
pid_t start_parent(const char* seconds) {
    return testing::start_stand_in_parent({"/bin/sleep", seconds});
}

template <class Pred>
bool wait_until(Pred done, std::chrono::milliseconds limit = 20s) {
    // The condition is tested before the clock, so it runs at least once and may do work of its
    // own, such as stepping the updater.
    for (auto end = std::chrono::steady_clock::now() + limit; !done();) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// The tests poll in a loop of their own, so repaint requests can be dropped.
struct NoRepaint : RepaintTarget {
    void request_repaint(std::chrono::milliseconds) override {}
};

// The order of the members matters. Each is built from earlier ones: the authority from dir, the
// server from the authority, app from the server's address and the signer's key. Destruction runs
// backwards, so the server goes before the mutex and the map that its handler uses.
class WholeUpdate : public ::testing::Test {
  protected:
    fs::path dir = fs::canonical(testing::fresh_test_folder("whole"));
    testing::TestSigner signer;
    testing::TestAuthority authority{dir / "ca.pem"};
    // Guards files, which answer() reads for the server while a test may be swapping the contents.
    std::mutex files_mutex;
    std::map<std::string, std::string> files;  // served under the release's download folder
    std::string feed_text;
    testing::TlsServer server{authority.server_key.get(), authority.leaf.get(),
                              [this](const testing::Request& r) { return answer(r); }};
    std::string api = server.base() + "/api", web = server.base(), key = signer.public_hex();
    AppIdentity app{"calvix", "Calvix", "Pellora", {},
                    {},       {},       {},        PublishSettings{api, web, "maker/calvix", key}};
    HttpClient client = make_http_client("Calvix/Update");
    fs::path copy = dir / "copy", marker = dir / "marker";
    // Zero means there is no process left to reap. Tests that wait for the sleeper themselves set
    // it back to zero.
    pid_t parent = 0;

    void SetUp() override {
        // The server's certificate comes from the test authority, so the client has to be told of
        // that authority before it can connect.
        client.extra_ca_file = authority.ca_file.string();
        write_file(copy / "calvix", stand_in_program(marker, "old"));
        fs::permissions(copy / "calvix", fs::perms::owner_all);
        // The release archive has no such file, which lets the first test check that the update
        // keeps what the release doesn't carry.
        write_file(copy / "portable.txt", "");
        testing::make_zip(dir / "release.zip",
                          {{"calvix", stand_in_program(marker, "new"), S_IFREG | 0755},
                           {"share/", ""},
                           {"share/readme.txt", "99"}});
        files[archive_name] = read_file(dir / "release.zip");
        // One line of the list is the hash, two spaces, the file name and a newline. The signature
        // below covers exactly these bytes.
        const std::string sums = *sha256_file_hex(dir / "release.zip") + "  " + archive_name + "\n";
        files["SHA256SUMS.txt"] = sums;
        files["SHA256SUMS.txt.sig"] = signer.sign(sums);
        nlohmann::json assets = nlohmann::json::array();
        // Runs once all three files are in the map, so the feed offers the archive, the list and
        // the signature with their true sizes.
        for (const auto& [name, bytes] : files)
            assets.push_back(
                {{"name", name},
                 {"browser_download_url", web + "/maker/calvix/releases/download/v99.0.0/" + name},
                 {"size", bytes.size()}});
        feed_text =
            nlohmann::json::array({{{"tag_name", "v99.0.0"},
                                    {"html_url", web + "/maker/calvix/releases/tag/v99.0.0"},
                                    {"assets", assets}}})
                .dump();
    }
    void TearDown() override {
        // The check for a positive id matters: kill() with 0 signals the caller's whole process
        // group, and with -1 nearly every process it may reach.
        if (parent > 0) {
            ::kill(parent, SIGTERM);
            ::waitpid(parent, nullptr, 0);
        }
        fs::remove_all(dir);
    }

    std::string answer(const testing::Request& r) {
        // The whole target has to match, query included. The feed text is read without the lock
        // because nothing changes it after SetUp().
        if (r.target == "/api/repos/maker/calvix/releases?per_page=30")
            return testing::http_answer(200, feed_text);
        const std::string prefix = "/maker/calvix/releases/download/v99.0.0/";
        std::lock_guard lock(files_mutex);
        // The rest of the target after the prefix is the key into the map, so a file that a test
        // erases is answered with 404.
        if (r.target.starts_with(prefix))
            if (auto it = files.find(r.target.substr(prefix.size())); it != files.end())
                return testing::http_answer(200, it->second);
        return testing::http_answer(404, "");
    }

    // The lookup passed here finds nothing for any name, so the folders follow from the copy's own
    // path and the display name.
    UpdateLocations locations() {
        return *locations_for_executable(app.display_name, copy / "calvix",
                                         [](const char*) { return std::nullopt; });
    }

    // Reports the copy's program as the running executable, in place of the test binary.
    DetectSystem detect_system() {
        return DetectSystem{
            [this]() -> calvix::Expected<fs::path, std::string> { return copy / "calvix"; },
            [](const char*) { return std::nullopt; }, nullptr};
    }

    // The plan as the self-update worker runs it, with the finishing-side
    // program as the running executable and a sleeper as the parent.
    InstallOutcome plan(const InstallKind& kind, const Release& release,
                        fs::path helper = calvix::test_paths::update_finish_helper(),
                        const char* parent_life = "0") {
        const UpdateLocations where = locations();
        DownloadControl control{0};
        // Each call overwrites the parent id. The loop over tampered files therefore reaps the
        // sleeper of one case before it starts the next.
        parent = start_parent(parent_life);
        if (parent <= 0) return std::unexpected(std::string("the stand-in parent did not start"));
        return run_update_plan(
            UpdatePlan{app, kind, release, TargetOs::Linux, TargetArch::X86_64, client, where,
                       control, nullptr, nullptr, std::string("10.1.0"),
                       [helper]() -> calvix::Expected<fs::path, std::string> { return helper; },
                       parent, [](const char*) { return std::nullopt; }});
    }

    // EXPECT_TRUE doesn't stop the test, so the type is asked again before std::get, which would
    // throw on another outcome. A failed check yields an empty release.
    Release offered() {
        auto found = check_for_release(app, client, "10.1.0");
        EXPECT_TRUE(std::holds_alternative<CheckFound>(found));
        return std::holds_alternative<CheckFound>(found) ? std::get<CheckFound>(found).release
                                                         : Release{};
    }
};

TEST_F(WholeUpdate, AcceptedOfferReplacesTheCopyAfterItExits) {
    // Starting from the real set keeps the real thread starter, so results still cross threads.
    // The three replaced workers point at the local server and the temporary copy.
    UpdaterWorkers workers = UpdaterWorkers::real();
    workers.check = [this](const AppIdentity& a, const std::string& current) {
        return check_for_release(a, client, current);
    };
    workers.detect = [this](const AppIdentity& a) {
        return detect_install_kind(a, detect_system());
    };
    workers.install = [this](const AppIdentity&, const InstallKind& kind, const Release& release,
                             const std::string&) {
        // The long life keeps the parent running while the test checks that the copy is still the
        // old one. The test ends it early with SIGTERM.
        return plan(kind, release, calvix::test_paths::update_finish_helper(), "60");
    };
    Updater u{app, "10.1.0", workers};
    RepaintHandle ctx = std::make_shared<NoRepaint>();

    u.start_update_check(ctx, false);
    // Each round steps the updater as a drawn frame would. The check field becomes empty once its
    // result has been taken.
    ASSERT_TRUE(wait_until([&] {
        u.updater_step(ctx);
        return !u.check;
    }));
    ASSERT_TRUE(u.prompt) << u.report.text;
    EXPECT_EQ(u.prompt->release.tag, "v99.0.0");
    EXPECT_TRUE(u.prompt->can_self_update);

    // The callback stands in for the dialog and answers Accept, which is what starts the install
    // worker.
    update_prompt_ui(u, ctx, true, [](UpdatePrompt&) { return PromptChoice::Accept; });
    ASSERT_TRUE(u.install);
    ASSERT_TRUE(wait_until([&] {
        u.updater_step(ctx);
        return !u.install;
    }));
    ASSERT_TRUE(u.update_installed) << u.prompt->message.value_or("");
    EXPECT_EQ(u.prompt->message,
              "The update is installed. Close Calvix to finish; it restarts by itself.");
    const UpdateLocations where = locations();
    // The first line of the record is the tag of the release being installed.
    EXPECT_TRUE(read_file(where.data / "self-update.txt").starts_with("v99.0.0\n"));
    EXPECT_TRUE(fs::exists(where.cache / "launcher-update-helper" /
                           fs::path(calvix::test_paths::update_finish_helper()).filename()));
    EXPECT_EQ(read_file(where.cache / "downloads" / archive_name), files[archive_name]);
    // While the parent runs, the copy stays as it was.
    EXPECT_EQ(read_file(copy / "calvix"), stand_in_program(marker, "old"));
    // The finished install left close_after_update set, so this call returns CloseApp before it
    // would ask the callback for a choice.
    EXPECT_EQ(update_prompt_ui(u, ctx, true, [](UpdatePrompt&) { return PromptChoice::None; }).kind,
              PromptAction::Kind::CloseApp);

    // The program exits: only now does the helper go on.
    ASSERT_GT(parent, 0);
    ::kill(parent, SIGTERM);
    ::waitpid(std::exchange(parent, 0), nullptr, 0);
    // The sleeper has been both ended and reaped by now. A process that has ended but isn't waited
    // for keeps its id, so the signal alone would not make it go away.
    ASSERT_TRUE(wait_until([&] { return fs::exists(marker); })) << "the new copy never started";
    EXPECT_EQ(read_file(marker), "new\n");
    EXPECT_EQ(read_file(copy / "calvix"), stand_in_program(marker, "new"));
    EXPECT_EQ(read_file(copy / "share" / "readme.txt"), "99");
    EXPECT_TRUE(fs::exists(copy / "portable.txt"));
    // The helper works in a separate process and may still be tidying up when the marker appears,
    // so the record's removal is polled for.
    EXPECT_TRUE(wait_until([&] { return !fs::exists(where.data / "self-update.txt"); }));
    // The helper's copy of the program goes with the helper; the download stays.
    EXPECT_TRUE(wait_until([&] { return !fs::exists(where.cache / "launcher-update-helper"); }));
    EXPECT_TRUE(fs::exists(where.cache / "downloads" / archive_name));
}

// Each case starts from the good files and spoils one of them, so the refusal can be traced to
// that change.
TEST_F(WholeUpdate, TamperedFilesAreRefusedAndNothingRuns) {
    const std::string good_list = files["SHA256SUMS.txt"];
    const std::string good_sig = files["SHA256SUMS.txt.sig"];
    const std::string good_zip = files[archive_name];
    // Shared by three cases. The altered list is well formed, with 64 hex digits and the right
    // name, yet the refusal concerns its signature and not the archive's hash.
    const std::string not_signed = "SHA256SUMS.txt isn't signed by Calvix's publisher";
    struct Case {
        const char* what;
        std::function<void(std::map<std::string, std::string>&)> tamper;
        std::string refusal;
    } cases[] = {
        {"archive",
         [&](auto& f) {
             f[archive_name] = good_zip;
             // Flipping one bit keeps the length the same, so the archive still has the size given
             // in the feed and only its hash differs.
             f[archive_name][good_zip.size() / 2] ^= 1;
         },
         "the download doesn't match its published checksum, so it wasn't installed"},
        {"list",
         [&](auto& f) { f["SHA256SUMS.txt"] = std::string(64, 'a') + "  " + archive_name + "\n"; },
         not_signed},
        {"signature",
         [&](auto& f) {
             f["SHA256SUMS.txt.sig"] = good_sig;
             f["SHA256SUMS.txt.sig"][3] ^= 1;
         },
         not_signed},
        {"missing signature", [&](auto& f) { f.erase("SHA256SUMS.txt.sig"); }, not_signed},
    };
    const Release release = offered();
    const InstallKind kind = *detect_install_kind(app, detect_system());
    const UpdateLocations where = locations();
    for (const auto& c : cases) {
        {
            // The lock has to be released before plan() runs. answer() takes the same mutex to
            // serve the downloads, so holding it here would leave the install waiting for the
            // server.
            std::lock_guard lock(files_mutex);
            files[archive_name] = good_zip;
            files["SHA256SUMS.txt"] = good_list;
            files["SHA256SUMS.txt.sig"] = good_sig;
            c.tamper(files);
        }
        // Clears what an earlier case may have left, so the check for the archive below speaks for
        // this case alone.
        fs::remove_all(where.cache / "downloads");
        auto outcome = plan(kind, release);
        ASSERT_FALSE(outcome) << c.what;
        EXPECT_EQ(outcome.error(), c.refusal) << c.what;
        EXPECT_FALSE(fs::exists(where.cache / "downloads" / archive_name)) << c.what;
        // No helper folder and no record means the refusal came before anything was scheduled.
        EXPECT_FALSE(fs::exists(where.cache / "launcher-update-helper")) << c.what;
        EXPECT_FALSE(fs::exists(where.data / "self-update.txt")) << c.what;
        // The sleeper was given a life of 0 seconds and ends by itself, so waiting without a
        // signal is enough.
        if (const pid_t ended = std::exchange(parent, 0); ended > 0) ::waitpid(ended, nullptr, 0);
    }
    // Neither script has run: the program is still the old one and no marker was written.
    EXPECT_EQ(read_file(copy / "calvix"), stand_in_program(marker, "old"));
    EXPECT_FALSE(fs::exists(marker));

    // A build without a key installs nothing, whatever the files say.
    {
        std::lock_guard lock(files_mutex);
        // The last case erased the signature. With it back, the archive and list are good too,
        // since the loop restores them before each change, so the missing key is the only reason
        // left to refuse.
        files["SHA256SUMS.txt.sig"] = good_sig;
    }
    app.publish.public_key = {};
    auto unsigned_copy = plan(kind, release);
    ASSERT_FALSE(unsigned_copy);
    EXPECT_EQ(unsigned_copy.error(),
              "this copy of Calvix isn't signed (it carries no publisher key), so it doesn't "
              "install updates");
}

TEST_F(WholeUpdate, AHelperThatCannotStartLeavesNoRecord) {
    const UpdateLocations where = locations();
    // A record of an earlier update is already there. The failed start has to clear it too, not
    // just avoid writing a new one.
    write_file(where.data / "self-update.txt", "v98.0.0\n1\n");
    auto outcome = plan(*detect_install_kind(app, detect_system()), offered(), dir / "no-such");
    ASSERT_FALSE(outcome);
    // Only the start of the text is compared, because the part in brackets gives the reason for
    // the failed start.
    EXPECT_TRUE(outcome.error().starts_with("couldn't schedule the update (")) << outcome.error();
    EXPECT_FALSE(fs::exists(where.data / "self-update.txt"));
    // The failure comes after the download was accepted, so the archive stays in the cache.
    EXPECT_EQ(read_file(where.cache / "downloads" / archive_name), files[archive_name]);

    // A copy renamed by the user is not this program's to finish.
    write_file(copy / "renamed", "x");
    // The kind is written out by hand because detect_system() reports only the copy's calvix file.
    InstallKind renamed{InstallKind::Type::Portable, copy / "renamed"};
    auto other = plan(renamed, offered());
    ASSERT_FALSE(other);
    EXPECT_EQ(other.error(), "the update helper only finishes Calvix's own update");
}

}  // namespace
}  // namespace ostrel::update
