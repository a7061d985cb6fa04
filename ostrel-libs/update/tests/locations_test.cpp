// ostrel-libs/update/tests/locations_test.cpp — the updater's folders for
// portable and other copies.
#include "ostrel-libs/update/locations.h"

#include <gtest/gtest.h>

#include <map>

#include "ostrel-libs/update/tests/file_helpers.h"

namespace ostrel::update {
namespace {
namespace fs = std::filesystem;

// Checks which data and cache folders the updater picks, with the environment faked so the real
// one plays no part. env_of wraps a map as the lookup the code under test takes; the lambda owns a
// copy of the map, so temporaries may be passed. The tests then cover the per-user folder alone,
// and the choice between it and a folder beside the executable.
EnvLookup env_of(std::map<std::string, std::string> vars) {
    return [vars](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        // An unset name gives nullopt and a name set to "" gives an empty string, so the empty
        // XDG_DATA_HOME case differs from a missing one.
        return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

TEST(Locations, PerUserFolder) {
    struct Case {
        std::map<std::string, std::string> env;
        std::optional<fs::path> folder;
    } cases[] = {
        {{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/u"}}, fs::path("/x/data")},
        {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/u"}}, fs::path("/home/u/.local/share")},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, fs::path("/home/u/.local/share")},
        {{{"HOME", "home"}}, std::nullopt},
        {{}, std::nullopt},
    };
    // Only an absolute XDG_DATA_HOME counts; otherwise HOME plus .local/share is used, and a
    // relative HOME gives no folder.
    for (const auto& c : cases) EXPECT_EQ(local_app_data_dir(env_of(c.env)), c.folder);
    EXPECT_EQ(standard_locations("Calvix", env_of({})).error(),
              "no per-user data folder on this system");
}

TEST(Locations, PortableCopyKeepsItsFilesBesideItself) {
    fs::path dir = testing::fresh_test_folder("locations");
    auto env = env_of({{"HOME", "/home/u"}});
    auto installed = locations_for_executable("Calvix", dir / "calvix", env);
    ASSERT_TRUE(installed);
    EXPECT_EQ(*installed,
              (UpdateLocations{"/home/u/.local/share/Calvix", "/home/u/.local/share/Calvix"}));
    fs::create_directory(dir / "portable.txt");  // a folder of that name does not count
    EXPECT_EQ(locations_for_executable("Calvix", dir / "calvix", env), installed);
    fs::remove(dir / "portable.txt");
    testing::write_file(dir / "portable.txt", "");
    // The space is dropped from the folder name: "My Calvix" gives MyCalvixData.
    auto portable = locations_for_executable("My Calvix", dir / "calvix", env);
    ASSERT_TRUE(portable);
    EXPECT_EQ(*portable,
              (UpdateLocations{dir / "MyCalvixData" / "data", dir / "MyCalvixData" / "cache"}));
    EXPECT_EQ(downloads_dir(*portable), dir / "MyCalvixData" / "cache" / "downloads");
    EXPECT_EQ(locations_for_executable("Calvix", "calvix", env), installed);  // no folder
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ostrel::update
