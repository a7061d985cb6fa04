// engine/command_families/print/paper_size.cpp — the paper table and its loose lookup.
#include "engine/command_families/print/paper_size.h"

#include <string>

#include "core/unicode.h"

namespace calvix::engine {

namespace {

// Turns a loosely written paper name into a size in points by reducing it to a bare lower-case key
// and scanning a fixed table for an exact match. Table keys must already be in that reduced form,
// since only the caller's name is normalised. Landscape is not handled here: compose_sheet_pages
// swaps the two numbers and also supplies the fallback for an unknown name.
struct Paper {
    std::string_view key;
    float width;
    float height;
};

// Keys after normalisation; B4, B5 and B6 alone are the JIS sizes.
constexpr Paper kPapers[] = {
    {"letter", 612, 792},
    {"usletter", 612, 792},
    {"legal", 612, 1008},
    {"uslegal", 612, 1008},
    {"tabloid", 792, 1224},
    {"11x17", 792, 1224},
    {"ledger", 1224, 792},
    {"executive", 522, 756},
    {"a3", 841.89f, 1190.55f},
    {"a4", 595.28f, 841.89f},
    {"a5", 419.53f, 595.28f},
    {"a6", 297.64f, 419.53f},
    {"b4", 728.5f, 1031.81f},
    {"b4jis", 728.5f, 1031.81f},
    {"b5", 515.91f, 728.5f},
    {"b5jis", 515.91f, 728.5f},
    {"b6", 362.83f, 515.91f},
    {"b6jis", 362.83f, 515.91f},
    {"b4iso", 708.66f, 1000.63f},
    {"b5iso", 498.9f, 708.66f},
    {"b6iso", 354.33f, 498.9f},
    {"postcard", 283.46f, 419.53f},
    {"japanesepostcard", 283.46f, 419.53f},
    {"doublepostcard", 419.53f, 566.93f},
    {"japanesedoublepostcard", 419.53f, 566.93f},
    {"chou#3", 340.16f, 666.14f},
    {"japaneseenvelope#3", 340.16f, 666.14f},
    {"chou#4", 255.12f, 581.1f},
    {"japaneseenvelope#4", 255.12f, 581.1f},
    {"kaku#2", 680.31f, 941.1f},
    {"japaneseenvelopekaku#2", 680.31f, 941.1f},
    {"kaku#3", 612.28f, 785.2f},
    {"japaneseenvelopekaku#3", 612.28f, 785.2f},
};

}  // namespace

std::optional<std::pair<float, float>> paper_size(std::string_view name) {
    std::string key;
    for (const char c : trim_white_space(name)) {
        // "B5 (JIS)" becomes "b5jis" and gives 515.91 by 728.5. Only ASCII capitals are lowered;
        // other bytes pass through unchanged.
        if (c == ' ' || c == '-' || c == '_' || c == '(' || c == ')') continue;
        key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    for (const Paper& p : kPapers)
        if (p.key == key) return std::make_pair(p.width, p.height);
    // A name made only of separators leaves an empty key, which equals no table key, so it also
    // ends here.
    return std::nullopt;
}

}  // namespace calvix::engine
