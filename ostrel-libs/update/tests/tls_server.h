// ostrel-libs/update/tests/tls_server.h — TLS for the updater's tests: a
// certificate authority and server certificates made for one run, and an
// HTTPS server on 127.0.0.1 that hands each request to the test's handler
// and sends back the whole answer the handler wrote.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ostrel-libs/update/tests/loopback_server.h"

namespace ostrel::update::testing {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

inline Key new_key() {
    // An elliptic-curve key on P-256, quick enough to make afresh for each authority.
    return Key(EVP_EC_gen("P-256"), EVP_PKEY_free);
}

// Without an issuer the certificate is self-signed: its own subject becomes the issuer name and
// its own key signs it. `ca` picks the serial number and the extensions.
inline Cert make_cert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuer_key, bool ca) {
    Cert cert(X509_new(), X509_free);
    // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    // Two certificates of one issuer may not share a serial number, so the authority takes 1 and
    // the server 2.
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), ca ? 1 : 2);
    // Valid from an hour ago to an hour ahead, so a small clock difference does no harm.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    // Copies the subject set just above when self-signed, so the subject has to be filled in
    // first.
    X509_set_issuer_name(cert.get(), X509_get_subject_name(issuer ? issuer : cert.get()));
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer ? issuer : cert.get(), cert.get(), nullptr, nullptr, 0);
    auto add = [&](int nid, const char* value) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        // X509_add_ext stores a copy, appended at the end for -1, so the extension made here is
        // still ours to free.
        X509_add_ext(cert.get(), ext, -1);
        X509_EXTENSION_free(ext);
    };
    if (ca) {
        add(NID_basic_constraints, "critical,CA:TRUE");
        add(NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        add(NID_subject_alt_name, "IP:127.0.0.1");
    }
    // Signing comes last because the signature covers every field and extension set above.
    X509_sign(cert.get(), issuer_key ? issuer_key : key, EVP_sha256());
    return cert;
}

inline void write_pem(const std::filesystem::path& file, X509* cert) {
    FILE* f = std::fopen(file.c_str(), "w");
    PEM_write_X509(f, cert);
    std::fclose(f);
}

// A complete answer with a Content-Length.
inline std::string http_answer(int status, std::string_view body,
                               std::string_view extra_headers = {}) {
    // Status 200 with body "abc" gives "Content-Length: 3", a blank line, then "abc". Each extra
    // header must bring its own "\r\n", since the blank line follows directly.
    return "HTTP/1.1 " + std::to_string(status) +
           " X\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
           std::string(extra_headers) + "\r\n" + std::string(body);
}

// One thread serves one connection at a time, with one request on each. The handler runs on that
// thread, so what it shares with the test's thread needs its own synchronisation.
class TlsServer {
  public:
    using Handler = std::function<std::string(const Request&)>;

    TlsServer(EVP_PKEY* key, X509* cert, Handler handler)
        : ctx_(SSL_CTX_new(TLS_server_method()), SSL_CTX_free), handler_(std::move(handler)) {
        // The context takes its own references to certificate and key, so the caller keeps
        // ownership of both.
        SSL_CTX_use_certificate(ctx_.get(), cert);
        SSL_CTX_use_PrivateKey(ctx_.get(), key);
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 8);
        // The port was left at 0, so the kernel chose a free one at bind; it is read back here for
        // base().
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, since serve() uses the context, the handler and the listening socket.
        // Clients can connect as soon as the constructor returns.
        thread_ = std::thread([this] { serve(); });
    }
    // Joined before the listening socket is closed, as LoopbackServer is.
    ~TlsServer() {
        ::shutdown(listener_, SHUT_RDWR);
        // The shutdown makes a waiting accept4 fail, which ends serve(). A connection in progress
        // is finished first, so this can wait for its client.
        thread_.join();
        ::close(listener_);
    }
    std::string base() const { return "https://127.0.0.1:" + std::to_string(port_); }
    std::string url(std::string_view path = "/sums") const { return base() + std::string(path); }

  private:
    void serve() {
        while (true) {
            int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) return;
            SSL* ssl = SSL_new(ctx_.get());
            SSL_set_fd(ssl, fd);
            // A failed handshake never reaches the handler; the loop goes on to the next client.
            if (SSL_accept(ssl) == 1) {
                char buf[4096];
                std::string req;
                // The head may arrive in several pieces, so reading goes on to the blank line that
                // ends it or until the peer stops.
                while (req.find("\r\n\r\n") == std::string::npos) {
                    int n = SSL_read(ssl, buf, sizeof buf);
                    if (n <= 0) break;
                    req.append(buf, static_cast<std::size_t>(n));
                }
                if (req.find("\r\n\r\n") != std::string::npos) {
                    std::string answer = handler_(parse_request_head(req));
                    std::string_view rest = answer;
                    // An empty answer from the handler writes nothing, so the client sees the
                    // connection end without a response.
                    while (!rest.empty()) {
                        int n = SSL_write(ssl, rest.data(), static_cast<int>(rest.size()));
                        if (n <= 0) break;
                        rest.remove_prefix(static_cast<std::size_t>(n));
                    }
                }
                SSL_shutdown(ssl);
            }
            // SSL_set_fd leaves the descriptor with the caller, so freeing the session does not
            // close it.
            SSL_free(ssl);
            ::close(fd);
        }
    }

    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx_;
    Handler handler_;
    int listener_ = -1, port_ = 0;
    std::thread thread_;
};

// A certificate authority made for the test, its file for the client's
// test seam, and a server certificate it signed for 127.0.0.1.
struct TestAuthority {
    // Members are initialised in the order declared: the keys first, then the authority, then the
    // leaf that the authority signs.
    Key ca_key = new_key(), server_key = new_key();
    Cert ca = make_cert(ca_key.get(), "Tessary Test CA", nullptr, nullptr, true);
    Cert leaf = make_cert(server_key.get(), "127.0.0.1", ca.get(), ca_key.get(), false);
    std::filesystem::path ca_file;
    explicit TestAuthority(std::filesystem::path file) : ca_file(std::move(file)) {
        write_pem(ca_file, ca.get());
    }
    ~TestAuthority() {
        // With an error code, remove does not throw out of the destructor on a filesystem error.
        std::error_code ec;
        std::filesystem::remove(ca_file, ec);
    }
};

}  // namespace ostrel::update::testing
