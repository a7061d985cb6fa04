// model/phonetic.h — PhoneticString: a phonetic guide (reading) of a text,
// kept as read from a file and saved again; the model does not interpret it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace calvix::model {

// The reading of one span of the base text.
struct PhoneticRun {
    std::uint32_t start = 0;  // the annotated span of the base text
    std::uint32_t end = 0;
    std::string text;  // the reading of that span

    friend bool operator==(const PhoneticRun&, const PhoneticRun&) = default;
};

// How the guide is displayed; values kept as read.
struct PhoneticProps {
    std::uint32_t font_id = 0;
    std::optional<std::string> kind;       // the kind of characters of the guide
    std::optional<std::string> alignment;  // how the guide sits over the base text

    friend bool operator==(const PhoneticProps&, const PhoneticProps&) = default;
};

struct PhoneticString {
    std::string text;  // the base text
    std::vector<PhoneticRun> runs;
    std::optional<PhoneticProps> props;

    friend bool operator==(const PhoneticString&, const PhoneticString&) = default;
};

}  // namespace calvix::model
