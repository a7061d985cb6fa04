// ostrel-libs/update/src/installed_copy.cpp — the installed-copy lookup and
// the installer context of one product, over InstallerServices.
#include "ostrel-libs/update/src/installed_copy.h"

#include <algorithm>
#include <system_error>

#include "ostrel-libs/update/asset_name.h"
#include "ostrel-libs/update/src/fill.h"
#include "ostrel-libs/update/update_log.h"
#include "ostrel-libs/update/version.h"

namespace ostrel::update {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view uninstall_key =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr std::string_view unconfirmed_context =
    "Windows could not confirm who this app is installed for. No changes were made. Try the "
    "app's installer instead.";
constexpr std::string_view both_contexts =
    "This app is installed for both your account and everyone. Use its installer to choose "
    "which copy to update.";
constexpr std::string_view listed_wrongly =
    "Windows lists this app's installation more than once or not at all, so it can't tell "
    "which copy to update. Use the app's installer instead.";

class NoInstaller final : public InstallerServices {
  public:
    std::optional<std::string> read_text(RegistryView, std::string_view,
                                         std::string_view) const override {
        return std::nullopt;
    }
    bool key_exists(RegistryView, std::string_view) const override { return false; }
    std::vector<std::string> subkeys(RegistryView, std::string_view) const override { return {}; }
    calvix::Expected<std::string, std::string> query_contexts(std::string_view) const override {
        return std::unexpected(std::string("there is no Windows Installer on this system"));
    }
};

// Components compared one by one: repeated separators and "." parts make no
// difference, a drive letter compares without regard to case.
std::vector<std::string> components(const fs::path& p) {
    std::string text = p.string();
    std::replace(text.begin(), text.end(), '\\', '/');
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t slash = text.find('/', start);
        std::string part = text.substr(start, slash == text.npos ? text.npos : slash - start);
        if (!part.empty() && part != ".") out.push_back(part);
        if (slash == text.npos) break;
        start = slash + 1;
    }
    if (!out.empty() && out[0].size() == 2 && out[0][1] == ':' && out[0][0] >= 'a' &&
        out[0][0] <= 'z')
        out[0][0] = static_cast<char>(out[0][0] - 'a' + 'A');
    return out;
}

bool same_components(const fs::path& a, const fs::path& b) {
    return components(a) == components(b);
}

std::string trim_quotes(std::string_view text) {
    text = trim_unicode_space(text);
    while (!text.empty() && text.front() == '"') text.remove_prefix(1);
    while (!text.empty() && text.back() == '"') text.remove_suffix(1);
    return std::string(trim_unicode_space(text));
}

struct AppPath {
    InstallScope scope;
    fs::path path;
};

std::vector<AppPath> app_paths_entries(const AppIdentity& app, const InstallerServices& services) {
    std::vector<std::string_view> names{app.id};
    names.insert(names.end(), app.other_exe_names.begin(), app.other_exe_names.end());
    std::vector<AppPath> out;
    for (std::string_view name : names) {
        const std::string key =
            fill("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\{}.exe", name);
        for (RegistryView view : registry_views) {
            auto value = services.read_text(view, key, "");
            if (!value) continue;
            std::string text = trim_quotes(*value);
            std::error_code ec;
            if (text.empty() || !fs::is_regular_file(fs::status(text, ec))) continue;
            AppPath entry{scope_of(view), canonical_or_same(text)};
            bool known = std::ranges::any_of(out, [&](const AppPath& e) {
                return e.scope == entry.scope && same_components(e.path, entry.path);
            });
            if (!known) out.push_back(std::move(entry));
        }
    }
    return out;
}

}  // namespace

fs::path canonical_or_same(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::canonical(p, ec);
    return ec ? p : c;
}

InstallScope scope_of(RegistryView view) {
    return view == RegistryView::User ? InstallScope::PerUser : InstallScope::PerMachine;
}

const InstallerServices& platform_installer_services() {
    static const NoInstaller none;
    return none;
}

bool is_product_code(std::string_view text) {
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
    for (std::size_t i = 1; i < 37; ++i) {
        const char c = text[i];
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (dash ? c != '-' : !hex) return false;
    }
    return true;
}

std::optional<CopyScope> copy_scope(const AppIdentity& app, const fs::path& exe_given,
                                    const InstallerServices& services, const EnvLookup& env) {
    const fs::path exe = canonical_or_same(exe_given);
    const bool launcher = app.id == "pellora-launcher";
    bool folder_match = false;
    if (exe.has_parent_path()) {
        const fs::path parent = exe.parent_path();
        const std::string vendor_key = fill("Software\\{}\\{}", publisher_name, app.display_name);
        if (auto dir = services.read_text(RegistryView::User, vendor_key, "InstallDir")) {
            std::string text(trim_unicode_space(*dir));
            if (!text.empty() && same_components(parent, canonical_or_same(text)))
                folder_match = true;
        }
        if (auto base = local_app_data_dir(env)) {
            fs::path programs = canonical_or_same(*base / "Programs" / app.display_name);
            if (same_components(parent, programs)) folder_match = true;
        }
    }
    if (launcher && folder_match) return CopyScope::UserFolder;
    std::optional<CopyScope> scope;
    for (const AppPath& entry : app_paths_entries(app, services)) {
        if (!same_path_ignoring_case(entry.path, exe)) continue;
        const CopyScope this_one =
            entry.scope == InstallScope::PerUser ? CopyScope::PerUser : CopyScope::PerMachine;
        if (!scope)
            scope = this_one;
        else if (*scope != this_one)
            scope = CopyScope::Both;
    }
    if (scope) return scope;
    if (folder_match) return CopyScope::UserFolder;
    return std::nullopt;
}

std::vector<std::string> find_installed_copy(const AppIdentity& app,
                                             const InstallerServices& services) {
    std::vector<std::string> out;
    for (RegistryView view : registry_views) {
        for (const std::string& name : services.subkeys(view, uninstall_key)) {
            const std::string key = std::string(uninstall_key) + "\\" + name;
            if (!services.key_exists(view, key)) continue;
            if (services.read_text(view, key, "Publisher").value_or("") != publisher_name) continue;
            const std::string shown = services.read_text(view, key, "DisplayName").value_or("");
            bool ours =
                shown == app.display_name ||
                std::ranges::find(app.other_display_names, shown) != app.other_display_names.end();
            if (ours && std::ranges::find(out, name) == out.end()) out.push_back(name);
        }
    }
    return out;
}

std::vector<InstallScope> registered_scopes(std::string_view code,
                                            const InstallerServices& services) {
    std::vector<InstallScope> out;
    for (RegistryView view : registry_views) {
        if (!services.key_exists(view, std::string(uninstall_key) + "\\" + std::string(code)))
            continue;
        if (std::ranges::find(out, scope_of(view)) == out.end()) out.push_back(scope_of(view));
    }
    return out;
}

calvix::Expected<InstallScope, std::string> installer_context(std::string_view code,
                                                              const InstallerServices& services) {
    if (!is_product_code(code)) return std::unexpected(std::string(unconfirmed_context));
    auto output = services.query_contexts(code);
    if (output) {
        std::optional<InstallScope> seen;
        std::string_view rest = *output;
        while (!rest.empty()) {
            std::size_t nl = rest.find('\n');
            std::string_view line = trim_unicode_space(rest.substr(0, nl));
            rest = nl == rest.npos ? std::string_view() : rest.substr(nl + 1);
            if (line.empty()) continue;
            if (line != "1" && line != "2" && line != "4")
                return std::unexpected(std::string(unconfirmed_context));
            const InstallScope s = line == "4" ? InstallScope::PerMachine : InstallScope::PerUser;
            if (seen && *seen != s) return std::unexpected(std::string(both_contexts));
            seen = s;
        }
        if (!seen) return std::unexpected(std::string(unconfirmed_context));
        return *seen;
    }
    log_line(
        LogLevel::Warn, "ostrel_update::msi_context",
        fill("Windows Installer context lookup for {} could not run: {}", code, output.error()));
    auto scopes = registered_scopes(code, services);
    if (scopes.size() != 1) return std::unexpected(std::string(unconfirmed_context));
    log_line(LogLevel::Info, "ostrel_update::msi_context",
             fill("{}: keeping the {} context of its uninstall record", code,
                  scopes[0] == InstallScope::PerUser ? "PerUser" : "PerMachine"));
    return scopes[0];
}

calvix::Expected<std::optional<InstallerProduct>, std::string> decide_installer_product(
    CopyScope scope, const std::vector<std::string>& codes, const InstallerServices& services) {
    switch (scope) {
        case CopyScope::UserFolder:
            return std::nullopt;
        case CopyScope::Both:
            return std::unexpected(std::string(
                "this app is registered both for your account and for everyone, so it can't "
                "tell which copy to update. Use the app's installer instead."));
        case CopyScope::PerUser:
        case CopyScope::PerMachine:
            break;
    }
    if (codes.size() != 1) return std::unexpected(std::string(listed_wrongly));
    auto context = installer_context(codes[0], services);
    if (!context) return std::unexpected(context.error());
    const InstallScope wanted =
        scope == CopyScope::PerUser ? InstallScope::PerUser : InstallScope::PerMachine;
    if (*context != wanted)
        return std::unexpected(std::string(
            "Windows lists this app for a different account setting than this copy, so it "
            "can't be sure which copy it would update. Use the app's installer instead."));
    return InstallerProduct{*context, codes[0]};
}

calvix::Expected<std::optional<InstallerProduct>, std::string> installer_product_of_copy(
    const AppIdentity& app, const fs::path& exe, const InstallerServices& services,
    const EnvLookup& env) {
    auto scope = copy_scope(app, exe, services, env);
    if (!scope)
        return std::unexpected(
            fill("{} isn't registered with the Windows Installer", app.display_name));
    std::vector<std::string> codes;
    for (auto& name : find_installed_copy(app, services))
        if (is_product_code(name)) codes.push_back(std::move(name));
    return decide_installer_product(*scope, codes, services);
}

calvix::Expected<void, std::string> check_installer_setup(const AppIdentity& app,
                                                          const fs::path& executable,
                                                          const InstallerServices& services,
                                                          const EnvLookup& env) {
    if (auto product = installer_product_of_copy(app, executable, services, env); !product)
        return std::unexpected(product.error());
    if (!executable.has_parent_path())
        return std::unexpected(fill("{} isn't in a folder", app.display_name));
    return {};
}

}  // namespace ostrel::update
