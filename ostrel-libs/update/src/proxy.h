// ostrel-libs/update/src/proxy.h — the proxy the updater's requests go
// through: taken from the environment variables command-line tools use, in
// their usual order. The desktop proxy settings of other platforms sit behind
// SystemProxySource, which answers nothing on Linux.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::update {

enum class ProxyProtocol : std::uint8_t { Http, Https, Socks4, Socks4a, Socks5, Socks5h };

enum class NoProxyKind : std::uint8_t { Exact, Prefix, Suffix, Any };

struct NoProxyEntry {
    NoProxyKind kind{};
    std::string text;  // ASCII lower case
    friend bool operator==(const NoProxyEntry&, const NoProxyEntry&) = default;
};

struct ProxySetting {
    ProxyProtocol protocol = ProxyProtocol::Http;
    std::string host;
    std::uint16_t port = 0;
    std::optional<std::string> user, password;
    std::vector<NoProxyEntry> no_proxy;
    bool from_environment = true;
};

// The environment as the proxy lookup sees it (tests pass their own).
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

std::optional<ProxySetting> proxy_settings();
std::optional<ProxySetting> proxy_settings_from(const EnvironmentReader& env);

NoProxyEntry make_no_proxy_entry(std::string_view piece);
// True when a request to `host` (no port, brackets kept) skips the proxy.
bool bypasses_proxy(const ProxySetting& proxy, std::string_view host);
// The scheme name a client library understands: "http", "socks5h", ...
std::string_view proxy_scheme(ProxyProtocol protocol);
std::string_view proxy_protocol_text(ProxyProtocol protocol);

}  // namespace ostrel::update
