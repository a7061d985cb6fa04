// Tests of check_link_target: places, external links and refusals.
#include "core/link_target.h"

#include <gtest/gtest.h>

namespace calvix {
namespace {

// Runs a table of links through check_link_target and checks both which alternative of the
// returned variant is held and the text inside it. For places and external links that text is the
// link itself; for refusals it is the whole message, so a change of wording must be made here too.
TEST(CheckLinkTarget, ClassifiesPlacesLinksAndRefusals) {
    struct Case {
        std::string_view link;
        char kind;  // 'p' place, 'e' external, 'r' refused
        std::string_view text;
    };
    // Outer blanks are dropped and inner ones kept. A scheme matches in any letter case, but an
    // accepted link keeps its spelling, while a refusal names the scheme in lower case. An empty
    // scheme or one starting with a digit is no scheme, so ":http" and "1http:x" are places.
    const Case cases[] = {
        {"  https://example.org/a b ", 'e', "https://example.org/a b"},
        {"HTTPS://EXAMPLE.ORG", 'e', "HTTPS://EXAMPLE.ORG"},
        {"mailto:someone@example.org", 'e', "mailto:someone@example.org"},
        {"B2:C3", 'p', "B2:C3"},
        {"Sheet2!A1", 'p', "Sheet2!A1"},
        {":http", 'p', ":http"},
        {"1http:x", 'p', "1http:x"},
        {"http:   ", 'r',
         "Links of type \"http:\" aren't opened. Only http, https and mailto links "
         "are allowed."},
        {"File:///etc/passwd", 'r',
         "Links of type \"file:\" aren't opened. Only http, https and "
         "mailto links are allowed."},
        {"javascript:alert(1)", 'r',
         "Links of type \"javascript:\" aren't opened. Only http, "
         "https and mailto links are allowed."},
        {"\\\\server\\share", 'r', "Links to network locations aren't opened."},
        {"//server/share", 'r', "Links to network locations aren't opened."},
        {"http://a\x07", 'r', "The link contains control characters."},
        {"http://a\xC2\x85"
         "b",
         'r', "The link contains control characters."},
    };
    for (const Case& c : cases) {
        const LinkTarget t = check_link_target(c.link);
        switch (c.kind) {
            case 'p':
                // std::get throws on the wrong alternative, so the ASSERT before it leaves the
                // test first.
                ASSERT_TRUE(std::holds_alternative<LinkPlace>(t)) << c.link;
                EXPECT_EQ(std::get<LinkPlace>(t).text, c.text);
                break;
            case 'e':
                ASSERT_TRUE(std::holds_alternative<LinkExternal>(t)) << c.link;
                EXPECT_EQ(std::get<LinkExternal>(t).text, c.text);
                break;
            default:
                ASSERT_TRUE(std::holds_alternative<LinkRefused>(t)) << c.link;
                EXPECT_EQ(std::get<LinkRefused>(t).message, c.text);
        }
    }
}

}  // namespace
}  // namespace calvix
