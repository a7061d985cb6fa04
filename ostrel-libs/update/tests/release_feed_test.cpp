// ostrel-libs/update/tests/release_feed_test.cpp — choosing the release and
// checking the links and names the feed carries.
#include "ostrel-libs/update/release_feed.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace ostrel::update {
namespace {

// Feeds hand-built release lists to parse_release_list and checks which release is chosen and what
// becomes of its fields, page link and assets. entry makes a minimal valid release that a test
// then alters, and choose serialises the entries, parses them against the shared site and unwraps
// the result. The last test checks the file name rule directly.
const FeedSite site{"https://github.com", "maker/calvix"};
const std::string page = "https://github.com/maker/calvix/releases";
// Must stay below page: objects at namespace scope in one file are initialised in the order they
// are defined.
const std::string dl = page + "/download/";

nlohmann::json entry(const std::string& tag) {
    return {
        {"tag_name", tag}, {"html_url", page + "/tag/" + tag}, {"assets", nlohmann::json::array()}};
}

// A parse error is recorded as a test failure and then returned as nullopt, the same value as a
// list with no eligible release. A test that expects nullopt therefore still fails on an error.
std::optional<Release> choose(const std::vector<nlohmann::json>& entries,
                              bool prereleases = false) {
    auto r = parse_release_list(nlohmann::json(entries).dump(), site, prereleases);
    EXPECT_TRUE(r) << (r ? "" : r.error());
    return r ? *r : std::nullopt;
}

TEST(ReleaseFeed, AnswersThatAreNotAList) {
    EXPECT_EQ(parse_release_list("{\"message\":\"Not Found\"}", site, false).error(),
              "unexpected answer from GitHub");
    auto bad = parse_release_list("[1,", site, false);
    ASSERT_FALSE(bad);
    EXPECT_TRUE(bad.error().starts_with("unreadable answer from GitHub (")) << bad.error();
    // An empty list is a success that holds no release, unlike the two errors above.
    auto empty = parse_release_list("[]", site, false);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(*empty);
}

TEST(ReleaseFeed, ChoosesHighestEligibleVersion) {
    auto pre = entry("v9.0.0");
    pre["prerelease"] = true;
    auto draft = entry("v8.0.0");
    draft["draft"] = true;
    // Most entries would beat 1.2.0 on number alone, so each must be passed over for another
    // reason. 2.0.0-beta.1 carries no prerelease flag, which shows that the suffix in the version
    // is enough to exclude it. The entry with a message and the bare 5 show that a malformed entry
    // is skipped without failing the list.
    auto r = choose({entry("v1.2.0"),
                     entry("1.2.0"),
                     pre,
                     draft,
                     entry("2.0.0-beta.1"),
                     entry("v1.1.9"),
                     {{"message", "x"}, {"tag_name", "v7.0.0"}},
                     entry("v" + std::string(64, '1')),
                     5});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->tag, "v1.2.0");  // equal versions: the first stays
    EXPECT_EQ(r->version->text(), "1.2.0");
    auto with_pre = choose({entry("v1.2.0"), pre}, true);
    ASSERT_TRUE(with_pre);
    EXPECT_EQ(with_pre->tag, "v9.0.0");
    EXPECT_TRUE(with_pre->prerelease);
}

TEST(ReleaseFeed, TagLengthLimit) {
    // 6 + 58 = 64 characters, the longest tag accepted; one more is refused. The suffix makes it a
    // pre-release, hence the true passed to choose.
    std::string tag64 = "1.0.0-" + std::string(58, 'a');
    EXPECT_TRUE(choose({entry(tag64)}, true));
    EXPECT_FALSE(choose({entry(tag64 + "a")}, true));
}

TEST(ReleaseFeed, FieldsAreCutAndDefaulted) {
    auto e = entry("v1.0.0");
    e["name"] = std::string(121, 'n');
    // The two-byte character makes 65,537 bytes. It is dropped whole, so the result has no broken
    // UTF-8 before the ellipsis.
    e["body"] = std::string(65535, 'b') + "\u00e9";  // the cut falls inside a character
    e["published_at"] = " 2024-03-01T12:00:00+01:00 ";
    auto r = choose({e});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->name, std::string(120, 'n') + "\u2026");
    EXPECT_EQ(r->body, std::string(65535, 'b') + "\u2026");
    // 12:00 at +01:00 is 11:00 UTC; the spaces around the text are ignored.
    EXPECT_EQ(r->published_at, 1709290800);
    e["name"] = "";
    e["published_at"] = "yesterday";
    r = choose({e});
    // An empty name falls back to the tag, and an unreadable date leaves the time unset.
    EXPECT_EQ(r->name, "v1.0.0");
    EXPECT_FALSE(r->published_at);
}

TEST(ReleaseFeed, ReleasePageLinks) {
    struct Case {
        std::string url;
        bool kept;
    } cases[] = {
        {page, true},
        {page + "/tag/v1.2.0", true},
        {page + "/tag/../x", false},
        {page + "/tag/v1?x", false},
        {page + "/tag/v%31", false},
        {page + "/", false},
        {page + "x", false},
        {"https://evil.example/maker/calvix/releases/tag/v1", false},
        {"https://user@github.com/maker/calvix/releases", false},
        {"http://github.com/maker/calvix/releases", false},
        {page + "/tag/a b", false},
    };
    for (const auto& c : cases) {
        auto e = entry("v1.0.0");
        e["html_url"] = c.url;
        auto r = choose({e});
        ASSERT_TRUE(r);
        // A refused link does not cost the release its place: it is replaced by the site's general
        // releases page.
        EXPECT_EQ(r->html_url, c.kept ? c.url : page) << c.url;
    }
}

TEST(ReleaseFeed, AssetsAreCheckedOneByOne) {
    auto asset = [](const std::string& name, const std::string& url) {
        return nlohmann::json{{"name", name}, {"browser_download_url", url}, {"size", 10}};
    };
    auto e = entry("v1.0.0");
    // Apart from a.zip and i.zip, each entry breaks one rule, in its name, in its link or by not
    // being an object. It is left out alone, without spoiling its neighbours.
    e["assets"] = {
        asset("a.zip", dl + "v1.0.0/a.zip"),   asset("b.zip", dl + "v1.0.0/x/b.zip"),
        asset("c.zip", dl + "../c.zip"),       asset("d.zip", dl + "v1.0.0/.d.zip"),
        asset("e:zip", dl + "v1.0.0/e.zip"),   asset("f.zip", dl + "v1.0.0%2ff.zip"),
        asset("g.zip", dl + "v1.0.0/g.zip?x"), asset("h.zip", "https://evil.example/v1.0.0/h.zip"),
        asset("i.zip", dl + "v1.0.0/i.zip"),   "not an object",
    };
    // Index 8 is i.zip. Its upper-case digest is accepted and comes back in lower case without the
    // prefix.
    e["assets"][8]["digest"] = "sha256:" + std::string(64, 'A');
    // Another digest kind or a negative size does not drop the asset: a.zip stays, with no digest
    // and size 0.
    e["assets"][0]["digest"] = "sha512:" + std::string(64, 'a');
    e["assets"][0]["size"] = -1;
    auto r = choose({e});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->assets.size(), 2u);
    EXPECT_EQ(r->assets[0].name, "a.zip");
    EXPECT_FALSE(r->assets[0].digest);
    EXPECT_EQ(r->assets[0].size, 0u);
    EXPECT_EQ(r->assets[1].name, "i.zip");
    EXPECT_EQ(r->assets[1].digest, std::string(64, 'a'));
    EXPECT_EQ(r->assets[1].size, 10u);
}

TEST(ReleaseFeed, SafeFileNames) {
    struct Case {
        std::string name;
        bool safe;
    } cases[] = {
        {"calvix 1.zip", true},
        {"", false},
        {".hidden", false},
        {"..", false},
        {"a/b", false},
        {"a\\b", false},
        {"a\x01", false},
        {"a\u0085", false},
        {"a?", false},
        {std::string(200, 'a'), true},
        {std::string(201, 'a'), false},
    };
    // The limit is 200 characters, so 201 fails; a space inside the name is allowed.
    for (const auto& c : cases) EXPECT_EQ(is_safe_file_name(c.name), c.safe) << c.name;
}

}  // namespace
}  // namespace ostrel::update
