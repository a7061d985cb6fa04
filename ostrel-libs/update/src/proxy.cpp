// ostrel-libs/update/src/proxy.cpp — reading the proxy from the environment.
#include "ostrel-libs/update/src/proxy.h"

#include <array>
#include <charconv>
#include <cstdlib>

#include "ostrel-libs/update/src/fill.h"
#include "ostrel-libs/update/update_log.h"
#include "ostrel-libs/update/version.h"

namespace ostrel::update {
namespace {

constexpr std::string_view log_target = "ostrel_update::proxy";

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b < 0x80         ? 1
                        : (b >> 5) == 6  ? 2
                        : (b >> 4) == 14 ? 3
                        : (b >> 3) == 30 ? 4
                                         : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
        i += n;
    }
    return true;
}

std::optional<ProxyProtocol> protocol_of(std::string_view scheme) {
    std::string s = lower(scheme);
    if (s == "http") return ProxyProtocol::Http;
    if (s == "https") return ProxyProtocol::Https;
    if (s == "socks4") return ProxyProtocol::Socks4;
    if (s == "socks4a") return ProxyProtocol::Socks4a;
    if (s == "socks5" || s == "socks") return ProxyProtocol::Socks5;
    if (s == "socks5h") return ProxyProtocol::Socks5h;
    return std::nullopt;
}

std::uint16_t default_port(ProxyProtocol p) {
    return p == ProxyProtocol::Http ? 80 : p == ProxyProtocol::Https ? 443 : 1080;
}

std::string percent_decode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        int v = 0;
        if (s[i] == '%' && i + 2 < s.size() &&
            std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16).ptr == s.data() + i + 3) {
            out += static_cast<char>(v);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::optional<ProxySetting> parse_proxy_url(std::string_view url) {
    ProxySetting p;
    std::size_t sep = url.find("://");
    if (sep != url.npos) {
        auto protocol = protocol_of(url.substr(0, sep));
        if (!protocol) return std::nullopt;
        p.protocol = *protocol;
        url.remove_prefix(sep + 3);
    }
    url = url.substr(0, url.find('/'));
    if (std::size_t at = url.rfind('@'); at != url.npos) {
        std::string_view userinfo = url.substr(0, at);
        std::size_t colon = userinfo.find(':');
        p.user = percent_decode(userinfo.substr(0, colon));
        if (colon != userinfo.npos) p.password = percent_decode(userinfo.substr(colon + 1));
        url.remove_prefix(at + 1);
    }
    std::string_view host = url, port;
    if (url.starts_with("[")) {
        std::size_t close = url.find(']');
        if (close == url.npos) return std::nullopt;
        host = url.substr(0, close + 1);
        std::string_view after = url.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return std::nullopt;
            port = after.substr(1);
        }
    } else if (std::size_t colon = url.rfind(':'); colon != url.npos) {
        host = url.substr(0, colon);
        port = url.substr(colon + 1);
    }
    if (host.empty() || host.find_first_of(" \t@") != host.npos) return std::nullopt;
    p.host = std::string(host);
    p.port = default_port(p.protocol);
    if (!port.empty()) {
        std::uint16_t n = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), n);
        if (ec != std::errc{} || end != port.data() + port.size()) return std::nullopt;
        p.port = n;
    }
    return p;
}

}  // namespace

std::string_view proxy_scheme(ProxyProtocol protocol) {
    static constexpr std::array<std::string_view, 6> names{"http",    "https",  "socks4",
                                                           "socks4a", "socks5", "socks5h"};
    return names[static_cast<std::size_t>(protocol)];
}

std::string_view proxy_protocol_text(ProxyProtocol protocol) {
    static constexpr std::array<std::string_view, 6> names{"HTTP",    "HTTPS",  "SOCKS4",
                                                           "SOCKS4a", "SOCKS5", "SOCKS5h"};
    return names[static_cast<std::size_t>(protocol)];
}

NoProxyEntry make_no_proxy_entry(std::string_view piece) {
    if (piece == "*") return {NoProxyKind::Any, "*"};
    if (piece.starts_with(".")) return {NoProxyKind::Suffix, lower(piece)};
    if (piece.starts_with("*")) return {NoProxyKind::Suffix, lower(piece.substr(1))};
    if (piece.ends_with("*"))
        return {NoProxyKind::Prefix, lower(piece.substr(0, piece.size() - 1))};
    if (piece.ends_with(".")) return {NoProxyKind::Prefix, lower(piece)};
    return {NoProxyKind::Exact, lower(piece)};
}

bool bypasses_proxy(const ProxySetting& proxy, std::string_view host) {
    std::string h = lower(host);
    for (const auto& e : proxy.no_proxy) {
        switch (e.kind) {
            case NoProxyKind::Any:
                return true;
            case NoProxyKind::Exact:
                if (h == e.text) return true;
                break;
            case NoProxyKind::Prefix:
                if (h.starts_with(e.text)) return true;
                break;
            case NoProxyKind::Suffix:
                if (h.ends_with(e.text)) return true;
                break;
        }
    }
    return false;
}

std::optional<ProxySetting> proxy_settings_from(const EnvironmentReader& env) {
    static constexpr std::array<const char*, 6> variables{
        "ALL_PROXY", "all_proxy", "HTTPS_PROXY", "https_proxy", "HTTP_PROXY", "http_proxy"};
    for (const char* name : variables) {
        auto value = env(name);
        if (!value || !valid_utf8(*value)) continue;
        auto proxy = parse_proxy_url(trim_unicode_space(*value));
        if (!proxy) {
            // An unreadable proxy is not a reason to connect around the user's choice
            // silently; the next variable may still name a good one.
            continue;
        }
        auto list = env("NO_PROXY");
        if (!list || !valid_utf8(*list)) list = env("no_proxy");
        if (list && valid_utf8(*list)) {
            std::string_view rest = *list;
            while (true) {
                std::size_t comma = rest.find(',');
                std::string_view piece = trim_unicode_space(rest.substr(0, comma));
                if (!piece.empty()) proxy->no_proxy.push_back(make_no_proxy_entry(piece));
                if (comma == rest.npos) break;
                rest.remove_prefix(comma + 1);
            }
        }
        // A server on this machine is never reached through a proxy.
        for (const char* loopback : {"localhost", "127.0.0.1", "[::1]"})
            proxy->no_proxy.push_back({NoProxyKind::Exact, loopback});
        log_line(LogLevel::Info, log_target,
                 fill("HTTP proxy: {} {}:{} (from environment variables)",
                      proxy_protocol_text(proxy->protocol), proxy->host, proxy->port));
        return proxy;
    }
    // The desktop proxy settings of other platforms have no counterpart here.
    return std::nullopt;
}

std::optional<ProxySetting> proxy_settings() {
    return proxy_settings_from([](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    });
}

}  // namespace ostrel::update
