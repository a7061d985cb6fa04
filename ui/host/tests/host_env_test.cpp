// Tests of the environment rules: data folder, interface language, graphics
// back-end choice and retry.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "ui/host/data_dir.h"
#include "ui/host/graphics_choice.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/language.h"

namespace calvix::ui {
namespace {

// Checks how the data folder, the recent-files list and the graphics back-end are settled, largely
// through tables of inputs and expected results. The folder lookup takes its environment values as
// arguments, so those cases do not depend on the machine running them. Only the folder creation
// test touches the disk, inside a temporary directory of its own.
TEST(DataDir, XdgWhenAbsoluteElseHomeConfig) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<std::string> dir;
    };
    // A relative XDG value is passed over, not resolved: "relative/conf" with home "/home/u" gives
    // the folder under /home/u/.config, and "rel" with no home gives no folder at all.
    const Case cases[] = {
        {"/x/conf", "/home/u", "/x/conf/Tessary"},
        {"relative/conf", "/home/u", "/home/u/.config/Tessary"},
        {"", "/home/u", "/home/u/.config/Tessary"},
        {nullptr, "/home/u", "/home/u/.config/Tessary"},
        {"/x/conf", nullptr, "/x/conf/Tessary"},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "", std::nullopt},
        {"rel", nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto dir = data_dir_from(c.xdg, c.home);
        // The path is turned into a string so that both sides are optional strings. The message
        // swaps null pointers for "(unset)" because streaming a null char pointer is not allowed.
        EXPECT_EQ(dir ? std::optional(dir->string()) : std::nullopt, c.dir)
            << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
}

TEST(DataDir, FoldersAreCreatedPrivateAndAFileInTheWayFails) {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/calvix-dir-XXXXXX";
    const std::filesystem::path root = ::mkdtemp(pattern);
    ASSERT_TRUE(create_private_folders(root / "a" / "b"));
    // Both levels are checked because the parent folder is created by the same call and must be
    // private too. The 0777 mask drops the file type bits that st_mode also carries.
    for (const auto& p : {root / "a", root / "a" / "b"}) {
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
    }
    ASSERT_TRUE(create_private_folders(root / "a" / "b"));  // already there
    {
        // An ordinary file now holds the name "f", so no folder "g" can be made beneath it and the
        // call below has to report failure.
        std::FILE* f = std::fopen((root / "f").c_str(), "w");
        std::fclose(f);
    }
    EXPECT_FALSE(create_private_folders(root / "f" / "g"));
    std::filesystem::remove_all(root);
}

TEST(UiStateRecent, NewestFirstNoDuplicatesAtMostTwenty) {
    UiState s;
    // Adds f0 to f24. With the newest first and 20 kept, the list runs from f24 down to f5, and f0
    // to f4 have dropped off the end.
    for (int i = 0; i < 25; ++i) add_recent(s, "f" + std::to_string(i));
    ASSERT_EQ(s.recent.size(), 20u);
    EXPECT_EQ(s.recent.front(), "f24");
    EXPECT_EQ(s.recent.back(), "f5");
    // f10 is still in the list, so adding it again must move it to the front: the size stays 20
    // and no second copy remains.
    add_recent(s, "f10");
    EXPECT_EQ(s.recent.front(), "f10");
    EXPECT_EQ(s.recent.size(), 20u);
    EXPECT_EQ(std::count(s.recent.begin(), s.recent.end(), "f10"), 1);
}

TEST(GraphicsChoiceTest, OverrideChoiceAndRetry) {
    EXPECT_EQ(parse_graphics_override("opengl3"), GraphicsBackend::OpenGL3);
    EXPECT_EQ(parse_graphics_override("opengl2"), GraphicsBackend::OpenGL2);
    EXPECT_EQ(parse_graphics_override("dx12"), std::nullopt);
    // Names match by exact case, so this spelling counts as no override, just like an unknown name
    // or a null pointer.
    EXPECT_EQ(parse_graphics_override("OpenGL3"), std::nullopt);
    EXPECT_EQ(parse_graphics_override(nullptr), std::nullopt);

    const GraphicsChoice automatic = choose_backends(std::nullopt);
    EXPECT_EQ(automatic.backend, GraphicsBackend::OpenGL3);
    EXPECT_FALSE(automatic.overridden);
    const GraphicsChoice forced = choose_backends(GraphicsBackend::OpenGL2);
    EXPECT_EQ(forced.backend, GraphicsBackend::OpenGL2);
    EXPECT_TRUE(forced.overridden);

    struct Case {
        GraphicsChoice choice;
        StartFailure failure;
        std::optional<GraphicsBackend> retry;
    };
    // A retry is expected only when the first failure flag is set, the second is clear and the
    // choice was not overridden. It then names the other back-end: OpenGL3 falls back to OpenGL2,
    // and the last row goes the opposite way.
    const Case cases[] = {
        {automatic, {true, false}, GraphicsBackend::OpenGL2},
        {automatic, {true, true}, std::nullopt},    // the window was already up
        {automatic, {false, false}, std::nullopt},  // a windowing failure
        {forced, {true, false}, std::nullopt},
        {{GraphicsBackend::OpenGL2, false}, {true, false}, GraphicsBackend::OpenGL3},
    };
    for (const Case& c : cases) EXPECT_EQ(retry_backend(c.choice, c.failure), c.retry);

    EXPECT_EQ(gl_context_request(GraphicsBackend::OpenGL3).major, 3);
    EXPECT_TRUE(gl_context_request(GraphicsBackend::OpenGL3).core_profile);
    // Core profiles came with OpenGL 3.2, so the 2.1 request must not ask for one.
    EXPECT_EQ(gl_context_request(GraphicsBackend::OpenGL2).minor, 1);
    EXPECT_FALSE(gl_context_request(GraphicsBackend::OpenGL2).core_profile);
}

}  // namespace
}  // namespace calvix::ui
