// ostrel-libs/update/checksums.cpp — reading the checksum list, checking its
// signature, and the asset download built on the checked download.
#include "ostrel-libs/update/checksums.h"

#include <openssl/evp.h>

#include <memory>

#include "ostrel-libs/update/src/fill.h"

namespace ostrel::update {
namespace {

// Establishes which SHA-256 a release asset must have and downloads the asset against it.
// signed_asset_digest fetches the checksum list and its signature from the release, checks the
// signature with the job's key, and reads digests from the list only after that.
// download_verified_asset passes the digest on to download_checked and returns it with the path.
// Lines of the list that can't be parsed are skipped, so a damaged entry shows up as a missing
// checksum. Errors are finished sentences handed up unchanged.
bool is_space_byte(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Turns pairs of hex digits into raw bytes, so "a3" becomes 10 * 16 + 3 = 163. Empty input gives
// an empty string rather than a failure, which is why the caller checks the length too.
std::optional<std::string> hex_bytes(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        auto nibble = [](char c) -> int {
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
        };
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// Exact match, first one wins. The pointer refers into the release and is good while its asset
// list is unchanged.
const ReleaseAsset* find_asset(const Release& release, std::string_view name) {
    for (const auto& a : release.assets)
        if (a.name == name) return &a;
    return nullptr;
}

std::string no_checksum(const ReleaseAsset& asset) {
    return fill(
        "the release publishes no checksum for {}, so it can't be verified and wasn't "
        "installed. Try again later, or report it on GitHub.",
        asset.name);
}

std::string not_signed_by_publisher(std::string_view app_name) {
    return fill("{} isn't signed by {}'s publisher", checksum_list_name, app_name);
}

}  // namespace

std::string_view built_in_public_key() {
    return OSTREL_UPDATE_PUBLIC_KEY;
}

// Reads one line in the style of sha256sum: a digest, white space, an optional "*", and a file
// name. Nullopt means the line is not an entry, which covers blank lines and a digest with no
// name.
std::optional<ChecksumEntry> parse_checksum_line(std::string_view line) {
    line = trim_unicode_space(line);
    std::size_t gap = 0;
    while (gap < line.size() && !is_space_byte(line[gap])) ++gap;
    if (gap == line.size()) return std::nullopt;
    std::string_view digest = line.substr(0, gap);
    if (!is_hex_digest(digest)) return std::nullopt;
    // The "*" is sha256sum's mark for binary mode and not part of the name; left in, it would keep
    // the entry from matching its asset.
    std::string_view rest = trim_unicode_space(line.substr(gap + 1));
    while (rest.starts_with("*")) rest.remove_prefix(1);
    if (!is_safe_file_name(rest)) return std::nullopt;
    ChecksumEntry entry{std::string(digest), std::string(rest)};
    // Folding to lower case lets digests be compared as plain strings, whatever case the list was
    // written in.
    for (char& c : entry.sha256)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    return entry;
}

std::vector<ChecksumEntry> parse_checksum_list(std::string_view text) {
    std::vector<ChecksumEntry> out;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        // Without a newline left, nl is npos and substr takes the whole remainder, so a last line
        // with no line break is still read.
        std::string_view line = text.substr(0, nl);
        if (line.ends_with("\r")) line.remove_suffix(1);
        if (auto entry = parse_checksum_line(line)) out.push_back(std::move(*entry));
        // Needed before the step below: npos + 1 wraps to 0, which would remove nothing and loop
        // for ever.
        if (nl == text.npos) break;
        text.remove_prefix(nl + 1);
    }
    return out;
}

bool ed25519_signature_valid(std::string_view message, std::string_view signature,
                             std::string_view public_key_hex) {
    auto key_bytes = hex_bytes(public_key_hex);
    // The sizes are settled before OpenSSL is handed pointers, since the key call is told to read
    // exactly 32 bytes.
    if (!key_bytes || key_bytes->size() != 32 || signature.size() != 64) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(key_bytes->data()), 32),
        EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 hashes internally, so OpenSSL wants a null digest here and the whole message in one
    // EVP_DigestVerify call.
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Success is exactly 1. OpenSSL may also return negative values for errors, which a plain
    // truth test would count as valid.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(),
                            reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}

calvix::Expected<std::string, std::string> signed_asset_digest(const DownloadJob& job,
                                                               const Release& release,
                                                               const ReleaseAsset& asset) {
    // Tested first, so a build without a key makes no request at all.
    if (job.public_key.empty())
        return std::unexpected(
            fill("this copy of {} isn't signed ({}), so it doesn't install updates", job.app_name,
                 "it carries no publisher key"));
    const ReleaseAsset* list = find_asset(release, checksum_list_name);
    if (!list) return std::unexpected(no_checksum(asset));
    auto text = fetch_text(job.client, list->url);
    if (!text)
        return std::unexpected(
            fill("couldn't fetch the release's checksums ({}). Try again", text.error()));
    // The fetch itself worked but brought no text, so this is reported as a missing checksum and
    // not as a network problem.
    if (!*text) return std::unexpected(no_checksum(asset));
    // The signature is binary, so it is fetched as bytes rather than text.
    const ReleaseAsset* sig = find_asset(release, checksum_signature_name);
    if (!sig) return std::unexpected(not_signed_by_publisher(job.app_name));
    std::string signature;
    auto outcome = job.client.get(
        is_loopback_http_url(sig->url) ? Agent::DirectApi : Agent::Api, sig->url, {},
        [](const HttpHead&) { return true; },
        [&](std::span<const char> bytes) {
            signature.append(bytes.data(), bytes.size());
            // A real signature has 64 bytes; the cap bounds what a wrong answer can pile up in
            // memory. Anything longer than 64 fails the length check in ed25519_signature_valid
            // anyway.
            return signature.size() <= 1024;
        });
    // No head means the server wasn't reached, which gets a "try again" message instead of the one
    // about a bad signature.
    if (!outcome.head)
        return std::unexpected(
            fill("couldn't fetch the release's checksums ({}). Try again",
                 fill("couldn't reach {} ({})", url_host(sig->url), outcome.error)));
    // The status is judged here because the head callback accepts everything. The signature is
    // checked over the same bytes that are parsed below, with no second fetch between.
    if (outcome.head->status != 200 || !outcome.error.empty() ||
        !ed25519_signature_valid(**text, signature, job.public_key))
        return std::unexpected(not_signed_by_publisher(job.app_name));
    // The first entry with the asset's name decides; later duplicates are not looked at.
    for (const auto& entry : parse_checksum_list(**text)) {
        if (entry.name != asset.name) continue;
        // The feed's digest is not authenticated; it may only agree.
        if (asset.digest && *asset.digest != entry.sha256)
            return std::unexpected(std::string(
                "the download doesn't match its published checksum, so it wasn't installed"));
        return entry.sha256;
    }
    return std::unexpected(no_checksum(asset));
}

calvix::Expected<VerifiedDownload, std::string> download_verified_asset(const DownloadJob& job,
                                                                        const Release& release,
                                                                        const ReleaseAsset& asset) {
    // The name is about to be joined to the downloads folder, so one that could lead elsewhere
    // must be turned away first.
    if (!is_safe_file_name(asset.name))
        return std::unexpected(std::string("the release has an unexpected file name"));
    auto digest = signed_asset_digest(job, release, asset);
    if (!digest) return std::unexpected(digest.error());
    std::filesystem::path destination = job.downloads_folder / asset.name;
    DownloadRequest request{job.client,
                            asset.url,
                            destination,
                            asset.size,
                            *digest,
                            job.control,
                            [&](const DownloadProgress& p) {
                                // Kind 1 passes through and everything else becomes 0. Kind 2 is
                                // thus kept for the report below, sent once the file has been
                                // verified.
                                if (job.progress)
                                    job.progress({p.kind == 1 ? 1u : 0u, p.done, p.total});
                            },
                            job.clock};
    auto result = download_checked(request);
    if (!result) return std::unexpected(result.error());
    if (job.progress) job.progress({2, 0, 0});
    return VerifiedDownload{std::move(destination), std::move(*digest)};
}

// For callers that need no later proof: the same work, with the digest dropped.
calvix::Expected<std::filesystem::path, std::string> download_release_asset(
    const DownloadJob& job, const Release& release, const ReleaseAsset& asset) {
    auto verified = download_verified_asset(job, release, asset);
    if (!verified) return std::unexpected(verified.error());
    return std::move(verified->path);
}

}  // namespace ostrel::update
