// ostrel-libs/update/tests/asset_name_test.cpp — asset names and the choice
// of the platform's asset.
#include "ostrel-libs/update/asset_name.h"

#include <gtest/gtest.h>

namespace ostrel::update {
namespace {

constexpr std::string_view products[] = {"calvix"};

TEST(AssetName, ReadsNames) {
    struct Case {
        const char* name;
        const char* version;  // nullptr: not an asset name
        const char* target;
        AssetKind kind;
    } cases[] = {
        {"calvix-10.2.0-windows-x64.msi", "10.2.0", "windows-x64", AssetKind::Msi},
        {"calvix-10.2.0-windows-x64-portable.zip", "10.2.0", "windows-x64", AssetKind::PortableZip},
        {"calvix-10.2.0-linux-x86_64-portable.zip", "10.2.0", "linux-x86_64",
         AssetKind::PortableZip},
        {"calvix-10.2.0-windows-x64.tar.gz", "10.2.0", "windows-x64", AssetKind::Tarball},
        {"calvix-10.2.0-beta.1-windows-x64.msi", "10.2.0-beta.1", "windows-x64", AssetKind::Msi},
        {"calvix-10.2.0-windows-x64.MSI", nullptr, "", {}},
        {"calvix-10.2.0-windows-x64.zip", nullptr, "", {}},
        {"calvix-v10.2.0-windows-x64.msi", nullptr, "", {}},
        {"calvix-windows.msi", nullptr, "", {}},
        {"calvixpro-10.2.0-windows-x64.msi", nullptr, "", {}},
    };
    for (const auto& c : cases) {
        auto parsed = parse_asset_name(c.name, products);
        if (!c.version) {
            EXPECT_FALSE(parsed) << c.name;
            continue;
        }
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(*parsed, (ParsedAssetName{"calvix", c.version, c.target, c.kind})) << c.name;
    }
    EXPECT_FALSE(parse_asset_name("calvix-1.0.0-linux-x86_64.deb", {}));
}

Release release_with(std::initializer_list<const char*> names) {
    Release r;
    for (const char* n : names)
        r.assets.push_back({n, std::string("https://x/") + n, std::nullopt, 0});
    return r;
}

TEST(AssetName, PicksByKindThenTargetThenOrder) {
    auto r = release_with({"calvix-1.0.0-windows-x86.msi", "calvix-1.0.0-windows-x64.msi",
                           "calvix-1.0.0-windows-x64-portable.zip", "calvix-1.0.1-windows-x64.msi",
                           "calvix-1.0.0-linux-x86_64-portable.zip"});
    constexpr AssetKind msi[] = {AssetKind::Msi};
    auto pick = pick_platform_asset(r, products, TargetOs::Windows, TargetArch::Aarch64, msi);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->first.name,
              "calvix-1.0.0-windows-x64.msi");  // x64 beats x86; first of two wins
    constexpr AssetKind portable_first[] = {AssetKind::PortableZip, AssetKind::Msi};
    pick = pick_platform_asset(r, products, TargetOs::Windows, TargetArch::X86, portable_first);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->first.name, "calvix-1.0.0-windows-x86.msi");
    pick = pick_platform_asset(r, products, TargetOs::Windows, TargetArch::X86_64, portable_first);
    EXPECT_EQ(pick->first.name, "calvix-1.0.0-windows-x64-portable.zip");
    EXPECT_EQ(pick->second, AssetKind::PortableZip);
    pick = pick_platform_asset(r, products, TargetOs::Linux, TargetArch::X86_64, portable_first);
    EXPECT_EQ(pick->first.name, "calvix-1.0.0-linux-x86_64-portable.zip");
    EXPECT_FALSE(
        pick_platform_asset(r, products, TargetOs::MacOs, TargetArch::X86, portable_first));
    EXPECT_FALSE(pick_platform_asset(r, products, TargetOs::Windows, TargetArch::X86_64, {}));
}

TEST(AssetName, PathsIgnoringAsciiCase) {
    EXPECT_TRUE(same_path_ignoring_case("C:/Apps/Calvix.EXE", "c:/apps/calvix.exe"));
    EXPECT_FALSE(same_path_ignoring_case("/a/\u00c9", "/a/\u00e9"));
    EXPECT_FALSE(same_path_ignoring_case("/a/b", "/a/b/"));
}

}  // namespace
}  // namespace ostrel::update
