// ostrel-libs/update/src/installed_copy.h — how an installer registered the
// running copy, read from the system registry and the installer database of
// the platform that has them. They sit behind InstallerServices, which
// answers nothing on this platform (so no copy is ever registered here);
// tests pass a fake registry and a fake query runner.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "ostrel-libs/update/app_identity.h"
#include "ostrel-libs/update/locations.h"

namespace ostrel::update {

enum class InstallScope : std::uint8_t { PerUser = 0, PerMachine = 1 };
enum class CopyScope : std::uint8_t { PerUser, PerMachine, Both, UserFolder };

// The three views, always visited in this order: the machine's 64-bit and
// 32-bit views (PerMachine), then the user's (PerUser).
enum class RegistryView : std::uint8_t { Machine64, Machine32, User };
inline constexpr RegistryView registry_views[] = {RegistryView::Machine64, RegistryView::Machine32,
                                                  RegistryView::User};
InstallScope scope_of(RegistryView view);

class InstallerServices {
  public:
    virtual ~InstallerServices() = default;
    // A value of a key as text (`value` empty: the key's default value).
    virtual std::optional<std::string> read_text(RegistryView view, std::string_view key,
                                                 std::string_view value) const = 0;
    virtual bool key_exists(RegistryView view, std::string_view key) const = 0;
    virtual std::vector<std::string> subkeys(RegistryView view, std::string_view key) const = 0;
    // The installer's context numbers for a product code, one a line, or
    // why the query did not run to completion.
    virtual calvix::Expected<std::string, std::string> query_contexts(
        std::string_view product_code) const = 0;
};

// The platform's services: on this platform every key is absent and every
// query fails.
const InstallerServices& platform_installer_services();

// The publisher name the maker's installers register under.
inline constexpr std::string_view publisher_name = "Pellora";

bool is_product_code(std::string_view text);

// The file system's canonical form of `p`, or `p` itself when it cannot be
// resolved (it does not exist, access is denied).
std::filesystem::path canonical_or_same(const std::filesystem::path& p);

std::optional<CopyScope> copy_scope(const AppIdentity& app, const std::filesystem::path& exe,
                                    const InstallerServices& services, const EnvLookup& env);

// The installer product to update for the copy: absent for a per-user
// folder copy, or a refusal meant for the user.
struct InstallerProduct {
    InstallScope scope{};
    std::string product_code;
    friend bool operator==(const InstallerProduct&, const InstallerProduct&) = default;
};
calvix::Expected<std::optional<InstallerProduct>, std::string> installer_product_of_copy(
    const AppIdentity& app, const std::filesystem::path& exe, const InstallerServices& services,
    const EnvLookup& env);
std::vector<std::string> find_installed_copy(const AppIdentity& app,
                                             const InstallerServices& services);
calvix::Expected<std::optional<InstallerProduct>, std::string> decide_installer_product(
    CopyScope scope, const std::vector<std::string>& product_codes,
    const InstallerServices& services);

// The installer context of one product code, or a refusal; a query that
// cannot run leaves the decision to the uninstall records.
calvix::Expected<InstallScope, std::string> installer_context(std::string_view product_code,
                                                              const InstallerServices& services);
std::vector<InstallScope> registered_scopes(std::string_view product_code,
                                            const InstallerServices& services);

calvix::Expected<void, std::string> check_installer_setup(const AppIdentity& app,
                                                          const std::filesystem::path& executable,
                                                          const InstallerServices& services,
                                                          const EnvLookup& env);

}  // namespace ostrel::update
