// ostrel-libs/update/asset_name.cpp — reading asset names and picking the
// platform's asset.
#include "ostrel-libs/update/asset_name.h"

#include <array>
#include <vector>

namespace ostrel::update {
namespace {

// Splits release asset names of the form product-version-os-arch plus an ending into their parts,
// and picks the asset that suits a platform. pick_platform_asset parses the names of a release
// once, drops those that don't parse, then searches them by the caller's order of kinds and,
// within a kind, by the order platform_targets gives. The constant tables hold the known endings
// and the target names for each platform, so their order is part of the behaviour. A separate path
// comparison folds ASCII case on repaired UTF-8 text.
struct Ending {
    std::string_view text;
    AssetKind kind;
};

// Tested in this order: "-portable.zip" before any shorter ending it contains.
constexpr std::array<Ending, 9> endings{{
    {"-portable.zip", AssetKind::PortableZip},
    {".tar.gz", AssetKind::Tarball},
    {".msi", AssetKind::Msi},
    {".dmg", AssetKind::Dmg},
    {".AppImage", AssetKind::AppImage},
    {".deb", AssetKind::Deb},
    {".rpm", AssetKind::Rpm},
    {".pkg.tar.zst", AssetKind::ArchPackage},
    {".flatpak", AssetKind::Flatpak},
}};

// In these tables an earlier name wins, and later ones are fallbacks the platform can also run,
// such as a 32-bit build on 64-bit Windows.
constexpr std::array<std::string_view, 2> win_x64{"windows-x64", "windows-x86"};
constexpr std::array<std::string_view, 1> win_x86{"windows-x86"};
constexpr std::array<std::string_view, 3> win_arm{"windows-arm64", "windows-x64", "windows-x86"};
constexpr std::array<std::string_view, 2> mac_x64{"macos-universal", "macos-x86_64"};
// Both spellings of the ARM target are accepted. The Intel build comes last, as it needs
// translation to run on these machines.
constexpr std::array<std::string_view, 4> mac_arm{"macos-universal", "macos-aarch64", "macos-arm64",
                                                  "macos-x86_64"};
constexpr std::array<std::string_view, 1> linux_x64{"linux-x86_64"};
constexpr std::array<std::string_view, 1> linux_arm{"linux-aarch64"};
constexpr std::array<std::string_view, 1> linux_riscv{"linux-riscv64"};
constexpr std::array<std::string_view, 1> bsd_x64{"freebsd-x86_64"};
constexpr std::array<std::string_view, 1> bsd_arm{"freebsd-aarch64"};

std::string lossy_lower(const std::filesystem::path& p) {
    // Paths here are UTF-8 on every platform this build targets; invalid
    // sequences become U+FFFD so two different invalid paths stay comparable.
    std::string in = p.string(), out;
    for (std::size_t i = 0; i < in.size();) {
        auto b = static_cast<unsigned char>(in[i]);
        // The lead byte gives the sequence length: 0xC3 shifted right by 5 is 6, so two bytes.
        // Continuation bytes and anything from 0xF8 up give 0, which counts as invalid.
        std::size_t n = b < 0x80         ? 1
                        : (b >> 5) == 6  ? 2
                        : (b >> 4) == 14 ? 3
                        : (b >> 3) == 30 ? 4
                                         : 0;
        // The length is checked before the bytes after the lead are read. 0xC0 and 0xC1 are
        // refused because they could only start overlong forms of ASCII.
        bool ok = n > 0 && i + n <= in.size() && !(n == 2 && b < 0xc2);
        for (std::size_t k = 1; ok && k < n; ++k)
            ok = (static_cast<unsigned char>(in[i + k]) & 0xc0) == 0x80;
        if (!ok) {
            out += "\xef\xbf\xbd";
            // Skipping a single byte lets decoding pick up again at the next valid character: 'A',
            // 0xFF, 'B' becomes 'a', U+FFFD, 'b'.
            ++i;
            continue;
        }
        for (std::size_t k = 0; k < n; ++k) {
            char c = in[i + k];
            out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
        i += n;
    }
    return out;
}

}  // namespace

// Works from both ends: the ending and product are cut off first, then the rest is split at its
// last two dashes. With product "ostrel", "ostrel-1.2.0-linux-x86_64.tar.gz" leaves
// "1.2.0-linux-x86_64", giving version "1.2.0" and target "linux-x86_64". Splitting from the right
// lets a version contain dashes of its own.
std::optional<ParsedAssetName> parse_asset_name(std::string_view file_name,
                                                std::span<const std::string_view> products) {
    const Ending* ending = nullptr;
    for (const auto& e : endings)
        if (file_name.ends_with(e.text)) {
            ending = &e;
            break;
        }
    if (!ending || products.empty()) return std::nullopt;
    std::string_view stem = file_name.substr(0, file_name.size() - ending->text.size());
    for (std::string_view product : products) {
        // The size test guards the index after it, and the dash keeps "ostrel" from matching a
        // name that starts with "ostrelpro".
        if (stem.size() <= product.size() || !stem.starts_with(product) ||
            stem[product.size()] != '-')
            continue;
        std::string_view rest = stem.substr(product.size() + 1);
        std::size_t last = rest.rfind('-');
        if (last == rest.npos) return std::nullopt;
        // With a dash at position 0, last - 1 would wrap round to npos and search the whole string
        // again.
        std::size_t second = last == 0 ? rest.npos : rest.rfind('-', last - 1);
        std::string_view arch = rest.substr(last + 1);
        std::string_view os, version;
        if (second == rest.npos) {
            os = rest.substr(0, last);
        } else {
            os = rest.substr(second + 1, last - second - 1);
            version = rest.substr(0, second);
        }
        // A misfit moves on to the next product instead of giving up. Given "ostrel" and
        // "ostrel-studio", the name "ostrel-studio-1.0-linux-x86_64" first yields the version
        // "studio-1.0", fails on its first letter, and is then read properly with the longer
        // product.
        if (version.empty() || version[0] < '0' || version[0] > '9' || !parse_version(version))
            continue;
        return ParsedAssetName{std::string(product), std::string(version),
                               std::string(os) + "-" + std::string(arch), ending->kind};
    }
    return std::nullopt;
}

std::span<const std::string_view> platform_targets(TargetOs os, TargetArch arch) {
    using enum TargetArch;
    switch (os) {
        case TargetOs::Windows:
            // The arrays differ in length and so in type; the explicit spans give the conditional
            // one common type. They view static storage, so callers may keep them.
            return arch == X86_64    ? std::span<const std::string_view>(win_x64)
                   : arch == X86     ? std::span<const std::string_view>(win_x86)
                   : arch == Aarch64 ? std::span<const std::string_view>(win_arm)
                                     : std::span<const std::string_view>();
        case TargetOs::MacOs:
            return arch == X86_64    ? std::span<const std::string_view>(mac_x64)
                   : arch == Aarch64 ? std::span<const std::string_view>(mac_arm)
                                     : std::span<const std::string_view>();
        case TargetOs::Linux:
            return arch == X86_64    ? std::span<const std::string_view>(linux_x64)
                   : arch == Aarch64 ? std::span<const std::string_view>(linux_arm)
                   : arch == Riscv64 ? std::span<const std::string_view>(linux_riscv)
                                     : std::span<const std::string_view>();
        case TargetOs::FreeBsd:
            return arch == X86_64    ? std::span<const std::string_view>(bsd_x64)
                   : arch == Aarch64 ? std::span<const std::string_view>(bsd_arm)
                                     : std::span<const std::string_view>();
    }
    return {};
}

std::optional<std::pair<ReleaseAsset, AssetKind>> pick_platform_asset(
    const Release& release, std::span<const std::string_view> products, TargetOs os,
    TargetArch arch, std::span<const AssetKind> kinds) {
    // The pointers refer into release.assets, which outlives this call; the chosen asset is copied
    // on return.
    std::vector<std::pair<const ReleaseAsset*, ParsedAssetName>> parsed;
    for (const auto& asset : release.assets)
        if (auto name = parse_asset_name(asset.name, products))
            parsed.emplace_back(&asset, std::move(*name));
    // Kind outranks target. If kinds lists Msi before PortableZip, Windows on ARM takes an x86
    // .msi ahead of an arm64 portable zip. Among equals, the first in the release wins.
    for (AssetKind kind : kinds)
        for (std::string_view target : platform_targets(os, arch))
            for (const auto& [asset, name] : parsed)
                if (name.kind == kind && name.target == target) return std::pair{*asset, kind};
    return std::nullopt;
}

// Compares text and asks the file system nothing: "a/../b" and "b" differ, and so do accented
// letters of different case.
bool same_path_ignoring_case(const std::filesystem::path& a, const std::filesystem::path& b) {
    return lossy_lower(a) == lossy_lower(b);
}

}  // namespace ostrel::update
