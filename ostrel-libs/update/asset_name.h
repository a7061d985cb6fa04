// ostrel-libs/update/asset_name.h — release asset names (product, version,
// target, kind of file) and the choice of the asset made for the running
// platform.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "ostrel-libs/update/release_feed.h"

namespace ostrel::update {

enum class AssetKind : std::uint8_t {
    Msi = 0,
    PortableZip = 1,
    Dmg = 2,
    AppImage = 3,
    Deb = 4,
    Rpm = 5,
    ArchPackage = 6,
    Flatpak = 7,
    Tarball = 8,
};

enum class TargetOs : std::uint8_t { Windows = 0, MacOs = 1, Linux = 2, FreeBsd = 3 };
enum class TargetArch : std::uint8_t { X86_64 = 0, X86 = 1, Aarch64 = 2, Riscv64 = 3 };

struct ParsedAssetName {
    std::string product;
    std::string version;  // as written in the file name
    std::string target;   // "windows-x64", "linux-x86_64", ...
    AssetKind kind{};
    friend bool operator==(const ParsedAssetName&, const ParsedAssetName&) = default;
};

std::optional<ParsedAssetName> parse_asset_name(std::string_view file_name,
                                                std::span<const std::string_view> products);

// The target names a platform runs, best first (empty: none).
std::span<const std::string_view> platform_targets(TargetOs os, TargetArch arch);

std::optional<std::pair<ReleaseAsset, AssetKind>> pick_platform_asset(
    const Release& release, std::span<const std::string_view> products, TargetOs os,
    TargetArch arch, std::span<const AssetKind> kinds);

bool same_path_ignoring_case(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace ostrel::update
