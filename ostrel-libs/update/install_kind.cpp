// ostrel-libs/update/install_kind.cpp — install-kind detection and the
// update plan.
#include "ostrel-libs/update/install_kind.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "ostrel-libs/update/checksums.h"
#include "ostrel-libs/update/src/fill.h"
#include "ostrel-libs/update/src/self_update.h"
#include "ostrel-libs/update/version.h"

namespace ostrel::update {
namespace fs = std::filesystem;
namespace {

// The value is copied into a string at once, because the pointer from getenv may stop being valid
// when the environment changes. A variable that is set but empty gives an empty string, and only
// an unset one gives nullopt.
EnvLookup process_env() {
    return [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
}

// The error code overload keeps a missing or unreadable path from throwing; it simply counts as
// not a file. Symbolic links are followed, so a link to a regular file passes.
bool is_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(fs::status(p, ec));
}
bool is_folder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(fs::status(p, ec));
}

// Folds only A to Z, by adding 32 ('A' is 65, 'a' is 97), so the result does not depend on the
// locale. Other bytes, including those of UTF-8 letters, must match exactly, and texts of
// different length are never equal.
bool equal_ascii_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        auto low = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return low(x) == low(y);
    });
}

// Build metadata counts here, although semantic versioning ignores it for ordering: 1.4.0+a and
// 1.4.0+b are different versions to this test.
bool same_version(const Version& a, const Version& b) {
    return a.major == b.major && a.minor == b.minor && a.patch == b.patch &&
           a.prerelease == b.prerelease && a.build == b.build;
}

// Stands in for comparing the signers of two executables: on this platform
// files carry no signature, and a copy is trusted to install only what its
// built-in key proves.
calvix::Expected<void, std::string> check_update_signature(const AppIdentity& app) {
    // Only the presence of a key is tested here. The same key is handed to the download job
    // earlier in run_update_plan.
    if (app.publish.public_key.empty())
        return std::unexpected(
            fill("this copy of {} isn't signed ({}), so it doesn't install updates",
                 app.display_name, "it carries no publisher key"));
    return {};
}

}  // namespace

// The null installer makes detect_install_kind fall back to platform_installer_services().
DetectSystem DetectSystem::real() {
    return DetectSystem{[] { return ostrel::update::running_executable(); }, process_env(),
                        nullptr};
}

// A CMakeCache.txt is proof enough by itself. The other layout, which is Cargo's, needs
// .fingerprint, deps and build side by side plus a CACHEDIR.TAG above them, since a folder called
// deps or build alone proves little.
bool marks_development_build(const fs::path& folder) {
    if (is_file(folder / "CMakeCache.txt")) return true;
    // The root folder is its own parent, so it has no folder above it that could hold the tag.
    if (!folder.has_parent_path() || folder.parent_path() == folder) return false;
    if (!is_folder(folder / ".fingerprint") || !is_folder(folder / "deps") ||
        !is_folder(folder / "build"))
        return false;
    const fs::path parent = folder.parent_path();
    // The tag may be one or two levels up: target/CACHEDIR.TAG marks target/debug, and also
    // target/x/debug, where x is a folder for one build target.
    return is_file(parent / "CACHEDIR.TAG") ||
           (parent.has_parent_path() && is_file(parent.parent_path() / "CACHEDIR.TAG"));
}

std::optional<InstallKind> detect_install_kind(const AppIdentity& app) {
    return detect_install_kind(app, DetectSystem::real());
}

// The first matching test decides, so their order is part of the result. nullopt covers every case
// in which no kind can be given: no known executable, a development build, a folder without write
// access, or a path that is no regular file.
std::optional<InstallKind> detect_install_kind(const AppIdentity& app, const DetectSystem& system) {
    auto reported = system.running_executable();
    if (!reported) return std::nullopt;
    const fs::path exe = canonical_or_same(*reported);
    // Being set is what counts, so even an empty value skips the search for build folders. The
    // tests after it still apply.
    if (!system.env("OSTREL_UPDATE_DEV")) {
        // Walks up from the executable's folder: for /a/b/prog it tests /a/b, /a and then /. A
        // relative path ends when the parent becomes empty, but the root is its own parent, so
        // without the break inside an absolute path would loop forever.
        for (fs::path d = exe.parent_path(); !d.empty(); d = d.parent_path()) {
            if (marks_development_build(d)) return std::nullopt;
            if (d == d.parent_path()) break;
        }
    }
    if (!exe.has_parent_path()) return std::nullopt;
    // A copy in a folder the user cannot write belongs to a package manager
    // or an administrator; replacing its files is not ours to do.
    if (::access(exe.parent_path().c_str(), W_OK) != 0) return std::nullopt;
    // This comes before the installer lookup, so a copy beside portable.txt is Portable even if
    // the installer services would also claim it.
    if (is_file(exe.parent_path() / "portable.txt"))
        return InstallKind{InstallKind::Type::Portable, exe};
    const InstallerServices& services =
        system.installer ? *system.installer : platform_installer_services();
    if (copy_scope(app, exe, services, system.env))
        return InstallKind{InstallKind::Type::Registered, exe};
    if (is_file(exe)) return InstallKind{InstallKind::Type::Unregistered, exe};
    return std::nullopt;
}

// Portable and Unregistered copies both take the zip; only a Registered one is matched with the
// installer.
AssetKind asset_kind_for(InstallKind::Type type) {
    return type == InstallKind::Type::Registered ? AssetKind::Msi : AssetKind::PortableZip;
}

std::string_view asset_kind_label(AssetKind kind) {
    switch (kind) {
        case AssetKind::Msi:
            return "Installer (.msi)";
        case AssetKind::PortableZip:
            return "Portable (.zip)";
        case AssetKind::Dmg:
            return "Disk image (.dmg)";
        case AssetKind::AppImage:
            return "AppImage";
        case AssetKind::Deb:
            return "Debian package (.deb)";
        case AssetKind::Rpm:
            return "RPM package (.rpm)";
        case AssetKind::ArchPackage:
            return "Arch package (.pkg.tar.zst)";
        case AssetKind::Flatpak:
            return "Flatpak bundle";
        case AssetKind::Tarball:
            return "Tarball (.tar.gz)";
    }
    // Reached only for a value outside the enumerators. With no default case in the switch,
    // compilers can warn when a new kind has no label.
    return "";
}

// The tables are indexed by enumerator value, so their order must follow the enums, and a new
// enumerator needs its entry at the same position. Values 2 and 0 give "Linux x64"; macOS is named
// without an architecture.
std::string platform_text(TargetOs os, TargetArch arch) {
    static constexpr std::string_view oses[] = {"Windows", "macOS", "Linux", "FreeBSD"};
    static constexpr std::string_view arches[] = {"x64", "x86", "ARM64", "RISC-V"};
    if (os == TargetOs::MacOs) return "macOS";
    return fill("{} {}", oses[static_cast<int>(os)], arches[static_cast<int>(arch)]);
}

std::string release_version_text(const Release& release) {
    return release.version ? release.version->text() : release.tag;
}

// Compares the release with the version in the asset's name, then with the tag and file name in
// its URL. A source that holds no such information is passed over, but one that contradicts the
// release fails.
calvix::Expected<void, std::string> check_asset_matches_release(const AppIdentity& app,
                                                                const Release& release,
                                                                const ReleaseAsset& asset) {
    const std::string mismatch = fill("{}'s download does not match the advertised version {}.",
                                      app.display_name, release_version_text(release));
    if (release.version) {
        std::vector<std::string_view> names{app.id};
        names.insert(names.end(), app.other_exe_names.begin(), app.other_exe_names.end());
        // A name that does not parse or carries no version is let through. If there is version
        // text, it must parse and equal the release's version.
        if (auto parsed = parse_asset_name(asset.name, names); parsed && !parsed->version.empty()) {
            auto v = parse_version(parsed->version);
            if (!v || !same_version(*v, *release.version)) return std::unexpected(mismatch);
        }
    }
    constexpr std::string_view marker = "/releases/download/";
    const std::size_t at = asset.url.find(marker);
    if (at == std::string::npos) return {};
    std::string_view rest = std::string_view(asset.url).substr(at + marker.size());
    const std::size_t slash = rest.find('/');
    // For v1.4.0/app.zip after the marker, the tag is v1.4.0 and the file app.zip. With no slash,
    // slash is npos, so the tag is the whole rest and file stays unset.
    const std::string_view tag = rest.substr(0, slash);
    std::optional<std::string_view> file;
    if (slash != rest.npos) {
        std::string_view after = rest.substr(slash + 1);
        file = after.substr(0, after.find('/'));
    }
    // The exact tag is tried first, which also works for a release without a parsed version.
    // Otherwise a differently spelled tag passes if it parses to the same version; an empty tag
    // always fails.
    bool tag_ok = !tag.empty() && tag == release.tag;
    if (!tag_ok && !tag.empty() && release.version) {
        auto v = parse_version(tag);
        tag_ok = v && same_version(*v, *release.version);
    }
    if (!tag_ok) return std::unexpected(mismatch);
    if (file && !file->empty() && *file != asset.name)
        return std::unexpected(fill("{}'s download URL filename does not match selected asset {}.",
                                    app.display_name, asset.name));
    return {};
}

bool is_app_executable(const AppIdentity& app, const fs::path& path) {
    const std::string last = path.filename().string();
    std::string stem = last;
    // Only the last extension is cut, so Tool.EXE becomes Tool, and a leading dot is kept. Without
    // this test ".." would be cut to ".", as its last dot is at position 1.
    if (last != "..")
        if (auto dot = last.rfind('.'); dot != std::string::npos && dot != 0)
            stem = last.substr(0, dot);
    if (equal_ascii_case(stem, app.id)) return true;
    return std::ranges::any_of(app.other_exe_names,
                               [&](std::string_view n) { return equal_ascii_case(stem, n); });
}

// Works out where the given executable would keep its cache and demands that it is the folder in
// use now.
calvix::Expected<void, std::string> check_data_location(const AppIdentity& app,
                                                        const fs::path& cache_dir,
                                                        const fs::path& executable,
                                                        const EnvLookup& env) {
    const std::string refusal = fill(
        "{} can't update itself while it keeps its files in {}; download the new version "
        "instead",
        app.display_name, cache_dir.string());
    auto theirs = locations_for_executable(app.display_name, executable, env);
    if (!theirs) return std::unexpected(refusal);
    std::error_code e1, e2;
    // canonical resolves links, so two spellings of one folder compare equal, but both folders
    // must exist. The error codes are tested first because a failed call returns an empty path,
    // and two failures would otherwise look like a match.
    fs::path a = fs::canonical(theirs->cache, e1), b = fs::canonical(cache_dir, e2);
    if (e1 || e2 || a != b) return std::unexpected(refusal);
    return {};
}

// A failure before record_self_update returns directly, as nothing has been recorded yet. After
// it, every outcome must reach discard_self_update_record, so no early return belongs between the
// two.
calvix::Expected<void, std::string> run_update_plan(const UpdatePlan& plan) {
    const AppIdentity& app = plan.app;
    const Release& release = plan.release;
    // An empty std::function throws when called, hence the fallback to the process environment.
    const EnvLookup env = plan.env ? plan.env : process_env();
    // 1. Only a newer release is installed.
    if (plan.current_version) {
        // Refuses only when both versions are known; if either is missing, this step lets the
        // release through.
        if (auto running = effective_current_version(app.id, *plan.current_version);
            running && release.version && !is_newer(release.version, running))
            return std::unexpected(fill("{} {} is not newer than currently running version {}",
                                        app.display_name, release_version_text(release),
                                        running->text()));
    }
    // 2. The one file made for this kind of copy and platform.
    const AssetKind wanted = asset_kind_for(plan.kind.type);
    const std::string_view products[] = {app.id};
    const AssetKind kinds[] = {wanted};
    // The list of kinds holds just the wanted one, so another kind of package is never taken as a
    // substitute.
    auto picked = pick_platform_asset(release, products, plan.os, plan.arch, kinds);
    if (!picked)
        return std::unexpected(fill("{} {} has no {} for {}", app.display_name,
                                    release_version_text(release), asset_kind_label(wanted),
                                    platform_text(plan.os, plan.arch)));
    const ReleaseAsset asset = picked->first;
    // 3. It belongs to this release.
    if (auto ok = check_asset_matches_release(app, release, asset); !ok)
        return std::unexpected(ok.error());
    // 4. Downloaded and proved against the signed checksum list.
    DownloadJob job{plan.client,      downloads_dir(plan.locations), plan.control, plan.progress,
                    app.display_name, app.publish.public_key,        plan.clock};
    // The path and SHA-256 of this result go on into the helper's request below.
    auto download = download_verified_asset(job, release, asset);
    if (!download) return std::unexpected(download.error());
    // 5. The running program, which the helper is a copy of.
    auto running = plan.running_executable ? plan.running_executable() : running_executable();
    if (!running) return std::unexpected(running.error());
    // 6. The copy may be replaced by this program's helper.
    if (auto ok = check_update_signature(app); !ok) return ok;
    if (plan.kind.type == InstallKind::Type::Registered) {
        if (auto ok = check_installer_setup(app, plan.kind.executable,
                                            platform_installer_services(), env);
            !ok)
            return ok;
    }
    if (!is_app_executable(app, plan.kind.executable))
        return std::unexpected(
            fill("the update helper only finishes {}'s own update", app.display_name));
    if (auto ok = check_data_location(app, plan.locations.cache, plan.kind.executable, env); !ok)
        return ok;
    // 7 and 8.
    if (plan.update_plan_hook)
        if (auto ok = plan.update_plan_hook(); !ok) return ok;
    // Kind 4 means installing and has no byte counts. It is sent once the checks and the hook have
    // passed.
    if (plan.progress) plan.progress({4, 0, 0});
    // 9 to 12: recorded, then handed to the helper; a helper that could not
    // start leaves no record behind.
    record_self_update(plan.locations.data, release);
    // Zero stands for this very process; a caller may name another one.
    const int pid = plan.process_id != 0 ? plan.process_id : static_cast<int>(::getpid());
    // Starts out as success, so each branch below has to assign it.
    calvix::Expected<void, std::string> started;
    if (plan.kind.type == InstallKind::Type::Registered) {
        started = std::unexpected(std::string("this update can't be finished here"));
    } else if (!plan.kind.executable.has_parent_path()) {
        started = std::unexpected(fill("{} isn't in a folder", app.display_name));
    } else {
        FinishRequest request{pid,
                              plan.kind.executable,
                              download->path,
                              plan.locations.cache / "launcher-update",
                              download->sha256,
                              plan.locations.data};
        started = spawn_update_helper(app.id, *running, plan.locations.cache, request);
    }
    // Needs the same data folder that record_self_update was given, or the record would not be
    // found.
    return discard_self_update_record(plan.locations.data, std::move(started));
}

}  // namespace ostrel::update
