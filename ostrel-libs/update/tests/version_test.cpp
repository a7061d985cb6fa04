// ostrel-libs/update/tests/version_test.cpp — reading and comparing versions.
#include "ostrel-libs/update/version.h"

#include <gtest/gtest.h>

namespace ostrel::update {
namespace {

// Runs tables of strings through parse_version and compares the canonical text, or the lack of
// one, with each row's expectation. Later tests hand parsed values to is_newer and
// is_local_prerelease, so they depend on the reading rules pinned here. A missing patch number is
// filled in (1.2 becomes 1.2.0), a part above the 64-bit maximum is refused, and a tilde suffix
// turns into a prerelease without its trailing revision.
TEST(Version, ReadsLenientForms) {
    struct Case {
        const char* text;
        const char* canonical;  // nullptr: no version
    } cases[] = {
        {"  v10.1.0 ", "10.1.0"},
        {"V2.0.0", "2.0.0"},
        {"vv1.0.0", nullptr},
        {"", nullptr},
        {"1.2", "1.2.0"},
        {"1.2-beta.1", "1.2.0-beta.1"},
        {"1.2+7", "1.2.0+7"},
        {"1", nullptr},
        {"1.2.3.4", nullptr},
        {"01.2", nullptr},
        {"1.02.3", nullptr},
        {"1.2.3-01", nullptr},
        {"1.2.3~beta2", "1.2.3-beta2"},
        {"1.2.3~beta2-1", "1.2.3-beta2"},
        {"1.2.3-1", "1.2.3-1"},
        {"1.2.3-", nullptr},
        {"1.2.3-a..b", nullptr},
        {"\u00a01.0.0\u3000", "1.0.0"},
        {"18446744073709551615.0.0", "18446744073709551615.0.0"},
        {"18446744073709551616.0.0", nullptr},
    };
    for (const auto& c : cases) {
        auto v = parse_version(c.text);
        // The "(none)" text stands in when parsing fails, so an unexpected refusal shows up as a
        // mismatch instead of reading an empty result.
        if (!c.canonical)
            EXPECT_FALSE(v) << c.text;
        else
            EXPECT_EQ(v ? v->text() : "(none)", c.canonical) << c.text;
    }
}

TEST(Version, LengthLimitCountsAfterTrimAndLetter) {
    std::string core = "1.0.0-";
    // The core has 6 characters, so 58 letters make exactly 64. The blanks and the v around it
    // aren't counted, while a 65th character is refused.
    std::string exact = core + std::string(64 - core.size(), 'a');
    EXPECT_TRUE(parse_version(" v" + exact + " "));
    EXPECT_FALSE(parse_version(exact + "a"));
}

TEST(Version, NewerFollowsPrecedenceAndLocalBuilds) {
    struct Case {
        const char* candidate;
        const char* current;
        bool newer;
    } cases[] = {
        {"10.1.0", "10.1.0-dev", false},
        {"10.1.1", "10.1.0-dev", true},
        {"10.1.0", "10.1.0-beta.2", true},
        {"10.1.0", "10.1.0-RC.1", true},
        {"10.1.0+build6", "10.1.0+build5", false},
        {"1.0.0-alpha.1", "1.0.0-alpha", true},
        {"1.0.0-alpha.beta", "1.0.0-alpha.1", true},
        {"1.0.0-beta.11", "1.0.0-beta.2", true},
        {"1.0.0-rc.1", "1.0.0-beta.11", true},
        {"1.0.0", "1.0.0", false},
        {"2.0.0", "10.0.0", false},
        {"1.10.0", "1.9.0", true},
    };
    // A release is not newer than its own -dev build, though it is newer than its beta or RC. Text
    // after a plus sign has no say in the order.
    for (const auto& c : cases)
        EXPECT_EQ(is_newer(parse_version(c.candidate), parse_version(c.current)), c.newer)
            << c.candidate << " vs " << c.current;
    // A missing version on either side gives false.
    EXPECT_FALSE(is_newer(std::nullopt, parse_version("1.0.0")));
    EXPECT_FALSE(is_newer(parse_version("1.0.0"), std::nullopt));
}

TEST(Version, LocalPrereleaseAndPretendVariable) {
    EXPECT_TRUE(is_local_prerelease(*parse_version("10.1.0-dev")));
    EXPECT_FALSE(is_local_prerelease(*parse_version("10.1.0-Nightly.3")));
    EXPECT_FALSE(is_local_prerelease(*parse_version("10.1.0")));
    EXPECT_EQ(pretend_version_variable("calvix"), "CALVIX_PRETEND_VERSION");
    // The hyphen becomes an underscore as the id is put in capitals.
    EXPECT_EQ(pretend_version_variable("my-app"), "MY_APP_PRETEND_VERSION");
}

}  // namespace
}  // namespace ostrel::update
