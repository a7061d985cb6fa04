// ostrel-libs/update/tests/checksums_test.cpp — the checksum list, its
// signature, and the asset download that rests on both, against a loopback
// release.
#include "ostrel-libs/update/checksums.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <mutex>

#include "ostrel-libs/update/tests/file_helpers.h"
#include "ostrel-libs/update/tests/loopback_server.h"
#include "ostrel-libs/update/tests/test_signer.h"

namespace ostrel::update {
namespace {
namespace fs = std::filesystem;
using testing::Connection;
using testing::LoopbackServer;
using testing::read_file;
using testing::Request;
using testing::TestSigner;
using testing::write_file;

const std::string digits(64, 'a');

TEST(ChecksumList, ReadsLines) {
    struct Case {
        std::string line;
        std::optional<ChecksumEntry> entry;
    } cases[] = {
        {digits + "  setup.msi", ChecksumEntry{digits, "setup.msi"}},
        {digits + " *setup.msi", ChecksumEntry{digits, "setup.msi"}},
        {std::string(64, 'A') + " setup.msi", ChecksumEntry{digits, "setup.msi"}},
        // A space after the "*" stays part of the name.
        {digits + " * setup.msi", ChecksumEntry{digits, " setup.msi"}},
        {std::string(63, 'a') + " setup.msi", std::nullopt},
        {digits, std::nullopt},
        {digits + " ", std::nullopt},
        {"SHA256 (setup.msi) = " + digits, std::nullopt},
        {digits + " dir/setup.msi", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_checksum_line(c.line), c.entry) << c.line;
}

TEST(ChecksumList, SplitsLinesOfEitherEnding) {
    std::string b(64, 'b');
    auto list =
        parse_checksum_list(digits + "  a.zip\r\n\r\ngarbage\n" + b + "  a.zip\n" + b + "  c.zip");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], (ChecksumEntry{digits, "a.zip"}));
    EXPECT_EQ(list[2], (ChecksumEntry{b, "c.zip"}));
}

TEST(ChecksumList, SignatureBindsKeyAndBytes) {
    TestSigner signer, other;
    std::string list = digits + "  a.zip\n";
    EXPECT_TRUE(ed25519_signature_valid(list, signer.sign(list), signer.public_hex()));
    EXPECT_FALSE(ed25519_signature_valid(list + " ", signer.sign(list), signer.public_hex()));
    EXPECT_FALSE(ed25519_signature_valid(list, other.sign(list), signer.public_hex()));
    EXPECT_FALSE(ed25519_signature_valid(list, signer.sign(list).substr(1), signer.public_hex()));
    EXPECT_FALSE(ed25519_signature_valid(list, signer.sign(list), "zz"));
}

// A loopback release: an archive, its checksum list and the list's
// signature, each of which a test may spoil.
class SignedRelease : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testing::fresh_test_folder("sums");
        archive = std::string(70'000, 'p') + "archive";
        std::ofstream(dir.string() + ".tmp", std::ios::binary) << archive;
        sha = sha256_file_hex(dir.string() + ".tmp").value();
        fs::remove(dir.string() + ".tmp");
        files["/dl/" + name] = archive;
        files["/dl/SHA256SUMS.txt"] = sha + "  " + name + "\n" + digits + "  other.zip\n";
        files["/dl/SHA256SUMS.txt.sig"] = signer.sign(files["/dl/SHA256SUMS.txt"]);
        server = std::make_unique<LoopbackServer>([this](const Request& r, Connection& c) {
            std::lock_guard lock(mutex);
            auto it = files.find(r.target);
            if (it == files.end())
                c.respond(404, "");
            else
                c.respond(200, it->second);
        });
        for (const char* asset : {"SHA256SUMS.txt", "SHA256SUMS.txt.sig"})
            release.assets.push_back(
                {asset, server->url(std::string("/dl/") + asset), std::nullopt, 0});
        release.assets.insert(release.assets.begin(),
                              {name, server->url("/dl/" + name), std::nullopt, archive.size()});
        release.tag = "v99.0.0";
        client.user_agent = "Tessary/Update";
    }
    void TearDown() override { fs::remove_all(dir); }

    calvix::Expected<fs::path, std::string> fetch(std::string_view key) {
        DownloadJob job{client,    dir / "downloads",
                        control,   [this](const DownloadProgress& p) { kinds.push_back(p.kind); },
                        "Tessary", key};
        return download_release_asset(job, release, release.assets[0]);
    }

    const std::string name = "calvix-99.0.0-linux-x86_64-portable.zip";
    fs::path dir;
    std::string archive, sha;
    TestSigner signer;
    std::map<std::string, std::string> files;
    std::mutex mutex;
    std::unique_ptr<LoopbackServer> server;
    Release release;
    HttpClient client;
    DownloadControl control{0};
    std::vector<std::uint64_t> kinds;
};

TEST_F(SignedRelease, VerifiedArchiveLandsInDownloads) {
    auto path = fetch(signer.public_hex());
    ASSERT_TRUE(path) << path.error();
    EXPECT_EQ(*path, dir / "downloads" / name);
    EXPECT_EQ(sha256_file_hex(*path), sha);
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.back(), 2u);
}

TEST_F(SignedRelease, FeedDigestMustAgreeWithSignedList) {
    release.assets[0].digest = sha;
    EXPECT_TRUE(fetch(signer.public_hex()));
    fs::remove_all(dir);
    release.assets[0].digest = digits;
    auto r = fetch(signer.public_hex());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(),
              "the download doesn't match its published checksum, so it wasn't installed");
    EXPECT_FALSE(fs::exists(dir / "downloads" / name));
}

TEST_F(SignedRelease, RefusalsWriteNothing) {
    const std::string unsigned_text = "SHA256SUMS.txt isn't signed by Tessary's publisher";
    const std::string no_checksum =
        "the release publishes no checksum for " + name +
        ", so it can't be verified and wasn't installed. Try again later, or report it on GitHub.";
    TestSigner stranger;
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::string key;
        std::string text;
    } cases[] = {
        {"no key in the build", [] {}, "",
         "this copy of Tessary isn't signed (it carries no publisher key), so it doesn't install "
         "updates"},
        {"signed by someone else",
         [&] { files["/dl/SHA256SUMS.txt.sig"] = stranger.sign(files["/dl/SHA256SUMS.txt"]); },
         signer.public_hex(), unsigned_text},
        {"list changed after signing",
         [&] { files["/dl/SHA256SUMS.txt"] += digits + "  extra.zip\n"; }, signer.public_hex(),
         unsigned_text},
        {"signature missing", [&] { files.erase("/dl/SHA256SUMS.txt.sig"); }, signer.public_hex(),
         unsigned_text},
        {"no signature asset", [&] { release.assets.pop_back(); }, signer.public_hex(),
         unsigned_text},
        {"list answers 404", [&] { files.erase("/dl/SHA256SUMS.txt"); }, signer.public_hex(),
         no_checksum},
        {"no list asset", [&] { release.assets.erase(release.assets.begin() + 1); },
         signer.public_hex(), no_checksum},
        {"archive tampered", [&] { files["/dl/" + name][5] = 'q'; }, signer.public_hex(),
         "the download doesn't match its published checksum, so it wasn't installed"},
    };
    auto pristine_files = files;
    auto pristine_release = release;
    for (auto& c : cases) {
        {
            std::lock_guard lock(mutex);
            files = pristine_files;
            release = pristine_release;
            c.spoil();
        }
        auto r = fetch(c.key);
        ASSERT_FALSE(r) << c.what;
        EXPECT_EQ(r.error(), c.text) << c.what;
        EXPECT_FALSE(fs::exists(dir / "downloads" / name)) << c.what;
    }
}

// The list signs no sizes, so the feed's size is bounded by the cap alone.
TEST_F(SignedRelease, FeedSizePastTheCapFetchesNothing) {
    release.assets[0].size = unsigned_size_cap + 1;
    auto r = fetch(signer.public_hex());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "the download exceeds the permitted size of " +
                             std::to_string(unsigned_size_cap) + " bytes");
    for (const auto& request : server->requests()) EXPECT_NE(request.target, "/dl/" + name);
    EXPECT_FALSE(fs::exists(dir / "downloads" / name));
}

TEST_F(SignedRelease, NameMustMatchExactly) {
    files["/dl/SHA256SUMS.txt"] = sha + "  " + "Calvix-99.0.0-linux-x86_64-portable.zip\n";
    files["/dl/SHA256SUMS.txt.sig"] = signer.sign(files["/dl/SHA256SUMS.txt"]);
    auto r = fetch(signer.public_hex());
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with("the release publishes no checksum for ")) << r.error();
}

TEST_F(SignedRelease, UnreachableListIsAFetchFailure) {
    release.assets[1].url = "http://127.0.0.1:1/dl/SHA256SUMS.txt";
    auto r = fetch(signer.public_hex());
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with(
        "couldn't fetch the release's checksums (couldn't reach 127.0.0.1:1 ("))
        << r.error();
    EXPECT_TRUE(r.error().ends_with(")). Try again")) << r.error();
}

TEST_F(SignedRelease, UnsafeAssetNameIsRefused) {
    release.assets[0].name = "../evil.zip";
    auto r = fetch(signer.public_hex());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "the release has an unexpected file name");
    EXPECT_TRUE(server->requests().empty());
}

}  // namespace
}  // namespace ostrel::update
