// ostrel-libs/update/tests/install_kind_test.cpp — install-kind detection on
// small folder trees, the asset and executable checks of the update plan,
// and the plan's refusals that come before any download.
#include "ostrel-libs/update/install_kind.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

#include "ostrel-libs/update/tests/fake_registry.h"
#include "ostrel-libs/update/tests/file_helpers.h"

namespace ostrel::update {
namespace {
namespace fs = std::filesystem;
using testing::write_file;

// Builds small folder trees and checks what detection and the update plan's rules make of them.
// system_for hands detection a chosen executable path, environment and optional registry in place
// of the machine's own, so the result rests on those and on the files in the test's folder. The
// InstallKindTest cases get a new folder each, while the UpdatePlanRules cases work on names,
// versions and paths that need not exist. This identity is used throughout; its id is the
// executable's name in the trees and its display name appears in the expected messages.
const AppIdentity kind_app{"calvix", "Calvix", "Pellora", {}, {}, {}, {}, {}};

using testing::FakeRegistry;

// The path and the environment are copied into the lambdas, because callers pass temporaries. The
// installer is only a pointer, so the registry behind it must live until detection is done.
DetectSystem system_for(const fs::path& exe, std::map<std::string, std::string> env = {},
                        const InstallerServices* installer = nullptr) {
    return DetectSystem{[exe]() -> calvix::Expected<fs::path, std::string> { return exe; },
                        [env](const char* name) -> std::optional<std::string> {
                            // A variable set to an empty string is found and differs from one that
                            // is not set; the OSTREL_UPDATE_DEV row below depends on that.
                            auto it = env.find(name);
                            return it == env.end() ? std::nullopt : std::optional(it->second);
                        },
                        installer};
}

class InstallKindTest : public ::testing::Test {
  protected:
    // Detection reports resolved paths, and the temporary folder may itself lie behind a link.
    // Starting from the canonical path lets the tests compare paths directly.
    void SetUp() override { dir = fs::canonical(testing::fresh_test_folder("kind")); }
    void TearDown() override {
        // One test takes the write permission away from this folder; without it remove_all could
        // not delete the entries inside.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    fs::path dir;
};

// A copy is Portable when a file named portable.txt lies beside it and Unregistered when nothing
// marks it. A copy inside a build tree, or one whose executable is missing, gets no kind.
TEST_F(InstallKindTest, KindsOfCopies) {
    using T = InstallKind::Type;
    write_file(dir / "portable" / "calvix", "x");
    write_file(dir / "portable" / "portable.txt", "");
    write_file(dir / "loose" / "calvix", "x");
    write_file(dir / "folder-named-portable" / "calvix", "x");
    // Here portable.txt is a folder, which must not count as the marker.
    fs::create_directories(dir / "folder-named-portable" / "portable.txt");
    // The cache file lies two levels above the executable's own folder, so detection has to look
    // through the parents to notice the build tree.
    write_file(dir / "cmake" / "CMakeCache.txt", "");
    write_file(dir / "cmake" / "apps" / "calvix" / "calvix", "x");
    // These three folders beside the executable, with CACHEDIR.TAG further up, give the tree the
    // look of a Cargo build.
    for (const char* f : {".fingerprint", "deps", "build"})
        fs::create_directories(dir / "tool" / "target" / "release" / f);
    write_file(dir / "tool" / "CACHEDIR.TAG", "");
    write_file(dir / "tool" / "target" / "release" / "calvix", "x");
    fs::create_directories(dir / "missing");

    // An empty kind means that detection must fail. The two rows for the tool tree differ only in
    // OSTREL_UPDATE_DEV, whose mere presence, even with empty text, lets a build tree through as
    // Unregistered.
    struct Case {
        fs::path exe;
        std::map<std::string, std::string> env;
        std::optional<T> kind;
    } cases[] = {
        {dir / "portable" / "calvix", {}, T::Portable},
        {dir / "loose" / "calvix", {}, T::Unregistered},
        {dir / "folder-named-portable" / "calvix", {}, T::Unregistered},
        {dir / "cmake" / "apps" / "calvix" / "calvix", {}, std::nullopt},
        {dir / "tool" / "target" / "release" / "calvix", {}, std::nullopt},
        {dir / "tool" / "target" / "release" / "calvix",
         {{"OSTREL_UPDATE_DEV", ""}},
         T::Unregistered},
        {dir / "missing" / "calvix", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto kind = detect_install_kind(kind_app, system_for(c.exe, c.env));
        // Stops the test on a mismatch, so *c.kind below is read only when the row has a kind.
        ASSERT_EQ(kind.has_value(), c.kind.has_value()) << c.exe;
        if (kind) {
            EXPECT_EQ(kind->type, *c.kind) << c.exe;
            EXPECT_EQ(kind->executable, c.exe);
        }
    }
    DetectSystem lost = system_for({});
    lost.running_executable = []() -> calvix::Expected<fs::path, std::string> {
        return std::unexpected(std::string("gone"));
    };
    EXPECT_FALSE(detect_install_kind(kind_app, lost));
}

TEST_F(InstallKindTest, ALinkIsResolvedAndARegistrationMakesACopyRegistered) {
    write_file(dir / "inst" / "calvix", "x");
    fs::create_symlink(dir / "inst" / "calvix", dir / "link");
    FakeRegistry registry;
    // The registration names the target, not the link, so it matches only once the link is
    // resolved. The value is the key's default one, with an empty name, and its spaces and quotes
    // have to be stripped before comparing.
    registry.set(RegistryView::Machine64,
                 "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\calvix.exe", "",
                 "  \"" + (dir / "inst" / "calvix").string() + "\" ");
    auto kind = detect_install_kind(kind_app, system_for(dir / "link", {}, &registry));
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->type, InstallKind::Type::Registered);
    EXPECT_EQ(kind->executable, dir / "inst" / "calvix");
}

TEST_F(InstallKindTest, AFolderTheUserCannotWriteGetsNoKind) {
    if (::geteuid() == 0) GTEST_SKIP() << "every folder is writable for root";
    write_file(dir / "calvix", "x");
    // Read and execute stay, so the executable can still be found and the missing write permission
    // is what causes the refusal.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(detect_install_kind(kind_app, system_for(dir / "calvix")));
}

// The tag in the URL is compared only for GitHub release downloads, so the mirror row passes. The
// tag may come with or without its "v", and a URL that ends at the tag passes too; another tag or
// an empty one is a mismatch. The version in the asset's name must fit even when the tag does, and
// the file name in the URL must equal the asset's name, case included.
TEST(UpdatePlanRules, AssetBelongsToTheRelease) {
    Release r;
    r.tag = "v10.2.0";
    r.version = parse_version("10.2.0");
    const std::string dl = "https://github.com/maker/calvix/releases/download/";
    const std::string name = "calvix-10.2.0-linux-x86_64-portable.zip";
    const std::string mismatch = "Calvix's download does not match the advertised version 10.2.0.";
    struct Case {
        std::string name, url, expected;  // "" passes
    } cases[] = {
        {name, dl + "v10.2.0/" + name, ""},
        {name, "https://mirror.example/files/" + name, ""},
        {name, dl + "10.2.0/" + name, ""},
        {name, dl + "v10.2.0", ""},
        {name, dl + "v10.2.0/", ""},
        {name, dl + "v10.3.0/" + name, mismatch},
        {name, dl + "/" + name, mismatch},
        {"calvix-10.3.0-linux-x86_64-portable.zip",
         dl + "v10.2.0/calvix-10.3.0-linux-x86_64-portable.zip", mismatch},
        {name, dl + "v10.2.0/Calvix-10.2.0-linux-x86_64-portable.zip",
         "Calvix's download URL filename does not match selected asset " + name + "."},
    };
    for (const auto& c : cases) {
        auto got = check_asset_matches_release(kind_app, r, ReleaseAsset{c.name, c.url, {}, 0});
        EXPECT_EQ(got ? "" : got.error(), c.expected) << c.url;
    }
}

TEST(UpdatePlanRules, OwnExecutableLabelsAndPlatform) {
    const std::string_view others[] = {"tessary"};
    AppIdentity with_other = kind_app;
    with_other.other_exe_names = others;
    // Names are compared without regard to case and with ".exe" left off, and the names in
    // other_exe_names count as the app's own. A longer name such as my-calvix or calvix.bin.old
    // does not match, and "/a/.." gives no usable name.
    struct Case {
        const char* path;
        bool own;
    } cases[] = {{"/a/calvix", true},     {"/a/Calvix.exe", true}, {"/a/calvix.bin.old", false},
                 {"/a/my-calvix", false}, {"/a/TESSARY", true},    {"/a/..", false}};
    for (const auto& c : cases) EXPECT_EQ(is_app_executable(with_other, c.path), c.own) << c.path;
    EXPECT_EQ(platform_text(TargetOs::Linux, TargetArch::X86_64), "Linux x64");
    EXPECT_EQ(platform_text(TargetOs::Windows, TargetArch::Aarch64), "Windows ARM64");
    // The macOS text leaves the processor out, unlike the other two.
    EXPECT_EQ(platform_text(TargetOs::MacOs, TargetArch::Aarch64), "macOS");
    EXPECT_EQ(asset_kind_label(asset_kind_for(InstallKind::Type::Registered)), "Installer (.msi)");
    EXPECT_EQ(asset_kind_label(asset_kind_for(InstallKind::Type::Portable)), "Portable (.zip)");
}

// For a portable copy the files must lie in the CalvixData folder beside the executable.
TEST_F(InstallKindTest, DataLocationMustBeTheCopysOwn) {
    write_file(dir / "copy" / "calvix", "x");
    write_file(dir / "copy" / "portable.txt", "");
    fs::create_directories(dir / "copy" / "CalvixData" / "cache");
    fs::create_directories(dir / "elsewhere");
    // HOME points into the test's folder and other variables read as unset, so the real user's
    // settings can't sway the result.
    EnvLookup env = [&](const char* n) -> std::optional<std::string> {
        if (std::string_view(n) == "HOME") return dir.string();
        return std::nullopt;
    };
    // The trailing "." makes the text differ from the plain folder path, so this passes only if
    // the location is resolved rather than compared as text.
    EXPECT_TRUE(check_data_location(kind_app, dir / "copy" / "CalvixData" / "cache" / ".",
                                    dir / "copy" / "calvix", env));
    // This folder exists, so it is refused for being elsewhere and not for being absent.
    auto other = check_data_location(kind_app, dir / "elsewhere", dir / "copy" / "calvix", env);
    ASSERT_FALSE(other);
    EXPECT_EQ(other.error(), "Calvix can't update itself while it keeps its files in " +
                                 (dir / "elsewhere").string() +
                                 "; download the new version instead");
    // A cache folder that does not exist yet cannot be proved the same.
    EXPECT_FALSE(check_data_location(kind_app, dir / "copy" / "CalvixData" / "nothing",
                                     dir / "copy" / "calvix", env));
}

TEST(UpdatePlanRules, RefusalsBeforeAnyDownload) {
    Release r;
    r.tag = "v10.1.0";
    r.version = parse_version("10.1.0");
    // The only asset is a Windows installer, so a portable copy on Linux can never get past the
    // choice of a file, and the plan ends before it would fetch anything.
    r.assets = {{"calvix-10.1.0-windows-x64.msi",
                 "https://github.com/maker/calvix/releases/download/v10.1.0/"
                 "calvix-10.1.0-windows-x64.msi",
                 {},
                 0}};
    HttpClient client;
    UpdateLocations locations{"/nonexistent/data", "/nonexistent/cache"};
    DownloadControl control{0};
    InstallKind kind{InstallKind::Type::Portable, "/nonexistent/calvix"};
    auto plan = [&](std::optional<std::string> current) {
        return run_update_plan(UpdatePlan{kind_app, kind, r, TargetOs::Linux, TargetArch::X86_64,
                                          client, locations, control, nullptr, nullptr,
                                          std::move(current), nullptr, 0, nullptr});
    };
    // No asset fits here either, yet the message is about the version: that check comes first.
    EXPECT_EQ(plan("10.1.0").error(),
              "Calvix 10.1.0 is not newer than currently running version 10.1.0");
    // A "-dev" build of 10.1.0 counts as no older than the release, although a usual pre-release
    // such as "-rc.1" is older.
    EXPECT_EQ(plan("10.1.0-dev").error(),
              "Calvix 10.1.0 is not newer than currently running version 10.1.0-dev");
    // A release candidate accepts the release; the plan then finds no file.
    EXPECT_EQ(plan("10.1.0-rc.1").error(), "Calvix 10.1.0 has no Portable (.zip) for Linux x64");
    // With no current version there is nothing to compare, so the plan goes straight on to the
    // choice of a file.
    EXPECT_EQ(plan(std::nullopt).error(), "Calvix 10.1.0 has no Portable (.zip) for Linux x64");
}

}  // namespace
}  // namespace ostrel::update
