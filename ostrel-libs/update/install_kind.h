// ostrel-libs/update/install_kind.h — whether and how this copy can replace
// itself (its install kind), and the update plan that, once the user has
// accepted an offer, downloads and proves the release's file, checks the
// copy, records the update and starts the update helper.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "ostrel-libs/update/app_identity.h"
#include "ostrel-libs/update/asset_name.h"
#include "ostrel-libs/update/download.h"
#include "ostrel-libs/update/locations.h"
#include "ostrel-libs/update/release_feed.h"
#include "ostrel-libs/update/src/http.h"
#include "ostrel-libs/update/src/installed_copy.h"

namespace ostrel::update {

struct InstallKind {
    // Registered: an installer's registration names this copy (never on
    // this platform). Portable: "portable.txt" lies beside the executable.
    // Unregistered: a loose executable.
    enum class Type : std::uint8_t { Registered, Portable, Unregistered };
    Type type = Type::Unregistered;
    std::filesystem::path executable;  // canonical when it could be resolved
    friend bool operator==(const InstallKind&, const InstallKind&) = default;
};

// What detection asks of the system (tests pass their own).
struct DetectSystem {
    std::function<calvix::Expected<std::filesystem::path, std::string>()> running_executable;
    EnvLookup env;
    const InstallerServices* installer = nullptr;  // null: the platform's own
    static DetectSystem real();
};

std::optional<InstallKind> detect_install_kind(const AppIdentity& app);
std::optional<InstallKind> detect_install_kind(const AppIdentity& app, const DetectSystem& system);

// A folder of a build tree: the copy there is a development build.
bool marks_development_build(const std::filesystem::path& folder);

AssetKind asset_kind_for(InstallKind::Type type);
std::string_view asset_kind_label(AssetKind kind);
std::string platform_text(TargetOs os, TargetArch arch);

calvix::Expected<void, std::string> check_asset_matches_release(const AppIdentity& app,
                                                                const Release& release,
                                                                const ReleaseAsset& asset);
bool is_app_executable(const AppIdentity& app, const std::filesystem::path& path);
calvix::Expected<void, std::string> check_data_location(const AppIdentity& app,
                                                        const std::filesystem::path& cache_dir,
                                                        const std::filesystem::path& executable,
                                                        const EnvLookup& env);

// The release's version as the messages name it: its version's canonical
// text, or the tag when it has none.
std::string release_version_text(const Release& release);

struct UpdatePlan {
    const AppIdentity& app;
    const InstallKind& kind;
    const Release& release;
    TargetOs os = TargetOs::Linux;
    TargetArch arch = TargetArch::X86_64;
    const HttpClient& client;
    const UpdateLocations& locations;
    const DownloadControl& control;
    ProgressFn progress;
    std::function<calvix::Expected<void, std::string>()> update_plan_hook;
    std::optional<std::string> current_version;  // absent: no newer test
    // The system's answers; tests name a stand-in executable and a process
    // to wait for.
    std::function<calvix::Expected<std::filesystem::path, std::string>()> running_executable;
    int process_id = 0;  // 0: this process
    EnvLookup env;       // empty: the process environment
    DownloadClock clock = DownloadClock::real();
};

// Success: the update is recorded and the helper runs; it finishes once
// this program has exited.
calvix::Expected<void, std::string> run_update_plan(const UpdatePlan& plan);

}  // namespace ostrel::update
