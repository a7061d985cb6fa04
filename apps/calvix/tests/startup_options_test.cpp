// Tests of the command line and the control variables.
#include "apps/calvix/startup_options.h"

#include <gtest/gtest.h>

namespace calvix::app {
namespace {

TEST(ParsePort, PlainUnsignedDecimalUpTo65535) {
    struct Case {
        std::string_view text;
        std::optional<std::uint16_t> port;
    };
    const Case cases[] = {{"8080", 8080},  {"+8080", 8080},
                          {"0", 0},        {"65535", 65535},
                          {"65536", {}},   {"", {}},
                          {"+", {}},       {"-", {}},
                          {"-1", {}},      {" 80", {}},
                          {"80 ", {}},     {"8o", {}},
                          {"0000080", 80}, {"99999999999999999999", {}},
                          {"++1", {}}};
    for (const Case& c : cases) EXPECT_EQ(parse_port(c.text), c.port) << c.text;
}

TEST(StartupOptionsTest, ArgumentsAndEnvironment) {
    using Args = std::vector<std::string>;
    struct Case {
        std::string_view name;
        Args args;
        const char* env_port;
        const char* env_token;
        StartupOptions expected;
    };
    const Case cases[] = {
        {"files in order",
         {"a.json", "b.xlsx"},
         nullptr,
         nullptr,
         {{}, {}, {}, {"a.json", "b.xlsx"}}},
        {"sample last", {"--sample"}, nullptr, nullptr, {"sales", {}, {}, {}}},
        {"sample eats the next",
         {"--sample", "--control", "5000"},
         nullptr,
         nullptr,
         {"--control", {}, {}, {"5000"}}},
        {"sample empty", {"--sample", ""}, nullptr, nullptr, {"", {}, {}, {}}},
        {"bad port clears env", {"--control", "abc"}, "4000", nullptr, {{}, {}, {}, {}}},
        {"plus port", {"--control", "+8080"}, nullptr, nullptr, {{}, 8080, {}, {}}},
        {"port too big", {"--control", "65536"}, nullptr, nullptr, {{}, {}, {}, {}}},
        {"control last", {"--control"}, "4000", nullptr, {{}, {}, {}, {}}},
        {"env port", {}, "4000", nullptr, {{}, 4000, {}, {}}},
        {"env port bad", {}, "40x", nullptr, {{}, {}, {}, {}}},
        {"token last clears env", {"--control-token"}, nullptr, "t", {{}, {}, {}, {}}},
        {"token empty", {"--control-token", ""}, nullptr, "t", {{}, {}, "", {}}},
        {"env token", {}, nullptr, "tok", {{}, {}, "tok", {}}},
        {"env token not utf8", {}, nullptr, "\xFF", {{}, {}, {}, {}}},
        {"later wins", {"--control", "1", "--control", "2"}, nullptr, nullptr, {{}, 2, {}, {}}},
        {"psn and friends",
         {"-psn_0_123", "-psn", "--foo", "", "--SAMPLE", "--control=1"},
         nullptr,
         nullptr,
         {{}, {}, {}, {"-psn", "--foo", "", "--SAMPLE", "--control=1"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_startup_options(c.args, c.env_port, c.env_token), c.expected) << c.name;
}

TEST(StartupOptionsTest, ATokenOnTheCommandLineIsRefusedABlankOneIsNot) {
    using Args = std::vector<std::string>;
    struct Case {
        Args args;
        bool refused;
    };
    const Case cases[] = {
        {{"--control", "0", "--control-token", "0123456789abcdef-secret"}, true},
        {{"--control-token", "short"}, true},
        {{"--control-token", "x", "--control-token", ""}, false},  // the later one wins
        {{"--control-token", " \t"}, false},
        {{"--control-token"}, false},
        {{"--control", "0", "book.json"}, false},
    };
    for (const Case& c : cases) {
        const auto refusal =
            command_line_token_refusal(parse_startup_options(c.args, nullptr, nullptr));
        ASSERT_EQ(refusal.has_value(), c.refused) << ::testing::PrintToString(c.args);
        if (!refusal) continue;
        EXPECT_NE(refusal->find("CALVIX_CONTROL_TOKEN"), std::string::npos) << *refusal;
        EXPECT_NE(refusal->find("$HOME/.calvix/control-PORT.token"), std::string::npos) << *refusal;
        EXPECT_EQ(refusal->find(c.args.back()), std::string::npos) << "the token is not echoed";
    }
}

TEST(StartupOptionsTest, VersionAnywhere) {
    using Args = std::vector<std::string>;
    EXPECT_TRUE(asks_for_version(Args{"book.json", "-V"}));
    EXPECT_TRUE(asks_for_version(Args{"--version"}));
    EXPECT_FALSE(asks_for_version(Args{"-v", "--Version", "book.json"}));
}

}  // namespace
}  // namespace calvix::app
