// ostrel-libs/update/tests/installed_copy_test.cpp — the installed-copy
// lookup and the installer context over a fake registry and a fake query:
// which registration names the running copy, which product it belongs to,
// and the refusals that send the user to the installer.
#include "ostrel-libs/update/src/installed_copy.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ostrel-libs/update/tests/fake_registry.h"
#include "ostrel-libs/update/tests/file_helpers.h"
#include "ostrel-libs/update/tests/log_capture.h"

namespace ostrel::update {
namespace {
namespace fs = std::filesystem;

// Follows the way from a running executable to the installer product that owns it. copy_scope
// finds the registrations that name the file, find_installed_copy lists the uninstall records of
// the app, and installer_context asks the query for whom a product is installed.
// installer_product_of_copy and check_installer_setup are then tested on the combined outcome,
// where the answers have to agree. The registry is fake, but the executables are real files in the
// test's folder, because a registration is matched against what is on disk.
const std::string app_paths = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\calvix.exe";
const std::string code_a = "{12345678-90AB-CDEF-1234-567890ABCDEF}";
// Written in lower case on purpose, to show that a product code may use either case for its
// hexadecimal digits.
const std::string code_b = "{aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee}";

using testing::FakeRegistry;

const AppIdentity calvix{"calvix", "Calvix", "Pellora", {}, {}, {}, {}, {}};

TEST(InstallerContext, QueryOutputs) {
    const std::string unconfirmed =
        "Windows could not confirm who this app is installed for. No changes were made. Try the "
        "app's installer instead.";
    const std::string both =
        "This app is installed for both your account and everyone. Use its installer to choose "
        "which copy to update.";
    // Each line of output is trimmed and blank lines are skipped. 1 and 2 give PerUser and 4 gives
    // PerMachine; "2\n1\n\n" is still one scope, while "1\n4\n" names both and is refused. Any
    // other number, or no output at all, confirms nothing.
    struct Case {
        const char* output;
        std::string expected;  // "PerUser", "PerMachine" or the refusal
    } cases[] = {
        {"2\n1\n\n", "PerUser"}, {"4", "PerMachine"}, {"1\n4\n", both},
        {"3\n", unconfirmed},    {"", unconfirmed},   {"  4\r\n", "PerMachine"},
    };
    FakeRegistry registry;
    for (const auto& c : cases) {
        registry.query = c.output;
        auto got = installer_context(code_a, registry);
        std::string seen =
            got ? (*got == InstallScope::PerUser ? "PerUser" : "PerMachine") : got.error();
        EXPECT_EQ(seen, c.expected) << c.output;
    }
    registry.query = "4";
    EXPECT_TRUE(installer_context(code_b, registry));  // lower-case digits are fine
    // Remembers the count so that the loop below can prove that a malformed code is turned away
    // before the query is made.
    const int asked = registry.queries;
    // In turn: no braces, one digit short at the end, a dash one place too late, and a G, which is
    // not a hexadecimal digit.
    for (const char* bad :
         {"12345678-90AB-CDEF-1234-567890ABCDEF", "{12345678-90AB-CDEF-1234-567890ABCDE}",
          "{12345678-90ABC-DEF-1234-567890ABCDEF}", "{12345678-90AB-CDEF-1234-567890ABCDEG}"}) {
        EXPECT_FALSE(is_product_code(bad)) << bad;
        EXPECT_EQ(installer_context(bad, registry).error(), unconfirmed);
    }
    EXPECT_EQ(registry.queries, asked);  // nothing ran for them
}

TEST(InstallerContext, AFailedQueryLeavesItToTheUninstallRecords) {
    testing::LogCapture log;
    FakeRegistry registry;
    // A query that could not run is not the same as one with an empty answer: only here do the
    // uninstall records get to decide.
    registry.query =
        std::unexpected(std::string("Windows installation lookup didn't finish within 10 seconds"));
    // There is no record yet, so nothing can stand in for the query and the context is refused,
    // leaving one warning in the log.
    EXPECT_FALSE(installer_context(code_a, registry));
    EXPECT_EQ(log.taken(), std::vector<std::string>{
                               "warn ostrel_update::msi_context: Windows Installer context lookup "
                               "for " +
                               code_a +
                               " could not run: Windows installation lookup didn't finish within "
                               "10 seconds"});
    // A single record in the user view is enough to settle on PerUser.
    registry.product(RegistryView::User, code_a);
    EXPECT_EQ(installer_context(code_a, registry), InstallScope::PerUser);
    EXPECT_EQ(log.taken().back(), "info ostrel_update::msi_context: " + code_a +
                                      ": keeping the PerUser context of its uninstall record");
    // With a record in a machine view as well, the records name two scopes, so the fallback has no
    // single answer and is refused again.
    registry.product(RegistryView::Machine32, code_a);
    EXPECT_EQ(registered_scopes(code_a, registry),
              (std::vector{InstallScope::PerMachine, InstallScope::PerUser}));
    EXPECT_FALSE(installer_context(code_a, registry));
}

// Two files with the same name in different folders let a test register the wrong copy, so that a
// match on the name alone would be noticed.
class CopyScopeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::canonical(testing::fresh_test_folder("scope"));
        testing::write_file(dir / "inst" / "calvix", "x");
        testing::write_file(dir / "other" / "calvix", "x");
        exe = dir / "inst" / "calvix";
    }
    void TearDown() override { fs::remove_all(dir); }
    EnvLookup env() const {
        // Captures a copy of the folder's path, so the lookup doesn't refer back to the fixture.
        // XDG_DATA_HOME leads the per-user folder into the test's own tree.
        return [d = dir](const char* n) -> std::optional<std::string> {
            if (std::string_view(n) == "XDG_DATA_HOME") return (d / "share").string();
            return std::nullopt;
        };
    }
    fs::path dir, exe;
    FakeRegistry registry;
};

TEST_F(CopyScopeTest, RegistrationsThatNameTheCopy) {
    EXPECT_FALSE(copy_scope(calvix, exe, registry, env()));
    // The value has spaces around it, a pair of quotes and one quote too many; all of that must go
    // before the path is compared.
    registry.set(RegistryView::Machine32, app_paths, "", " \"" + exe.string() + "\"\" ");
    EXPECT_EQ(copy_scope(calvix, exe, registry, env()), CopyScope::PerMachine);
    // The same registration in both machine views counts once.
    registry.set(RegistryView::Machine64, app_paths, "", exe.string());
    EXPECT_EQ(copy_scope(calvix, exe, registry, env()), CopyScope::PerMachine);
    // One registration per user and one per machine name the same file. That makes Both, for which
    // the product lookup gives a refusal instead of picking a side.
    registry.set(RegistryView::User, app_paths, "", exe.string());
    EXPECT_EQ(copy_scope(calvix, exe, registry, env()), CopyScope::Both);
    EXPECT_EQ(installer_product_of_copy(calvix, exe, registry, env()).error(),
              "this app is registered both for your account and for everyone, so it can't tell "
              "which copy to update. Use the app's installer instead.");
}

TEST_F(CopyScopeTest, OtherCopiesFoldersAndMissingFilesDoNotCount) {
    // Neither entry counts: the first names an existing file that is another copy, the second
    // names the folder rather than the executable.
    registry.set(RegistryView::Machine64, app_paths, "", (dir / "other" / "calvix").string());
    registry.set(RegistryView::User, app_paths, "", (dir / "inst").string());
    EXPECT_FALSE(copy_scope(calvix, exe, registry, env()));
    EXPECT_EQ(installer_product_of_copy(calvix, exe, registry, env()).error(),
              "Calvix isn't registered with the Windows Installer");
    // Unlike an App Paths entry, InstallDir names the folder that holds the executable, and its
    // surrounding spaces are trimmed as well.
    registry.set(RegistryView::User, "Software\\Pellora\\Calvix", "InstallDir",
                 "  " + (dir / "inst").string() + " ");
    EXPECT_EQ(copy_scope(calvix, exe, registry, env()), CopyScope::UserFolder);
    // This is a success that holds no product: a copy in a user folder does not belong to the
    // Windows Installer, which is no error.
    EXPECT_EQ(installer_product_of_copy(calvix, exe, registry, env()), std::nullopt);
}

TEST_F(CopyScopeTest, TheLaunchersOwnFolderWins) {
    const AppIdentity launcher{"pellora-launcher", "Pellora", "Pellora", {}, {}, {}, {}, {}};
    testing::write_file(dir / "share" / "Programs" / "Pellora" / "pellora-launcher", "x");
    const fs::path own = dir / "share" / "Programs" / "Pellora" / "pellora-launcher";
    const std::string key =
        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\pellora-launcher.exe";
    // The machine-wide registration names this very file and would give PerMachine, but the
    // launcher's place under Programs is decided first.
    registry.set(RegistryView::Machine64, key, "", own.string());
    EXPECT_EQ(copy_scope(launcher, own, registry, env()), CopyScope::UserFolder);
    AppIdentity not_launcher = launcher;
    // Only the id changes, while the file and its folder stay the same. The folder rule no longer
    // applies, so the registration, now under a key made from the new id, decides.
    not_launcher.id = "pellora-launcher2";
    registry.set(RegistryView::Machine64,
                 "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\pellora-launcher2.exe",
                 "", own.string());
    EXPECT_EQ(copy_scope(not_launcher, own, registry, env()), CopyScope::PerMachine);
}

TEST_F(CopyScopeTest, TheProductOfARegisteredCopy) {
    registry.set(RegistryView::User, app_paths, "", exe.string());
    registry.product(RegistryView::User, code_a);
    registry.product(RegistryView::Machine64, "Calvix-Setup");     // not a product code
    // Publishers are compared with case, so "pellora" is not "Pellora" and this record is left
    // out.
    registry.product(RegistryView::Machine64, code_b, "pellora");  // another publisher
    registry.query = "1\n";
    // The list is chosen by publisher and shown name alone, so "Calvix-Setup" is in it. It drops
    // out later for not being a product code, which leaves code_a as the one product.
    EXPECT_EQ(find_installed_copy(calvix, registry),
              (std::vector<std::string>{"Calvix-Setup", code_a}));
    auto product = installer_product_of_copy(calvix, exe, registry, env());
    ASSERT_TRUE(product) << product.error();
    EXPECT_EQ(*product, (InstallerProduct{InstallScope::PerUser, code_a}));
    EXPECT_TRUE(check_installer_setup(calvix, exe, registry, env()));

    // The query now says PerMachine while the App Paths entry is in the user view. The two must
    // agree before an update may go on.
    registry.query = "4\n";
    EXPECT_EQ(check_installer_setup(calvix, exe, registry, env()).error(),
              "Windows lists this app for a different account setting than this copy, so it "
              "can't be sure which copy it would update. Use the app's installer instead.");
    // The same code in two places is one product; two codes are too many.
    registry.product(RegistryView::Machine64, code_a);
    registry.query = "2";
    EXPECT_TRUE(check_installer_setup(calvix, exe, registry, env()));
    // Overwrites the publisher of the earlier code_b record with the right one, so that record now
    // counts and there are two different codes.
    registry.product(RegistryView::Machine64, code_b);
    EXPECT_EQ(check_installer_setup(calvix, exe, registry, env()).error(),
              "Windows lists this app's installation more than once or not at all, so it can't "
              "tell which copy to update. Use the app's installer instead.");
}

}  // namespace
}  // namespace ostrel::update
